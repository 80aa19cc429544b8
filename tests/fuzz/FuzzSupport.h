#pragma once

// Shared pieces of the fuzz targets: a render device that checks every
// shape it is handed, and helpers to turn the fuzzer's bytes into inputs.
#include "platform/Canvas.h"
#include "platform/RenderDevice.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zelgara::fuzz {

// Aborts (a finding) when the canvas hands over a shape the SDL software
// renderer could not take: a coordinate that is not a number or lies
// farther than the canvas allows, or an index outside the vertices.
class CheckingDevice : public RenderDevice {
public:
    TextureId CreateTexture(const ImageData& image) override {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            Fail("texture whose size disagrees with its pixels");
        return next_++;
    }
    void DestroyTexture(TextureId) override {}
    void DrawTriangles(TextureId, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                       BlendMode) override {
        for (int i = 0; i < vertexCount; ++i) {
            if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) ||
                !std::isfinite(v[i].v))
                Fail("vertex that is not a number");
            if (std::fabs(v[i].x) > Canvas::kMaxCoordinate || std::fabs(v[i].y) > Canvas::kMaxCoordinate)
                Fail("vertex beyond the canvas bounds");
        }
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount) Fail("index outside the vertices");
        ++drawCalls_;
    }
    void SetClip(const std::optional<RectI>&) override {}
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    int DrawCalls() const override { return drawCalls_; }

    [[noreturn]] static void Fail(const char* what) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }

private:
    TextureId next_ = 1;
    int drawCalls_ = 0;
};

inline std::vector<std::uint8_t> ToVector(const std::uint8_t* data, std::size_t size) {
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace zelgara::fuzz
