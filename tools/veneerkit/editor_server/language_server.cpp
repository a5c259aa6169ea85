/*
 * Runs the editor protocol for one client: a loop reads a message, hands its body to the server
 * and writes the replies before it reads the next. The server parses the body, checks the
 * lifecycle flags, then either updates the open documents and publishes their findings or passes
 * the request to the feature that answers it. Handlers report a fault by throwing RpcFailure,
 * which Receive turns into an error response for a request and drops for a notification. Messages
 * collect in one list, so notifications made during a call go out before its response.
 */
#include "editor_server/language_server.h"

#include <utility>

#include "editor_server/completion.h"
#include "editor_server/document_colours.h"
#include "editor_server/document_findings.h"
#include "editor_server/key_answers.h"
#include "editor_server/message_stream.h"
#include "platform/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The reference points into object, which must outlive it. A missing member and params that are no
// object both end as invalidParams.
const Json& Member(const Json& object, const char* name) {
    if (!object.is_object()) throw RpcFailure{RpcErrorCode::invalidParams, "params is no object"};
    const auto found = object.find(name);
    if (found == object.end())
        throw RpcFailure{RpcErrorCode::invalidParams, std::string("no \"") + name + "\""};
    return *found;
}

std::string StringMember(const Json& object, const char* name) {
    const Json& member = Member(object, name);
    if (!member.is_string())
        throw RpcFailure{RpcErrorCode::invalidParams,
                         std::string("\"") + name + "\" is not a string"};
    return member.get<std::string>();
}

// The parser stores whole numbers from 0 up as unsigned, so -1 and 2.0 are both refused here,
// before they could turn into a line or a character.
std::size_t Count(const Json& object, const char* name) {
    const Json& member = Member(object, name);
    if (!member.is_number_unsigned())
        throw RpcFailure{RpcErrorCode::invalidParams,
                         std::string("\"") + name + "\" is not a number from 0"};
    return member.get<std::size_t>();
}

// A braced list is evaluated left to right, so when both members are faulty, the line is the one
// reported.
TextPosition PositionOf(const Json& position) {
    return {Count(position, "line"), Count(position, "character")};
}

