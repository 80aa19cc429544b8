// The profile files' readers: any bytes as "save/players.lst" give a list
// of distinct, usable names that survives being written and read again;
// any bytes as "save/default" give a usable name of at most 15 characters
// or none; and no name read ever names a file outside the save folder.
#include "FuzzSupport.h"
#include "platform/RegularFile.h"
#include "platform/Text1251.h"
#include "profiles/PlayerNames.h"
#include "profiles/ProfileFiles.h"

using namespace zelgara;

namespace {

void CheckSavePath(const std::string& name) {
    const auto path = PlayerSavePath(ProfileName(name));
    if (!path) fuzz::CheckingDevice::Fail("a listed name without a save file");
    const std::string_view inner = std::string_view(*path).substr(5, path->size() - 9);
    if (path->rfind("save/", 0) != 0 || inner.empty() || inner.find('/') != std::string_view::npos ||
        inner.find('\0') != std::string_view::npos || inner == "." || inner == "..")
        fuzz::CheckingDevice::Fail("a save path outside the save folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> names = DecodePlayerList({data, size});
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty() || TrimName(name) != name) fuzz::CheckingDevice::Fail("an untrimmed or empty name");
        if (CountCodepoints(name) > 255) fuzz::CheckingDevice::Fail("a name longer than a short text");
        CheckSavePath(name);
        for (std::size_t j = 0; j < i; ++j)
            if (SameProfile(names[j], name)) fuzz::CheckingDevice::Fail("one profile listed twice");
    }
    if (DecodePlayerList(EncodePlayerList(names)) != names) fuzz::CheckingDevice::Fail("the list changes when saved");

    const std::string current = DecodeCurrentPlayer({data, size});
    if (!current.empty()) {
        if (CountCodepoints(current) > kPlayerNameLength) fuzz::CheckingDevice::Fail("a current name over 15");
        CheckSavePath(current);
    }
    if (DecodeCurrentPlayer(EncodeCurrentPlayer(current)) != current)
        fuzz::CheckingDevice::Fail("the current player changes when saved");

    // The bytes as a typed name, against the list read.
    const std::string typed = TrimName(Cp1251ToUtf8({reinterpret_cast<const char*>(data), size}));
    if (CheckNewName(names, typed) == NameVerdict::Accepted) {
        CheckSavePath(typed);
        for (const std::string& name : names)
            if (SameProfile(name, typed)) fuzz::CheckingDevice::Fail("a taken name accepted");
    }
    return 0;
}
