#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "game/common/BoosterButton.h"
#include "game/common/Level.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Scenes {
class GameScene;
}

namespace Lumora::Game::UI {

// The shop a booster button opens when none of its booster is left.
inline constexpr std::string_view kBuyBoostersPopup = "Popups/BuyBoostersPopup";

// One in-game booster button. Its badges are set in the scene; without them (tools) it still keeps
// what they would show in `shown`.
class BuyBoosterButton : public Common::BoosterButton {
public:
    struct Shown {
        // The count badge, shown while some of the booster is owned, and its text.
        bool amountGroup = false;
        std::string amountText;
        // The "more" badge, shown while none is owned.
        bool moreGroup = true;
    };

    Engine::Ref<Engine::GameObject> amountGroup;
    Engine::Ref<Engine::GameObject> moreGroup;
    Engine::Ref<Engine::Text> amountText;
    // The scene that opens the shop; the running level scene when unset.
    Engine::Ref<Scenes::GameScene> gameScene;

    void UpdateAmount(int amount) override;
    // Arms the booster when some is owned, else opens the shop; nothing while hidden or during the
    // end-of-level award.
    void OnButtonPressed();

    const Shown& shown() const { return shown_; }

private:
    Shown shown_;
};

// The in-game booster buttons, one per booster type in type order. It makes its buttons when the
// scene has not set them.
class BoosterBar : public Engine::Behaviour {
public:
    // The offered buttons stand side by side from the left of the row, in type order, so the
    // character at the row's right end stays clear of them however many a level offers.
    static constexpr float kFirstSlotX = -430;
    static constexpr float kSlotSpacing = 200;
    static constexpr float kButtonSide = 190;

    std::array<Engine::Ref<BuyBoosterButton>, 4> buttons;

    // Shows the stored count on each button the level offers and hides the others.
    void SetData(const Common::Level& level);

    // Every booster type, true where the level offers it.
    const std::map<Common::BoosterType, bool>& offered() const { return offered_; }
    BuyBoosterButton* button(Common::BoosterType type) const;

protected:
    void Awake() override;

private:
    std::map<Common::BoosterType, bool> offered_;
};

}  // namespace Lumora::Game::UI
