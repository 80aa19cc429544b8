/*
 * Turns fills, lines, triangles and image frames into indexed triangles batched by texture and
 * blend mode, and hands each batch to the RenderDevice in one DrawTriangles call. Every drawing
 * method calls Reserve to set the batch's texture and blend mode, flushing the old batch when
 * either changes or when it is full. It then appends vertices, mostly through AddQuad, which drops
 * shapes with bad coordinates and reorders mirrored rectangles. Flush must run before the frame
 * ends. PushClip and PopClip flush first, so each batch is drawn under a single clip. Plain shapes
 * sample the one-pixel white texture made by RecreateTextures.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zelgara {

namespace {

// The shadow mode darkens what lies below by the source alpha. Drawing the
// source in black with normal blending gives exactly dst * (1 - alpha), and
// works on every renderer, the software one included.
void ResolveShadow(BlendMode& blend, Color& c) {
    // Only the colour channels are cleared; alpha is kept, so the darkening still follows the
    // source alpha.
    if (blend == BlendMode::Shadow) {
        blend = BlendMode::Normal;
        c.r = c.g = c.b = 0;
    }
}

// 16384 vertices is 4096 quads, so the index buffer reserved in the constructor holds 4096 * 6 =
// 24576 entries.
constexpr std::size_t kMaxBatchVertices = 16384;

// Only the positions are bounded by kMaxCoordinate; the texture coordinates need only be finite.
bool Sane(const Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::fabs(v.x) <= Canvas::kMaxCoordinate && std::fabs(v.y) <= Canvas::kMaxCoordinate;
}

}  // namespace

Canvas::Canvas(RenderDevice& device) : device_(device) {
    // Reserving the largest batch up front means appending never reallocates mid-frame.
    vertices_.reserve(kMaxBatchVertices);
    indices_.reserve(kMaxBatchVertices / 4 * 6);
    // Plain fills sample one white pixel, so that every blend mode behaves
    // the same for fills and pictures on every renderer (the software one
    // ignores some modes for untextured triangles).
    RecreateTextures();
}

void Canvas::RecreateTextures() {
    // On the first call white_ is still 0 and nothing is destroyed.
    if (white_) device_.DestroyTexture(white_);
    ImageData white;
    white.width = white.height = white.patternWidth = white.patternHeight = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = device_.CreateTexture(white);
}

Canvas::~Canvas() { device_.DestroyTexture(white_); }

// An empty batch is never flushed; it just takes the new texture and mode. The room check is for
// four vertices. At 16381 vertices, 16381 + 4 = 16385 exceeds the limit, so the batch is sent
// first.
void Canvas::Reserve(TextureId texture, BlendMode blend) {
    if ((texture != batchTexture_ || blend != batchBlend_ ||
         vertices_.size() + 4 > kMaxBatchVertices) &&
        !vertices_.empty())
        Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

// A single bad corner drops the whole quad without a word, after Reserve has already set the batch
// state.
void Canvas::AddQuad(const Vertex quad[4]) {
    for (int i = 0; i < 4; ++i)
        if (!Sane(quad[i])) return;
    Vertex v[4] = {quad[0], quad[1], quad[2], quad[3]};
    // An upright rectangle mirrored along one axis by its positions (a
    // negative width or height) is handed over as the same picture with its
    // corners reordered, so that the positions run left to right and top to
    // bottom and only the texture coordinates are mirrored: SDL's software
    // renderer crashes on a position-mirrored rectangle that crosses the
    // edge of the target.
    if (v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x) {
        if (v[1].x < v[0].x) {
            std::swap(v[0], v[1]);
            std::swap(v[2], v[3]);
        }
        if (v[3].y < v[0].y) {
            std::swap(v[0], v[3]);
            std::swap(v[1], v[2]);
        }
    }
    // Indices count from the start of the current batch; Flush empties both vectors, so base
    // starts again at 0.
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    // The two triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2.
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void Canvas::Flush() {
    if (vertices_.empty()) return;
    device_.DrawTriangles(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                          indices_.data(), static_cast<int>(indices_.size()), batchBlend_);
    // clear keeps the reserved capacity for the next batch.
    vertices_.clear();
    indices_.clear();
}

void Canvas::FillRect(const RectF& r, Color c, BlendMode blend) {
    FillRect4(r, c, c, c, c, blend);
}

void Canvas::FillRect4(const RectF& r, Color tl, Color tr, Color br, Color bl, BlendMode blend) {
    // ResolveShadow rewrites the mode as well as the colour, so b is reset before each corner. The
    // last call converts blend itself to Normal.
    if (blend == BlendMode::Shadow) {
        BlendMode b = blend;
        ResolveShadow(b, tl);
        b = blend;
        ResolveShadow(b, tr);
        b = blend;
        ResolveShadow(b, br);
        ResolveShadow(blend, bl);
    }
    Reserve(white_, blend);
    // (0.5, 0.5) is the centre of the one-pixel white texture, so the vertex colours come through
    // unchanged.
    const Vertex v[4] = {{r.x, r.y, 0.5f, 0.5f, tl},
                         {r.x + r.w, r.y, 0.5f, 0.5f, tr},
                         {r.x + r.w, r.y + r.h, 0.5f, 0.5f, br},
                         {r.x, r.y + r.h, 0.5f, 0.5f, bl}};
    AddQuad(v);
}

void Canvas::FrameRect(const RectF& r, Color c, BlendMode blend) {
    // The top row is always drawn and the bottom row only when h > 1. The side columns cover only
    // the rows between them, so no pixel is drawn twice under a translucent colour. For a 10x3
    // rectangle, the sides are one pixel tall, at row y + 1.
    if (r.w <= 0 || r.h <= 0) return;
    FillRect({r.x, r.y, r.w, 1}, c, blend);
    if (r.h > 1) FillRect({r.x, r.y + r.h - 1, r.w, 1}, c, blend);
    if (r.h > 2) {
        FillRect({r.x, r.y + 1, 1, r.h - 2}, c, blend);
        if (r.w > 1) FillRect({r.x + r.w - 1, r.y + 1, 1, r.h - 2}, c, blend);
    }
}

void Canvas::Line(PointF a, PointF b, Color c, BlendMode blend) {
    // The mode is converted first, so the single-pixel path below also gets the converted colour
    // and mode.
    ResolveShadow(blend, c);
    // A one-pixel-wide quad along the line through the pixel centres.
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A line shorter than 1e-4 has no usable direction and becomes the single pixel at a.
    if (len < 1e-4f) {
        FillRect({a.x, a.y, 1, 1}, c, blend);
        return;
    }
    // (nx, ny) is the unit normal scaled to half a pixel, so the quad is one pixel wide. For a =
    // (0,0) and b = (10,0): len = 10, nx = 0, ny = 0.5. The quad then spans y from 0 to 1 around
    // the centre line at 0.5.
    float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
    // Moving the endpoints by half a pixel puts the line through pixel centres rather than pixel
    // corners.
    float ax = a.x + 0.5f, ay = a.y + 0.5f, bx = b.x + 0.5f, by = b.y + 0.5f;
    Reserve(white_, blend);
    const Vertex v[4] = {{ax + nx, ay + ny, 0.5f, 0.5f, c},
                         {bx + nx, by + ny, 0.5f, 0.5f, c},
                         {bx - nx, by - ny, 0.5f, 0.5f, c},
                         {ax - nx, ay - ny, 0.5f, 0.5f, c}};
    AddQuad(v);
}

void Canvas::FillTriangle(PointF a, PointF b, PointF c, Color color, BlendMode blend) {
    // Triangles do not go through AddQuad, so their corners are checked here.
    for (PointF p : {a, b, c})
        if (!Sane(Vertex{p.x, p.y, 0.5f, 0.5f, color})) return;
    ResolveShadow(blend, color);
    Reserve(white_, blend);
    // Reserve checked room for four vertices, which also covers these three.
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({a.x, a.y, 0.5f, 0.5f, color});
    vertices_.push_back({b.x, b.y, 0.5f, 0.5f, color});
    vertices_.push_back({c.x, c.y, 0.5f, 0.5f, color});
    const int idx[3] = {base, base + 1, base + 2};
    indices_.insert(indices_.end(), idx, idx + 3);
}

void Canvas::FillQuad(PointF a, PointF b, PointF c, PointF d, Color color, BlendMode blend) {
    // The corners go through AddQuad, so they get its coordinate check and, for an upright
    // rectangle, its reordering.
    ResolveShadow(blend, color);
    Reserve(white_, blend);
    const Vertex v[4] = {{a.x, a.y, 0.5f, 0.5f, color},
                         {b.x, b.y, 0.5f, 0.5f, color},
                         {c.x, c.y, 0.5f, 0.5f, color},
                         {d.x, d.y, 0.5f, 0.5f, color}};
    AddQuad(v);
}

void Canvas::DrawImage(const Image& image, int frame, float x, float y, const DrawParams& p) {
    // A missing texture or an image with no frames draws nothing.
    if (image.texture == 0 || image.patternCount <= 0) return;
    // A frame number out of range falls back to frame 0.
    if (frame < 0 || frame >= image.patternCount) frame = 0;
    // Frames are laid out row by row in the atlas. With width 128 and patternWidth 32 there are 4
    // columns, so frame 6 is column 2, row 1: sx = 64 and sy = patternHeight.
    int cols = image.Columns();
    float sx = float((frame % cols) * image.patternWidth);
    float sy = float((frame / cols) * image.patternHeight);
    // Texture coordinates are fractions of the whole atlas, not of one frame.
    float u0 = sx / float(image.width), v0 = sy / float(image.height);
    float u1 = (sx + float(image.patternWidth)) / float(image.width);
    float v1 = (sy + float(image.patternHeight)) / float(image.height);
    // Mirroring and flipping swap texture coordinates only; the quad keeps its position.
    if (p.mirror) std::swap(u0, u1);
    if (p.flip) std::swap(v0, v1);

    float w = float(image.patternWidth) * p.scaleX;
    float h = float(image.patternHeight) * p.scaleY;
    PointF c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Each corner is rotated about the centre of the scaled rectangle. An angle of exactly 0 skips
    // the trigonometry.
    if (p.rotate && p.angle != 0.0f) {
        float cx = x + w * 0.5f, cy = y + h * 0.5f;
        float cs = std::cos(p.angle), sn = std::sin(p.angle);
        for (PointF& pt : c) {
            float dx = pt.x - cx, dy = pt.y - cy;
            pt = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        }
    }
    Color color = p.color;
    BlendMode blend = p.blend;
    ResolveShadow(blend, color);
    Reserve(image.texture, blend);
    const Vertex v[4] = {{c[0].x, c[0].y, u0, v0, color},
                         {c[1].x, c[1].y, u1, v0, color},
                         {c[2].x, c[2].y, u1, v1, color},
                         {c[3].x, c[3].y, u0, v1, color}};
    AddQuad(v);
}

void Canvas::DrawImageRegion(const Image& image, const RectF& src, const RectF& dst, Color color,
                             BlendMode blend) {
    const PointF corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    const Color colors[4] = {color, color, color, color};
    DrawImageQuad(image, src, corners, colors, blend);
}

void Canvas::DrawImageQuad(const Image& image, const RectF& src, const PointF corners[4],
                           const Color colors[4], BlendMode blend) {
    // A positive width and height are required, because the texture coordinates below divide by
    // them.
    if (image.texture == 0 || image.width <= 0 || image.height <= 0) return;
    float u0 = src.x / float(image.width), v0 = src.y / float(image.height);
    float u1 = (src.x + src.w) / float(image.width), v1 = (src.y + src.h) / float(image.height);
    Color c[4] = {colors[0], colors[1], colors[2], colors[3]};
    BlendMode b = blend;
    // As in FillRect4, every corner colour is blackened and b ends as Normal when the mode was
    // Shadow.
    for (Color& col : c) {
        b = blend;
        ResolveShadow(b, col);
    }
    Reserve(image.texture, b);
    const Vertex v[4] = {{corners[0].x, corners[0].y, u0, v0, c[0]},
                         {corners[1].x, corners[1].y, u1, v0, c[1]},
                         {corners[2].x, corners[2].y, u1, v1, c[2]},
                         {corners[3].x, corners[3].y, u0, v1, c[3]}};
    AddQuad(v);
}

void Canvas::PushClip(const RectI& r) {
    // Triangles already batched must be drawn under the old clip before the device clip changes.
    Flush();
    RectI clip = r;
    if (!clips_.empty()) {
        // A nested clip never reaches outside the one around it.
        const RectI& outer = clips_.back();
        // The new clip is intersected with the enclosing one.
        clip.left = std::max(clip.left, outer.left);
        clip.top = std::max(clip.top, outer.top);
        clip.right = std::min(clip.right, outer.right);
        clip.bottom = std::min(clip.bottom, outer.bottom);
        // Disjoint rectangles collapse to zero size. For example, an outer clip of (0,0,100,100)
        // and an r with left 150 give left 150 and right 100, so right becomes 150.
        if (clip.right < clip.left) clip.right = clip.left;
        if (clip.bottom < clip.top) clip.bottom = clip.top;
    }
    // The stored value is the intersected rectangle, so deeper clips intersect with it in turn.
    clips_.push_back(clip);
    device_.SetClip(clip);
}

void Canvas::PopClip() {
    Flush();
    // A pop with no clip pushed is ignored. Once the stack is empty, clipping is switched off.
    if (!clips_.empty()) clips_.pop_back();
    if (clips_.empty())
        device_.SetClip(std::nullopt);
    else
        device_.SetClip(clips_.back());
}

}  // namespace zelgara
