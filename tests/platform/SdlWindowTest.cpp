// The window on SDL's headless video driver: the size it opens at for a
// desktop, the smallest size, and the mouse mapped into the 1024 x 768
// picture however the window is sized.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zelgara;

namespace {

TEST(SdlWindowSize, TheWindowFitsTheDesktopsUsableArea) {
    struct Case {
        int areaW, areaH, frameW, frameH, w, h;
        const char* what;
    } cases[] = {
        {1920, 1050, 8, 36, 1024, 768, "a large desktop: the whole picture"},
        {1366, 740, 2, 30, 946, 710, "a laptop under its panel: the frame fits too"},
        {1280, 1024, 8, 36, 1024, 768, "tall enough"},
        {1024, 768, 0, 0, 1024, 768, "exactly the picture, no frame"},
        {1024, 768, 8, 36, 976, 732, "the picture's size with a frame"},
        {640, 480, 8, 36, 592, 444, "a small screen"},
        {600, 420, 8, 36, 512, 384, "never below half"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        SdlWindow::FittedSize(c.areaW, c.areaH, c.frameW, c.frameH, w, h);
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

TEST(SdlWindowMouse, ClicksLandOnTheSamePointOfThePictureAtAnySize) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    auto window = SdlWindow::Create(false, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_TRUE(SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_RESIZABLE);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window->Handle(), &minW, &minH);
    EXPECT_EQ(minW, 512);
    EXPECT_EQ(minH, 384);
    InputEvent ev;
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1024, 768}, Size{800, 500}, Size{512, 384}, Size{1600, 900}, Size{700, 900}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        SDL_SetWindowSize(window->Handle(), size.w, size.h);
        SDL_PumpEvents();
        while (window->PollEvent(ev)) {
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window->Handle(), &w, &h);
        ASSERT_EQ(w, size.w);
        ASSERT_EQ(h, size.h);
        // The picture, letterboxed: scaled to fit, centred.
        const double scale = std::min(w / 1024.0, h / 768.0);
        const double left = (w - 1024 * scale) / 2, top = (h - 768 * scale) / 2;
        struct Point {
            int x, y;
        };
        for (const Point p : {Point{0, 0}, Point{512, 384}, Point{1023, 767}, Point{300, 600}}) {
            // A press in the middle of the window pixel that shows the
            // picture's point.
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_RIGHT;
            e.button.state = SDL_PRESSED;
            e.button.clicks = 1;
            e.button.windowID = SDL_GetWindowID(window->Handle());
            e.button.x = int(std::floor(left + (p.x + 0.5) * scale));
            e.button.y = int(std::floor(top + (p.y + 0.5) * scale));
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            ASSERT_TRUE(window->PollEvent(ev));
            EXPECT_EQ(ev.type, InputType::RightDown);
            // SDL maps a window pixel by its corner, through a margin it
            // rounds to whole pixels: within a game pixel of the point when
            // the picture is enlarged, within two when it is shrunk.
            const int slack = scale < 1 ? 2 : 1;
            EXPECT_NEAR(ev.x, p.x, slack);
            EXPECT_NEAR(ev.y, p.y, slack);
            // To the end of what SDL has queued, as the frame loop goes.
            while (window->PollEvent(ev)) {
            }
        }
    }
    window.reset();
    SDL_Quit();
}

}  // namespace
