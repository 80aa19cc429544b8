// The frame loop's costs: ProcessTick with 2,000 moving, animating scene
// objects; one mouse-move dispatch over 2,000 objects; start-up to the first
// main-menu frame on the SDL platform (with the resident memory then).
#include "BenchScenes.h"
#include "app/TfrmMain.h"
#include "game/state/GameIds.h"
#include "platform/ImageList.h"
#include "platform/null/NullPlatform.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "scene/TAnimatedSprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace zelgara;

namespace {

const std::string kData = std::string(ZELGARA_DATA_DIR) + "/";

class Walker : public TAnimatedSprite {
public:
    Walker(TSprite* parent, int i) : TAnimatedSprite(parent) {
        X = float(i % 1000);
        Y = float((i * 7) % 700);
        Width = Height = 32;
        SetAnim("logo.image", 0, 23, 0.3f, true, false, true, Forward);
    }
    void DoMove(double moveCount) override {
        TAnimatedSprite::DoMove(moveCount);
        MoveTowards(target_ ? 900.0f : 100.0f, 400, true, 2);
        if (X > 880) target_ = false;
        if (X < 120) target_ = true;
        PublishHitRect();
    }

private:
    bool target_ = true;
};

struct Game {
    NullPlatform platform{kData};
    TfrmMain main{platform, 7};
    explicit Game(benchmark::State& state, int walkers = 2000) {
        platform.audio.SetRecordCalls(false);
        if (!main.FormCreate()) state.SkipWithError("start-up failed (is the media built?)");
        for (int i = 0; i < walkers; ++i) main.Engine().Create<Walker>(i);
    }
};

void BM_ProcessTick2000Objects(benchmark::State& state) {
    Game g(state);
    for (auto _ : state) g.main.ProcessTick();
    state.counters["objects"] = g.main.Engine().Count();
}
BENCHMARK(BM_ProcessTick2000Objects)->Unit(benchmark::kMicrosecond);

// Objects coming and going: every tick 1 % of the walkers die and as many
// new ones take a random depth; the tick frees the dead, and the frame reads
// the depth order. The time per object should not grow with their number.
void BM_TickWithChurn(benchmark::State& state) {
    const int count = int(state.range(0));
    Game g(state, count);
    TSpriteEngine& engine = g.main.Engine();
    std::vector<TSprite*> walkers;
    for (TSprite* s : engine.All<Walker>()) walkers.push_back(s);
    std::uint32_t seed = 7;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const int churn = std::max(1, count / 100);
    for (auto _ : state) {
        for (int k = 0; k < churn; ++k) {
            std::size_t i = next(std::uint32_t(walkers.size()));
            walkers[i]->Die();
            Walker& w = engine.Create<Walker>(int(next(1000)));
            w.SetZ(int(next(64)));
            walkers[i] = &w;
        }
        g.main.ProcessTick();
        benchmark::DoNotOptimize(engine.DrawList().data());
    }
    state.counters["objects"] = engine.Count();
    state.counters["ns_per_object"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickWithChurn)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveDispatch2000Objects(benchmark::State& state) {
    Game g(state);
    g.main.ProcessTick();  // publish the hit rectangles
    InputEvent ev;
    ev.type = InputType::MouseMove;
    int i = 0;
    for (auto _ : state) {
        ev.x = (i * 13) % 1024;
        ev.y = (i * 7) % 768;
        ++i;
        g.main.HandleEvent(ev);
    }
}
BENCHMARK(BM_MouseMoveDispatch2000Objects)->Unit(benchmark::kMicrosecond);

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

// Start-up on the real platform (a window, or the offscreen/dummy video
// driver) up to the first presented main-menu frame.
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    bench::EnterBenchHome("zelgara-bench-home");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        {
            SdlPlatform platform;
            TfrmMain main(platform, 1);
            if (!main.FormCreate()) {
                state.SkipWithError("start-up failed");
                break;
            }
            main.RenderFrame();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(ms / 1000.0);
            // Processor time of every thread (the window system's and the
            // renderer's too), which a busy machine does not inflate.
            state.counters["cpu_ms"] = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
            state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
            state.SetLabel(static_cast<SdlRenderDevice&>(platform.Device()).RendererName());
            main.FormDestroy();
        }
        SDL_Quit();
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

namespace {

// Loading the 24 sounds of the game from the archive, as start-up does, on
// the SDL mixer (with SDL_AUDIODRIVER=dummy when there is no sound card).
void BM_LoadTheGameSounds(benchmark::State& state) {
    ArchiveReader archive(kData + "sounds.dat");
    SdlAudioDevice audio;
    for (auto _ : state) {
        TSoundSystem sounds(audio);
        int loaded = 0;
        for (const char* key : Sound::All) loaded += sounds.LoadFromArchive(key, archive);
        state.counters["loaded"] = loaded;
        state.PauseTiming();
        sounds.Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTheGameSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

// A building's animation sheet (1500 x 900) read the first time it is shown,
// into a texture of the software renderer: the one-off pause of a first
// visit to the buildings, per building.
void BM_ReadABuildingSheetWhenFirstShown(benchmark::State& state) {
    ArchiveReader archive(kData + "graphics.dat");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        SdlRenderDevice device(renderer);
        ImageList images(device);
        for (auto _ : state) {
            images.AddOnDemand(archive, "elevator1-1.image", {});
            const Image* sheet = images.Find("elevator1-1.image");
            if (!sheet || sheet->width != 1500) state.SkipWithError("no building sheet");
            benchmark::DoNotOptimize(sheet);
            state.PauseTiming();
            images.RemoveAll();
            state.ResumeTiming();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ReadABuildingSheetWhenFirstShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
