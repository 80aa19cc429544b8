/*
 * Runs scripted scenarios against the game without a window. Each script line goes through Run,
 * which executes the command and then raises any save or continue faults gathered meanwhile.
 * Commands drive input (mouse, keys, typed text) and time (ticks and frames, each of which first
 * advances the headless audio clock). They also read and set game variables through
 * VisitGameState, scene object fields through FieldVisitor, and dialog properties, and they write
 * JSON dumps and screenshots. CheckedMain wraps the main window so that every save and continue
 * the game makes is checked with the SaveCheck functions. Reload uses what CheckedMain logged to
 * compare the game as it was left with the game continued from its save.
 */
#include "Simulator.h"

#include "Json.h"
#include "SaveCheck.h"
#include "app/TMainMenuBtn.h"
#include "game/contracts/TQuest.h"
#include "game/messages/TGameMessage.h"
#include "game/state/GameIds.h"
#include "gui/ACtrlForms.h"
#include "platform/PngFile.h"
#include "platform/RegularFile.h"
#include "platform/Text1251.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "profiles/PlayerNames.h"
#include "profiles/ProfileFiles.h"
#include "save/SaveChecks.h"
#include "save/SaveGame.h"
#include "scene/TSpriteEx.h"

#include <cctype>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelgara::sim {

