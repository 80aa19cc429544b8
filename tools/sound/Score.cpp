/*
 * Parses the text score format into a Score and arranges a Score into timed note events. Parser
 * reads one command per line, keeping the current line number for error messages. A `line` or
 * `chords` command leaves a continuation, so that following rows starting with "|" add more bars
 * to it; any other command ends it. After reading, Check verifies the cross-references. Arranger
 * walks the form for a given number of passes, places each section's melody lines, and makes
 * accompaniment for every chord according to each instrument's style. Timing and velocity get
 * small jitter that depends only on the place in the form, so equal inputs give equal output.
 */
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace zelgara::sound {

int Score::Bars() const {
    int bars = 0;
    // at() throws for a form name with no section; ParseScore's Check rejects such a form first.
    for (const std::string& name : form) bars += sections.at(name).bars;
    return bars;
}

const Instrument* Score::FindInstrument(const std::string& name) const {
    // Linear search; with duplicate names the first instrument wins.
    for (const Instrument& i : instruments)
        if (i.name == name) return &i;
    return nullptr;
}

namespace {

// ---- parsing -----------------------------------------------------------------------

class Parser {
public:
    explicit Parser(const std::string& where) : where_(where) {}

    [[noreturn]] void Fail(const std::string& what) const {
        // Messages read "where:line: what"; Check sets the line to 0 because its errors belong to
        // no single line.
        throw std::runtime_error(where_ + ":" + std::to_string(line_) + ": " + what);
    }

    int ToInt(const std::string& s) const {
        try {
            std::size_t used = 0;
            int v = std::stoi(s, &used);
            // Anything left after the number, such as "3x", counts as a failure, as do a missing
            // number and an overflow, which make stoi throw.
            if (used == s.size()) return v;
        } catch (const std::exception&) {
        }
        Fail("not a whole number: " + s);
    }

    double ToNumber(const std::string& s) const {
        try {
            std::size_t used = 0;
            double v = std::stod(s, &used);
            // Zero and negative values are rejected too, so tempos and note lengths are always
            // positive.
            if (used == s.size() && v > 0) return v;
        } catch (const std::exception&) {
        }
        Fail("not a positive number: " + s);
    }

    // "C", "F#", "Bb" at the start of `s`; returns the pitch class and eats it.
    int PitchClass(std::string& s) const {
        static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.empty() || s[0] < 'A' || s[0] > 'G') Fail("not a note name: " + s);
        // The table is indexed by the letter's distance from 'A'.
        int pc = kLetters[s[0] - 'A'];
        s.erase(0, 1);
        // Any number of sharps and flats in a row: "Bb" gives 11 - 1 = 10, and "Cb" gives -1,
        // which the +12 below turns into 11.
        while (!s.empty() && (s[0] == '#' || s[0] == 'b')) {
            pc += s[0] == '#' ? 1 : -1;
            s.erase(0, 1);
        }
        return (pc + 12) % 12;
    }

    int Note(std::string s) const {
        std::string original = s;
        int pc = PitchClass(s);
        if (s.empty()) Fail("note without octave: " + original);
        int octave = ToInt(s);
        // Octave numbering with C4 = 60: "C4" gives 12 × 5 + 0 = 60.
        int midi = 12 * (octave + 1) + pc;
        if (midi < 12 || midi > 115) Fail("note out of range: " + original);
        return midi;
    }

    Chord ParseChord(std::string s) const {
        static const std::map<std::string, std::vector<int>> kQualities = {
            {"", {0, 4, 7}},        {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
            {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}},      {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},
            {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}},       {"m6", {0, 3, 7, 9}},
        };
        std::string original = s;
        Chord c;
        c.root = PitchClass(s);
        c.bass = c.root;
        // Whatever follows the root is the quality, up to an optional "/bass"; for example "Am7/G"
        // has root 9, quality "m7" and bass 7.
        std::string quality = s, bass;
        if (auto slash = s.find('/'); slash != std::string::npos) {
            quality = s.substr(0, slash);
            bass = s.substr(slash + 1);
        }
        auto it = kQualities.find(quality);
        if (it == kQualities.end()) Fail("unknown chord: " + original);
        c.intervals = it->second;
        // The bass must be a bare note name, so anything left after its pitch class fails.
        if (!bass.empty()) {
            c.bass = PitchClass(bass);
            if (!bass.empty()) Fail("bad bass note in chord: " + original);
        }
        return c;
    }

    // Splits "| a b | c |" into bars of tokens.
    std::vector<std::vector<std::string>> Bars(const std::vector<std::string>& tokens) const {
        std::vector<std::vector<std::string>> bars;
        std::vector<std::string> bar;
        bool open = false;
        for (const std::string& t : tokens) {
            if (t == "|") {
                if (open && !bar.empty()) bars.push_back(bar);
                else if (open) Fail("empty bar");
                bar.clear();
                open = true;
                continue;
            }
            if (!open) Fail("bars begin with |");
            bar.push_back(t);
        }
        if (!bar.empty()) Fail("the last bar is not closed with |");
        return bars;
    }

    void Line(const std::vector<std::string>& tokens, int meter, std::vector<LineNote>& notes) const {
        // Continues from the end of the line's last note, so continuation rows append after the
        // bars already read.
        double beat = notes.empty() ? 0 : notes.back().beat + notes.back().beats;
        for (const auto& bar : Bars(tokens)) {
            double used = 0;
            for (std::string t : bar) {
                LineNote n;
                // A trailing ">" marks an accent.
                if (!t.empty() && t.back() == '>') {
                    n.accent = true;
                    t.pop_back();
                }
                auto colon = t.find(':');
                if (colon == std::string::npos) Fail("expected NOTE:BEATS, got " + t);
                std::string name = t.substr(0, colon);
                n.beats = ToNumber(t.substr(colon + 1));
                // "r" is a rest, stored as -1.
                n.midi = name == "r" ? -1 : Note(name);
                n.beat = beat + used;
                used += n.beats;
                notes.push_back(n);
            }
            // The lengths in a bar must add up to the meter: with meter 4, "C4:1 D4:1 E4:2" passes
            // and "C4:1 D4:2" fails.
            if (std::fabs(used - meter) > 1e-6) {
                std::ostringstream what;
                what << "a bar holds " << used << " beats, not " << meter;
                Fail(what.str());
            }
            beat += meter;
        }
    }

    void Chords(const std::vector<std::string>& tokens, int meter, Section& s) const {
        for (const auto& bar : Bars(tokens)) {
            std::vector<Chord> chords;
            // The chords of a bar share it equally: in 4/4, two chords get 2 beats each at beats 0
            // and 2, and three chords get 4/3 beat each.
            double each = double(meter) / double(bar.size());
            for (std::size_t k = 0; k < bar.size(); ++k) {
                Chord c = ParseChord(bar[k]);
                // Beats here count from the start of the bar, not of the section.
                c.beat = each * double(k);
                c.beats = each;
                chords.push_back(c);
            }
            s.chords.push_back(chords);
        }
    }

    Score Parse(const std::string& text) {
        Score score;
        std::istringstream in(text);
        std::string raw;
        Section* section = nullptr;
        // Set by `line` and `chords` and called for each following row that starts with "|".
        std::function<void(const std::vector<std::string>&)> continuation;
        while (std::getline(in, raw)) {
            ++line_;
            // A comment starts with # as a word of its own (F#5 is a note).
            for (std::size_t k = 0; k < raw.size(); ++k)
                if (raw[k] == '#' && (k == 0 || std::isspace(static_cast<unsigned char>(raw[k - 1])))) {
                    raw.erase(k);
                    break;
                }
            std::istringstream ls(raw);
            std::vector<std::string> tokens;
            for (std::string t; ls >> t;) tokens.push_back(t);
            if (tokens.empty()) continue;
            if (tokens[0] == "|") {
                if (!continuation) Fail("a bar line outside a line or chord chart");
                continuation(tokens);
                continue;
            }
            // Any command other than a bar row ends the pending continuation.
            continuation = nullptr;
            const std::string& key = tokens[0];
            std::vector<std::string> rest(tokens.begin() + 1, tokens.end());
            auto need = [&](std::size_t n) {
                if (rest.size() < n) Fail(key + ": expected " + std::to_string(n) + " values");
            };
            if (key == "tempo") {
                need(1);
                score.tempo = ToNumber(rest[0]);
            } else if (key == "key") {
                need(1);
                std::string name = rest[0];
                score.key = PitchClass(name);
                if (!name.empty()) Fail("key: expected a note name such as G or Bb");
            } else if (key == "meter") {
                need(1);
                score.meter = ToInt(rest[0]);
                if (score.meter < 2 || score.meter > 12) Fail("meter out of range");
            } else if (key == "instrument") {
                need(6);
                Instrument i;
                i.name = rest[0];
                i.program = ToInt(rest[1]);
                i.channel = ToInt(rest[2]);
                i.volume = ToInt(rest[3]);
                i.pan = ToInt(rest[4]);
                i.reverb = ToInt(rest[5]);
                if (i.channel < 0 || i.channel > 15 || i.program < 0 || i.program > 127) Fail("bad program or channel");
                score.instruments.push_back(i);
            } else if (key == "line") {
                need(1);
                std::string name = rest[0];
                if (score.lines.count(name)) Fail("line " + name + " is defined twice");
                // The continuation keeps a reference into the map; std::map references stay valid
                // when more lines are inserted.
                auto& notes = score.lines[name];
                // The meter is read when the command is seen, so a `meter` command must come
                // before the lines and charts that depend on it.
                int meter = score.meter;
                continuation = [this, &notes, meter](const std::vector<std::string>& t) { Line(t, meter, notes); };
                // The rest of the command line after the name may hold its first bars, or nothing.
                continuation(std::vector<std::string>(rest.begin() + 1, rest.end()));
            } else if (key == "section") {
                need(2);
                if (score.sections.count(rest[0])) Fail("section " + rest[0] + " is defined twice");
                // Later `chords`, `melody` and `play` commands apply to the most recently opened
                // section.
                section = &score.sections[rest[0]];
                section->name = rest[0];
                section->bars = ToInt(rest[1]);
            } else if (key == "chords" || key == "melody" || key == "play") {
                if (!section) Fail(key + " outside a section");
                if (key == "chords") {
                    int meter = score.meter;
                    Section* s = section;
                    continuation = [this, s, meter](const std::vector<std::string>& t) { Chords(t, meter, *s); };
                    continuation(rest);
                } else if (key == "melody") {
                    need(2);
                    MelodyUse m;
                    m.instrument = rest[0];
                    m.line = rest[1];
                    // Options after the instrument and line come in name/value pairs.
                    for (std::size_t k = 2; k + 1 < rest.size(); k += 2) {
                        if (rest[k] == "velocity") m.velocity = ToInt(rest[k + 1]);
                        else if (rest[k] == "transpose") m.transpose = ToInt(rest[k + 1]);
                        else Fail("unknown melody option " + rest[k]);
                    }
                    section->melodies.push_back(m);
                } else {
                    need(2);
                    section->plays.emplace_back(rest[0], rest[1]);
                }
            } else if (key == "form") {
                need(1);
                // A later `form` command replaces the whole form.
                score.form = rest;
            } else {
                Fail("unknown command " + key);
            }
        }
        Check(score);
        return score;
    }

    void Check(const Score& score) {
        line_ = 0;
        static const std::vector<std::string> kStyles = {"pick", "strum", "strum-soft", "root", "walk",
                                                         "offbeat", "pad", "arpeggio", "shaker", "light", "full"};
        if (score.form.empty()) Fail("no form");
        for (const auto& [name, s] : score.sections) {
            // Every section, including ones the form never uses, must have exactly its declared
            // number of chord bars.
            if (int(s.chords.size()) != s.bars)
                Fail("section " + name + " has " + std::to_string(s.chords.size()) + " bars of chords, not " +
                     std::to_string(s.bars));
            for (const MelodyUse& m : s.melodies) {
                if (!score.FindInstrument(m.instrument)) Fail("section " + name + ": no instrument " + m.instrument);
                auto line = score.lines.find(m.line);
                if (line == score.lines.end()) Fail("section " + name + ": no line " + m.line);
                double length = line->second.empty() ? 0 : line->second.back().beat + line->second.back().beats;
                // A melody line may be shorter than its section but not longer.
                if (length > s.bars * score.meter + 1e-6) Fail("line " + m.line + " is longer than section " + name);
            }
            for (const auto& [instrument, style] : s.plays) {
                if (!score.FindInstrument(instrument)) Fail("section " + name + ": no instrument " + instrument);
                if (std::find(kStyles.begin(), kStyles.end(), style) == kStyles.end())
                    Fail("section " + name + ": unknown style " + style);
            }
        }
        for (const std::string& name : score.form)
            if (!score.sections.count(name)) Fail("form: no section " + name);
    }

private:
    std::string where_;
    int line_ = 0;
};

