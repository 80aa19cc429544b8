/*
 * Decides where the media archives and the player's files live, and makes a folder the working
 * directory. The data folder comes from an override, then an installed path next to the program if
 * the first archive is there, then data/ beside the program. Every returned folder ends in '/'.
 */
#include "platform/Folders.h"

#include "platform/RegularFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace zelgara {

namespace {

std::string WithSeparator(std::string folder) {
    // An empty string becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// A folder counts as the game's data when it holds the first archive the
// game opens.
bool HoldsArchives(const fs::path& folder) {
    std::error_code ec;
    // Any filesystem error counts as the archive being absent.
    return fs::is_regular_file(folder / "preloading.dat", ec);
}

}  // namespace

std::string FindDataFolder(const std::string& programFolder, const char* override,
                           const std::string& installedRelative) {
    // The override is used without checking that it holds the archives.
    if (override && *override) return WithSeparator(override);
    const fs::path program = programFolder.empty() ? fs::path(".") : fs::path(programFolder);
    if (!installedRelative.empty()) {
        // For example, "/opt/z/bin" joined with "../share/zelgara" normalises to
        // "/opt/z/share/zelgara".
        fs::path installed = (program / installedRelative).lexically_normal();
        if (HoldsArchives(installed)) return WithSeparator(installed.string());
    }
    return WithSeparator((program / "data").lexically_normal().string());
}

const char* InstalledDataRelative() {
#ifdef ZELGARA_INSTALLED_DATA_RELATIVE
    return ZELGARA_INSTALLED_DATA_RELATIVE;
#else
    return "../share/zelgara";
#endif
}

std::string PlayerFolder(const char* xdgDataHome, const char* home) {
    // Only an absolute XDG_DATA_HOME is used; a relative or empty one falls through to $HOME.
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "zelgara").string();
    if (home && home[0] == '/') return (fs::path(home) / ".local/share/zelgara").string();
    return {};
}

bool EnterFolder(const std::string& folder, std::string& error) {
    KeepRunningPastFileSizeLimit();
    std::error_code ec;
    // An existing folder is not an error here. The directory change is only tried after creation
    // succeeded, and either failure is reported the same way.
    fs::create_directories(folder, ec);
    if (!ec) fs::current_path(folder, ec);
    if (ec) {
        error = "cannot use " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace zelgara
