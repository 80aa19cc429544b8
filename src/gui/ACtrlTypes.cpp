/*
 * Maps the alignment enums onto the text layout's, matches names case-insensitively, splits dotted
 * property names, and reads LayoutValues after checking their type, throwing PropertyError on a
 * mismatch. The Set...Property functions route the part after a dot to a field of a colour or
 * button sub-object. They return false for a name they do not know and let the readers throw on a
 * bad value.
 */
#include "gui/ACtrlTypes.h"

#include "platform/Text1251.h"

#include <algorithm>

namespace zelgara {

// The trailing return covers values outside the listed enumerators, which the switch leaves
// unmatched.
HAlign ToHAlign(TTextHAlign a) {
    switch (a) {
        case TTextHAlign::hLeft: return HAlign::Left;
        case TTextHAlign::hCenter: return HAlign::Center;
        case TTextHAlign::hRight: return HAlign::Right;
        case TTextHAlign::hJustify: return HAlign::Justify;
    }
    return HAlign::Left;
}

VAlign ToVAlign(TTextVAlign a) {
    switch (a) {
        case TTextVAlign::vTop: return VAlign::Top;
        case TTextVAlign::vMiddle: return VAlign::Middle;
        case TTextVAlign::vBottom: return VAlign::Bottom;
    }
    return VAlign::Top;
}

// Folds only ASCII A-Z; every other byte must match exactly, and names of different lengths never
// match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Only the first dot splits, so "ButtonUp.Color.TopLeft" with outer "buttonup" yields
// "Color.TopLeft" for the next level. inner is left untouched when false is returned.
bool SubProperty(std::string_view name, std::string_view outer, std::string_view& inner) {
    auto dot = name.find('.');
    if (dot == std::string_view::npos || !SameName(name.substr(0, dot), outer)) return false;
    inner = name.substr(dot + 1);
    return true;
}

std::int64_t LayoutInteger(const LayoutValue& v) {
    if (!v.IsInteger()) throw PropertyError("expects an integer");
    return v.integer;
}

// Clamping happens in 64 bits before the narrowing cast, so 70000 with 0..65535 becomes 65535
// rather than wrapping.
int LayoutClamped(const LayoutValue& v, std::int64_t lo, std::int64_t hi) {
    return int(std::clamp(LayoutInteger(v), lo, hi));
}

// Accepts both the signed and unsigned 32-bit forms; -1 becomes 0xFFFFFFFF.
ARGB LayoutColor(const LayoutValue& v) {
    std::int64_t n = LayoutInteger(v);
    if (n < INT32_MIN || n > UINT32_MAX) throw PropertyError("expects a 32-bit colour");
    return ARGB(std::uint32_t(n));
}

bool LayoutBoolean(const LayoutValue& v) {
    if (!v.IsBoolean()) throw PropertyError("expects True or False");
    return v.type == LayoutValueType::True;
}

std::string LayoutString(const LayoutValue& v) {
    if (!v.IsString()) throw PropertyError("expects a string");
    return v.text;
}

std::string LayoutShortString(const LayoutValue& v) { return ShortText(LayoutString(v), 255); }

// The view points into v.text, so it stays valid only while v lives.
std::string_view LayoutIdentifier(const LayoutValue& v) {
    if (v.type != LayoutValueType::Ident) throw PropertyError("expects an identifier");
    return v.text;
}

TTextHAlign LayoutHAlign(const LayoutValue& v) {
    auto id = LayoutIdentifier(v);
    if (SameName(id, "hLeft")) return TTextHAlign::hLeft;
    if (SameName(id, "hCenter")) return TTextHAlign::hCenter;
    if (SameName(id, "hRight")) return TTextHAlign::hRight;
    if (SameName(id, "hJustify")) return TTextHAlign::hJustify;
    throw PropertyError("unknown horizontal alignment " + std::string(id));
}

TTextVAlign LayoutVAlign(const LayoutValue& v) {
    auto id = LayoutIdentifier(v);
    if (SameName(id, "vTop")) return TTextVAlign::vTop;
    if (SameName(id, "vMiddle")) return TTextVAlign::vMiddle;
    if (SameName(id, "vBottom")) return TTextVAlign::vBottom;
    throw PropertyError("unknown vertical alignment " + std::string(id));
}

bool SetFillColorProperty(TFillColor& c, std::string_view inner, const LayoutValue& v) {
    if (SameName(inner, "TopLeft")) c.TopLeft = LayoutColor(v);
    else if (SameName(inner, "TopRight")) c.TopRight = LayoutColor(v);
    else if (SameName(inner, "BottomRight")) c.BottomRight = LayoutColor(v);
    else if (SameName(inner, "BottomLeft")) c.BottomLeft = LayoutColor(v);
    else return false;
    return true;
}

bool SetFontColorProperty(TFontColor& c, std::string_view inner, const LayoutValue& v) {
    if (SameName(inner, "Top")) c.Top = LayoutColor(v);
    else if (SameName(inner, "Bottom")) c.Bottom = LayoutColor(v);
    else return false;
    return true;
}

// A colour part needs its own dot, as in "Color.TopLeft"; a bare "Color" matches nothing here and
// returns false. Width is clamped to the uint16_t range.
bool SetUpDownButtonProperty(TUpDownButton& b, std::string_view inner, const LayoutValue& v) {
    std::string_view sub;
    if (SubProperty(inner, "Color", sub)) return SetFillColorProperty(b.Color, sub, v);
    if (SubProperty(inner, "ColorHover", sub)) return SetFillColorProperty(b.ColorHover, sub, v);
    if (SubProperty(inner, "ColorPressed", sub)) return SetFillColorProperty(b.ColorPressed, sub, v);
    if (SameName(inner, "IconColor")) b.IconColor = LayoutColor(v);
    else if (SameName(inner, "Image")) b.Image = LayoutShortString(v);
    else if (SameName(inner, "ImageHover")) b.ImageHover = LayoutShortString(v);
    else if (SameName(inner, "ImagePressed")) b.ImagePressed = LayoutShortString(v);
    else if (SameName(inner, "Width")) b.Width = std::uint16_t(LayoutClamped(v, 0, 65535));
    else return false;
    return true;
}

}  // namespace zelgara
