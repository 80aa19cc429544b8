#pragma once

#include "platform/RenderDevice.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelgara {

// The canvas's device on an SDL renderer: one texture per image, batches
// drawn with SDL_RenderGeometryRaw straight from our vertex layout.
class SdlRenderDevice : public RenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    TextureId CreateTexture(const ImageData& image) override;
    void DestroyTexture(TextureId texture) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override;
    void SetClip(const std::optional<RectI>& clip) override;
    void BeginFrame(Color background) override;
    void EndFrame() override;
    int DrawCalls() const override { return drawCalls_; }

    // Draws a frame with `draw` into a 1024 x 768 texture and returns its
    // pixels as RGBA (empty when the renderer cannot do it).
    std::vector<std::uint8_t> RenderOffscreen(const std::function<void()>& draw, Color background);

    SDL_Renderer* Renderer() const { return renderer_; }
    std::string RendererName() const;
    bool Software() const { return software_; }
    // The pixel format textures are made in: the window's own (with alpha)
    // on the software renderer, so that drawing them converts nothing.
    Uint32 TextureFormat() const { return textureFormat_; }

    // A frame that would show exactly what the screen already shows is not
    // drawn or presented again (the game's screens are often still, and
    // without a graphics card every frame costs the processor). The window
    // turns this on; ForceRedraw() after the window was exposed or resized.
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    void ForceRedraw() { forceRedraw_ = true; }
    bool Presented() const override { return presented_; }

private:
    struct Command {
        bool clip;
        std::optional<RectI> clipRect;
        TextureId texture;
        BlendMode blend;
        int firstVertex, vertexCount, firstIndex, indexCount;
    };
    void SubmitTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount, BlendMode blend);
    void SubmitClip(const std::optional<RectI>& clip);
    // SDL's software renderer reads outside a texture for large tilted
    // triangles and for scaled rectangles that it must clip: such shapes
    // are cut smaller and clipped here, keeping the picture. May point the
    // arrays at the device's own copies.
    void PrepareForSoftware(SDL_Texture* texture, const Vertex*& vertices, int& vertexCount, const int*& indices,
                            int& indexCount);
    void SubmitClear(Color background);
    bool Recording() const { return skipUnchanged_ && presentOnEnd_; }
    void Mix(const void* data, std::size_t size);

    bool skipUnchanged_ = false;
    bool forceRedraw_ = true;
    bool presented_ = true;
    int unchangedFrames_ = 0;
    Color background_;
    std::vector<Command> commands_;
    std::vector<Vertex> recordedVertices_;
    std::vector<int> recordedIndices_;
    std::uint64_t frameHash_ = 0;
    std::uint64_t shownHash_ = 0;

    SDL_Renderer* renderer_;
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every pixel's alpha is 255
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        // On the software renderer, a small picture's pixels (RGBA), from
        // which its turned copies are made.
        std::vector<std::uint8_t> rgba;
    };
    // A region of a texture turned by one of kTurnSteps angles, drawn as an
    // upright rectangle: SDL's software renderer fills a tilted triangle
    // pixel by pixel, many times slower than it copies a rectangle.
    struct TurnedKey {
        TextureId texture;
        int u0, v0, u1, v1;  // the region in texels, in the quad's direction
        int step;
        bool operator==(const TurnedKey&) const = default;
    };
    struct TurnedKeyHash {
        std::size_t operator()(const TurnedKey& k) const;
    };
    // Draws the batch with its turned rectangles replaced by upright copies
    // of turned pictures; false when it has none (nothing drawn then).
    bool SubmitTurned(TextureId texture, const Texture& t, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount, BlendMode blend);
    // A turned copy, cut down to its visible pixels: the texture and where
    // it lies in the turned region's bounding box (in texels of the source).
    struct TurnedCopy {
        TextureId texture = 0;  // 0: nothing visible
        float left = 0, top = 0, width = 0, height = 0;
        float boxWidth = 0, boxHeight = 0;
    };
    const TurnedCopy& Turned(const TurnedKey& key, const Texture& source, BlendMode blend);
    std::unordered_map<TurnedKey, TurnedCopy, TurnedKeyHash> turned_;
    bool turning_ = false;
    // SDL's software renderer draws an upright rectangle whose picture runs
    // backwards (mirrored or flipped) through its rotating copy, which adds
    // the letterbox's margin before scaling instead of after: in a full
    // screen wider than 4:3 the picture lands margin x (scale - 1) pixels too
    // far right (and likewise down on a taller screen). Such rectangles are
    // drawn from a copy of their region that is turned round once, the
    // right way up. False when the batch has none (nothing drawn then).
    bool SubmitMirrored(TextureId texture, Texture& t, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount, BlendMode blend);
    // The region (in texels, in the quad's direction) of a texture, as its
    // own texture the right way round; 0 when it cannot be made.
    TextureId Mirrored(const TurnedKey& region, Texture& source);
    // The region's pixels (RGBA, row by row); empty when they cannot be read.
    std::vector<std::uint8_t> RegionPixels(Texture& source, int x, int y, int w, int h);
    std::unordered_map<TurnedKey, TextureId, TurnedKeyHash> mirrored_;
    std::size_t mirroredPixels_ = 0;
    bool mirroring_ = false;
    // Whether every quad of the batch shows its texels one to one on whole
    // pixels of the target: then nearest sampling gives the same picture as
    // linear, for less work.
    bool OneToOne(const Texture& texture, const Vertex* vertices, const int* indices, int indexCount) const;
    std::unordered_map<TextureId, Texture> textures_;
    TextureId next_ = 1;
    int drawCalls_ = 0;
    bool presentOnEnd_ = true;
    bool software_ = false;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::vector<std::uint8_t> converted_;
    std::vector<Vertex> scratch_;
    // Large tilted triangles cut smaller for the software renderer.
    std::vector<Vertex> splitVertices_;
    std::vector<int> splitIndices_;
};

}  // namespace zelgara
