#include "platform/sdl/SdlRenderDevice.h"

#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace zelgara {

namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Normal:
        case BlendMode::Shadow:  // the canvas turns shadows into black blending
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// SDL's software renderer interpolates texture coordinates in 32-bit
// integers: twice a triangle's area, in quarter pixels, times a texel
// coordinate. A large tilted triangle over a large texture overflows that
// and reads far outside the texture (a crash). Triangles above this bound
// of area (in pixels) times texture size are cut into four, recursively;
// the cut keeps the picture, since coordinates and colours are linear over
// the triangle.
constexpr double kMaxAreaTimesTexels = double(1 << 27);
constexpr int kMaxSplitDepth = 10;

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    auto mix = [](std::uint8_t x, std::uint8_t y) { return std::uint8_t((int(x) + int(y) + 1) / 2); };
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f,
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)}};
}

// An upright rectangle's half: one horizontal and one vertical edge. SDL
// draws two such halves as one copied rectangle, which has no such limit.
bool UprightHalf(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex* p[3] = {&a, &b, &c};
    bool horizontal = false, vertical = false;
    for (int i = 0; i < 3; ++i) {
        const Vertex& s = *p[i];
        const Vertex& t = *p[(i + 1) % 3];
        horizontal |= s.y == t.y;
        vertical |= s.x == t.x;
    }
    return horizontal && vertical;
}

void SplitTriangle(const Vertex& a, const Vertex& b, const Vertex& c, double texels, int depth,
                   std::vector<Vertex>& vertices, std::vector<int>& indices) {
    const double cross = std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y));
    if (depth >= kMaxSplitDepth || cross * texels < kMaxAreaTimesTexels) {
        const int base = int(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
        return;
    }
    const Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    SplitTriangle(a, ab, ca, texels, depth + 1, vertices, indices);
    SplitTriangle(ab, b, bc, texels, depth + 1, vertices, indices);
    SplitTriangle(ca, bc, c, texels, depth + 1, vertices, indices);
    SplitTriangle(ab, bc, ca, texels, depth + 1, vertices, indices);
}

// Turned copies: one per 1/64 of a turn (under 6 degrees, a pixel and a half
// at the tip of a 48-pixel straw); made for frames up to 64 x 64 on sheets of
// up to 256 x 256 pixels' worth, and at most kMaxTurned of them are kept
// (then all are dropped and made again as they are needed).
constexpr int kTurnSteps = 64;
constexpr int kMaxTurnedSource = 256 * 256;
constexpr int kMaxTurnedFrame = 64;
constexpr std::size_t kMaxTurned = 4096;
// Copies of mirrored regions kept at once, in pixels (then all are dropped
// and made again as they are needed): the tutorial's bubble both ways round
// and the creatures' frames take a small part of it.
constexpr std::size_t kMaxMirroredPixels = 2u << 20;

// A quad of the canvas (corners a b c d clockwise, drawn as (a b c) and
// (a c d)) that is a rectangle turned by some angle, evenly coloured, and
// showing its texture region evenly scaled in both directions.
bool TurnedRectangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, int textureWidth,
                     int textureHeight) {
    const float abx = b.x - a.x, aby = b.y - a.y, adx = d.x - a.x, ady = d.y - a.y;
    if (aby == 0.0f && adx == 0.0f) return false;  // upright: SDL copies those
    const float ab = std::hypot(abx, aby), ad = std::hypot(adx, ady);
    if (!(ab > 0.5f && ad > 0.5f) || !std::isfinite(ab + ad)) return false;
    if (std::fabs(abx * adx + aby * ady) > 1e-3f * ab * ad) return false;  // not square-cornered
    if (std::fabs(a.x + abx + adx - c.x) > 0.05f || std::fabs(a.y + aby + ady - c.y) > 0.05f) return false;
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    if (!(a.v == b.v && c.v == d.v && a.u == d.u && b.u == c.u)) return false;
    const float su = std::fabs(b.u - a.u) * float(textureWidth), sv = std::fabs(d.v - a.v) * float(textureHeight);
    if (!(su >= 1.0f && sv >= 1.0f)) return false;
    return std::fabs(ab / su - ad / sv) <= 0.02f * (ab / su);
}

