// The program: the game's main window on the SDL platform. It takes no
// options and reads no settings of its own; everything it keeps lives in the
// working directory it is started in.
#include "app/TfrmMain.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <chrono>

int main(int, char**) {
    using namespace zelgara;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        ShowFatalError(TfrmMain::kDeviceFailure);
        return 1;
    }
    int status = 0;
    {
        SdlPlatform platform;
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
