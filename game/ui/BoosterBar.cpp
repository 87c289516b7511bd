#include "game/ui/BoosterBar.h"

namespace Lumora::Game::UI {

void BoosterBar::SetData(const Common::Level& level) {
    offered_.clear();
    Common::ForEachEnum<Common::BoosterType>([&](Common::BoosterType type) {
        const auto it = level.availableBoosters.find(type);
        offered_[type] = it != level.availableBoosters.end() && it->second;
    });
}

}  // namespace Lumora::Game::UI
