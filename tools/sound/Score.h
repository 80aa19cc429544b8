#pragma once

// The game's music is written as a small text score (assets/music/*.txt):
// tempo and metre, the instruments (General MIDI programs), melody lines
// note by note, and sections with a chord chart and an accompaniment style
// per instrument; the form lists the sections in playing order. Arrange()
// turns it into timed note events for a General MIDI synthesiser.
//
//   tempo 116
//   meter 4
//   key G
//   instrument flute 73 0 108 76 60        name program channel volume pan reverb
//   line A | G5:1.5 A5:0.5 B5:1 G5:1 |     NOTE:BEATS, r = rest, > = accent
//          | C6:1 B5:0.5 A5:0.5 G5:2 |     (a line starting with | continues)
//   section verse 2                        name and length in bars
//     chords | G | C D7 |                  one or more chords per bar
//     melody flute A [velocity 96] [transpose -12]
//     play guitar strum                    accompaniment styles, see Score.cpp
//   form verse verse
//
// Every bar of a line must fill the metre exactly; mistakes are reported
// with their line number.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelgara::sound {

struct Instrument {
    std::string name;
    int program = 0;
    int channel = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
};

struct Chord {
    int root = 0;                // pitch class, C = 0
    int bass = 0;                // pitch class of the lowest note
    std::vector<int> intervals;  // semitones above the root, 0 first
    double beat = 0;             // start within its bar
    double beats = 0;            // length
};

struct LineNote {
    double beat = 0;  // from the start of the line
    double beats = 0;
    int midi = -1;    // -1 = rest
    bool accent = false;
};

struct MelodyUse {
    std::string instrument, line;
    int velocity = 96;
    int transpose = 0;
};

struct Section {
    std::string name;
    int bars = 0;
    std::vector<std::vector<Chord>> chords;  // per bar
    std::vector<MelodyUse> melodies;
    std::vector<std::pair<std::string, std::string>> plays;  // instrument, style
};

struct Score {
    double tempo = 120;  // quarter notes per minute
    int meter = 4;       // beats per bar
    int key = 0;         // tonic of the (major) key, C = 0
    std::vector<Instrument> instruments;
    std::map<std::string, std::vector<LineNote>> lines;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;

    int Bars() const;
    double SecondsPerBeat() const { return 60.0 / tempo; }
    const Instrument* FindInstrument(const std::string& name) const;
};

// Throws std::runtime_error("score.txt:12: ...") on any mistake.
Score ParseScore(const std::string& text, const std::string& where);

struct NoteEvent {
    double beat = 0;  // from the start of the form
    double beats = 0;
    int channel = 0;
    int midi = 60;
    int velocity = 96;
};

// Every note of `passes` repetitions of the form, in time order. Small
// deviations of time and strength make it sound played rather than
// programmed; they depend only on the place in the form, so every
// repetition is played exactly alike.
std::vector<NoteEvent> Arrange(const Score& score, int passes);

}  // namespace zelgara::sound
