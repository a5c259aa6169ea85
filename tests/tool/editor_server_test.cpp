// The editor server as a client meets it: the framing of messages, malformed and unknown ones,
// the lifecycle, documents kept in sync by whole texts and by edits, and lint's findings computed
// from the editor's text, the common file's changes reaching the open module files.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor_server/document_findings.h"
#include "editor_server/document_text.h"
#include "editor_server/file_uri.h"
#include "editor_server/json_rpc.h"
#include "editor_server/language_server.h"
#include "editor_server/message_stream.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

// size() counts bytes, as Content-Length does, so a body with text past ASCII is framed correctly
// too.
std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct ReaderCase {
    const char* name;
    std::string stream;
    std::vector<std::string> expected;  // a body, or "!" for a refusal; then the end
};

// A refusal must cost one message and no more: after a bad header block or an oversized body the
// reader has to find the start of the next frame. Most refusal cases therefore put a good {}
// behind the bad part and expect both results in order.
TEST(MessageReaderTest, FramesRefusalsAndEnds) {
    const std::vector<ReaderCase> cases = {
        {"two messages", Framed("{}") + Framed("[1]"), {"{}", "[1]"}},
        {"bare LF and other headers",
         "Content-Type: application/vscode-jsonrpc; charset=utf-8\ncontent-length:  2\n\n{}",
         {"{}"}},
        {"blank lines between messages", "\r\n\r\n" + Framed("{}"), {"{}"}},
        {"no Content-Length, then a message", "Other: 1\r\n\r\n" + Framed("{}"), {"!", "{}"}},
        {"a length that is no number", "Content-Length: 12x\r\n\r\n" + Framed("{}"), {"!", "{}"}},
        {"a line without a colon", "garbage\r\n\r\n" + Framed("{}"), {"!", "{}"}},
        {"an endless header line",
         std::string(100000, 'a') + "\r\n\r\n" + Framed("{}"),
         {"!", "{}"}},
        {"a body over the limit is skipped",
         "Content-Length: 20\r\n\r\n" + std::string(20, 'x') + Framed("{}"),
         {"!", "{}"}},
        {"the stream ends inside a body", "Content-Length: 10\r\n\r\n{}", {}},
        {"the stream ends inside a header", "Content-Len", {}},
        {"a length far past the stream", "Content-Length: 99999999999999\r\n\r\n{}", {}},
        {"nothing", "", {}},
    };
    // Where the stream breaks off, the expected list is empty: a body cut short, a header cut
    // short and a huge length with two bytes behind it all give the end at once, not a refusal
    // first.
    for (const ReaderCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::istringstream in(test.stream);
        // The limit is 16 bytes, so the bodies of two and three bytes pass and the one of 20 is
        // refused. Were those 20 bytes not skipped, they would run into the following
        // Content-Length line and spoil it.
        MessageReader reader(in, 16);
        for (const std::string& expected : test.expected) {
            const ReadMessage read = reader.Next();
            if (expected == "!") {
                EXPECT_EQ(read.status, ReadMessage::Status::refused);
                // A refusal has to carry a text saying what was wrong.
                EXPECT_FALSE(read.problem.empty());
            } else {
                EXPECT_EQ(read.status, ReadMessage::Status::message);
                EXPECT_EQ(read.body, expected);
            }
        }
        // One more read after the listed results shows that no further message or refusal was made
        // up from leftover bytes.
        EXPECT_EQ(reader.Next().status, ReadMessage::Status::end);
    }
}

