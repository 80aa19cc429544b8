/*
 * Tests Canvas, which turns sprite, region and fill draws into triangle batches for a
 * RenderDevice, and ImageList, which keeps loaded images under their names. RecordingDevice stands
 * in for the device: it keeps each DrawTriangles call as a Batch and each SetClip value, so a test
 * can draw, call Flush and then read back exactly what reached the device. Images come from
 * MakeImage with made-up texture ids, so no device texture is needed to draw them.
 */
#include "platform/Canvas.h"

#include "platform/ImageList.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

// Remembers every batch it is given.
class RecordingDevice : public RenderDevice {
public:
    // One DrawTriangles call: its vertices are copied, but only the number of indices is kept.
    struct Batch {
        TextureId texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
        int indices;
    };
    // Ids count up from 1 on each device, so textures the Canvas creates itself still get distinct
    // ids.
    TextureId CreateTexture(const ImageData&) override { return next_++; }
    void DestroyTexture(TextureId) override {}
    void DrawTriangles(TextureId t, const Vertex* v, int n, const int*, int ni, BlendMode b) override {
        batches.push_back({t, b, std::vector<Vertex>(v, v + n), ni});
    }
    void SetClip(const std::optional<RectI>& c) override { clips.push_back(c); }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    int DrawCalls() const override { return int(batches.size()); }

    std::vector<Batch> batches;
    std::vector<std::optional<RectI>> clips;
    TextureId next_ = 1;
};

// Builds an image sheet with no pixels, cut into pw x ph frames counted in rows; for example 100 x
// 50 cut into 25 x 25 frames gives 4 * 2 = 8 frames.
Image MakeImage(TextureId id, int w, int h, int pw, int ph) {
    Image img;
    img.width = w;
    img.height = h;
    img.patternWidth = pw;
    img.patternHeight = ph;
    img.patternCount = (w / pw) * (h / ph);
    img.texture = id;
    return img;
}

// Rotation, tint and position vary from quad to quad, but texture and blend stay the same, so all
// 2000 quads arrive in one call with 6 indices each (two triangles), 12000 in all.
TEST(Canvas, SpritesOfOneAtlasBecomeOneBatch) {
    RecordingDevice dev;
    Canvas canvas(dev);
    Image atlas = MakeImage(1, 64, 64, 32, 32);
    for (int i = 0; i < 2000; ++i) {
        DrawParams p;
        p.rotate = true;
        p.angle = 0.01f * float(i);
        p.color = {255, 128, 0, 200};
        canvas.DrawImage(atlas, i % 4, float(i % 900), float(i % 700), p);
    }
    canvas.Flush();
    ASSERT_EQ(dev.batches.size(), 1u);
    EXPECT_EQ(dev.batches[0].indices, 2000 * 6);
}

// Expected split: the two draws of a form batch 0 (2 * 6 = 12 indices), b with Normal blend forms
// batch 1, b with Additive blend forms batch 2, and the fill forms batch 3 with its own texture.
TEST(Canvas, TextureOrBlendChangesStartNewBatches) {
    RecordingDevice dev;
    Canvas canvas(dev);
    Image a = MakeImage(1, 32, 32, 32, 32), b = MakeImage(2, 32, 32, 32, 32);
    canvas.DrawImage(a, 0, 0, 0);
    canvas.DrawImage(a, 0, 10, 0);
    canvas.DrawImage(b, 0, 0, 0);
    DrawParams add;
    add.blend = BlendMode::Additive;
    canvas.DrawImage(b, 0, 0, 0, add);
    canvas.FillRect({0, 0, 5, 5}, Color::Black());
    canvas.Flush();
    ASSERT_EQ(dev.batches.size(), 4u);
    EXPECT_EQ(dev.batches[0].indices, 12);
    EXPECT_EQ(dev.batches[2].blend, BlendMode::Additive);
    EXPECT_NE(dev.batches[3].texture, b.texture);  // fills use their own white pixel
}