static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16,
              "the vertex layout is handed to SDL as it is");

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (software_ && window) {
        // Blending a texture of the window's own channel order onto it is a
        // plain loop; any other order is converted pixel by pixel, every frame.
        switch (SDL_GetWindowPixelFormat(window)) {
            case SDL_PIXELFORMAT_RGB888:
            case SDL_PIXELFORMAT_ARGB8888:
                textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
                break;
            case SDL_PIXELFORMAT_BGR888:
            case SDL_PIXELFORMAT_ABGR8888:
                textureFormat_ = SDL_PIXELFORMAT_ABGR8888;
                break;
            default:
                break;
        }
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture.texture);
}

std::string SdlRenderDevice::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

TextureId SdlRenderDevice::CreateTexture(const ImageData& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, image.width,
                                             image.height);
    if (!texture) return 0;
    const void* pixels = image.rgba.data();
    if (textureFormat_ != SDL_PIXELFORMAT_RGBA32) {
        converted_.resize(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                          textureFormat_, converted_.data(), image.width * 4);
        pixels = converted_.data();
    }
    SDL_UpdateTexture(texture, nullptr, pixels, image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Texture t{texture, image.width, image.height, true, SDL_ScaleModeLinear, {}};
    // Small frames on a small sheet: particles and creatures, which turn.
    if (software_ && image.width * image.height <= kMaxTurnedSource && image.patternWidth <= kMaxTurnedFrame &&
        image.patternHeight <= kMaxTurnedFrame)
        t.rgba.assign(image.rgba.begin(), image.rgba.end());
    // A picture without a single see-through pixel (the backgrounds) is
    // copied, not blended. Most pictures show a clear pixel within their
    // first row, so the look is short for them.
    const std::uint8_t* p = image.rgba.data();
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (p[i] != 255) {
            t.opaque = false;
            break;
        }
    TextureId id = next_++;
    textures_[id] = t;
    return id;
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    for (auto copy = mirrored_.begin(); copy != mirrored_.end();) {
        if (copy->first.texture != texture) {
            ++copy;
            continue;
        }
        if (auto c = textures_.find(copy->second); c != textures_.end()) {
            mirroredPixels_ -= std::size_t(c->second.width) * std::size_t(c->second.height);
            SDL_DestroyTexture(c->second.texture);
            textures_.erase(c);
        }
        copy = mirrored_.erase(copy);
    }
    it = textures_.find(texture);
    if (!it->second.rgba.empty()) {
        for (auto turned = turned_.begin(); turned != turned_.end();) {
            if (turned->first.texture != texture) {
                ++turned;
                continue;
            }
            if (auto copy = textures_.find(turned->second.texture); copy != textures_.end()) {
                SDL_DestroyTexture(copy->second.texture);
                textures_.erase(copy);
            }
            turned = turned_.erase(turned);
        }
        it = textures_.find(texture);
    }
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlRenderDevice::Mix(const void* data, std::size_t size) {
    // FNV-1a over 8-byte words: quick, and plenty to tell frames apart.
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t h = frameHash_;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    frameHash_ = h;
}

void SdlRenderDevice::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    if (!Recording()) {
        SubmitTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    Command c{false, std::nullopt, texture, blend, int(recordedVertices_.size()), vertexCount,
              int(recordedIndices_.size()), indexCount};
    recordedVertices_.insert(recordedVertices_.end(), vertices, vertices + vertexCount);
    recordedIndices_.insert(recordedIndices_.end(), indices, indices + indexCount);
    commands_.push_back(c);
    Mix(&texture, sizeof texture);
    Mix(&blend, sizeof blend);
    Mix(vertices, sizeof(Vertex) * std::size_t(vertexCount));
    Mix(indices, sizeof(int) * std::size_t(indexCount));
    ++drawCalls_;
}

void SdlRenderDevice::SubmitTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                                      const int* indices, int indexCount, BlendMode blend) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        Texture& t = it->second;
        if (software_ && !turning_ && !t.rgba.empty() &&
            SubmitTurned(texture, t, vertices, vertexCount, indices, indexCount, blend))
            return;
        if (software_ && !mirroring_ && SubmitMirrored(texture, t, vertices, vertexCount, indices, indexCount, blend))
            return;
        sdlTexture = t.texture;
        SDL_BlendMode mode = ToSdl(blend);
        if (mode == SDL_BLENDMODE_BLEND && t.opaque &&
            std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return v.color.a == 255; }))
            mode = SDL_BLENDMODE_NONE;  // blending an opaque picture changes nothing
        SDL_BlendMode current;
        if (SDL_GetTextureBlendMode(sdlTexture, &current) == 0 && current != mode) {
            // Some renderers read a texture's blend mode when the queued
            // batch runs, not when it was queued: finish what is queued first.
            SDL_RenderFlush(renderer_);
            SDL_SetTextureBlendMode(sdlTexture, mode);
        }
        if (!software_) {
            const SDL_ScaleMode scale =
                OneToOne(t, vertices, indices, indexCount) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            if (scale != t.scale) {
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(sdlTexture, scale);
                t.scale = scale;
            }
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    if (software_ && blend != BlendMode::Normal && vertexCount > 0 &&
        vertices[0].color.a == 255) {
        // SDL's software renderer copies opaque, evenly coloured triangles
        // without blending them (additive ones included). One vertex a shade
        // below opaque takes it off that path; the difference cannot be seen.
        scratch_.assign(vertices, vertices + vertexCount);
        scratch_[0].color.a = 254;
        vertices = scratch_.data();
    }
    if (software_ && sdlTexture) PrepareForSoftware(sdlTexture, vertices, vertexCount, indices, indexCount);
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices);
    SDL_RenderGeometryRaw(renderer_, sdlTexture, reinterpret_cast<const float*>(base),
                          sizeof(Vertex), reinterpret_cast<const SDL_Color*>(base + 16),
                          sizeof(Vertex), reinterpret_cast<const float*>(base + 8), sizeof(Vertex),
                          vertexCount, indices, indexCount, sizeof(int));
    if (!Recording()) ++drawCalls_;
}

