/*
 * Builds one scrolling page on which a developer can try the engine's widgets, animator triggers,
 * a particle emitter, a few app-supplied actions and the sprites found on disk. BuildGallery
 * creates the camera, canvas, fixed header and clipped viewport, then runs the section builders in
 * page order. They share a running `y`, the distance from the content's top to the next free row;
 * each section advances it by the height it used, and its final value becomes the content's
 * height. The hooks are stored apart from the scene and read while the page is built, so they have
 * to be set before that.
 */
#include "app/DevGallery.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace Lumora::App {
namespace {

using namespace Lumora::Engine;

// A function-local static, created on first use, so the hooks outlast any one build of the scene
// and do not depend on the initialisation order of globals.
GalleryHooks& Hooks() {
    static GalleryHooks hooks;
    return hooks;
}

constexpr float kPageWidth = 1080;
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kDim{0.75f, 0.78f, 0.9f, 1};

// Every sprite resource name, sorted: "Game/RedCandy", ...
std::vector<std::string> AllSprites() {
    std::vector<std::string> names;
    const std::filesystem::path root = std::filesystem::path(Resources::Root()) / "sprites";
    std::error_code error;
    // The error_code overloads report a missing or unreadable folder instead of throwing:
    // construction then yields no entries, and a failed increment ends the walk with the names
    // gathered so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        if (!it->is_regular_file() || (path.extension() != ".svg" && path.extension() != ".png")) continue;
        // The path below the root, without extension and with forward slashes on every platform:
        // sprites/Game/RedCandy.svg gives "Game/RedCandy". An .svg and a .png of the same name
        // therefore collapse into one entry.
        std::string name = std::filesystem::relative(path, root, error).replace_extension().generic_string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A rectangle hung from its parent's top-left corner: `at` is the offset of its own top-left corner
// (x right, y down) in canvas units.
RectTransform& Place(const char* name, GameObject& parent, Vec2 at, Vec2 size) {
    RectTransform& rt = CreateUiObject(name, &parent);
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 1};
    rt.sizeDelta = size;
    // Anchored positions count y upwards, so the downward offset is negated: `at` {30, 90} becomes
    // {30, -90}.
    rt.SetAnchoredPosition({at.x, -at.y});
    return rt;
}

// The text sits on a child stretched over the whole parent, so the parent's rectangle is the area
// it is aligned in. For a margin or a smaller area, place a holder first, as MakeToggle does for
// its caption.
Text& Label(GameObject& parent, const std::string& text, float size,
            TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kInk) {
    RectTransform& rt = CreateUiObject("Label", &parent);
    rt.StretchToParent();
    Text& label = rt.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    return label;
}

Image& Fill(GameObject& object, const std::string& sprite, Color color = Color::White()) {
    Image& image = object.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

// The font size follows the height, so a 110-unit button gets 39.6-unit text and a 68-unit one
// about 24.5.
Button& MakeButton(GameObject& parent, const char* name, const std::string& label, Vec2 at, Vec2 size,
                   const char* sprite = "UI/Button") {
    GameObject& object = Place(name, parent, at, size).gameObject();
    Fill(object, sprite);
    Label(object, label, size.y * 0.36f).bold = true;
    return object.AddComponent<Button>();
}

// Places a title at `y` and moves `y` past it, 70 units of title plus a gap of 20, so the caller
// can use `y` directly as the top of its first row.
Text& SectionTitle(GameObject& content, const std::string& title, float& y) {
    GameObject& header = Place("Section", content, {30, y}, {kPageWidth - 60, 70}).gameObject();
    Text& text = Label(header, title, 46, TextAnchor::MiddleLeft);
    text.bold = true;
    y += 90;
    return text;
}

void SpriteGrid(GameObject& content, float& y) {
    const std::vector<std::string> sprites = AllSprites();
    SectionTitle(content, "Sprites (" + std::to_string(sprites.size()) + ")", y);
    constexpr int kColumns = 6;
    constexpr float kCell = 170;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Index 8, for example, lands in column 2 of row 1: x = 30 + 2 * 170 = 370 and top = y +
        // 210.
        const float x = 30 + static_cast<float>(i % kColumns) * kCell;
        const float top = y + static_cast<float>(i / kColumns) * (kCell + 40);
        GameObject& cell = Place("Sprite", content, {x, top}, {kCell - 10, kCell + 30}).gameObject();
        Fill(cell, "", {1, 1, 1, 0.06f}).raycastTarget = false;
        RectTransform& picture = Place("Picture", cell, {15, 10}, {kCell - 40, kCell - 40});
        Image& image = Fill(picture.gameObject(), sprites[i]);
        image.preserveAspect = true;
        image.raycastTarget = false;
        RectTransform& caption = Place("Caption", cell, {0, kCell - 25}, {kCell - 10, 50});
        // Drops the first folder, so "Game/RedCandy" reads "RedCandy". A name without a slash is
        // kept whole, because npos + 1 wraps round to 0.
        Text& text = Label(caption.gameObject(), sprites[i].substr(sprites[i].find('/') + 1), 19);
        text.color = kDim;
    }
    // The row count is rounded up so a part-filled last row gets its space: 25 sprites need (25 +
    // 5) / 6 = 5 rows, and y grows by 5 * 210 + 20 = 1070.
    y += static_cast<float>((sprites.size() + kColumns - 1) / kColumns) * (kCell + 40) + 20;
}

Toggle& MakeToggle(GameObject& parent, const std::string& label, Vec2 at, ToggleGroup* group) {
    GameObject& object = Place("Toggle", parent, at, {300, 80}).gameObject();
    // A transparent image over the full 300 by 80 area gives the caption side a graphic to be hit
    // as well, not just the box.
    Fill(object, "", {0, 0, 0, 0});
    RectTransform& box = Place("Box", object, {0, 5}, {70, 70});
    Fill(box.gameObject(), "UI/Checkbox");
    RectTransform& mark = Place("Checkmark", box.gameObject(), {5, 5}, {60, 60});
    Image& check = Fill(mark.gameObject(), "UI/Checkmark");
    RectTransform& caption = Place("Caption", object, {85, 0}, {215, 80});
    Label(caption.gameObject(), label, 34, TextAnchor::MiddleLeft);
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.graphic = Ref<Graphic>(check);
    if (group) toggle.SetGroup(group);
    return toggle;
}

// Controls take their position from the current `y`, which moves on once a row is complete. The
// listeners hold Refs and test them before use, so one whose target is gone does nothing.
void Widgets(GameObject& content, float& y, Text& status) {
    SectionTitle(content, "Widgets", y);
    Ref<Text> statusRef(status);

    Button& click = MakeButton(content, "ClickButton", "Click me", {30, y}, {320, 110});
    // The count sits behind a shared pointer because by-value captures are const in a lambda's
    // call operator, and copies of the listener must go on with the same number.
    auto clicks = std::make_shared<int>(0);
    click.onClick.AddListener([statusRef, clicks] {
        if (statusRef) statusRef->text = "Clicked " + std::to_string(++*clicks) + " times";
    });
    Button& disabled =
        MakeButton(content, "DisabledButton", "Disabled", {380, y}, {320, 110}, "UI/ButtonGrey");
    disabled.interactable = false;
    disabled.onClick.AddListener([statusRef] {
        if (statusRef) statusRef->text = "A disabled button ran";
    });
    y += 140;

    GameObject& groupObject = Place("Toggles", content, {30, y}, {1000, 80}).gameObject();
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    const char* names[] = {"Easy", "Normal", "Hard"};
    for (int i = 0; i < 3; ++i) {
        Toggle& toggle = MakeToggle(groupObject, names[i], {static_cast<float>(i) * 330, 0}, &group);
        // "Normal" starts selected. The listener is attached afterwards, so setting the initial
        // state cannot replace the status text.
        toggle.SetIsOn(i == 1, false);
        const std::string name = names[i];
        toggle.onValueChanged.AddListener([statusRef, name](bool on) {
            if (on && statusRef) statusRef->text = "Picked " + name;
        });
    }
    y += 110;

    // A slider that drives a bar and a radial fill.
    GameObject& sliderObject = Place("Slider", content, {30, y + 20}, {600, 40}).gameObject();
    Fill(sliderObject, "", {0.2f, 0.15f, 0.35f, 1});
    RectTransform& fillArea = CreateUiObject("Fill", &sliderObject);
    fillArea.StretchToParent();
    // The fill and the handle opt out of raycasts so that pointer hits go to the slider object
    // that carries them.
    Fill(fillArea.gameObject(), "", {0.55f, 0.36f, 0.91f, 1}).raycastTarget = false;
    RectTransform& handle = CreateUiObject("Handle", &sliderObject);
    handle.sizeDelta = {80, 80};
    Fill(handle.gameObject(), "UI/SliderHandle").raycastTarget = false;
    Slider& slider = sliderObject.AddComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(fillArea);
    slider.handleRect = Ref<RectTransform>(handle);

    GameObject& radialObject = Place("RadialFill", content, {700, y - 20}, {120, 120}).gameObject();
    Image& radial = Fill(radialObject, "UI/Coin");
    radial.type = ImageType::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.fillOrigin = 2;
    GameObject& barObject = Place("BarFill", content, {850, y}, {200, 80}).gameObject();
    Image& bar = Fill(barObject, "UI/ButtonBlue");
    bar.type = ImageType::Filled;
    Ref<Image> radialRef(radial), barRef(bar);
    // The value is used directly as the fill amount, so the slider is expected to stay in 0..1.
    // The percentage is cut, not rounded: 0.999 shows as 99 %.
    slider.onValueChanged.AddListener([radialRef, barRef, statusRef](float v) {
        if (radialRef) radialRef->fillAmount = v;
        if (barRef) barRef->fillAmount = v;
        if (statusRef) statusRef->text = "Slider at " + std::to_string(static_cast<int>(v * 100)) + " %";
    });
    slider.SetValue(0.65f);
    y += 140;

    GameObject& fieldObject = Place("InputField", content, {30, y}, {640, 100}).gameObject();
    Fill(fieldObject, "", {1, 1, 1, 0.92f});
    RectTransform& textArea = Place("Text", fieldObject, {20, 0}, {600, 100});
    Text& fieldText = Label(textArea.gameObject(), "", 40, TextAnchor::MiddleLeft, {0.15f, 0.1f, 0.3f, 1});
    fieldText.wrap = false;
    RectTransform& hintArea = Place("Placeholder", fieldObject, {20, 0}, {600, 100});
    Text& hint =
        Label(hintArea.gameObject(), "Type a name", 40, TextAnchor::MiddleLeft, {0.5f, 0.5f, 0.6f, 1});
    InputField& field = fieldObject.AddComponent<InputField>();
    field.textComponent = Ref<Text>(fieldText);
    field.placeholder = Ref<Graphic>(hint);
    field.characterLimit = 16;
    field.onEndEdit.AddListener([statusRef](const std::string& text) {
        if (statusRef) statusRef->text = "Entered \"" + text + "\"";
    });
    y += 130;

    // Half-transparent group whose button still works; its blocking can be switched.
    GameObject& groupPanel = Place("CanvasGroup", content, {30, y}, {1020, 130}).gameObject();
    Fill(groupPanel, "", {0.9f, 0.6f, 0.2f, 1});
    CanvasGroup& canvasGroup = groupPanel.AddComponent<CanvasGroup>();
    // The label and the button are children of the panel, so the group's alpha reaches them as
    // well as the panel's own fill.
    canvasGroup.alpha = 0.5f;
    Label(groupPanel, "CanvasGroup alpha 0.5", 34, TextAnchor::MiddleLeft).color = Color::Black();
    Button& inGroup = MakeButton(groupPanel, "GroupButton", "Inside", {700, 15}, {300, 100}, "UI/ButtonBlue");
    inGroup.onClick.AddListener([statusRef] {
        if (statusRef) statusRef->text = "Clicked inside the group";
    });
    y += 160;
}

void AnimatorStates(GameObject& content, float& y) {
    SectionTitle(content, "Animator states", y);
    GameObject& candy = Place("AnimatedCandy", content, {60, y + 40}, {200, 200}).gameObject();
    Fill(candy, "Game/PurpleCandy").raycastTarget = false;
    Animator& animator = candy.AddComponent<Animator>();
    Ref<Animator> animatorRef(animator);
    // These strings go to SetTrigger unchanged, so they must match the animator's trigger names.
    // The literal 10 in the loop below has to change together with this list.
    const char* states[] = {"Pressed", "Unpressed",    "Kill", "Falling", "SuggestedMatch",
                            "Reset",   "GoalAchieved", "Pop",  "Open",    "Close"};
    for (int i = 0; i < 10; ++i) {
        // Three columns at 320, 570 and 820. Ten entries make four rows, the last ending at y + 3
        // * 80 + 68 = y + 308, within the 340 added after the loop.
        const float x = 320 + static_cast<float>(i % 3) * 250;
        const float top = y + static_cast<float>(i / 3) * 80;
        Button& button = MakeButton(content, "StateButton", states[i], {x, top}, {235, 68}, "UI/ButtonBlue");
        const std::string state = states[i];
        button.onClick.AddListener([animatorRef, state] {
            if (animatorRef) animatorRef->SetTrigger(state);
        });
    }
    y += 340;

    GameObject& emitter = Place("Particles", content, {540, y + 100}, {10, 10}).gameObject();
    ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
    particles.loop = true;
    particles.duration = 2;
    particles.emissionRate = 25;
    particles.startSpeedMin = 150;
    particles.startSpeedMax = 380;
    particles.startSizeMin = 18;
    particles.startSizeMax = 36;
    particles.startLifetimeMin = 0.8f;
    particles.startLifetimeMax = 1.4f;
    particles.gravity = 500;
    particles.spread = 70;
    particles.startColor = {1, 0.85f, 0.3f, 1};
    particles.endColor = {1, 0.3f, 0.6f, 0};
    particles.endSizeMultiplier = 0.3f;
    Toggle& running = MakeToggle(content, "Particles", {30, y}, nullptr);
    // Starts on to match the looping emitter. The listener comes later, so this does not call
    // Play.
    running.SetIsOn(true, false);
    Ref<ParticleSystem> particlesRef(particles);
    running.onValueChanged.AddListener([particlesRef](bool on) {
        if (!particlesRef) return;
        if (on)
            particlesRef->Play();
        else
            particlesRef->Stop();
    });
    y += 260;
}

// Copies the hooks into buttons while the scene is being built, so a later SetGalleryHooks does
// not change buttons that already exist.
void FrameworkHooks(GameObject& content, float& y) {
    SectionTitle(content, "Popups, fades and sound", y);
    const GalleryHooks& hooks = Hooks();
    struct Entry {
        const char* label;
        std::function<void()> action;
    };
    const Entry entries[] = {{"Popup over popup", hooks.openStackedPopups},
                             {"Scene fade", hooks.sceneFade},
                             {"Play sound", hooks.playSound}};
    float x = 30;
    for (const Entry& entry : entries) {
        Button& button = MakeButton(content, "HookButton", entry.label, {x, y}, {330, 100},
                                    entry.action ? "UI/Button" : "UI/ButtonGrey");
        // Calling an empty std::function throws, so a missing hook gets a grey button that is not
        // interactable and has no listener.
        button.interactable = static_cast<bool>(entry.action);
        if (entry.action) button.onClick.AddListener(entry.action);
        x += 345;
    }
    y += 140;
}

void BuildGallery() {
    GameObject& cameraObject = CreateGameObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.08f, 0.06f, 0.16f, 1};

    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.matchWidthOrHeight = 0.5f;

