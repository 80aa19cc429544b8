#pragma once

#include "app/TSoundSystem.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "gui/ControlEngine.h"
#include "particles/TXParticleManager.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"
#include "platform/FixedStepTimer.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"
#include "platform/InputEvent.h"
#include "platform/Platform.h"
#include "scene/SpriteRef.h"
#include "scene/TSpriteEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace zelgara {

class TAButton;
class TACheckBox;
class TAEditBox;
class TAForm;
class TAListBox;
class TALabel;
class TASlider;
class TChangePlayer;
class TLoading;
class TMainMenuBtn;

// The main window: start-up and shutdown, the frame loop, the screens'
// backgrounds, keys and the display mode. It owns the platform services,
// the scene and the game.
class TfrmMain : public GameHost {
public:
    static constexpr const char* kCaption = "ФЕРМА \"ЗЕЛГАРА\"";
    static constexpr const char* kApplicationTitle = "Zelgara";
    static constexpr const char* kDeviceFailure = "Failed to initialize Asphyre device.";
    static constexpr const char* kSettingsFile = "settings.opt";
    static constexpr const char* kSaveFailed = "Ошибка при сохранении! Перезапустите игру!";
    static constexpr const char* kLoadFailed = "Не удалось прочитать сохранённую игру.";
    static constexpr const char* kLoadedBackup = "Сохранение повреждено: игра продолжена с предыдущего.";
    // The player dialogs' refusals, shown in the dialog under its controls.
    static constexpr const char* kAddPlayerFirst = "Сначала добавьте игрока!";
    static constexpr const char* kNameTaken = "Такое имя уже есть!";
    static constexpr const char* kNameUnusable = "Такое имя не подходит!";
    // A typed or pasted character that a name cannot hold (the game's
    // letters cannot draw it, so it is not named).
    static constexpr const char* kNoSuchCharacter = "Такого знака в имени быть не может";
    // The question before a player is deleted with the saved game.
    static constexpr const char* kDeleteQuestion = "Удалить игрока «%s» и его игру?";
    // How long a dialog's note stays, in ticks.
    static constexpr int kNoteTicks = 300;
    static constexpr const char* kNewPlayerName = "Игрок";
    // Profile and settings files that cannot be read or written.
    static constexpr const char* kProfilesUnreadable = "Не удалось прочитать список игроков.";
    static constexpr const char* kProfilesUnwritable = "Не удалось записать список игроков.";
    static constexpr const char* kSettingsUnwritable = "Не удалось сохранить настройки.";

