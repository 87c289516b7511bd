#include "tests/web/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace Lumora::Testing {
namespace {

using Clock = std::chrono::steady_clock;

bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; without it SIGPIPE could end the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The request line's path, read within a second and 16 KiB; empty when none came.
std::string ReadPath(int fd) {
    std::string head;
    const auto end = Clock::now() + std::chrono::seconds(1);
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && Clock::now() < end) {
        pollfd ready{fd, POLLIN, 0};
        // Waits at most 50 ms at a time, so the deadline is looked at again even if the client
        // sends nothing.
        if (::poll(&ready, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // The path lies between the first two spaces: in "GET /feed HTTP/1.1" they are at 3 and 9, so
    // five characters from 4 on give "/feed".
    const std::size_t first = head.find(' ');
    const std::size_t second = first == std::string::npos ? first : head.find(' ', first + 1);
    if (second == std::string::npos) return {};
    return head.substr(first + 1, second - first - 1);
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackServer::LoopbackServer(std::chrono::seconds lifetime, int maxConnections) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide;
    // getsockname below reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // On failure no thread is started, and the destructor copes with that: it joins just a
        // joinable thread and closes just a valid socket.
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ =
        std::thread([this, end = Clock::now() + lifetime, maxConnections] { Loop(end, maxConnections); });
}

LoopbackServer::~LoopbackServer() {
    // The flag comes first, or join would wait for the lifetime to run out. The listener is closed
    // last because the thread polls it until it ends.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

void LoopbackServer::Serve(const std::string& path, Reply reply) {
    // Replies may be added or replaced while the server runs; a second one for the same path takes
    // the first one's place.
    const std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string LoopbackServer::Url(const std::string& path) const {
    // `path` has to begin with a slash, as it follows the port directly.
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::Loop(Clock::time_point end, int maxConnections) {
    for (int served = 0; !stop_ && served < maxConnections && Clock::now() < end;) {
        pollfd ready{listener_, POLLIN, 0};
        // The short wait lets the loop notice stop_ and the end of its lifetime without a client.
        // A wait or accept that yields nothing does not count as a connection.
        if (::poll(&ready, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++served;
        Answer(client);
        ::close(client);
    }
}

void LoopbackServer::Answer(int client) {
    const std::string path = ReadPath(client);
    Reply reply;
    {
        const std::lock_guard lock(mutex_);
        // Recorded before the reply goes out, so a client that has its answer will find its
        // request in the list. Unknown paths are recorded too, as is an empty one when no request
        // line came.
        requests_.push_back(path);
        const auto it = replies_.find(path);
        if (it == replies_.end()) {
            reply.status = 404;
            reply.body = "<html><body>not here</body></html>";
        } else {
            // Copied so that the lock is free during sending; a slow delivery would otherwise hold
            // up Serve and Requests.
            reply = it->second;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    head += "Connection: close\r\nContent-Type: text/xml\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    switch (reply.delivery) {
        case Delivery::Whole:
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
            SendAll(client, head + reply.body);
            return;
        case Delivery::CutShort:
            // Announces more than is sent, even for an empty body: 100 bytes are announced as 210,
            // and 0 as 10. The client sees the connection close too early.
            head += "Content-Length: " + std::to_string(reply.body.size() * 2 + 10) + "\r\n\r\n";
            SendAll(client, head + reply.body);
            return;
        case Delivery::Unannounced:
            // With no length given, the closing of the connection in Loop marks the end of the
            // body.
            SendAll(client, head + "\r\n" + reply.body);
            return;
        case Delivery::Chunked: {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            if (!SendAll(client, head)) return;
            constexpr std::size_t kChunk = std::size_t{64} * 1024;
            for (std::size_t at = 0; at < reply.body.size() && !stop_; at += kChunk) {
                const std::string piece = reply.body.substr(at, kChunk);
                char size[32];
                // Each chunk is preceded by its size in hexadecimal. A body of 150,000 bytes goes
                // out as 10000, 10000 and 49f0, that is 65,536 twice and then 18,928.
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                if (!SendAll(client, size + piece + "\r\n")) return;
            }
            // A chunk of size zero ends the body; an empty body consists of this alone.
            SendAll(client, "0\r\n\r\n");
            return;
        }
        case Delivery::Drip: {
            if (!SendAll(client, head + "\r\n")) return;
            // Bounded by the body's length and the server's stop, not by the client alone.
            for (std::size_t at = 0; at < reply.body.size() && !stop_; ++at) {
                // One byte at a time, so the delivery takes about the body's length times
                // dripInterval: 100 bytes at 10 ms need a second.
                if (!SendAll(client, reply.body.substr(at, 1))) return;
                std::this_thread::sleep_for(reply.dripInterval);
            }
            return;
        }
    }
}

}  // namespace Lumora::Testing
