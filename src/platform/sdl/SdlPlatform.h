#pragma once

#include "platform/Platform.h"
#include "platform/null/NullAudioDevice.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlWindow.h"

#include <memory>

namespace zelgara {

// The data folder of the running program (see FindDataFolder), absolute.
std::string ProgramDataFolder();

// The real platform: an SDL window with its renderer.
class SdlPlatform : public Platform {
public:
    // The archives are looked up once, here (see FindDataFolder), and kept
    // as an absolute path so that changing the working directory later
    // does not lose them. `dataFolder` overrides the lookup when not empty.
    explicit SdlPlatform(std::string dataFolder = {});
    ~SdlPlatform() override;

    std::string DataFolder() override { return dataFolder_; }
    bool InitDevice(bool fullScreen) override;
    Window& GetWindow() override { return *window_; }
    RenderDevice& Device() override;
    AudioDevice& Audio() override { return audio_; }
    bool HasVsync() const override { return window_ && window_->HasVsync(); }
    bool TakeDeviceLost() override { return window_ && window_->TakeDeviceLost(); }
    void ShowFatalError(const std::string& message) override { zelgara::ShowFatalError(message); }
    std::int64_t NowNanoseconds() override;
    void SleepNanoseconds(std::int64_t ns) override;

private:
    std::string dataFolder_;
    SdlAudioDevice audio_;
    std::unique_ptr<SdlWindow> window_;
};

// A headless platform that still draws: the null window with SDL's software
// renderer on a 1024 x 768 surface, for screenshots without a display.
class OffscreenPlatform : public Platform {
public:
    explicit OffscreenPlatform(std::string dataFolder);
    ~OffscreenPlatform() override;

    std::string DataFolder() override { return dataFolder_; }
    bool InitDevice(bool fullScreen) override;
    Window& GetWindow() override { return window_; }
    NullWindow& Input() { return window_; }
    RenderDevice& Device() override;
    AudioDevice& Audio() override { return audio_; }
    NullAudioDevice& Sounds() { return audio_; }
    SdlRenderDevice* SdlDevice() { return device_.get(); }
    bool HasVsync() const override { return true; }
    bool TakeDeviceLost() override { return false; }
    void ShowFatalError(const std::string& message) override;
    std::int64_t NowNanoseconds() override { return now_; }
    void SleepNanoseconds(std::int64_t ns) override { now_ += ns; }

private:
    std::string dataFolder_;
    NullWindow window_;
    NullAudioDevice audio_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::int64_t now_ = 0;
};

}  // namespace zelgara
