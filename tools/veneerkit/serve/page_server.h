// The watch's pages on 127.0.0.1: the live page, the theme's preview page inside it, and a stream
// of server-sent events, one at each save, on which the live page redraws. Nothing else is
// answered: no request names a file, and a request for another host than the server's own
// address is refused, so that a web page whose name an attacker points at 127.0.0.1 (DNS
// rebinding) reads nothing of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/loopback_socket.h"

namespace veneerkit::tool {

class PageServer {
public:
    // Answers on listener, each connection on a thread of its own, until the program ends.
    explicit PageServer(std::unique_ptr<platform::LoopbackListener> listener);

    // "http://127.0.0.1:PORT/", the live page.
    std::string Address() const;
    // The theme's page after a save, and a line about it for the live page to show; each open
    // live page then loads it.
    void Publish(std::string page, std::string summary);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace veneerkit::tool