TEST(MessageWriterTest, FramesAndTellsAFailedStream) {
    std::ostringstream out;
    MessageWriter writer(out);
    // The letter é takes two bytes in UTF-8, so this body has 9 characters but 10 bytes, and the
    // header must say 10.
    EXPECT_TRUE(writer.Write("{\"a\":\"\xC3\xA9\"}"));
    EXPECT_EQ(out.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
    // With badbit set the stream takes no more output, and Write has to report that through its
    // result.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(writer.Write("{}"));
}

// A server and what it sent back, parsed.
class Session {
public:
    explicit Session(ServerSetting setting = {}) : server_(std::move(setting)) {}

    // Goes through the text form, so the server parses these messages just as it does the
    // malformed ones passed to SendText.
    std::vector<Json> Send(const Json& message) { return SendText(message.dump()); }
    // Gives back what the server put out for this one message: an empty list when it stayed
    // silent, several entries when it published for several documents. Output that is not JSON
    // makes the parse throw, which fails the test.
    std::vector<Json> SendText(const std::string& body) {
        std::vector<std::string> out;
        server_.Receive(body, out);
        std::vector<Json> parsed;
        for (const std::string& text : out) parsed.push_back(Json::parse(text));
        return parsed;
    }
    // Sends a request under a fresh id and expects exactly one message back, so it does not suit a
    // request that also sets off notifications.
    Json Request(const std::string& method, const Json& params) {
        const std::vector<Json> replies =
            Send({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method must return
        // one. The next line then covers the empty list with a null Json.
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Json() : replies.back();
    }
    // Without an id there is no reply to expect; the result holds what the server sends of its own
    // accord, such as diagnostics.
    std::vector<Json> Notify(const std::string& method, const Json& params) {
        return Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    // Must come before other requests, which are refused with -32002 until the server is
    // initialized.
    void Initialize() {
        EXPECT_TRUE(Request("initialize", {{"capabilities", Json::object()}}).contains("result"));
    }
    LanguageServer& server() { return server_; }

private:
    LanguageServer server_;
    // Raised before use, so the first request has id 1.
    int id_ = 0;
};

// Returns 0 for a reply without an error, so a test can compare codes without looking first. The
// check for the key comes before the indexing.
int ErrorCode(const Json& reply) {
    return reply.contains("error") ? reply["error"]["code"].get<int>() : 0;
}

// All the cases go to one session in turn, so a message the server rejects must not disturb how it
// answers the next.
TEST(LanguageServerTest, AnswersMalformedAndUnknownMessagesWithErrors) {
    struct Case {
        const char* name;
        std::string body;
        int code;  // 0: no answer at all
    };
    // The codes separate the stages a message passes: text that does not parse gives -32700, JSON
    // that is no valid request -32600, a method nobody handles -32601, unfit params -32602, and a
    // well-formed request that cannot be met -32803. Notifications and stray responses get silence
    // even when they are wrong, since nobody waits for an answer.
    const std::vector<Case> cases = {
        {"not JSON", "{\"jsonrpc\":", -32700},
        {"not UTF-8 inside a string", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\xff\"}", -32700},
        {"an array", "[1,2]", -32600},
        {"a number", "7", -32600},
        {"no version", "{\"id\":1,\"method\":\"shutdown\"}", -32600},
        {"an id of an object", "{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"x\"}", -32600},
        {"a method of a number", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":3}", -32600},
        {"params of a string", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"x\",\"params\":\"\"}",
         -32600},
        {"an unknown request", "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"no/such\"}", -32601},
        {"an unknown notification", "{\"jsonrpc\":\"2.0\",\"method\":\"no/such\"}", 0},
        {"a response to nothing", "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":null}", 0},
        {"a document never opened",
         R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nowhere/t/main/skin.ini"},"position":{"line":0,"character":0}}})",
         -32803},
        {"a position of a string",
         R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":
            {"uri":"file:///nowhere/t/main/skin.ini"},"position":"here"}})",
         -32602},
        {"no params where they are needed",
         R"({"jsonrpc":"2.0","id":1,"method":"textDocument/completion"})", -32602},
        {"a change to a document never opened",
         R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":
            {"uri":"file:///nowhere/skin.ini"},"contentChanges":[{"text":""}]}})",
         0},
    };
    Session session;
    // Without this the requests among the cases would be refused for coming too early, not for
    // their own mistakes.
    session.Initialize();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<Json> replies = session.SendText(test.body);
        if (test.code == 0) {
            EXPECT_TRUE(replies.empty());
            // There is no reply to look at, so the checks below are passed over.
            continue;
        }
        // ASSERT ends the test here on a wrong count, before replies[0] could index an empty list.
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(ErrorCode(replies[0]), test.code);
    }
}

