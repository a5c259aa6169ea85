/*
 * Sorts one message's body into a call, a client's response or a refusal, and builds the texts
 * that go back. A bad message does not throw: its fault is returned as a refusal with a code, and
 * the id is read early so that later refusals can carry it. The texts sent all pass through one
 * dump, which replaces what is not UTF-8 instead of throwing.
 */
#include "editor_server/json_rpc.h"

#include <utility>

namespace veneerkit::tool {

namespace {

std::string Dump(const Json& json) {
    // Text that is not UTF-8 (a lone surrogate escaped by the client) is sent back replaced.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

RpcMessage ParseRpcMessage(std::string_view body) {
    // With exceptions off, malformed text comes back as a discarded value, tested on the next
    // line.
    Json message = Json::parse(body.begin(), body.end(), nullptr, false);
    if (message.is_discarded()) return RpcRefusal{RpcErrorCode::parseError, "not JSON", nullptr};
    if (!message.is_object())
        return RpcRefusal{RpcErrorCode::invalidRequest, "a message is a JSON object", nullptr};
    Json id = nullptr;
    const auto givenId = message.find("id");
    const bool hasId = givenId != message.end();
    if (hasId) {
        // A fraction such as 1.5 is no id either; the refusal carries null, as there is no usable
        // id to repeat.
        if (!givenId->is_string() && !givenId->is_number_integer() && !givenId->is_null())
            return RpcRefusal{RpcErrorCode::invalidRequest, "an id is a number or a string",
                              nullptr};
        id = *givenId;
    }
    if (const auto version = message.find("jsonrpc"); version == message.end() || *version != "2.0")
        return RpcRefusal{RpcErrorCode::invalidRequest, "\"jsonrpc\" is not \"2.0\"", id};
    const auto method = message.find("method");
    if (method == message.end()) {
        // Without a method, an id beside a result or an error marks a client's response, not a
        // faulty request.
        if (hasId && (message.contains("result") || message.contains("error")))
            return RpcResponse{};
        return RpcRefusal{RpcErrorCode::invalidRequest, "no \"method\"", id};
    }
    if (!method->is_string())
        return RpcRefusal{RpcErrorCode::invalidRequest, "\"method\" is not a string", id};
    RpcCall call;
    // An id given as null still counts, so that call is answered; only a message with no id member
    // is a notification.
    if (hasId) call.id = id;
    call.method = method->get<std::string>();
    if (const auto params = message.find("params"); params != message.end()) {
        // Null too, which some clients send for a method without params.
        if (!params->is_object() && !params->is_array() && !params->is_null())
            return RpcRefusal{RpcErrorCode::invalidRequest, "\"params\" is not an object", id};
        call.params = std::move(*params);
    }
    return call;
}

std::string ResultText(const Json& id, Json result) {
    return Dump(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

std::string ErrorText(const Json& id, RpcErrorCode code, std::string_view message) {
    return Dump(Json{{"jsonrpc", "2.0"},
                     {"id", id},
                     {"error", {{"code", static_cast<int>(code)}, {"message", message}}}});
}

std::string NotificationText(std::string_view method, Json params) {
    return Dump(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

}  // namespace veneerkit::tool
