#pragma once

#include "platform/RenderDevice.h"

#include <unordered_map>

namespace zelgara {

// A renderer that draws nothing and counts what it was given: for tests,
// benchmarks and the headless scenario tool.
class NullRenderDevice : public RenderDevice {
public:
    TextureId CreateTexture(const ImageData& image) override;
    void DestroyTexture(TextureId texture) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override;
    void SetClip(const std::optional<RectI>& clip) override { clip_ = clip; }
    void BeginFrame(Color) override { drawCalls_ = 0; triangles_ = 0; }
    void EndFrame() override {}
    int DrawCalls() const override { return drawCalls_; }

    int Triangles() const { return triangles_; }
    int LiveTextures() const { return static_cast<int>(textures_.size()); }
    const std::optional<RectI>& Clip() const { return clip_; }

private:
    std::unordered_map<TextureId, std::pair<int, int>> textures_;
    TextureId next_ = 1;
    int drawCalls_ = 0;
    int triangles_ = 0;
    std::optional<RectI> clip_;
};

}  // namespace zelgara
