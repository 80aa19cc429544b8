/*
 * Counts draw calls and triangles, and keeps each texture's size under an id counted from 1 and
 * never reused.
 */
#include "platform/null/NullRenderDevice.h"

namespace zelgara {

TextureId NullRenderDevice::CreateTexture(const ImageData& image) {
    TextureId id = next_++;
    textures_[id] = {image.width, image.height};
    return id;
}

void NullRenderDevice::DestroyTexture(TextureId texture) { textures_.erase(texture); }

void NullRenderDevice::DrawTriangles(TextureId, const Vertex*, int, const int*, int indexCount,
                                     BlendMode) {
    ++drawCalls_;
    // Triangles are counted as indexCount / 3; no vertex is read.
    triangles_ += indexCount / 3;
}

}  // namespace zelgara
