#include "platform/curl/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/Log.h"
#include "platform/sdl/LoadedFunction.h"
#include "platform/web/DesktopReachability.h"

namespace Lumora::Platform {
namespace {

constexpr const char* kLibraryFile = "libcurl.so.4";

// curl's calls, bound from the library at the first network address: linked at start, it and its
// TLS and directory libraries would cost every run several megabytes, also the runs that never fetch.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;

    bool Bind(void* handle) {
        return BindLoadedFunction(handle, "curl_global_init", globalInit) &&
               BindLoadedFunction(handle, "curl_multi_init", multiInit) &&
               BindLoadedFunction(handle, "curl_multi_cleanup", multiCleanup) &&
               BindLoadedFunction(handle, "curl_multi_add_handle", multiAdd) &&
               BindLoadedFunction(handle, "curl_multi_remove_handle", multiRemove) &&
               BindLoadedFunction(handle, "curl_multi_perform", multiPerform) &&
               BindLoadedFunction(handle, "curl_multi_info_read", multiInfoRead) &&
               BindLoadedFunction(handle, "curl_multi_poll", multiPoll) &&
               BindLoadedFunction(handle, "curl_multi_wakeup", multiWakeup) &&
               BindLoadedFunction(handle, "curl_easy_init", easyInit) &&
               BindLoadedFunction(handle, "curl_easy_cleanup", easyCleanup) &&
               BindLoadedFunction(handle, "curl_easy_setopt", easySetopt) &&
               BindLoadedFunction(handle, "curl_easy_getinfo", easyGetinfo) &&
               BindLoadedFunction(handle, "curl_easy_strerror", easyStrerror);
    }
};

// The library once per process, loaded and started on the first call (made on the main thread before
// the network thread starts, as curl's set-up asks); null when it cannot be loaded or started.
const CurlLibrary* Curl() {
    static const CurlLibrary* const library = []() -> const CurlLibrary* {
        static CurlLibrary bound;
        void* handle = SDL_LoadObject(kLibraryFile);
        const bool ready = handle && bound.Bind(handle) && bound.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (ready) return &bound;
        Engine::Log::Warning(std::string("Web: the network library could not be started (") +
                             (handle ? "it did not start" : SDL_GetError()) +
                             "); network addresses fail, files still load");
        return nullptr;
    }();
    return library;
}

struct Transfer {
    int id = 0;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// The cap holds while bytes arrive, also when the server announced no size or a wrong one.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::string ErrorText(const Transfer& transfer, CURLcode code) {
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + Engine::ByteCountText(transfer.maxBytes);
    std::string text = Curl()->easyStrerror(code);
    if (transfer.errorText[0] != '\0') text += std::string(": ") + transfer.errorText;
    return text;
}

constexpr const char* kNoLibrary = "the network library could not be started";
// How long the network thread sleeps in curl's wait at most, when no socket wakes it sooner.
constexpr int kWaitMs = 100;

// A transfer asked for on the main thread, handed to the network thread.
struct Order {
    int id = 0;
    bool cancel = false;
    std::string url;
    std::size_t maxBytes = 0;
    Web::Limits limits;
};

}  // namespace

// The network runs on a thread of its own: connecting, sending, receiving and closing cost the
// kernel a good deal on every transfer, and a frame should pay none of it. The main thread only
// hands orders over and takes finished transfers back, never waiting on the thread for them.
struct CurlTransport::Impl {
    std::string userAgent;
    int nextId = 0;
    Web::LocalFileTransport files;
    std::map<int, int> fileIds;  // the file transport's id -> ours
    std::set<int> live;          // network transfers started and neither cancelled nor handed back
    std::vector<std::pair<int, Web::TransferResult>> taken;  // kept, so a poll frees no buffer

    // Shared with the network thread, under `mutex`.
    std::mutex mutex;
    std::condition_variable wake;
    // The buffers go back and forth rather than being freed: memory one thread made and the other
    // frees makes the freeing thread wait for the other's allocator, and a frame should never wait.
    std::vector<Order> orders;
    std::vector<Order> spent;  // orders the thread has read, freed by the main thread
    std::vector<std::pair<int, Web::TransferResult>> finished;
    CURLM* multi = nullptr;  // set while the thread's curl wait can be woken
    bool stop = false;
    std::thread worker;  // started at the first network address, so a run that only reads files has none

    void Send(Order order) {
        if (!worker.joinable()) {
            // Loaded here rather than on the thread, so the first transfer starts at once: a headless
            // run's frames do not wait for the network and would otherwise run past it.
            Curl();
            worker = std::thread([this] { Run(); });
        }
        std::lock_guard lock(mutex);
        spent.clear();
        orders.push_back(std::move(order));
        // Woken under the lock, so the thread cannot free the handle in between.
        if (multi) Curl()->multiWakeup(multi);
        wake.notify_one();
    }