    explicit TfrmMain(Platform& platform, std::uint64_t seed);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Start-up up to the main menu. False when the program must end (the
    // reason has been shown).
    bool FormCreate();
    // Shutdown: saves what must be saved and frees everything.
    void FormDestroy();
    // The program's loop: input, frames and ticks until the window closes.
    void Run();

    // One input event as it arrives: keys, the mouse dispatch, activation.
    void HandleEvent(const InputEvent& event);
    // One frame: render, then the ticks the timer has accumulated.
    void TimerTick();
    // The fixed 1/60 s game step.
    void ProcessTick();
    // Draws one frame on the device (begin, draw, present).
    void RenderFrame();
    // Draws the frame's content only (for offscreen screenshots).
    void DrawFrame();

    void FormKeyDown(Key key, std::uint8_t modifiers);
    void FormMouseUp(bool rightButton);
    void ToggleDisplayMode();
    void OnWindowActivate();

    // The three bytes of the settings file.
    void LoadSettings();
    // Written whole or not at all; false (the player told) when it failed.
    bool SaveSettings();
    // The current player from "save/default" (first line, at most 15
    // characters); the main menu with a player, else the player dialogs.
    void ReadCurrentPlayer();

    // The main menu: made once at start-up, shown and hidden with the screens.
    void StartMenuCreate();
    void ShowMainMenu();
    void HideMainMenu() override;
    // The dialogs of the control engine.
    void ShowSettingsDialog();
    void ShowOptionsDialog() override;
    void OpenPlayerSelect();
    void OpenAddPlayer();

    // The dialogs' buttons.
    void ok_settings_click();
    void cancel_settings_click();
    void continue_options_click();
    void settings_options_click();
    void mainmenu_options_click();
    void select_ok_click();
    void select_delete_click();
    void select_cancel_click();
    void select_add_click();
    void select_add_ok_click();
    void select_add_cancel_click();
    void delete_yes_click();
    void delete_no_click();

    // The three dialog engines, in the order they take input.
    TControlEngine& SettingsEngine() { return *settingsEngine_; }
    TControlEngine& OptionsEngine() { return *optionsEngine_; }
    TControlEngine& SelectUserEngine() { return *selectUserEngine_; }
    std::vector<const TCustomEngine*> DialogEngines() const;

    // GameHost: sounds and the cursor.
    void PlaySound(const std::string& key, bool looped) override;
    void StopSound(const std::string& key) override;
    void SetSoundVolume(const std::string& key, int volume) override;
    bool SoundPlaying(const std::string& key) const override;
    void SetCursor(int number) override;
    // GameHost: the current player's saved game. A failure shows
    // "Ошибка при сохранении! Перезапустите игру!" and keeps the previous file.
    void SaveGame() override;
    // The running game written to the player's save; false when it failed.
    // Every save goes through here (the minute's, leaving, closing); virtual
    // so that the scenario tool can check each one.
    virtual bool WriteGame();
    // Builds the continued game from the player's saved game; false when
    // there is none to read (the caller goes back to the menu). Virtual, as
    // SaveGame is, so that the scenario tool can check every continued game
    // against the game that was saved.
    virtual bool LoadGame();
    // Whether the current player has a saved game to continue.
    bool HasSavedGame() const;
    TSoundSystem* Sounds() { return sounds_.get(); }
    TXParticleManager* Particles() { return particles_.get(); }

    // Starts a game through the loading screen: new, or continued.
    void StartLoading(bool newGame);
    // Called by the loading screen in the tick it reads the last record.
    void StartLoadedGame();

    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // The game's world; it exists from the end of start-up.
    Game& GetGame() { return *game_; }
    GameState& State() { return state_; }
    TSpriteEngine& Engine() { return *engine_; }
    ImageList& Images() { return *images_; }
    FontList& Fonts() { return fonts_; }
    Canvas& GetCanvas() { return *canvas_; }
    Platform& GetPlatform() { return platform_; }
    ArchiveReader* GraphicsArchive() { return graphics_.get(); }
    ArchiveReader* PreloadArchive() { return preload_.get(); }
    GameRandom& Random() { return random_; }
    bool FullScreenSetting() const { return fullScreenSetting_; }

private:
    // The dialogs' controls the game works with, found once after loading.
    struct Dialogs {
        TAForm *settings = nullptr, *options = nullptr, *select = nullptr, *add = nullptr, *confirm = nullptr;
        TALabel *selectNote = nullptr, *addNote = nullptr, *question = nullptr;
        TASlider *sounds = nullptr, *music = nullptr;
        TACheckBox* fullScreen = nullptr;
        TAListBox* names = nullptr;
        TAEditBox* newName = nullptr;
    };

    void DeviceCreated();
    // Creates the engines, loads their media and layouts and attaches the
    // buttons' handlers. Throws LayoutError for a missing form or control.
    void CreateDialogEngines();
    // Routes an input event to the dialogs; true when a dialog took it.
    bool RouteToDialogs(const InputEvent& event);
    // A sentence about the saved game, where the player is looking and long
    // enough to be read.
    void ShowSaveNotice(const char* text);
    // A note in a player dialog, under its controls, for a few seconds.
    void ShowDialogNote(TALabel& note, const std::string& text);
    void ClearDialogNotes();
    // No current player: the first run adds one, otherwise one is chosen.
    void AskForPlayer();
    // The list box's names written to the list file (the player told on failure).
    void SavePlayerList();
    void SaveCurrentPlayer();
    // Drops the images the loading screen read, so the next game reads them anew.
    void RemoveGameImages();
    void LoadPreloadMedia();
    void DrawBackground();
    void DrawImageAt(const char* key, float x, float y);
    void DrawTextAt(int font, const std::string& text, float x, float y, Color top, Color bottom);

    Platform& platform_;
    GameRandom random_;
    std::unique_ptr<ImageList> images_;
    FontList fonts_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<ArchiveReader> graphics_, preload_, particleArchive_, cursors_, soundArchive_, optionsArchive_;
    std::unique_ptr<TSoundSystem> sounds_;
    std::unique_ptr<TXParticleManager> particles_;
    SpriteRef<TChangePlayer> changePlayer_;
    SpriteRef<TMainMenuBtn> menuButtons_[6];
    GameState state_;
    std::unique_ptr<TSpriteEngine> engine_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<TControlEngine> settingsEngine_, optionsEngine_, selectUserEngine_;
    Dialogs dlg_;
    FixedStepTimer timer_;
    SpriteRef<TLoading> loading_;
    bool fullScreenSetting_ = true;
    bool created_ = false;
    bool quit_ = false;
    std::int64_t lastPass_ = 0;
    int noteTicks_ = 0;
};

}  // namespace zelgara