// Walks one session through its states in order: before initialize, running, after shutdown,
// exited. Each step relies on the state the one before it left.
TEST(LanguageServerTest, FollowsTheLifecycle) {
    Session session;
    EXPECT_EQ(ErrorCode(session.Request("shutdown", nullptr)), -32002);
    // A notification that comes too early is dropped without a word, whereas the request above it
    // gets an error.
    EXPECT_TRUE(session.Notify("textDocument/didOpen", Json::object()).empty());
    session.Initialize();
    // A second initialize is an invalid request, not a fresh start.
    EXPECT_EQ(ErrorCode(session.Request("initialize", Json::object())), -32600);
    EXPECT_EQ(session.Request("shutdown", nullptr)["result"], nullptr);
    // After shutdown even a known method is refused.
    EXPECT_EQ(ErrorCode(session.Request("textDocument/hover", Json::object())), -32600);
    // Shutdown alone does not end the server; only the exit notification below does.
    EXPECT_FALSE(session.server().exited());
    session.Notify("exit", nullptr);
    EXPECT_TRUE(session.server().exited());
    EXPECT_EQ(session.server().exitStatus(), 0);

    // The same exit without a shutdown before it gives status 1 instead of 0.
    Session abrupt;
    abrupt.Initialize();
    abrupt.Notify("exit", nullptr);
    EXPECT_EQ(abrupt.server().exitStatus(), 1);
}

TEST(LanguageServerTest, ExitsWhenTheClientGoesAway) {
    const std::string initialize =
        Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    {
        // The input ends: no shutdown came, so the status is 1.
        std::istringstream in(initialize);
        std::ostringstream out;
        // The server answers initialize first and then meets the end of its input, so both the
        // status and the written answer are checked.
        EXPECT_EQ(RunLanguageServer(in, out, {}), 1);
        EXPECT_NE(out.str().find("capabilities"), std::string::npos);
    }
    {
        // The output fails: the server stops at its first answer.
        std::istringstream in(initialize + initialize + initialize);
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        EXPECT_EQ(RunLanguageServer(in, out, {}), 1);
        // The position equals the length of one framed message, so the server read the first
        // initialize, failed to answer and left the other two unread. It also shows that the
        // reader takes nothing beyond the body it was told of.
        EXPECT_EQ(in.tellg(), std::streampos(initialize.size()));
    }
    {
        // Shutdown before exit gives status 0, and the initialize that trails behind exit must not
        // change that.
        std::istringstream in(initialize +
                              Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                              Framed(R"({"jsonrpc":"2.0","method":"exit"})") + initialize);
        std::ostringstream out;
        EXPECT_EQ(RunLanguageServer(in, out, {}), 0);
    }
}

// Positions count lines from 0 and characters in UTF-16 units, with the end not included.
// Positions outside the text are pulled to the nearest valid place and not refused.
TEST(DocumentTextTest, AppliesEditsByLineAndUtf16Unit) {
    struct Case {
        const char* name;
        std::u16string text;
        TextPosition begin;
        TextPosition end;
        std::u16string with;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"inside a line", u"[A]\nk=v\n", {1, 2}, {1, 3}, u"w", u"[A]\nk=w\n"},
        {"across CR LF", u"a\r\nb\r\nc", {0, 1}, {2, 0}, u"", u"ac"},
        {"a lone CR ends a line", u"a\rb", {1, 0}, {1, 1}, u"x", u"a\rx"},
        {"a surrogate pair counts two",
         u"\U0001F600=1\n",
         {0, 2},
         {0, 2},
         u"k",
         u"\U0001F600k=1\n"},
        {"past a line's end", u"ab\ncd", {0, 9}, {1, 0}, u"-", u"ab-cd"},
        {"past the last line", u"ab", {5, 0}, {6, 0}, u"\nc", u"ab\nc"},
        {"an end before its start", u"abc", {0, 2}, {0, 1}, u"x", u"abxc"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DocumentText text(test.text);
        text.Replace(test.begin, test.end, test.with);
        EXPECT_EQ(text.text(), test.expected);
    }
    const DocumentText lines(u"a\r\nbb\n\rccc");
    EXPECT_EQ(lines.LineCount(), 4u);
    EXPECT_EQ(lines.Line(1), u"bb");
    EXPECT_EQ(lines.Line(2), u"");
    EXPECT_EQ(lines.Line(3), u"ccc");
    // One past the last line reads as empty and does not fail.
    EXPECT_EQ(lines.Line(4), u"");
}

