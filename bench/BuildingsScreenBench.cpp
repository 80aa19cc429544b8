// The busiest frame of the buildings screen on the real renderer (the one
// SDL_RENDER_DRIVER names): the four buildings at level 3, all of them
// working and animating, with every one of the twelve line widgets shown.
#include "app/TfrmMain.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace zelgara;

namespace {

// Setup runs once outside the timed loop; each of the 200 fixed iterations then times one
// RenderFrame followed by one ProcessTick, in wall-clock time.
void BM_RenderBusiestBuildingsScreen(benchmark::State& state) {
    auto home = std::filesystem::temp_directory_path() / "zelgara-bench-buildings";
    std::filesystem::create_directories(home);
    std::filesystem::current_path(home);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        // The inner block ends platform and main before SDL_Quit runs, so nothing outlives SDL.
        SdlPlatform platform;
        TfrmMain main(platform, 3);
        if (!main.FormCreate()) {
            state.SkipWithError("start-up failed (is the media built?)");
            SDL_Quit();
            return;
        }
        // The label is set only when the platform's device really is an SdlRenderDevice; otherwise
        // the run has no renderer label.
        if (auto* sdl = dynamic_cast<SdlRenderDevice*>(&platform.Device())) state.SetLabel(sdl->RendererName());
        main.State().NewGameRequested = true;
        main.StartLoadedGame();
        Game& game = main.GetGame();
        std::vector<TIndikator*> lines;
        // Every kind from Elevator through Makaron, inclusive, is restored at level 3; line slots
        // 1 to 5 are tried and only the non-null ones are kept.
        for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind) {
            TBuilding& b = game.Production.RestoreBuilding(kind, 3);
            for (int k = 1; k <= 5; ++k)
                if (TIndikator* l = b.Line(k)) lines.push_back(l);
        }
        game.Screens.ShowBuildingsScreen();
        for (int i = 0; i < kProductCount; ++i) main.State().Stock[i] = 1000;
        for (int i = 0; i < 30; ++i) {  // the fade is over, every line runs
            // Queues are refilled before each of the 30 warm-up ticks; a line whose capacity reads
            // 0 gets a queue of 4 instead.
            for (TIndikator* l : lines) l->SetQueue(l->Capacity() > 0 ? l->Capacity() : 4);
            main.ProcessTick();
        }
        for (TIndikator* l : lines) l->Visible = true;
        main.ProcessTick();
        for (auto _ : state) {
            main.RenderFrame();
            main.ProcessTick();
        }
        // Read after the loop, so it reflects the engine after the last timed frame.
        state.counters["drawn"] = main.Engine().DrawCount();
        main.FormDestroy();
    }
    SDL_Quit();
}
BENCHMARK(BM_RenderBusiestBuildingsScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
