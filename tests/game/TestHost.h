#pragma once

#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/FontList.h"
#include "platform/Canvas.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"
#include "platform/null/NullRenderDevice.h"
#include "scene/TSpriteEngine.h"

#include <set>
#include <string>
#include <vector>

namespace zelgara::testing {

// Remembers what the game asked of the program around it.
class RecordingHost : public GameHost {
public:
    void PlaySound(const std::string& key, bool looped) override {
        played.push_back(key + (looped ? " (looped)" : ""));
        playing.insert(key);
    }
    void StopSound(const std::string& key) override {
        stopped.push_back(key);
        playing.erase(key);
    }
    bool SoundPlaying(const std::string& key) const override { return playing.count(key) > 0; }
    void SetSoundVolume(const std::string& key, int volume) override {
        volumes.push_back(key + "=" + std::to_string(volume));
    }
    void SetCursor(int number) override { cursor = number; }
    void ShowOptionsDialog() override { ++optionsShown; }
    void HideMainMenu() override { ++mainMenuHidden; }
    void SaveGame() override { ++saves; }

    std::vector<std::string> played, stopped, volumes;
    // Sounds started and not stopped; a test ends one by erasing it.
    std::set<std::string> playing;
    int cursor = 0;
    int optionsShown = 0;
    int mainMenuHidden = 0;
    int saves = 0;
};

// A game with a scene (no pictures) and a recording host.
struct GameFixture {
    GameRandom random{11};
    NullRenderDevice device;
    ImageList images{device};
    Canvas canvas{device};
    TSpriteEngine engine{&images, &canvas};
    FontList fonts;
    RecordingHost host;
    GameState state;
    Game game{state, engine, host, fonts, random};
    GameServices& services = game.Services;

    // A blank picture of this size under this name.
    void AddImage(const std::string& name, int width, int height) {
        ImageData data;
        data.width = data.patternWidth = width;
        data.height = data.patternHeight = height;
        data.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 255);
        images.Add(data, name);
    }
    // One unpaused tick: the world's own step, as the frame loop runs it.
    void Tick() { game.Tick(); }
    template <class T>
    std::vector<T*> All() {
        return engine.All<T>();
    }
    void Mouse(InputType type, int x, int y) {
        InputEvent ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        engine.DispatchMouse(ev);
    }
};

}  // namespace zelgara::testing
