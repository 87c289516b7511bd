#pragma once

#include <memory>
#include <string>

#include "platform/web/Web.h"

namespace Lumora::Platform {

// The web layer's transport on libcurl's multi interface: Poll advances every transfer without
// waiting, so no frame waits on the network. File addresses are read through the bounded file read
// (never as a device or a pipe); only http and https go over the network, redirects included.
class CurlTransport final : public Web::Transport {
public:
    explicit CurlTransport(std::string userAgent);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    int Start(const std::string& url, std::size_t maxBytes, const Web::Limits& limits) override;
    void Cancel(int id) override;
    void Poll(const std::function<void(int id, Web::TransferResult result)>& done) override;
    Web::Reachability reachability() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Lumora::Platform
