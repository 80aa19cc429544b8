// Drawing: what is skipped by the clip rectangle, the quad of a particle,
// its frame, colour and blending, the drawing order, and single pixels for
// effects without a picture.
#include "ParticleTestKit.h"

#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

// One particle, standing still at `at`, drawn once.
std::vector<RecordingDevice::Quad> DrawOne(Elements changes, PointF at, float dx = 0, float dy = 0) {
    Rig rig;
    // A fresh Rig per call. Effect elements not in changes come from the kit's defaults.
    TXParticleSystem* s = rig.Start(std::move(changes), at);
    EXPECT_NE(s, nullptr);
    rig.manager.Update(kTick);
    // EXPECT rather than ASSERT, so a wrong count still draws and the caller's own size check
    // reports it.
    EXPECT_EQ(rig.manager.LiveCount(), 1);
    return rig.Draw(dx, dy);
}

TEST(ParticleRender, TheClipRectangleHidesParticlesWhollyOutsideIt) {
    // Frames are 32 x 16, so a particle's box reaches 16 across and 8 down.
    const char* kBox = R"(<cliprect left="100" top="100" right="200" bottom="200"/>)";
    struct Case {
        const char* cliprect;
        PointF at;
        float dx, dy;
        bool drawn;
    } cases[] = {
        {"", {1000, 760}, 0, 0, true},
        {R"(<cliprect left="0" top="0" right="0" bottom="0"/>)", {5, 5}, 0, 0, true},
        {kBox, {150, 150}, 0, 0, true},
        {kBox, {50, 150}, 0, 0, false},
        {kBox, {90, 150}, 0, 0, true},    // box 74..106 reaches in
        {kBox, {216, 150}, 0, 0, true},   // box starts on the right edge
        {kBox, {217, 150}, 0, 0, false},
        {kBox, {150, 95}, 0, 0, true},
        {kBox, {150, 209}, 0, 0, false},
        {kBox, {50, 150}, 100, 0, true},  // the offset counts
        {kBox, {150, 150}, 0, 200, false},
        {R"(<cliprect left="500" top="0" right="100" bottom="0"/>)", {600, 300}, 0, 0, true},
        {R"(<cliprect left="500" top="0" right="100" bottom="0"/>)", {450, 300}, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto quads = DrawOne({{"cliprect", c.cliprect}}, c.at, c.dx, c.dy);
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.cliprect << " at " << c.at.x << "," << c.at.y;
        if (c.drawn) {
            // The quad is centred on the particle's position plus the draw offset.
            EXPECT_FLOAT_EQ(quads[0].CenterX(), c.at.x + c.dx);
            EXPECT_FLOAT_EQ(quads[0].CenterY(), c.at.y + c.dy);
        }
    }
}

TEST(ParticleRender, TheQuadIsTheFrameTimesTheScaleRotatedAboutItsCentre) {
    const Elements scaled = {
        {"scale", R"(<scale rnd="0"><start x="2" y="1"/><mid x="2" y="1"/><end x="2" y="1"/></scale>)"},
        {"texture", R"(<texture image="particles" pattern="5"/>)"},
        {"anim", R"(<anim frameend="5"/>)"}};
    auto flat = DrawOne(scaled, {300, 200});
    ASSERT_EQ(flat.size(), 1u);
    // A 32 x 16 frame times scale (2, 1) gives 64 x 16 centred on (300, 200), so x runs 268..332
    // and y 192..208.
    EXPECT_FLOAT_EQ(flat[0].MinX(), 268);
    EXPECT_FLOAT_EQ(flat[0].MaxX(), 332);
    EXPECT_FLOAT_EQ(flat[0].MinY(), 192);
    EXPECT_FLOAT_EQ(flat[0].MaxY(), 208);
    // Frame 5 of a 4 x 2 sheet: second column, second row.
    EXPECT_FLOAT_EQ(flat[0].v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(flat[0].v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(flat[0].v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(flat[0].v[2].v, 1.0f);

    Elements turned = scaled;
    // A quarter turn swaps the extents: 16 across (292..308) and 64 down (168..232).
    turned["spin"] = R"(<spin min="90" max="90"/>)";  // the angle starts at the spin
    auto quarter = DrawOne(turned, {300, 200});
    ASSERT_EQ(quarter.size(), 1u);
    // EXPECT_NEAR because the turned corners come through sine and cosine and carry float error.
    EXPECT_NEAR(quarter[0].MinX(), 292, 1e-3);
    EXPECT_NEAR(quarter[0].MaxX(), 308, 1e-3);
    EXPECT_NEAR(quarter[0].MinY(), 168, 1e-3);
    EXPECT_NEAR(quarter[0].MaxY(), 232, 1e-3);
}

TEST(ParticleRender, ColourModulatesThePictureInTheEffectsBlendMode) {
    struct Case {
        const char* drawfx;
        BlendMode blend;
        Color color;
    } cases[] = {
        {"normal", BlendMode::Normal, {0x10, 0x20, 0x30, 0xC0}},
        {"fxuadd", BlendMode::Additive, {0x10, 0x20, 0x30, 0xC0}},
        {"fxumultiply", BlendMode::Multiply, {0x10, 0x20, 0x30, 0xC0}},
        {"fxushadow", BlendMode::Normal, {0, 0, 0, 0xC0}},  // black over, by alpha
    };
    for (const Case& c : cases) {
        auto quads = DrawOne({{"texture", std::string(R"(<texture image="particles" drawfx=")") + c.drawfx + R"("/>)"},
                              {"color", R"(<color start="0xC0102030" mid="0xC0102030" end="0xC0102030"/>)"}},
                             {50, 50});
        ASSERT_EQ(quads.size(), 1u) << c.drawfx;
        // fxushadow is drawn in the Normal blend with black at the particle's alpha. Add and
        // multiply keep both the colour and their own blend.
        EXPECT_EQ(quads[0].blend, c.blend) << c.drawfx;
        for (const Vertex& v : quads[0].v) EXPECT_EQ(v.color, c.color) << c.drawfx;
    }
}

TEST(ParticleRender, AlphaPastOpaqueIsDrawnAs254) {
    Rig rig;
    TXParticleSystem* s = rig.Start(
        {{"system", R"(<system uid="fx" lifetime="0.2"/>)"},
         {"emission", R"(<emission rate="8"/>)"},
         {"particle", R"(<particle lifemin="1" lifemax="1" middle="0.3"/>)"},
         {"color", R"(<color start="0x00FFFFFF" mid="0xFFFFFFFF" end="0xFFFFFFFF"/>)"}},
        {40, 40});
    ASSERT_NE(s, nullptr);
    // Four updates of 0.125 make half a second, after the particle's 0.3 middle point, when its
    // alpha has reached the full FF of mid and end.
    for (int k = 0; k < 4; ++k) rig.manager.Update(0.125);
    auto quads = rig.Draw();
    ASSERT_EQ(quads.size(), 1u);
    // The drawn alpha is 254, not the 255 the colour text gives.
    EXPECT_EQ(quads[0].v[0].color, (Color{255, 255, 255, 254}));
}

TEST(ParticleRender, OldestFirstUnlessBackward) {
    for (bool backward : {false, true}) {
        Rig rig;
        TXParticleSystem* s = rig.Start(
            {{"system", std::string(R"(<system uid="fx" lifetime="10" backwardrender=")") +
                            (backward ? "true" : "false") + R"("/>)"},
             {"forces", R"(<forces><velocity min="60" max="60"/></forces>)"}},
            {100, 100});
        ASSERT_NE(s, nullptr);
        // Velocity 60 with no spread variation, so each particle is one tick further along than
        // the next younger one.
        for (int k = 0; k < 3; ++k) rig.manager.Update(kTick);
        auto quads = rig.Draw();
        ASSERT_EQ(quads.size(), 3u);
        // The oldest has fallen furthest.
        const float ys[] = {quads[0].CenterY(), quads[1].CenterY(), quads[2].CenterY()};
        // Backward rendering draws the newest first, so the list moves toward the oldest and y
        // grows. The default order is the reverse.
        if (backward) {
            EXPECT_LT(ys[0], ys[1]);
            EXPECT_LT(ys[1], ys[2]);
        } else {
            EXPECT_GT(ys[0], ys[1]);
            EXPECT_GT(ys[1], ys[2]);
        }
    }
}

TEST(ParticleRender, WithoutAPictureEachParticleIsOnePixel) {
    auto quads = DrawOne({{"texture", R"(<texture image="nosuch" drawfx="fxuadd"/>)"},
                          {"color", R"(<color start="0x80FF8000" mid="0x80FF8000" end="0x80FF8000"/>)"}},
                         {10.7f, 20.2f});
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].blend, BlendMode::Additive);
    // Without a picture the quad is 1 x 1 at the floor of the position: 10.7 gives 10..11 and 20.2
    // gives 20..21.
    EXPECT_FLOAT_EQ(quads[0].MinX(), 10);
    EXPECT_FLOAT_EQ(quads[0].MaxX(), 11);
    EXPECT_FLOAT_EQ(quads[0].MinY(), 20);
    EXPECT_FLOAT_EQ(quads[0].MaxY(), 21);
    // The colour text is ARGB 0x80FF8000: alpha 80, red FF, green 80, blue 00.
    EXPECT_EQ(quads[0].v[0].color, (Color{0xFF, 0x80, 0x00, 0x80}));

    // Its box is the scale itself: 10 wide reaches a clip edge 5 away.
    const Elements big = {{"texture", R"(<texture image="nosuch"/>)"},
                          {"scale", R"(<scale rnd="0"><start x="10" y="10"/><mid x="10" y="10"/><end x="10" y="10"/></scale>)"},
                          {"cliprect", R"(<cliprect left="100" top="0" right="200" bottom="0"/>)"}};
    // The box's right edge at 100 touches the clip's left edge, which counts as inside. At 94 it
    // reaches only 99.
    EXPECT_EQ(DrawOne(big, {95, 50}).size(), 1u);
    EXPECT_EQ(DrawOne(big, {94, 50}).size(), 0u);
}

}  // namespace

namespace {

TEST(ParticleRender, APictureRemovedOrReplacedLaterIsLookedUpAgain) {
    Rig rig;
    ASSERT_NE(rig.Start({}, {100, 100}), nullptr);
    rig.manager.Update(kTick);
    // The default effect has the particles image, so this one quad is a full frame.
    ASSERT_EQ(rig.Draw().size(), 1u);

    // Gone: the running system and the effect fall back to single pixels.
    rig.images.Remove("particles");
    // The running system now draws without the picture instead of keeping the removed one.
    auto pixels = rig.Draw();
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_FLOAT_EQ(pixels[0].MaxX() - pixels[0].MinX(), 1);
    // The effect's stored image is cleared as well, so later spawns also see no picture.
    EXPECT_EQ(rig.manager.Settings(0).image, nullptr);

    // Back with 8 x 8 frames: drawn with the new picture and its size.
    ImageData small;
    small.width = small.height = small.patternWidth = small.patternHeight = 8;
    small.rgba.assign(8 * 8 * 4, 255);
    // The same name is added again with 8 x 8 frames.
    const Image* image = rig.images.Add(small, "particles");
    ASSERT_NE(rig.manager.Spawn("fx", {300, 100}), nullptr);
    rig.manager.Update(kTick);
    auto quads = rig.Draw();
    // The first system has been updated twice, so it has two particles; the new one has one.
    ASSERT_EQ(quads.size(), 3u);  // two from the first system, one from the new
    for (const auto& q : quads) {
        // Both the old and the new system draw with the new picture's texture and its 8-wide
        // frames.
        EXPECT_EQ(q.texture, image->texture);
        EXPECT_FLOAT_EQ(q.MaxX() - q.MinX(), 8);
    }
}

}  // namespace
