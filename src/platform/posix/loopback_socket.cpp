/*
 * Listens on a loopback TCP port and carries bytes over the connections it accepts. Open binds the
 * listener, Accept waits for a peer and wraps its socket, and the connection then receives and
 * sends until its destructor closes it. Calls cut short by a signal are tried again.
 */
#include "platform/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace veneerkit::platform {

namespace {

constexpr int kBacklog = 16;
constexpr timeval kSendTimeout{5, 0};

int Descriptor(LoopbackConnection::Socket socket) {
    return static_cast<int>(socket);
}

}  // namespace

LoopbackConnection::~LoopbackConnection() {
    close(Descriptor(socket_));
}

// Nothing means a timeout or an error, while a count of 0 means that the peer has ended its
// sending. A signal during the wait starts the full timeout again.
std::optional<std::size_t> LoopbackConnection::Receive(char* buffer, std::size_t capacity,
                                                       std::chrono::milliseconds timeout) {
    pollfd wait{Descriptor(socket_), POLLIN, 0};
    int ready;
    while ((ready = poll(&wait, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return std::nullopt;
    ssize_t got;
    while ((got = recv(Descriptor(socket_), buffer, capacity, 0)) < 0 && errno == EINTR) {
    }
    if (got < 0) return std::nullopt;
    return static_cast<std::size_t>(got);
}

// send may take only part of the bytes, so the rest goes round again. On a false return some bytes
// may already have gone out.
bool LoopbackConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // A peer gone must be an answer, not a SIGPIPE that ends the program.
        const ssize_t sent = send(Descriptor(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Closes only the sending half: the peer reads to the end of the stream, and Receive can still
// take its answer.
void LoopbackConnection::EndSending() {
    shutdown(Descriptor(socket_), SHUT_WR);
}

std::unique_ptr<LoopbackListener> LoopbackListener::Open(std::error_code& error) {
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0) {
        error.assign(errno, std::generic_category());
        return nullptr;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, kBacklog) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved before close, which may overwrite it.
        error.assign(errno, std::generic_category());
        close(listening);
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<LoopbackListener>(new LoopbackListener(
        static_cast<LoopbackConnection::Socket>(listening), ntohs(address.sin_port)));
}

LoopbackListener::~LoopbackListener() {
    close(Descriptor(socket_));
}

std::unique_ptr<LoopbackConnection> LoopbackListener::Accept() {
    for (;;) {
        const int accepted = accept4(Descriptor(socket_), nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) {
            // A peer that stops reading would otherwise block Send without end; with this, a send
            // stuck for five seconds fails and Send returns false.
            setsockopt(accepted, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
            return std::make_unique<LoopbackConnection>(
                static_cast<LoopbackConnection::Socket>(accepted));
        }
        // A connection the peer dropped before it was taken, or a signal, is no failure to listen.
        if (errno != EINTR && errno != ECONNABORTED && errno != EPROTO) return nullptr;
    }
}

}  // namespace veneerkit::platform
