// The editor server's message reader over a fuzzed byte stream, each body it gives handed to the
// server itself: the reader never gives a body over its limit and ends with the stream; the
// server answers each message with well-formed JSON-RPC and never throws.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "editor_server/json_rpc.h"
#include "editor_server/language_server.h"
#include "editor_server/message_stream.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Small enough that the fuzzer reaches it.
constexpr std::size_t kFuzzBodyLimit = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    veneerkit::tool::MessageReader reader(in, kFuzzBodyLimit);
    // No skins folder holds a file the fuzzer names, so no document is any theme's.
    veneerkit::tool::LanguageServer server(
        {std::u16string(u"/nonexistent-skins-folder"), std::nullopt});
    std::vector<std::string> out;
    for (std::size_t messages = 0; messages <= size; ++messages) {
        const veneerkit::tool::ReadMessage read = reader.Next();
        if (read.status == veneerkit::tool::ReadMessage::Status::end) return 0;
        if (read.status == veneerkit::tool::ReadMessage::Status::refused) {
            Check(!read.problem.empty());
            continue;
        }
        Check(read.body.size() <= kFuzzBodyLimit);
        out.clear();
        server.Receive(read.body, out);
        for (const std::string& reply : out) {
            const auto parsed = veneerkit::tool::Json::parse(reply, nullptr, false);
            Check(parsed.is_object() && parsed.value("jsonrpc", "") == "2.0");
        }
        if (server.exited()) return 0;
    }
    // Each message but blank lines takes at least a byte, so the stream ends first.
    std::abort();
}
