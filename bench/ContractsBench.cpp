// What the contracts add to every tick: three offer icons and a running
// deal's timer (which looks at the warehouse each tick), moved on their own.
#include "app/TfrmMain.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "platform/null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace zelgara;

namespace {

void BM_ContractObjectsMove(benchmark::State& state) {
    auto home = std::filesystem::temp_directory_path() / "zelgara-bench-contracts";
    std::filesystem::create_directories(home);
    std::filesystem::current_path(home);
    NullPlatform platform(std::string(ZELGARA_DATA_DIR) + "/");
    TfrmMain main(platform, 7);
    if (!main.FormCreate()) {
        state.SkipWithError("start-up failed (is the media built?)");
        return;
    }
    Game& game = main.GetGame();
    main.State().NewGameRequested = true;
    main.StartLoadedGame();
    ContractController& contracts = game.Contracts;
    for (int i = 0; i < 3; ++i) contracts.AddDogovor();
    main.State().Money = 100000;
    contracts.OpenQuestForm(*contracts.OfferInSlot(0));
    contracts.LeftButton(*contracts.QuestForm);
    if (!contracts.QuestTimer) {
        state.SkipWithError("the deal did not start");
        return;
    }
    std::vector<TSprite*> objects;
    for (TQDogovor* icon : main.Engine().All<TQDogovor>()) objects.push_back(icon);
    objects.push_back(contracts.QuestTimer.Get());
    // Between whole seconds: the usual tick, in which nothing counts down.
    main.State().GameTicks = 61;
    for (auto _ : state)
        for (TSprite* s : objects) s->DoMove(1.0);
    state.counters["objects"] = double(objects.size());
}
BENCHMARK(BM_ContractObjectsMove)->Unit(benchmark::kNanosecond);

}  // namespace
