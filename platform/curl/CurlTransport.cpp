#include "platform/curl/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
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
               BindLoadedFunction(handle, "curl_easy_init", easyInit) &&
               BindLoadedFunction(handle, "curl_easy_cleanup", easyCleanup) &&
               BindLoadedFunction(handle, "curl_easy_setopt", easySetopt) &&
               BindLoadedFunction(handle, "curl_easy_getinfo", easyGetinfo) &&
               BindLoadedFunction(handle, "curl_easy_strerror", easyStrerror);
    }
};

// The library once per process, loaded and started on the first call (the game makes it on the main
// thread, before any other curl call); null when it cannot be loaded or started.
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

}  // namespace

struct CurlTransport::Impl {
    std::string userAgent;
    CURLM* multi = nullptr;
    bool multiFailed = false;
    int nextId = 0;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    Web::LocalFileTransport files;
    std::map<int, int> fileIds;  // the file transport's id -> ours

    // Made at the first network address, not at start: a run that only reads files never loads curl.
    CURLM* Multi() {
        if (!multi && !multiFailed) {
            const CurlLibrary* curl = Curl();
            multi = curl ? curl->multiInit() : nullptr;
            multiFailed = multi == nullptr;
        }
        return multi;
    }

    // Only called once Multi() made the handle, so the library is there.
    void Remove(Transfer& transfer) {
        Curl()->multiRemove(multi, transfer.easy);
        Curl()->easyCleanup(transfer.easy);
    }
};

CurlTransport::CurlTransport(std::string userAgent) : impl_(std::make_unique<Impl>()) {
    impl_->userAgent = std::move(userAgent);
}

CurlTransport::~CurlTransport() {
    for (auto& [id, transfer] : impl_->transfers) impl_->Remove(*transfer);
    if (impl_->multi) Curl()->multiCleanup(impl_->multi);
}

int CurlTransport::Start(const std::string& url, std::size_t maxBytes, const Web::Limits& limits) {
    const int id = ++impl_->nextId;
    if (Web::FilePath(url) || !impl_->Multi()) {
        impl_->fileIds[impl_->files.Start(url, maxBytes, limits)] = id;
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->maxBytes = maxBytes;
    const CurlLibrary& curl = *Curl();
    transfer->easy = curl.easyInit();
    CURL* easy = transfer->easy;
    if (!easy) {
        impl_->fileIds[impl_->files.Start("unfetchable:", maxBytes, limits)] = id;
        return id;
    }
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_USERAGENT, impl_->userAgent.c_str());
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl.easySetopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl.multiAdd(impl_->multi, easy);
    impl_->transfers[id] = std::move(transfer);
    return id;
}

void CurlTransport::Cancel(int id) {
    const auto it = impl_->transfers.find(id);
    if (it != impl_->transfers.end()) {
        impl_->Remove(*it->second);
        impl_->transfers.erase(it);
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
    if (impl_->transfers.empty()) return;
    const CurlLibrary& curl = *Curl();
    int running = 0;
    curl.multiPerform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(impl_->multi, &queued)) {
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
        impl_->Remove(*transfer);
        impl_->transfers.erase(id);  // frees `transfer`; `message` is not read after this
        done(id, std::move(result));
    }
}

Web::Reachability CurlTransport::reachability() const {
    return Web::DesktopReachability();
}

}  // namespace Lumora::Platform
