#pragma once

#include <string>

namespace Lumora::Platform {

// What the machine and SDL say about drawing, gathered before and while a renderer is made.
struct RendererFacts {
    bool softwareOption = false;       // --software
    std::string renderDriverVariable;  // SDL's render-driver hint (SDL_RENDER_DRIVER), empty when unset
    bool gpuDevicePresent = true;      // a GPU device node exists, so a hardware GL stack may drive it
    bool probed = false;               // an accelerated renderer was asked for; the two below are its answer
    std::string acceleratedName;       // its SDL_RendererInfo name, empty when none could be made
    std::string glRenderer;            // the GL_RENDERER string of its context, empty when it has none
};

enum class RendererKind {
    Software,     // SDL's software renderer drawing straight into the window's own framebuffer
    Accelerated,  // the accelerated renderer SDL offers
    Probe,        // make the accelerated renderer, fill in what it reports and ask again
};

struct RendererChoice {
    RendererKind kind = RendererKind::Probe;
    std::string reason;  // for the log line naming the choice
};

// The renderer a player should get. A GL stack that rasterises on the CPU (llvmpipe, softpipe,
// swrast) costs a large library, many threads and a copy per frame for no gain over drawing in
// software straight to the window, so it is passed over unless SDL was told to use it by name.
RendererChoice ChooseRenderer(const RendererFacts& facts);

// True when the accelerated renderer's GL_RENDERER names a software rasteriser.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// Whether this machine has a device node a hardware GL driver would open. Without one, only a
// software rasteriser could stand behind an accelerated renderer, so there is nothing to probe.
bool GpuDevicePresent();

}  // namespace Lumora::Platform
