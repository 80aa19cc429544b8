#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace zelgara {

// The window's title as the X Window System's older property WM_NAME
// carries it: compound text, that is ASCII with the Latin-1 or the
// Cyrillic (ISO 8859-5) right half switched in where needed. Empty when the
// title has a character neither holds.
std::optional<std::string> CompoundText(std::string_view utf8);

// Sets both title properties of an X11 window, and the icon names beside
// them: WM_NAME and WM_ICON_NAME in compound text (SDL writes the title's
// UTF-8 bytes there as if they were Latin-1, which a taskbar reading only
// those shows as mojibake), _NET_WM_NAME and _NET_WM_ICON_NAME in UTF-8.
// Does nothing on other video drivers, or where libX11 cannot be loaded.
void SetX11Title(SDL_Window* window, const std::string& utf8);

}  // namespace zelgara
