/*
 * Runs downloads as a queue: Get records a request and hands its address to the current transport,
 * and Poll later collects what ended, judges it and completes the request. The queue, limits,
 * transport and reachability override live in one process-wide state. Refused addresses go through
 * the same queue, so a caller sees each failure the same way, after Get has returned. With an
 * engine live, Get also hooks Poll into its frames; without one, the caller has to run Poll. File
 * addresses are written by FileUrl and read back by FilePath, which the local transport uses to
 * find its file.
 */
#include "platform/web/Web.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/xml/XmlDocument.h"

namespace Lumora::Platform::Web {
namespace {

// One queued request. An entry with id -1 is unknown to the transport, so cancelling skips the
// transport and Poll completes it from the refusal text.
struct InFlight {
    int id;  // the transport's id; -1 when refused before it reached one
    std::shared_ptr<WebRequest> request;
    std::string refusal;
};

// The transport pointer is never null: it starts at the built-in local one, and UseTransport puts
// that back when given null.
struct State {
    LocalFileTransport local;
    Transport* transport = &local;
    Limits limits;
    std::vector<InFlight> inFlight;
    std::optional<Reachability> reachabilityOverride;
    // The engines that poll once a frame; an entry expires with its engine's systems.
    std::vector<std::pair<const Engine::Engine*, std::weak_ptr<int>>> pumps;
};

State& TheState() {
    static State state;
    return state;
}

std::string SchemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

bool IsWebScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// Polls once a frame on the engine that is live when a request starts, and keeps a headless host
// from skipping frames while a transfer runs.
void EnsurePump() {
    if (!Engine::Engine::Exists()) return;
    Engine::Engine& engine = Engine::Engine::Get();
    auto& pumps = TheState().pumps;
    // Expired entries go before the address comparison, as a new engine may be allocated where a
    // destroyed one was and would otherwise pass for already hooked.
    std::erase_if(pumps, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& entry : pumps) {
        if (entry.first == &engine) return;
    }
    // After this function returns, the system's lambda holds the one strong reference. The list
    // and the wake provider hold weak ones, so the token expires when the engine drops its
    // systems; a strong copy in either would keep a dead entry looking live.
    auto token = std::make_shared<int>(0);
    engine.AddSystem(Engine::FramePhase::BeforeUpdate, [token](double, double) { Poll(); });
    engine.AddWakeProvider([weak = std::weak_ptr<int>(token)](double) {
        // Zero while a request is in flight keeps frames coming, and with them Poll; infinity asks
        // for no wake.
        return weak.expired() || Pending() == 0 ? std::numeric_limits<double>::infinity() : 0.0;
    });
    pumps.emplace_back(&engine, token);
}

// Checks the leading signature only, not that the picture decodes. WebP needs 12 bytes because its
// two marks, at offsets 0 and 8, have a four-byte size between them.
bool LooksLikePicture(std::string_view bytes) {
    constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
    constexpr std::string_view kGif87("GIF87a");
    constexpr std::string_view kGif89("GIF89a");
    const bool webp = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
    return bytes.starts_with(kPng) || bytes.starts_with(kJpeg) || bytes.starts_with(kGif87) ||
           bytes.starts_with(kGif89) || webp;
}

// Why the bytes of a finished transfer do not count as received; empty when they do.
std::string Refusal(const WebRequest& request, const TransferResult& result) {
    // The order picks the most telling reason: a transport error first, then the status, then the
    // body. The status counts for http and https only, since a file transfer leaves it at 0 and
    // would otherwise always fail.
    if (!result.error.empty()) return result.error;
    if (IsWebScheme(SchemeOf(request.url())) && (result.status < 200 || result.status > 299))
        return "the server answered with HTTP status " + std::to_string(result.status);
    if (request.kind() == RequestKind::Picture) {
        return LooksLikePicture(result.body) ? std::string() : "the answer is not a picture";
    }
    std::string error;
    const std::unique_ptr<XmlDocument> document = XmlDocument::Parse(result.body, error);
    if (!document) return "the answer is not the document asked for (" + error + ")";
    if (!request.expectedRoot().empty() && document->rootName() != request.expectedRoot()) {
        return "the answer is not the document asked for (its root element is <" + document->rootName() +
               ">, not <" + request.expectedRoot() + ">)";
    }
    return {};
}

// Gives 0 to 15 for a hex digit of either case ('b' is 11), and -1 for other characters so that
// FilePath can reject a malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The error is stored before the body because the body is kept only when that error is empty; a
// failed request never exposes partial or unwanted bytes.
void WebRequest::Finish(long status, std::string body, std::string error) {
    done_ = true;
    status_ = status;
    error_ = std::move(error);
    body_ = error_.empty() ? std::move(body) : std::string();
}

// ----- the local-file transport -----

int LocalFileTransport::Start(const std::string& url, std::size_t maxBytes, const Limits&) {
    // The counter is raised before use, so ids start at 1 and stay apart from the -1 of refused
    // requests.
    pending_.push_back({++nextId_, url, maxBytes});
    return nextId_;
}

void LocalFileTransport::Cancel(int id) {
    std::erase_if(pending_, [id](const Pending& pending) { return pending.id == id; });
}

void LocalFileTransport::Poll(const std::function<void(int, TransferResult)>& done) {
    std::vector<Pending> due;
    // Taking the whole list first means a Start made from inside the callback goes to the next
    // poll and cannot disturb this loop.
    due.swap(pending_);
    for (const Pending& transfer : due) {
        TransferResult result;
        const std::optional<std::string> path = FilePath(transfer.url);
        // An http or https address is accepted by Start and fails here, so it ends like other
        // failed transfers.
        if (!path) {
            result.error = "the network is not used in this run";
        } else {
            std::string error;
            std::optional<std::string> text =
                Engine::ReadBoundedFile(*path, {"a download", transfer.maxBytes}, error);
            if (text)
                result.body = std::move(*text);
            else
                result.error = error;
        }
        done(transfer.id, std::move(result));
    }
}

// ----- requests -----

std::shared_ptr<WebRequest> Get(const std::string& url, RequestKind kind, std::string expectedRoot) {
    State& state = TheState();
    auto request = std::make_shared<WebRequest>(url, kind, std::move(expectedRoot));
    const std::string scheme = SchemeOf(url);
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F; });
    InFlight entry{-1, request, {}};
    if (!printable || !(IsWebScheme(scheme) || scheme == "file")) {
        entry.refusal = "only http, https and file addresses are fetched";
    } else {
        // The cap is chosen when the request starts; a later SetLimits does not alter the one
        // handed over here.
        const std::size_t cap =
            kind == RequestKind::Document ? state.limits.documentBytes : state.limits.pictureBytes;
        entry.id = state.transport->Start(url, cap, state.limits);
    }
    state.inFlight.push_back(std::move(entry));
    EnsurePump();
    return request;
}

