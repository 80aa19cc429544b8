#include "platform/sdl/SdlRenderDevice.h"

#include "platform/Window.h"

#include <cstddef>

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

void SdlRenderDevice::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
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
    ++drawCalls_;
}

void SdlRenderDevice::SetClip(const std::optional<RectI>& clip) {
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::EndFrame() {
    if (presentOnEnd_) SDL_RenderPresent(renderer_);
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