std::size_t SdlRenderDevice::TurnedKeyHash::operator()(const TurnedKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t v : {std::uint64_t(k.texture), std::uint64_t(std::uint32_t(k.u0)), std::uint64_t(std::uint32_t(k.v0)),
                            std::uint64_t(std::uint32_t(k.u1)), std::uint64_t(std::uint32_t(k.v1)), std::uint64_t(k.step)})
        h = (h ^ v) * 0x100000001B3ull;
    return std::size_t(h);
}

bool SdlRenderDevice::SubmitTurned(TextureId texture, const Texture& t, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, BlendMode blend) {
    if (indexCount % 6 != 0) return false;
    auto quadAt = [&](int i, const Vertex*(&q)[4]) {
        if (indices[i + 3] != indices[i] || indices[i + 4] != indices[i + 2]) return false;
        for (int k : {0, 1, 2, 5})
            if (indices[i + k] < 0 || indices[i + k] >= vertexCount) return false;
        q[0] = &vertices[indices[i]];
        q[1] = &vertices[indices[i + 1]];
        q[2] = &vertices[indices[i + 2]];
        q[3] = &vertices[indices[i + 5]];
        return TurnedRectangle(*q[0], *q[1], *q[2], *q[3], t.width, t.height);
    };
    int first = -1;
    for (int i = 0; i < indexCount && first < 0; i += 6) {
        const Vertex* q[4];
        if (quadAt(i, q)) first = i;
    }
    if (first < 0) return false;

    // The source stays where it is while copies are added or dropped (the
    // map's elements do not move, and only copies are ever dropped here).
    turning_ = true;
    int runStart = 0;
    for (int i = first; i < indexCount; i += 6) {
        const Vertex* q[4];
        if (!quadAt(i, q)) continue;
        if (i > runStart) SubmitTriangles(texture, vertices, vertexCount, indices + runStart, i - runStart, blend);
        runStart = i + 6;
        const Vertex &a = *q[0], &b = *q[1], &c = *q[2];
        const double turn = std::atan2(double(b.y - a.y), double(b.x - a.x));
        int step = int(std::lround(turn / (2.0 * std::numbers::pi) * kTurnSteps)) % kTurnSteps;
        if (step < 0) step += kTurnSteps;
        const TurnedKey key{texture, int(std::lround(a.u * float(t.width))), int(std::lround(a.v * float(t.height))),
                            int(std::lround(c.u * float(t.width))), int(std::lround(c.v * float(t.height))), step};
        const TurnedCopy& copy = Turned(key, t, blend);
        if (copy.texture == 0) continue;
        // The turned region's box, centred on the quad, at the quad's scale;
        // the copy within it.
        const float scale = std::hypot(b.x - a.x, b.y - a.y) / float(std::abs(key.u1 - key.u0));
        const float x0 = (a.x + c.x) * 0.5f + (copy.left - copy.boxWidth * 0.5f) * scale;
        const float y0 = (a.y + c.y) * 0.5f + (copy.top - copy.boxHeight * 0.5f) * scale;
        const float x1 = x0 + copy.width * scale, y1 = y0 + copy.height * scale;
        const Vertex upright[4] = {{x0, y0, 0.0f, 0.0f, a.color},
                                   {x1, y0, 1.0f, 0.0f, a.color},
                                   {x1, y1, 1.0f, 1.0f, a.color},
                                   {x0, y1, 0.0f, 1.0f, a.color}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SubmitTriangles(copy.texture, upright, 4, kQuad, 6, blend);
    }
    if (runStart < indexCount)
        SubmitTriangles(texture, vertices, vertexCount, indices + runStart, indexCount - runStart, blend);
    turning_ = false;
    return true;
}

bool SdlRenderDevice::SubmitMirrored(TextureId texture, Texture& t, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode blend) {
    if (indexCount % 6 != 0) return false;
    // The canvas's upright quad (corners a b c d clockwise from the top-left,
    // drawn as (a b c) and (a c d), positions running right and down), evenly
    // coloured, whose texture coordinates run backwards along an axis, on
    // whole texels.
    auto quadAt = [&](int i, const Vertex*(&q)[4]) {
        if (indices[i + 3] != indices[i] || indices[i + 4] != indices[i + 2]) return false;
        for (int k : {0, 1, 2, 5})
            if (indices[i + k] < 0 || indices[i + k] >= vertexCount) return false;
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]],
                     &d = vertices[indices[i + 5]];
        q[0] = &a;
        q[1] = &b;
        q[2] = &c;
        q[3] = &d;
        if (!(a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x && a.x < b.x && a.y < d.y && a.u == d.u &&
              b.u == c.u && a.v == b.v && c.v == d.v && (a.u > b.u || a.v > d.v)))
            return false;
        if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
        auto whole = [](float texel) { return std::fabs(texel - std::round(texel)) < 1e-3f; };
        return whole(a.u * float(t.width)) && whole(b.u * float(t.width)) && whole(a.v * float(t.height)) &&
               whole(d.v * float(t.height));
    };
    int first = -1;
    for (int i = 0; i < indexCount && first < 0; i += 6) {
        const Vertex* q[4];
        if (quadAt(i, q)) first = i;
    }
    if (first < 0) return false;

    mirroring_ = true;
    int runStart = 0;
    for (int i = first; i < indexCount; i += 6) {
        const Vertex* q[4];
        if (!quadAt(i, q)) continue;
        const Vertex &a = *q[0], &c = *q[2];
        const TurnedKey key{texture, int(std::lround(a.u * float(t.width))), int(std::lround(a.v * float(t.height))),
                            int(std::lround(c.u * float(t.width))), int(std::lround(c.v * float(t.height))), 0};
        const TextureId copy = Mirrored(key, t);
        if (copy == 0) continue;  // left to SDL with its neighbours
        if (i > runStart) SubmitTriangles(texture, vertices, vertexCount, indices + runStart, i - runStart, blend);
        runStart = i + 6;
        const Vertex upright[4] = {{a.x, a.y, 0.0f, 0.0f, a.color},
                                   {c.x, a.y, 1.0f, 0.0f, a.color},
                                   {c.x, c.y, 1.0f, 1.0f, a.color},
                                   {a.x, c.y, 0.0f, 1.0f, a.color}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SubmitTriangles(copy, upright, 4, kQuad, 6, blend);
    }
    if (runStart < indexCount)
        SubmitTriangles(texture, vertices, vertexCount, indices + runStart, indexCount - runStart, blend);
    mirroring_ = false;
    return true;
}

