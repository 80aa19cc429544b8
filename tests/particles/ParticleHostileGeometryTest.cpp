// Geometry from hostile effect files through the real SDL software renderer
// (no display): negative scales, a screen-sized particle picture, absurd
// sizes. SDL's software renderer crashes on a rectangle mirrored by its
// positions that crosses the target's edge and on shapes many times the
// screen's size, so none of these may reach it.
#include "ParticleTestKit.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

class SoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        device_ = std::make_unique<SdlRenderDevice>(renderer_);
        canvas_ = std::make_unique<Canvas>(*device_);
        images_ = std::make_unique<ImageList>(*device_);
        // A screen-sized picture, red on its left half and blue on its right.
        ImageData big;
        big.width = big.patternWidth = 1024;
        big.height = big.patternHeight = 768;
        big.rgba.resize(std::size_t(1024) * 768 * 4);
        for (std::size_t i = 0; i < big.rgba.size(); i += 4) {
            const bool left = (i / 4) % 1024 < 512;
            big.rgba[i] = left ? 255 : 0;
            big.rgba[i + 2] = left ? 0 : 255;
            big.rgba[i + 3] = 255;
        }
        image_ = images_->Add(big, "big");
    }
    void TearDown() override {
        images_.reset();
        canvas_.reset();
        device_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_Quit();
    }
    void Present() {
        canvas_->Flush();
        SDL_RenderPresent(renderer_);
    }
    Color At(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<ImageList> images_;
    const Image* image_ = nullptr;
};

TEST_F(SoftwareTarget, MirroredAndHugeQuadsAreDrawnSafely) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float scales[][2] = {{-1, 1}, {1, -1},   {-1, -1}, {-2, 0.5f}, {40, 40},  {-40, 1},
                               {1e6f, 1e6f}, {-1e6f, 3}, {inf, 1}, {nan, 1},   {1, -inf}, {0, 0}};
    const PointF places[] = {{500, 300}, {-524, 300}, {1000, 700}, {-20000, -20000}, {1e9f, 5}};
    for (auto [sx, sy] : scales)
        for (PointF at : places)
            for (float angle : {0.0f, 0.5f}) {
                DrawParams p;
                p.scaleX = sx;
                p.scaleY = sy;
                p.rotate = angle != 0;
                p.angle = angle;
                canvas_->DrawImage(*image_, 0, at.x, at.y, p);
                Present();
            }
}

// A rectangle mirrored by its positions shows the same picture as the
// mirror flag gives: the canvas only reorders its corners.
TEST_F(SoftwareTarget, NegativeWidthShowsTheMirroredPicture) {
    DrawParams negative;
    negative.scaleX = -1;
    canvas_->DrawImage(*image_, 0, 600, 0, negative);  // reaches from 600 back to -424
    Present();
    const Color nearStart = At(590, 100), nearEnd = At(10, 100);
    EXPECT_EQ(nearStart.r, 255) << "the picture's left edge lies at x = 600";
    EXPECT_EQ(nearEnd.b, 255);

    SDL_FillRect(surface_, nullptr, 0);
    DrawParams mirrored;
    mirrored.mirror = true;
    canvas_->DrawImage(*image_, 0, -424, 0, mirrored);
    Present();
    EXPECT_EQ(At(590, 100).r, nearStart.r);
    EXPECT_EQ(At(10, 100).b, nearEnd.b);
}

// A large tilted picture goes to SDL's software renderer cut into smaller
// triangles (its texture interpolation overflows on large ones); the cut
// must not change what is seen.
TEST_F(SoftwareTarget, LargeTiltedPicturesKeepTheirLook) {
    for (float angle : {0.02f, -0.02f, 3.16f}) {
        SDL_FillRect(surface_, nullptr, 0);
        DrawParams p;
        p.scaleX = p.scaleY = 0.5f;  // 512 x 384 about the screen's centre
        p.rotate = true;
        p.angle = angle;
        canvas_->DrawImage(*image_, 0, 256, 192, p);
        Present();
        const bool turned = angle > 3;  // upside down: blue on the left
        for (int y : {300, 384, 460}) {
            const Color left = At(330, y), right = At(690, y);
            EXPECT_EQ(left.r, turned ? 0 : 255) << "angle " << angle << " y " << y;
            EXPECT_EQ(left.b, turned ? 255 : 0) << "angle " << angle << " y " << y;
            EXPECT_EQ(right.r, turned ? 255 : 0) << "angle " << angle << " y " << y;
            EXPECT_EQ(right.b, turned ? 0 : 255) << "angle " << angle << " y " << y;
        }
        EXPECT_EQ(At(200, 384).a, 0) << "nothing outside the picture";
        EXPECT_EQ(At(820, 384).a, 0) << "nothing outside the picture";
    }
}

