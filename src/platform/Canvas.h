#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/RenderDevice.h"

#include <vector>

namespace zelgara {

// How to draw one frame of an image.
struct DrawParams {
    Color color = Color::White();
    BlendMode blend = BlendMode::Normal;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool rotate = false;  // rotate by `angle` (radians) about the frame centre
    float angle = 0.0f;
    bool mirror = false;  // left-right
    bool flip = false;    // upside down
};

// The 2D canvas. Every operation becomes triangles; consecutive triangles
// with the same texture, blending and clip are sent to the device as one
// batch, so thousands of sprites from one atlas cost a handful of calls.
class Canvas {
public:
    // Shapes with a corner farther than this from the origin, or with a
    // coordinate that is not a number, are not drawn: nothing that far can
    // be seen, and SDL's software renderer crashes or exhausts memory on
    // shapes many times the size of the screen.
    static constexpr float kMaxCoordinate = 8192.0f;

    explicit Canvas(RenderDevice& device);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    RenderDevice& Device() { return device_; }

    void FillRect(const RectF& r, Color c, BlendMode blend = BlendMode::Normal);
    // Corner colours: top-left, top-right, bottom-right, bottom-left.
    void FillRect4(const RectF& r, Color tl, Color tr, Color br, Color bl,
                   BlendMode blend = BlendMode::Normal);
    void FrameRect(const RectF& r, Color c, BlendMode blend = BlendMode::Normal);
    void Line(PointF a, PointF b, Color c, BlendMode blend = BlendMode::Normal);
    void FillTriangle(PointF a, PointF b, PointF c, Color color,
                      BlendMode blend = BlendMode::Normal);
    void FillQuad(PointF a, PointF b, PointF c, PointF d, Color color,
                  BlendMode blend = BlendMode::Normal);

    // One frame of an image with its top-left corner at (x, y) (before
    // rotation); scaling keeps the top-left corner in place.
    void DrawImage(const Image& image, int frame, float x, float y, const DrawParams& p = {});
    // A region of the image (in pixels) stretched onto a rectangle.
    void DrawImageRegion(const Image& image, const RectF& src, const RectF& dst,
                         Color color = Color::White(), BlendMode blend = BlendMode::Normal);
    // A region of the image onto a free quadrilateral (corners clockwise from
    // top-left), one colour per corner.
    void DrawImageQuad(const Image& image, const RectF& src, const PointF corners[4],
                       const Color colors[4], BlendMode blend = BlendMode::Normal);

    void PushClip(const RectI& r);
    void PopClip();

    // Sends what is batched to the device; call before the frame ends.
    void Flush();
    // Makes the canvas's own texture again after the renderer lost it.
    void RecreateTextures();

private:
    void Reserve(TextureId texture, BlendMode blend);
    void AddQuad(const Vertex v[4]);

    RenderDevice& device_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId white_ = 0;
    TextureId batchTexture_ = 0;
    BlendMode batchBlend_ = BlendMode::Normal;
    std::vector<RectI> clips_;
};

}  // namespace zelgara
