#pragma once

#include <string>

namespace zelgara {

// What the game asks of the program around it: sounds, the mouse cursor and
// the windows and screens that live above the game's rules. The main window
// implements it; tests use a recording one.
class GameHost {
public:
    virtual ~GameHost() = default;

    // Sounds by key ("coin_2.mp3"); volume 0-100.
    virtual void PlaySound(const std::string& key, bool looped) = 0;
    virtual void StopSound(const std::string& key) = 0;
    virtual void SetSoundVolume(const std::string& key, int volume) = 0;
    // Whether the sound is sounding now (a sound that reached its end is not).
    virtual bool SoundPlaying(const std::string& key) const = 0;

    virtual void SetCursor(int number) = 0;

    // The in-game options dialog (the world is already paused).
    virtual void ShowOptionsDialog() = 0;
    // The five main-menu buttons and the change-player box.
    virtual void HideMainMenu() = 0;
    // Writes the current player's saved game (the autosave of the world step).
    virtual void SaveGame() = 0;
};

}  // namespace zelgara
