/*
 * Builds the contract window opened from an offer icon and draws the contract it holds. Each tick
 * it re-reads that contract from the pool for as long as the icon lasts. It lays out labels,
 * values, product pictures and the letter as a list of items and draws them over its paper. Clicks
 * are tested against its OK and Cancel buttons and handed to the contract controller. The two
 * button classes only swap pictures under the pointer, choosing their picture set by whether the
 * contract was accepted.
 */
#include "game/contracts/TQForm.h"

#include "game/GameServices.h"
#include "game/contracts/ContractController.h"
#include "game/contracts/TQDogovor.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "platform/FontList.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/TextLayout.h"

#include <cmath>
#include <string>

namespace zelgara {

namespace {

// Labels run from golden yellow at the top to orange at the bottom.
constexpr Color kLabelTop{255, 210, 0, 255};
constexpr Color kLabelBottom{255, 137, 0, 255};

// The letter's box on the paper, its paragraph indent and gap.
constexpr float kLetterWidth = 470;
constexpr float kLetterHeight = 250;
constexpr int kLetterIndent = 20;
constexpr int kLetterGap = 20;

}  // namespace

TQForm::TQForm(TSprite* parent, GameServices& services, ContractController& contracts, TQDogovor& icon)
    : TSpriteEx(parent), svc_(services), contracts_(contracts), icon_(&icon) {
    SetImageName(Contract::FormImage);
    Width = kWidth;
    Height = kHeight;
    // Centred on the game's 1024-pixel screen, on a whole pixel so that the
    // paper and its letters stay sharp.
    const Image* image = CurrentImage();
    // Falls back to the declared width when the image is missing. With 575 the left edge is 512 -
    // 287.5 = 224.5, which nearbyint rounds to 224 under the default round-half-to-even mode.
    const int width = image ? image->patternWidth : kWidth;
    X = std::nearbyint(512.0f - float(width) / 2.0f);
    Y = 60;
    // The saturating add keeps a very large top layer from overflowing the z value.
    SetZ(SatAdd(services.State.TopZ, 15));
    Group = Group::Field;
    QuestIndex = icon.QuestIndex;
    SlotIndex = icon.SlotIndex;
    // Copies the contract in at once, so the first draw has text before any tick has run.
    Refresh();
}

TQDogovor* TQForm::Icon() const {
    TQDogovor* icon = icon_.Get();
    // A countdown at zero counts as ended even before the icon's own tick kills it.
    return icon && !icon->Dead() && icon->SecondsLeft > 0 ? icon : nullptr;
}

void TQForm::Refresh() {
    if (!Icon()) return;
    if (const TQuest* q = contracts_.Quest(QuestIndex)) shown_ = *q;
}

void TQForm::DoMove(double) {
    PublishHitRect();
    Refresh();
}

std::vector<QFormItem> TQForm::Items() const {
    using W = QFormItem::What;
    // Rounded to whole pixels, so text and pictures stay sharp even when X or Y carries a
    // fraction.
    const float x = std::nearbyint(X), y = std::nearbyint(Y);
    const TQuest& q = shown_;
    std::vector<QFormItem> items;
    auto label = [&](const char* text, float dx, float dy) {
        items.push_back({W::Text, text, x + dx, y + dy, Font::Black18, kLabelTop, kLabelBottom});
    };
    auto value = [&](std::string text, float dx, float dy, int font = Font::Black18) {
        items.push_back({W::Text, std::move(text), x + dx, y + dy, font});
    };
    auto picture = [&](const char* key, float dx, float dy) { items.push_back({W::Image, key, x + dx, y + dy}); };

    label("От: ", 45, 55);
    value(q.Sender, 90, 55);
    label("Тема: ", 45, 130);
    // The letter is given no colours of its own, so it takes the item's default white top and
    // bottom.
    items.push_back({W::Letter, q.Text, x + 45, y + 165, Font::Plain});
    // A one-product contract always asks for wheat, its first product.
    picture(ProductIcon(q.Product1), 45, 270);
    value("x" + std::to_string(q.Amount1), 95, 280);
    // The test is on the second amount: a zero amount hides the second product's picture and
    // count.
    if (q.Amount2 != 0) {
        picture(ProductIcon(q.Product2), 170, 270);
        value("x" + std::to_string(q.Amount2), 220, 280);
    }
    picture(Contract::CoinImage, 45, 320);
    label("Награда:", 68, 332);
    value(std::to_string(q.Price), 205, 332);
    label("Время:", 45, 370);
    value(std::to_string(q.DealMinutes) + "мин : " + std::to_string(q.DealSeconds) + "сек", 150, 370);
    label("Залог:", 45, 400);
    value(std::to_string(q.Deposit()), 150, 400);
    return items;
}

void TQForm::DoDraw() {
    TSpriteEx::DoDraw();
    Canvas* canvas = svc_.Scene.GetCanvas();
    ImageList* images = svc_.Scene.Images();
    if (!canvas) return;
    for (const QFormItem& item : Items()) {
        switch (item.what) {
            case QFormItem::What::Image:
                // A missing image list or an unknown key skips only that picture.
                if (const Image* image = images ? images->Find(item.content) : nullptr)
                    canvas->DrawImage(*image, 0, item.x, item.y);
                break;
            case QFormItem::What::Text:
                svc_.DrawText(item.font, item.content, item.x, item.y, item.top, item.bottom);
                break;
            case QFormItem::What::Letter:
                // Without the letter's font the letter is skipped, but the other items still draw.
                if (const BitmapFont* font = svc_.Fonts.Get(item.font)) {
                    TextBoxOptions o;
                    o.horizontal = HAlign::Justify;
                    o.indent = kLetterIndent;
                    o.paragraphGap = kLetterGap;
                    DrawTextBox(*canvas, *font, item.content, {item.x, item.y, kLetterWidth, kLetterHeight}, o,
                                item.top, item.bottom);
                }
                break;
        }
    }
}

void TQForm::OnLMouseDown() {
    // A closed window stays in the scene until the next tick: it takes no
    // more clicks.
    if (Dead()) return;
    const int mx = Engine().CursorX(), my = Engine().CursorY();
    // Both buttons are asked in turn; they do not overlap, so one click is
    // one button at most.
    if (TQok* ok = OkButton.Get(); ok && ok->Contains(mx, my)) contracts_.LeftButton(*this);
    // The controller receives the window itself, and through it the window's QuestIndex and
    // SlotIndex.
    if (TQcancel* cancel = CancelButton.Get(); cancel && cancel->Contains(mx, my)) contracts_.RightButton(*this);
}

void TQForm::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("QuestIndex", QuestIndex);
    out.Field("SlotIndex", SlotIndex);
    // Ended is derived from Icon() rather than stored, so it is reported as a read-only constant.
    out.Constant("Ended", Icon() == nullptr);
}

