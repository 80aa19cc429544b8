// ProcessTick on a level-3 field with all 49 plots busy: actions, growing
// and ripe crops, and the particle effects they start; and the same with a
// contract deal running and three offers on the bottom bar.
#include "app/TfrmMain.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "platform/null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace zelgara;

namespace {

void BusyLevel3Field(benchmark::State& state, bool withDeal) {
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
    if (withDeal) {
        // Three offers, the first accepted: its deal runs (and watches the
        // warehouse every tick) for longer than the measured ticks.
        ContractController& contracts = game.Contracts;
        for (int i = 0; i < 3; ++i) contracts.AddDogovor();
        main.State().Money = 100000;
        contracts.OpenQuestForm(*contracts.OfferInSlot(0));
        contracts.LeftButton(*contracts.QuestForm);
        if (!contracts.QuestTimer) {
            state.SkipWithError("the deal did not start");
            return;
        }
    }
    // Tilling and reaping take 300 ticks at level 1: the 250 measured ticks
    // all see a busy field.
    for (auto _ : state) main.ProcessTick();
    state.counters["objects"] = engine.Count();
    state.counters["particles"] = main.Particles() ? main.Particles()->LiveCount() : 0;
}

void BM_ProcessTickBusyLevel3Field(benchmark::State& state) { BusyLevel3Field(state, false); }
void BM_ProcessTickBusyLevel3FieldWithDeal(benchmark::State& state) { BusyLevel3Field(state, true); }
BENCHMARK(BM_ProcessTickBusyLevel3Field)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);
BENCHMARK(BM_ProcessTickBusyLevel3FieldWithDeal)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

}  // namespace
