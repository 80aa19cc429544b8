// 2,000 rotated, colour-modulated textured quads from one atlas, batched by
// the canvas, against the same quads drawn one call each; on whichever SDL
// render driver SDL_RENDER_DRIVER names (opengl, software, ...), offscreen.
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelgara;

namespace {

// Owns everything one run draws with. Open may stop partway, so the destructor checks each handle,
// and it frees images and device before the SDL renderer they use.
struct Scene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<ImageList> images;
    const Image* atlas = nullptr;

    bool Open(benchmark::State& state) {
        // SDL reads this hint when the renderer is created, so it has to be set before
        // SDL_CreateRenderer.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        // The window stays hidden; all drawing goes to the 1024 x 768 target texture, which needs
        // the SDL_RENDERER_TARGETTEXTURE flag asked for below.
        window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1024, 768);
        SDL_SetRenderTarget(renderer, target);
        device = std::make_unique<SdlRenderDevice>(renderer);
        images = std::make_unique<ImageList>(*device);
        // A 256 x 256 sheet cut into 32 x 32 patterns gives 64 frames, which is why DrawQuads
        // picks frame i % 64.
        ImageData sheet;  // 8 x 8 frames of 32 x 32
        sheet.width = sheet.height = 256;
        sheet.patternWidth = sheet.patternHeight = 32;
        sheet.rgba.resize(256 * 256 * 4);
        for (std::size_t i = 0; i < sheet.rgba.size(); ++i) sheet.rgba[i] = std::uint8_t(i * 7);
        atlas = images->Add(sheet, "atlas");
        return true;
    }
    ~Scene() {
        images.reset();
        device.reset();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Positions stay within 0..989 and 0..739, and the colour bytes wrap: for i = 300, x = 11100 % 990
// = 210, y = 15900 % 740 = 360, green = 300 mod 256 = 44, blue = (255 - 300) mod 256 = 211. With
// flushEach every quad is sent alone; the final Flush sends whatever the batched run still holds.
void DrawQuads(Canvas& canvas, const Image& atlas, bool flushEach) {
    for (int i = 0; i < 2000; ++i) {
        DrawParams p;
        p.rotate = true;
        p.angle = float(i) * 0.05f;
        p.color = {255, std::uint8_t(i), std::uint8_t(255 - i), 220};
        canvas.DrawImage(atlas, i % 64, float((i * 37) % 990), float((i * 53) % 740), p);
        if (flushEach) canvas.Flush();
    }
    canvas.Flush();
}

// A failed Open returns before the timing loop, after SkipWithError has marked the run.
void Frame(benchmark::State& state, bool flushEach) {
    Scene scene;
    if (!scene.Open(state)) return;
    Canvas canvas(*scene.device);
    for (auto _ : state) {
        scene.device->BeginFrame(Color::Black());
        DrawQuads(canvas, *scene.atlas, flushEach);
        // Read one pixel back so the frame is really finished on the device.
        std::uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        // Reading a pixel makes SDL carry out its queued commands, so the timing includes the
        // device's work and not just the queuing.
        SDL_RenderReadPixels(scene.renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    // Read after the loop; compare it between the batched and one-call-each runs to see what
    // batching saves.
    state.counters["draw_calls"] = scene.device->DrawCalls();
}

void BM_TwoThousandQuadsBatched(benchmark::State& state) { Frame(state, false); }
void BM_TwoThousandQuadsOneCallEach(benchmark::State& state) { Frame(state, true); }

BENCHMARK(BM_TwoThousandQuadsBatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoThousandQuadsOneCallEach)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
