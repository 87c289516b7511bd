/*
 * Registers what the core layer offers under one entry point, RegisterCoreModule, which runs the
 * steps for sounds, component types, templates and the demo scene in turn. The type step ties each
 * component class to a name written out as a string.
 */
#include "core/CoreModule.h"

#include "core/AdjustCanvasToResolution.h"
#include "core/AlertPopup.h"
#include "core/AnimatedButton.h"
#include "core/BackgroundMusic.h"
#include "core/BaseScene.h"
#include "core/CoreTemplates.h"
#include "core/FrameworkDemo.h"
#include "core/LocalizedText.h"
#include "core/PlaySound.h"
#include "core/SceneTransition.h"
#include "core/SetFps.h"
#include "core/SoundFx.h"
#include "core/SoundLibrary.h"
#include "core/SoundManager.h"
#include "core/SpriteSwapper.h"
#include "core/TextLocalisation.h"
#include "core/Transition.h"
#include "core/TypeRegistry.h"

namespace Lumora::Core {

void RegisterCoreTypes() {
    // The strings are independent of the C++ names: renaming a class does not change its string,
    // and the compiler cannot notice a misspelt one.
    TypeRegistry::Register<BaseScene>("Lumora.Core.BaseScene");
    TypeRegistry::Register<Popup>("Lumora.Core.Popup");
    // The second string names the base class and has to match the one Popup is registered under
    // just above.
    TypeRegistry::Register<AlertPopup>("Lumora.Core.AlertPopup", "Lumora.Core.Popup");
    TypeRegistry::Register<AnimatedButton>("Lumora.Core.AnimatedButton");
    TypeRegistry::Register<Transition>("Lumora.Core.Transition");
    TypeRegistry::Register<SceneTransition>("Lumora.Core.SceneTransition");
    TypeRegistry::Register<SetFps>("Lumora.Core.SetFps");
    TypeRegistry::Register<AdjustCanvasToResolution>("Lumora.Core.AdjustCanvasToResolution");
    TypeRegistry::Register<SoundManager>("Lumora.Core.SoundManager");
    TypeRegistry::Register<SoundFx>("Lumora.Core.SoundFx");
    TypeRegistry::Register<BackgroundMusic>("Lumora.Core.BackgroundMusic");
    TypeRegistry::Register<PlaySound>("Lumora.Core.PlaySound");
    TypeRegistry::Register<SpriteSwapper>("Lumora.Core.SpriteSwapper");
    TypeRegistry::Register<LocalizedText>("Lumora.Core.LocalizedText");
    TypeRegistry::Register<TextLocalisation>("Lumora.Core.TextLocalisation");
}

void RegisterCoreModule() {
    RegisterGameSounds();
    // Types go in before the templates and the demo scene, so a type name looked up in those later
    // steps is already known.
    RegisterCoreTypes();
    RegisterCoreTemplates();
    RegisterFrameworkDemoScene();
}

}  // namespace Lumora::Core
