#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Services {

// A card to scratch for a random prize: scratch marks follow the finger over the cover, and ten
// seconds after the first press the cover goes and the prize is granted, once per card. Showing the
// card anew starts a new card.
class ScratchCard : public Engine::Behaviour {
public:
    enum class cardType {
        Coins = 0,
        MaseBooster = 1,
        ColorBombBooster = 2,
        SwapBooster = 3,
        BombBooster = 4,
        Lives = 5
    };
    static constexpr int kCardTypeCount = 6;
    static constexpr double kRevealDelay = 10.0;
    // Marks closer than this to the last one add nothing, and a card keeps at most kMaxMarks.
    static constexpr float kMarkSpacing = 28;
    static constexpr int kMaxMarks = 400;

    // Set in the scene.
    std::string maskTemplate = "Rewards/ScratchMark";
    Engine::Ref<Engine::RectTransform> cardArea;
    Engine::Ref<Engine::GameObject> cardFront;
    Engine::Ref<Engine::GameObject> marks;
    Engine::Ref<Engine::GameObject> closeButton;
    std::vector<int> coinsAry{50, 100, 150, 200};
    std::vector<int> boosterAry{1, 2, 3};
    Engine::Ref<Engine::Image> rewardImg;
    Engine::Ref<Engine::Text> num;

    // Filled by the card.
    bool isPressed = false;
    cardType cardtype = cardType::Coins;
    int cardNum = 0;
    bool scratchCard = false;
    int mycoins = 0;
    int myCount = 0;
    int myLives = 0;

    void RevealScratchCard();
    void CloseBtnClicked();

    bool revealed() const { return revealed_; }
    int markCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void NewCard();
    void AddMark(Engine::Vec2 local);

    bool revealScheduled_ = false;
    bool revealed_ = false;
    bool hasLastMark_ = false;
    Engine::Vec2 lastMark_;
};

}  // namespace Lumora::Services
