/*
 * Carries TCP connections over the IPv4 loopback address. LoopbackListener::Open starts Winsock,
 * binds a port and hands the listening socket to a listener; Accept then blocks until a peer
 * connects and wraps the new socket in a LoopbackConnection, which receives, sends and finally
 * closes it. Each object closes its own socket on destruction.
 */
#include "platform/loopback_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace veneerkit::platform {

namespace {

constexpr int kBacklog = 16;
constexpr DWORD kSendTimeoutMs = 5000;

SOCKET Handle(LoopbackConnection::Socket socket) {
    return static_cast<SOCKET>(socket);
}

// Winsock is started once for the process and left running until it ends.
int StartWinsock() {
    // The initialiser runs once even if threads arrive together, and its result, a failure
    // included, is what later calls get.
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return started;
}

std::error_code LastSocketError() {
    return {WSAGetLastError(), std::system_category()};
}

}  // namespace

LoopbackConnection::~LoopbackConnection() {
    closesocket(Handle(socket_));
}

std::optional<std::size_t> LoopbackConnection::Receive(char* buffer, std::size_t capacity,
                                                       std::chrono::milliseconds timeout) {
    // A timeout and a poll error both give nothing. A peer that has finished sending makes the
    // poll succeed and recv answer 0, so a result of 0 means the end of the stream, not an idle
    // connection.
    WSAPOLLFD wait{Handle(socket_), POLLRDNORM, 0};
    if (WSAPoll(&wait, 1, static_cast<INT>(timeout.count())) <= 0) return std::nullopt;
    const int got = recv(Handle(socket_), buffer,
                         static_cast<int>(std::min<std::size_t>(capacity, INT_MAX)), 0);
    if (got < 0) return std::nullopt;
    return static_cast<std::size_t>(got);
}

// One send may take only part of the bytes, so the rest goes round again. The send timeout applies
// to each call, not to the whole text, and false may come after some bytes have left.
bool LoopbackConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const int sent = send(Handle(socket_), bytes.data(),
                              static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)), 0);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Closes the sending half only: the peer sees the end of the stream, while Receive can still take
// its answer.
void LoopbackConnection::EndSending() {
    shutdown(Handle(socket_), SD_SEND);
}

std::unique_ptr<LoopbackListener> LoopbackListener::Open(std::error_code& error) {
    // WSAStartup returns its error code directly, so WSAGetLastError is not asked here.
    if (const int failed = StartWinsock(); failed != 0) {
        error.assign(failed, std::system_category());
        return nullptr;
    }
    const SOCKET listening = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (listening == INVALID_SOCKET) {
        error = LastSocketError();
        return nullptr;
    }
    // No other program may bind the same port and take the connections meant for this one.
    BOOL exclusive = TRUE;
    // Has to be set before bind to have an effect.
    setsockopt(listening, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
               reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below writes the chosen port back into
    // address.
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, kBacklog) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Read before closesocket, which may replace the last error.
        error = LastSocketError();
        closesocket(listening);
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<LoopbackListener>(new LoopbackListener(
        static_cast<LoopbackConnection::Socket>(listening), ntohs(address.sin_port)));
}

LoopbackListener::~LoopbackListener() {
    closesocket(Handle(socket_));
}

std::unique_ptr<LoopbackConnection> LoopbackListener::Accept() {
    for (;;) {
        const SOCKET accepted = accept(Handle(socket_), nullptr, nullptr);
        if (accepted != INVALID_SOCKET) {
            setsockopt(accepted, SOL_SOCKET, SO_SNDTIMEO,
                       reinterpret_cast<const char*>(&kSendTimeoutMs), sizeof kSendTimeoutMs);
            return std::make_unique<LoopbackConnection>(
                static_cast<LoopbackConnection::Socket>(accepted));
        }
        // The peer gave up before it was accepted. That costs one connection, not the listener, so
        // the wait goes on; other errors end it.
        if (WSAGetLastError() != WSAECONNRESET) return nullptr;
    }
}

}  // namespace veneerkit::platform
