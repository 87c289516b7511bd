#include <benchmark/benchmark.h>

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;

class PieceBase : public Behaviour {};
class Piece : public PieceBase {};
class Marker : public Component {};

// GetComponent<T> by a base class on an object shaped like a board piece: the match sits third of four.
void BM_GetComponent(benchmark::State& state) {
    Lumora::Platform::HeadlessHost host;
    GameObject& object = CreateGameObject("Piece");
    object.AddComponent<SpriteRenderer>();
    object.AddComponent<Animator>();
    object.AddComponent<Piece>();
    object.AddComponent<Marker>();
    const GameObject* target = &object;
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(target->GetComponent<PieceBase>());
    }
}
BENCHMARK(BM_GetComponent);

}  // namespace
