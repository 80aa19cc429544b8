/*
 * Declares a Window with no screen that holds its state in plain fields. Events queued by Push
 * come back one at a time, oldest first, through PollEvent. The full-screen, cursor, clipboard and
 * text-input settings are just stored, so tests can read back what the game asked for.
 */
#pragma once

#include "platform/Window.h"

#include <deque>
#include <set>
#include <string>

namespace zelgara {

// A window without a screen. Tests and the sim push events into it.
class NullWindow : public Window {
public:
    void Push(const InputEvent& event) { events_.push_back(event); }

    bool PollEvent(InputEvent& event) override;
    bool IsFullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    void RegisterCursor(int number, const CursorData& cursor) override;
    void SetCursor(int number) override;
    int CurrentCursor() const override { return cursor_; }
    void MousePosition(int& x, int& y) const override {
        x = mouseX_;
        y = mouseY_;
    }
    std::string ClipboardText() const override { return clipboard_; }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    // Counts distinct registered numbers, so registering the same number twice counts once.
    int CursorCount() const { return static_cast<int>(cursors_.size()); }
    void SetTextInput(bool on) override { textInput_ = on; }
    bool TextInput() const { return textInput_; }

private:
    // Filled by Push at the back and drained by PollEvent from the front.
    std::deque<InputEvent> events_;
    std::set<int> cursors_;
    bool fullScreen_ = true;
    bool textInput_ = false;
    int cursor_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    std::string clipboard_;
};

}  // namespace zelgara
