/*
 * Draws the main-menu plaque that greets the current player by name, with a line under it that
 * changes colour on hover and opens the player selection on a left click. The plaque is 300 wide
 * on a 1024-wide screen, starts hidden in the menu group, and DoMove republishes its hit rectangle
 * every tick.
 */
#include "app/TChangePlayer.h"

#include "app/TfrmMain.h"
#include "platform/BitmapFont.h"
#include "platform/Rounding.h"

#include <cmath>

namespace zelgara {

TChangePlayer::TChangePlayer(TSprite* parent, TfrmMain& main) : TSpriteEx(parent), main_(main) {
    SetImageName("nill");
    X = float(1024 / 2 - 150);
    Y = 280;
    Width = 300;
    Height = 67;
    Group = "menu";
    Visible = false;
    // Set here too, so the plaque has a rectangle before its first tick: {362, 280, 662, 347}.
    HitRect = {int(X), int(Y), int(X) + Width, int(Y) + Height};
}

void TChangePlayer::DoMove(double) { PublishHitRect(); }

void TChangePlayer::DoDraw() {
    const BitmapFont* big = main_.Fonts().Get(3);
    const BitmapFont* small = main_.Fonts().Get(0);
    if (!big || !small) return;
    const std::string greeting = "Здравствуйте, " + main_.State().PlayerName + "!";
    const float gw = big->TextWidth(greeting);
    const float gh = float(big->LineHeight());
    const float gx = X + 150 - RoundEven(gw / 2);
    // The greeting and "СМЕНИТЬ ИМЯ" under it, centred together on the
    // plaque, so that neither runs over its edge.
    const float sh = float(small->LineHeight());
    // The two lines and the 1-pixel gap are centred vertically as a block. For example, with line
    // heights 30 and 19 in the 67-high plaque, (67 - 30 - 1 - 19) / 2 = 8.5, which RoundEven then
    // rounds.
    const float gy = Y + RoundEven((float(Height) - gh - 1 - sh) / 2);
    DrawText(main_.GetCanvas(), *big, greeting, gx, gy, {0xD0, 0xD0, 0xD0, 0xFF}, Color::White());
    const char* change = "СМЕНИТЬ ИМЯ";
    const float cx = X + 150 - RoundEven(small->TextWidth(change) / 2);
    const Color top = Hover ? Color{0xB4, 0x14, 0x1E, 0xFF} : Color{0xF1, 0xA5, 0x27, 0xFF};
    const Color bottom = Hover ? Color{0xEA, 0x3F, 0x3E, 0xFF} : Color{0xF9, 0xDC, 0xAB, 0xFF};
    DrawText(main_.GetCanvas(), *small, change, cx, gy + gh + 1, top, bottom);
}

void TChangePlayer::OnLMouseDown() { main_.OpenPlayerSelect(); }

}  // namespace zelgara
