/*
 * Carries out the developer panel's button presses. Lives and boosters are written straight to the
 * stored progress keys, while coins go through the game manager's coin system and so need a
 * running manager.
 */
#include "game/common/DummyScript_TOBU_1.h"

#include "game/common/CoinsSystem.h"
#include "game/common/LevelEnums.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Log.h"

namespace Lumora::Game::Common {
namespace {

constexpr int kUnlimitedLives = 1000;
constexpr int kBoostersPerPress = 5;

// Adds to the stock instead of setting it, so two presses give 10.
void AddBoosters(BoosterType type) {
    BoosterKeys::NumBoosters(type).Add(kBoostersPerPress);
}

}  // namespace

// Replaces the stored count with 1000, whatever it was before.
void DummyScript_TOBU_1::GetUnlimitedLives() {
    // A lives display that is open shows the new count when it next refreshes.
    LivesKeys::NumLives.Set(kUnlimitedLives);
}

void DummyScript_TOBU_1::GetCoins(int coins) {
    // Both the manager and its coin system must exist; otherwise the press only logs a warning.
    if (!VediveVuravManager::instance || !VediveVuravManager::instance->coinsSystem) {
        Engine::Log::Warning("No game manager; coins not added");
        return;
    }
    VediveVuravManager::instance->coinsSystem->BuyCoins(coins);
}

void DummyScript_TOBU_1::AddBooster0() {
    AddBoosters(BoosterType::Lollipop);
}
void DummyScript_TOBU_1::AddBooster1() {
    AddBoosters(BoosterType::Bomb);
}
void DummyScript_TOBU_1::AddBooster3() {
    AddBoosters(BoosterType::Switch);
}
void DummyScript_TOBU_1::AddBooster4() {
    AddBoosters(BoosterType::ColorBomb);
}

void DummyScript_TOBU_1::ScratchCardBtnClicked() {
    // Without a card set in the scene the press does nothing.
    if (scratchCard) scratchCard->SetActive(true);
}

}  // namespace Lumora::Game::Common
