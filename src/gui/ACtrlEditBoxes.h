#pragma once

#include "gui/AControls.h"

#include <cstdint>
#include <functional>

namespace zelgara {

// A one-line text field with a caret, a selection, the clipboard and a
// length limit. Positions are characters (not bytes) of the UTF-8 text.
class TCustomAEditBox : public TWControl {
public:
    TCustomAEditBox();

    std::string_view ClassName() const override { return "TCustomAEditBox"; }
    std::string_view KindWord() const override { return "EditBox"; }
    bool TakesText() const override { return true; }

    bool AutoSelect = true;
    bool ReadOnly = false;
    TFontColor SelectColor{0xFFFFD040, 0xFFFF8020};  // used as a fill
    TFontColor SelectFontColor;
    TNotifyEvent OnChange;
    // Which characters the box takes, typed or pasted (every one when
    // unset). The others are left out, and OnRefuse hears of the first of
    // them, once per key or paste.
    std::function<bool(char32_t)> Accepts;
    std::function<void(TCustomAEditBox&, char32_t)> OnRefuse;

    int MaxLength() const { return maxLength_; }
    // 0 is no limit; a limit below the current length cuts the text at once.
    void SetMaxLength(int length);
    // Cuts the text to MaxLength characters.
    void SetText(std::string text) override;
    int Length() const;

    int CaretPos() const { return caret_; }
    int Anchor() const { return anchor_; }
    int SelStart() const { return std::min(caret_, anchor_); }
    int SelLength() const { return std::max(caret_, anchor_) - SelStart(); }
    std::string SelText() const;
    void SetSelection(int anchor, int caret);

    void Change();
    void Clear();
    void SelectAll();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // Whether the caret shows now (it blinks on the wall clock, 600 ms on
    // and 600 ms off, and shows at once after every key).
    bool CaretVisible() const;
    // The clock in milliseconds; the steady clock unless a test sets one.
    static void SetClockForTesting(std::function<std::int64_t()> clock);

    void DoKeyDown(Key& key, std::uint8_t shift) override;
    void DoKeyPress(char32_t& character) override;
    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoEnter() override;
    void DoExit() override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;

private:
    std::u32string Chars() const;
    void SetChars(const std::u32string& chars);
    // Replaces the selection with `insert` and puts the caret after it.
    void ReplaceSelection(const std::u32string& insert);
    int PositionAt(int x);
    int CharWidth(char32_t c);
    int TextLeft() const { return GetAbsoluteLeft() + BorderWidth() + Margin() + scroll_; }
    void ResetBlink();

    int maxLength_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
    int scroll_ = 0;  // horizontal offset, 0 or negative
    std::int64_t blinkStart_ = 0;
    int savedCursor_ = 0;
    bool cursorSaved_ = false;
};

class TAEditBox : public TCustomAEditBox {
public:
    std::string_view ClassName() const override { return "TAEditBox"; }
};

}  // namespace zelgara