// A request that is no longer queued matches nothing, so cancelling it again is harmless. A
// cancelled one stays not done and its onComplete is not called.
void Cancel(const std::shared_ptr<WebRequest>& request) {
    State& state = TheState();
    std::erase_if(state.inFlight, [&](const InFlight& entry) {
        if (entry.request != request) return false;
        if (entry.id >= 0) state.transport->Cancel(entry.id);
        return true;
    });
}

void CancelAll() {
    State& state = TheState();
    for (const InFlight& entry : state.inFlight) {
        if (entry.id >= 0) state.transport->Cancel(entry.id);
    }
    state.inFlight.clear();
}

void Poll() {
    State& state = TheState();
    std::vector<std::pair<std::shared_ptr<WebRequest>, TransferResult>> finished;
    // Refused entries are taken out first; what stays queued has a real transport id for the
    // lookup below.
    for (auto it = state.inFlight.begin(); it != state.inFlight.end();) {
        if (it->id >= 0) {
            ++it;
            continue;
        }
        TransferResult refused;
        refused.error = it->refusal;
        finished.emplace_back(it->request, std::move(refused));
        it = state.inFlight.erase(it);
    }
    state.transport->Poll([&](int id, TransferResult result) {
        const auto it = std::find_if(state.inFlight.begin(), state.inFlight.end(),
                                     [id](const InFlight& entry) { return entry.id == id; });
        // A result whose entry has been cancelled has nobody waiting and is dropped.
        if (it == state.inFlight.end()) return;
        finished.emplace_back(it->request, std::move(result));
        state.inFlight.erase(it);
    });
    // Completions run after the bookkeeping, so one may start another request.
    for (auto& [request, result] : finished) {
        // The check has to read the body before the next call moves it away. Finish then runs
        // before onComplete, so the callback sees a request that is already done.
        std::string refusal = Refusal(*request, result);
        if (!refusal.empty()) Engine::Log::Warning("Download of " + request->url() + " failed: " + refusal);
        request->Finish(result.status, std::move(result.body), std::move(refusal));
        if (request->onComplete) request->onComplete(*request);
    }
}

std::size_t Pending() {
    return TheState().inFlight.size();
}

void UseTransport(Transport* transport) {
    // Ids mean something only to the transport that issued them, so the old one is told to cancel
    // before the pointer changes. The caller keeps a transport alive for as long as it is in use
    // here.
    CancelAll();
    State& state = TheState();
    state.transport = transport ? transport : &state.local;
}

void SetLimits(const Limits& limits) {
    TheState().limits = limits;
}

// The reference is to the live settings, so it shows the values of a later SetLimits.
const Limits& limits() {
    return TheState().limits;
}

Reachability CurrentReachability() {
    const State& state = TheState();
    return state.reachabilityOverride ? *state.reachabilityOverride : state.transport->reachability();
}

// An empty value removes the override and lets the transport answer again.
void OverrideReachability(std::optional<Reachability> reachability) {
    TheState().reachabilityOverride = reachability;
}

bool IsReachable() {
    const Reachability now = CurrentReachability();
    return now == Reachability::CarrierData || now == Reachability::LocalArea;
}

// ----- file addresses -----

std::string FileUrl(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            // Each byte outside the plain set becomes a percent sign and two hex digits: a space,
            // 0x20, has halves 2 and 0 and is written %20. A percent sign is escaped too, so
            // FilePath restores the original.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<std::string> FilePath(std::string_view url) {
    // A scheme of "file" puts the colon at index 4, so the substr start is in range; a shorter
    // rest simply fails to match.
    if (SchemeOf(url) != "file" || url.substr(4, 3) != "://") return std::nullopt;
    std::string_view rest = url.substr(7);
    // Drops the nine letters of the host and keeps the slash: "localhost/a" becomes "/a".
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;  // another host, or no path
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // An escape cut off by the end counts as malformed, so a trailing "%4" rejects the
            // whole address. A full one such as %2F gives 2 * 16 + 15 = 47, the slash.
            const int high = i + 1 < rest.size() ? HexValue(rest[i + 1]) : -1;
            const int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            const char decoded = static_cast<char>(high * 16 + low);
            // A zero byte would end the path early in C file calls and so name a different file.
            if (decoded == '\0') return std::nullopt;
            path += decoded;
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            // A bare ? or # starts the query or fragment and ends the path; escaped as %3F or %23
            // it was decoded above and belongs to the file name.
            break;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace Lumora::Platform::Web
