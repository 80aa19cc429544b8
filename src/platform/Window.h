#pragma once

#include "platform/ImageData.h"
#include "platform/InputEvent.h"

#include <string>

namespace zelgara {

// The game's one window: display mode, cursors and input. The SDL backend
// is a real window; the null backend is driven by tests and the sim.
class Window {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The system's text (I-beam) cursor, known without being registered.
    static constexpr int kTextCursor = -4;

    virtual ~Window() = default;

    // Next pending event, in the order they arrived; false when none.
    virtual bool PollEvent(InputEvent& event) = 0;

    virtual bool IsFullScreen() const = 0;
    // Desktop full screen with the picture letterboxed, or a centred window.
    virtual void SetFullScreen(bool fullScreen) = 0;

    // Cursor n of the game's cursor set; an unknown number is ignored.
    virtual void RegisterCursor(int number, const CursorData& cursor) = 0;
    virtual void SetCursor(int number) = 0;
    virtual int CurrentCursor() const = 0;

    // The mouse position in the game's 1024 x 768 space.
    virtual void MousePosition(int& x, int& y) const = 0;

    // The system clipboard's text (UTF-8), for the dialogs' edit boxes.
    virtual std::string ClipboardText() const { return {}; }
    virtual void SetClipboardText(const std::string& /*text*/) {}

    // Typed text (with the system's input methods) arrives only while this
    // is on; it starts off.
    virtual void SetTextInput(bool /*on*/) {}
};

}  // namespace zelgara
