#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "tutorials/HelpSteps.h"

namespace Lumora::Tutorials {

// The guided tutorial of one of the first levels: each step darkens the board but for a cut-out, lets
// only the two pieces of the taught move be touched and explains it in a dialogue box; the move
// dismisses the step and the next one opens a second later. A closing box ends the tutorial, which
// then counts as done in the player's progress.
class LevelHelp : public Engine::Behaviour {
public:
    static constexpr int kMaxSteps = 4;

    // The dark overlay, laid around the open step's cut-out (the whole screen for the closing box).
    Engine::Ref<Engine::GameObject> levelHelpObj;
    // One per step: the rim of its cut-out and the pointing hand.
    Engine::Ref<Engine::GameObject> maskObj1;
    Engine::Ref<Engine::GameObject> maskObj2;
    Engine::Ref<Engine::GameObject> maskObj3;
    Engine::Ref<Engine::GameObject> maskObj4;
    Engine::Ref<Engine::GameObject> helpCanvas;
    // One per step, then the closing one.
    Engine::Ref<Engine::GameObject> dialogueBox1;
    Engine::Ref<Engine::GameObject> dialogueBox2;
    Engine::Ref<Engine::GameObject> dialogueBox3;
    Engine::Ref<Engine::GameObject> dialogueBox4;
    Engine::Ref<Engine::GameObject> dialogueBox5;

    // The level whose tutorial this is.
    virtual int level() const = 0;
    const HelpTable& table() const;
    // Steps dismissed so far.
    int helpCount() const { return helpCount_; }
    // A step is on screen and waits for its move.
    bool stepOpen() const { return stepOpen_; }

    void OpenFirstMask() { OpenMask(0); }
    void OpenSecondMask() { OpenMask(1); }
    void OpenThirdMask() { OpenMask(2); }
    void OpenFourthMask() { OpenMask(3); }
    // The taught move was made: the step goes away and what follows is scheduled.
    void DisableAllHelpObj();
    // Every candy the lock collected can be touched again.
    void EnableAllCollidersToTiles();
    Engine::Routine OpenFinalPopup(double waitTime);

protected:
    void Awake() final { RegisterInstance(); }
    // Starting: the first step opens a while after the level begins, the board already locked.
    void OnEnable() final;
    // Sets the tutorial's own instance.
    virtual void RegisterInstance() = 0;

private:
    void OpenMask(int step);
    Engine::Routine OpenWhenSettled(int step);
    void ScheduleStep(int step);
    Engine::GameObject* MaskObject(int step) const;
    Engine::GameObject* DialogueBox(int step) const;
    Engine::GameObject* ClosingBox() const;
    void ShowDim(const CellRect* cutout);
    void LayOutMask(int step);
    void PlaceDialogue(Engine::GameObject& box, const CellRect* cutout);

    int helpCount_ = 0;
    bool stepOpen_ = false;
};

class Level1Help final : public LevelHelp {
public:
    static inline Engine::Ref<Level1Help> instance;
    int level() const override { return 1; }
    int lvl1HelpCount() const { return helpCount(); }

protected:
    void RegisterInstance() override { instance = this; }
};

class Level2Help final : public LevelHelp {
public:
    static inline Engine::Ref<Level2Help> instance;
    int level() const override { return 2; }
    int lvl2HelpCount() const { return helpCount(); }

protected:
    void RegisterInstance() override { instance = this; }
};

class Level3Help final : public LevelHelp {
public:
    static inline Engine::Ref<Level3Help> instance;
    int level() const override { return 3; }
    int lvl3HelpCount() const { return helpCount(); }

protected:
    void RegisterInstance() override { instance = this; }
};

class Level4Help final : public LevelHelp {
public:
    static inline Engine::Ref<Level4Help> instance;
    int level() const override { return 4; }
    int lvl4HelpCount() const { return helpCount(); }

protected:
    void RegisterInstance() override { instance = this; }
};

}  // namespace Lumora::Tutorials
