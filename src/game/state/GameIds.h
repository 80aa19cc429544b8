#pragma once

#include <cstdint>

namespace zelgara {

// The numbers and names the game's rules share. The values are the game's
// own (screens are stored in the state and in saved games), so they are
// fixed; the names keep a typo from failing silently.

// GameScreen: what is shown.
namespace Screen {
constexpr std::uint8_t Logo = 0;
constexpr std::uint8_t Loading = 1;
constexpr std::uint8_t Options = 2;  // the in-game options over a paused game
constexpr std::uint8_t MainMenu = 3;
constexpr std::uint8_t Authors = 4;
constexpr std::uint8_t Rewards = 6;
constexpr std::uint8_t Field = 7;
constexpr std::uint8_t Market = 8;
constexpr std::uint8_t Buildings = 9;
// The three screens of a game with the game frame around them.
constexpr bool IsGameScreen(std::uint8_t screen) { return screen >= Field && screen <= Buildings; }
}  // namespace Screen

// Groups of scene objects shown and hidden together.
namespace Group {
constexpr const char* Field = "pole";
constexpr const char* Buildings = "build";
constexpr const char* Market = "rinok";
constexpr const char* Frame = "neutral";  // the game frame's buttons
constexpr const char* Menu = "menu";
constexpr const char* Rewards = "rewards";
}  // namespace Group

// CurrentTool: what the player holds.
namespace Tool {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Hoe = 1;
constexpr std::uint8_t Scythe = 2;
constexpr std::uint8_t Seeds = 3;
constexpr std::uint8_t Fertiliser = 4;
}  // namespace Tool

// The game's fonts by index.
namespace Font {
constexpr int Plain = 0;
constexpr int Black8 = 1;
constexpr int Black10 = 2;
constexpr int Black18 = 3;
constexpr int Black52 = 4;
constexpr int Black12 = 5;
}  // namespace Font

// Cursor numbers (the scythe's are 10 x level + load).
namespace Cursor {
constexpr int Arrow = 1;
constexpr int Bag = 3;
constexpr int Hoe(int level) { return 3 + level; }
constexpr int Scythe(int level, int load) { return level * 10 + load; }
}  // namespace Cursor

// The sounds by key, as loaded from the sound archive.
namespace Sound {
constexpr const char* Build = "build.mp3";
constexpr const char* ButtonHover = "button_1.mp3";
constexpr const char* Button2 = "button_2.mp3";
constexpr const char* ButtonClick = "button_3.mp3";
constexpr const char* Buy = "buy.mp3";
constexpr const char* Coin1 = "coin_1.mp3";
constexpr const char* Coin2 = "coin_2.mp3";
constexpr const char* Dogovor = "dogovor.mp3";
constexpr const char* Elevator = "elevator.mp3";
constexpr const char* QuestFail = "quest_fail.mp3";
constexpr const char* Makaron = "makaron.mp3";
constexpr const char* Melnica = "melnica.mp3";
constexpr const char* Obrabotka1 = "obrabotka_1.mp3";
constexpr const char* Obrabotka2 = "obrabotka_2.mp3";
constexpr const char* Obrabotka3 = "obrabotka_3.mp3";
constexpr const char* Pekarnya = "pekarnya.mp3";
constexpr const char* Popup = "popup.mp3";
constexpr const char* Reward = "reward.mp3";
constexpr const char* Rinok = "rinok.mp3";
constexpr const char* Sborka1 = "sborka_1.mp3";
constexpr const char* Sborka2 = "sborka_2.mp3";
constexpr const char* Sborka3 = "sborka_3.mp3";
constexpr const char* Upgrade = "upgrade.mp3";
constexpr const char* Music = "music_01.mp3";

// Every sound, in the order they are loaded.
constexpr const char* const All[] = {
    Build,      ButtonHover, Button2,    ButtonClick, Buy,        Coin1,    Coin2,   Dogovor,
    Elevator,   QuestFail,   Makaron,    Melnica,     Obrabotka1, Obrabotka2, Obrabotka3, Pekarnya,
    Popup,      Reward,      Rinok,      Sborka1,     Sborka2,    Sborka3,  Upgrade, Music,
};
}  // namespace Sound

}  // namespace zelgara