    RectTransform& background = CreateUiObject("Background", &canvasObject);
    background.StretchToParent();
    Fill(background.gameObject(), "", {0.14f, 0.1f, 0.27f, 1}).raycastTarget = false;

    RectTransform& header = CreateUiObject("Header", &canvasObject);
    header.anchorMin = {0, 1};
    header.anchorMax = {1, 1};
    header.pivot = {0.5f, 1};
    header.sizeDelta = {0, 200};
    Fill(header.gameObject(), "", {0.25f, 0.16f, 0.5f, 1});
    GameObject& titleArea = Place("Title", header.gameObject(), {30, 10}, {1020, 100}).gameObject();
    Label(titleArea, "Lumora gallery", 60, TextAnchor::MiddleLeft).bold = true;
    GameObject& statusArea = Place("Status", header.gameObject(), {30, 110}, {1020, 80}).gameObject();
    Text& status = Label(statusArea, "Try the widgets below", 36, TextAnchor::MiddleLeft, kDim);

    RectTransform& viewport = CreateUiObject("Viewport", &canvasObject);
    viewport.anchorMin = {0, 0};
    viewport.anchorMax = {1, 1};
    // Stretched over the canvas but 200 units shorter and pinned to the bottom, so the viewport
    // ends where the header begins: a canvas 1920 units high leaves 1720. A new header height has
    // to be entered here too.
    viewport.sizeDelta = {0, -200};
    viewport.pivot = {0.5f, 0};
    viewport.SetAnchoredPosition({0, 0});
    Fill(viewport.gameObject(), "", {0, 0, 0, 0});
    viewport.gameObject().AddComponent<RectMask>();

    RectTransform& content = CreateUiObject("Content", &viewport.gameObject());
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};

    float y = 20;
    Widgets(content.gameObject(), y, status);
    AnimatorStates(content.gameObject(), y);
    FrameworkHooks(content.gameObject(), y);
    SpriteGrid(content.gameObject(), y);
    // The height is known only after the last section. Both vertical anchors are at the top, so
    // sizeDelta.y is the full height of the content.
    content.sizeDelta = {0, y};

    ScrollRect& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(content);
    scroll.horizontal = false;
}

}  // namespace

// Replaces all the hooks together: one left empty in the argument clears what was set before.
void SetGalleryHooks(GalleryHooks hooks) {
    Hooks() = std::move(hooks);
}

// Hands over the builder without calling it, so the hooks may still be set after this, as
// RegisterAllModules does.
void RegisterDevGallery(Engine::Engine& engine) {
    engine.RegisterScene(kDevGalleryScene, BuildGallery);
}

}  // namespace Lumora::App