namespace {

// Splits on whitespace. Runs of spaces count as one separator, and a blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The rest of the line after its first `words` words, trimmed.
std::string Rest(const std::string& line, int words) {
    // Example: Rest("set  Money  500 ", 1) skips "set" and gives "Money  500", keeping the inner
    // spacing. With too few words it gives an empty text.
    std::size_t pos = 0;
    for (int i = 0; i < words; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    std::size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string::npos) return "";
    std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// Accepts only a text that stoll consumes whole, so "12x" and "" fail, as do numbers out of range.
// Every failure becomes a UsageError naming `what`.
long long ToNumber(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw UsageError("bad " + what + ": \"" + text + "\"");
}

// "Stock[3]" -> ("Stock", 3); "Money" -> ("Money", nullopt); a record in a
// table, "Quests[1].Price" -> ("Quests", 1, "Price").
void SplitIndex(const std::string& name, std::string& base, std::optional<int>& index, std::string& field) {
    field.clear();
    auto open = name.find('[');
    if (open == std::string::npos) {
        base = name;
        index.reset();
        return;
    }
    auto close = name.find(']', open);
    if (close == std::string::npos) throw UsageError("bad variable name: " + name);
    // Anything after ']' must be '.' followed by at least one character, so "Quests[1]." and
    // "Quests[1]x" are refused.
    if (close + 1 < name.size()) {
        if (name[close + 1] != '.' || close + 2 >= name.size()) throw UsageError("bad variable name: " + name);
        field = name.substr(close + 2);
    }
    base = name.substr(0, open);
    // The index text must be a whole number, so "Stock[]" and "Stock[a]" raise a bad-index error.
    index = int(ToNumber(name.substr(open + 1, close - open - 1), "index"));
}

// Tells IndexedArray tables apart from single values at compile time, for the visitors over the
// game state below.
template <class T>
struct IsIndexed : std::false_type {};
template <class T, int A, int B>
struct IsIndexed<IndexedArray<T, A, B>> : std::true_type {};

void Write(JsonWriter& j, bool v) { j.Value(v); }
void Write(JsonWriter& j, std::uint8_t v) { j.Value(std::int64_t(v)); }
void Write(JsonWriter& j, std::int32_t v) { j.Value(std::int64_t(v)); }
void Write(JsonWriter& j, std::int64_t v) { j.Value(v); }
void Write(JsonWriter& j, double v) { j.Value(v); }
void Write(JsonWriter& j, const std::string& v) { j.Value(std::string_view(v)); }
void Write(JsonWriter& j, const std::optional<TQuest>& quest);
// A table is written as a JSON array of its entries in iteration order, each through the overload
// for its element type.
template <class T, int A, int B>
void Write(JsonWriter& j, const IndexedArray<T, A, B>& arr) {
    j.BeginArray();
    for (const T& v : arr) Write(j, v);
    j.EndArray();
}

std::string Text(bool v) { return v ? "true" : "false"; }
// uint8_t goes through int so that it prints as a number, not as a character.
std::string Text(std::uint8_t v) { return std::to_string(int(v)); }
std::string Text(std::int32_t v) { return std::to_string(v); }
std::string Text(std::int64_t v) { return std::to_string(v); }
// Ten significant digits, the same as the JSON dump.
std::string Text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}
std::string Text(const std::string& v) { return v; }
// A pool entry as a whole: "none" when empty, else its fields as JSON.
std::string Text(const std::optional<TQuest>& quest);

// Only 1, 0, true and false are accepted; anything else, including "True", is a usage error.
void Assign(bool& v, const std::string& s) {
    if (s == "1" || s == "true") v = true;
    else if (s == "0" || s == "false") v = false;
    else throw UsageError("bad boolean: \"" + s + "\"");
}
// Checked against 0..255, so "256" is refused.
void Assign(std::uint8_t& v, const std::string& s) {
    long long n = ToNumber(s, "value");
    if (n < 0 || n > 255) throw UsageError("value out of range: " + s);
    v = std::uint8_t(n);
}
void Assign(std::int32_t& v, const std::string& s) { v = std::int32_t(ToNumber(s, "value")); }
void Assign(std::int64_t& v, const std::string& s) { v = ToNumber(s, "value"); }
void Assign(double& v, const std::string& s) {
    try {
        v = std::stod(s);
    } catch (const std::exception&) {
        throw UsageError("bad number: \"" + s + "\"");
    }
}
void Assign(std::string& v, const std::string& s) { v = s; }
// A pool entry can only be emptied as a whole; its fields are set one by one.
void Assign(std::optional<TQuest>& quest, const std::string& s) {
    if (s != "none") throw UsageError("a contract is set field by field, as in Quests[0].Price");
    quest.reset();
}

// Texts of a value for `expect`: numbers in decimal, booleans as true/false
// (1 and 0 are accepted as well), texts as they are.
bool SameValue(const std::string& actual, const std::string& expected) {
    if (actual == expected) return true;
    // A boolean, whose text is true or false, matches an expected 1 or 0.
    if ((actual == "true" && expected == "1") || (actual == "false" && expected == "0")) return true;
    char* end1 = nullptr;
    char* end2 = nullptr;
    // Otherwise both texts must parse wholly as numbers and be equal, so "5" matches "5.0" and
    // "1e1" matches "10". An empty text never matches this way.
    double a = std::strtod(actual.c_str(), &end1), b = std::strtod(expected.c_str(), &end2);
    return !actual.empty() && !expected.empty() && *end1 == 0 && *end2 == 0 && a == b;
}

// "CLASS[KIND]" or "CLASS[KIND].FIELD": one scene object by class and kind.
struct ObjectRef {
    std::string cls;
    int kind = 0;
    // Empty when the reference is a bare CLASS[KIND].
    std::string field;
};

std::optional<ObjectRef> ParseObjectRef(const std::string& text) {
    // Only texts starting with 'T' are taken as object references, so names such as "Stock[3]"
    // fall through to the variable lookup. A malformed reference gives nullopt, but a non-numeric
    // kind raises a UsageError through ToNumber.
    if (text.empty() || text[0] != 'T') return std::nullopt;
    auto open = text.find('['), close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ObjectRef ref;
    ref.cls = text.substr(0, open);
    ref.kind = int(ToNumber(text.substr(open + 1, close - open - 1), "kind"));
    if (close + 1 < text.size()) {
        if (text[close + 1] != '.') return std::nullopt;
        ref.field = text.substr(close + 2);
    }
    return ref;
}

// The first live object of the reference's class and kind.
TSprite* FindLive(const TSpriteEngine& engine, const ObjectRef& ref) {
    // Scans in engine order, so when several objects match, the one with the lowest index wins. No
    // match is an expectation failure, not a usage error.
    for (int i = 0; i < engine.Count(); ++i) {
        TSprite* s = engine.Object(i);
        if (!s->Dead() && ref.cls == s->ClassName() && s->Kind == ref.kind) return s;
    }
    throw ExpectationFailed("no live " + ref.cls + "[" + std::to_string(ref.kind) + "]");
}

// Every field of an object, after its class name.
void AllFields(TSprite& s, FieldVisitor& f) {
    // The class name comes first, as the constant entry "class", followed by whatever fields the
    // sprite reports.
    std::string cls = s.ClassName();
    f.Constant("class", cls);
    s.Fields(f);
}

// Collects each visited field into a name-to-text map, where a later field of the same name
// replaces an earlier one. Integers print in decimal, doubles with ten digits, and strings as they
// are.
class TextFields : public FieldVisitor {
public:
    explicit TextFields(std::map<std::string, std::string>& out) : out_(out) {}
    using FieldVisitor::Field;
    void Field(std::string_view name, std::int64_t& value) override { out_[std::string(name)] = std::to_string(value); }
    void Field(std::string_view name, double& value) override { out_[std::string(name)] = Text(value); }
    void Field(std::string_view name, bool& value) override { out_[std::string(name)] = Text(value); }
    void Field(std::string_view name, std::string& value) override { out_[std::string(name)] = value; }

private:
    std::map<std::string, std::string>& out_;
};

// Writes each visited field as a key and a value into the JSON object currently open; the caller
// opens and closes the object around the visit.
class JsonFields : public FieldVisitor {
public:
    explicit JsonFields(JsonWriter& j) : j_(j) {}
    using FieldVisitor::Field;
    void Field(std::string_view name, std::int64_t& value) override { j_.Key(name); j_.Value(value); }
    void Field(std::string_view name, double& value) override { j_.Key(name); j_.Value(value); }
    void Field(std::string_view name, bool& value) override { j_.Key(name); j_.Value(value); }
    void Field(std::string_view name, std::string& value) override { j_.Key(name); j_.Value(std::string_view(value)); }

private:
    JsonWriter& j_;
};

// Sets the one field of that name from its text; every other is left as it is.
class FieldSetter : public FieldVisitor {
public:
    FieldSetter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    using FieldVisitor::Field;
    void Field(std::string_view name, std::int64_t& value) override {
        if (Mine(name)) Assign(value, value_);
    }
    void Field(std::string_view name, double& value) override {
        if (Mine(name)) Assign(value, value_);
    }
    void Field(std::string_view name, bool& value) override {
        if (Mine(name)) Assign(value, value_);
    }
    void Field(std::string_view name, std::string& value) override {
        if (Mine(name)) Assign(value, value_);
    }
    bool Found() const { return found_; }

private:
    // A match while ReadOnly() holds is refused with a UsageError instead of being skipped. found_
    // is set only for a match that is written.
    bool Mine(std::string_view name) {
        if (name != name_) return false;
        if (ReadOnly()) throw UsageError(name_ + " cannot be set");
        found_ = true;
        return true;
    }
    std::string name_, value_;
    bool found_ = false;
};

// An empty pool entry is written as JSON null, and a filled one as an object of its fields.
// Fields() is called on a copy because the entry is const here.
void Write(JsonWriter& j, const std::optional<TQuest>& quest) {
    if (!quest) {
        j.Null();
        return;
    }
    TQuest copy = *quest;
    JsonFields fields(j);
    j.BeginObject();
    copy.Fields(fields);
    j.EndObject();
}

std::string Text(const std::optional<TQuest>& quest) {
    if (!quest) return "none";
    JsonWriter j;
    Write(j, quest);
    return j.Text();
}

// One field of a record held in a table (a contract of the pool); values
// that are no records have no fields.
template <class T>
std::string FieldText(const T&, const std::string& field, const std::string& name) {
    throw UsageError(name + ": no field " + field + " in a plain value");
}
// Gathers all the contract's fields as text and picks one. An empty entry is an expectation
// failure, while an unknown field name is a usage error.
std::string FieldText(const std::optional<TQuest>& quest, const std::string& field, const std::string& name) {
    if (!quest) throw ExpectationFailed(name + ": the entry is empty");
    TQuest copy = *quest;
    std::map<std::string, std::string> out;
    TextFields f(out);
    copy.Fields(f);
    auto it = out.find(field);
    if (it == out.end()) throw UsageError(name + ": no such field");
    return it->second;
}
template <class T>
void AssignField(T&, const std::string& field, const std::string&, const std::string& name) {
    throw UsageError(name + ": no field " + field + " in a plain value");
}
// Sets one field in place on the stored contract through a FieldSetter. An empty entry cannot be
// filled this way; it must already hold a contract.
void AssignField(std::optional<TQuest>& quest, const std::string& field, const std::string& value,
                 const std::string& name) {
    if (!quest) throw UsageError(name + ": the entry is empty");
    FieldSetter setter(field, value);
    quest->Fields(setter);
    if (!setter.Found()) throw UsageError(name + ": no such field");
}

// A full left click: move there, press, release, and the window's click.
const std::initializer_list<InputType> kClick = {InputType::MouseMove, InputType::LeftDown, InputType::LeftUp,
                                                 InputType::WindowClick};

struct KeyName {
    const char* name;
    zelgara::Key key;
};
// Matched case-insensitively by Key(); "Return" is a second name for Enter.
const KeyName kKeys[] = {
    {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"Return", Key::Enter}, {"Space", Key::Space},
    {"Tab", Key::Tab}, {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Insert", Key::Insert},
    {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}, {"Home", Key::Home},
    {"End", Key::End}, {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
};

// The game's variables that are single values, as texts.
std::map<std::string, std::string> StateTexts(GameState& state) {
    // Tables are left out. Only single variables are kept, keyed by the names VisitGameState gives
    // them.
    std::map<std::string, std::string> out;
    VisitGameState(state, [&](const char* name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (!IsIndexed<T>::value) out[name] = Text(value);
    });
    return out;
}

// Objects a continued game must have again as they were, by "CLASS[KIND]",
// with the fields that their levels give them and that no single tick
// changes. Each of these classes has one object of a kind at a time.
struct WatchedClass {
    // Class name as ClassName() returns it, and the names of the fields to compare.
    const char* cls;
    std::vector<const char*> fields;
};
const WatchedClass kWatched[] = {
    {"TSklad", {"Level", "ImageName"}},
    {"TSbor", {"Level", "ImageName"}},
    {"TObrab", {"Level", "ImageName"}},
    {"TUpgrade", {"TargetLevel", "Price", "X", "Y"}},
    {"TElevator", {"Level"}},
    {"TMelnica", {"Level"}},
    {"TPekarnya", {"Level"}},
    {"TMakaron", {"Level"}},
    {"TIndikator", {"Capacity", "FillStep"}},
    {"TRCell", {"Locked", "Price"}},
};

// Keys each live watched object as "CLASS[KIND]" and keeps only its listed fields. A field the
// object does not report reads as an empty text, through map access. When a second object lands on
// a key already filled, an "(objects)" entry is added to that key's fields.
std::map<std::string, std::map<std::string, std::string>> WatchedObjects(TSpriteEngine& engine) {
    std::map<std::string, std::map<std::string, std::string>> out;
    for (int i = 0; i < engine.Count(); ++i) {
        TSprite& s = *engine.Object(i);
        if (s.Dead()) continue;
        for (const WatchedClass& w : kWatched) {
            if (w.cls != std::string_view(s.ClassName())) continue;
            std::map<std::string, std::string> all;
            TextFields f(all);
            AllFields(s, f);
            auto& fields = out[std::string(w.cls) + "[" + std::to_string(s.Kind) + "]"];
            if (!fields.empty()) fields["(objects)"] = "more than one";
            for (const char* name : w.fields) fields[name] = all[name];
        }
    }
    return out;
}

// The separator goes only between lines, so one line gives itself and no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string out;
    for (const auto& line : lines) out += (out.empty() ? "" : separator) + line;
    return out;
}

}  // namespace

// The main window with its saves and continues checked.
class CheckedMain : public TfrmMain {
public:
    CheckedMain(Platform& platform, std::uint64_t seed, SaveLog& log) : TfrmMain(platform, seed), log_(log) {}
    // The result of the game's own write, kept so that WriteGame can return it after the checks.
    bool written_ = false;