TEST(Canvas, FrameGeometryMirrorScaleAndRotation) {
    RecordingDevice dev;
    Canvas canvas(dev);
    Image sheet = MakeImage(1, 100, 50, 25, 25);  // 4 x 2 frames
    DrawParams p;
    p.mirror = true;
    p.scaleX = 2;
    // Frame 5 of a 4-column sheet sits in column 5 % 4 = 1 and row 5 / 4 = 1, so u runs 25/100 =
    // 0.25 to 0.5 and v runs 25/50 = 0.5 to 1.0; scaleX 2 makes the 25-wide frame 50 wide, from x
    // 10 to 60.
    canvas.DrawImage(sheet, 5, 10, 20, p);  // frame 5: column 1, row 1
    p = {};
    p.rotate = true;
    p.angle = 3.14159265f / 2;
    canvas.DrawImage(sheet, 0, 0, 0, p);
    canvas.Flush();
    const auto& v = dev.batches.at(0).vertices;
    // Mirrored: the left corner takes the right edge of the frame's cell.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
    // Scaled about the top-left corner.
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[1].x, 60);
    // A quarter turn about the centre (12.5, 12.5): the top-left corner goes top-right.
    EXPECT_NEAR(v[4].x, 25, 1e-3);
    EXPECT_NEAR(v[4].y, 0, 1e-3);
}

TEST(Canvas, ShadowDrawsBlackAndFrameOutOfRangeFallsBack) {
    RecordingDevice dev;
    Canvas canvas(dev);
    Image img = MakeImage(1, 32, 32, 32, 32);
    DrawParams p;
    p.blend = BlendMode::Shadow;
    p.color = {200, 100, 50, 120};
    // Frame 9 is out of range for a one-frame image and becomes frame 0, so u reaches 1.0. Shadow
    // keeps only the alpha of the colour, with black RGB, and is sent to the device as Normal
    // blend.
    canvas.DrawImage(img, 9, 0, 0, p);
    canvas.Flush();
    const Vertex& v = dev.batches.at(0).vertices.at(0);
    EXPECT_EQ(v.color, (Color{0, 0, 0, 120}));
    EXPECT_EQ(dev.batches[0].blend, BlendMode::Normal);
    EXPECT_FLOAT_EQ(dev.batches[0].vertices[1].u, 1.0f);  // frame 0
}

TEST(Canvas, NestedClipsIntersectAndRestore) {
    RecordingDevice dev;
    Canvas canvas(dev);
    // The expected rectangles fit edge coordinates: the larger left and top and the smaller right
    // and bottom give {50, 10, 100, 60}. Each push and each pop sends one clip, four in all, and
    // the last pop clears it.
    canvas.PushClip({10, 10, 100, 100});
    canvas.PushClip({50, 0, 200, 60});
    canvas.PopClip();
    canvas.PopClip();
    ASSERT_EQ(dev.clips.size(), 4u);
    EXPECT_EQ(*dev.clips[1], (RectI{50, 10, 100, 60}));
    EXPECT_EQ(*dev.clips[2], (RectI{10, 10, 100, 100}));
    EXPECT_FALSE(dev.clips[3].has_value());
}

TEST(Canvas, MissingImageDrawsNothing) {
    RecordingDevice dev;
    Canvas canvas(dev);
    // A default Image has no texture; neither draw call sends anything to the device.
    Image none;
    canvas.DrawImage(none, 0, 0, 0);
    canvas.DrawImageRegion(none, {0, 0, 5, 5}, {0, 0, 5, 5});
    canvas.Flush();
    EXPECT_TRUE(dev.batches.empty());
}

}  // namespace

namespace {

// Names match without regard to case. Adding under an existing name updates that entry in place,
// so the pointer from the first Add now shows width 4 and the count stays 1. The pixel buffers are
// width * height * 4 bytes: 2 * 2 * 4 = 16 and 4 * 2 * 4 = 32.
TEST(ImageList, ReaddingANameKeepsHoldersValid) {
    RecordingDevice dev;
    ImageList images(dev);
    ImageData small;
    small.width = small.height = small.patternWidth = small.patternHeight = 2;
    small.rgba.assign(16, 255);
    const Image* first = images.Add(small, "font.image");
    ImageData big = small;
    big.width = big.patternWidth = 4;
    big.rgba.assign(32, 255);
    const Image* second = images.Add(big, "FONT.image");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(images.Find("Font.Image"), first);
}

}  // namespace