TQButton::TQButton(TSprite* parent, GameServices& services, bool acceptedMode, float x, float y, int z)
    : TSpriteEx(parent), AcceptedMode(acceptedMode), svc_(services) {
    Width = kWidth;
    Height = kHeight;
    X = x;
    Y = y;
    SetZ(z);
    Group = Group::Field;
}

void TQButton::DoMove(double) {
    PublishHitRect();
    // Setting the picture from Hovered on every tick lets the hover state decide it, not only the
    // enter and leave events.
    SetImageName(Picture(Hovered));
}

void TQButton::OnMouseEnter() {
    if (Dead()) return;
    // A dead button plays no sound and keeps its picture.
    svc_.PlayEffect(Sound::ButtonClick);
    SetImageName(Picture(true));
}

void TQButton::OnMouseLeave() { SetImageName(Picture(false)); }

bool TQButton::Contains(int x, int y) const {
    const int left = int(std::lrint(X)), top = int(std::lrint(Y));
    // Edges are rounded like the position. With X = 100.4 and Width 127 the edges are 100 and 227,
    // so the button covers x from 100 to 226.
    const int right = int(std::lrint(X + float(Width))), bottom = int(std::lrint(Y + float(Height)));
    return x >= left && x < right && y >= top && y < bottom;
}

void TQButton::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("AcceptedMode", AcceptedMode);
}

const char* TQok::Picture(bool on) const {
    // In accepted mode the left button shows OK, otherwise Accept.
    if (AcceptedMode) return on ? "Qok_on.image" : "Qok_off.image";
    return on ? "Qaccept_on.image" : "Qaccept_off.image";
}

const char* TQcancel::Picture(bool on) const {
    if (AcceptedMode) return on ? "Qcancel_on.image" : "Qcancel_off.image";
    return on ? "Qwait_on.image" : "Qwait_off.image";
}

}  // namespace zelgara