// ---- arranging -------------------------------------------------------------------------

// Deterministic small numbers from a place in the form.
double Jitter(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // Mixes each argument into a 64-bit hash, so the same three arguments always give the same
    // value.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t v : {a, b, c}) {
        h ^= v + 0x9E3779B97F4A7C15ull;
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    // The top 53 bits are divided by 2^53 to give [0, 1), then stretched to [-1, 1).
    return double(h >> 11) / 9007199254740992.0 * 2.0 - 1.0;  // [-1, 1)
}

// Notes of pitch class set `pcs` within [low, high], ascending.
std::vector<int> Voicing(const std::vector<int>& pcs, int low, int high) {
    // Example: pitch classes {0, 4, 7} between 55 and 71 give 55, 60, 64, 67.
    std::vector<int> out;
    for (int m = low; m <= high; ++m)
        if (std::find(pcs.begin(), pcs.end(), m % 12) != pcs.end()) out.push_back(m);
    return out;
}

// The first note at or above `low` with pitch class `pc`, which must be in 0..11; for example, pc
// 2 with low 40 gives 50.
int Lowest(int pc, int low) {
    int m = low;
    while (m % 12 != pc) ++m;
    return m;
}

std::vector<int> PitchClasses(const Chord& c) {
    std::vector<int> pcs;
    // Intervals of an octave or more wrap round, so the 14 of add9 becomes pitch class root + 2.
    for (int i : c.intervals) pcs.push_back((c.root + i) % 12);
    return pcs;
}

