#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Platform::Web {

// What a request fetches decides its size cap and what counts as received.
enum class RequestKind { Document, Picture };

// How far the network can be reached, as the platform reports it. Unknown is honest: the platform
// could not tell, and callers treat it as not reachable.
enum class Reachability { Unknown, NotReachable, CarrierData, LocalArea };

// The bounds every transfer runs within.
struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is given up.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 5;
    long maxRedirects = 3;
    std::size_t documentBytes = std::size_t{1} << 20;
    std::size_t pictureBytes = std::size_t{4} << 20;
};

// One request, shared by whoever waits on it; filled in once, on the main thread, by Poll.
class WebRequest {
public:
    WebRequest(std::string url, RequestKind kind, std::string expectedRoot)
        : url_(std::move(url)), expectedRoot_(std::move(expectedRoot)), kind_(kind) {}

    const std::string& url() const { return url_; }
    RequestKind kind() const { return kind_; }
    // For a document: the name its root element must have to count as received (empty: any).
    const std::string& expectedRoot() const { return expectedRoot_; }

    bool isDone() const { return done_; }
    // Done and received as asked: the status was a success and the body is what was asked for.
    bool succeeded() const { return done_ && error_.empty(); }
    // Empty until done, and after a success.
    const std::string& error() const { return error_; }
    // The HTTP status (0 for a file or when no answer came).
    long status() const { return status_; }
    // The body: a document's text, a picture's bytes. Empty after a failure.
    const std::string& text() const { return body_; }

    // Called once when the request is done, on the main thread.
    std::function<void(const WebRequest&)> onComplete;

    // The web layer's own: records the end of the transfer.
    void Finish(long status, std::string body, std::string error);

private:
    std::string url_;
    std::string expectedRoot_;
    RequestKind kind_;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

// What a transfer ended with, before the web layer checks the status and the body.
struct TransferResult {
    long status = 0;
    std::string body;
    std::string error;  // empty when the bytes arrived whole
};

// Moves bytes for the web layer; never blocks the caller. Main thread only.
class Transport {
public:
    virtual ~Transport() = default;
    // Starts a transfer of at most `maxBytes` and returns its id.
    virtual int Start(const std::string& url, std::size_t maxBytes, const Limits& limits) = 0;
    virtual void Cancel(int id) = 0;
    // Hands each transfer that has ended since the last call to `done`, without waiting.
    virtual void Poll(const std::function<void(int id, TransferResult result)>& done) = 0;
    virtual Reachability reachability() const = 0;
};

// Serves file addresses only, read from disk on the next poll: headless runs and tests, where the
// network stays untouched.
class LocalFileTransport final : public Transport {
public:
    int Start(const std::string& url, std::size_t maxBytes, const Limits& limits) override;
    void Cancel(int id) override;
    void Poll(const std::function<void(int id, TransferResult result)>& done) override;
    Reachability reachability() const override { return Reachability::NotReachable; }

private:
    struct Pending {
        int id;
        std::string url;
        std::size_t maxBytes;
    };
    std::vector<Pending> pending_;
    int nextId_ = 0;
};

// Starts a request for `url` (http, https or file addresses only). It never completes inside this
// call: Poll, which the engine runs once per frame, finishes it. A document counts as received only
// when it is well-formed XML whose root element is `expectedRoot` (when given); a picture only when its
// bytes are a picture.
std::shared_ptr<WebRequest> Get(const std::string& url, RequestKind kind, std::string expectedRoot = {});
// Forgets a request: it never completes.
void Cancel(const std::shared_ptr<WebRequest>& request);
void CancelAll();
// Finishes the requests whose transfers have ended. The engine calls it once a frame.
void Poll();
// How many requests are in flight.
std::size_t Pending();

// Does not take ownership; null goes back to the local-file transport.
void UseTransport(Transport* transport);
void SetLimits(const Limits& limits);
const Limits& limits();

// The platform's answer, unless an override is set (tests, and runs told to be offline or online).
Reachability CurrentReachability();
void OverrideReachability(std::optional<Reachability> reachability);
// True for carrier data or a local network; Unknown counts as not reachable.
bool IsReachable();

// "file://" + the absolute path, with the characters that would end or change an address escaped.
std::string FileUrl(std::string_view absolutePath);
// The path of a file address ("file:///a/b", "file://localhost/a/b"); nothing for another address.
std::optional<std::string> FilePath(std::string_view url);

}  // namespace Lumora::Platform::Web
