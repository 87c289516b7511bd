#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/AnimatedButton.h"
#include "core/Popup.h"
#include "game/common/Goal.h"
#include "game/popups/PlayPopupPaths.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Scenes {
class GameScene;
}

// The popups of a level in play: its goals before play, the settings behind the pause button and the
// exit confirmation, the award notice, the offer of more moves or time, and the win and lose popups.
namespace Lumora::Game::Popups {

// The level scene that opened a popup, or null.
Scenes::GameScene* OpeningGameScene(const Core::Popup& popup);

class LevelGoalsPopup : public Core::Popup {
public:
    static constexpr double kAutoStartSeconds = 5.4;
    // The level from which a video may buy a booster.
    static constexpr int kVideoFromLevel = 8;

    static inline Engine::Ref<LevelGoalsPopup> instance;

    Engine::Ref<Engine::GameObject> goalGroup;
    std::string goalTemplate;
    Engine::Ref<Engine::GameObject> scoreGoalGroup;
    Engine::Ref<Engine::Text> scoreGoalAmountText;
    Engine::Ref<Engine::GameObject> scoreGoalOnlyItem;
    Engine::Ref<Engine::Text> scoreGoalOnlyItemText;
    Engine::Ref<Engine::GameObject> watchVideoToContinueBtn;
    Engine::Ref<Engine::GameObject> tapToSkipText;
    Engine::Ref<Engine::Text> levelText;
    // What shows the goals, and how far it moves down on a level without the video offer below it.
    Engine::Ref<Engine::RectTransform> goalsArea;
    float goalsDropWithoutVideo = 0;

    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals);
    void TapToSkipBtnClicked();
    // The player asked for the booster's video: play waits for it instead of starting on its time.
    void OnVideoAsked();
    void WatchVideoToGetaBooster();
    void GiftABooster();

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    Engine::Routine StartAfterDelay();
    // Closes the popup and starts play, once, however the popup ends.
    void StartPlay();
    bool started_ = false;
    Engine::RoutineHandle autoStart_;
};

class InGameSettingsPopup : public Core::Popup {
public:
    Engine::Ref<Engine::Image> soundButton;
    Engine::Ref<Engine::Image> musicButton;

    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnExitButtonPressed();
    void UpdateButtons();

protected:
    void OnOpened() override;
};

class ExitGamePopup : public Core::Popup {
public:
    void OnCloseButtonPressed();
    void OnExitButtonPressed();
    void OnResumeButtonPressed();
};

class SpecialCandiesAwardPopup : public Core::Popup {
public:
    static constexpr double kOpenSeconds = 1.5;

protected:
    void OnOpened() override;
};

class NoMovesOrTimePopup : public Core::Popup {
public:
    static inline Engine::Ref<NoMovesOrTimePopup> instance;

    Engine::Ref<Engine::Text> numCoinsText;
    Engine::Ref<Engine::GameObject> movesGroup;
    Engine::Ref<Engine::GameObject> timeGroup;
    Engine::Ref<Engine::Text> title1Text;
    Engine::Ref<Engine::Text> title2Text;
    Engine::Ref<Engine::Text> numExtraMovesText;
    Engine::Ref<Engine::Text> costText;
    Engine::Ref<Engine::GameObject> watchVideoBtn;
    Engine::Ref<Engine::GameObject> girl;
    Engine::Ref<Engine::GameObject> boy;
    Engine::Ref<Scenes::GameScene> gameScene;
    // The coins that burst from the play button when the player pays; they leave the popup for the
    // scene's canvas as it closes, so they fly over it.
    Engine::Ref<Engine::ParticleSystem> coinParticles;

    void SetGameScene(Scenes::GameScene& scene);
    // Pays for the extra moves or time when the wallet holds the price, and plays on.
    void OnPlayButtonPressed();
    void OnExitButtonPressed();
    void WatchVideoToGetExtraTimeOrMoves();

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    static constexpr double kCoinBurstSeconds = 2;

    int Price() const;
    void PlayCoinBurst(Scenes::GameScene& scene);
};

// What the win and lose popups share: the level, the score and the goal row with a tick or a cross
// for each goal.
class EndGamePopup : public Core::Popup {
public:
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::GameObject> goalGroup;
    Engine::Ref<Engine::GameObject> scoreOnlyReachedText;
    Engine::Ref<Engine::GameObject> girl;
    Engine::Ref<Engine::GameObject> boy;
    std::string goalTemplate;
    int myLevel = 0;

    void SetLevel(int level);
    void SetScore(int score);
    // Copies the HUD's goal row.
    void SetGoals(const Engine::GameObject& group);
    void OnReplayButtonPressed();
    void OnExitButtonPressed();

protected:
    void OnOpened() final;
    virtual void OnEndPopupOpened() {}
};

class WinPopup : public EndGamePopup {
public:
    static constexpr double kFluteDelay = 2.0;

    static inline Engine::Ref<WinPopup> instance;
    static inline bool fromLevelComplete = false;
    // Shares the game (the prompts service plugs it in); empty: the share button does nothing.
    static inline std::function<void()> shareOurGame;

    Engine::Ref<Engine::Image> star1;
    Engine::Ref<Engine::Image> star2;
    Engine::Ref<Engine::Image> star3;
    std::string disabledStarSprite = "UI/StarEmpty";
    Engine::Ref<Engine::Text> levelCoinsText;
    int threeStarCoins = 30;
    int twoStarsCoins = 20;
    int oneStarCoins = 10;
    int coinsEarned = 0;
    int doublecoins = 0;
    Engine::Ref<Engine::GameObject> watchVideoBtn;
    Engine::Ref<Engine::GameObject> shareBtn;
    Engine::Ref<Engine::AudioSource> fluteAudio;

    void SetStars(int stars);
    void GiveCoins(int noofstarsEarned);
    void EnableStoryNow();
    void PlayFluteMusic();
    // The reward of the double-coins video: the level's coins once more.
    void GetDoubleCoins();
    void OnShareButtonPressed();

protected:
    void OnCreated() override;
    void OnEndPopupOpened() override;
    void OnDestroy() override;
};

class LosePopup : public EndGamePopup {
protected:
    void OnDestroy() override;
};

// Every popup template of the level scene.
void RegisterPlayPopups(Engine::Engine& engine);

}  // namespace Lumora::Game::Popups
