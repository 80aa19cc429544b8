// ProcessTick on a level-3 field with all 49 plots busy: actions, growing
// and ripe crops, and the particle effects they start.
#include "app/TfrmMain.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "platform/null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace zelgara;

namespace {

void BM_ProcessTickBusyLevel3Field(benchmark::State& state) {
    auto home = std::filesystem::temp_directory_path() / "zelgara-bench-field";
    std::filesystem::create_directories(home);
    std::filesystem::current_path(home);
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    TfrmMain main(platform, 5);
    if (!main.FormCreate()) {
        state.SkipWithError("start-up failed (is the media built?)");
        return;
    }
    Game& game = main.GetGame();
    main.State().NewGameRequested = true;
    main.StartLoadedGame();
    game.Field.PoleCreate2();
    game.Field.PoleCreate3();
    // Every plot busy: a third tilling, a third growing, a third ripe and
    // being reaped, each with its effect.
    TSpriteEngine& engine = main.Engine();
    int n = 0;
    for (int i = 0; i < engine.Count(); ++i) {
        auto* plot = dynamic_cast<TPole*>(engine.Object(i));
        if (!plot) continue;
        switch (n++ % 3) {
            case 0:
                plot->StartTilling();
                break;
            case 1:
                plot->GroundState = 1;
                plot->CropState = 2;
                plot->PlantWheat();
                break;
            default:
                plot->GroundState = 1;
                plot->CropState = 2;
                plot->PlantWheat();
                plot->Wheat->Ripe = true;
                main.State().ScytheLoad = 0;
                main.State().ScytheCapacity = 100;
                plot->StartHarvest();
                break;
        }
    }
    // Tilling and reaping take 300 ticks at level 1: the 250 measured ticks
    // all see a busy field.
    for (auto _ : state) main.ProcessTick();
    state.counters["objects"] = engine.Count();
    state.counters["particles"] = main.Particles() ? main.Particles()->LiveCount() : 0;
}
BENCHMARK(BM_ProcessTickBusyLevel3Field)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

}  // namespace
