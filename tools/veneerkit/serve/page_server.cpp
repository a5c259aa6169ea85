#include "serve/page_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "serve/http_request.h"
#include "serve/live_page.h"

namespace veneerkit::tool {

namespace {

using namespace std::chrono_literals;

// Past this many connections at once a new one is closed at once: the live page holds two.
constexpr int kConnectionLimit = 32;
// A request's head must have come whole by then.
constexpr auto kRequestTimeout = 10s;
// An open stream says it is alive this often, so that one whose reader is gone ends.
constexpr auto kKeepAlive = 15s;
constexpr auto kLingerTime = 2s;

constexpr std::string_view kLivePagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "frame-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string Response(std::string_view status, std::string_view type, std::string_view body,
                     std::string_view extraHeaders = {}) {
    std::string response = "HTTP/1.1 ";
    response += status;
    response += "\r\nContent-Type: ";
    response += type;
    response += "\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                "Referrer-Policy: no-referrer\r\nConnection: close\r\n";
    response += extraHeaders;
    response += "\r\n";
    response += body;
    return response;
}

std::string Refusal(std::string_view status, std::string_view reason,
                    std::string_view extraHeaders = {}) {
    return Response(status, "text/plain; charset=utf-8", std::string(reason) + "\n", extraHeaders);
}

// One line of an event's data: a line break would end the field.
std::string EventLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Closing with bytes of the request still unread would reset the connection, and the peer might
// lose the answer (a refusal of a long head, above all): the rest is read and dropped first, for a
// while.
void Finish(platform::LoopbackConnection& connection) {
    connection.EndSending();
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + kLingerTime;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) return;
        const std::optional<std::size_t> got = connection.Receive(buffer, sizeof buffer, left);
        if (!got || *got == 0) return;
    }
}

}  // namespace

struct PageServer::State {
    std::unique_ptr<platform::LoopbackListener> listener;
    std::string host;  // "127.0.0.1:PORT", the only Host answered
    std::atomic<int> connections{0};

    std::mutex mutex;
    std::condition_variable saved;
    std::shared_ptr<const std::string> page;  // replaced whole at a save, never changed
    std::string summary;
    std::uint64_t revision = 0;

    void Serve(platform::LoopbackConnection& connection) {
        const std::optional<HttpRequest> request = ReadRequest(connection);
        if (!request) return;
        if (request->host != host) {
            connection.Send(
                Refusal("421 Misdirected Request", "refused: this server answers only as " + host));
            return;
        }
        if (request->method != "GET") {
            connection.Send(Refusal("405 Method Not Allowed", "only GET", "Allow: GET\r\n"));
            return;
        }
        const std::string& target = request->target;
        if (target == "/") {
            connection.Send(
                Response("200 OK", "text/html; charset=utf-8", kLivePage,
                         "Content-Security-Policy: " + std::string(kLivePagePolicy) + "\r\n"));
        } else if (target == "/live.js") {
            connection.Send(Response("200 OK", "text/javascript; charset=utf-8", kLiveScript));
        } else if (target == "/live.css") {
            connection.Send(Response("200 OK", "text/css; charset=utf-8", kLiveStyle));
        } else if (target == "/page") {
            std::shared_ptr<const std::string> shown;
            {
                const std::lock_guard lock(mutex);
                shown = page;
            }
            if (!shown) {
                connection.Send(Refusal("503 Service Unavailable", "the page is being made"));
                return;
            }
            // The page keeps its own policy; this one only lets the live page frame it.
            connection.Send(Response("200 OK", "text/html; charset=utf-8", *shown,
                                     "Content-Security-Policy: frame-ancestors 'self'\r\n"));
        } else if (target == "/events") {
            StreamSaves(connection);
        } else {
            connection.Send(Refusal("404 Not Found", "not found"));
        }
    }

    std::optional<HttpRequest> ReadRequest(platform::LoopbackConnection& connection) {
        std::string received;
        char buffer[2048];
        const auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
        for (;;) {
            const std::optional<std::size_t> end = RequestHeadEnd(received);
            if ((end ? *end : received.size()) > kRequestHeadLimit) {
                connection.Send(
                    Refusal("431 Request Header Fields Too Large", "the request is too long"));
                return std::nullopt;
            }
            if (end) {
                std::optional<HttpRequest> request = ParseRequestHead(received.substr(0, *end));
                if (!request) connection.Send(Refusal("400 Bad Request", "not an HTTP request"));
                return request;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) return std::nullopt;
            const std::optional<std::size_t> got = connection.Receive(buffer, sizeof buffer, left);
            if (!got || *got == 0) return std::nullopt;
            received.append(buffer, *got);
        }
    }

    // Each event names the save it tells of; the first tells of the page there is now.
    void StreamSaves(platform::LoopbackConnection& connection) {
        if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                             "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                             "Connection: close\r\n\r\n"))
            return;
        std::uint64_t told = 0;
        for (;;) {
            std::string event;
            {
                std::unique_lock lock(mutex);
                if (!saved.wait_for(lock, kKeepAlive, [&] { return revision != told; })) {
                    event = ": still watching\n\n";
                } else {
                    told = revision;
                    event = "event: save\nid: " + std::to_string(told) +
                            "\ndata: " + EventLine(summary) + "\n\n";
                }
            }
            if (!connection.Send(event)) return;
        }
    }
};

PageServer::PageServer(std::unique_ptr<platform::LoopbackListener> listener)
    : state_(std::make_shared<State>()) {
    state_->host = "127.0.0.1:" + std::to_string(listener->Port());
    state_->listener = std::move(listener);
    // The threads hold the state: they may outlive this object until the program ends.
    std::thread([state = state_] {
        while (std::unique_ptr<platform::LoopbackConnection> connection =
                   state->listener->Accept()) {
            if (state->connections.fetch_add(1) >= kConnectionLimit) {
                --state->connections;
                continue;
            }
            std::thread([state, connection = std::move(connection)] {
                state->Serve(*connection);
                Finish(*connection);
                --state->connections;
            }).detach();
        }
    }).detach();
}

std::string PageServer::Address() const {
    return "http://" + state_->host + "/";
}

void PageServer::Publish(std::string page, std::string summary) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->page = std::make_shared<const std::string>(std::move(page));
        state_->summary = std::move(summary);
        ++state_->revision;
    }
    state_->saved.notify_all();
}

}  // namespace veneerkit::tool