// What is promised here must match the code below. Change kind 2 means that edits come as ranges,
// which ApplyChanges places; positions are UTF-16 units because the text is kept in them; and a
// save brings no text, as didSave reads none.
Json Capabilities() {
    return Json{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"completionProvider", {{"triggerCharacters", {"[", "="}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"colorProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
    };
}

}  // namespace

LanguageServer::LanguageServer(ServerSetting setting)
    : documents_(std::move(setting.skinsFolder), std::move(setting.schemaFile)) {}

void LanguageServer::Receive(std::string_view body, std::vector<std::string>& out) {
    RpcMessage message = ParseRpcMessage(body);
    if (const auto* refused = std::get_if<RpcRefusal>(&message)) {
        out.push_back(ErrorText(refused->id, refused->code, refused->message));
        return;
    }
    // A response needs no reply, and has to be gone before std::get asks for a call, which would
    // throw on it.
    if (std::holds_alternative<RpcResponse>(message)) return;
    const RpcCall& call = std::get<RpcCall>(message);
    try {
        // The call may add notifications to out, so its result is added after them. A
        // notification's result has no id to go with and is discarded.
        Json result = Call(call, out);
        if (call.id) out.push_back(ResultText(*call.id, std::move(result)));
    } catch (const RpcFailure& failure) {
        if (call.id) out.push_back(ErrorText(*call.id, failure.code, failure.message));
    } catch (const std::exception& error) {
        // Out of memory in one request, or a JSON value of another type than asked for: the
        // request fails, the server goes on.
        if (call.id) out.push_back(ErrorText(*call.id, RpcErrorCode::internalError, error.what()));
    }
}

// The order of the checks is the lifecycle: exit works at any time, initialize only once, and the
// rest waits for initialize. A null result is still sent as the response when the call has an id.
Json LanguageServer::Call(const RpcCall& call, std::vector<std::string>& out) {
    const std::string& method = call.method;
    const Json& params = call.params;
    if (method == "exit") {
        exited_ = true;
        return nullptr;
    }
    if (method == "initialize") {
        if (initialized_) throw RpcFailure{RpcErrorCode::invalidRequest, "initialized already"};
        initialized_ = true;
        return Json{{"capabilities", Capabilities()}, {"serverInfo", {{"name", "veneerkit"}}}};
    }
    if (!initialized_) {
        if (!call.id) return nullptr;  // a notification before initialize is dropped
        throw RpcFailure{RpcErrorCode::serverNotInitialized, "initialize first"};
    }
    // Only requests are refused after shutdown. Notifications still pass, and exit was handled
    // above.
    if (shutDown_ && call.id)
        throw RpcFailure{RpcErrorCode::invalidRequest, "the server is shutting down"};
    if (method == "shutdown") {
        shutDown_ = true;
        return nullptr;
    }
    // Accepted with nothing to do. There is never a request to cancel, as one message is answered
    // before the next is read.
    if (method == "initialized" || method == "$/cancelRequest" || method == "$/setTrace" ||
        method == "workspace/didChangeConfiguration")
        return nullptr;
    if (method == "textDocument/didOpen") {
        const Json& item = Member(params, "textDocument");
        OpenDocument& document = documents_.Open(StringMember(item, "uri"),
                                                 platform::DecodeUtf8(StringMember(item, "text")));
        PublishChanged(document, out);
        return nullptr;
    }
    if (method == "textDocument/didChange") {
        OpenDocument& document = DocumentOf(params);
        ApplyChanges(document, Member(params, "contentChanges"));
        PublishChanged(document, out);
        return nullptr;
    }
    if (method == "textDocument/didSave") {
        PublishChanged(DocumentOf(params), out);
        return nullptr;
    }
    if (method == "textDocument/didClose") {
        const std::string uri = StringMember(Member(params, "textDocument"), "uri");
        OpenDocument* document = documents_.Find(uri);
        if (document == nullptr) return nullptr;
        // The others and the common flag are taken before Close, because document must not be used
        // once its entry is closed.
        std::vector<OpenDocument*> others = documents_.OthersOfTheme(*document);
        const bool common = document->place && document->place->common();
        documents_.Close(uri);
        // An empty list makes the editor clear the findings it still shows for the closed
        // document.
        out.push_back(NotificationText("textDocument/publishDiagnostics",
                                       Json{{"uri", uri}, {"diagnostics", Json::array()}}));
        // Its file on disk now stands for it in the others' findings.
        if (common)
            for (OpenDocument* other : others) Publish(*other, out);
        return nullptr;
    }
    if (method == "textDocument/completion" || method == "textDocument/hover" ||
        method == "textDocument/definition") {
        // The params' shape first, then the document: a request with both faults gets the same
        // error from every compiler.
        const TextPosition position = PositionOf(Member(params, "position"));
        OpenDocument& document = DocumentOf(params);
        if (method == "textDocument/completion")
            return CompletionsAt(documents_, document, position);
        if (method == "textDocument/hover") return HoverAt(documents_, document, position);
        return DefinitionAt(documents_, document, position);
    }
    if (method == "textDocument/documentColor") return ColoursOf(documents_, DocumentOf(params));
    if (method == "textDocument/colorPresentation") {
        // Called for its check alone: it throws when the document is not open.
        DocumentOf(params);
        return ColourPresentations(params);
    }
    if (method == "textDocument/codeAction") {
        const Json& range = Member(params, "range");
        const TextPosition begin = PositionOf(Member(range, "start"));
        const TextPosition end = PositionOf(Member(range, "end"));
        OpenDocument& document = DocumentOf(params);
        // The findings are computed anew for the request, so the actions fit the text as it now
        // stands.
        return CodeActionsOf(document, FindingsOf(documents_, document), begin, end);
    }
    // An unknown notification is dropped, as it has no id to answer to. The rfind from index 0
    // tests for a prefix only.
    if (!call.id || method.rfind("$/", 0) == 0) return nullptr;
    throw RpcFailure{RpcErrorCode::methodNotFound, "no method " + method};
}

// Throws instead of returning null, so that handlers can use the document at once. For a
// notification such as didChange, the failure is dropped in Receive and nothing is published.
OpenDocument& LanguageServer::DocumentOf(const Json& params) {
    const std::string uri = StringMember(Member(params, "textDocument"), "uri");
    OpenDocument* document = documents_.Find(uri);
    if (document == nullptr)
        throw RpcFailure{RpcErrorCode::requestFailed, "no document is open at " + uri};
    return *document;
}

// Changes apply in the order given, each range being measured in the text that the ones before it
// left.
void LanguageServer::ApplyChanges(OpenDocument& document, const Json& changes) {
    if (!changes.is_array())
        throw RpcFailure{RpcErrorCode::invalidParams, "\"contentChanges\" is not a list"};
    for (const Json& change : changes) {
        std::u16string text = platform::DecodeUtf8(StringMember(change, "text"));
        if (!change.contains("range")) {
            OpenDocuments::SetText(document, std::move(text));
            continue;
        }
        // A part of a text that was not kept cannot be placed; the next whole text is.
        if (document.tooLarge) continue;
        // The const operator[] needs the key to exist, which the contains test above ensures.
        const Json& range = change["range"];
        const TextPosition begin = PositionOf(Member(range, "start"));
        const TextPosition end = PositionOf(Member(range, "end"));
        document.text.Replace(begin, end, text);
        // The limit is tested after the edit, in UTF-16 units. Past it the text is let go and the
        // flag set, so that later ranges are skipped instead of being placed in an empty text.
        if (document.text.text().size() > kDocumentUnitsLimit) {
            document.tooLarge = true;
            document.text = DocumentText();
        }
    }
}

void LanguageServer::Publish(OpenDocument& document, std::vector<std::string>& out) {
    std::string problem;
    // Asked only for the problem it may report; the schema itself is not used here.
    if (document.place) documents_.SchemaOf(*document.place, problem);
    // Once, as the schema is read once; lint goes on without it.
    if (!problem.empty() && toldProblems_.insert(problem).second)
        out.push_back(NotificationText("window/showMessage",
                                       Json{{"type", 2}, {"message", "veneerkit: " + problem}}));
    out.push_back(NotificationText("textDocument/publishDiagnostics",
                                   DiagnosticsOf(document, FindingsOf(documents_, document))));
}

// A module's file changes only its own findings. A common file's change also reaches the open
// files that OthersOfTheme gives, which are published after it.
void LanguageServer::PublishChanged(OpenDocument& document, std::vector<std::string>& out) {
    Publish(document, out);
    if (!document.place || !document.place->common()) return;
    for (OpenDocument* other : documents_.OthersOfTheme(document)) Publish(*other, out);
}

int RunLanguageServer(std::istream& in, std::ostream& out, ServerSetting setting) {
    LanguageServer server(std::move(setting));
    MessageReader reader(in);
    MessageWriter writer(out);
    std::vector<std::string> replies;
    for (;;) {
        ReadMessage read = reader.Next();
        // The end of input without an exit notification gives 1, even after a shutdown request.
        if (read.status == ReadMessage::Status::end) return 1;  // the client went away
        replies.clear();
        // The body of a refused message was not kept, so its id is unknown and the error carries
        // null.
        if (read.status == ReadMessage::Status::refused)
            replies.push_back(ErrorText(nullptr, RpcErrorCode::invalidRequest, read.problem));
        else
            server.Receive(read.body, replies);
        for (const std::string& reply : replies)
            if (!writer.Write(reply)) return 1;
        // Tested after the replies are written, so that nothing made by the last message is lost.
        if (server.exited()) return server.exitStatus();
    }
}

}  // namespace veneerkit::tool
