#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/SdlRenderDevice.h"

#include <cstdio>

namespace zelgara {

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { window_.reset(); }

std::string SdlPlatform::DataFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "./";
    SDL_free(base);
    return folder + "data/";
}

bool SdlPlatform::InitDevice(bool fullScreen) {
    std::string error;
    window_ = SdlWindow::Create(fullScreen, error);
    if (!window_) std::fprintf(stderr, "zelgara: %s\n", error.c_str());
    return window_ != nullptr;
}

RenderDevice& SdlPlatform::Device() { return window_->Device(); }

std::int64_t SdlPlatform::NowNanoseconds() {
    static const double toNs = 1e9 / double(SDL_GetPerformanceFrequency());
    return std::int64_t(double(SDL_GetPerformanceCounter()) * toNs);
}

void SdlPlatform::SleepNanoseconds(std::int64_t ns) {
    if (ns > 0) SDL_Delay(Uint32((ns + 999'999) / 1'000'000));
}

OffscreenPlatform::OffscreenPlatform(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

OffscreenPlatform::~OffscreenPlatform() {
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenPlatform::InitDevice(bool fullScreen) {
    window_.SetFullScreen(fullScreen);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, Window::kWidth, Window::kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return false;
    device_ = std::make_unique<SdlRenderDevice>(renderer_);
    return true;
}

RenderDevice& OffscreenPlatform::Device() { return *device_; }

void OffscreenPlatform::ShowFatalError(const std::string& message) {
    std::fprintf(stderr, "zelgara: %s\n", message.c_str());
}

}  // namespace zelgara
