#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/curl/CurlTransport.h"
#include "platform/web/Web.h"
#include "tests/web/LoopbackServer.h"

namespace {

namespace Web = Lumora::Platform::Web;
using Lumora::Testing::LoopbackServer;

// A remote configuration of a few KiB, as the game fetches at start-up.
std::string ConfigDocument() {
    std::string text = "<?xml version=\"1.0\"?><Tobuvale><GameVersion armv7=\"1\" armv64=\"1\"/>";
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        text += "<MoreGames" + n + " MoreGamesImageUrl" + n + "=\"http://127.0.0.1/p" + n +
                ".png\" GameTitleName" + n + "=\"A game\" GameDescription" + n + "=\"" +
                std::string(800, 'd') + "\"/>";
    }
    return text + "</Tobuvale>";
}

// The main thread's own CPU time, so another process taking the core does not count as a poll's.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// How often the thread gave up the processor of its own accord: it slept in a call.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// One frame's poll of the web layer with eight document requests in flight at all times, each
// started again as it completes: the cost a frame pays while downloads run, completions included.
void BM_WebPollWithTransfersInFlight(benchmark::State& state) {
    LoopbackServer server(std::chrono::seconds(120), 1000000);
    server.Serve("/config.xml", {200, ConfigDocument()});
    Lumora::Platform::CurlTransport curl("lumora-bench");
    Web::UseTransport(&curl);
    constexpr int kInFlight = 8;
    std::vector<std::shared_ptr<Web::WebRequest>> requests;
    auto start = [&] { return Web::Get(server.Url("/config.xml"), Web::RequestKind::Document, "Tobuvale"); };
    for (int i = 0; i < kInFlight; ++i) requests.push_back(start());
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    long completed = 0;
    long blocked = 0;
    for (auto _ : state) {
        const double begin = ThreadMicros();
        const long switchesBefore = VoluntarySwitches();
        Web::Poll();
        micros.push_back(ThreadMicros() - begin);
        if (VoluntarySwitches() != switchesBefore) ++blocked;
        for (auto& request : requests) {
            if (!request->isDone()) continue;
            if (request->succeeded()) ++completed;
            request = start();
        }
    }
    Web::UseTransport(nullptr);
    const std::vector<double> first(micros.begin(),
                                    micros.begin() + std::min<std::size_t>(micros.size(), 20));
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["first_max_us"] = *std::max_element(first.begin(), first.end());
    state.counters["completed"] = static_cast<double>(completed);
    // Polls in which the thread went to sleep: a wait inside a poll, which should never happen.
    state.counters["blocked_polls"] = static_cast<double>(blocked);
}
BENCHMARK(BM_WebPollWithTransfersInFlight)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
