/*
 * Gives an X11 window its title through Xlib, looked up at run time in the library SDL uses.
 * CompoundText turns the UTF-8 title into compound text, switching between the Latin-1 and
 * Cyrillic right halves with escape sequences, for the older WM_NAME properties; the UTF-8
 * properties are always set as well. On any other window system, or without those Xlib functions,
 * nothing is done.
 */
#include "platform/sdl/X11Title.h"

#include "platform/Text1251.h"

#include <SDL_syswm.h>

#include <cstring>

namespace zelgara {

std::optional<std::string> CompoundText(std::string_view utf8) {
    // Escape sequences that put a character set's right half in use.
    static constexpr char kLatin1[] = "\x1B-A", kCyrillic[] = "\x1B-L";
    std::string out;
    // An escape is written only when the set changes: "éФé" becomes é, ESC-L, 0xC4, ESC-A, 0xE9.
    const char* right = kLatin1;  // what compound text starts with
    auto use = [&](const char* set) {
        if (right == set) return;
        out += set;
        right = set;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = NextCodepoint(utf8, pos);
        // ASCII, tab and newline pass through whatever right half is in use.
        if ((c >= 0x20 && c < 0x7F) || c == U'\t' || c == U'\n') {
            out += char(c);
        } else if (c >= 0xA0 && c <= 0xFF) {
            use(kLatin1);
            out += char(c);
        } else if ((c >= 0x401 && c <= 0x45F && c != 0x40D && c != 0x450 && c != 0x45D) || c == 0x2116) {
            use(kCyrillic);
            out += char(c == 0x2116 ? 0xF0 : c - 0x360);  // U+0401 is 0xA1 ... U+045F is 0xFF; № is 0xF0
        } else {
            // Any other code point makes the whole title unusable, and then only the UTF-8
            // properties are set.
            return std::nullopt;
        }
    }
    return out;
}

namespace {

// The few Xlib calls needed, taken from the library SDL itself loads, so
// that the game does not link against it.
struct Xlib {
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    using Flush = int (*)(Display*);
    void* library = nullptr;
    InternAtom internAtom = nullptr;
    ChangeProperty changeProperty = nullptr;
    Flush flush = nullptr;

    // A missing library or function leaves its pointer null, and Ready() then stops SetX11Title.
    Xlib() {
        library = SDL_LoadObject("libX11.so.6");
        if (!library) return;
        internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(library, "XInternAtom"));
        changeProperty = reinterpret_cast<ChangeProperty>(SDL_LoadFunction(library, "XChangeProperty"));
        flush = reinterpret_cast<Flush>(SDL_LoadFunction(library, "XFlush"));
    }
    ~Xlib() {
        if (library) SDL_UnloadObject(library);
    }
    bool Ready() const { return internAtom && changeProperty && flush; }
};

}  // namespace

void SetX11Title(SDL_Window* window, const std::string& utf8) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_VERSION must fill info.version before SDL_GetWindowWMInfo will answer.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Xlib x;
    if (!x.Ready()) return;
    Display* display = info.info.x11.display;
    const Window w = info.info.x11.window;
    auto set = [&](const char* property, const char* type, const std::string& bytes) {
        x.changeProperty(display, w, x.internAtom(display, property, False), x.internAtom(display, type, False), 8,
                         PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    };
    const std::optional<std::string> compound = CompoundText(utf8);
    // Each property is replaced as 8-bit data, interning its name and type atoms on each call.
    if (compound)
        for (const char* property : {"WM_NAME", "WM_ICON_NAME"}) set(property, "COMPOUND_TEXT", *compound);
    for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) set(property, "UTF8_STRING", utf8);
    // Flushed before the Xlib struct unloads the library at the end of this function.
    x.flush(display);
}

}  // namespace zelgara
