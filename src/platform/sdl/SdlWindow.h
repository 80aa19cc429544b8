#pragma once

#include "platform/Window.h"
#include "platform/null/NullWindow.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace zelgara {

class SdlRenderDevice;

// The main window on SDL: a 1024 x 768 logical picture, windowed or desktop
// full screen, letterboxed into whatever size the window has; the mouse
// arrives in the 1024 x 768 space either way. The window can be resized
// (down to half the picture) and maximised, and opens at a size that fits
// the desktop's usable area.
class SdlWindow : public Window {
public:
    // Returns nullptr (and `error`) when no window or renderer can be made.
    static std::unique_ptr<SdlWindow> Create(bool fullScreen, std::string& error);
    ~SdlWindow() override;

    bool PollEvent(InputEvent& event) override;
    bool IsFullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override;
    void RegisterCursor(int number, const CursorData& cursor) override;
    void SetCursor(int number) override;
    int CurrentCursor() const override { return cursor_; }
    void MousePosition(int& x, int& y) const override;
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    void SetTextInput(bool on) override;
    // The picture the desktop shows for the window (title bar, task switcher).
    void SetIcon(const ImageData& icon);

    SdlRenderDevice& Device() { return *device_; }
    SDL_Window* Handle() const { return window_; }
    // Whether presenting waits for the display's refresh.
    bool HasVsync() const { return vsync_; }
    // True once after the renderer reported that its textures were lost.
    bool TakeDeviceLost() {
        bool lost = deviceLost_;
        deviceLost_ = false;
        return lost;
    }

    // How the window's pictures are made.
    enum class RendererChoice { Automatic, Gl, Software };
    // ZELGARA_RENDERER=gl or software; anything else (or nothing) is Automatic.
    static RendererChoice ChoiceFromEnvironment();
    // Whether an OpenGL renderer string names a software rasteriser.
    static bool IsSoftwareRasteriser(const char* glRenderer);

    // The smallest window: half the picture each way.
    static constexpr int kMinWidth = kWidth / 2, kMinHeight = kHeight / 2;
    // The window's inner size for a desktop area of this size, less the
    // window's frame: the whole picture where it fits, else the largest
    // size of its shape that does, never below the smallest window.
    static void FittedSize(int areaWidth, int areaHeight, int frameWidth, int frameHeight, int& width,
                           int& height);

private:
    SdlWindow() = default;
    void Translate(const SDL_Event& e);
    // The window and its renderer as chosen; false (and `error`) when none
    // can be made.
    bool MakeWindowAndRenderer(bool fullScreen, RendererChoice choice, std::string& error);
    // Sizes the (windowed) window to fit the usable area of its display and
    // centres it there, frame included.
    void FitWindowed();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::map<int, SDL_Cursor*> cursors_;
    std::deque<InputEvent> pending_;
    bool fullScreen_ = false;
    bool vsync_ = false;
    bool deviceLost_ = false;
    int cursor_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
};

// A message box for fatal start-up errors; also printed to standard error,
// since there may be no display to show it on.
void ShowFatalError(const std::string& message);

}  // namespace zelgara
