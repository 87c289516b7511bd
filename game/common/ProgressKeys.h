#pragma once

#include "game/common/LevelEnums.h"
#include "game/common/StoredKey.h"

// Every key of the player's progress, grouped by the module whose rules write it. `whenAbsent` is
// what a read gives before anything was stored; keys the game manager seeds on the first run say so.
namespace Lumora::Game::Common {

// Lives and the match-3 coin wallet.
namespace LivesKeys {
// Seeded with maxLives on the first run.
inline const IntKey NumLives{"num_lives", 0};
// Moment the next life arrives; absent: no countdown to resume.
inline const MomentKey NextLifeTime{"next_life_time", MomentKey::Form::MarkedTicks};
// Seeded with initialCoins on the first run.
inline const IntKey NumCoins{"num_coins", 0};
}  // namespace LivesKeys

// Level progress: the newest open level, best stars and scores.
namespace LevelKeys {
// 0 and absent both mean only level 1 is open; see NewestOpenLevel.
inline const IntKey NextLevel{"next_level", 0};
IntKey LevelStars(int level);  // "level_stars_" + N, 0..3
IntKey LevelScore(int level);  // "level_score_" + N
// The highest level the player may start, never below 1.
int NewestOpenLevel();
// Levels whose stars the progress reset clears at the least; it also clears every shipped level.
inline constexpr int kResetLevelCount = 30;
}  // namespace LevelKeys

// Boosters owned and the notices of newly available boosters.
namespace BoosterKeys {
IntKey NumBoosters(BoosterType type);  // "num_boosters_" + type number
// Booster 1 (Lollipop) .. 4 (ColorBomb): "Booster1Unlock" .. "Booster4Unlock", 0/1.
IntKey BoosterUnlock(int boosterNumber);
}  // namespace BoosterKeys

// Sound switches, 0/1; both seeded with 1 on the first run.
namespace SoundKeys {
inline const IntKey SoundEnabled{"sound_enabled", 0};
inline const IntKey MusicEnabled{"music_enabled", 0};
}  // namespace SoundKeys

// The home screen's player profile and the one-time reminder scheduling.
namespace ProfileKeys {
// 0 girl, anything else boy.
inline const IntKey AvatarSelected{"avatar_selected", 0};
// The typed name ("Playername") and how often one was entered ("playername"): distinct keys.
inline const StringKey PlayerName{"Playername"};
inline const IntKey EnterPlayerName{"playername", 0};
// Present (value 0) once the reminders were scheduled.
inline const IntKey NotificationsScheduled{"rnd__local__notification__setted", 0};
}  // namespace ProfileKeys

// Daily bonus, spin wheel and the level-map chest.
namespace DailyBonusKeys {
// Absent: no daily bonus given yet.
inline const MomentKey DateLastPlayed{"date_last_played", MomentKey::Form::Date};
inline const IntKey DailyBonusDay{"daily_bonus_day", 0};  // 0..6
// Absent: the free spin is available.
inline const MomentKey DateLastSpin{"date_last_spin", MomentKey::Form::Date};
inline const IntKey NumSpins{"num_spins", 0};
// Absent or unreadable: the chest is ready.
inline const MomentKey LastSpinWheelOpen{"LastSpinWheelOpen", MomentKey::Form::Ticks};
// The day (0..6) of a bonus granted but not yet collected; absent once collected. The map offers it
// again, so closing the game on the popup loses nothing.
inline const IntKey DailyBonusPending{"daily_bonus_pending", 0};
// The segment of a wheel prize paid for but not yet given; absent once given. The map gives it when
// the game was closed during the spin.
inline const IntKey SpinPrizePending{"spin_wheel_prize", 0};
}  // namespace DailyBonusKeys

// Reward screens: the second coin total, the seven-day calendar, one-time gifts.
namespace RewardKeys {
inline const IntKey Coins{"coins", 0};
inline const IntKey DailyRewardDays{"dailyrewarddays", 0};
// The calendar writes now and "false" when it first loads.
inline const MomentKey LastDayTime{"LastDayTimeA", MomentKey::Form::MarkedTicks};
inline const FlagKey BonusTaken{"BonusTakenB", false};
// Absent: the calendar has not started.
inline const IntKey PreviousBonus{"PreviousBonusCC", 0};
inline const FlagKey WelcomeBonus{"welcomeBonus", false};
inline const FlagKey IsFBLiked{"isFBLiked", false};
inline const FlagKey IsSubscribed{"isSubscribed", false};
inline const FlagKey IsInstagram{"isInstagram", false};
inline const FlagKey IsTwitterFollowed{"isTwitterFollowed", false};
}  // namespace RewardKeys

// Start-up prompts.
namespace PromptKeys {
inline const FlagKey UserAgreement{"useragreement", false};
}  // namespace PromptKeys

// Tutorials, gift box, story and mini-games.
namespace GiftBoxKeys {
// The tutorial of level n (1..4) is due while this equals n - 1.
inline const IntKey ShowHelp{"showhelp", 0};
inline const IntKey GoldBoxProgress{"goldboxprogress", 0};
inline const IntKey MiniGameCount{"minigamecount", 0};
inline const IntKey StoryContent{"storycontent", 0};
inline const IntKey PullThePinGames{"pullthepingames", 0};
inline const IntKey TowerTreasure{"towertreasure", 0};
}  // namespace GiftBoxKeys

// Language selection.
namespace LanguageKeys {
// 0..29; the language panel stores 6 on its first run.
inline const IntKey LanguageNumber{"languagenumber", 0};
// The panel writes 0 and "true" when it first opens.
inline const IntKey SelectedLanguageButton{"selectedLanguageButton", 0};
inline const FlagKey FirstTimeToLang{"firsttimetolang", false};
inline const IntKey LanguageSaveFile{"LanguageSaveFile", -1};
}  // namespace LanguageKeys

}  // namespace Lumora::Game::Common