    // A save, by whatever way the game makes it (the minute's autosave,
    // leaving through the options, closing), must write the game as it
    // stands, in a record the game's own checks take, and a game continued
    // from that record in a program started afresh must be this game again.
    bool WriteGame() override {
        CheckedWrite();
        return written_;
    }
    // The record and its encoding are taken before the game writes, so they show the game as it
    // stood at the save. The file is then read back and checked in stages: same bytes, decodes, no
    // values lost, passes FindSaveDamage, continues to the same game in a fresh World. The first
    // failing stage logs one fault and returns. Only when all of them pass are the saved bytes,
    // the single variables and the watched objects kept for Reload.
    void CheckedWrite() {
        GameState& s = State();
        const SaveRecord record = CaptureGame(GetGame());
        const auto bytes = EncodeSaveRecord(record);
        written_ = TfrmMain::WriteGame();
        const auto path = SaveFilePath(s.PlayerName);
        if (!path) return;  // a name without a file saves nothing
        // Counted before the checks, so a save that faults still counts as made.
        ++log_.saves;
        if (!bytes) return Fault("the game holds more than a save can keep (plots, bags or lines)");
        const auto file = ReadRegularFile(*path, SaveRecord::kSize + 1);
        // The file must hold exactly the encoding taken before the write; a missing or unreadable
        // file fails the same way.
        if (!file || *file != *bytes) return Fault("the save file does not hold the game as it was saved");
        const auto decoded = DecodeSaveRecord(*file);
        if (!decoded) return Fault("the save file is not a record");
        if (const auto lost = RecordDifferences(record, *decoded); !lost.empty())
            return Fault("the save file loses values of the game: " + Joined(lost, "; "));
        if (const auto damage = FindSaveDamage(*decoded))
            return Fault("the game saved a record that its own checks refuse: " + *damage);
        const auto differences = ContinueDifferences(*decoded, ContinueApart(*decoded, s.PlayerName));
        if (!differences.empty())
            return Fault("a game continued from this save (program started afresh) differs from the saved game: " +
                         Joined(differences, "; "));
        // Kept for Reload: the exact bytes saved, plus values the record does not hold, to compare
        // after the continue.
        log_.lastSaved = *file;
        log_.stateAtSave = StateTexts(s);
        log_.objectsAtSave = WatchedObjects(Engine());
    }

