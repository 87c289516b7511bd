/*
 * Names the two JSON fields that daily-bonus and wheel rewards share by inheritance.
 */
#include "game/common/RewardItem.h"

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

void RewardItem::Describe(JsonFields& fields) {
    fields.Field("type", type);
    fields.Field("amount", amount);
}

}  // namespace Lumora::Game::Common
