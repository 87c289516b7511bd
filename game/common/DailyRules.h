#pragma once

#include <optional>

#include "platform/engine/DateTime.h"

// The calendar rules of the daily bonus and the wheel's free spin. Both keep the start of a local day
// and compare it with the local day of now; these rules decide what a comparison means, including a
// clock that now reads earlier than the stored day.
namespace Lumora::Game::Common::DailyRules {

// Whole local days from the day `stored` falls in to the day `now` falls in; negative when the clock
// now reads an earlier day than the one stored.
int DaysBetween(Engine::DateTime stored, Engine::DateTime now);

enum class BonusStep {
    None,          // today's bonus was already given
    Award,         // the next day of the strip
    RestartStrip,  // a whole day was missed: the strip starts again at day 0
    Reanchor,      // the stored day is far ahead of the clock: store today, give nothing
};

// What the map does with the stored day of the last bonus (nothing stored: the first bonus).
// A stored day one day ahead of today is what a change of time zone westwards produces: it gives
// nothing, so flying back and forth never pays twice. A stored day further ahead can only come from a
// clock set back; keeping it would lock the player out until the clock caught up, so the day is moved
// back to today and the next local midnight brings the next reward.
BonusStep DailyBonusStep(std::optional<Engine::DateTime> lastBonusDay, Engine::DateTime now);

// The wheel's daily spin is free when no spin was stored, on any later local day than the one stored,
// and when the stored day is further ahead than a change of time zone explains (see above).
bool IsFreeSpinDay(std::optional<Engine::DateTime> lastSpinDay, Engine::DateTime now);

// The price of the next paid spin after `numSpins` spins since the last free one: the base price for
// the first, then one increment more for each, saturating instead of wrapping.
int SpinPrice(int numSpins, int cost, int increment);

// The strip's day to give, from the stored day: a value outside 0..days-1 starts again at 0.
int StripDay(int storedDay, int days);

}  // namespace Lumora::Game::Common::DailyRules
