/*
 * ChooseRenderer is tested as a plain decision: facts about the machine go in, and a renderer kind
 * with a reason comes out. The facts are filled in by hand, so no window, driver or GPU is needed.
 * One test runs a table of situations, the other checks what the reason says.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/RendererChoice.h"

namespace {

using Lumora::Platform::ChooseRenderer;
using Lumora::Platform::RendererFacts;
using Lumora::Platform::RendererKind;

// Facts as they stand after a probe, with the renderer's name and the GL renderer string it
// reported. Fields not set here keep their defaults.
RendererFacts Probed(std::string name, std::string glRenderer) {
    RendererFacts facts;
    facts.probed = true;
    facts.acceleratedName = std::move(name);
    facts.glRenderer = std::move(glRenderer);
    return facts;
}

TEST(RendererChoice, WhatSdlReportsPicksTheRenderer) {
    const std::string gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    RendererFacts option = Probed("opengl", gpu);
    option.softwareOption = true;
    RendererFacts variable = Probed("opengl", gpu);
    // The capital letter is deliberate input: the variable's value has to be recognised regardless
    // of case.
    variable.renderDriverVariable = "Software";
    RendererFacts namedGl = Probed("opengl", llvmpipe);
    // llvmpipe alone leads to software, but naming the driver in the variable outranks that.
    namedGl.renderDriverVariable = "opengl";
    RendererFacts noDevice;
    noDevice.gpuDevicePresent = false;
    // Copied before the variable is set, so `noDevice` stays without one. The pair differs in that
    // field alone, and it turns Software into Probe.
    RendererFacts noDeviceButNamed = noDevice;
    noDeviceButNamed.renderDriverVariable = "opengles2";

    // Each row's name is also its trace text, so a failure tells which situation broke.
    const struct {
        const char* name;
        RendererFacts facts;
        RendererKind expected;
    } cases[] = {
        {"a GPU keeps the accelerated renderer", Probed("opengl", gpu), RendererKind::Accelerated},
        {"a GLES GPU likewise", Probed("opengles2", "Mali-G78"), RendererKind::Accelerated},
        {"llvmpipe is passed over", Probed("opengl", llvmpipe), RendererKind::Software},
        {"softpipe is passed over", Probed("opengles2", "softpipe"), RendererKind::Software},
        {"swrast is passed over", Probed("opengl", "Software Rasterizer (swrast)"), RendererKind::Software},
        {"no accelerated renderer at all", Probed("", ""), RendererKind::Software},
        {"SDL fell back to its software renderer", Probed("software", ""), RendererKind::Software},
        {"--software wins over a GPU", option, RendererKind::Software},
        {"SDL_RENDER_DRIVER=software wins over a GPU", variable, RendererKind::Software},
        {"a GL driver named on purpose is kept", namedGl, RendererKind::Accelerated},
        {"no GPU device decides without a probe", noDevice, RendererKind::Software},
        {"a named driver is probed even without a device", noDeviceButNamed, RendererKind::Probe},
        {"with a device, SDL is asked first", RendererFacts{}, RendererKind::Probe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = ChooseRenderer(c.facts);
        EXPECT_EQ(choice.kind, c.expected);
        // A reason is required for every outcome, Probe included.
        EXPECT_FALSE(choice.reason.empty());
    }
}

TEST(RendererChoice, TheReasonNamesTheRasteriserPassedOver) {
    const auto choice = ChooseRenderer(Probed("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    // The full renderer string must appear in the reason, not just a general word for software
    // rendering.
    EXPECT_NE(choice.reason.find("llvmpipe (LLVM 15.0.6, 256 bits)"), std::string::npos) << choice.reason;
}

}  // namespace
