#include "platform/sdl/SdlRenderDevice.h"

#include "platform/Window.h"

#include <cstddef>
#include <cstring>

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

static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16,
              "the vertex layout is handed to SDL as it is");

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
}

std::string SdlRenderDevice::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

TextureId SdlRenderDevice::CreateTexture(const ImageData& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return 0;
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = next_++;
    textures_[id] = texture;
    return id;
}

void SdlRenderDevice::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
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
        sdlTexture = it->second;
        SDL_BlendMode mode = ToSdl(blend);
        SDL_BlendMode current;
        if (SDL_GetTextureBlendMode(sdlTexture, &current) == 0 && current != mode) {
            // Some renderers read a texture's blend mode when the queued
            // batch runs, not when it was queued: finish what is queued first.
            SDL_RenderFlush(renderer_);
            SDL_SetTextureBlendMode(sdlTexture, mode);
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
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices);
    SDL_RenderGeometryRaw(renderer_, sdlTexture, reinterpret_cast<const float*>(base),
                          sizeof(Vertex), reinterpret_cast<const SDL_Color*>(base + 16),
                          sizeof(Vertex), reinterpret_cast<const float*>(base + 8), sizeof(Vertex),
                          vertexCount, indices, indexCount, sizeof(int));
    if (!Recording()) ++drawCalls_;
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
