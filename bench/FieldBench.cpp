// ProcessTick on a level-3 field with all 49 plots busy: actions, growing
// and ripe crops, and the particle effects they start; the same with a
// contract deal running and three offers on the bottom bar; and the step of
// those contract objects alone.
#include "app/TfrmMain.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "platform/null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace zelgara;

namespace {

// Runs in a home folder of its own, so that the player files of the
// developer stay untouched.
void EnterHome(const char* name) {
    auto home = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(home);
    std::filesystem::current_path(home);
}

// A new game on the null platform, started as the loading screen starts it.
struct NewGameBench {
    NullPlatform platform{std::string(ZELGARA_DATA_DIR) + "/"};
    TfrmMain main;

    explicit NewGameBench(std::uint64_t seed) : main(platform, seed) {}
    bool Start(benchmark::State& state) {
        if (!main.FormCreate()) {
            state.SkipWithError("start-up failed (is the media built?)");
            return false;
        }
        main.State().NewGameRequested = true;
        main.StartLoadedGame();
        return true;
    }
    // Three offers, the first accepted: its deal runs (and watches the
    // warehouse every tick) for longer than any measurement here.
    bool StartDeal(benchmark::State& state) {
        ContractController& contracts = main.GetGame().Contracts;
        for (int i = 0; i < 3; ++i) contracts.AddDogovor();
        main.State().Money = 100000;
        contracts.OpenQuestForm(*contracts.OfferInSlot(0));
        contracts.LeftButton(*contracts.QuestForm);
        if (contracts.QuestTimer) return true;
        state.SkipWithError("the deal did not start");
        return false;
    }
};

void BusyLevel3Field(benchmark::State& state, bool withDeal) {
    EnterHome("zelgara-bench-field");
    NewGameBench g(5);
    if (!g.Start(state)) return;
    TfrmMain& main = g.main;
    Game& game = main.GetGame();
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
    if (withDeal && !g.StartDeal(state)) return;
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

// What the contracts add to every tick: the three offer icons and the deal
// timer moved on their own, in a tick between whole seconds (the usual one).
void BM_ContractObjectsMove(benchmark::State& state) {
    EnterHome("zelgara-bench-contracts");
    NewGameBench g(7);
    if (!g.Start(state) || !g.StartDeal(state)) return;
    std::vector<TSprite*> objects;
    for (TQDogovor* icon : g.main.Engine().All<TQDogovor>()) objects.push_back(icon);
    objects.push_back(g.main.GetGame().Contracts.QuestTimer.Get());
    g.main.State().GameTicks = 61;
    for (auto _ : state)
        for (TSprite* s : objects) s->DoMove(1.0);
    state.counters["objects"] = double(objects.size());
}
BENCHMARK(BM_ContractObjectsMove)->Unit(benchmark::kNanosecond);

}  // namespace