TextureId SdlRenderDevice::Mirrored(const TurnedKey& key, Texture& source) {
    if (auto it = mirrored_.find(key); it != mirrored_.end()) return it->second;
    const int x = std::min(key.u0, key.u1), y = std::min(key.v0, key.v1);
    const int w = std::abs(key.u1 - key.u0), h = std::abs(key.v1 - key.v0);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > source.width || y + h > source.height) return 0;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    if (pixels > kMaxMirroredPixels) return 0;
    if (mirroredPixels_ + pixels > kMaxMirroredPixels) {
        for (auto& [k, copy] : mirrored_) {
            if (auto c = textures_.find(copy); c != textures_.end()) {
                SDL_DestroyTexture(c->second.texture);
                textures_.erase(c);
            }
        }
        mirrored_.clear();
        mirroredPixels_ = 0;
    }
    const std::vector<std::uint8_t> region = RegionPixels(source, x, y, w, h);
    TextureId id = 0;
    if (!region.empty()) {
        ImageData image;
        image.width = image.patternWidth = w;
        image.height = image.patternHeight = h;
        image.rgba.resize(pixels * 4);
        const bool mirror = key.u0 > key.u1, flip = key.v0 > key.v1;
        for (int oy = 0; oy < h; ++oy) {
            const int sy = flip ? h - 1 - oy : oy;
            for (int ox = 0; ox < w; ++ox) {
                const int sx = mirror ? w - 1 - ox : ox;
                std::memcpy(&image.rgba[(std::size_t(oy) * std::size_t(w) + std::size_t(ox)) * 4],
                            &region[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4);
            }
        }
        const bool wasSoftware = software_;
        software_ = false;  // the copy keeps no pixels of its own
        id = CreateTexture(image);
        software_ = wasSoftware;
        if (id != 0) {
            Texture& copy = textures_.at(id);
            copy.opaque = source.opaque;
            copy.scale = source.scale;
            SDL_SetTextureScaleMode(copy.texture, source.scale);
            mirroredPixels_ += pixels;
        }
    }
    // Remembered even when it failed, so that a picture that cannot be
    // copied is not tried again every frame.
    mirrored_.emplace(key, id);
    return id;
}

