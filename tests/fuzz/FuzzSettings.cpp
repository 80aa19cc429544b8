// settings.opt and the text decoding of the profile files: any bytes give
// settings within range, and names never spell a path out of the save
// folder.
#include "FuzzSupport.h"
#include "platform/RegularFile.h"
#include "platform/SettingsFile.h"
#include "platform/Text1251.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsFile s = SettingsFile::Decode({data, size});
    // Each volume is optional and is checked only when present.
    for (const auto& volume : {s.soundVolume, s.musicVolume})
        if (volume && (*volume < 0 || *volume > 100)) fuzz::CheckingDevice::Fail("volume out of range");
    // From three bytes up both volumes are dereferenced, so Decode must give both; saving and
    // rereading must change nothing.
    if (size >= 3) {
        const auto again = SettingsFile::Decode(SettingsFile::Encode(*s.soundVolume, *s.musicVolume, s.fullScreen));
        if (again.soundVolume != s.soundVolume || again.musicVolume != s.musicVolume || again.fullScreen != s.fullScreen)
            fuzz::CheckingDevice::Fail("settings do not survive saving");
    }

    // The same bytes as a profile line and as a UTF-8 name.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The bytes are read twice: converted from CP1251 to UTF-8, and taken directly as UTF-8.
    for (const std::string& name : {Cp1251ToUtf8(raw), std::string(raw)}) {
        for (std::size_t pos = 0; pos < name.size();) {
            const std::size_t before = pos;
            const char32_t cp = NextCodepoint(name, pos);
            // Each step must advance pos by at least one byte and stay within the text, or the
            // loop could hang or read past the end.
            if (pos <= before || pos > name.size()) fuzz::CheckingDevice::Fail("decoding made no progress");
            // The result must be a Unicode scalar value: at most 0x10FFFF and not a surrogate.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fuzz::CheckingDevice::Fail("not a character");
            std::string again;
            AppendUtf8(again, cp);
            // Encoding the character again must reproduce its bytes; U+FFFD is exempt, since bytes
            // that decode to it need not be its own spelling.
            if (cp != 0xFFFD && name.compare(before, pos - before, again) != 0)
                fuzz::CheckingDevice::Fail("a character with two spellings");
        }
        if (auto path = PlayerSavePath(name)) {
            // inner is the path between the five-character "save/" and a four-character ending, so
            // a 12-character path leaves three characters at offset 5.
            const std::string_view inner = std::string_view(*path).substr(5, path->size() - 9);
            if (path->rfind("save/", 0) != 0 || inner.empty() || inner.find('/') != std::string_view::npos ||
                inner.find('\0') != std::string_view::npos || inner == "." || inner == "..")
                fuzz::CheckingDevice::Fail("a save path outside the save folder");
        }
        // Cutting to 15 characters only has to finish without a crash; the result is ignored.
        ShortText(name, 15);
    }
    return 0;
}