TEST(FileUriTest, ReadsFileUrisOfThisMachineOnly) {
    // Where paths have drives, a file URI names one.
    const bool drives = FileUriOf(u"C:\\a").rfind("file:///C:/", 0) == 0;
    // Refused in turn: another scheme, another host, an encoded NUL, a byte that is not UTF-8, and
    // an escape cut short. Each gives no path at all.
    EXPECT_FALSE(PathOfFileUri("http://host/a/skin.ini"));
    EXPECT_FALSE(PathOfFileUri("file://elsewhere/a/skin.ini"));
    EXPECT_FALSE(PathOfFileUri("file:///a%00b"));
    EXPECT_FALSE(PathOfFileUri("file:///a%ff"));
    EXPECT_FALSE(PathOfFileUri("file:///a%4"));
    if (drives) {
        // The escaped colon is decoded, slashes turn into backslashes, and the drive letter keeps
        // its case.
        EXPECT_EQ(PathOfFileUri("file:///c%3A/My%20Skins/skin.ini"), u"c:\\My Skins\\skin.ini");
        EXPECT_FALSE(PathOfFileUri("file:///no-drive"));
        // A percent sign in a file name must survive the way there and back, so it has to be
        // escaped itself.
        EXPECT_EQ(PathOfFileUri(FileUriOf(u"Z:\\t\\%\u00e9.ini")), u"Z:\\t\\%\u00e9.ini");
    } else {
        // The query and the fragment are cut off; they are no part of the path.
        EXPECT_EQ(PathOfFileUri("file:///My%20Skins/t/skin.ini?x#y"), u"/My Skins/t/skin.ini");
        // The scheme is matched without regard to case, and localhost counts as this machine.
        EXPECT_EQ(PathOfFileUri("FILE://localhost/a"), u"/a");
        // The percent sign becomes %25 and é its two UTF-8 bytes, while the slashes stay as they
        // are.
        EXPECT_EQ(FileUriOf(u"/t/a b/%\u00e9"), "file:///t/a%20b/%25%C3%A9");
        EXPECT_EQ(PathOfFileUri(FileUriOf(u"/t/a b/%\u00e9")), u"/t/a b/%\u00e9");
    }
}

TEST(DocumentFindingsTest, MakesLintsFixesEditsOfTheDocument) {
    OpenDocument document;
    document.uri = "file:///s/t/main/skin.ini";
    document.text = DocumentText(u"[Window]\nColour=#FF0000\n");
    LintFinding finding = MakeFinding(u"t/main/skin.ini", 2, 1, "unknown-key", "not read");
    // The end column is one past the last letter: Colour fills columns 1 to 6.
    finding.endColumn = 7;
    finding.fixes.push_back({"rename it to Color", {{2, 1, 2, 7, u"Color"}}});
    // Begin and end are equal, as for a bare cursor; it stands inside the word Colour, which is
    // enough to be offered the fix.
    const Json actions = CodeActionsOf(document, {finding}, {1, 3}, {1, 3});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["title"], "rename it to Color");
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "unknown-key");
    const Json expected = Json::parse(R"([{"range": {"start": {"line": 1, "character": 0},
        "end": {"line": 1, "character": 6}}, "newText": "Color"}])");
    // The edits are filed under the document's URI exactly as the client gave it.
    EXPECT_EQ(actions[0]["edit"]["changes"][document.uri], expected);
    // A range elsewhere, and a finding without fixes, have none.
    EXPECT_TRUE(CodeActionsOf(document, {finding}, {0, 0}, {0, 2}).empty());
    finding.fixes.clear();
    EXPECT_TRUE(CodeActionsOf(document, {finding}, {1, 3}, {1, 3}).empty());

    // A new encoding: UTF-8 with its mark is U+FEFF at the start; UTF-16 is no edit of the text.
    finding.fixes.push_back({"save as UTF-8 with a mark", {}, Reencoding{}});
    finding.fixes.push_back(
        {"save as UTF-16", {}, Reencoding{FileEncoding::utf8, FileEncoding::utf16LittleEndian}});
    const Json encoding = CodeActionsOf(document, {finding}, {1, 0}, {1, 0});
    ASSERT_EQ(encoding.size(), 1u);
    EXPECT_EQ(encoding[0]["edit"]["changes"][document.uri], Json::parse(R"([{"range": {"start":
        {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}, "newText": "\ufeff"}])"));
}

