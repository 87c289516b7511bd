#pragma once

#include "platform/engine/Object.h"

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Core {

// A banner above every scene while the store cannot keep the player's progress (a full or read-only
// disk, a file another process holds), so a player never plays on believing it is saved. It follows
// the store's health signal; nothing is made while progress is kept.
class StoreNotice {
public:
    static constexpr const char* kObjectName = "StoreNotice";
    static constexpr const char* kWordId = "store_progress_not_saved";
    static constexpr int kCanvasSortingOrder = 32100;  // above the scene fade too

    // Starts following the store in use; shows the banner at once when it already keeps nothing.
    static void Install();
    static void Uninstall();

private:
    static void Show(bool shown);
};

}  // namespace Lumora::Core
