// TCP on 127.0.0.1 alone, for a page served to a browser on the same machine: no other address is
// ever bound, so nothing off the machine can reach it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace veneerkit::platform {

class LoopbackConnection {
public:
    using Socket = std::uintptr_t;  // a SOCKET on Windows, a descriptor elsewhere
    explicit LoopbackConnection(Socket socket) : socket_(socket) {}
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Up to capacity bytes, as they come; 0 when the peer has closed; nothing on an error or
    // when timeout passes without a byte.
    std::optional<std::size_t> Receive(char* buffer, std::size_t capacity,
                                       std::chrono::milliseconds timeout);
    // Every byte, or false: the peer is gone, or took none for the send timeout (a reader that
    // stops reading cannot hold a sender for long).
    bool Send(std::string_view bytes);
    // Tells the peer that nothing more comes; what it still sends can be received.
    void EndSending();

private:
    Socket socket_;
};

class LoopbackListener {
public:
    // Listens on 127.0.0.1 at a free port the system picks.
    static std::unique_ptr<LoopbackListener> Open(std::error_code& error);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t Port() const { return port_; }
    // The next connection, waiting for it; nothing when listening fails.
    std::unique_ptr<LoopbackConnection> Accept();

private:
    LoopbackListener(LoopbackConnection::Socket socket, std::uint16_t port)
        : socket_(socket), port_(port) {}
    LoopbackConnection::Socket socket_;
    std::uint16_t port_;
};

}  // namespace veneerkit::platform