    // A continued game, as it has been built and before it runs a tick, is
    // the game of the record it was continued from.
    bool LoadGame() override {
        // Reads the save, or its backup, before the game continues, so the check knows which
        // record a continue must restore.
        const auto path = SaveFilePath(State().PlayerName);
        const LoadedSave loaded = path ? ReadSaveOrBackup(*path) : LoadedSave{};
        const bool built = TfrmMain::LoadGame();
        // The game must build a game exactly when the reader found a usable record. A mismatch
        // either way is a fault, and the game's own result is still returned.
        if (built != loaded.record.has_value()) {
            Fault(built ? "a game was continued from a save the checks refuse" : "a sound save was not continued");
            return built;
        }
        if (!built) return false;
        ++log_.continues;
        // An encode failure stores an empty byte list.
        log_.lastContinued = EncodeSaveRecord(*loaded.record).value_or(std::vector<std::uint8_t>{});
        log_.continuedFromBackup = loaded.fromBackup;
        // Captured right after the build and before any tick, which is the moment
        // ExpectedAfterContinue describes.
        const auto differences = ContinueDifferences(*loaded.record, CaptureGame(GetGame()));
        if (!differences.empty())
            Fault("the continued game differs from its save: " + Joined(differences, "; "));
        return true;
    }

private:
    // Faults are only collected here. ReportFaults raises them between commands, so no exception
    // is thrown from inside the game's own save or load.
    void Fault(const std::string& what) { log_.faults.push_back(what); }
    SaveLog& log_;
};

Simulator::Simulator(std::string dataFolder, std::uint64_t seed) : dataFolder_(std::move(dataFolder)), seed_(seed) {}

Simulator::~Simulator() {
    if (main_) main_->FormDestroy();
}

// Closes the window through FormDestroy, then raises any faults its save produced.
void Simulator::Finish() {
    if (!main_) return;
    main_->FormDestroy();
    ReportFaults();
}

// The faults are cleared before the throw, so each is reported once; several are joined one per
// line.
void Simulator::ReportFaults() {
    if (saveLog_.faults.empty()) return;
    const std::string text = Joined(saveLog_.faults, "\n");
    saveLog_.faults.clear();
    throw ExpectationFailed(text);
}

// Builds a new offscreen platform and checked window each time, sharing the one saveLog_, so save
// and continue counts run on across restarts. A failed FormCreate leaves started_ false.
void Simulator::StartGame() {
    platform_ = std::make_unique<OffscreenPlatform>(dataFolder_);
    main_ = std::make_unique<CheckedMain>(*platform_, seed_, saveLog_);
    if (!main_->FormCreate()) throw std::runtime_error("start-up failed");
    started_ = true;
}

// Without a save file path for the player there is no save to look at, so both the file and its
// backup read "none".
std::string Simulator::SaveStatus(bool backup) {
    const auto path = SaveFilePath(Main().State().PlayerName);
    if (!path) return "none";
    return SaveFileStatus(backup ? BackupPath(*path) : *path);
}

// Clicks the sprite's middle, e.g. X 100 and Width 41 give x 120, since 41 / 2 is 20.
void Simulator::ClickAt(const TSprite& sprite) {
    Sequence(kClick, int(sprite.X) + sprite.Width / 2, int(sprite.Y) + sprite.Height / 2);
}

// Leaves the game (by restarting the program, or through the options' main menu button) and
// continues it from the main menu. It then checks that the continued game is the one saved. A save
// and a continue must have been checked, and the continue must use the very bytes saved, not the
// backup. Nothing may be in hand or open. Values the levels give, and the watched objects, must
// match what was logged at the save. Every failure throws.
void Simulator::Reload(bool restart) {
    GameState* s = &Main().State();
    auto shown = [&](const char* form) {
        TAControl* c = DialogControl(std::string("form.") + form, nullptr);
        return c && c->Visible();
    };
    auto anyDialog = [&] {
        for (const char* form : {"frmOptions", "frmSettings", "frmSelect", "frmAdd"})
            if (shown(form)) return true;
        return false;
    };
    // A tutorial step of 19 or more counts as finished.
    if (!s->InGame || s->TutorialStep < 19)
        throw UsageError("`reload` needs a game whose tutorial is over");
    const bool options = shown("frmOptions");
    // Allowed: the options dialog with no settings dialog shown, or a game screen with none of the
    // four dialogs open.
    if (!(options && !shown("frmSettings")) && !(Screen::IsGameScreen(s->GameScreen) && !anyDialog()))
        throw UsageError("`reload` needs the field, the market, the buildings or the options on the screen");
    // The counts and the settled flag are read before leaving, because the Escape and clicks below
    // set inputSinceTick_ themselves.
    const int saves = saveLog_.saves, continues = saveLog_.continues;
    const bool settled = !inputSinceTick_;
    if (restart) {
        // The window closed (which saves the game) and the program started
        // again on the same home folder.
        main_->FormDestroy();
        // main_ is released before platform_ because the window was built on that platform.
        main_.reset();
        platform_.reset();
        started_ = false;
        // Faults from the closing save are raised here, before the new program starts.
        ReportFaults();
        StartGame();
        s = &Main().State();
    } else {
        if (!options) {
            Key("Escape");
            if (!shown("frmOptions")) throw ExpectationFailed("`reload`: Escape did not open the options");
        }
        // Clicks the middle of the main menu button in screen coordinates.
        if (TAControl* c = DialogControl("form.frmOptions.btn_mainmenu", nullptr))
            Sequence(kClick, c->GetAbsoluteLeft() + c->Width() / 2, c->GetAbsoluteTop() + c->Height() / 2);
        if (s->GameScreen != Screen::MainMenu || s->InGame)
            throw ExpectationFailed("`reload`: the options' main menu button did not leave the game");
    }
    ReportFaults();
    // A leave that wrote no save would leave nothing new to continue.
    if (saveLog_.saves == saves) throw ExpectationFailed("`reload`: leaving the game did not save it");
    const TSprite* cont = nullptr;
    // Of the visible, live Continue buttons, the last in engine order is the one clicked.
    for (int i = 0; i < Main().Engine().Count(); ++i)
        if (auto* b = dynamic_cast<TMainMenuBtn*>(Main().Engine().Object(i));
            b && !b->Dead() && b->Kind == TMainMenuBtn::Continue && b->Visible)
            cont = b;
    if (!cont) throw ExpectationFailed("`reload`: no ПРОДОЛЖИТЬ on the main menu after the game was saved");
    ClickAt(*cont);
    if (s->GameScreen != Screen::Loading) throw ExpectationFailed("`reload`: ПРОДОЛЖИТЬ did not start the loading");
    // The loading screen reads one record of the archive a tick.
    for (int i = 0; i < 100000 && s->GameScreen == Screen::Loading; ++i) Main().ProcessTick();
    // Faults from the checks of the continue come out before the screen check.
    ReportFaults();
    if (s->GameScreen != Screen::Field || !s->InGame)
        throw ExpectationFailed("`reload`: the continue ended on screen " + std::to_string(s->GameScreen) +
                                " (messages: " + Joined(MessageTexts(), "|") + ")");
    if (saveLog_.continues == continues) throw ExpectationFailed("`reload`: no game was continued");
    if (saveLog_.continuedFromBackup || saveLog_.lastContinued != saveLog_.lastSaved)
        throw ExpectationFailed("`reload`: the game was continued from another record than the one it saved" +
                                std::string(saveLog_.continuedFromBackup ? " (the backup)" : ""));
    // A continued game starts with nothing in hand and no menu or window open.
    const auto now = StateTexts(*s);
    // now.at throws for a name that is not among the single variables, so every name listed must
    // be one of them.
    std::vector<std::string> differ;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"CurrentTool", "0"}, {"ShopMenuOpen", "false"},
                                      {"BuildMenuOpen", "false"}, {"RewardWindowOpen", "false"}, {"Paused", "false"}})
        if (now.at(name) != value) differ.push_back(std::string(name) + " is " + now.at(name) + ", not " + value);
    // What the record does not hold but the levels it holds give (times,
    // capacities, prices, the upgrade buttons), the game has again from the
    // tick it was continued in. The saved game had them from its last tick:
    // when input came after that tick (an upgrade bought in the moment of
    // leaving), they were not brought up to date yet, and are not compared.
    if (settled) {
        // The saved levels decide which upgrade prices are skipped; a record that does not decode
        // skips none.
        const auto saved = DecodeSaveRecord(saveLog_.lastSaved);
        // Level 3 and above count as the top, e.g. SkladLevel 3 skips SkladUpgradePrice.
        const auto top = [&](int level) { return level >= 3; };
        // At the top level nothing is left to buy: the price is neither shown
        // nor paid, and a game that bought the last level keeps its last price.
        const std::pair<const char*, bool> kFromLevels[] = {
            {"SkladCapacity", false}, {"ScytheCapacity", false}, {"HarvestTime", false}, {"TillTime", false},
            {"ElevatorTime", false},  {"MelnicaTime1", false},   {"MelnicaTime2", false}, {"MelnicaTime3", false},
            {"MelnicaTime4", false},  {"MelnicaTime5", false},   {"PekarnyaTime1", false}, {"PekarnyaTime2", false},
            {"PekarnyaTime3", false}, {"MakaronTime1", false},   {"MakaronTime2", false}, {"MakaronTime3", false},
            {"SkladUpgradePrice", saved && top(saved->SkladLevel)},
            {"ObrabUpgradePrice", saved && top(saved->ObrabLevel)},
            {"SborUpgradePrice", saved && top(saved->SborLevel)},
            {"PoleUpgradePrice", saved && top(saved->PoleLevel)},
            {"ElevatorUpgradePrice", saved && top(saved->Buildings[0].Level)},
            {"MelnicaUpgradePrice", saved && top(saved->Buildings[1].Level)},
            {"PekarnyaUpgradePrice", saved && top(saved->Buildings[2].Level)},
            {"MakaronUpgradePrice", saved && top(saved->Buildings[3].Level)}};
        // stateAtSave[name] gives an empty text for a name that was not logged, and that text then
        // differs from the current value.
        for (const auto& [name, atTop] : kFromLevels)
            if (!atTop && saveLog_.stateAtSave[name] != now.at(name))
                differ.push_back(std::string(name) + ": " + saveLog_.stateAtSave[name] + " -> " + now.at(name));
    }
    // When input was not settled, the logged objects are compared with themselves, so only the
    // checks above can report a difference.
    const auto objects = settled ? WatchedObjects(Main().Engine()) : saveLog_.objectsAtSave;
    // Each logged key is either gone after the continue or has fields that are compared; keys
    // present only now are reported below.
    for (const auto& [name, fields] : saveLog_.objectsAtSave) {
        const auto it = objects.find(name);
        if (it == objects.end()) {
            differ.push_back(name + " is gone");
            continue;
        }
        for (const auto& [field, value] : fields) {
            const auto now = it->second.find(field);
            // A field missing now reads as "(none)".
            const std::string after = now == it->second.end() ? "(none)" : now->second;
            if (after != value) differ.push_back(name + "." + field + ": " + value + " -> " + after);
        }
    }
    for (const auto& entry : objects)
        if (!saveLog_.objectsAtSave.count(entry.first)) differ.push_back(entry.first + " is new");
    if (!differ.empty())
        throw ExpectationFailed("`reload`: the continued game differs from the saved one: " + Joined(differ, "; "));
}