std::vector<std::uint8_t> SdlRenderDevice::RegionPixels(Texture& source, int x, int y, int w, int h) {
    std::vector<std::uint8_t> out;
    if (!source.rgba.empty()) {
        out.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int row = 0; row < h; ++row)
            std::memcpy(&out[std::size_t(row) * std::size_t(w) * 4],
                        &source.rgba[(std::size_t(y + row) * std::size_t(source.width) + std::size_t(x)) * 4],
                        std::size_t(w) * 4);
        return out;
    }
    // The texture keeps its pixels to itself: copy the region unchanged onto
    // a target of its size and read that back.
    SDL_Texture* target = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return out;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source.texture, &mode);
    SDL_GetTextureColorMod(source.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(source.texture, &a);
    if (SDL_SetRenderTarget(renderer_, target) == 0) {
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.texture, 255);
        const SDL_Rect from{x, y, w, h};
        out.resize(std::size_t(w) * std::size_t(h) * 4);
        if (SDL_RenderCopy(renderer_, source.texture, &from, nullptr) != 0 ||
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0)
            out.clear();
        SDL_SetTextureBlendMode(source.texture, mode);
        SDL_SetTextureColorMod(source.texture, r, g, b);
        SDL_SetTextureAlphaMod(source.texture, a);
        SDL_SetRenderTarget(renderer_, previous);
        // Back on a texture target SDL forgets the clip (back on the window
        // it restores it itself).
        if (previous && clipped) SDL_RenderSetClipRect(renderer_, &clip);
    }
    SDL_DestroyTexture(target);
    return out;
}

