/*
 * Turns SDL into the game's window: Create picks a renderer (GPU, or SDL's software renderer where
 * OpenGL would only run on the processor), makes a hidden resizable window, fits it to the
 * desktop, then shows it with an SdlRenderDevice drawing into a 1024 x 768 logical size. PollEvent
 * drains SDL's queue through Translate, which may turn one SDL event into several InputEvents kept
 * in pending_ and handed out one at a time. Translate also keeps the last mouse position, flags
 * lost render devices and asks the device to redraw when the window's contents may be gone.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Text1251.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/X11Title.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zelgara {

namespace {

// Used as the window's caption, its X11 title and the fatal message box's title.
constexpr const char* kCaption = "ФЕРМА \"ЗЕЛГАРА\"";

// Several SDL keys may map to one Key, as with both Enter keys or either Shift.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        default: break;
    }
    // SDL numbers F1 to F12 one after another, so F5 becomes Key::F1 + 4; the Key enum must keep
    // F1 to F12 in order too.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (k - SDLK_F1));
    // Keycodes with SDL's scancode bit (0x40000000) set are keys that type no character; the rest
    // are their characters' code points.
    if (k > 0 && k < 0x40000000) return Key::Character;
    return Key::Unknown;
}

// SDL's combined masks match the left or the right key, so either Shift sets kModShift.
std::uint8_t MapModifiers(Uint16 mod) {
    std::uint8_t m = 0;
    if (mod & KMOD_SHIFT) m |= kModShift;
    if (mod & KMOD_ALT) m |= kModAlt;
    if (mod & KMOD_CTRL) m |= kModControl;
    return m;
}

// The control characters a keyboard types, as the dialogs expect them.
char32_t ControlCharacter(Key key) {
    switch (key) {
        case Key::Enter: return U'\r';
        case Key::Escape: return 27;
        case Key::Backspace: return 8;
        case Key::Tab: return U'\t';
        default: return 0;
    }
}

}  // namespace

// Gl differs from Automatic only in that Create then keeps the OpenGL renderer even when it turns
// out to run on the processor.
SdlWindow::RendererChoice SdlWindow::ChoiceFromEnvironment() {
    const char* value = std::getenv("ZELGARA_RENDERER");
    if (!value) return RendererChoice::Automatic;
    if (std::strcmp(value, "gl") == 0) return RendererChoice::Gl;
    if (std::strcmp(value, "software") == 0) return RendererChoice::Software;
    return RendererChoice::Automatic;
}

// Compares case-insensitively and by substring, so any renderer string containing llvmpipe counts;
// null counts as hardware.
bool SdlWindow::IsSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    std::string name(glRenderer);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

namespace {

// Without a device node of the kernel's graphics drivers there is no GPU to
// draw with: OpenGL would be Mesa's software rasteriser, slower than SDL's
// own software renderer and tens of megabytes heavier.
bool NoGraphicsDevice() {
    std::error_code ec;
    // A missing or unreadable /dev/dri leaves the loop empty through `ec`, so it counts as no
    // graphics device.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
    }
    return true;
}

bool SoftwareForced() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Any non-empty value other than "0" counts as forced.
    return value && *value && std::strcmp(value, "0") != 0;
}

// The renderer string of the current OpenGL context, or nullptr.
const char* CurrentGlRenderer() {
    // Only SDL's OpenGL renderers leave a context current; with any other renderer this gives
    // nullptr, which IsSoftwareRasteriser counts as hardware.
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    // glGetString is looked up through SDL, so the game needs no link against OpenGL.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    return get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
}

}  // namespace

void SdlWindow::FittedSize(int areaWidth, int areaHeight, int frameWidth, int frameHeight, int& width,
                           int& height) {
    // For a 1366 x 728 area and an 8 x 36 frame, scale = min(1, 1358 / 1024, 692 / 768) = 0.901,
    // giving 922 x 692; the 1.0 stops a window larger than the picture.
    const double scale = std::min({1.0, double(areaWidth - frameWidth) / kWidth, double(areaHeight - frameHeight) / kHeight});
    width = std::max(kMinWidth, int(std::floor(kWidth * scale)));
    height = std::max(kMinHeight, int(std::floor(kHeight * scale)));
}

void SdlWindow::FitWindowed() {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect area;
    // Without a usable area, the window takes the full picture size, centred.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) {
        SDL_SetWindowSize(window_, kWidth, kHeight);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    // The frame is known once the window is on the screen; before that, a
    // title bar's and thin edges' worth is kept free.
    int top = 0, left = 0, bottom = 0, right = 0;
    // Zero on every side also means the frame is not yet known, as before the window shows.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) {
        top = 32;
        left = right = bottom = 4;
    }
    int width = kWidth, height = kHeight;
    FittedSize(area.w, area.h, left + right, top + bottom, width, height);
    SDL_SetWindowSize(window_, width, height);
    // Centres the frame within the usable area; std::max puts a window wider than the area at its
    // left or top edge instead of off screen.
    SDL_SetWindowPosition(window_, area.x + left + std::max(0, (area.w - left - right - width) / 2),
                          area.y + top + std::max(0, (area.h - top - bottom - height) / 2));
}

bool SdlWindow::MakeWindowAndRenderer(bool fullScreen, RendererChoice choice, std::string& error) {
    // The window starts hidden so it can be sized and placed before it first appears.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const bool software = choice == RendererChoice::Software;
    // SDL's software renderer draws into the window's own pixels, presented
    // straight to the display; through GL it would pay for both.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    window_ = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    // Expects renderer_ to be null on entry; with the software choice it stays null, so the
    // software attempt below makes the renderer.
    if (!software)
        renderer_ = SDL_CreateRenderer(window_, -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // A failed accelerated renderer falls back to software, with the hint turned off for the same
    // reason as above.
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(bool fullScreen, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow);
#ifdef SDL_HINT_APP_NAME
    SDL_SetHint(SDL_HINT_APP_NAME, "Zelgara");
#endif
    // Hints must be set before the window and renderer are made for SDL to use them.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    RendererChoice choice = ChoiceFromEnvironment();
    // An explicit choice from the environment is never overridden by these checks.
    if (choice == RendererChoice::Automatic && (NoGraphicsDevice() || SoftwareForced()))
        choice = RendererChoice::Software;
    if (!w->MakeWindowAndRenderer(fullScreen, choice, error)) return nullptr;
    // The GL renderer string can only be read once a context exists, so the check comes after the
    // first renderer is made; both are then destroyed and made again as software.
    if (choice == RendererChoice::Automatic && IsSoftwareRasteriser(CurrentGlRenderer())) {
        // A graphics device, but OpenGL still draws on the processor: SDL's
        // own software renderer is the faster of the two there.
        SDL_DestroyRenderer(w->renderer_);
        SDL_DestroyWindow(w->window_);
        w->renderer_ = nullptr;
        w->window_ = nullptr;
        if (!w->MakeWindowAndRenderer(fullScreen, RendererChoice::Software, error)) return nullptr;
    }
    SDL_RendererInfo info;
    // Read from the renderer finally kept, since the software one has no vsync flag.
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Letterboxes the picture and maps mouse events back into 1024 x 768 coordinates.
    SDL_RenderSetLogicalSize(w->renderer_, kWidth, kHeight);
    w->device_ = std::make_unique<SdlRenderDevice>(w->renderer_);
    // The device must exist before FitWindowed or any window event, since Translate calls
    // ForceRedraw on it.
    w->device_->SetSkipUnchangedFrames(true);
    w->fullScreen_ = fullScreen;
    SetX11Title(w->window_, kCaption);
    SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
    if (!fullScreen) w->FitWindowed();
    SDL_ShowWindow(w->window_);
    if (!fullScreen) {
        // The window manager frames the window shortly after it shows; then
        // it is fitted again with the real frame (a tenth of a second at
        // most is given to that; a desktop without frames has none).
        int top = 0, left = 0, bottom = 0, right = 0;
        // Stops early when SDL cannot report borders or once any side is nonzero: 20 tries of 5
        // ms.
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            if (SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) != 0 || top + left + bottom + right > 0)
                break;
            SDL_Delay(5);
        }
        w->FitWindowed();
    }
    // SDL starts text input with the video system; the game takes typed
    // text only in an edit box, which turns it on while it has the focus.
    SDL_StopTextInput();
    // A farm game may sit paused or in its menu for a long time: let the
    // screen saver and display sleep work as usual.
    SDL_EnableScreenSaver();
    return w;
}

// The device goes first, since it holds the renderer's textures; cursors go before the window they
// were shown in.
SdlWindow::~SdlWindow() {
    device_.reset();
    for (auto& [n, c] : cursors_) SDL_FreeCursor(c);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    // On failure nothing changes, so fullScreen_ keeps matching the real window.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    fullScreen_ = fullScreen;
    device_->ForceRedraw();
    if (!fullScreen) FitWindowed();
}

void SdlWindow::RegisterCursor(int number, const CursorData& c) {
    // The surface borrows c.rgba without copying, so it is freed as soon as the cursor is made.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(c.rgba.data()), c.width, c.height, 32, c.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    // Cursors are a nicety: a video driver without them must not stop the game.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, c.hotX, c.hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    // Registering a number again frees the cursor it replaces.
    auto& slot = cursors_[number];
    if (slot) SDL_FreeCursor(slot);
    slot = cursor;
}

void SdlWindow::SetIcon(const ImageData& icon) {
    // The size check runs before the pixels are borrowed, so the surface never reads past the end
    // of rgba.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() < std::size_t(icon.width) * std::size_t(icon.height) * 4)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::SetCursor(int number) {
    auto it = cursors_.find(number);
    // The text cursor falls back to the system I-beam when none was registered; it is stored in
    // cursors_ so the destructor frees it.
    if (it == cursors_.end() && number == kTextCursor) {
        if (SDL_Cursor* beam = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM))
            it = cursors_.emplace(number, beam).first;
    }
    // An unknown number leaves both the shown cursor and cursor_ unchanged.
    if (it == cursors_.end()) return;
    SDL_SetCursor(it->second);
    cursor_ = number;
}

void SdlWindow::MousePosition(int& x, int& y) const {
    x = mouseX_;
    y = mouseY_;
}

std::string SdlWindow::ClipboardText() const {
    // SDL returns its own copy (an empty one on failure), which must go back through SDL_free.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlWindow::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlWindow::SetTextInput(bool on) {
    // SDL is only called when the state actually changes.
    if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool SdlWindow::PollEvent(InputEvent& event) {
    SDL_Event e;
    while (pending_.empty() && SDL_PollEvent(&e)) Translate(e);
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlWindow::Translate(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = InputType::Quit;
            pending_.push_back(ev);
            break;
        case SDL_MOUSEMOTION:
            // Also remembered for wheel events, which carry no position.
            mouseX_ = ev.x = e.motion.x;
            mouseY_ = ev.y = e.motion.y;
            ev.type = InputType::MouseMove;
            pending_.push_back(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouseX_ = ev.x = e.button.x;
            mouseY_ = ev.y = e.button.y;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // As on the desktop the game was made for, the second press of
                // a double click arrives as the double click, not as a press.
                ev.type = down ? (e.button.clicks == 2 ? InputType::DoubleClick : InputType::LeftDown)
                               : InputType::LeftUp;
                pending_.push_back(ev);
                // A release also yields WindowClick after LeftUp; other buttons give nothing,
                // though the mouse position is still updated.
                if (!down) {
                    ev.type = InputType::WindowClick;
                    pending_.push_back(ev);
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                ev.type = down ? InputType::RightDown : InputType::RightUp;
                pending_.push_back(ev);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            ev.type = InputType::Wheel;
            ev.x = mouseX_;
            ev.y = mouseY_;
            // Negated on flipped (natural) scrolling so that a positive wheel means the same
            // direction either way; zero vertical movement, as from a sideways scroll, is dropped.
            ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (ev.wheel != 0) pending_.push_back(ev);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            ev.type = e.type == SDL_KEYDOWN ? InputType::KeyDown : InputType::KeyUp;
            ev.key = MapKey(e.key.keysym.sym);
            // The keycode, not the typed text: a letter key gives its unshifted layout character.
            if (ev.key == Key::Character) ev.character = char32_t(e.key.keysym.sym);
            ev.modifiers = MapModifiers(e.key.keysym.mod);
            pending_.push_back(ev);
            char32_t control = ControlCharacter(ev.key);
            // Key repeats arrive as further key downs, so holding Backspace repeats its KeyPress
            // too.
            if (e.type == SDL_KEYDOWN && control) {
                ev.type = InputType::KeyPress;
                ev.character = control;
                pending_.push_back(ev);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            std::string_view text(e.text.text);
            ev.type = InputType::KeyPress;
            // Text events carry no modifiers, so the current state is read instead.
            ev.modifiers = MapModifiers(SDL_GetModState());
            // One text event may hold several code points, each becoming its own KeyPress.
            for (std::size_t pos = 0; pos < text.size();) {
                ev.character = NextCodepoint(text, pos);
                pending_.push_back(ev);
            }
            break;
        }
        case SDL_RENDER_DEVICE_RESET:
            // Reported once through TakeDeviceLost.
            deviceLost_ = true;
            break;
        case SDL_WINDOWEVENT:
            // These events can leave the window's pixels stale or lost, so the device must not
            // skip the next frame as unchanged.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                device_->ForceRedraw();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = InputType::Activate;
                pending_.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.type = InputType::Deactivate;
                pending_.push_back(ev);
            }
            break;
        default:
            break;
    }
}

void ShowFatalError(const std::string& message) {
    // Printed first, so the message survives even when no message box can be shown.
    std::fprintf(stderr, "zelgara: %s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kCaption, message.c_str(), nullptr);
}

}  // namespace zelgara
