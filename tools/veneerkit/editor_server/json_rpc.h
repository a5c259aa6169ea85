// JSON-RPC 2.0 as the editor protocol uses it: requests, notifications and responses, and the
// errors a server answers with.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace veneerkit::tool {

using Json = nlohmann::json;

enum class RpcErrorCode : int {
    parseError = -32700,
    invalidRequest = -32600,
    methodNotFound = -32601,
    invalidParams = -32602,
    internalError = -32603,
    serverNotInitialized = -32002,
    requestFailed = -32803,
};

// A request has an id and awaits a response; a notification has none.
// NOLINTNEXTLINE(bugprone-exception-escape): the implicit moves are nlohmann's, which do not throw
struct RpcCall {
    std::optional<Json> id;
    std::string method;
    Json params;  // an object, an array or null
};

// A client's answer to a request of the server's; the server asks nothing it waits on.
struct RpcResponse {};

struct RpcRefusal {
    RpcErrorCode code = RpcErrorCode::invalidRequest;
    std::string message;
    Json id;  // null when the message's id cannot be told
};

using RpcMessage = std::variant<RpcCall, RpcResponse, RpcRefusal>;

// One message's body; a batch (an array) is refused, as the editor protocol sends none.
RpcMessage ParseRpcMessage(std::string_view body);

// The texts of a response, an error response and a notification.
std::string ResultText(const Json& id, Json result);
std::string ErrorText(const Json& id, RpcErrorCode code, std::string_view message);
std::string NotificationText(std::string_view method, Json params);

// Thrown by a method's handler for an answer of an error; the id is filled in by the caller.
struct RpcFailure {
    RpcErrorCode code;
    std::string message;
};

}  // namespace veneerkit::tool