// Every command that needs the game goes through here, so using one before `start` gives a usage
// error.
TfrmMain& Simulator::Main() {
    if (!started_) throw UsageError("the game has not started yet (use `start`)");
    return *main_;
}

// Marks that input has come since the last tick, then pushes the event and drains the queue at
// once. The game has handled it, and anything else queued, before Send returns.
void Simulator::Send(const InputEvent& ev) {
    inputSinceTick_ = true;
    platform_->Input().Push(ev);
    InputEvent e;
    while (platform_->Input().PollEvent(e)) Main().HandleEvent(e);
}

void Simulator::Mouse(InputType type, int x, int y, int wheel) {
    InputEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    ev.wheel = wheel;
    Send(ev);
}

// Sends every event of the list, in order, at the same point.
void Simulator::Sequence(std::initializer_list<InputType> types, int x, int y) {
    for (InputType type : types) Mouse(type, x, y);
}

// Parses optional alt+, shift+ and ctrl+ prefixes in any order and case, e.g. "Ctrl+Shift+a" gives
// Control and Shift with the key "a". It then sends KeyDown; then a KeyPress with the typed
// character when the key types one and neither Alt nor Control is held; then KeyUp.
void Simulator::Key(const std::string& keyName) {
    std::string name = keyName;
    std::uint8_t mods = 0;
    while (true) {
        auto lower = AsciiLower(name);
        // rfind from position 0 tests only for the prefix.
        if (lower.rfind("alt+", 0) == 0) mods |= kModAlt, name.erase(0, 4);
        else if (lower.rfind("shift+", 0) == 0) mods |= kModShift, name.erase(0, 6);
        else if (lower.rfind("ctrl+", 0) == 0) mods |= kModControl, name.erase(0, 5);
        else break;
    }
    InputEvent ev;
    ev.modifiers = mods;
    char32_t typed = 0;
    bool found = false;
    // Among named keys, only Enter (carriage return), Escape (27), Backspace (8), Tab and Space
    // type a character; arrows and the rest send no KeyPress.
    for (const KeyName& k : kKeys)
        if (AsciiLower(k.name) == AsciiLower(name)) {
            ev.key = k.key;
            found = true;
            typed = k.key == Key::Enter ? U'\r' : k.key == Key::Escape ? char32_t(27)
                  : k.key == Key::Backspace ? char32_t(8) : k.key == Key::Tab ? U'\t'
                  : k.key == Key::Space ? U' ' : 0;
        }
    if (!found) {
        // F followed by a number from 1 to 12 is a function key, e.g. "F5" maps to F1 + 4. A lone
        // "F" is taken as the character F.
        if (name.size() > 1 && name[0] == 'F') {
            long long n = ToNumber(name.substr(1), "key");
            if (n < 1 || n > 12) throw UsageError("unknown key: " + keyName);
            ev.key = static_cast<zelgara::Key>(int(Key::F1) + int(n) - 1);
        } else {
            // Any other name must be exactly one code point; it is sent as a character key that
            // also types itself.
            if (name.empty() || CountCodepoints(name) != 1) throw UsageError("unknown key: " + keyName);
            std::size_t pos = 0;
            typed = NextCodepoint(name, pos);
            ev.key = Key::Character;
            ev.character = typed;
        }
    }
    ev.type = InputType::KeyDown;
    Send(ev);
    if (typed && !(mods & (kModAlt | kModControl))) {
        InputEvent press = ev;
        press.type = InputType::KeyPress;
        press.character = typed;
        Send(press);
    }
    ev.type = InputType::KeyUp;
    Send(ev);
}