const SdlRenderDevice::TurnedCopy& SdlRenderDevice::Turned(const TurnedKey& key, const Texture& source,
                                                           BlendMode blend) {
    if (auto it = turned_.find(key); it != turned_.end()) return it->second;
    if (turned_.size() >= kMaxTurned) {
        for (auto& [k, copy] : turned_) {
            if (auto t = textures_.find(copy.texture); t != textures_.end()) {
                SDL_DestroyTexture(t->second.texture);
                textures_.erase(t);
            }
        }
        turned_.clear();
    }
    // The region, turned about its centre; each pixel of the copy samples
    // the region bilinearly (in premultiplied alpha, so edges do not darken),
    // transparent outside it.
    const int su = key.u1 - key.u0, sv = key.v1 - key.v0;
    const double w = std::abs(su), h = std::abs(sv);
    const double angle = 2.0 * std::numbers::pi * key.step / kTurnSteps;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const int width = int(std::ceil(std::fabs(w * cs) + std::fabs(h * sn))) + 2;
    const int height = int(std::ceil(std::fabs(w * sn) + std::fabs(h * cs))) + 2;
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4, 0);
    auto texel = [&](int x, int y, double (&acc)[4], double weight) {
        if (weight <= 0.0 || x < 0 || y < 0 || x >= source.width || y >= source.height) return;
        // Only the region's own texels: a neighbouring frame never bleeds in.
        if (x < std::min(key.u0, key.u1) || x >= std::max(key.u0, key.u1) || y < std::min(key.v0, key.v1) ||
            y >= std::max(key.v0, key.v1))
            return;
        const std::uint8_t* p = &source.rgba[(std::size_t(y) * std::size_t(source.width) + std::size_t(x)) * 4];
        const double alpha = p[3] / 255.0 * weight;
        acc[0] += p[0] * alpha;
        acc[1] += p[1] * alpha;
        acc[2] += p[2] * alpha;
        acc[3] += alpha;
    };
    for (int oy = 0; oy < height; ++oy) {
        for (int ox = 0; ox < width; ++ox) {
            const double px = ox + 0.5 - width * 0.5, py = oy + 0.5 - height * 0.5;
            // Back into the region: turned the other way, then as fractions
            // of its width and height in the quad's own direction.
            const double lx = px * cs + py * sn, ly = -px * sn + py * cs;
            const double s = lx / w + 0.5, t = ly / h + 0.5;
            if (s < -0.5 / w || s > 1.0 + 0.5 / w || t < -0.5 / h || t > 1.0 + 0.5 / h) continue;
            const double tx = key.u0 + s * su - 0.5, ty = key.v0 + t * sv - 0.5;
            const int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
            const double fx = tx - x0, fy = ty - y0;
            double acc[4] = {0, 0, 0, 0};
            texel(x0, y0, acc, (1 - fx) * (1 - fy));
            texel(x0 + 1, y0, acc, fx * (1 - fy));
            texel(x0, y0 + 1, acc, (1 - fx) * fy);
            texel(x0 + 1, y0 + 1, acc, fx * fy);
            if (acc[3] <= 0.0) continue;
            std::uint8_t* o = &out[(std::size_t(oy) * std::size_t(width) + std::size_t(ox)) * 4];
            for (int k = 0; k < 3; ++k) o[k] = std::uint8_t(std::clamp(acc[k] / acc[3] + 0.5, 0.0, 255.0));
            o[3] = std::uint8_t(std::clamp(acc[3] * 255.0 + 0.5, 0.0, 255.0));
        }
    }
    // Cut to the pixels that show: a thin straw turned on its side is mostly
    // clear, and every clear pixel would still be blended.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (out[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    TurnedCopy copy;
    copy.boxWidth = float(width);
    copy.boxHeight = float(height);
    if (right >= left) {
        ImageData image;
        image.width = image.patternWidth = right - left + 1;
        image.height = image.patternHeight = bottom - top + 1;
        image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&image.rgba[std::size_t(y) * std::size_t(image.width) * 4],
                        &out[(std::size_t(y + top) * std::size_t(width) + std::size_t(left)) * 4],
                        std::size_t(image.width) * 4);
        const bool wasSoftware = software_;
        software_ = false;  // the copy keeps no pixels of its own
        copy.texture = CreateTexture(image);
        software_ = wasSoftware;
        if (copy.texture != 0) {
            Texture& t = textures_.at(copy.texture);
            t.opaque = false;
            // Made in the blend mode it is first drawn in, which is how an
            // effect draws it every time: no change of mode (and no flush)
            // per copy.
            SDL_SetTextureBlendMode(t.texture, ToSdl(blend));
            copy.left = float(left);
            copy.top = float(top);
            copy.width = float(image.width);
            copy.height = float(image.height);
        }
    }
    return turned_.emplace(key, copy).first->second;
}

