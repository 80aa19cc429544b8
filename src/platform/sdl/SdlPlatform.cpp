/*
 * Sets up the two SDL-based platforms. SdlPlatform opens a real window, gives it an icon from the
 * data archive when one is there, and measures time with SDL's performance counter.
 * OffscreenPlatform draws with SDL's software renderer on a surface behind a null window, and its
 * clock moves only when it is asked to sleep. Also finds the program's data folder as an absolute
 * path.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/Archive.h"
#include "platform/Folders.h"
#include "platform/ImageData.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zelgara {

namespace {

// The key of the window icon in the preloading archive.
constexpr const char* kIconArchive = "preloading.dat";
constexpr const char* kIconKey = "zelgara_icon.image";

}  // namespace

std::string ProgramDataFolder() {
    char* base = SDL_GetBasePath();
    // SDL_GetBasePath returns null when it fails; the current folder is used then.
    std::string program = base ? base : "./";
    SDL_free(base);
    std::string folder = FindDataFolder(program, std::getenv("ZELGARA_DATA"), InstalledDataRelative());
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(folder, ec).string();
    // If the path cannot be made absolute, the folder is returned as it was found.
    return ec ? folder : absolute;
}

SdlPlatform::SdlPlatform(std::string dataFolder)
    : dataFolder_(dataFolder.empty() ? ProgramDataFolder() : std::move(dataFolder)) {
    // Ends in a slash so file names can be appended directly, as InitDevice does with the icon
    // archive.
    if (dataFolder_.back() != '/') dataFolder_ += '/';
}

// The window and its renderer are destroyed here in the body, before the audio device member.
SdlPlatform::~SdlPlatform() { window_.reset(); }

bool SdlPlatform::InitDevice(bool fullScreen) {
    std::string error;
    window_ = SdlWindow::Create(fullScreen, error);
    if (!window_) {
        std::fprintf(stderr, "zelgara: %s\n", error.c_str());
        return false;
    }
    // The icon is a nicety: without it the desktop shows its default one.
    try {
        ArchiveReader archive(dataFolder_ + kIconArchive);
        // A result below zero means the archive has no icon; an icon that does not decode is
        // skipped as well.
        if (archive.Find(kIconKey) >= 0)
            if (auto icon = DecodeImage(archive.Read(kIconKey))) window_->SetIcon(*icon);
    } catch (const ArchiveError&) {
    }
    return true;
}

RenderDevice& SdlPlatform::Device() { return window_->Device(); }

std::int64_t SdlPlatform::NowNanoseconds() {
    // Computed once, as nanoseconds per counter tick: 100 for a 10 MHz counter.
    static const double toNs = 1e9 / double(SDL_GetPerformanceFrequency());
    return std::int64_t(double(SDL_GetPerformanceCounter()) * toNs);
}

void SdlPlatform::SleepNanoseconds(std::int64_t ns) {
    // Rounds up to whole milliseconds, so 1 ns sleeps 1 ms and 1.5 ms sleeps 2 ms; zero or a
    // negative value does not sleep.
    if (ns > 0) SDL_Delay(Uint32((ns + 999'999) / 1'000'000));
}

OffscreenPlatform::OffscreenPlatform(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

OffscreenPlatform::~OffscreenPlatform() {
    // The device goes before the renderer it draws with, and the renderer before the surface it
    // draws on.
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenPlatform::InitDevice(bool fullScreen) {
    window_.SetFullScreen(fullScreen);
    // The surface has the window's fixed size whatever fullScreen says; that flag is only recorded
    // in the null window.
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
