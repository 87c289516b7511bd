#include "platform/curl/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/BoundedFile.h"
#include "platform/web/DesktopReachability.h"

namespace Lumora::Platform {
namespace {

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
    std::string text = curl_easy_strerror(code);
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

    // Made at the first network address, not at start: curl's set-up loads and starts its TLS
    // libraries, several megabytes a run that only reads files never needs.
    CURLM* Multi() {
        if (!multi && !multiFailed) {
            // Once per process, before any other curl call; the game starts it on the main thread.
            static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
            multi = initialised ? curl_multi_init() : nullptr;
            multiFailed = multi == nullptr;
        }
        return multi;
    }

    void Remove(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
    }
};

CurlTransport::CurlTransport(std::string userAgent) : impl_(std::make_unique<Impl>()) {
    impl_->userAgent = std::move(userAgent);
}

CurlTransport::~CurlTransport() {
    for (auto& [id, transfer] : impl_->transfers) impl_->Remove(*transfer);
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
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
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        impl_->fileIds[impl_->files.Start("unfetchable:", maxBytes, limits)] = id;
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, impl_->userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(impl_->multi, easy);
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
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        Web::TransferResult result;
        const CURLcode code = message->data.result;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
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
