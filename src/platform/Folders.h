#pragma once

#include <string>

namespace zelgara {

// Where the media archives are, ending in a separator. In order:
//   1. `override` (the ZELGARA_DATA environment variable) when not empty;
//   2. `installedRelative` taken from the program's folder (bin/ -> share/zelgara/),
//      when that folder holds the archives, so that a relocated prefix still works;
//   3. data/ beside the program (the build tree).
// `programFolder` is the folder of the running program, ending in a separator
// or not; the answer is data/ beside it when nothing else holds the archives,
// so that an error names the folder a developer expects.
std::string FindDataFolder(const std::string& programFolder, const char* override,
                           const std::string& installedRelative);

// The relative path from the installed program's folder to the installed
// archives, as the build was configured (for example "../share/zelgara").
const char* InstalledDataRelative();

// The player's own folder: $XDG_DATA_HOME/zelgara, or ~/.local/share/zelgara
// when XDG_DATA_HOME is unset, empty or relative (as the XDG rules say).
// `home` is $HOME; empty when neither gives an absolute base.
std::string PlayerFolder(const char* xdgDataHome, const char* home);

// Creates `folder` (with its parents) and makes it the working directory;
// false with `error` when it cannot.
bool EnterFolder(const std::string& folder, std::string& error);

}  // namespace zelgara
