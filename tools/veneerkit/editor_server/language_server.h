// The language server for skin files: the protocol's lifecycle, the open documents' sync, and
// each request handed to the feature that answers it.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor_server/json_rpc.h"
#include "editor_server/open_documents.h"

namespace veneerkit::tool {

struct ServerSetting {
    std::optional<std::u16string> skinsFolder;  // only files inside it are a theme's
    std::optional<std::u16string> schemaFile;   // instead of each skins folder's own
};

class LanguageServer {
public:
    explicit LanguageServer(ServerSetting setting);

    // Takes one message's body; the messages to send, in order, are added to out.
    void Receive(std::string_view body, std::vector<std::string>& out);
    // After the exit notification.
    bool exited() const { return exited_; }
    // The exit status the protocol asks for: 0 after a shutdown request, 1 without.
    int exitStatus() const { return shutDown_ ? 0 : 1; }

private:
    Json Call(const RpcCall& call, std::vector<std::string>& out);
    void Publish(OpenDocument& document, std::vector<std::string>& out);
    // The document and those whose findings it changes: the open module files, after a change
    // in their common file.
    void PublishChanged(OpenDocument& document, std::vector<std::string>& out);
    OpenDocument& DocumentOf(const Json& params);
    void ApplyChanges(OpenDocument& document, const Json& changes);

    OpenDocuments documents_;
    std::set<std::string> toldProblems_;
    bool initialized_ = false;
    bool shutDown_ = false;
    bool exited_ = false;
};

// Serves one client on in and out until it exits or goes away; the exit status.
int RunLanguageServer(std::istream& in, std::ostream& out, ServerSetting setting);

}  // namespace veneerkit::tool
