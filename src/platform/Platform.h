#pragma once

#include "platform/AudioDevice.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>

namespace zelgara {

// What the main window needs from the machine: the data folder, the window
// with its renderer, message boxes and the clock. The SDL platform is the
// real one; tests and the scenario tool use headless ones.
class Platform {
public:
    virtual ~Platform() = default;

    // The folder of the media archives, ending in a separator.
    virtual std::string DataFolder() = 0;
    // Brings up the window and its renderer; false when it cannot.
    virtual bool InitDevice(bool fullScreen) = 0;
    virtual Window& GetWindow() = 0;
    virtual RenderDevice& Device() = 0;
    // Where sounds play (exists before the window does).
    virtual AudioDevice& Audio() = 0;
    // Whether presenting waits for the display (so the loop need not sleep).
    virtual bool HasVsync() const = 0;
    // True when the renderer lost its textures since the last call, so that
    // they must be made again from their sources.
    virtual bool TakeDeviceLost() = 0;

    virtual void ShowFatalError(const std::string& message) = 0;

    virtual std::int64_t NowNanoseconds() = 0;
    virtual void SleepNanoseconds(std::int64_t ns) = 0;
};

}  // namespace zelgara
