#pragma once

#include <cstdint>

namespace zelgara {

// Keys the game and its dialogs tell apart. Letters and digits come as
// characters through KeyPress; KeyDown carries one of these.
enum class Key : std::uint16_t {
    Unknown,
    Escape, Enter, Space, Tab, Backspace, Delete, Insert,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Shift, Control, Alt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Character,  // any other key that types a character (see `character`)
};

enum KeyModifier : std::uint8_t {
    kModShift = 1,
    kModAlt = 2,
    kModControl = 4,
};

enum class InputType : std::uint8_t {
    MouseMove,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    DoubleClick,
    Wheel,
    WindowClick,  // follows a left release inside the window
    KeyDown,
    KeyUp,
    KeyPress,  // a typed character
    Activate,
    Deactivate,
    Quit,
};

// One input event, with the mouse point in the game's 1024 x 768 space.
struct InputEvent {
    InputType type = InputType::MouseMove;
    int x = 0;
    int y = 0;
    int wheel = 0;               // wheel steps, positive away from the user
    Key key = Key::Unknown;
    char32_t character = 0;      // KeyPress; for Key::Character also on KeyDown/KeyUp
    std::uint8_t modifiers = 0;  // KeyModifier bits
};

}  // namespace zelgara
