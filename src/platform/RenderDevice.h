#pragma once

#include "platform/Geometry.h"
#include "platform/ImageData.h"

#include <cstdint>
#include <optional>

namespace zelgara {

using TextureId = std::uint32_t;  // 0 = no texture

struct Vertex {
    float x, y;
    float u, v;  // texture coordinates in 0..1
    Color color;
};

// What the canvas needs from a renderer: textures and batches of triangles.
// The SDL backend draws them; the null backend only counts them.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual TextureId CreateTexture(const ImageData& image) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Triangles (three indices each) over `vertices`, textured when `texture`
    // is not 0 (the colour then modulates it), with the given blending.
    virtual void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    // Restricts drawing to `clip`, or lifts the restriction.
    virtual void SetClip(const std::optional<RectI>& clip) = 0;

    virtual void BeginFrame(Color background) = 0;
    virtual void EndFrame() = 0;

    // Number of draw submissions since the last BeginFrame (for benchmarks).
    virtual int DrawCalls() const = 0;
    // Whether the last frame reached the screen (a device may skip a frame
    // that shows nothing new).
    virtual bool Presented() const { return true; }
};

}  // namespace zelgara