    void Stop() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
            if (multi) Curl()->multiWakeup(multi);
            wake.notify_one();
        }
        worker.join();
    }

    // ----- on the network thread -----

    void Run() {
        const CurlLibrary* curl = Curl();
        CURLM* handle = curl ? curl->multiInit() : nullptr;
        {
            std::lock_guard lock(mutex);
            multi = handle;
        }
        std::map<int, std::unique_ptr<Transfer>> transfers;
        std::vector<Order> taken;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                if (transfers.empty()) wake.wait(lock, [&] { return stop || !orders.empty(); });
                if (stop) break;
                taken.swap(orders);
            }
            for (Order& order : taken) {
                if (order.cancel) {
                    if (const auto it = transfers.find(order.id); it != transfers.end()) {
                        Remove(handle, *it->second);
                        transfers.erase(it);
                    }
                } else if (auto transfer = handle ? Begin(*curl, handle, order) : nullptr) {
                    transfers[order.id] = std::move(transfer);
                } else {
                    Web::TransferResult result;
                    result.error = handle ? "the transfer could not be set up" : kNoLibrary;
                    Hand(order.id, std::move(result));
                }
            }
            if (!taken.empty()) {
                std::lock_guard lock(mutex);
                spent.insert(spent.end(), std::make_move_iterator(taken.begin()),
                             std::make_move_iterator(taken.end()));
            }
            taken.clear();
            if (transfers.empty()) continue;
            int running = 0;
            curl->multiPerform(handle, &running);
            Collect(*curl, handle, transfers);
            curl->multiPoll(handle, nullptr, 0, kWaitMs, nullptr);
        }
        for (auto& [id, transfer] : transfers) Remove(handle, *transfer);
        {
            std::lock_guard lock(mutex);
            multi = nullptr;
        }
        if (handle) curl->multiCleanup(handle);
    }

    std::unique_ptr<Transfer> Begin(const CurlLibrary& curl, CURLM* handle, const Order& order) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = order.id;
        transfer->maxBytes = order.maxBytes;
        transfer->easy = curl.easyInit();
        CURL* easy = transfer->easy;
        if (!easy) return nullptr;
        const Web::Limits& limits = order.limits;
        curl.easySetopt(easy, CURLOPT_URL, order.url.c_str());
        curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easySetopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        curl.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
        curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(order.maxBytes));
        curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easySetopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
        curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, Receive);
        curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl.easySetopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl.multiAdd(handle, easy);
        return transfer;
    }

    void Collect(const CurlLibrary& curl, CURLM* handle,
                 std::map<int, std::unique_ptr<Transfer>>& transfers) {
        int queued = 0;
        while (CURLMsg* message = curl.multiInfoRead(handle, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            Web::TransferResult result;
            const CURLcode code = message->data.result;
            curl.easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
            if (code == CURLE_OK)
                result.body = std::move(transfer->body);
            else
                result.error = ErrorText(*transfer, code);
            const int id = transfer->id;
            Remove(handle, *transfer);
            transfers.erase(id);  // frees `transfer`; `message` is not read after this
            Hand(id, std::move(result));
        }
    }

    void Hand(int id, Web::TransferResult result) {
        std::lock_guard lock(mutex);
        finished.emplace_back(id, std::move(result));
    }

    static void Remove(CURLM* handle, Transfer& transfer) {
        Curl()->multiRemove(handle, transfer.easy);
        Curl()->easyCleanup(transfer.easy);
    }
};

CurlTransport::CurlTransport(std::string userAgent) : impl_(std::make_unique<Impl>()) {
    impl_->userAgent = std::move(userAgent);
}

CurlTransport::~CurlTransport() {
    impl_->Stop();
}

int CurlTransport::Start(const std::string& url, std::size_t maxBytes, const Web::Limits& limits) {
    const int id = ++impl_->nextId;
    if (Web::FilePath(url)) {
        impl_->fileIds[impl_->files.Start(url, maxBytes, limits)] = id;
        return id;
    }
    impl_->live.insert(id);
    impl_->Send({id, false, url, maxBytes, limits});
    return id;
}

void CurlTransport::Cancel(int id) {
    if (impl_->live.erase(id) > 0) {
        impl_->Send({id, true, {}, 0, {}});
        return;
    }
    for (auto file = impl_->fileIds.begin(); file != impl_->fileIds.end(); ++file) {
        if (file->second != id) continue;
        impl_->files.Cancel(file->first);
        impl_->fileIds.erase(file);
        return;
    }
}

void CurlTransport::Poll(const std::function<void(int, Web::TransferResult)>& done) {
    impl_->files.Poll([&](int fileId, Web::TransferResult result) {
        const auto it = impl_->fileIds.find(fileId);
        if (it == impl_->fileIds.end()) return;
        const int id = it->second;
        impl_->fileIds.erase(it);
        done(id, std::move(result));
    });
    if (impl_->live.empty()) return;
    std::vector<std::pair<int, Web::TransferResult>>& taken = impl_->taken;
    {
        // Never waits: while the network thread holds the lock, its transfers come next frame.
        std::unique_lock lock(impl_->mutex, std::try_to_lock);
        if (!lock.owns_lock()) return;
        taken.swap(impl_->finished);
    }
    for (auto& [id, result] : taken) {
        if (impl_->live.erase(id) == 0) continue;  // cancelled meanwhile
        done(id, std::move(result));
    }
    taken.clear();
}

Web::Reachability CurlTransport::reachability() const {
    return Web::DesktopReachability();
}

}  // namespace Lumora::Platform