// A skins folder with one theme, its schema needing [Window] Color, which the common file gives.
class ThemeDocumentsTest : public ::testing::Test {
protected:
    // The main file on disk has no Color of its own and passes only because the common file gives
    // it. The tests below break and restore that dependence.
    void SetUp() override {
        skins_ = folder_.path() / "skins";
        test::WriteFile(skins_ / "theme-schema.json", R"({"format": "veneerkit-theme-schema",
          "version": 1, "modules": {"common": {"sections": {"Skin": {"keys": {"Description":
          {"kind": "text"}}}}}, "main": {"sections": {"Window": {"keys": {"Color": {"kind":
          "colour", "required": true}, "Title": {"kind": "text"}}}}}}})");
        test::WriteFile(skins_ / "t" / "common" / "skin.ini",
                        "[Skin]\nDescription=T\n[Window]\nColor=#FF0000\n");
        test::WriteFile(skins_ / "t" / "main" / "skin.ini", "[Window]\nTitle=x\n");
    }

    std::string Uri(const std::string& relative) {
        // The path takes the platform's separators first, so the URI matches the one the server
        // makes for the same file.
        return FileUriOf((skins_ / std::filesystem::path(relative)).make_preferred().u16string());
    }

    // The diagnostics' codes each publish of the replies gives, by URI.
    static std::map<std::string, std::vector<std::string>> Codes(const std::vector<Json>& replies) {
        std::map<std::string, std::vector<std::string>> codes;
        for (const Json& reply : replies) {
            // Replies to requests carry no method and read as an empty one here, so they are
            // passed over along with other notifications.
            if (reply.value("method", "") != "textDocument/publishDiagnostics") continue;
            // A later publish for the same URI replaces the earlier one, as it does in an editor,
            // so the map holds the last state of each file.
            std::vector<std::string>& of = codes[reply["params"]["uri"].get<std::string>()];
            of.clear();
            for (const Json& diagnostic : reply["params"]["diagnostics"])
                of.push_back(diagnostic["code"].get<std::string>());
        }
        return codes;
    }

    // A change without a range stands for the whole new text.
    static Json Whole(const std::string& uri, int version, const std::string& text) {
        Json params;
        params["textDocument"] = {{"uri", uri}, {"version", version}};
        // Json::array states outright that the changes are a list; nested braces alone could be
        // read as an object.
        params["contentChanges"] = Json::array({Json{{"text", text}}});
        return params;
    }
    // A change with a range replaces only that part, with begin and end counted as in
    // DocumentText.
    static Json Edit(const std::string& uri, int version, TextPosition begin, TextPosition end,
                     const std::string& text) {
        Json change;
        change["range"]["start"] = {{"line", begin.line}, {"character", begin.character}};
        change["range"]["end"] = {{"line", end.line}, {"character", end.character}};
        change["text"] = text;
        // Whole supplies the document's URI and version; its change is then swapped for the one
        // with a range.
        Json params = Whole(uri, version, "");
        params["contentChanges"] = Json::array({change});
        return params;
    }
    // Opens at version 1, so the changes in the tests count on from 2.
    static Json Open(const std::string& uri, const std::string& text) {
        return {{"textDocument",
                 {{"uri", uri}, {"languageId", "ini"}, {"version", 1}, {"text", text}}}};
    }

    test::TempFolder folder_;
    std::filesystem::path skins_;
};

TEST_F(ThemeDocumentsTest, FindsFromTheEditorsTextAndFollowsTheCommonFile) {
    Session session;
    session.Initialize();
    const std::string main = Uri("t/main/skin.ini");
    const std::string common = Uri("t/common/skin.ini");
    // The misspelt Colour exists only in the editor's text, not on disk, so finding it shows which
    // text was linted. No missing-key comes with it, because the common file on disk gives Color.
    auto codes = Codes(
        session.Notify("textDocument/didOpen", Open(main, "[Window]\nTitle=x\nColour=#FF0000\n")));
    EXPECT_EQ(codes[main], std::vector<std::string>{"unknown-key"});

    // An edit that mends the key, then one that breaks the header.
    codes = Codes(session.Notify("textDocument/didChange", Edit(main, 2, {2, 4}, {2, 5}, "")));
    EXPECT_EQ(codes[main], std::vector<std::string>{});
    codes = Codes(session.Notify("textDocument/didChange", Whole(main, 3, "[Window\nTitle=x\n")));
    // The open header costs two findings: the header itself, and the Title below it, which now
    // belongs to no section.
    EXPECT_EQ(codes[main],
              (std::vector<std::string>{"unclosed-section-header", "key-before-first-section"}));
    // Back to a text without faults that relies on the common file for Color; the next step needs
    // that.
    session.Notify("textDocument/didChange", Whole(main, 4, "[Window]\nTitle=x\n"));

    // The common file loses the colour the module needs: the module's findings follow, unsaved.
    codes = Codes(
        session.Notify("textDocument/didOpen", Open(common, "[Skin]\nDescription=T\n[Window]\n")));
    EXPECT_EQ(codes[common], std::vector<std::string>{});
    // The reply to opening one document also publishes for the other, whose own text has not
    // changed.
    EXPECT_EQ(codes[main], std::vector<std::string>{"missing-key"});
    // Once the common document is closed its file on disk counts again, and that one has Color, so
    // the module's finding goes away.
    codes = Codes(session.Notify("textDocument/didClose", {{"textDocument", {{"uri", common}}}}));
    EXPECT_EQ(codes[common], std::vector<std::string>{});
    EXPECT_EQ(codes[main], std::vector<std::string>{});
}

