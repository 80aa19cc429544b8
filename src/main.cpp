// The program: the SDL backends and the game's window.
#include "platform/Archive.h"
#include "platform/BitmapFont.h"
#include "platform/Canvas.h"
#include "platform/FixedStepTimer.h"
#include "platform/FontList.h"
#include "platform/ImageList.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace zelgara;

namespace {

std::string DataFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "./";
    SDL_free(base);
    return folder + "data/";
}

const char* kFonts[] = {"font", "arialblack8", "arialblack10", "arialblack18", "arialblack52", "arialblack12"};

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        ShowFatalError("Failed to initialize Asphyre device.");
        return 1;
    }
    const std::string data = DataFolder();
    std::unique_ptr<ArchiveReader> graphics, preload, particles, cursors, sounds;
    try {
        graphics = std::make_unique<ArchiveReader>(data + "graphics.dat");
        preload = std::make_unique<ArchiveReader>(data + "preloading.dat");
        particles = std::make_unique<ArchiveReader>(data + "particles.dat");
        cursors = std::make_unique<ArchiveReader>(data + "cursors.dat");
        sounds = std::make_unique<ArchiveReader>(data + "sounds.dat");
    } catch (const ArchiveError& e) {
        ShowFatalError(e.what());
        SDL_Quit();
        return 1;
    }

    std::string error;
    auto window = SdlWindow::Create(false, error);
    if (!window) {
        ShowFatalError("Failed to initialize Asphyre device.");
        SDL_Quit();
        return 1;
    }
    {
        ImageList images(window->Device());
        FontList fonts;
        for (const char* name : kFonts) {
            images.AddFromArchive(*preload, std::string(name) + ".image");
            fonts.Add(*preload, std::string(name) + ".xml", std::string(name) + ".image", images);
        }
        for (int i = 0; i < preload->Count(); ++i)
            if (preload->Type(i) == RecordType::Image) images.AddFromArchive(*preload, preload->Key(i));
        for (int n = 1; n <= 49; ++n) {
            int index = cursors->Find(std::to_string(n) + ".c");
            if (index < 0) continue;
            try {
                if (auto c = DecodeCursor(cursors->Read(index))) window->RegisterCursor(n, *c);
            } catch (const ArchiveError&) {
            }
        }
        window->SetCursor(1);

        Canvas canvas(window->Device());
        const Image* background = images.Find("main_bg.image");
        BitmapFont* title = fonts.Get(3);
        bool running = true;
        while (running) {
            InputEvent ev;
            while (window->PollEvent(ev)) {
                if (ev.type == InputType::Quit) running = false;
                if (ev.type == InputType::KeyDown && ev.key == Key::Enter && (ev.modifiers & kModAlt))
                    window->SetFullScreen(!window->IsFullScreen());
            }
            window->Device().BeginFrame(Color::Black());
            if (background) canvas.DrawImage(*background, 0, 0, 0);
            if (title)
                DrawText(canvas, *title, "Добро пожаловать на ферму!", 330, 20, {255, 255, 255, 255},
                         {255, 214, 90, 255});
            canvas.Flush();
            window->Device().EndFrame();
            if (!window->HasVsync()) SDL_Delay(15);
        }
    }
    window.reset();
    SDL_Quit();
    return 0;
}
