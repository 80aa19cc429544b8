#pragma once

#include "app/TfrmMain.h"
#include "platform/sdl/SdlPlatform.h"

#include <initializer_list>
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

// Runs the real game headless, one command at a time.
class Simulator {
public:
    Simulator(std::string dataFolder, std::uint64_t seed);
    ~Simulator();

    // Runs one line; output goes to `out`. Throws UsageError or
    // ExpectationFailed.
    void Run(const std::string& line, std::FILE* out);

private:
    TfrmMain& Main();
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
    std::unique_ptr<TfrmMain> main_;
    bool started_ = false;
    std::vector<std::string> sounds_;  // started since the last dump
    std::int64_t ticksRun_ = 0;        // ticks and frames run since the start
};

}  // namespace zelgara::sim
