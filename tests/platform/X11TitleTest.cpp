// The window's title in both X11 title properties: the older WM_NAME in
// compound text (which taskbars of old show), _NET_WM_NAME in UTF-8.
#include <gtest/gtest.h>

#include "platform/sdl/X11Title.h"

#include <SDL.h>
// Xlib's macros (None, Bool, Status...) after the test framework's headers,
// whose names they would otherwise replace.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstring>

using namespace zelgara;

namespace {

const std::string kCaption = "ФЕРМА \"ЗЕЛГАРА\"";

TEST(X11Title, CompoundTextSwitchesToTheRightHalfItNeeds) {
    struct Case {
        const char* utf8;
        std::optional<std::string> compound;
    } cases[] = {
        {"Zelgara", std::string("Zelgara")},
        // Cyrillic from ISO 8859-5, switched in once.
        {"ФЕРМА \"ЗЕЛГАРА\"", std::string("\x1B-L\xC4\xB5\xC0\xBC\xB0 \"\xB7\xB5\xBB\xB3\xB0\xC0\xB0\"")},
        {"ёЁ №", std::string("\x1B-L\xF1\xA1 \xF0")},
        // Latin-1 is in use at the start; switched back after Cyrillic.
        {"é Я é", std::string("\xE9 \x1B-L\xCF \x1B-A\xE9")},
        // Neither half holds these.
        {"Ферма ұ", std::nullopt},
        {"€", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CompoundText(c.utf8), c.compound) << c.utf8;
}

// Needs an X server (run by CTest under Xvfb): the properties as the
// window system hands them to a taskbar.
TEST(X11Title, BothTitlePropertiesReadBackAsTheCaption) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "no X server (SDL_VIDEODRIVER=x11 under Xvfb)";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow(kCaption.c_str(), 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SetX11Title(window, kCaption);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    void* xlib = SDL_LoadObject("libX11.so.6");
    ASSERT_NE(xlib, nullptr);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetTextProperty = Status (*)(Display*, Window, XTextProperty*, Atom);
    using TextPropertyToList = int (*)(Display*, const XTextProperty*, char***, int*);
    using FreeStringList = void (*)(char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto getText = reinterpret_cast<GetTextProperty>(SDL_LoadFunction(xlib, "XGetTextProperty"));
    auto toList = reinterpret_cast<TextPropertyToList>(SDL_LoadFunction(xlib, "Xutf8TextPropertyToTextList"));
    auto freeList = reinterpret_cast<FreeStringList>(SDL_LoadFunction(xlib, "XFreeStringList"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
    ASSERT_TRUE(internAtom && getText && toList && freeList && xfree);
    Display* display = info.info.x11.display;

    for (const char* property : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
        SCOPED_TRACE(property);
        XTextProperty text{};
        ASSERT_NE(getText(display, info.info.x11.window, &text, internAtom(display, property, False)), 0);
        const std::string type = std::strcmp(property, "WM_NAME") == 0 || std::strcmp(property, "WM_ICON_NAME") == 0
                                     ? "COMPOUND_TEXT"
                                     : "UTF8_STRING";
        EXPECT_EQ(text.encoding, internAtom(display, type.c_str(), False));
        // Decoded the way Xlib decodes it for any client.
        char** list = nullptr;
        int count = 0;
        ASSERT_EQ(toList(display, &text, &list, &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(std::string(list[0]), kCaption);
        freeList(list);
        xfree(text.value);
    }
    SDL_UnloadObject(xlib);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