void Simulator::CreatePlayer(const std::string& name) {
    // As the player dialogs leave the files: the name listed once, and the
    // current player.
    std::filesystem::create_directories(kSaveFolder);
    std::vector<std::string> names = ReadPlayerList().value_or(std::vector<std::string>{});
    const std::string kept = TrimName(name);
    if (CheckNewName({}, kept) != NameVerdict::Accepted) throw UsageError("`player`: not a usable name: " + name);
    // A name already listed, as SameProfile judges, is not added again but still becomes the
    // current player.
    bool known = false;
    for (const auto& n : names) known |= SameProfile(n, kept);
    if (!known) names.push_back(kept);
    if (!WritePlayerList(names) || !WriteCurrentPlayer(ProfileName(kept)))
        throw std::runtime_error("cannot write the profile files");
}

// Returns nullptr only when the text does not start with "form.", so callers can fall back to
// other kinds of names. After that prefix, a bad shape, an unknown form or an unknown control
// throws. With `property` given, the last part is split off:
// "form.frmOptions.btn_mainmenu.Visible" gives the control btn_mainmenu and the property Visible.
TAControl* Simulator::DialogControl(const std::string& text, std::string* property) {
    if (text.rfind("form.", 0) != 0) return nullptr;
    std::vector<std::string> parts;
    for (std::size_t start = 5;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    for (const auto& p : parts)
        if (p.empty()) throw UsageError("bad dialog name: " + text);
    // form.FORM.PROP, form.FORM.CONTROL.PROP; without a property the last
    // part is the form or control itself.
    const std::size_t names = property ? parts.size() - 1 : parts.size();
    // One or two names must remain after "form.", so "form.a.b.c" without a property is refused.
    if (names < 1 || names > 2 || (property && parts.size() < 2)) throw UsageError("bad dialog name: " + text);
    if (property) *property = parts.back();
    TfrmMain& m = Main();
    // Searched in the settings, options and select-user engines, in that order; the first engine
    // that holds a form of that name decides.
    for (TControlEngine* e : {&m.SettingsEngine(), &m.OptionsEngine(), &m.SelectUserEngine()}) {
        TAForm* form = e->FindForm(parts[0]);
        if (!form) continue;
        if (names == 1) return form;
        if (TAControl* c = form->FindControl(parts[1])) return c;
        throw ExpectationFailed("no control " + parts[1] + " on " + parts[0]);
    }
    throw ExpectationFailed("no form " + parts[0]);
}

void Simulator::PassTickTime() {
    // One tick of real time for the sounds (whole nanoseconds, so that 60
    // ticks are exactly a second): they play on and end as in the game,
    // whose frame loop then hears of the ends.
    Main();
    // Tick n ends at n * 10^9 / 60 nanoseconds, and each step is the difference, so rounding never
    // adds up. Ticks take 16666666 or 16666667 ns, and 60 of them make exactly 10^9.
    const std::int64_t before = ticksRun_ * 1'000'000'000 / 60;
    ++ticksRun_;
    NullAudioDevice& audio = platform_->Sounds();
    audio.Advance(ticksRun_ * 1'000'000'000 / 60 - before);
    audio.Update();
}

void Simulator::CollectSounds() {
    // The headless audio device records every call: a play that started a
    // sound from its beginning is news, one that let it go on is not.
    NullAudioDevice& audio = platform_->Sounds();
    const TSoundSystem* sounds = Main().Sounds();
    for (const NullAudioDevice::Call& call : audio.Calls()) {
        // Only plays that started a sound from its beginning are kept, and only when the game has
        // a sound system to map handles to names.
        if (call.op != NullAudioDevice::Op::Play || !call.started || !sounds) continue;
        // A handle that matches no item of the sound list is dropped.
        for (const TSoundData& item : sounds->Items())
            if (item.Handle == call.sound) {
                sounds_.push_back(item.Name);
                break;
            }
    }
    // Clearing after reading means each start is collected once.
    audio.ClearCalls();
}

// Texts of the live game messages, in engine order.
std::vector<std::string> Simulator::MessageTexts() {
    std::vector<std::string> texts;
    TSpriteEngine& engine = Main().Engine();
    for (int i = 0; i < engine.Count(); ++i)
        if (auto* m = dynamic_cast<TGameMessage*>(engine.Object(i)); m && !m->Dead()) texts.push_back(m->Text);
    return texts;
}

std::map<std::string, std::string> Simulator::FieldsOf(TSprite& s) {
    std::map<std::string, std::string> out;
    TextFields f(out);
    AllFields(s, f);
    return out;
}

// Writes one JSON object. It holds every game variable by its VisitGameState name, then the cursor
// and the messages. It then holds the sounds started since the last dump, after which the list is
// emptied. After those come the particle counts (zero without a manager), the dialog forms, the
// save status, the check counts, and every scene object, dead or alive, with its fields.
std::string Simulator::Dump() {
    TfrmMain& m = Main();
    CollectSounds();
    JsonWriter j;
    j.BeginObject();
    VisitGameState(m.State(), [&](const char* name, const auto& value) {
        j.Key(name);
        Write(j, value);
    });
    j.Key("cursor");
    j.Value(std::int64_t(m.GetPlatform().GetWindow().CurrentCursor()));
    j.Key("messages");
    j.BeginArray();
    for (const auto& text : MessageTexts()) j.Value(std::string_view(text));
    j.EndArray();
    j.Key("sounds");
    j.BeginArray();
    for (const auto& key : sounds_) j.Value(std::string_view(key));
    j.EndArray();
    sounds_.clear();
    j.Key("particles");
    j.BeginObject();
    TXParticleManager* particles = m.Particles();
    j.Key("systems");
    j.Value(std::int64_t(particles ? particles->Count() : 0));
    j.Key("live");
    j.Value(std::int64_t(particles ? particles->LiveCount() : 0));
    j.EndObject();
    j.Key("forms");
    // FormsJson's text is inserted as JSON already made.
    j.Raw(FormsJson(m.DialogEngines()));
    // The player's saved game and its backup, and how many saves and
    // continues were checked so far.
    j.Key("SaveFile");
    j.Value(std::string_view(SaveStatus(false)));
    j.Key("SaveBackup");
    j.Value(std::string_view(SaveStatus(true)));
    j.Key("SavesChecked");
    j.Value(std::int64_t(saveLog_.saves));
    j.Key("ContinuesChecked");
    j.Value(std::int64_t(saveLog_.continues));
    j.Key("objects");
    j.BeginArray();
    JsonFields fields(j);
    TSpriteEngine& engine = m.Engine();
    for (int i = 0; i < engine.Count(); ++i) {
        j.BeginObject();
        AllFields(*engine.Object(i), fields);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

// Resolves a name in a fixed order: special names, dialog properties, count.CLASS, object fields,
// then game variables. The first kind that matches decides.
std::string Simulator::ValueOf(const std::string& name) {
    TfrmMain& m = Main();
    if (name == "cursor") return std::to_string(m.GetPlatform().GetWindow().CurrentCursor());
    if (name == "objects") return std::to_string(m.Engine().Count());
    if (name == "particles.systems") return std::to_string(m.Particles() ? m.Particles()->Count() : 0);
    if (name == "particles.live") return std::to_string(m.Particles() ? m.Particles()->LiveCount() : 0);
    if (name == "sounds") {
        // Started since the last dump, in order, joined by commas.
        CollectSounds();
        std::string joined;
        // The list is not emptied here, so repeated queries see the same starts until the next
        // dump.
        for (const auto& key : sounds_) joined += (joined.empty() ? "" : ",") + key;
        return joined;
    }
    if (name == "save.file") return SaveStatus(false);
    if (name == "save.backup") return SaveStatus(true);
    if (name == "messages") {
        std::string joined;
        for (const auto& text : MessageTexts()) joined += (joined.empty() ? "" : "|") + text;
        return joined;
    }
    // form.FORM.PROP, form.FORM.CONTROL.PROP: the dialogs' forms and controls.
    std::string property;
    if (TAControl* c = DialogControl(name, &property)) {
        auto text = PropertyText(*c, property);
        if (!text) throw UsageError(std::string(c->ClassName()) + " has no property " + property);
        return *text;
    }
    // count.CLASS: live objects of a class; CLASS[KIND].FIELD: a field of the
    // first live object of that class and kind.
    if (name.rfind("count.", 0) == 0) {
        int n = 0;
        for (int i = 0; i < m.Engine().Count(); ++i) {
            const TSprite* s = m.Engine().Object(i);
            // Counts live objects whose class name is exactly the text after "count.".
            n += !s->Dead() && name.substr(6) == s->ClassName();
        }
        return std::to_string(n);
    }
    // A bare CLASS[KIND] without a field is not an object query; it goes on to the variable
    // lookup.
    if (auto ref = ParseObjectRef(name); ref && !ref->field.empty()) {
        auto fields = FieldsOf(*FindLive(m.Engine(), *ref));
        auto it = fields.find(ref->field);
        if (it == fields.end()) throw UsageError(ref->cls + " has no field " + ref->field);
        return it->second;
    }
    std::string base, field;
    std::optional<int> index;
    SplitIndex(name, base, index, field);
    std::optional<std::string> result;
    VisitGameState(m.State(), [&](const char* var, const auto& value) {
        if (base != var) return;
        using T = std::decay_t<decltype(value)>;
        if constexpr (IsIndexed<T>::value) {
            if (!index) throw UsageError(name + " is a table: give an index, as in " + name + "[0]");
            // Indices are checked against the table's own bounds, kFirst to kLast.
            if (*index < T::kFirst || *index > T::kLast) throw UsageError("index out of range: " + name);
            result = field.empty() ? Text(value[*index]) : FieldText(value[*index], field, name);
        } else {
            if (index) throw UsageError(std::string(var) + " is not a table");
            // A single variable gives its text; giving it an index is refused above.
            result = Text(value);
        }
    });
    if (!result) throw UsageError("unknown variable: " + name);
    return *result;
}

void Simulator::Set(const std::string& name, const std::string& value) {
    // CLASS[KIND].FIELD: any field of the first live object of that class
    // and kind, as its class describes them.
    if (auto ref = ParseObjectRef(name); ref && !ref->field.empty()) {
        // The same lookup as ValueOf, so the first live object of that class and kind is the one
        // changed.
        TSprite* s = FindLive(Main().Engine(), *ref);
        FieldSetter setter(ref->field, value);
        s->Fields(setter);
        if (!setter.Found()) throw UsageError(ref->cls + " has no field " + ref->field);
        return;
    }
    std::string base, field;
    std::optional<int> index;
    SplitIndex(name, base, index, field);
    bool found = false;
    VisitGameState(Main().State(), [&](const char* var, auto& target) {
        if (base != var) return;
        found = true;
        using T = std::decay_t<decltype(target)>;
        if constexpr (IsIndexed<T>::value) {
            // A table needs an index within kFirst..kLast. The whole entry is assigned from the
            // text, or only one field of a contract when a field is named.
            if (!index || *index < T::kFirst || *index > T::kLast) throw UsageError("bad index for " + name);
            if (field.empty())
                Assign(target[*index], value);
            else
                AssignField(target[*index], field, value, name);
        } else {
            if (index) throw UsageError(std::string(var) + " is not a table");
            Assign(target, value);
        }
    });
    if (!found) throw UsageError("unknown variable: " + name);
}

void Simulator::Screenshot(const std::string& path) {
    TfrmMain& m = Main();
    SdlRenderDevice* device = platform_->SdlDevice();
    // Draws one frame offscreen onto black, with no tick, and writes it as a PNG of the window's
    // fixed size.
    auto pixels = device->RenderOffscreen([&] { m.DrawFrame(); }, Color::Black());
    if (pixels.empty() || !WritePng(path, Window::kWidth, Window::kHeight, pixels))
        throw std::runtime_error("cannot write screenshot " + path);
}

void Simulator::Run(const std::string& line, std::FILE* out) {
    // Faults logged while the command ran, such as those of a checked save, are raised once the
    // command has returned.
    Command(line, out);
    ReportFaults();
}

void Simulator::Command(const std::string& rawLine, std::FILE* out) {
    std::string line = rawLine;
    // Everything from '#' on is dropped, even inside a value such as a typed text.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto w = Words(line);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    auto need = [&](std::size_t lo, std::size_t hi) {
        // w.size() - 1 is the argument count; w is not empty here.
        if (w.size() - 1 < lo || w.size() - 1 > hi)
            throw UsageError("wrong number of arguments for `" + cmd + "`");
    };
    auto num = [&](std::size_t i) { return int(ToNumber(w[i], "argument of `" + cmd + "`")); };

    if (cmd == "player") {
        if (w.size() < 2) throw UsageError("`player` needs a name");
        if (started_) throw UsageError("`player` must come before `start`");
        // The name is the rest of the line, so it may contain spaces.
        CreatePlayer(Rest(line, 1));
    } else if (cmd == "start") {
        need(0, 0);
        if (started_) throw UsageError("already started");
        StartGame();
    } else if (cmd == "reload") {
        need(0, 1);
        if (w.size() == 2 && w[1] != "restart") throw UsageError("`reload` takes nothing or `restart`, not " + w[1]);
        Reload(w.size() == 2);
    } else if (cmd == "tick") {
        need(0, 1);
        int n = w.size() > 1 ? num(1) : 1;
        if (n < 0) throw UsageError("negative tick count");
        // Input counts as settled only when the game's tick counter moved during these ticks.
        const std::int64_t ticks = Main().State().GameTicks;
        for (int i = 0; i < n; ++i) {
            PassTickTime();
            Main().ProcessTick();
        }
        // (A paused world does not tick.)
        if (Main().State().GameTicks != ticks) inputSinceTick_ = false;
    } else if (cmd == "frame") {
        need(0, 1);
        int n = w.size() > 1 ? num(1) : 1;
        if (n < 0) throw UsageError("negative frame count");
        const std::int64_t ticks = Main().State().GameTicks;
        for (int i = 0; i < n; ++i) {
            // Each frame advances the audio clock, then renders, then ticks.
            PassTickTime();
            Main().RenderFrame();
            Main().ProcessTick();
        }
        if (Main().State().GameTicks != ticks) inputSinceTick_ = false;
    } else if (cmd == "move") {
        need(2, 2);
        Mouse(InputType::MouseMove, num(1), num(2));
    } else if (cmd == "down" || cmd == "up") {
        need(2, 3);
        bool right = w.size() == 4;
        if (right && w[3] != "right") throw UsageError("expected `right`, got " + w[3]);
        bool down = cmd == "down";
        Mouse(right ? (down ? InputType::RightDown : InputType::RightUp) : (down ? InputType::LeftDown : InputType::LeftUp),
              num(1), num(2));
        // Releasing the left button also sends the window's click, as a full click does.
        if (!down && !right) Mouse(InputType::WindowClick, num(1), num(2));
    } else if (cmd == "click") {
        need(2, 2);
        Sequence(kClick, num(1), num(2));
    } else if (cmd == "clickon") {
        // A full click at the middle of the first live CLASS[KIND], or of a
        // dialog's form or control (form.FORM.CONTROL).
        need(1, 1);
        // Names starting with "form." go to the dialogs; any other text must be a bare
        // CLASS[KIND].
        if (TAControl* c = DialogControl(w[1], nullptr)) {
            Sequence(kClick, c->GetAbsoluteLeft() + c->Width() / 2, c->GetAbsoluteTop() + c->Height() / 2);
            return;
        }
        auto ref = ParseObjectRef(w[1]);
        if (!ref || !ref->field.empty()) throw UsageError("`clickon` needs CLASS[KIND], got " + w[1]);
        const TSprite* found = FindLive(Main().Engine(), *ref);
        Sequence(kClick, int(found->X) + found->Width / 2, int(found->Y) + found->Height / 2);
    } else if (cmd == "rclick") {
        need(2, 2);
        Sequence({InputType::MouseMove, InputType::RightDown, InputType::RightUp}, num(1), num(2));
    } else if (cmd == "dblclick") {
        need(2, 2);
        // As a desktop delivers it: the second press arrives as the double click.
        Sequence({InputType::MouseMove, InputType::LeftDown, InputType::LeftUp, InputType::WindowClick,
                  InputType::DoubleClick, InputType::LeftUp, InputType::WindowClick},
                 num(1), num(2));
    } else if (cmd == "wheel") {
        need(3, 3);
        Mouse(InputType::Wheel, num(1), num(2), num(3));
    } else if (cmd == "key") {
        need(1, 1);
        // Fails before `start`, since keys go to the game.
        Main();
        Key(w[1]);
    } else if (cmd == "type") {
        Main();
        std::string text = Rest(line, 1);
        // Each code point is sent as a KeyPress only, with no KeyDown or KeyUp.
        for (std::size_t pos = 0; pos < text.size();) {
            InputEvent ev;
            ev.type = InputType::KeyPress;
            ev.character = NextCodepoint(text, pos);
            Send(ev);
        }
    } else if (cmd == "set") {
        if (w.size() < 3) throw UsageError("`set` needs a name and a value");
        Set(w[1], Rest(line, 2));
    } else if (cmd == "dump") {
        need(0, 0);
        std::fprintf(out, "%s\n", Dump().c_str());
    } else if (cmd == "expect") {
        if (w.size() < 3) throw UsageError("`expect` needs a name and a value");
        std::string expected = Rest(line, 2);
        // After the `w.size() < 3` check the value is never empty, so the text "" stands for an
        // empty expected value.
        if (expected == "\"\"") expected.clear();  // an empty text
        std::string actual = ValueOf(w[1]);
        if (!SameValue(actual, expected))
            throw ExpectationFailed("expected " + w[1] + " = " + expected + ", but it is " + actual);
    } else if (cmd == "screenshot") {
        need(1, 1);
        Screenshot(w[1]);
    } else if (cmd == "spawn") {
        need(3, 3);
        TXParticleManager* particles = Main().Particles();
        if (!particles || !particles->FindSettings(w[1])) throw UsageError("unknown effect `" + w[1] + "`");
        // The whole-number arguments are converted to float coordinates.
        particles->Spawn(w[1], {float(num(2)), float(num(3))});
    } else {
        throw UsageError("unknown command `" + cmd + "`");
    }
}

}  // namespace zelgara::sim
