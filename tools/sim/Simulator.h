#pragma once

#include "app/TfrmMain.h"
#include "platform/sdl/SdlPlatform.h"

#include <initializer_list>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelgara::sim {

// A command the simulator cannot run: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An `expect` that did not hold: exit status 1.
struct ExpectationFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CheckedMain;

// What the checks of saves and continues have seen, kept across restarts.
struct SaveLog {
    std::vector<std::string> faults;  // found, not yet reported
    int saves = 0, continues = 0;
    // The record the last save wrote, and the game's variables and watched
    // objects at that moment.
    std::vector<std::uint8_t> lastSaved;
    std::map<std::string, std::string> stateAtSave;
    std::map<std::string, std::map<std::string, std::string>> objectsAtSave;
    // The record the last continue read, and whether from the backup.
    std::vector<std::uint8_t> lastContinued;
    bool continuedFromBackup = false;
};

// Runs the real game headless, one command at a time. Every save the game
// writes and every game it continues is checked (a save holds the game as
// it stood, and a game continued from it is that game again); a check that
// fails ends the command in progress as a failed `expect` does.
class Simulator {
public:
    Simulator(std::string dataFolder, std::uint64_t seed);
    ~Simulator();

    // Runs one line; output goes to `out`. Throws UsageError or
    // ExpectationFailed.
    void Run(const std::string& line, std::FILE* out);
    // Closes the game as its window closes (the closing save is checked
    // too). Throws ExpectationFailed when a check failed.
    void Finish();

private:
    TfrmMain& Main();
    void Command(const std::string& line, std::FILE* out);
    // Start-up up to the main menu, as the program starts.
    void StartGame();
    // Throws ExpectationFailed with what the save checks found, if anything.
    void ReportFaults();
    // Saves and continues the game as a player does: through the options
    // and the main menu's ПРОДОЛЖИТЬ, or (`restart`) by closing the program
    // and starting it again; then compares the continued game with the
    // saved one.
    void Reload(bool restart);
    // The save file's state, and its backup's ("none", "sound", "damaged: ...").
    std::string SaveStatus(bool backup);
    void ClickAt(const TSprite& sprite);
    void Send(const InputEvent& ev);
    void Mouse(InputType type, int x, int y, int wheel = 0);
    void Sequence(std::initializer_list<InputType> types, int x, int y);
    void Key(const std::string& name);
    std::string Dump();
    // The named fields of one scene object as texts, as the dump gives them.
    std::map<std::string, std::string> FieldsOf(TSprite& sprite);
    void CollectSounds();
    // The time of one tick passes for what only real time moves (the sounds).
    void PassTickTime();
    std::vector<std::string> MessageTexts();
    std::string ValueOf(const std::string& name);
    void Set(const std::string& name, const std::string& value);
    void Screenshot(const std::string& path);
    void CreatePlayer(const std::string& name);
    // "form.FORM" or "form.FORM.CONTROL": a form of any dialog engine, or a
    // control on it; nullptr when the text is not of that shape. Throws
    // ExpectationFailed when the form or control does not exist.
    TAControl* DialogControl(const std::string& text, std::string* property);

    std::string dataFolder_;
    std::uint64_t seed_;
    std::unique_ptr<OffscreenPlatform> platform_;
    std::unique_ptr<CheckedMain> main_;
    SaveLog saveLog_;
    // Input came after the last tick: what the game derives on its ticks
    // (from levels, say) may not have caught up with it yet.
    bool inputSinceTick_ = false;
    bool started_ = false;
    std::vector<std::string> sounds_;  // started since the last dump
    std::int64_t ticksRun_ = 0;        // ticks and frames run since the start
};

}  // namespace zelgara::sim
