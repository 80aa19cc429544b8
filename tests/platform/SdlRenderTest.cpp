// Draws through the real SDL backend (software renderer, no display) into
// the offscreen 1024 x 768 target and checks the pixels that come back.
#include "platform/BitmapFont.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace zelgara;

namespace {

class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        device_ = std::make_unique<SdlRenderDevice>(renderer_);
    }
    void TearDown() override {
        device_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_Quit();
    }

    static Color At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::uint8_t* p = &px[(std::size_t(y) * 1024 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
};

void ExpectNear(Color got, Color want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(SdlRenderTest, FramesColoursBlendingAndText) {
    // Two 2 x 2 frames side by side: red, then blue.
    ImageData sheet;
    sheet.width = 4;
    sheet.height = 2;
    sheet.patternWidth = sheet.patternHeight = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            bool red = x < 2;
            sheet.rgba.insert(sheet.rgba.end(), {std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255), 255});
        }
    ImageList images(*device_);
    const Image* img = images.Add(sheet, "sheet.image");

    // A font whose only glyph 'A' is a solid white 6 x 20 cell.
    ImageData glyphs;
    glyphs.width = glyphs.patternWidth = 8;
    glyphs.height = glyphs.patternHeight = 20;
    glyphs.rgba.assign(8 * 20 * 4, 255);
    auto font = BitmapFont::Parse(R"(<font height="20" ascent="16">
        <glyph code="65" x="0" y="0" w="6" h="20" ox="0" oy="0" adv="8"/></font>)");
    ASSERT_TRUE(font);
    font->SetGlyphImage(images.Add(glyphs, "glyphs.image"));

    Canvas canvas(*device_);
    auto pixels = device_->RenderOffscreen(
        [&] {
            DrawParams big;
            big.scaleX = big.scaleY = 10;
            canvas.DrawImage(*img, 1, 100, 100, big);  // blue, 20 x 20 at (100, 100)
            canvas.FillRect({200, 100, 40, 40}, Color::White());
            DrawParams half;
            half.scaleX = half.scaleY = 20;
            half.color = {255, 255, 255, 128};
            canvas.DrawImage(*img, 0, 200, 100, half);  // red at half alpha over white
            canvas.FillRect({300, 100, 20, 20}, {100, 100, 100, 255});
            canvas.FillRect({300, 100, 20, 20}, {100, 50, 0, 255}, BlendMode::Additive);
            DrawText(canvas, *font, "AA", 400, 100, {255, 0, 0, 255}, {0, 0, 255, 255});
            canvas.PushClip({500, 100, 510, 110});
            canvas.FillRect({490, 90, 40, 40}, Color::White());
            canvas.PopClip();
            canvas.Flush();
        },
        Color::Black());
    ASSERT_EQ(pixels.size(), 1024u * 768 * 4);

    ExpectNear(At(pixels, 110, 110), {0, 0, 255, 255}, 2, "frame 1 is blue");
    ExpectNear(At(pixels, 95, 95), {0, 0, 0, 255}, 0, "nothing outside the frame");
    ExpectNear(At(pixels, 220, 120), {255, 127, 127, 255}, 3, "alpha-modulated red over white");
    ExpectNear(At(pixels, 310, 110), {200, 150, 100, 255}, 2, "additive");
    Color top = At(pixels, 402, 101), bottom = At(pixels, 402, 118);
    EXPECT_GT(top.r, 200) << "text starts red";
    EXPECT_GT(bottom.b, 200) << "and ends blue";
    ExpectNear(At(pixels, 409, 110), {127, 0, 127, 255}, 20, "second letter, mid-gradient");
    ExpectNear(At(pixels, 406, 110), {0, 0, 0, 255}, 0, "spacing between letters");
    ExpectNear(At(pixels, 505, 105), {255, 255, 255, 255}, 0, "inside the clip");
    ExpectNear(At(pixels, 495, 95), {0, 0, 0, 255}, 0, "outside the clip");
}

