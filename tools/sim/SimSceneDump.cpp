/*
 * Gives the scene dump a way to list the open popups in stack order, then has it written to the
 * file.
 */
#include "tools/sim/SimSceneDump.h"

#include <vector>

#include "core/BaseScene.h"
#include "platform/headless/SceneDump.h"

namespace Lumora::Tools::Sim {

bool WriteSimSceneDump(const std::string& file) {
    Platform::SetOpenPopupsProvider([] {
        const std::vector<Engine::GameObject*> popups = Core::OpenPopupsInStackOrder();
        // Vectors of plain and const pointers do not convert into each other, so the pointers are
        // copied across.
        return std::vector<const Engine::GameObject*>(popups.begin(), popups.end());
    });
    return Platform::WriteSceneDump(file);
}

}  // namespace Lumora::Tools::Sim
