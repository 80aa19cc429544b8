#pragma once

#include "game/contracts/TQuest.h"
#include "platform/Geometry.h"
#include "scene/SpriteRef.h"
#include "scene/TSpriteEx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelgara {

struct GameServices;
class ContractController;
class TQDogovor;
class TQcancel;
class TQok;

// One thing the contract window draws over its paper: a picture, a line of
// text, or the letter in its justified box. Positions are on the screen.
struct QFormItem {
    enum class What { Image, Text, Letter };
    What what = What::Text;
    std::string content;  // image key or text
    float x = 0, y = 0;
    int font = 0;
    Color top = Color::White();
    Color bottom = Color::White();
};

// The contract window: the letter from the customer with the goods wanted,
// the payment, the time and the deposit, and two buttons (Accept and Wait
// for an offer, OK and Cancel for an accepted contract). While it is open
// the field is hidden and every contract countdown stands still.
class TQForm : public TSpriteEx {
public:
    static constexpr int kWidth = 575;
    static constexpr int kHeight = 549;

    TQForm(TSprite* parent, GameServices& services, ContractController& contracts, TQDogovor& icon);

    SpriteRef<TQok> OkButton;
    SpriteRef<TQcancel> CancelButton;
    int QuestIndex = 0;
    std::uint8_t SlotIndex = 0;

    // The icon that opened the window while its contract is still on offer
    // or running; nullptr once it has ended (the window then only closes).
    TQDogovor* Icon() const;
    // What the window shows: the pool's contract while it lasts, the last
    // one seen after it has ended (its pool entry then holds a new contract).
    const TQuest& Shown() const { return shown_; }
    // Everything drawn over the background, in drawing order.
    std::vector<QFormItem> Items() const;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TQForm"; }
    void Fields(FieldVisitor& out) override;

private:
    void Refresh();
    GameServices& svc_;
    ContractController& contracts_;
    SpriteRef<TQDogovor> icon_;
    TQuest shown_;
};

// The window's two buttons: they swap pictures under the pointer; the
// window itself takes the click.
class TQButton : public TSpriteEx {
public:
    static constexpr int kWidth = 127;
    static constexpr int kHeight = 46;

    // Whether the window shows an accepted contract (OK and Cancel).
    bool AcceptedMode = false;

    void DoMove(double moveCount) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Fields(FieldVisitor& out) override;
    // Whether a point lies on the button (left and top edges inclusive).
    bool Contains(int x, int y) const;

protected:
    TQButton(TSprite* parent, GameServices& services, bool acceptedMode, float x, float y, int z);
    virtual const char* Picture(bool on) const = 0;

private:
    GameServices& svc_;
};

// The left button: Accept, or OK on an accepted contract.
class TQok : public TQButton {
public:
    TQok(TSprite* parent, GameServices& services, bool acceptedMode, float x, float y, int z)
        : TQButton(parent, services, acceptedMode, x, y, z) {
        SetImageName(Picture(false));
    }
    const char* ClassName() const override { return "TQok"; }

protected:
    const char* Picture(bool on) const override;
};

// The right button: Wait, or Cancel on an accepted contract.
class TQcancel : public TQButton {
public:
    TQcancel(TSprite* parent, GameServices& services, bool acceptedMode, float x, float y, int z)
        : TQButton(parent, services, acceptedMode, x, y, z) {
        SetImageName(Picture(false));
    }
    const char* ClassName() const override { return "TQcancel"; }

protected:
    const char* Picture(bool on) const override;
};

}  // namespace zelgara