bool SdlRenderDevice::OneToOne(const Texture& t, const Vertex* vertices, const int* indices, int indexCount) const {
    // Drawn larger or smaller on the screen (a letterboxed full screen), a
    // texel no longer lands on one pixel.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1.0f || scaleY != 1.0f || indexCount % 6 != 0) return false;
    const float w = float(t.width), h = float(t.height);
    auto whole = [](float v) { return v == std::floor(v); };
    for (int i = 0; i < indexCount; i += 6) {
        // The canvas's quad: a b c d clockwise from the top-left, drawn as
        // (a b c) and (a c d).
        if (indices[i + 3] != indices[i] || indices[i + 4] != indices[i + 2]) return false;
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]],
                     &d = vertices[indices[i + 5]];
        if (!(a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x && a.u == d.u && b.u == c.u && a.v == b.v &&
              c.v == d.v))
            return false;
        if (!whole(a.x) || !whole(a.y) || !whole(c.x) || !whole(c.y)) return false;
        // Texel edges: each whole, and as many texels as pixels.
        const float u0 = a.u * w, u1 = b.u * w, v0 = a.v * h, v1 = d.v * h;
        if (std::fabs(u0 - std::round(u0)) > 1e-3f || std::fabs(v0 - std::round(v0)) > 1e-3f) return false;
        if (std::fabs(std::fabs(u1 - u0) - std::fabs(b.x - a.x)) > 1e-3f ||
            std::fabs(std::fabs(v1 - v0) - std::fabs(d.y - a.y)) > 1e-3f)
            return false;
    }
    return true;
}

void SdlRenderDevice::PrepareForSoftware(SDL_Texture* texture, const Vertex*& vertices, int& vertexCount,
                                         const int*& indices, int& indexCount) {
    int textureWidth = 0, textureHeight = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0) return;
    const double texels = std::max(textureWidth, textureHeight);
    // What can be seen: the viewport, within the clip rectangle if one is set.
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    float left = 0, top = 0, right = float(view.w), bottom = float(view.h);
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        left = std::max(left, float(clip.x));
        top = std::max(top, float(clip.y));
        right = std::min(right, float(clip.x + clip.w));
        bottom = std::min(bottom, float(clip.y + clip.h));
    }
    auto upright = [&](int i, const Vertex*& q) {
        // The canvas's quad: corners a b c d clockwise from the top-left,
        // drawn as (a b c) and (a c d), positions running right and down.
        if (i + 5 >= indexCount || indices[i + 3] != indices[i] || indices[i + 4] != indices[i + 2]) return false;
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]],
                     &d = vertices[indices[i + 5]];
        q = &a;
        return a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x && a.x < b.x && a.y < d.y && a.u == d.u &&
               b.u == c.u && a.v == b.v && c.v == d.v;
    };
    auto crossOf = [](const Vertex& a, const Vertex& b, const Vertex& c) {
        return std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y));
    };
    // Anything to change? Upright rectangles reaching past what can be seen
    // (SDL's scaled copy reads outside the texture when it clips them) and
    // large tilted triangles.
    bool change = false;
    for (int i = 0; i + 2 < indexCount && !change;) {
        const Vertex* q = nullptr;
        if (upright(i, q)) {
            const Vertex &a = vertices[indices[i]], &c = vertices[indices[i + 2]];
            change = a.x < left || a.y < top || c.x > right || c.y > bottom;
            i += 6;
        } else {
            const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
            change = crossOf(a, b, c) * texels >= kMaxAreaTimesTexels && !UprightHalf(a, b, c);
            i += 3;
        }
    }
    if (!change) return;
    splitVertices_.clear();
    splitIndices_.clear();
    for (int i = 0; i + 2 < indexCount;) {
        const Vertex* q = nullptr;
        if (upright(i, q)) {
            const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]],
                         &d = vertices[indices[i + 5]];
            i += 6;
            const float x0 = std::max(a.x, left), x1 = std::min(b.x, right);
            const float y0 = std::max(a.y, top), y1 = std::min(d.y, bottom);
            if (!(x0 < x1 && y0 < y1)) continue;  // wholly out of sight
            // Texture coordinates and colours at the cut edges, as SDL would
            // have interpolated them.
            auto at = [&](float x, float y) {
                const float fx = (x - a.x) / (b.x - a.x), fy = (y - a.y) / (d.y - a.y);
                auto mix = [&](std::uint8_t ca, std::uint8_t cb, std::uint8_t cc, std::uint8_t cd) {
                    const float top = float(ca) + (float(cb) - float(ca)) * fx;
                    const float bottom = float(cd) + (float(cc) - float(cd)) * fx;
                    return std::uint8_t(std::clamp(top + (bottom - top) * fy + 0.5f, 0.0f, 255.0f));
                };
                return Vertex{x, y, a.u + (b.u - a.u) * fx, a.v + (d.v - a.v) * fy,
                              {mix(a.color.r, b.color.r, c.color.r, d.color.r), mix(a.color.g, b.color.g, c.color.g, d.color.g),
                               mix(a.color.b, b.color.b, c.color.b, d.color.b), mix(a.color.a, b.color.a, c.color.a, d.color.a)}};
            };
            const int base = int(splitVertices_.size());
            splitVertices_.insert(splitVertices_.end(), {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)});
            splitIndices_.insert(splitIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
            i += 3;
            SplitTriangle(a, b, c, UprightHalf(a, b, c) ? 0.0 : texels, 0, splitVertices_, splitIndices_);
        }
    }
    vertices = splitVertices_.data();
    vertexCount = int(splitVertices_.size());
    indices = splitIndices_.data();
    indexCount = int(splitIndices_.size());
}

