// An image or cursor record: decoded, loaded as a texture and every frame
// drawn at a few scales through the canvas.
#include "FuzzSupport.h"
#include "platform/ImageData.h"
#include "platform/ImageList.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes = fuzz::ToVector(data, size);
    // A cursor read from the same bytes must have its hot spot inside the picture and four bytes
    // per pixel, so 32×32 needs 4096 bytes.
    if (auto cursor = DecodeCursor(bytes)) {
        if (cursor->hotX < 0 || cursor->hotX >= cursor->width || cursor->hotY < 0 || cursor->hotY >= cursor->height ||
            cursor->rgba.size() != std::size_t(cursor->width) * std::size_t(cursor->height) * 4)
            fuzz::CheckingDevice::Fail("cursor disagrees with its bytes");
    }
    auto image = DecodeImage(bytes);
    if (!image) return 0;
    if (image->width > 4096 || image->height > 4096) fuzz::CheckingDevice::Fail("picture over 4096 pixels");
    // Re-encoding must give back the exact input, so the decoder may accept only one byte spelling
    // of each picture.
    if (EncodeImage(*image) != bytes) fuzz::CheckingDevice::Fail("image does not encode back to its bytes");
    fuzz::CheckingDevice device;
    Canvas canvas(device);
    ImageList images(device);
    const Image* loaded = images.Add(*image, "fuzz");
    // Frames are capped at 64 to bound time; the loop runs from -1 to one past the last frame, so
    // the canvas must cope with out-of-range frame numbers.
    const int frames = std::min(loaded->patternCount, 64);
    for (int frame = -1; frame <= frames; ++frame) {
        DrawParams p;
        canvas.DrawImage(*loaded, frame, 10, 20, p);
        // The second draw mirrors, triples and rotates the picture far off the screen, pushing
        // vertices toward the coordinate limit.
        p.scaleX = -3;
        p.rotate = true;
        p.angle = 1;
        canvas.DrawImage(*loaded, frame, 1000, -20, p);
    }
    canvas.Flush();
    return 0;
}