class Arranger {
public:
    explicit Arranger(const Score& score) : score_(score), key_(score.key) {}

    // `bar` counts bars across every pass and sets the timing; `inForm` restarts at 0 each pass,
    // so every pass gets the same jitter seeds.
    std::vector<NoteEvent> Run(int passes) {
        int bar = 0;
        for (int pass = 0; pass < passes; ++pass) {
            int inForm = 0;
            for (std::size_t s = 0; s < score_.form.size(); ++s) {
                const Section& section = score_.sections.at(score_.form[s]);
                // Each melody line starts at the first bar of its section.
                for (const MelodyUse& m : section.melodies) Melody(section, m, bar, inForm);
                for (int b = 0; b < section.bars; ++b) {
                    // Used for the last chord of bar b, which leads into the next bar's first
                    // chord.
                    const Chord& next = NextChord(s, b);
                    for (const auto& [instrument, style] : section.plays) {
                        // Relies on the instrument existing, which Check requires.
                        const Instrument& inst = *score_.FindInstrument(instrument);
                        bool last = b == section.bars - 1;
                        const auto& chords = section.chords[b];
                        for (std::size_t k = 0; k < chords.size(); ++k)
                            Style(style, inst, chords[k], k + 1 < chords.size() ? chords[k + 1] : next,
                                  double(bar + b) * score_.meter + chords[k].beat, inForm + b, last);
                    }
                }
                bar += section.bars;
                inForm += section.bars;
            }
        }
        // Stable by beat, so notes at the same beat keep the order in which they were made.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.beat < b.beat; });
        return events_;
    }

private:
    // The first chord after bar b of form section s (wrapping round the form).
    const Chord& NextChord(std::size_t s, int b) const {
        const Section& section = score_.sections.at(score_.form[s]);
        // front() relies on every chord bar being non-empty, which Bars guarantees.
        if (b + 1 < section.bars) return section.chords[b + 1].front();
        // After the last section of the form, wraps round to the first.
        const Section& following = score_.sections.at(score_.form[(s + 1) % score_.form.size()]);
        return following.chords.front().front();
    }

