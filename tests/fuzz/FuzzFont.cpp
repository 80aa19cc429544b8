// A font descriptor: parsed, then texts measured and drawn with it.
#include "FuzzSupport.h"
#include "platform/BitmapFont.h"
#include "platform/ImageList.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Any bytes go to the parser as text, and a refused descriptor ends the run with no finding.
    auto font = BitmapFont::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!font) return 0;
    fuzz::CheckingDevice device;
    Canvas canvas(device);
    ImageList images(device);
    ImageData sheet;
    sheet.width = sheet.patternWidth = 64;
    sheet.height = sheet.patternHeight = 32;
    sheet.rgba.assign(64 * 32 * 4, 255);
    // The glyphs come from a fully opaque 64×32 sheet whose only pattern covers the whole image.
    font->SetGlyphImage(images.Add(sheet, "glyphs"));
    // The texts cover empty input, Cyrillic UTF-8, and a run of bytes that is not well-formed
    // UTF-8; each must give a finite width.
    const char* texts[] = {"", "A", "Здравствуйте, Вася!", "\xC0\xAF\xFF\xED\xA0\x80 ?", "0123456789 abc XYZ ёЁ №"};
    for (const char* text : texts) {
        const float width = font->TextWidth(text);
        if (!std::isfinite(width)) fuzz::CheckingDevice::Fail("width that is not a number");
        DrawText(canvas, *font, text, 10, 700, Color::White(), Color::Black());
    }
    // Wider spacing over 2000 glyphs drives the width sum high; only a crash counts here, and the
    // result is dropped.
    font->SetSpacing(5);
    font->TextWidth(std::string(2000, 'W'));
    // Flush hands the queued quads to the checking device, where its vertex and index checks run.
    canvas.Flush();
    return 0;
}
