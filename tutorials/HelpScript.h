#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Lumora::Tutorials {

class LevelHelp;

// Starts the tutorial of the level being played while it is due (progress "showhelp" one below the
// level's number) and passes it the player's moves.
class HelpScript : public Engine::Behaviour {
public:
    static inline Engine::Ref<HelpScript> instance;

    // The tutorials of levels 1 to 4, inactive until due.
    Engine::Ref<Engine::GameObject> help1Obj;
    Engine::Ref<Engine::GameObject> help2Obj;
    Engine::Ref<Engine::GameObject> help3Obj;
    Engine::Ref<Engine::GameObject> help4Obj;
    int myLevel = 0;

    // The tutorial of the level, or null.
    LevelHelp* TutorialFor(int level) const;
    // The tutorial of the level being played, when it is due.
    LevelHelp* DueTutorial() const;
    // A move made with a finger: the due tutorial's step is done.
    void OnHelpMove();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Lumora::Tutorials
