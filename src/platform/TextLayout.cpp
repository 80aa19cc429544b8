/*
 * Wraps and aligns UTF-8 text in a box in two passes. The first splits the text into paragraphs
 * and words and fills lines greedily, breaking a word too wide for an empty line. The second
 * computes the total height, the vertical start and each word's x and y. DrawTextBox draws the
 * placed words with the same font that measured them.
 */
#include "platform/TextLayout.h"

#include "platform/Text1251.h"

#include <algorithm>

namespace zelgara {

namespace {

// Always returns at least one paragraph, so empty text gives one empty paragraph and a trailing
// break a trailing empty one; CR LF counts as one break.
std::vector<std::string> SplitParagraphs(std::string_view text, bool paragraphLines) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (paragraphLines)
                out.emplace_back();
            else
                out.back() += ' ';
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Runs of spaces and tabs collapse, so a blank paragraph has no words.
std::vector<std::string> SplitWords(const std::string& paragraph) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : paragraph) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) words.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(std::move(cur));
    return words;
}

// Cuts the longest head of `word` (at least one character) that fits `room`.
std::size_t FittingPrefix(const TextMeasure& m, std::string_view word, float room) {
    std::size_t pos = 0, best = 0;
    while (pos < word.size()) {
        std::size_t next = pos;
        NextCodepoint(word, next);
        // The first character is taken even if it overflows, so each call returns at least one
        // character (as a byte length) and the breaking loop always shortens the word.
        if (best > 0 && m.TextWidth(word.substr(0, next)) > room) break;
        best = next;
        pos = next;
    }
    return best;
}

struct Line {
    std::vector<std::string> words;
    float indent = 0;
    bool lastOfParagraph = false;
};

}  // namespace

TextBoxLayout LayoutTextBox(const TextMeasure& m, std::string_view utf8, float width, float height,
                            const TextBoxOptions& opt) {
    TextBoxLayout layout;
    const float space = m.TextWidth(" ");
    std::vector<Line> lines;
    std::vector<int> paragraphStarts;

    for (const std::string& paragraph : SplitParagraphs(utf8, opt.paragraphLines)) {
        paragraphStarts.push_back(static_cast<int>(lines.size()));
        Line line;
        // Only a paragraph's first line is indented; later lines start as Line{} with indent 0.
        line.indent = float(opt.indent);
        float used = 0;
        for (std::string word : SplitWords(paragraph)) {
            while (true) {
                float room = width - line.indent;
                float w = m.TextWidth(word);
                float needed = line.words.empty() ? w : used + space + w;
                if (!opt.wordWrap || needed <= room) {
                    used = needed;
                    line.words.push_back(std::move(word));
                    break;
                }
                // A non-empty line is closed and the same word is tried again on a fresh line.
                if (!line.words.empty()) {
                    lines.push_back(std::move(line));
                    line = Line{};
                    used = 0;
                    continue;
                }
                // A word wider than the whole line is broken where it must be.
                std::size_t cut = FittingPrefix(m, word, room);
                // The whole word comes back when nothing shorter can be cut, e.g. a one-character
                // word wider than the room; it then stands alone on the line.
                if (cut >= word.size()) {
                    used = w;
                    line.words.push_back(std::move(word));
                    break;
                }
                // E.g. room 50 and a head of 48 pixels: the head ends this line and the rest is
                // retried on the next, possibly cut again.
                line.words.push_back(word.substr(0, cut));
                lines.push_back(std::move(line));
                line = Line{};
                used = 0;
                word.erase(0, cut);
            }
        }
        line.lastOfParagraph = true;
        lines.push_back(std::move(line));
    }

    const float lineHeight = float(m.LineHeight());
    int paragraphs = static_cast<int>(paragraphStarts.size());
    layout.lineCount = static_cast<int>(lines.size());
    // There is always at least one paragraph, so the gap count is never negative; e.g. 3 lines of
    // 16 and 2 paragraphs with gap 4 give 52.
    layout.height = lineHeight * float(lines.size()) + float(opt.paragraphGap) * float(paragraphs - 1);

    float y = 0;
    // Clamped at 0, so text taller than the box starts at its top.
    if (opt.vertical == VAlign::Middle)
        y = std::max(0.0f, (height - layout.height) / 2);
    else if (opt.vertical == VAlign::Bottom)
        y = std::max(0.0f, height - layout.height);

    int paragraph = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Every paragraph adds at least one line, so each recorded start is the first line after a
        // gap.
        if (paragraph + 1 < paragraphs && int(i) == paragraphStarts[std::size_t(paragraph) + 1]) {
            ++paragraph;
            y += float(opt.paragraphGap);
        }
        const Line& line = lines[i];
        float natural = 0;
        for (const auto& w : line.words) natural += m.TextWidth(w);
        float gaps = float(std::max<std::size_t>(line.words.size(), 1) - 1);
        natural += gaps * space;
        float room = width - line.indent;
        float x = line.indent, gap = space;
        switch (opt.horizontal) {
            case HAlign::Left:
                break;
            case HAlign::Center:
                // A line wider than its room, possible with wrapping off, gets a negative shift.
                x += (room - natural) / 2;
                break;
            case HAlign::Right:
                x += room - natural;
                break;
            case HAlign::Justify:
                // E.g. room 200, natural width 180, three words and space 5: each of the two gaps
                // becomes 15.
                if (!line.lastOfParagraph && gaps > 0 && natural < room)
                    gap = space + (room - natural) / gaps;
                break;
        }
        for (const auto& w : line.words) {
            layout.words.push_back({w, x, y});
            x += m.TextWidth(w) + gap;
        }
        y += lineHeight;
    }
    return layout;
}

void DrawTextBox(Canvas& canvas, const BitmapFont& font, std::string_view utf8, const RectF& box,
                 const TextBoxOptions& options, Color top, Color bottom, BlendMode blend) {
    TextBoxLayout layout = LayoutTextBox(font, utf8, box.w, box.h, options);
    // x is snapped to whole pixels by adding 0.5 and truncating; y is used as laid out.
    for (const PlacedWord& w : layout.words)
        DrawText(canvas, font, w.text, box.x + float(int(w.x + 0.5f)), box.y + w.y, top, bottom,
                 blend);
}

}  // namespace zelgara
