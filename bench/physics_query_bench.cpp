#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/physics/InstallPhysics.h"

namespace {

using namespace Lumora::Engine;

// A 9x9 board of pieces with box colliders under a scaled parent, plus idle pooled pieces.
struct BoardScene {
    BoardScene() {
        Lumora::Platform::InstallPhysics(host.engine());
        GameObject& board = CreateGameObject("Board");
        board.transform().SetLocalScale({0.8f, 0.8f, 1});
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                GameObject& piece = CreateGameObject("Piece", &board);
                piece.tag = "Tile";
                piece.transform().SetLocalPosition({float(x), float(y), 0});
                piece.AddComponent<BoxCollider2D>();
            }
        }
        GameObject& pool = CreateGameObject("Pool");
        for (int i = 0; i < 300; ++i) CreateGameObject("Pooled", &pool).AddComponent<BoxCollider2D>();
        pool.SetActive(false);
        host.Step();
    }
    Lumora::Platform::HeadlessHost host;
};

// The touch pick: one point query with the transforms synced first.
void BM_OverlapPointOnBoard(benchmark::State& state) {
    BoardScene scene;
    int cell = 0;
    for (auto _ : state) {
        const Vec2 point{(cell % 9) * 0.8f + 0.1f, (cell / 9 % 9) * 0.8f - 0.1f};
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(point));
        ++cell;
    }
}
BENCHMARK(BM_OverlapPointOnBoard);

// The same pick while one row of pieces is moving (falling into place).
void BM_OverlapPointWhilePiecesMove(benchmark::State& state) {
    BoardScene scene;
    GameObject& board = *Find("Board");
    float shift = 0;
    for (auto _ : state) {
        shift += 0.001f;
        for (int x = 0; x < 9; ++x)
            board.children()[x * 9 + 8]->transform().SetLocalPosition({float(x), 8 - shift, 0});
        benchmark::DoNotOptimize(Physics2D::OverlapPoint({3.3f, 3.1f}));
    }
}
BENCHMARK(BM_OverlapPointWhilePiecesMove);

}  // namespace