    void Add(const Instrument& inst, double beat, double beats, int midi, int velocity, int formBar, int index,
             double swayBeats = 0.012) {
        NoteEvent e;
        // Moves the start by up to ±swayBeats, never before beat 0; the seed mixes channel and
        // pitch, so notes of one chord move differently.
        e.beat = std::max(0.0, beat + swayBeats * Jitter(formBar, inst.channel * 131 + midi, index));
        // No note is shorter than 0.05 beats, even after the cuts made by callers.
        e.beats = std::max(0.05, beats);
        e.channel = inst.channel;
        e.midi = midi;
        // Velocity moves by up to ±5 and stays within the MIDI range 1..127.
        e.velocity = std::clamp(velocity + static_cast<int>(std::lround(5 * Jitter(formBar, inst.channel, index + 7919))), 1, 127);
        events_.push_back(e);
    }

    void Melody(const Section& section, const MelodyUse& use, int startBar, int formBar) {
        const Instrument& inst = *score_.FindInstrument(use.instrument);
        const auto& notes = score_.lines.at(use.line);
        (void)section;
        int index = 0;
        for (const LineNote& n : notes) {
            // Rests also advance the index, so a note's jitter seed does not depend on the rests
            // before it.
            ++index;
            if (n.midi < 0) continue;
            double start = double(startBar) * score_.meter + n.beat;
            // Slightly detached, like a player breathing between notes.
            double length = n.beats - std::min(0.08, n.beats * 0.12);
            int velocity = use.velocity + (n.accent ? 14 : 0);
            // Downbeats a little stronger.
            if (std::fmod(n.beat, score_.meter) < 1e-6) velocity += 6;
            // The jitter seed uses the form bar in which the note falls, not the section's first
            // bar.
            Add(inst, start, length, n.midi + use.transpose, velocity, formBar + static_cast<int>(n.beat / score_.meter),
                index, 0.008);
        }
    }

