#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// The loading screen's animation: dots that count up under the word, and two pictures that
// cross-fade every second.
class Loading : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> loadingText;
    // Seconds per dot step.
    float num = 0.2f;
    std::vector<Engine::Ref<Engine::GameObject>> randLoadingObj;
    int randLoadingNum = 0;
    Engine::Ref<Engine::Image> legs1;
    Engine::Ref<Engine::Image> legs2;
    // Length of one cross-fade.
    float waitTime = 0.35f;

    // Shows one of `randLoadingObj` at random and hides the others.
    void EnableRandomLoadingObj();

protected:
    void Start() override;

private:
    Engine::Routine CycleDots();
    Engine::Routine CrossFadeLegs();
};

// The loading animation as the start-up screens show it: two candies that take turns to glow over the
// word with its counting dots, in a rectangle named `name` at `position`.
Loading& MakeLoading(const char* name, Engine::GameObject* parent, Engine::Vec2 position);

}  // namespace Lumora::Game::UI
