// The program: the game's main window on the SDL platform.
//   zelgara [--home DIR]
// The game keeps its player list, saved games and settings in its working
// directory. That is the player's own folder, $XDG_DATA_HOME/zelgara
// (~/.local/share/zelgara) unless --home names another; it is created when
// missing, so the game may be started from anywhere (the desktop menu, a
// terminal, the build tree) and the player's files survive reinstalls.
#include "app/TfrmMain.h"
#include "platform/Folders.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef ZELGARA_VERSION
#define ZELGARA_VERSION "unknown"
#endif

namespace {

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: zelgara [--home DIR]\n"
                 "  --home DIR   keep the player files in DIR (default: $XDG_DATA_HOME/zelgara,\n"
                 "               that is ~/.local/share/zelgara)\n"
                 "  --help       show this text\n"
                 "  --version    show the version\n"
                 "The media archives are found in $ZELGARA_DATA when set, else in\n"
                 "share/zelgara of the installation, else in data/ beside the program.\n");
}

std::string DefaultHome() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return zelgara::PlayerFolder(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zelgara;
    std::string home;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--home") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            home = argv[++i];
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        } else if (std::strcmp(a, "--version") == 0) {
            std::printf("zelgara %s\n", ZELGARA_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "zelgara: unknown option or missing value: %s\n", a);
            PrintUsage(stderr);
            return 2;
        }
    }

    // The desktop matches the window to its menu entry and icon by this name
    // (X11 WM_CLASS, Wayland app id); a caller may still choose another.
    setenv("SDL_VIDEO_X11_WMCLASS", "zelgara", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zelgara", 0);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        ShowFatalError(TfrmMain::kDeviceFailure);
        return 1;
    }
    int status = 0;
    {
        // Found before the working directory changes, so that a relative
        // ZELGARA_DATA still means what the caller meant.
        SdlPlatform platform(ProgramDataFolder());
        if (home.empty()) home = DefaultHome();
        std::string error;
        if (home.empty()) error = "no home folder: set HOME or XDG_DATA_HOME, or start with --home DIR";
        if (!error.empty() || !EnterFolder(home, error)) {
            ShowFatalError(error);
            SDL_Quit();
            return 1;
        }
        const auto seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        TfrmMain main(platform, seed);
        if (main.FormCreate())
            main.Run();
        else
            status = 1;
        main.FormDestroy();
    }
    SDL_Quit();
    return status;
}
