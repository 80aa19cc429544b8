// Scenes the benchmarks share: the field in its busiest states.
#pragma once

#include "app/TfrmMain.h"
#include "game/state/GameIds.h"
#include "game/field/TCreatures.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace zelgara::bench {

// A scratch home folder, made the working folder, in which a player has
// played before: start-up goes straight to the menu, with no player dialog.
inline void EnterBenchHome(const char* name) {
    auto home = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(home / "save");
    std::filesystem::current_path(home);
    std::ofstream("save/players.lst", std::ios::binary) << "Bench\r\n";
    std::ofstream("save/default", std::ios::binary) << "Bench\r\n";
}

// A new game in a scratch home folder, on the level-3 field (49 plots),
// its tutorial over (as for every game but a player's first).
inline bool StartLevel3Field(TfrmMain& main, benchmark::State& state) {
    EnterBenchHome("zelgara-bench-field");
    if (!main.FormCreate()) {
        state.SkipWithError("start-up failed (is the media built?)");
        return false;
    }
    Game& game = main.GetGame();
    // As the Play button does: the loading screen reads the game's pictures,
    // then the field fades in.
    main.HideMainMenu();
    main.StartLoading(true);
    for (int i = 0; i < 5000 && !(main.State().GameScreen == Screen::Field && main.State().FadeState == 0); ++i)
        main.ProcessTick();
    if (main.State().GameScreen != Screen::Field) {
        state.SkipWithError("the field did not open");
        return false;
    }
    main.State().TutorialStep = 19;  // the last step shows every button and ends the hints
    main.ProcessTick();
    game.Field.PoleCreate2();
    game.Field.PoleCreate3();
    main.State().ScytheLoad = 0;
    main.State().ScytheCapacity = 100;
    return true;
}

inline std::vector<TPole*> Plots(TfrmMain& main) { return main.Engine().All<TPole>(); }

inline void MakeRipe(TPole& plot) {
    plot.GroundState = 1;
    plot.CropState = 2;
    plot.PlantWheat();
    plot.Wheat->RestoreStage(5, true, 0);  // grown, swaying, as a player sees it
}

// The worst case: every plot busy, a third tilling, a third growing, a
// third ripe and being reaped, each with its effect.
inline bool StartBusyField(TfrmMain& main, benchmark::State& state) {
    if (!StartLevel3Field(main, state)) return false;
    int n = 0;
    for (TPole* plot : Plots(main)) {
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
                MakeRipe(*plot);
                plot->StartHarvest();
                break;
        }
    }
    return true;
}

// The busiest frame a player sees: the level-3 field with 42 ripe plots,
// one of them being reaped with its effect, and the four creatures about.
inline bool StartBusiestRealField(TfrmMain& main, benchmark::State& state) {
    if (!StartLevel3Field(main, state)) return false;
    std::vector<TPole*> plots = Plots(main);
    for (std::size_t i = 0; i < plots.size() && i < 42; ++i) MakeRipe(*plots[i]);
    main.State().InputReady = true;
    plots[0]->StartHarvest();
    GameServices& svc = main.GetGame().Services;
    TSpriteEngine& scene = main.Engine();
    scene.Create<TSuslik>(svc, 100.0f, 250.0f);
    scene.Create<TButterfly>(svc);
    scene.Create<TBee>(svc);
    scene.Create<TMouse>(svc);
    return true;
}

}  // namespace zelgara::bench
