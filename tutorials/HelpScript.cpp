/*
 * Decides which level tutorial runs and feeds it the player's moves. Start reads the selected
 * level, activates that level's tutorial object if it is due and hooks the board's helpMove
 * callback, which OnDestroy clears again. Progress is read afresh on each query, so once the
 * closing box has raised it, later moves find no due tutorial.
 */
#include "tutorials/HelpScript.h"

#include <array>

#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "tutorials/LevelHelp.h"

namespace Lumora::Tutorials {

namespace {

// The stored value must be exactly one below the level: level 3 is due at 2, not at 1 or 3.
bool IsDue(int level) {
    return level >= 1 && level <= 4 && Game::Common::GameEnums::ShowHelp.Get() == level - 1;
}

}  // namespace

void HelpScript::Awake() {
    instance = this;
}

LevelHelp* HelpScript::TutorialFor(int level) const {
    const std::array<const Engine::Ref<Engine::GameObject>*, 4> objects = {&help1Obj, &help2Obj, &help3Obj,
                                                                           &help4Obj};
    if (level < 1 || level > 4) return nullptr;
    Engine::GameObject* object = objects[static_cast<std::size_t>(level - 1)]->get();
    return object ? object->GetComponent<LevelHelp>() : nullptr;
}

LevelHelp* HelpScript::DueTutorial() const {
    return IsDue(myLevel) ? TutorialFor(myLevel) : nullptr;
}

void HelpScript::Start() {
    Game::Common::GameBoard* board = Game::Common::GameBoard::instance.get();
    myLevel = board ? board->SelectedLevelNumber() : 0;
    if (LevelHelp* tutorial = DueTutorial()) tutorial->gameObject().SetActive(true);
    if (board) {
        board->helpMove = [self = Engine::Ref<HelpScript>(this)] {
            if (HelpScript* script = self.get()) script->OnHelpMove();
        };
    }
}

void HelpScript::OnDestroy() {
    if (Game::Common::GameBoard* board = Game::Common::GameBoard::instance.get()) board->helpMove = {};
    // A newer script may have replaced this one in Awake; its registration must stay.
    if (instance.get() == this) instance = {};
}

void HelpScript::OnHelpMove() {
    LevelHelp* tutorial = DueTutorial();
    if (tutorial && tutorial->gameObject().activeInHierarchy()) tutorial->DisableAllHelpObj();
}

}  // namespace Lumora::Tutorials