// Effects read from files whose scales go negative or huge, with the
// screen-sized picture, near the edges: run for a second, drawn now and then.
TEST_F(SoftwareTarget, HostileEffectFilesDrawWithoutFaults) {
    GameRandom random(7);
    TXParticleManager manager(*canvas_, *images_, random);
    const char* scales[] = {
        R"(<scale rnd="0"><start x="1" y="1"/><mid x="-1" y="1"/><end x="-3" y="1"/></scale>)",
        R"(<scale rnd="0"><start x="-1" y="-1"/><mid x="-1" y="-1"/><end x="-1" y="-1"/></scale>)",
        R"(<scale rnd="1"><start x="1" y="1"/><mid x="1e6" y="-1e6"/><end x="50" y="50"/></scale>)",
        R"(<scale rnd="0"><start x="30" y="30"/><mid x="30" y="30"/><end x="30" y="30"/></scale>)",
    };
    int n = 0;
    for (const char* scale : scales)
        for (const char* spin : {R"(<spin min="0" max="0"/>)", R"(<spin min="-90" max="90"/>)"}) {
            const std::string uid = "fx" + std::to_string(n++);
            const std::string file = EffectFile({
                {"system", "<system uid=\"" + uid + "\" lifetime=\"1\"/>"},
                {"texture", R"(<texture image="big" pattern="0"/>)"},
                {"particle", R"(<particle lifemin="0.5" lifemax="1" middle="0.5"/>)"},
                {"emission", R"(<emission rate="8" direction="0" spread="360"/>)"},
                {"forces", R"(<forces><velocity min="0" max="500"/></forces>)"},
                {"scale", scale},
                {"spin", spin},
            });
            ASSERT_TRUE(manager.LoadFile(uid + ".xml", Bytes(file)));
            for (PointF at : {PointF{10, 10}, PointF{1014, 700}})
                ASSERT_NE(manager.Spawn(uid, at), nullptr);
        }
    for (int tick = 0; tick < 60; ++tick) {
        manager.Update(kTick);
        if (tick % 12 == 5) {
            manager.Render(0, 0);
            Present();
        }
    }
}

// What the particles hand to the canvas: no mirrored or absurd quads.
TEST(ParticleGeometry, QuadsAreUprightAndBoundedWhateverTheScale) {
    const char* scales[] = {
        R"(<scale rnd="0"><start x="-2" y="1"/><mid x="-2" y="1"/><end x="-2" y="1"/></scale>)",
        R"(<scale rnd="0"><start x="1" y="1"/><mid x="1e6" y="1e6"/><end x="1e6" y="1e6"/></scale>)",
        R"(<scale rnd="0"><start x="3" y="3"/><mid x="-3" y="-3"/><end x="3" y="-3"/></scale>)",
    };
    for (const char* scale : scales) {
        Rig rig;
        ASSERT_NE(rig.Start({{"scale", scale}, {"particle", R"(<particle lifemin="2" lifemax="2" middle="0.5"/>)"}},
                            {500, 400}),
                  nullptr);
        for (int tick = 0; tick < 100; ++tick) {
            rig.manager.Update(kTick);
            for (const auto& q : rig.Draw()) {
                // Upright (no spin): corners clockwise from the top-left.
                EXPECT_LE(q.v[0].x, q.v[1].x) << scale;
                EXPECT_LE(q.v[0].y, q.v[3].y) << scale;
                EXPECT_LE(q.MaxX() - q.MinX(), TXParticleSystem::kMaxDrawnSide) << scale;
                EXPECT_LE(q.MaxY() - q.MinY(), TXParticleSystem::kMaxDrawnSide) << scale;
            }
        }
    }
}

}  // namespace
