/*
 * Settles how to draw from a set of gathered facts, through a ladder of tests where the first
 * match wins and its reason is returned with it. Explicit wishes come first, then the lack of a
 * GPU device, then what the accelerated renderer said about itself. When nothing settles it early
 * the choice takes two calls: the first answers Probe, the caller makes the renderer, fills in its
 * names and sets `probed`, and the second decides.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace Lumora::Platform {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    static constexpr std::array<std::string_view, 3> kRasterisers = {"llvmpipe", "softpipe", "swrast"};
    const std::string lower = Lower(glRenderer);
    // A match anywhere counts, since the string may carry details around the name: "LLVMPIPE (256
    // bits)" is caught, an empty string is not.
    return std::any_of(kRasterisers.begin(), kRasterisers.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RendererChoice ChooseRenderer(const RendererFacts& facts) {
    if (facts.softwareOption) return {RendererKind::Software, "asked for by --software"};
    const std::string variable = Lower(facts.renderDriverVariable);
    if (variable == "software") return {RendererKind::Software, "asked for by SDL_RENDER_DRIVER=software"};
    // A driver named on purpose is kept, even a rasterising one: whoever set it wants to see it.
    const bool named = !variable.empty();
    // Has to come before the Probe answer, or a machine without a device would start an
    // accelerated renderer merely to reject it.
    if (!named && !facts.gpuDevicePresent)
        return {RendererKind::Software,
                "no GPU device, so any accelerated renderer would rasterise on the CPU"};
    if (!facts.probed) return {RendererKind::Probe, "asking SDL for its accelerated renderer"};
    if (facts.acceleratedName.empty())
        return {RendererKind::Software, "SDL has no accelerated renderer here"};
    if (Lower(facts.acceleratedName) == "software")
        return {RendererKind::Software, "SDL's only renderer here is its software one"};
    if (!named && IsSoftwareRasteriser(facts.glRenderer))
        return {RendererKind::Software,
                "the accelerated renderer is " + facts.glRenderer + ", a software rasteriser"};
    std::string reason = "the accelerated renderer " + facts.acceleratedName;
    if (!facts.glRenderer.empty()) reason += " on " + facts.glRenderer;
    if (named) reason += ", named by SDL_RENDER_DRIVER";
    return {RendererKind::Accelerated, reason};
}

bool GpuDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Mesa's hardware drivers open a DRM node; the proprietary NVIDIA driver its own control node.
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;  // phones and other systems always have a GPU behind their accelerated renderer
#endif
}

}  // namespace Lumora::Platform
