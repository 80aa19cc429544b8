/*
 * Wraps a TControlEngine that draws through a canvas on the null render device and owns a null
 * window, and turns test calls into InputEvent values passed to engine.HandleEvent. The mouse
 * helpers fill in the type and position. The key helpers fill in the key, modifiers and character.
 * Each helper returns what the engine reports about handling the event. AddForm and AddTo build
 * controls in code, under the root or under any parent, and name and place each one before
 * returning it.
 */
#pragma once

// A dialog engine on the null renderer with helpers that feed it the
// window's events, for the control tests.
#include "gui/ACtrlButtons.h"
#include "gui/ACtrlCheckBoxes.h"
#include "gui/ACtrlDropPanels.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlLabels.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ACtrlSliders.h"
#include "gui/ControlEngine.h"
#include "platform/null/NullRenderDevice.h"
#include "platform/null/NullWindow.h"

namespace zelgara::test {

// Members are built in the order they are declared, so the device must come before the canvas that
// takes it, and the canvas and window must come before the engine that takes both.
struct GuiRig {
    NullRenderDevice device;
    Canvas canvas{device};
    NullWindow window;
    TControlEngine engine{canvas, &window};

    bool Send(InputType type, int x = 0, int y = 0, std::uint8_t mods = 0) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.modifiers = mods;
        return engine.HandleEvent(e);
    }
    bool Move(int x, int y) { return Send(InputType::MouseMove, x, y); }
    bool Down(int x, int y) { return Send(InputType::LeftDown, x, y); }
    bool Up(int x, int y) { return Send(InputType::LeftUp, x, y); }
    // Move there, press, release and the window's click, as the desktop sends them.
    bool Click(int x, int y) {
        Move(x, y);
        // Only the press's result is returned, because the move, the release and the window click
        // can be ignored or consumed without changing it.
        bool consumed = Down(x, y);
        Up(x, y);
        Send(InputType::WindowClick, x, y);
        return consumed;
    }
    bool Wheel(int x, int y, int steps) {
        InputEvent e;
        e.type = InputType::Wheel;
        e.x = x;
        e.y = y;
        e.wheel = steps;
        return engine.HandleEvent(e);
    }
    bool KeyDown(Key key, std::uint8_t mods = 0, char32_t character = 0) {
        InputEvent e;
        e.type = InputType::KeyDown;
        e.key = key;
        e.modifiers = mods;
        e.character = character;
        return engine.HandleEvent(e);
    }
    bool Type(std::u32string_view text) {
        bool consumed = true;
        for (char32_t c : text) {
            InputEvent e;
            e.type = InputType::KeyPress;
            e.character = c;
            // HandleEvent is called before the && so that every character is still sent after one
            // goes unhandled; the result is true only if all were handled, and an empty text gives
            // true.
            consumed = engine.HandleEvent(e) && consumed;
        }
        return consumed;
    }

    // A form added to the root by code, at a place and size.
    template <class T = TAForm>
    T& AddForm(const std::string& name, int left, int top, int width, int height) {
        T& form = engine.Root().Add<T>();
        form.SetName(name);
        form.SetBounds(left, top, width, height);
        return form;
    }
    template <class T>
    T& AddTo(TWControl& parent, const std::string& name, int left, int top, int width, int height) {
        T& c = parent.Add<T>();
        c.SetName(name);
        c.SetBounds(left, top, width, height);
        return c;
    }
};

}  // namespace zelgara::test
