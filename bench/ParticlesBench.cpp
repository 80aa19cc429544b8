// Particle costs. Update: 100 systems of 3500 live particles each, in ns per
// particle (goal: under 15 ns on one core). Render: live particles from the
// game's particle sheet drawn offscreen by whichever SDL render driver
// SDL_RENDER_DRIVER names, in ms per frame.
#include "particles/TXParticleManager.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/null/NullRenderDevice.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace zelgara;

namespace {

constexpr double kTick = 1.0 / 60.0;

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every force and change switched on, so that no part of the update is
// skipped. `life` and `rate` decide whether particles die and are replaced.
std::string BenchEffect(const char* lifetime, const char* life, const char* rate, const char* speed) {
    char text[1400];
    std::snprintf(text, sizeof text, R"(<xparticles><xsettings>
        <system uid="bench" lifetime="%s"/>
        <texture image="particles" pattern="2" drawfx="normal"/>
        <anim frameend="4"/>
        <particle lifemin="%s" lifemax="%s" middle="0.4"/>
        <color start="0xFFFFE890" mid="0xC0FFB428" end="0x20FF7A00" rnd="0.6"/>
        <emission rate="%s" direction="0" spread="360"/>
        <scale rnd="0.5"><start x="0.4" y="0.4"/><mid x="0.9" y="0.9"/><end x="0.5" y="0.5"/></scale>
        <spin min="-90" max="90"/>
        <forces><velocity min="0" max="%s"/><gravity min="-1" max="1"/>
          <accel min="-2" max="-1"/><tangaccel min="-1" max="1"/></forces>
        <emitters><point x="-20" y="0"/><point x="20" y="0"/><point x="0" y="-20"/><point x="0" y="20"/></emitters>
      </xsettings></xparticles>)",
                  lifetime, life, life, rate, speed);
    return text;
}

bool LoadBench(TXParticleManager& manager, const std::string& text) {
    return manager.LoadFile("bench.xml", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void UpdateParticles(benchmark::State& state, const std::string& effect) {
    NullRenderDevice device;
    Canvas canvas(device);
    ImageList images(device);
    GameRandom random(1);
    TXParticleManager manager(canvas, images, random);
    if (!LoadBench(manager, effect)) {
        state.SkipWithError("bench effect did not load");
        return;
    }
    for (int i = 0; i < 100; ++i) manager.Spawn("bench", {float(100 + (i % 10) * 80), float(100 + (i / 10) * 60)});
    for (int i = 0; i < 120; ++i) manager.Update(kTick);  // fill up and settle
    // Thread CPU time, so that time the core spends on other programs does
    // not count against the particles.
    double particles = 0, seconds = 0;
    for (auto _ : state) {
        const int live = manager.LiveCount();
        const double start = ThreadSeconds();
        manager.Update(kTick);
        seconds += ThreadSeconds() - start;
        particles += live;
    }
    state.counters["live"] = double(manager.LiveCount());
    state.counters["ns_per_particle"] = particles > 0 ? seconds * 1e9 / particles : 0.0;
}

// All 350,000 particles live on (long lives, every system full).
void BM_ParticleUpdateFull(benchmark::State& state) {
    UpdateParticles(state, BenchEffect("10000", "10000", "210000", "40"));
}
// Systems kept full by replacement: about 58 particles per system die and
// are made again every tick.
void BM_ParticleUpdateChurn(benchmark::State& state) {
    UpdateParticles(state, BenchEffect("10000", "1", "3500", "40"));
}

// Other work on the machine only ever adds time: with --benchmark_repetitions
// the minimum is the figure to compare against the goal.
double Least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_ParticleUpdateFull)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_ParticleUpdateChurn)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);

struct OffscreenScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<ImageList> images;

    bool Open(benchmark::State& state) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1024, 768);
        SDL_SetRenderTarget(renderer, target);
        device = std::make_unique<SdlRenderDevice>(renderer);
        canvas = std::make_unique<Canvas>(*device);
        images = std::make_unique<ImageList>(*device);
        state.SetLabel(device->RendererName());
        try {
            ArchiveReader graphics(std::string(ZELGARA_DATA_DIR) + "/graphics.dat");
            if (images->AddFromArchive(graphics, "particles.image", "particles")) return true;
        } catch (const ArchiveError&) {
        }
        state.SkipWithError("particles.image is not in the built graphics.dat");
        return false;
    }
    ~OffscreenScene() {
        images.reset();
        canvas.reset();
        device.reset();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void BM_ParticleRender(benchmark::State& state) {
    const int total = int(state.range(0));
    OffscreenScene scene;
    if (!scene.Open(state)) return;
    GameRandom random(1);
    TXParticleManager manager(*scene.canvas, *scene.images, random);
    // One burst of total / 10 particles per system in the first tick, then
    // they live on, spread over the screen.
    const std::string perSystem = std::to_string(total / 10 * 60);
    if (!LoadBench(manager, BenchEffect("0.02", "10000", perSystem.c_str(), "300"))) {
        state.SkipWithError("bench effect did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) manager.Spawn("bench", {float(200 + (i % 5) * 155), float(250 + (i / 5) * 270)});
    for (int i = 0; i < 30; ++i) manager.Update(kTick);
    for (auto _ : state) {
        scene.device->BeginFrame(Color::Black());
        manager.Render(0, 0);
        scene.canvas->Flush();
        std::uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(scene.renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    state.counters["live"] = double(manager.LiveCount());
    state.counters["draw_calls"] = scene.device->DrawCalls();
}

BENCHMARK(BM_ParticleRender)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our side of drawing alone: culling and building the quads of 20,000
// particles into canvas batches, with a device that draws nothing.
void BM_ParticleRenderQuadsOnly(benchmark::State& state) {
    NullRenderDevice device;
    Canvas canvas(device);
    ImageList images(device);
    ImageData sheet;
    sheet.width = 960;
    sheet.height = sheet.patternWidth = sheet.patternHeight = 48;
    sheet.rgba.assign(std::size_t(960) * 48 * 4, 255);
    images.Add(sheet, "particles");
    GameRandom random(1);
    TXParticleManager manager(canvas, images, random);
    if (!LoadBench(manager, BenchEffect("0.02", "10000", "120000", "300"))) {
        state.SkipWithError("bench effect did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) manager.Spawn("bench", {float(200 + (i % 5) * 155), float(250 + (i / 5) * 270)});
    for (int i = 0; i < 30; ++i) manager.Update(kTick);
    for (auto _ : state) {
        device.BeginFrame(Color::Black());
        manager.Render(0, 0);
        canvas.Flush();
        benchmark::DoNotOptimize(device.Triangles());
    }
    state.counters["live"] = double(manager.LiveCount());
}

BENCHMARK(BM_ParticleRenderQuadsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