    void Style(const std::string& style, const Instrument& inst, const Chord& c, const Chord& next, double start,
               int formBar, bool lastBar) {
        const double span = c.beats;
        const std::vector<int> pcs = PitchClasses(c);
        int i = 0;
        if (style == "pick") {
            // Alternating thumb on the bass, fingers on the upper strings.
            int bass = Lowest(c.bass, 40);
            int alt = Lowest((c.root + 7) % 12, 40);
            std::vector<int> up = Voicing(pcs, std::max(52, bass + 1), 67);
            while (up.size() < 4) up.push_back(up.back() + 12);
            const int seq[] = {bass, up[1], up[2], up[3], alt, up[1], up[2], up[3]};
            for (int k = 0; k < 8 && k * 0.5 < span - 1e-6; ++k)
                Add(inst, start + k * 0.5, 1.4, seq[k], k % 4 == 0 ? 80 : 60, formBar, i++);
        } else if (style == "strum" || style == "strum-soft") {
            struct Stroke {
                double at;
                bool down;
                int velocity;
            };
            static const Stroke kBusy[] = {{0, true, 84}, {1, true, 70}, {1.5, false, 56}, {2.5, false, 58}, {3, true, 72}, {3.5, false, 54}};
            static const Stroke kSoft[] = {{0, true, 74}, {2, true, 64}};
            bool soft = style == "strum-soft";
            const Stroke* strokes = soft ? kSoft : kBusy;
            int count = soft ? 2 : 6;
            // Up to six strings: the bass, then chord tones up to G4.
            int bass = Lowest(c.bass, 40);
            std::vector<int> up = Voicing(pcs, std::max(50, bass + 1), 67);
            // Keeps the five highest tones.
            if (up.size() > 5) up.erase(up.begin(), up.end() - 5);
            for (int k = 0; k < count; ++k) {
                if (strokes[k].at > span - 1e-6) break;
                // Each stroke rings until the next stroke or the end of the chord.
                double end = k + 1 < count && strokes[k + 1].at < span ? strokes[k + 1].at : span;
                std::vector<int> strings = up;
                if (strokes[k].down) strings.insert(strings.begin(), bass);
                else strings.assign(up.end() - std::min<std::ptrdiff_t>(4, std::ptrdiff_t(up.size())), up.end());
                if (!strokes[k].down) std::reverse(strings.begin(), strings.end());
                // Strings sound 0.022 beats apart, and each later string is 1 (down) or 3 (up)
                // velocity softer.
                for (std::size_t s = 0; s < strings.size(); ++s)
                    Add(inst, start + strokes[k].at + 0.022 * double(s), end - strokes[k].at - 0.05, strings[s],
                        strokes[k].velocity - int(s) * (strokes[k].down ? 1 : 3), formBar, i++, 0.006);
            }
        } else if (style == "root") {
            // Root from MIDI 33 upward for up to two beats, and the fifth on beat 2 only when the
            // chord lasts longer than two beats.
            int root = Lowest(c.bass, 33);
            int fifth = Lowest((c.root + 7) % 12, 33);
            Add(inst, start, std::min(span, 2.0) - 0.2, root, 92, formBar, i++);
            if (span > 2.0 + 1e-6) Add(inst, start + 2, span - 2.2, fifth, 84, formBar, i++);
        } else if (style == "walk") {
            int root = Lowest(c.bass, 33);
            // The third is the chord's second interval: 4 for major, 3 for minor, 5 for sus4.
            int third = root + (c.intervals.size() > 1 ? c.intervals[1] : 4);
            int fifth = root + 7;
            int target = Lowest(next.bass, 33);
            // Step into the next chord from a tone below (or repeat the fifth).
            int approach = target == root ? fifth : target - (InKey(target - 2) ? 2 : 1);
            // Keeps the approach note at MIDI 31 or above.
            if (approach < 31) approach += 12;
            const int notes[] = {root, third, fifth, approach};
            for (int k = 0; k < 4 && k < span - 1e-6; ++k)
                Add(inst, start + k, 0.85, notes[k], k == 0 ? 94 : 80, formBar, i++);
        } else if (style == "offbeat") {
            std::vector<int> v = Voicing(pcs, 57, 72);
            // Chord tones on beats 1 and 3, counted from 0, which are the second and fourth beats
            // of a 4/4 bar.
            for (double at : {1.0, 3.0})
                if (at < span - 1e-6)
                    for (int m : v) Add(inst, start + at, 0.42, m, 58, formBar, i++, 0.006);
        } else if (style == "pad") {
            for (int m : Voicing(pcs, 55, 71)) Add(inst, start, span - 0.1, m, 48, formBar, i++, 0.004);
        } else if (style == "arpeggio") {
            // Eighth notes cycling up through the chord tones between 60 and 79, with the first of
            // each pair louder.
            std::vector<int> v = Voicing(pcs, 60, 79);
            for (int k = 0; k * 0.5 < span - 1e-6; ++k)
                Add(inst, start + k * 0.5, 0.9, v[static_cast<std::size_t>(k) % v.size()], k % 2 ? 54 : 64, formBar, i++);
        } else if (style == "shaker" || style == "light" || style == "full") {
            // A fill is played only for a chord that runs to the end of the last bar of its
            // section.
            Drums(style, inst, start, span, formBar, lastBar && c.beat + c.beats >= score_.meter - 1e-6);
        }
    }

