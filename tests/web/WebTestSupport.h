#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "platform/curl/CurlTransport.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/web/Web.h"
#include "tests/web/LoopbackServer.h"

namespace Lumora::Testing {

// An engine whose requests go over libcurl to a loopback server of the test's own.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0) << "no loopback port";
        Platform::Web::UseTransport(&curl);
    }
    void TearDown() override {
        Platform::Web::UseTransport(nullptr);
        Platform::Web::SetLimits({});
        Platform::Web::OverrideReachability(std::nullopt);
    }

    // Steps frames until the request is done, for at most a few seconds of real time.
    bool RunUntilDone(const Platform::Web::WebRequest& request) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.isDone() && std::chrono::steady_clock::now() < end) host.Step();
        return request.isDone();
    }

    Platform::HeadlessHost host;
    Platform::CurlTransport curl{"lumora-tests"};
    LoopbackServer server;
};

}  // namespace Lumora::Testing
