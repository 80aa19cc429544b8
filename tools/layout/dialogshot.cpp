// zelgara-dialogshot: renders the dialogs as the game shows them, each over
// the main menu's background, into PNG files, for looking at the layouts and
// their art without starting the game.
//
//   zelgara-dialogshot DATA_DIR OUT_PREFIX
// writes OUT_PREFIX-frmSettings.png, -frmOptions.png, -frmSelect.png,
// -frmAdd.png. Runs headless (SDL's software renderer on a surface).
#include "gui/ACtrlButtons.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ControlEngine.h"
#include "platform/Archive.h"
#include "platform/PngFile.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

using namespace zelgara;

namespace {

// Feeds one synthetic input event at (x, y) through the engine's normal event handling. Only the
// type and position are set; every other field keeps its InputEvent default.
void Event(TCustomEngine& engine, InputType type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    engine.HandleEvent(e);
}

// The centre of a control, in the engine's space.
void Centre(const TAControl& c, int& x, int& y) {
    // Integer halving: a control at absolute left 100 with width 75 gives x = 137.
    x = c.GetAbsoluteLeft() + c.Width() / 2;
    y = c.GetAbsoluteTop() + c.Height() / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelgara-dialogshot DATA_DIR OUT_PREFIX\n");
        return 2;
    }
    // The final 0 keeps any SDL_VIDEODRIVER already set in the environment, so the dummy driver is
    // only the default.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // DATA_DIR gets a trailing slash because every data file below is named by plain
    // concatenation.
    const std::string data = std::string(argv[1]) + "/", prefix = argv[2];
    try {
        OffscreenPlatform platform(data);
        if (!platform.InitDevice(false)) throw std::runtime_error("no offscreen renderer");
        SdlRenderDevice& device = *platform.SdlDevice();
        Canvas canvas(device);
        ArchiveReader preload(data + "preloading.dat");
        ArchiveReader options(data + "options.dat");
        ImageList backgrounds(device);
        const Image* bg = backgrounds.AddFromArchive(preload, "main_bg.image");

        // Each dialog family gets its own engine with its own layout and images; frmSelect and
        // frmAdd share the engine built from selectuser.gui.
        TControlEngine settings(canvas, &platform.GetWindow());
        TControlEngine opts(canvas, &platform.GetWindow());
        TControlEngine users(canvas, &platform.GetWindow());
        for (TControlEngine* e : {&settings, &opts, &users}) e->LoadFonts(preload);
        settings.LoadImages(options);
        opts.LoadImages(options);
        // The user-selection dialogs take their images from preloading.dat, the two settings
        // dialogs from options.dat.
        users.LoadImages(preload);
        settings.LoadLayout(data + "settings.gui");
        opts.LoadLayout(data + "options.gui");
        users.LoadLayout(data + "selectuser.gui");

        // Renders one form to OUT_PREFIX-formName.png. Every form already open in the engine is
        // closed first so only the chosen one is shown, then pose() sets hover, press or content
        // before the background and the engine are drawn.
        auto shoot = [&](TControlEngine& engine, const char* formName, const std::function<void()>& pose) {
            TAForm* form = engine.FindForm(formName);
            if (!form) throw std::runtime_error(std::string("no form ") + formName);
            for (const auto& f : engine.Root().WinControls())
                if (auto* other = dynamic_cast<TCustomAForm*>(f.get())) engine.CloseForm(*other);
            engine.ShowForm(*form, true);
            pose();
            // The offscreen target is cleared to black first, so a missing main_bg.image leaves a
            // black backdrop instead of failing.
            auto pixels = device.RenderOffscreen(
                [&] {
                    if (bg) canvas.DrawImage(*bg, 0, 0, 0);
                    engine.Paint();
                    canvas.Flush();
                },
                Color::Black());
            std::string path = prefix + "-" + formName + ".png";
            // An empty pixel buffer from the offscreen render counts as a write failure, with the
            // same message as a failed PNG write.
            if (pixels.empty() || !WritePng(path, Window::kWidth, Window::kHeight, pixels))
                throw std::runtime_error("cannot write " + path);
            std::printf("%s\n", path.c_str());
        };

        shoot(settings, "frmSettings", [&] {
            int x, y;
            Centre(*settings.FindButton("frmSettings", "btn_ok"), x, y);
            Event(settings, InputType::MouseMove, x, y);  // the hovered look
        });
        shoot(opts, "frmOptions", [&] {
            int x, y;
            Centre(*opts.FindButton("frmOptions", "btn_settings"), x, y);
            Event(opts, InputType::MouseMove, x, y);
            Event(opts, InputType::LeftDown, x, y);  // the pressed look
        });
        shoot(users, "frmSelect", [&] {
            TAListBox* list = users.FindListBox("frmSelect", "lstNames");
            list->SetLines({"Игрок", "Маша", "Дедушка Фёдор", "Ваня", "Алёна", "Пётр Петрович", "Оля", "Саша",
                            "Катя", "Гость"});
            // Index 1 selects the second name, so the shot shows a highlighted line that is not
            // the first.
            list->SetItemIndex(1);
        });
        shoot(users, "frmAdd", [&] {
            TAEditBox* edit = users.FindEditBox("frmAdd", "txtName");
            edit->SetText("Игрок");
            edit->SetSelection(0, 5);
        });
    } catch (const std::exception& e) {
        // Any failure, from a missing archive to an unknown form, ends with exit code 1; wrong
        // usage returns 2 above.
        std::fprintf(stderr, "zelgara-dialogshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