    bool InKey(int midi) const {
        static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
        // Pitch class relative to the key, kept non-negative before it is looked up in the major
        // scale.
        int pc = ((midi - key_) % 12 + 12) % 12;
        return std::find(std::begin(kMajor), std::end(kMajor), pc) != std::end(kMajor);
    }

    void Drums(const std::string& style, const Instrument& inst, double start, double span, int formBar, bool fill) {
        // General MIDI percussion numbers.
        enum { Kick = 36, Stick = 37, Tambourine = 54, Maracas = 70, WoodHigh = 76, WoodLow = 77 };
        int i = 0;
        // With a fill, the last beat of the span belongs to the fill; without one, fillFrom lies
        // past the span and stops nothing.
        double fillFrom = fill ? span - 1.0 : span + 1;
        for (int k = 0; k * 0.5 < span - 1e-6; ++k) {
            double at = k * 0.5;
            if (at >= fillFrom - 1e-6) break;
            // Maracas on every eighth note, with the off-beats louder.
            Add(inst, start + at, 0.2, Maracas, k % 2 ? 62 : 44, formBar, i++, 0.006);
        }
        if (style != "shaker") {
            for (double at : {0.0, 2.0})
                if (at < span - 1e-6) Add(inst, start + at, 0.3, Kick, at == 0 ? 70 : 60, formBar, i++, 0.004);
            // Side stick on beats 1 and 3, but not over a fill.
            for (double at : {1.0, 3.0})
                if (at < span - 1e-6 && at < fillFrom - 1e-6) Add(inst, start + at, 0.2, Stick, 62, formBar, i++, 0.004);
            if (style == "full") {
                for (double at : {1.0, 3.0})
                    if (at < span - 1e-6) Add(inst, start + at, 0.2, Tambourine, 50, formBar, i++, 0.004);
                if (span > 2.5) Add(inst, start + 2.5, 0.3, Kick, 48, formBar, i++, 0.004);
            } else if (formBar % 2 == 1 && span > 3.0) {
                Add(inst, start + 3.0, 0.2, Tambourine, 40, formBar, i++, 0.004);
            }
        }
        if (fill) {
            const int woods[] = {WoodHigh, WoodHigh, WoodLow, WoodLow};
            // Four sixteenth notes, high then low wood block, getting louder from 60 to 78.
            for (int k = 0; k < 4; ++k) Add(inst, start + fillFrom + 0.25 * k, 0.15, woods[k], 60 + 6 * k, formBar, i++, 0.003);
        }
    }

    // A reference, so the Arranger must not outlive the Score it was given.
    const Score& score_;
    int key_;
    std::vector<NoteEvent> events_;
};

}  // namespace

Score ParseScore(const std::string& text, const std::string& where) { return Parser(where).Parse(text); }

std::vector<NoteEvent> Arrange(const Score& score, int passes) { return Arranger(score).Run(passes); }

}  // namespace zelgara::sound
