#include "app/TfrmMain.h"

#include "app/TChangePlayer.h"
#include "app/TLoading.h"
#include "app/TMainMenuBtn.h"
#include "game/messages/TGameMessage.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "gui/ACtrlButtons.h"
#include "gui/ACtrlCheckBoxes.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlLabels.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ACtrlSliders.h"
#include "gui/layout/LayoutFile.h"
#include "profiles/PlayerNames.h"
#include "profiles/ProfileFiles.h"
#include "save/SaveGame.h"
#include "platform/BitmapFont.h"
#include "platform/ImageData.h"
#include "platform/RegularFile.h"
#include "platform/SettingsFile.h"
#include "platform/Text1251.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace zelgara {

namespace {

// The game's fonts in index order; other code names them by index.
constexpr const char* kFontNames[] = {"font",         "arialblack8",  "arialblack10",
                                      "arialblack18", "arialblack52", "arialblack12"};

constexpr int kCursorNumbers[] = {1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 20, 21, 22, 23,
                                  24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                  38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};

constexpr const char* kMusic = Sound::Music;

// Where a notice about the saved game stands.
constexpr float kNoticeY = 246;

// A text of the game with "%s" filled in.
std::string Formatted(const char* pattern, const std::string& value) {
    std::string text = pattern;
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// A form or control the game needs from the layout file `file`; the message
// names the file, as the reader's own messages do, so the player knows which
// file is out of date or damaged.
template <class T>
T* Need(T* control, const std::string& file, const char* form, const char* name) {
    if (!control)
        throw LayoutError("layout file \"" + file + "\": no " + name + (form ? std::string(" on ") + form : "") +
                          " of the kind the game needs");
    return control;
}

}  // namespace


TfrmMain::TfrmMain(Platform& platform, std::uint64_t seed) : platform_(platform), random_(seed) {}

TfrmMain::~TfrmMain() { FormDestroy(); }

bool TfrmMain::FormCreate() {
    // The archives, in this order; a missing or damaged one ends the program
    // with a message that names it.
    const std::string data = platform_.DataFolder();
    try {
        graphics_ = std::make_unique<ArchiveReader>(data + "graphics.dat");
        preload_ = std::make_unique<ArchiveReader>(data + "preloading.dat");
        particleArchive_ = std::make_unique<ArchiveReader>(data + "particles.dat");
        cursors_ = std::make_unique<ArchiveReader>(data + "cursors.dat");
        soundArchive_ = std::make_unique<ArchiveReader>(data + "sounds.dat");
        optionsArchive_ = std::make_unique<ArchiveReader>(data + "options.dat");
    } catch (const ArchiveError& e) {
        platform_.ShowFatalError(e.what());
        return false;
    }

    LoadSettings();
    sounds_ = std::make_unique<TSoundSystem>(platform_.Audio());

    if (!platform_.InitDevice(fullScreenSetting_)) {
        platform_.ShowFatalError(kDeviceFailure);
        return false;
    }
    images_ = std::make_unique<ImageList>(platform_.Device());
    canvas_ = std::make_unique<Canvas>(platform_.Device());
    DeviceCreated();

    engine_ = std::make_unique<TSpriteEngine>(images_.get(), canvas_.get());
    engine_->MouseDispatch = true;
    try {
        CreateDialogEngines();
    } catch (const LayoutError& e) {
        platform_.ShowFatalError(e.what());
        return false;
    }
    game_ = std::make_unique<Game>(state_, *engine_, *this, fonts_, random_, particles_.get());

    timer_.Reset();
    lastPass_ = platform_.NowNanoseconds();
    platform_.GetWindow().SetCursor(1);

    PlaySound(kMusic, true);
    SetSoundVolume(kMusic, State().MusicVolume);
    StartMenuCreate();
    game_->SetStartConst();
    State().GameScreen = Screen::MainMenu;
    created_ = true;

    ReadCurrentPlayer();
    game_->Screens.HideGroup(Group::Field);
    game_->Screens.HideGroup(Group::Market);
    game_->Screens.HideGroup(Group::Buildings);
    return true;
}

void TfrmMain::DeviceCreated() {
    LoadPreloadMedia();
    images_->AddFromArchive(*graphics_, "particles.image", "particles");
    // The effects are read from the archive's bytes: nothing is written
    // beside the game, whose data folder may be read-only.
    particles_ = std::make_unique<TXParticleManager>(*canvas_, *images_, random_);
    particles_->SetFileSource(TXParticleManager::ArchiveSource(*particleArchive_));
    for (const char* name : {"sklad.xml", "pshenica.xml", "ground.xml", "qcomplete.xml", "qfail.xml", "reward.xml"})
        particles_->LoadFile(name);
    for (const char* key : Sound::All) sounds_->LoadFromArchive(key, *soundArchive_);
    State().ParticleStep = 1.0 / FixedStepTimer::kTicksPerSecond;
}

void TfrmMain::LoadPreloadMedia() {
    fonts_.RemoveAll();
    images_->RemoveAll();
    for (const char* name : kFontNames) {
        const std::string image = std::string(name) + ".image";
        images_->AddFromArchive(*preload_, image);
        fonts_.Add(*preload_, std::string(name) + ".xml", image, *images_);
    }
    for (int i = 0; i < preload_->Count(); ++i)
        if (preload_->Type(i) == RecordType::Image) images_->AddFromArchive(*preload_, preload_->Key(i));

    // Cursors come straight from the archive's bytes: nothing is written
    // beside the game, whose data folder may be read-only.
    Window& window = platform_.GetWindow();
    for (int n : kCursorNumbers) {
        int index = cursors_->Find(std::to_string(n) + ".c");
        if (index < 0) continue;
        try {
            if (auto cursor = DecodeCursor(cursors_->Read(index))) window.RegisterCursor(n, *cursor);
        } catch (const ArchiveError&) {
            // A damaged cursor is skipped like any missing record.
        }
    }
}

void TfrmMain::FormDestroy() {
    if (!created_) return;
    // Closing saves a game whose tutorial is over, from a game screen.
    const GameState& s = State();
    if (game_ && s.InGame && s.TutorialStep >= 19 &&
        (s.GameScreen == Screen::Options || s.GameScreen == Screen::Rewards || Screen::IsGameScreen(s.GameScreen)) &&
        !WriteGame())
        // The window is going: only a message box can still tell the player.
        platform_.ShowFatalError(kSaveFailed);
    created_ = false;
    loading_.Reset();
    // The scene first (its objects reach the rest), then what it used.
    game_.reset();
    engine_.reset();
    settingsEngine_.reset();
    optionsEngine_.reset();
    selectUserEngine_.reset();
    dlg_ = {};
    particles_.reset();
    sounds_.reset();
    fonts_.RemoveAll();
    images_.reset();
    canvas_.reset();
    graphics_.reset();
    preload_.reset();
    particleArchive_.reset();
    cursors_.reset();
    soundArchive_.reset();
    optionsArchive_.reset();
}

void TfrmMain::CreateDialogEngines() {
    Window* window = &platform_.GetWindow();
    settingsEngine_ = std::make_unique<TControlEngine>(*canvas_, window);
    optionsEngine_ = std::make_unique<TControlEngine>(*canvas_, window);
    selectUserEngine_ = std::make_unique<TControlEngine>(*canvas_, window);
    for (TControlEngine* e : {settingsEngine_.get(), optionsEngine_.get(), selectUserEngine_.get()})
        e->LoadFonts(*preload_);
    settingsEngine_->LoadImages(*optionsArchive_);
    optionsEngine_->LoadImages(*optionsArchive_);
    selectUserEngine_->LoadImages(*preload_);
    const std::string data = platform_.DataFolder();
    // The three layout files, each read by its own engine.
    const std::string sf = data + "settings.gui", of = data + "options.gui", uf = data + "selectuser.gui";
    settingsEngine_->LoadLayout(sf);
    optionsEngine_->LoadLayout(of);
    selectUserEngine_->LoadLayout(uf);

    TControlEngine& se = *settingsEngine_;
    TControlEngine& oe = *optionsEngine_;
    TControlEngine& ue = *selectUserEngine_;
    dlg_.settings = Need(se.FindForm("frmSettings"), sf, nullptr, "frmSettings");
    dlg_.options = Need(oe.FindForm("frmOptions"), of, nullptr, "frmOptions");
    dlg_.select = Need(ue.FindForm("frmSelect"), uf, nullptr, "frmSelect");
    dlg_.add = Need(ue.FindForm("frmAdd"), uf, nullptr, "frmAdd");
    dlg_.confirm = Need(ue.FindForm("frmConfirm"), uf, nullptr, "frmConfirm");
    dlg_.selectNote = Need(ue.FindLabel("frmSelect", "lblNote"), uf, "frmSelect", "lblNote");
    dlg_.addNote = Need(ue.FindLabel("frmAdd", "lblNote"), uf, "frmAdd", "lblNote");
    dlg_.question = Need(ue.FindLabel("frmConfirm", "lblQuestion"), uf, "frmConfirm", "lblQuestion");
    dlg_.sounds = Need(se.FindSlider("frmSettings", "bar_sounds"), sf, "frmSettings", "bar_sounds");
    dlg_.music = Need(se.FindSlider("frmSettings", "bar_music"), sf, "frmSettings", "bar_music");
    dlg_.fullScreen = Need(se.FindCheckBox("frmSettings", "chk_fullscreen"), sf, "frmSettings", "chk_fullscreen");
    dlg_.names = Need(ue.FindListBox("frmSelect", "lstNames"), uf, "frmSelect", "lstNames");
    dlg_.newName = Need(ue.FindEditBox("frmAdd", "txtName"), uf, "frmAdd", "txtName");

    // Hidden until asked for; the player dialogs centred, and only the
    // settings can be moved.
    for (TAForm* f : {dlg_.options, dlg_.settings, dlg_.select, dlg_.add, dlg_.confirm}) f->SetVisible(false);
    dlg_.settings->SetTop(230);
    const int width = Window::kWidth;
    for (TAForm* f : {dlg_.select, dlg_.add, dlg_.confirm}) f->SetLeft(width / 2 - f->Width() / 2);
    for (TAForm* f : {dlg_.options, dlg_.add, dlg_.select, dlg_.confirm}) f->CanMove = false;
    const GameState& s = State();
    dlg_.sounds->SetPosition(s.SoundVolume);
    dlg_.music->SetPosition(s.MusicVolume);
    dlg_.fullScreen->Checked = platform_.GetWindow().IsFullScreen();

    struct Handler {
        TControlEngine& engine;
        const std::string& file;
        const char* form;
        const char* button;
        void (TfrmMain::*click)();
    };
    const Handler handlers[] = {
        {se, sf, "frmSettings", "btn_ok", &TfrmMain::ok_settings_click},
        {se, sf, "frmSettings", "btn_cancel", &TfrmMain::cancel_settings_click},
        {oe, of, "frmOptions", "btn_cont", &TfrmMain::continue_options_click},
        {oe, of, "frmOptions", "btn_settings", &TfrmMain::settings_options_click},
        {oe, of, "frmOptions", "btn_mainmenu", &TfrmMain::mainmenu_options_click},
        {ue, uf, "frmSelect", "btnOk", &TfrmMain::select_ok_click},
        {ue, uf, "frmSelect", "btnDelete", &TfrmMain::select_delete_click},
        {ue, uf, "frmSelect", "btnCancel", &TfrmMain::select_cancel_click},
        {ue, uf, "frmSelect", "btnAdd", &TfrmMain::select_add_click},
        {ue, uf, "frmAdd", "btnOk", &TfrmMain::select_add_ok_click},
        {ue, uf, "frmAdd", "btnCancel", &TfrmMain::select_add_cancel_click},
        {ue, uf, "frmConfirm", "btnYes", &TfrmMain::delete_yes_click},
        {ue, uf, "frmConfirm", "btnNo", &TfrmMain::delete_no_click},
    };
    for (const Handler& h : handlers) {
        TAButton* b = Need(h.engine.FindButton(h.form, h.button), h.file, h.form, h.button);
        b->OnClick = [this, click = h.click](TAControl&) { (this->*click)(); };
    }
    Need(ue.FindButton("frmSelect", "btnDelete"), uf, "frmSelect", "btnDelete")->SetEnabled(true);
    // Enter in the name box is the add dialog's OK.
    dlg_.newName->OnKeyDown = [this](TWControl&, Key& key, std::uint8_t shift) {
        if (key == Key::Enter && !(shift & kModAlt)) select_add_ok_click();
    };
    // What the box shows is what the profile files can store: a character
    // a name cannot hold is not taken, and the player is told which.
    dlg_.newName->Accepts = IsNameCharacter;
    dlg_.newName->OnRefuse = [this](TCustomAEditBox&, char32_t) { ShowDialogNote(*dlg_.addNote, kNoSuchCharacter); };
}

std::vector<const TCustomEngine*> TfrmMain::DialogEngines() const {
    std::vector<const TCustomEngine*> engines;
    for (const auto* e : {settingsEngine_.get(), optionsEngine_.get(), selectUserEngine_.get()})
        if (e) engines.push_back(e);
    return engines;
}

bool TfrmMain::RouteToDialogs(const InputEvent& event) {
    // The engine that takes an event keeps it: a click that closes one
    // dialog and opens another must not act on the new one too.
    for (TControlEngine* e : {settingsEngine_.get(), optionsEngine_.get(), selectUserEngine_.get()})
        if (e && e->HandleEvent(event)) return true;
    return false;
}

void TfrmMain::LoadSettings() {
    GameState& s = State();
    // Only a regular file is read: a FIFO in its place must not block start-up.
    const auto bytes = ReadRegularFile(kSettingsFile, SettingsFile::kSize);
    const SettingsFile settings = SettingsFile::Decode(bytes ? *bytes : std::vector<std::uint8_t>{});
    if (settings.soundVolume) s.SoundVolume = *settings.soundVolume;
    if (settings.musicVolume) s.MusicVolume = *settings.musicVolume;
    fullScreenSetting_ = settings.fullScreen;
}

bool TfrmMain::SaveSettings() {
    const GameState& s = State();
    const bool fullScreen = created_ ? platform_.GetWindow().IsFullScreen() : fullScreenSetting_;
    // Never into a FIFO or a device; a crash while writing keeps the old file.
    if (WriteFileAtomically(kSettingsFile, SettingsFile::Encode(s.SoundVolume, s.MusicVolume, fullScreen))) return true;
    platform_.ShowFatalError(kSettingsUnwritable);
    return false;
}

void TfrmMain::ReadCurrentPlayer() {
    // The save folder and the two profile files are made where missing;
    // only regular files are read, so a FIFO in their place cannot block.
    PrepareProfileFiles();
    const std::optional<std::string> name = zelgara::ReadCurrentPlayer();
    if (!name) platform_.ShowFatalError(kProfilesUnreadable);
    State().PlayerName = name.value_or(std::string());
    // A start after the program stopped between the two files' writes finds
    // the current player unlisted: the list takes the player back.
    // (A list that cannot be read or written is reported when it is opened.)
    ListCurrentPlayer(State().PlayerName);
    if (!State().PlayerName.empty()) ShowMainMenu();
    else AskForPlayer();
}

void TfrmMain::AskForPlayer() {
    // The first run adds a player; with players listed already (the
    // current one was deleted) one of them can be chosen instead.
    const auto names = ReadPlayerList();
    if (names && !names->empty()) {
        OpenPlayerSelect();
        return;
    }
    dlg_.names->SetLines({});
    OpenAddPlayer();
}

void TfrmMain::Run() {
    // The world changes 60 times a second, so frames beyond that show
    // nothing new. When presenting does not wait for the display (no vsync,
    // or a driver that ignores it), the loop paces itself to 60 frames a
    // second instead of spinning; with a working vsync the display paces it.
    constexpr std::int64_t kFramePeriod = 1'000'000'000 / 60;
    constexpr std::int64_t kCap = 1'000'000'000 / 4000;
    std::int64_t averageFrame = kFramePeriod;
    std::int64_t previousStart = platform_.NowNanoseconds();
    lastPass_ = previousStart;
    while (!quit_) {
        InputEvent ev;
        while (platform_.GetWindow().PollEvent(ev)) HandleEvent(ev);
        if (quit_) break;
        const std::int64_t frameStart = platform_.NowNanoseconds();
        averageFrame += (frameStart - previousStart - averageFrame) / 8;
        previousStart = frameStart;
        TimerTick();
        // A frame the device did not present did not wait for the display.
        const bool paced =
            platform_.HasVsync() && platform_.Device().Presented() && averageFrame > kFramePeriod * 3 / 4;
        const std::int64_t target = paced ? kCap : kFramePeriod;
        const std::int64_t spent = platform_.NowNanoseconds() - frameStart;
        if (spent < target) platform_.SleepNanoseconds(target - spent);
    }
}

void TfrmMain::TimerTick() {
    if (sounds_) sounds_->Update();
    RenderFrame();
    const std::int64_t now = platform_.NowNanoseconds();
    const int ticks = timer_.Advance(now - lastPass_);
    lastPass_ = now;
    for (int i = 0; i < ticks; ++i) ProcessTick();
}

void TfrmMain::ProcessTick() {
    GameState& s = State();
    if (noteTicks_ > 0 && --noteTicks_ == 0) ClearDialogNotes();
    // The mouse arrives in window coordinates already: no origin to keep.
    // A device reset after the window came back.
    if (s.DeviceResetPending && s.GameTicks % 240 == 0) {
        s.DeviceResetPending = false;
        if (platform_.TakeDeviceLost()) {
            images_->RecreateTextures();
            canvas_->RecreateTextures();
        }
    }
    // A paused world stands still.
    if (s.Paused || !game_) return;
    // The world's own step.
    game_->Tick();
}

void TfrmMain::HandleEvent(const InputEvent& ev) {
    switch (ev.type) {
        case InputType::Quit:
            quit_ = true;
            return;
        case InputType::Activate:
            OnWindowActivate();
            return;
        case InputType::Deactivate:
            return;
        case InputType::KeyDown:
            // The window's own keys first, then the dialogs'.
            FormKeyDown(ev.key, ev.modifiers);
            RouteToDialogs(ev);
            return;
        case InputType::KeyUp:
        case InputType::KeyPress:
        case InputType::WindowClick:
            RouteToDialogs(ev);
            return;
        default:
            // The dialogs lie over the scene: what they take, the scene
            // beneath does not see (its objects only lose the pointer).
            if (RouteToDialogs(ev)) {
                engine_->MouseCovered(ev);
                return;
            }
            engine_->DispatchMouse(ev);
            if (ev.type == InputType::RightUp) FormMouseUp(true);
            return;
    }
}

void TfrmMain::FormKeyDown(Key key, std::uint8_t modifiers) {
    GameState& s = State();
    if (key == Key::Enter && (modifiers & kModAlt)) {
        ToggleDisplayMode();
        return;
    }
    if (key == Key::Space && s.GameScreen == Screen::Authors) {
        s.FadeState = 1;
        s.GameScreen = Screen::MainMenu;
        ShowMainMenu();
        return;
    }
    if (key == Key::Escape && !dlg_.options->Visible() && Screen::IsGameScreen(s.GameScreen)) {
        game_->Screens.OpenOptions();
        return;
    }
    if (key == Key::Escape && s.GameScreen == Screen::Rewards && !s.RewardWindowOpen) game_->Screens.LeaveRewardsScreen();
}

void TfrmMain::FormMouseUp(bool rightButton) {
    // Releasing the right button puts down whatever is in hand.
    if (rightButton && game_) game_->Field.DropTool();
}

void TfrmMain::ToggleDisplayMode() {
    Window& window = platform_.GetWindow();
    window.SetFullScreen(!window.IsFullScreen());
    // An open settings dialog follows Alt+Enter, so its OK does not undo it.
    if (dlg_.fullScreen) dlg_.fullScreen->Checked = window.IsFullScreen();
}

void TfrmMain::OnWindowActivate() { State().DeviceResetPending = true; }

void TfrmMain::StartLoading(bool newGame) {
    // One loader at a time, however many clicks arrive before it starts.
    if (auto* running = loading_.Get(); running && !running->Dead()) return;
    GameState& s = State();
    s.GameScreen = Screen::Loading;
    s.NewGameRequested = newGame;
    s.InGame = true;
    loading_ = &engine_->Create<TLoading>(*this);
}

void TfrmMain::StartLoadedGame() {
    GameState& s = State();
    if (s.NewGameRequested) {
        game_->NewGame();
    } else if (!LoadGame()) {
        // Nothing to continue after all: back to the menu, with the reason.
        s.InGame = false;
        s.GameScreen = Screen::MainMenu;
        ShowMainMenu();
        ShowSaveNotice(kLoadFailed);
        return;
    }
    s.FadeState = 1;
    s.GameScreen = Screen::Field;
    game_->Screens.CreateLogo();
    // The big sheets the game's objects already show (a continued game's
    // buildings) are read now, under the loading screen, rather than as a
    // pause on the first visit to their screen.
    for (int i = 0; i < engine_->Count(); ++i) engine_->Object(i)->CurrentImage();
}

void TfrmMain::StartMenuCreate() {
    changePlayer_ = &engine_->Create<TChangePlayer>(*this);
    for (int kind = TMainMenuBtn::Continue; kind <= TMainMenuBtn::Exit; ++kind)
        menuButtons_[kind] = &engine_->Create<TMainMenuBtn>(*this, kind);
}

void TfrmMain::ShowMainMenu() {
    // A save of an older build under its single-byte name is renamed first.
    AdoptLegacySaveName(state_.PlayerName);
    // A name that could leave the save folder has no saved game.
    if (auto* b = menuButtons_[TMainMenuBtn::Continue].Get()) b->Visible = HasSavedGame();
    for (int kind = TMainMenuBtn::Play; kind <= TMainMenuBtn::Exit; ++kind)
        if (auto* b = menuButtons_[kind].Get()) b->Visible = true;
    if (auto* c = changePlayer_.Get()) c->Visible = true;
    // The hit rectangles follow at once, not at the next tick.
    for (auto& b : menuButtons_)
        if (b) b->PublishHitRect();
    if (auto* c = changePlayer_.Get()) c->PublishHitRect();
}

void TfrmMain::HideMainMenu() {
    for (int kind = TMainMenuBtn::Continue; kind <= TMainMenuBtn::Exit; ++kind)
        if (auto* b = menuButtons_[kind].Get()) b->Visible = false;
    if (auto* c = changePlayer_.Get()) c->Visible = false;
    // A hidden button takes no click from this moment: clicks queued in a
    // stalled frame arrive before the next tick would clear its rectangle.
    for (auto& b : menuButtons_)
        if (b) b->PublishHitRect();
    if (auto* c = changePlayer_.Get()) c->PublishHitRect();
}

void TfrmMain::ShowSettingsDialog() {
    // The controls show the settings in force, whatever was left in them
    // by a cancelled visit or changed since by Alt+Enter.
    const GameState& s = State();
    dlg_.sounds->SetPosition(s.SoundVolume);
    dlg_.music->SetPosition(s.MusicVolume);
    dlg_.fullScreen->Checked = platform_.GetWindow().IsFullScreen();
    settingsEngine_->ShowForm(*dlg_.settings, true);
}

void TfrmMain::ShowOptionsDialog() { optionsEngine_->ShowForm(*dlg_.options, true); }

void TfrmMain::OpenPlayerSelect() {
    HideMainMenu();
    ClearDialogNotes();
    selectUserEngine_->ShowForm(*dlg_.select, true);
    if (const auto names = ReadPlayerList()) dlg_.names->SetLines(*names);
    else platform_.ShowFatalError(kProfilesUnreadable);
    dlg_.names->SetItemIndex(0);
}

void TfrmMain::OpenAddPlayer() {
    HideMainMenu();
    // Set before the box takes the focus, which selects it all: typing
    // replaces the suggestion.
    dlg_.newName->SetText(kNewPlayerName);
    ClearDialogNotes();
    selectUserEngine_->ShowForm(*dlg_.add, true);
}

void TfrmMain::ShowDialogNote(TALabel& note, const std::string& text) {
    ClearDialogNotes();
    note.SetText(text);
    noteTicks_ = kNoteTicks;
}

void TfrmMain::ClearDialogNotes() {
    for (TALabel* note : {dlg_.selectNote, dlg_.addNote})
        if (note) note->SetText("");
    noteTicks_ = 0;
}

void TfrmMain::ShowSaveNotice(const char* text) {
    // In the middle of the screen, under the menu's title or over the field,
    // where the eye is as a game starts or the menu comes back.
    const BitmapFont* font = fonts_.Get(Font::Black18);
    const float width = font ? font->TextWidth(text) : 0;
    const float x = std::max(8.0f, std::floor((1024 - width) / 2));
    TGameMessage& m = game_->Messages.ShowMessage(x, kNoticeY, int(x), int(kNoticeY) - 20, text);
    m.FontIndex = Font::Black18;
    m.TextColor = {255, 233, 138, 255};
    m.OutlineColor = {74, 44, 23, 255};
    m.HoldTicks = 4 * 60;
}

void TfrmMain::SavePlayerList() {
    if (!WritePlayerList(dlg_.names->Lines())) platform_.ShowFatalError(kProfilesUnwritable);
}

void TfrmMain::SaveCurrentPlayer() {
    if (!WriteCurrentPlayer(State().PlayerName)) platform_.ShowFatalError(kProfilesUnwritable);
}

void TfrmMain::ok_settings_click() {
    GameState& s = State();
    s.SoundVolume = dlg_.sounds->Position();
    s.MusicVolume = dlg_.music->Position();
    // The display mode changes at once, natively.
    if (dlg_.fullScreen->Checked != platform_.GetWindow().IsFullScreen()) ToggleDisplayMode();
    SaveSettings();
    PlaySound(kMusic, true);
    SetSoundVolume(kMusic, s.MusicVolume);
    if (s.InGame) optionsEngine_->ShowForm(*dlg_.options, true);
    else ShowMainMenu();
    settingsEngine_->CloseForm(*dlg_.settings);
}

void TfrmMain::cancel_settings_click() {
    if (State().InGame) optionsEngine_->ShowForm(*dlg_.options, true);
    else ShowMainMenu();
    settingsEngine_->CloseForm(*dlg_.settings);
}

void TfrmMain::continue_options_click() {
    GameState& s = State();
    SetSoundVolume(kMusic, s.MusicVolume);
    optionsEngine_->CloseForm(*dlg_.options);
    s.GameScreen = s.PrevGameScreen;
    s.Paused = false;
}

void TfrmMain::settings_options_click() {
    optionsEngine_->CloseForm(*dlg_.options);
    ShowSettingsDialog();
}

void TfrmMain::mainmenu_options_click() {
    GameState& s = State();
    const bool saved = s.TutorialStep <= 18 || WriteGame();
    s.GameScreen = Screen::MainMenu;
    s.Paused = false;
    game_->Contracts.FreeDealTimer();
    // What was in hand is put down: the menu shows the arrow.
    game_->Field.DropTool();
    // The buildings' machines fall silent with them.
    game_->Screens.HideGroup(Group::Buildings);
    TSpriteEngine& scene = *engine_;
    for (int i = 0; i < scene.Count(); ++i)
        if (TSprite* o = scene.Object(i); o->Group != Group::Menu) o->Die();
    game_->Screens.LeaveGame();
    s.FadeState = 1;
    s.InGame = false;
    optionsEngine_->CloseForm(*dlg_.options);
    SetSoundVolume(kMusic, s.MusicVolume);
    RemoveGameImages();
    ShowMainMenu();
    if (!saved) ShowSaveNotice(kSaveFailed);
}

void TfrmMain::RemoveGameImages() {
    // What the loading screen read, except what start-up had read already
    // (a key in both archives is the menu's own picture).
    for (int i = 0; i < graphics_->Count(); ++i) {
        if (graphics_->Type(i) != RecordType::Image) continue;
        const std::string& key = graphics_->Key(i);
        if (preload_->Find(key) < 0) images_->Remove(key);
    }
}

void TfrmMain::select_ok_click() {
    GameState& s = State();
    const auto& names = dlg_.names->Lines();
    const int index = dlg_.names->ItemIndex();
    if (index >= 0 && index < int(names.size())) s.PlayerName = ProfileName(names[std::size_t(index)]);
    if (s.PlayerName.empty()) {
        ShowDialogNote(*dlg_.selectNote, kAddPlayerFirst);
        return;
    }
    // The list first: a player is never current without being listed.
    SavePlayerList();
    SaveCurrentPlayer();
    selectUserEngine_->CloseForm(*dlg_.select);
    ShowMainMenu();
}

void TfrmMain::select_delete_click() {
    const std::vector<std::string>& names = dlg_.names->Lines();
    const int index = dlg_.names->ItemIndex();
    // The last player stays.
    if (index < 0 || index >= int(names.size()) || names.size() < 2) return;
    // A farm is lost for good: the player says yes first, to this name.
    dlg_.question->SetText(Formatted(kDeleteQuestion, names[std::size_t(index)]));
    ClearDialogNotes();
    selectUserEngine_->ShowForm(*dlg_.confirm, true);
}

void TfrmMain::delete_no_click() {
    selectUserEngine_->CloseForm(*dlg_.confirm);
    selectUserEngine_->ShowForm(*dlg_.select, true);
}

void TfrmMain::delete_yes_click() {
    selectUserEngine_->CloseForm(*dlg_.confirm);
    selectUserEngine_->ShowForm(*dlg_.select, true);
    GameState& s = State();
    std::vector<std::string> names = dlg_.names->Lines();
    const int index = dlg_.names->ItemIndex();
    if (index < 0 || index >= int(names.size()) || names.size() < 2) return;
    const std::string name = names[std::size_t(index)];
    if (!DeleteSavedGame(name)) platform_.ShowFatalError(kProfilesUnwritable);
    if (SameProfile(name, s.PlayerName)) {
        // Nobody is the current player now: the greeting and the next save
        // must not bring the deleted profile back.
        s.PlayerName.clear();
        SaveCurrentPlayer();
    }
    names.erase(names.begin() + index);
    dlg_.names->SetLines(std::move(names));
    dlg_.names->SetItemIndex(0);
    SavePlayerList();
}

void TfrmMain::select_cancel_click() {
    if (State().PlayerName.empty()) {
        ShowDialogNote(*dlg_.selectNote, kAddPlayerFirst);
        return;
    }
    selectUserEngine_->CloseForm(*dlg_.select);
    ShowMainMenu();
    // A player just added is the current one: the next start agrees.
    SavePlayerList();
    SaveCurrentPlayer();
}

void TfrmMain::select_add_click() { OpenAddPlayer(); }

void TfrmMain::select_add_ok_click() {
    const std::string name = TrimName(dlg_.newName->Text());
    std::vector<std::string> names = dlg_.names->Lines();
    switch (CheckNewName(names, name)) {
        case NameVerdict::Empty:
            return;
        case NameVerdict::Unusable:
            ShowDialogNote(*dlg_.addNote, kNameUnusable);
            return;
        case NameVerdict::Taken:
            ShowDialogNote(*dlg_.addNote, kNameTaken);
            return;
        case NameVerdict::Accepted:
            break;
    }
    names.push_back(name);
    const int last = int(names.size()) - 1;
    dlg_.names->SetLines(std::move(names));
    dlg_.names->SetItemIndex(last);
    State().PlayerName = ProfileName(name);
    selectUserEngine_->CloseForm(*dlg_.add);
    selectUserEngine_->ShowForm(*dlg_.select, true);
}

void TfrmMain::select_add_cancel_click() {
    // Without any player the add dialog cannot be left; with players
    // listed it leads back to choosing one.
    if (State().PlayerName.empty() && dlg_.names->Lines().empty()) return;
    selectUserEngine_->CloseForm(*dlg_.add);
    selectUserEngine_->ShowForm(*dlg_.select, true);
}

void TfrmMain::PlaySound(const std::string& key, bool looped) {
    if (sounds_) sounds_->Play(key, looped);
}

void TfrmMain::StopSound(const std::string& key) {
    if (sounds_) sounds_->Stop(key);
}

void TfrmMain::SetSoundVolume(const std::string& key, int volume) {
    if (sounds_) sounds_->SetVolume(key, volume);
}

bool TfrmMain::SoundPlaying(const std::string& key) const { return sounds_ && sounds_->IsPlaying(key); }

void TfrmMain::SetCursor(int number) { platform_.GetWindow().SetCursor(number); }

bool TfrmMain::HasSavedGame() const {
    const auto path = SaveFilePath(state_.PlayerName);
    return path && HasSaveOrBackup(*path);
}

void TfrmMain::SaveGame() {
    // The game goes on after a failed save (a full disk may be cleared): the
    // player is told on the screen, and the previous save stays whole.
    if (!WriteGame()) ShowSaveNotice(kSaveFailed);
}

bool TfrmMain::WriteGame() {
    if (!game_) return true;
    GameState& s = State();
    const auto path = SaveFilePath(s.PlayerName);
    // The world stands still while the record is taken.
    const bool wasPaused = s.Paused;
    s.Paused = true;
    const bool saved = path && WriteSaveFile(*path, CaptureGame(*game_));
    s.Paused = wasPaused;
    return saved;
}

bool TfrmMain::LoadGame() {
    const auto path = SaveFilePath(State().PlayerName);
    // A damaged file is left as it is for the player; the backup, when sound,
    // is continued instead.
    const LoadedSave loaded = path ? ReadSaveOrBackup(*path) : LoadedSave{};
    if (!loaded.record) return false;
    RestoreGame(*game_, *loaded.record);
    if (loaded.fromBackup) ShowSaveNotice(kLoadedBackup);
    return true;
}

void TfrmMain::RenderFrame() {
    RenderDevice& device = platform_.Device();
    device.BeginFrame(Color::Black());
    DrawFrame();
    device.EndFrame();
}

void TfrmMain::DrawImageAt(const char* key, float x, float y) {
    if (const Image* image = images_->Find(key)) canvas_->DrawImage(*image, 0, x, y);
}

void TfrmMain::DrawTextAt(int font, const std::string& text, float x, float y, Color top, Color bottom) {
    if (const BitmapFont* f = fonts_.Get(font)) DrawText(*canvas_, *f, text, x, y, top, bottom);
}

void TfrmMain::DrawBackground() {
    const GameState& s = State();
    const Color white = Color::White();
    switch (s.GameScreen) {
        case Screen::Logo:
            DrawImageAt("logo_tlpq.image", 0, 0);
            break;
        case Screen::Loading:
            DrawImageAt("loading_bg.image", 0, 0);
            break;
        case Screen::Options:
        case Screen::MainMenu:
            DrawImageAt("main_bg.image", 0, 0);
            break;
        case Screen::Authors:
            DrawImageAt("logo_tlpq.image", 0, 0);
            DrawTextAt(0, "Нажмите клавишу \"Пробел\", чтобы вернуться", 250, 700, white, white);
            DrawTextAt(2, "", 355, 730, white, white);
            break;
        case Screen::Rewards:
            DrawImageAt("rewards_bg.image", 0, 0);
            break;
        case Screen::Field:
        case Screen::Market:
        case Screen::Buildings: {
            DrawImageAt(s.GameScreen == Screen::Field ? "main_pole.image"
                        : s.GameScreen == Screen::Market ? "game_rinok_bg.image"
                                            : "game_pole_bg.image",
                        0, 0);
            DrawImageAt("game_top_menu.image", 0, 0);
            DrawImageAt("game_top_money_bg.image", 164, 8);
            DrawImageAt("game_top_timer.image", 652, 4);
            DrawImageAt("game_bottom_menu.image", 0, 610);
            if (s.GameScreen == Screen::Field) DrawImageAt("game_bottom_quest_bg.image", 595, 640);
            DrawTextAt(0, std::to_string(s.Money), 210, 14, white, white);
            if (s.GameScreen == Screen::Market) {
                static const char* kCaptions[] = {"на складе", "на рынок", "цена", "спрос"};
                static const float kLeft[] = {45, 215, 335, 405};
                static const float kRight[] = {555, 725, 845, 915};
                for (int i = 0; i < 4; ++i) {
                    DrawTextAt(1, kCaptions[i], kLeft[i], 100, white, white);
                    DrawTextAt(1, kCaptions[i], kRight[i], 100, white, white);
                }
            }
            break;
        }
        default:
            break;
    }
}

void TfrmMain::DrawFrame() {
    const GameState& s = State();
    DrawBackground();
    if (s.RewardWindowOpen) canvas_->FillRect({0, 0, 1024, 768}, Color::Black(150));
    if (!s.Paused) engine_->Draw();
    // The dialogs over the scene, the settings on top.
    for (TControlEngine* e : {selectUserEngine_.get(), optionsEngine_.get(), settingsEngine_.get()})
        if (e) e->Paint();
    if (s.FadeState != 0)
        canvas_->FillRect({0, 0, 1024, 768}, Color::Black(std::uint8_t(std::clamp(s.FadeAlpha, 0, 255))));
    canvas_->Flush();
}

}  // namespace zelgara
