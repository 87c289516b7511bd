// The least a launch can cost: an SDL program that opens a window, presents one frame with SDL's
// software renderer straight to the window, then optionally waits idle. bench/run measures it beside
// the game. Prints "first frame presented at: <steady clock ns>" to compare with the time of the exec.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 40, 20, 80, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto presented = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "first frame presented at: %lld ns\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(presented).count()));
    std::fflush(stdout);
    for (const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000); SDL_GetTicks() < end;) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 100);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
