// Real frames on the real window: the main menu, the empty field, the
// busiest field a player sees and the worst case (all 49 plots busy with
// their effects), on each renderer the machine has (OpenGL and SDL's
// software renderer with direct present); the resident memory at the menu
// and on the busy field. Run under a display (xvfb-run on a headless machine);
// without one they are skipped.
//
// ZELGARA_BENCH_SHOTS=DIR writes each scene's picture as DIR/RENDERER-SCENE.png
// (drawn off screen by the same renderer) to compare pictures between builds.
#include "BenchScenes.h"
#include "platform/PngFile.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

using namespace zelgara;

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

enum class Scene { Menu, EmptyField, BusyField, WorstCase };

const char* SceneName(Scene scene) {
    switch (scene) {
        case Scene::Menu: return "menu";
        case Scene::EmptyField: return "empty-field";
        case Scene::BusyField: return "busy-field";
        case Scene::WorstCase: return "worst-case";
    }
    return "?";
}

bool Prepare(TfrmMain& main, Scene scene, benchmark::State& state) {
    switch (scene) {
        case Scene::Menu: {
            bench::EnterBenchHome("zelgara-bench-home");
            if (!main.FormCreate()) {
                state.SkipWithError("start-up failed");
                return false;
            }
            return true;
        }
        case Scene::EmptyField:
            if (!bench::StartLevel3Field(main, state)) return false;
            return true;
        case Scene::BusyField:
            return bench::StartBusiestRealField(main, state);
        case Scene::WorstCase:
            return bench::StartBusyField(main, state);
    }
    return false;
}

void WriteShot(TfrmMain& main, SdlRenderDevice& device, const std::string& renderer, Scene scene) {
    const char* dir = std::getenv("ZELGARA_BENCH_SHOTS");
    if (!dir || !*dir) return;
    auto pixels = device.RenderOffscreen([&] { main.DrawFrame(); }, Color::Black());
    if (!pixels.empty())
        WritePng(std::string(dir) + "/" + renderer + "-" + SceneName(scene) + ".png", 1024, 768, pixels);
}

// One frame: the scene drawn and presented, as the frame loop does; the
// world moves on between frames (not timed), so effects keep running.
void BM_Frame(benchmark::State& state, const char* renderer, Scene scene) {
    setenv("ZELGARA_RENDERER", renderer, 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        SdlPlatform platform;
        TfrmMain main(platform, 3);
        if (Prepare(main, scene, state)) {
            auto& device = static_cast<SdlRenderDevice&>(platform.Device());
            const bool software = device.Software();
            if (software != (std::string(renderer) == "software")) {
                state.SkipWithError("that renderer is not available here");
            } else {
                // Every frame is drawn, even one that shows nothing new.
                device.SetSkipUnchangedFrames(false);
                for (int i = 0; i < 30; ++i) main.ProcessTick();  // effects under way
                WriteShot(main, device, renderer, scene);
                for (auto _ : state) {
                    main.RenderFrame();
                    state.PauseTiming();
                    main.ProcessTick();
                    state.ResumeTiming();
                }
                state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
                state.counters["draw_calls"] = device.DrawCalls();
                state.SetLabel(device.RendererName());
            }
            main.FormDestroy();
        }
    }
    SDL_Quit();
    unsetenv("ZELGARA_RENDERER");
}

#define ZELGARA_FRAME_BENCH(renderer, scene)                                                             \
    BENCHMARK_CAPTURE(BM_Frame, renderer##_##scene, #renderer, Scene::scene)                             \
        ->Unit(benchmark::kMillisecond)                                                                  \
        ->MeasureProcessCPUTime()                                                                        \
        ->UseRealTime()                                                                                  \
        ->Iterations(60)                                                                                 \
        ->Repetitions(3)                                                                                 \
        ->ReportAggregatesOnly(true)

ZELGARA_FRAME_BENCH(gl, Menu);
ZELGARA_FRAME_BENCH(gl, EmptyField);
ZELGARA_FRAME_BENCH(gl, BusyField);
ZELGARA_FRAME_BENCH(gl, WorstCase);
ZELGARA_FRAME_BENCH(software, Menu);
ZELGARA_FRAME_BENCH(software, EmptyField);
ZELGARA_FRAME_BENCH(software, BusyField);
ZELGARA_FRAME_BENCH(software, WorstCase);

}  // namespace
