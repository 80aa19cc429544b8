/*
 * Gives tests and the sim a Platform with no screen: the public fields are the controls, set to
 * make init fail, report a lost device or move the clock, and read to see the fatal errors raised.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/null/NullAudioDevice.h"
#include "platform/null/NullRenderDevice.h"
#include "platform/null/NullWindow.h"

#include <memory>
#include <vector>

namespace zelgara {

// A platform without a screen: the null window and renderer, a clock that
// only moves when told. Fatal errors are collected instead of shown.
class NullPlatform : public Platform {
public:
    // Without a device it uses its own null renderer; a given one is only pointed to and must stay
    // alive while the platform uses it.
    explicit NullPlatform(std::string dataFolder, RenderDevice* device = nullptr)
        : dataFolder_(std::move(dataFolder)), device_(device ? device : &nullDevice_) {}

    std::string DataFolder() override { return dataFolder_; }
    bool InitDevice(bool fullScreen) override {
        if (failInit) return false;
        window_.SetFullScreen(fullScreen);
        return true;
    }
    Window& GetWindow() override { return window_; }
    NullWindow& Input() { return window_; }
    RenderDevice& Device() override { return *device_; }
    AudioDevice& Audio() override { return audio; }
    bool HasVsync() const override { return true; }
    // Reports a loss once and then clears it.
    bool TakeDeviceLost() override {
        bool lost = deviceLost;
        deviceLost = false;
        return lost;
    }
    void ShowFatalError(const std::string& message) override { fatalErrors.push_back(message); }
    std::int64_t NowNanoseconds() override { return now; }
    // Sleeping only moves the clock, so waits return at once.
    void SleepNanoseconds(std::int64_t ns) override { now += ns; }

    bool failInit = false;
    bool deviceLost = false;
    std::int64_t now = 0;
    std::vector<std::string> fatalErrors;
    NullAudioDevice audio;

private:
    std::string dataFolder_;
    NullRenderDevice nullDevice_;
    RenderDevice* device_;
    NullWindow window_;
};

}  // namespace zelgara