// The software renderer draws a turned picture from a turned copy of it:
// the picture must land where the turn puts it, take nothing from the
// neighbouring frame, keep its place in the drawing order, and a picture
// turned by almost nothing is drawn as it is.
TEST_F(SdlRenderTest, TurnedPicturesLandWhereTheTurnPutsThem) {
    // Frame 0: 16 x 8, left half red, right half blue; frame 1 beside it green.
    ImageData sheet;
    sheet.width = 32;
    sheet.height = 8;
    sheet.patternWidth = 16;
    sheet.patternHeight = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool green = x >= 16, red = x < 8;
            sheet.rgba.insert(sheet.rgba.end(), {std::uint8_t(red ? 255 : 0), std::uint8_t(green ? 255 : 0),
                                                 std::uint8_t(!red && !green ? 255 : 0), 255});
        }
    ImageList images(*device_);
    const Image* img = images.Add(sheet, "sheet.image");
    Canvas canvas(*device_);
    auto pixels = device_->RenderOffscreen(
        [&] {
            DrawParams p;
            p.rotate = true;
            p.scaleX = p.scaleY = 3;  // 48 x 24 on the screen
            p.angle = float(M_PI / 2);  // a quarter turn: the left half goes up
            canvas.DrawImage(*img, 0, 300 - 24, 300 - 12, p);
            p.angle = 0.01f;  // a hair off upright
            canvas.DrawImage(*img, 0, 600 - 24, 300 - 12, p);
            p.angle = float(M_PI / 2);
            p.blend = BlendMode::Additive;
            canvas.DrawImage(*img, 0, 300 - 24, 500 - 12, p);
            // Drawn after the turned picture, over its lower end.
            canvas.FillRect({280, 330, 40, 10}, Color::White());
            canvas.Flush();
        },
        Color::Black());
    ASSERT_EQ(pixels.size(), 1024u * 768 * 4);
    ExpectNear(At(pixels, 300, 288), {255, 0, 0, 255}, 10, "left half, turned up");
    ExpectNear(At(pixels, 300, 278), {255, 0, 0, 255}, 10, "near its turned end");
    ExpectNear(At(pixels, 300, 312), {0, 0, 255, 255}, 10, "right half, turned down");
    ExpectNear(At(pixels, 318, 300), {0, 0, 0, 255}, 0, "where the unturned picture would reach");
    ExpectNear(At(pixels, 300, 335), {255, 255, 255, 255}, 0, "what is drawn later lies on top");
    ExpectNear(At(pixels, 588, 300), {255, 0, 0, 255}, 10, "almost upright: left stays left");
    ExpectNear(At(pixels, 612, 300), {0, 0, 255, 255}, 10, "and right stays right");
    ExpectNear(At(pixels, 300, 488), {255, 0, 0, 255}, 10, "additive, turned the same way");
    for (int y = 250; y < 550; ++y)
        for (int x = 250; x < 650; ++x) {
            const Color c = At(pixels, x, y);
            ASSERT_FALSE(c.g > 40 && c.g > c.r + 40 && c.g > c.b + 40)
                << "the green frame beside it bled in at " << x << "," << y;
        }
}


