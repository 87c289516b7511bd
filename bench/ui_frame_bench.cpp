/*
 * Measures what the UI layer costs the processor per frame on a canvas of 100 cells, each with a
 * background, a picture and a caption. Both benchmarks set the screen size, create a headless
 * host, build the same screen and step the host once before the timed loop, so setup is not
 * counted. One times the building of the draw list alone, the other adds the comparison with the
 * previous list, so the gap between the two figures is the price of that comparison.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/FrameDamage.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;

// A screen of the size of the gallery: 200 pictures and 100 labels in rows on one canvas.
void BuildScreen() {
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        RectTransform& cell = CreateUiObject("Cell", &canvasObject);
        cell.sizeDelta = {160, 190};
        // Six cells to a row: i = 7 is column 1 of row 1, so x = 170 - 425 = -255 and y = 900 -
        // 200 = 700. The division has to happen in integers before the cast, or each cell would
        // sit a little lower than the one before it.
        cell.SetAnchoredPosition(
            {static_cast<float>(i % 6) * 170 - 425, 900 - static_cast<float>(i / 6) * 200});
        cell.gameObject().AddComponent<Image>().color = {1, 1, 1, 0.1f};
        RectTransform& picture = CreateUiObject("Picture", &cell.gameObject());
        picture.sizeDelta = {120, 120};
        picture.gameObject().AddComponent<Image>().sprite = "Game/RedCandy";
        RectTransform& caption = CreateUiObject("Caption", &cell.gameObject());
        caption.anchorMin = {0, 0};
        caption.anchorMax = {1, 0};
        caption.sizeDelta = {0, 40};
        caption.gameObject().AddComponent<Text>().text = "Sprite " + std::to_string(i);
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Lumora::Platform::HeadlessHost host;
    BuildScreen();
    host.Step();
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    // Read after the loop, so it is the size of the last list built.
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_BuildDrawList);

// What an idle frame costs the renderer: build the list and find that nothing changed.
void BM_IdleFrameCheck(benchmark::State& state) {
    Screen::SetSize(540, 960);
    Lumora::Platform::HeadlessHost host;
    BuildScreen();
    host.Step();
    DrawList list;
    FrameDamage damage;
    BuildDrawList(list);
    // This untimed update gives the damage tracker a list to compare with, so the first timed pass
    // is already an idle frame.
    damage.Update(list, 540, 960);
    for (auto _ : state) {
        BuildDrawList(list);
        const FrameDamage::Result result = damage.Update(list, 540, 960);
        benchmark::DoNotOptimize(result.regions.size());
    }
}
BENCHMARK(BM_IdleFrameCheck);

}  // namespace
