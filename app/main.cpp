#include <cstdio>

#include "platform/engine/Time.h"
#include "platform/headless/HeadlessHost.h"

int main() {
    Lumora::Platform::HeadlessHost host;
    std::puts("Lumora: no window front end yet; running the headless host for 3 seconds.");
    host.RunFor(3.0);
    std::printf("Ran %llu frames.\n", static_cast<unsigned long long>(Lumora::Engine::Time::frameCount()));
    return 0;
}
