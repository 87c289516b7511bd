#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lumora::Testing {

// How a reply goes out.
enum class Delivery {
    Whole,        // with its length
    Unannounced,  // no length, the connection closed after the body
    Chunked,      // in chunks, no length
    CutShort,     // a length larger than the body, closed after the body
    Drip,         // no length, one byte every dripInterval until the client gives up
};

struct Reply {
    Reply() = default;
    Reply(int status, std::string body, Delivery delivery = Delivery::Whole)
        : status(status), body(std::move(body)), delivery(delivery) {}
    static Reply Redirect(std::string to) {
        Reply reply(302, "");
        reply.location = std::move(to);
        return reply;
    }
    static Reply Dripping(std::string body, std::chrono::milliseconds interval) {
        Reply reply(200, std::move(body), Delivery::Drip);
        reply.dripInterval = interval;
        return reply;
    }

    int status = 200;
    std::string body;
    Delivery delivery = Delivery::Whole;
    std::string location;  // a redirect's target
    std::chrono::milliseconds dripInterval{50};
};

// An HTTP server for tests on 127.0.0.1 at a free port, serving the replies set per path, one
// connection at a time. It stops by itself after `lifetime` or `maxConnections`, whichever is first,
// and when destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::chrono::seconds lifetime = std::chrono::seconds(30),
                            int maxConnections = 500);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Serve(const std::string& path, Reply reply);
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    int port() const { return port_; }
    // The paths asked for so far, in order.
    std::vector<std::string> Requests() const;

private:
    void Loop(std::chrono::steady_clock::time_point end, int maxConnections);
    void Answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace Lumora::Testing