void SdlRenderDevice::SetClip(const std::optional<RectI>& clip) {
    if (!Recording()) {
        SubmitClip(clip);
        return;
    }
    commands_.push_back(Command{true, clip, 0, BlendMode::Normal, 0, 0, 0, 0});
    const int rect[5] = {clip ? 1 : 0, clip ? clip->left : 0, clip ? clip->top : 0, clip ? clip->right : 0,
                         clip ? clip->bottom : 0};
    Mix(rect, sizeof rect);
}

void SdlRenderDevice::SubmitClip(const std::optional<RectI>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->left, clip->top, clip->Width(), clip->Height()};
    if (r.w <= 0 || r.h <= 0) {
        // An empty clip must hide everything; SDL would read 0 x 0 as "no clip".
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::BeginFrame(Color background) {
    drawCalls_ = 0;
    if (!Recording()) {
        SubmitClear(background);
        return;
    }
    commands_.clear();
    recordedVertices_.clear();
    recordedIndices_.clear();
    background_ = background;
    frameHash_ = 1469598103934665603ull;
    Mix(&background, sizeof background);
}

void SdlRenderDevice::SubmitClear(Color background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::EndFrame() {
    if (!presentOnEnd_) return;
    if (!Recording()) {
        SDL_RenderPresent(renderer_);
        presented_ = true;
        return;
    }
    // Still show the picture now and then, whatever the window system did
    // with it meanwhile.
    if (frameHash_ == shownHash_ && !forceRedraw_ && ++unchangedFrames_ < 60) {
        presented_ = false;
        return;
    }
    unchangedFrames_ = 0;
    forceRedraw_ = false;
    shownHash_ = frameHash_;
    SubmitClear(background_);
    for (const Command& c : commands_) {
        if (c.clip)
            SubmitClip(c.clipRect);
        else
            SubmitTriangles(c.texture, recordedVertices_.data() + c.firstVertex, c.vertexCount,
                            recordedIndices_.data() + c.firstIndex, c.indexCount, c.blend);
    }
    SDL_RenderPresent(renderer_);
    presented_ = true;
}

std::vector<std::uint8_t> SdlRenderDevice::RenderOffscreen(const std::function<void()>& draw,
                                                           Color background) {
    std::vector<std::uint8_t> pixels;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, Window::kWidth,
                                            Window::kHeight);
    if (!target) return pixels;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) == 0) {
        presentOnEnd_ = false;
        BeginFrame(background);
        draw();
        presentOnEnd_ = true;
        pixels.resize(std::size_t(Window::kWidth) * Window::kHeight * 4);
        SDL_Rect all{0, 0, Window::kWidth, Window::kHeight};
        if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 Window::kWidth * 4) != 0)
            pixels.clear();
        SDL_SetRenderTarget(renderer_, previous);
    }
    SDL_DestroyTexture(target);
    return pixels;
}

}  // namespace zelgara
