// An effect file: loaded (with itself as the only other file, so groups and
// emitter files that name it are followed too), every effect started at a
// few points, run for half a second and drawn through a checking device.
#include "FuzzSupport.h"
#include "particles/TXParticleManager.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckingDevice device;
    Canvas canvas(device);
    ImageList images(device);
    ImageData sheet;
    sheet.width = 128;
    sheet.height = 32;
    sheet.patternWidth = 32;
    sheet.patternHeight = 16;
    sheet.rgba.assign(std::size_t(128) * 32 * 4, 200);
    images.Add(sheet, "particles");
    // A picture as large as the screen, made once: effects may name it.
    static const ImageData screen = [] {
        ImageData big;
        big.width = big.patternWidth = 1024;
        big.height = big.patternHeight = 768;
        big.rgba.assign(std::size_t(1024) * 768 * 4, 100);
        return big;
    }();
    images.Add(screen, "big");

    GameRandom random(1);
    TXParticleManager manager(canvas, images, random);
    const std::vector<std::uint8_t> bytes = fuzz::ToVector(data, size);
    manager.SetFileSource([&bytes](std::string_view) -> std::optional<std::vector<std::uint8_t>> { return bytes; });
    manager.LoadFile("fuzz.xml", bytes);
    const int effects = std::min(manager.SettingsCount(), 6);
    for (int i = 0; i < effects; ++i)
        for (PointF at : {PointF{512, 384}, PointF{-5, 770}})
            manager.Spawn(manager.Settings(i).uid, at);
    for (int tick = 0; tick < 30; ++tick) {
        manager.Update(1.0 / 60);
        if (tick % 10 == 9) {
            manager.Render(3, -2);
            canvas.Flush();
        }
    }
    return 0;
}