TEST_F(ThemeDocumentsTest, KeepsNoTextOverTheLimit) {
    Session session;
    session.Initialize();
    const std::string main = Uri("t/main/skin.ini");
    // The header line adds 9 units to a filler that already fills the limit, so the text is just
    // over it.
    const std::string huge = "[Window]\n" + std::string(kDocumentUnitsLimit, 'x');
    auto codes = Codes(session.Notify("textDocument/didOpen", Open(main, huge)));
    EXPECT_EQ(codes[main], std::vector<std::string>{"unreadable-file"});
    // An edit cannot be placed in a text not kept; a whole text can.
    codes = Codes(session.Notify("textDocument/didChange", Edit(main, 2, {0, 0}, {1, 0}, "")));
    EXPECT_EQ(codes[main], std::vector<std::string>{"unreadable-file"});
    // A whole text needs nothing from the old one, so the document recovers without being
    // reopened.
    codes = Codes(session.Notify("textDocument/didChange", Whole(main, 3, "[Window]\nTitle=x\n")));
    EXPECT_EQ(codes[main], std::vector<std::string>{});
}

// The message about the schema comes with the first lint and is not repeated on later changes, or
// it would pop up at each keystroke.
TEST_F(ThemeDocumentsTest, TellsOnceOfASchemaItCannotRead) {
    // Replaces the good schema from SetUp before the server sees it; the format here is a number
    // where the name is expected.
    test::WriteFile(skins_ / "theme-schema.json", "{\"format\": 1}");
    Session session;
    session.Initialize();
    const std::string main = Uri("t/main/skin.ini");
    const auto messages = [](const std::vector<Json>& replies) {
        std::size_t told = 0;
        // Each comparison adds 1 or 0, so the sum counts the messages shown to the user.
        for (const Json& reply : replies) told += reply.value("method", "") == "window/showMessage";
        return told;
    };
    std::vector<Json> replies = session.Notify("textDocument/didOpen", Open(main, "[Window\n"));
    EXPECT_EQ(messages(replies), 1u);
    // Lint goes on without the schema.
    EXPECT_EQ(Codes(replies)[main], std::vector<std::string>{"unclosed-section-header"});
    replies = session.Notify("textDocument/didChange", Whole(main, 2, "[Window]\n"));
    EXPECT_EQ(messages(replies), 0u);
}

TEST_F(ThemeDocumentsTest, LeavesFilesOutsideTheSkinsFolderAlone) {
    // The server is given a sibling folder as its skins folder, so the files made by SetUp lie
    // outside it.
    Session session({(folder_.path() / "elsewhere").u16string(), std::nullopt});
    session.Initialize();
    const std::string main = Uri("t/main/skin.ini");
    auto codes = Codes(session.Notify("textDocument/didOpen", Open(main, "[Window\n")));
    // The same unclosed header gives a finding inside the skins folder; here nothing is reported.
    EXPECT_EQ(codes[main], std::vector<std::string>{});
    const Json hover = session.Request(
        "textDocument/hover",
        {{"textDocument", {{"uri", main}}}, {"position", {{"line", 0}, {"character", 1}}}});
    // A hover over such a file is answered with null and not with an error, unlike one over a
    // document never opened.
    EXPECT_EQ(hover["result"], nullptr);
}

}  // namespace
}  // namespace veneerkit::tool
