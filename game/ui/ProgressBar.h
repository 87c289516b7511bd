#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Game::UI {

// One star marker of the star bar: dim until its threshold is reached, then lit with a pop.
class ProgressStar : public Engine::Behaviour {
public:
    static constexpr double kPopDelay = 1.1;

    Engine::Ref<Engine::Image> image;
    std::string onSprite = "UI/Star";
    std::string offSprite = "UI/StarEmpty";

    void Activate();
    void ActivateAnim();
    bool lit() const { return lit_; }

protected:
    void Awake() override;

private:
    bool lit_ = false;
};

// The star bar: fills with the score up to the third threshold, with a star marker at each threshold
// and the player's avatar beside it.
class ProgressBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> progressBarImage;
    Engine::Ref<ProgressStar> star1Image;
    Engine::Ref<ProgressStar> star2Image;
    Engine::Ref<ProgressStar> star3Image;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    bool star1Achieved = false;
    bool star2Achieved = false;
    bool star3Achieved = false;
    Engine::Ref<Engine::GameObject> girlAvatar;
    Engine::Ref<Engine::GameObject> boyAvatar;
    Engine::Ref<Engine::GameObject> starAnimObj;

    void Fill(int score1, int score2, int score3);
    void UpdateProgressBar(int score);
    // Percent of the third threshold, in whole numbers; 0 for a threshold of 0.
    int GetProgressValue(int value) const;
    // The flying star of a threshold reached.
    void EnableStarAnimation(const ProgressStar& star);

protected:
    void Start() override;

private:
    void PlaceMarkers();
};

}  // namespace Lumora::Game::UI
