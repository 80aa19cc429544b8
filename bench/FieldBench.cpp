// ProcessTick on a level-3 field with all 49 plots busy: actions, growing
// and ripe crops, and the particle effects they start; and the late game:
// the same field with the four buildings at level 3, every line working,
// also with a contract deal running and three offers made; and the step of
// those contract objects alone.
#include "app/TfrmMain.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "platform/null/NullPlatform.h"
#include "BenchScenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace zelgara;

namespace {

void BM_ProcessTickBusyLevel3Field(benchmark::State& state) {
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    platform.audio.SetRecordCalls(false);
    TfrmMain main(platform, 5);
    if (!bench::StartBusyField(main, state)) return;
    // Tilling and reaping take 300 ticks at level 1: the 250 measured ticks
    // all see a busy field.
    for (auto _ : state) main.ProcessTick();
    state.counters["objects"] = main.Engine().Count();
    state.counters["particles"] = main.Particles() ? main.Particles()->LiveCount() : 0;
}
BENCHMARK(BM_ProcessTickBusyLevel3Field)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

// The four buildings at level 3 on the buildings screen, all twelve lines
// with a unit in progress and a full queue, their sounds going and their
// widgets shown.
void TopUp(const std::vector<TIndikator*>& lines);

std::vector<TIndikator*> StartAllLines(TfrmMain& main) {
    Game& game = main.GetGame();
    GameState& s = main.State();
    std::vector<TIndikator*> lines;
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind) {
        TBuilding& b = game.Production.RestoreBuilding(kind, 3);
        for (int k = 1; k <= 5; ++k)
            if (TIndikator* l = b.Line(k)) lines.push_back(l);
    }
    game.Screens.ShowBuildingsScreen();
    for (TIndikator* l : lines) l->Visible = true;
    for (int i = 0; i < kProductCount; ++i) s.Stock[i] = 1000;
    main.ProcessTick();  // the level's queue limits
    TopUp(lines);
    main.ProcessTick();  // every line starts
    return lines;
}

// Keeps every queue full, so that each measured tick sees all lines working
// (a few stores, next to nothing against the tick).
void TopUp(const std::vector<TIndikator*>& lines) {
    for (TIndikator* l : lines) l->SetQueue(l->Capacity());
}

void RunWorking(benchmark::State& state, TfrmMain& main) {
    const std::vector<TIndikator*> lines = StartAllLines(main);
    for (auto _ : state) {
        main.ProcessTick();
        TopUp(lines);
    }
    int running = 0;
    for (TIndikator* l : lines) running += l->Running || l->Queue() > 0;
    state.counters["lines"] = running;
    state.counters["objects"] = main.Engine().Count();
}

// A new game with the buildings alone: what production costs a tick.
void BM_ProcessTickFourBuildingsWorking(benchmark::State& state) {
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    platform.audio.SetRecordCalls(false);
    TfrmMain main(platform, 5);
    if (!main.FormCreate()) {
        state.SkipWithError("start-up failed (is the media built?)");
        return;
    }
    main.State().NewGameRequested = true;
    main.StartLoadedGame();
    RunWorking(state, main);
}
BENCHMARK(BM_ProcessTickFourBuildingsWorking)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

// The late game: the busy level-3 field and the four buildings working.
void BM_ProcessTickLateGame(benchmark::State& state) {
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    platform.audio.SetRecordCalls(false);
    TfrmMain main(platform, 5);
    if (!bench::StartBusyField(main, state)) return;
    RunWorking(state, main);
}
BENCHMARK(BM_ProcessTickLateGame)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

// Three offers, the first accepted; its order is larger than any stock, so
// the deal runs (and looks at the warehouse every tick) throughout.
bool StartDeal(TfrmMain& main, benchmark::State& state) {
    ContractController& contracts = main.GetGame().Contracts;
    for (int i = 0; i < 3; ++i) contracts.AddDogovor();
    main.State().Money = 100000;
    contracts.OpenQuestForm(*contracts.OfferInSlot(0));
    contracts.LeftButton(*contracts.QuestForm);
    TQTimer* timer = contracts.QuestTimer.Get();
    if (!timer) {
        state.SkipWithError("the deal did not start");
        return false;
    }
    contracts.Quest(timer->QuestIndex)->Amount1 = 1'000'000;
    return true;
}

// The late game with a deal running and three offers made.
void BM_ProcessTickLateGameWithDeal(benchmark::State& state) {
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    platform.audio.SetRecordCalls(false);
    TfrmMain main(platform, 5);
    if (!bench::StartBusyField(main, state) || !StartDeal(main, state)) return;
    RunWorking(state, main);
    state.counters["deal"] = main.GetGame().Contracts.QuestTimer ? 1 : 0;
}
BENCHMARK(BM_ProcessTickLateGameWithDeal)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

// What the contracts add to every tick: the three offer icons and the deal
// timer moved on their own, in a tick between whole seconds (the usual one).
void BM_ContractObjectsMove(benchmark::State& state) {
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    platform.audio.SetRecordCalls(false);
    TfrmMain main(platform, 7);
    if (!bench::StartBusyField(main, state) || !StartDeal(main, state)) return;
    std::vector<TSprite*> objects;
    for (TQDogovor* icon : main.Engine().All<TQDogovor>()) objects.push_back(icon);
    objects.push_back(main.GetGame().Contracts.QuestTimer.Get());
    main.State().GameTicks = 61;
    for (auto _ : state)
        for (TSprite* s : objects) s->DoMove(1.0);
    state.counters["objects"] = double(objects.size());
}
BENCHMARK(BM_ContractObjectsMove)->Unit(benchmark::kNanosecond);

}  // namespace