// In a full screen the 1024 x 768 picture is scaled into a letterbox. A
// mirrored or flipped picture must cover exactly the pixels the same
// picture covers unturned, on wide screens, tall ones and unscaled, whether
// the renderer keeps the picture's pixels (small frames) or not (the
// tutorial's bubble).
TEST(SdlLetterboxTest, MirroredAndFlippedPicturesKeepTheirPlace) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A picture red in its left quarter and top quarter, blue elsewhere, its
    // top row half see-through (so it is blended, as the bubble is).
    auto picture = [](int w, int h) {
        ImageData image;
        image.width = image.patternWidth = w;
        image.height = image.patternHeight = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool red = x < w / 4 || y < h / 4;
                image.rgba.insert(image.rgba.end(), {std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255),
                                                     std::uint8_t(y == 0 ? 128 : 255)});
            }
        return image;
    };
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        double redX = 0, redY = 0;  // centre of the red pixels
    };
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{1920, 1080}, Screen{1600, 900}, Screen{1280, 1024}, Screen{1024, 768}}) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1024, 768), 0);
        {
            SdlRenderDevice device(renderer);
            ImageList images(device);
            const Image* bubble = images.Add(picture(164, 126), "bubble.image");
            const Image* small = images.Add(picture(32, 16), "small.image");
            Canvas canvas(device);
            auto draw = [&](const Image& image, bool mirror, bool flip) {
                device.BeginFrame(Color::Black());
                DrawParams p;
                p.mirror = mirror;
                p.flip = flip;
                p.scaleX = p.scaleY = 2;  // as the game's pictures are drawn at their size, and larger
                canvas.DrawImage(image, 0, 150, 280, p);
                canvas.Flush();
                device.EndFrame();
                Box box;
                long reds = 0;
                const auto* px = static_cast<const std::uint8_t*>(surface->pixels);
                for (int y = 0; y < screen.height; ++y)
                    for (int x = 0; x < screen.width; ++x) {
                        const std::uint8_t* p4 = px + std::size_t(y) * surface->pitch + std::size_t(x) * 4;
                        if (p4[0] < 100 && p4[2] < 100) continue;
                        box.left = std::min(box.left, x);
                        box.right = std::max(box.right, x);
                        box.top = std::min(box.top, y);
                        box.bottom = std::max(box.bottom, y);
                        if (p4[0] > 200 && p4[2] < 50) {
                            box.redX += x;
                            box.redY += y;
                            ++reds;
                        }
                    }
                if (reds > 0) {
                    box.redX /= double(reds);
                    box.redY /= double(reds);
                }
                return box;
            };
            for (const Image* image : {bubble, small}) {
                SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height) + ", " +
                             (image == bubble ? "large picture" : "small frame"));
                const Box plain = draw(*image, false, false);
                ASSERT_GE(plain.right, plain.left) << "the picture shows";
                const double midX = (plain.left + plain.right) / 2.0, midY = (plain.top + plain.bottom) / 2.0;
                struct Turn {
                    bool mirror, flip;
                    const char* name;
                } turns[] = {{true, false, "mirrored"}, {false, true, "flipped"}, {true, true, "mirrored and flipped"}};
                for (const Turn& turn : turns) {
                    SCOPED_TRACE(turn.name);
                    const Box b = draw(*image, turn.mirror, turn.flip);
                    EXPECT_NEAR(b.left, plain.left, 1);
                    EXPECT_NEAR(b.right, plain.right, 1);
                    EXPECT_NEAR(b.top, plain.top, 1);
                    EXPECT_NEAR(b.bottom, plain.bottom, 1);
                    // The red corner turns round with the picture.
                    EXPECT_NEAR(b.redX, turn.mirror ? 2 * midX - plain.redX : plain.redX, 1.5);
                    EXPECT_NEAR(b.redY, turn.flip ? 2 * midY - plain.redY : plain.redY, 1.5);
                }
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Quit();
}

}  // namespace

namespace {

TEST_F(SdlRenderTest, UnchangedFramesAreNotPresentedAgain) {
    device_->SetSkipUnchangedFrames(true);
    Canvas canvas(*device_);
    auto frame = [&](float x) {
        device_->BeginFrame(Color::Black());
        canvas.FillRect({x, 10, 20, 20}, Color::White());
        canvas.Flush();
        device_->EndFrame();
        return device_->Presented();
    };
    EXPECT_TRUE(frame(10));   // the first frame always shows
    EXPECT_FALSE(frame(10));  // the same picture again
    EXPECT_TRUE(frame(11));   // something moved
    device_->ForceRedraw();   // the window was exposed
    EXPECT_TRUE(frame(11));
    int shown = 0;
    for (int i = 0; i < 120; ++i) shown += frame(11);
    EXPECT_EQ(shown, 2);  // a still picture is still shown once a second
    // What is presented is what was drawn: the white square at x 11.
    std::uint32_t px[2];
    SDL_Rect two{10, 15, 2, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, &two, SDL_PIXELFORMAT_RGBA32, px, 8), 0);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[1] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

namespace {

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirGlRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlWindow::IsSoftwareRasteriser(c.renderer), c.software) << (c.renderer ? c.renderer : "(none)");
}

TEST(RendererChoice, TheEnvironmentOverridesOnlyWithAKnownWord) {
    struct Case {
        const char* value;
        SdlWindow::RendererChoice choice;
    };
    const Case cases[] = {
        {"gl", SdlWindow::RendererChoice::Gl},
        {"software", SdlWindow::RendererChoice::Software},
        {"GL2", SdlWindow::RendererChoice::Automatic},
        {nullptr, SdlWindow::RendererChoice::Automatic},
    };
    for (const Case& c : cases) {
        if (c.value)
            setenv("ZELGARA_RENDERER", c.value, 1);
        else
            unsetenv("ZELGARA_RENDERER");
        EXPECT_EQ(SdlWindow::ChoiceFromEnvironment(), c.choice) << (c.value ? c.value : "(unset)");
    }
    unsetenv("ZELGARA_RENDERER");
}

}  // namespace
