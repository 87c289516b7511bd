#pragma once

#include <functional>

namespace Lumora::Core {

// The page a screen shows, as it reports it.
enum class Pagetype {
    none = 0,
    menu = 1,
    levelselection = 2,
    upgrade = 3,
    playarea = 4,
    levelcomplete = 5,
    levelfail = 6,
    pause = 7,
};

// Screens report their pages here; the remote configuration service, which sits above the screens,
// listens. Without a listener a report does nothing.
class PageReport {
public:
    using Listener = std::function<void(Pagetype page, int lvlNum, int lvlScore)>;

    static void Send(Pagetype page, int lvlNum, int lvlScore = 0) {
        if (Current()) Current()(page, lvlNum, lvlScore);
    }
    static void SetListener(Listener listener) { Current() = std::move(listener); }

private:
    static Listener& Current() {
        static Listener listener;
        return listener;
    }
};

}  // namespace Lumora::Core
