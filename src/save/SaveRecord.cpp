/*
 * Converts a SaveRecord to and from the fixed 18176-byte file record. Writer and Reader put
 * little-endian integers, floats, doubles, 10-byte extended reals and length-prefixed Windows-1251
 * texts at absolute offsets in one buffer. EncodeSaveRecord and DecodeSaveRecord walk the same
 * layout field by field, so an offset changed in one must change in the other. Lists of varying
 * length (plots, bags, building lines) sit in fixed-size slots whose used count is either stored
 * beside them or derived from the building upgrade flags.
 */
#include "save/SaveRecord.h"

#include "platform/Text1251.h"

#include <cmath>
#include <cstring>

namespace zelgara {

namespace {

// Where things are in the record.
constexpr std::size_t kPlots = 416, kPlotSize = 88;
// The areas are packed end to end. The plots end where the first bag list begins (416 + 49 × 88 =
// 4728). Each bag list of 200 × 12 bytes ends at its count byte (4728 + 2400 = 7128), and the next
// list starts 4 bytes later.
constexpr std::size_t kBagLists[4] = {4728, 7132, 9536, 11940};
constexpr std::size_t kBagCounts[4] = {7128, 9532, 11936, 14340};
constexpr std::size_t kBagSize = 12;
// Thirteen stalls of 32 bytes end at 14760, where the ten building flags begin.
constexpr std::size_t kStalls = 14344, kStallSize = 32;
constexpr std::size_t kBuildingFlags = 14760;
// Each building area is 8 header bytes plus 40 bytes per line. The elevator takes 8 + 40 and ends
// at 14824. The mill takes 8 + 5 × 40 and ends at 15032. The bakery and the pasta factory take 8 +
// 3 × 40 each, so the last ends at 15288, where the quests begin.
constexpr std::size_t kBuildingAt[4] = {14776, 14824, 15032, 15160};
constexpr std::size_t kLineSize = 40;
constexpr std::size_t kQuests = 15288, kQuestSize = 544;
constexpr std::size_t kOffers = 18008, kOfferSize = 40;
// After the three 40-byte offers come three 4-byte slots (18128 to 18140), then the 16-byte deal,
// then the 18 reward flags, which end at 18174.
constexpr std::size_t kSlots = 18128;
constexpr std::size_t kDeal = 18140;
constexpr std::size_t kRewards = 18156;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes) : b_(bytes) {}
    template <class T>
    void Int(std::size_t at, T value) {
        using U = std::make_unsigned_t<T>;
        // Going through the unsigned type keeps the shifts well defined for negative values: int32
        // −1 becomes 0xFFFFFFFF and is written as FF FF FF FF, least significant byte first.
        U u = static_cast<U>(value);
        // Nothing here checks bounds. Every offset the encoder uses must lie inside the buffer,
        // which is sized kSize.
        for (std::size_t i = 0; i < sizeof(T); ++i) b_[at + i] = std::uint8_t(u >> (8 * i));
    }
    void Bool(std::size_t at, bool v) { b_[at] = v ? 1 : 0; }
    void Single(std::size_t at, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        Int(at, u);
    }
    void Double(std::size_t at, double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        Int(at, u);
    }
    void Extended(std::size_t at, double v) { WriteExtended(v, &b_[at]); }
    // The first byte holds the byte length of the text after conversion, and the text follows it.
    // The length counts Windows-1251 bytes, so a Cyrillic letter counts one byte rather than its
    // two UTF-8 bytes. Each text slot in the layout is 256 bytes wide.
    void Short(std::size_t at, const std::string& utf8) {
        const std::string text = Utf8ToCp1251(ShortText(utf8));
        b_[at] = std::uint8_t(text.size());
        std::memcpy(&b_[at + 1], text.data(), text.size());
    }

private:
    std::vector<std::uint8_t>& b_;
};

class Reader {
public:
    // Only a view is kept, so the bytes must outlive the Reader. DecodeSaveRecord checks the size
    // before any read.
    explicit Reader(std::span<const std::uint8_t> bytes) : b_(bytes) {}
    template <class T>
    T Int(std::size_t at) const {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        // Each byte is widened to U before the shift. A uint8_t would otherwise be promoted to
        // int, and shifting it by 56 for a 64-bit value would overflow.
        for (std::size_t i = 0; i < sizeof(T); ++i) u = U(u | (U(b_[at + i]) << (8 * i)));
        // The cast back to a signed type reinterprets the two's-complement bits, so FF FF FF FF
        // reads back as −1.
        return static_cast<T>(u);
    }
    bool Bool(std::size_t at) const { return b_[at] != 0; }
    float Single(std::size_t at) const {
        const std::uint32_t u = Int<std::uint32_t>(at);
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    double Double(std::size_t at) const {
        const std::uint64_t u = Int<std::uint64_t>(at);
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    double Extended(std::size_t at) const { return ReadExtended(&b_[at]); }
    std::string Short(std::size_t at) const {
        // The length byte is at most 255, so the text never runs past its 256-byte slot.
        const std::size_t n = b_[at];
        return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(&b_[at + 1]), n));
    }

private:
    std::span<const std::uint8_t> b_;
};

// These are the offsets within a line's 40-byte slot. Bytes 12–15 and 33–39 are never written and
// stay zero.
void WriteLine(Writer& w, std::size_t at, const SaveRecord::Line& l) {
    w.Int(at, l.InCount);
    w.Int(at + 2, l.OutCount);
    w.Int(at + 4, l.InCapacity);
    w.Int(at + 8, l.OutCapacity);
    w.Double(at + 16, l.Fill);
    w.Int(at + 24, l.StartTick);
    w.Bool(at + 32, l.Running);
}

SaveRecord::Line ReadLine(const Reader& r, std::size_t at) {
    SaveRecord::Line l;
    l.InCount = r.Int<std::uint16_t>(at);
    l.OutCount = r.Int<std::uint16_t>(at + 2);
    l.InCapacity = r.Int<std::int32_t>(at + 4);
    l.OutCapacity = r.Int<std::int32_t>(at + 8);
    l.Fill = r.Double(at + 16);
    l.StartTick = r.Int<std::int64_t>(at + 24);
    l.Running = r.Bool(at + 32);
    return l;
}

// How many lines a built building has, by its upgrade flags.
int LinesOf(const SaveRecord& s, int building) {
    // The mill gains two lines per upgrade (1 + 2 + 2 = 5). The bakery and the pasta factory gain
    // one line per upgrade (1 + 1 + 1 = 3). For example, a mill with only flag 2 set has 3 lines.
    // The encoder writes however many lines the record holds, but the decoder reads only this
    // many. Lines must therefore match the flags to survive a round trip.
    const auto& f = s.BuildingFlags;
    switch (building) {
        case 0: return 1;
        case 1: return 1 + (f[2] ? 2 : 0) + (f[3] ? 2 : 0);
        case 2: return 1 + (f[5] ? 1 : 0) + (f[6] ? 1 : 0);
        default: return 1 + (f[8] ? 1 : 0) + (f[9] ? 1 : 0);
    }
}

}  // namespace

// The value is written in the x87 layout: a 64-bit mantissa with an explicit integer bit, then a
// 15-bit exponent biased by 16383, with the sign in the top bit. Worked through for 1.0: frexp
// gives m = 0.5 and e = 1, so the mantissa is 2^63 and the exponent is 16383. The bytes are seven
// 00, then 80, FF, 3F.
void WriteExtended(double value, std::uint8_t out[10]) {
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        // For NaN, both top mantissa bits are set, which is the quiet-NaN pattern.
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        // For infinity, only the integer bit is set.
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
        // The product m × 2^64 lies in [2^63, 2^64), so it fits a uint64_t. frexp also normalises
        // subnormal doubles, and their exponent remains positive once the bias is added.
        mantissa = std::uint64_t(std::ldexp(m, 64));        // exact: 53 bits fit
        exponent = std::uint16_t(e - 1 + 16383);
    }
    // The sign is applied in every case, so −0.0 is stored as a zero mantissa with exponent
    // 0x8000.
    if (negative) exponent = std::uint16_t(exponent | 0x8000);
    for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(mantissa >> (8 * i));
    out[8] = std::uint8_t(exponent);
    out[9] = std::uint8_t(exponent >> 8);
}

// The integer bit is ignored when telling infinity from NaN, since only the fraction bits are
// tested. A zero mantissa reads as zero whatever the exponent is. Otherwise the value is mantissa
// × 2^(exponent − 16383 − 63), which for the 1.0 example gives 2^63 × 2^−63. The conversion to
// double rounds the mantissa to 53 bits.
double ReadExtended(const std::uint8_t in[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i) mantissa |= std::uint64_t(in[i]) << (8 * i);
    const std::uint16_t se = std::uint16_t(in[8] | (in[9] << 8));
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    double v;
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    else if (mantissa == 0)
        v = 0;
    else
        v = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

// All limits are checked before anything is written, so too many items never spill into the next
// area. For example, a 50th plot would overwrite the first bag list.
std::optional<std::vector<std::uint8_t>> EncodeSaveRecord(const SaveRecord& s) {
    if (s.Plots.size() > std::size_t(SaveRecord::kMaxPlots)) return std::nullopt;
    for (const auto& bags : s.Bags)
        if (bags.size() > std::size_t(SaveRecord::kMaxBags)) return std::nullopt;
    for (int b = 0; b < 4; ++b)
        if (s.Buildings[std::size_t(b)].Lines.size() > std::size_t(kBuildingLines[b])) return std::nullopt;

    // The buffer is zero-filled, so unused slots, padding, and any skipped offers, buildings or
    // deal all read back as zero.
    std::vector<std::uint8_t> bytes(SaveRecord::kSize, 0);
    Writer w(bytes);
    w.Int(0, s.GameTicks);
    w.Int(8, s.Money);
    w.Int(12, s.GameStage);
    // Bytes 14–15 are padding before the 4-byte DogovorInterval.
    w.Bool(13, s.QuestActive);
    w.Int(16, s.DogovorInterval);
    w.Int(24, s.DogovorTimerStart);
    w.Short(32, s.LastEventText);
    w.Int(288, s.EvilTimerStart);
    w.Int(296, s.EvilInterval);
    for (std::size_t i = 0; i < 13; ++i) w.Int(300 + 4 * i, s.Stock[i]);
    w.Int(352, s.PlotCount);
    // Byte 356 is always written as 1, and DecodeSaveRecord never reads it.
    w.Int<std::uint8_t>(356, 1);
    w.Int(360, s.ScytheLoad);
    w.Int(364, s.PoleLevel);
    // The stored list length comes from Plots itself, not from PlotCount at 352. The decoder uses
    // this value to know how many plot slots to read.
    w.Int(368, std::int32_t(s.Plots.size()));
    w.Int(372, s.SkladLevel);
    w.Int(373, s.ObrabLevel);
    w.Int(374, s.SborLevel);
    w.Int(376, s.TopZ);
    for (std::size_t i = 0; i < 9; ++i) w.Int(380 + 4 * i, s.Counters[i]);

    for (std::size_t i = 0; i < s.Plots.size(); ++i) {
        const SaveRecord::Plot& p = s.Plots[i];
        // X and Y each take 10 bytes, at +0 and +16. Bytes +10–15 and +26–27 stay zero.
        const std::size_t at = kPlots + kPlotSize * i;
        w.Extended(at, p.X);
        w.Extended(at + 16, p.Y);
        w.Int(at + 28, p.Z);
        w.Int(at + 32, p.GroundState);
        w.Int(at + 33, p.CropState);
        w.Bool(at + 34, p.Fertilised);
        w.Int(at + 36, p.Id);
        w.Bool(at + 40, p.IsTilling);
        w.Int(at + 48, p.TillStart);
        w.Bool(at + 56, p.IsHarvesting);
        w.Int(at + 64, p.ReapStart);
        w.Bool(at + 72, p.HasCrop);
        w.Int(at + 73, p.CropStage);
        w.Bool(at + 74, p.CropRipe);
        w.Int(at + 80, p.CropStageStart);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& bags = s.Bags[k];
        for (std::size_t i = 0; i < bags.size(); ++i) {
            const std::size_t at = kBagLists[k] + kBagSize * i;
            w.Int(at, bags[i].Uses);
            w.Single(at + 4, bags[i].HomeX);
            w.Single(at + 8, bags[i].HomeY);
        }
        // Sizes were limited to 200 above, so this byte holds the count exactly.
        w.Int(kBagCounts[k], std::uint8_t(bags.size()));
    }
    for (std::size_t i = 0; i < 13; ++i) {
        const SaveRecord::Stall& c = s.Stalls[i];
        const std::size_t at = kStalls + kStallSize * i;
        w.Bool(at, c.Locked);
        // Only the low 32 bits are written, and the decoder sign-extends them. A period of 2^32 +
        // 5 therefore reads back as 5.
        w.Int(at + 4, std::int32_t(c.DemandPeriod));
        w.Int(at + 8, c.LastSaleTick);
        w.Int(at + 16, c.SaleInterval);
        w.Int(at + 20, c.Demand);
        w.Int(at + 24, c.Price);
        w.Int(at + 28, c.OnSale);
    }
    for (std::size_t i = 0; i < 10; ++i) w.Bool(kBuildingFlags + i, s.BuildingFlags[i]);
    for (int b = 0; b < 4; ++b) {
        // An unbuilt building writes nothing, so its area stays zero and any Lines it holds are
        // dropped.
        if (!s.BuildingFlags[std::size_t(kBuildingBuiltFlag[b])]) continue;
        const SaveRecord::Building& building = s.Buildings[std::size_t(b)];
        const std::size_t at = kBuildingAt[b];
        w.Int(at, building.Level);
        // The elevator area has no Working byte.
        if (b > 0) w.Bool(at + 1, building.Working);
        for (std::size_t l = 0; l < building.Lines.size(); ++l) WriteLine(w, at + 8 + kLineSize * l, building.Lines[l]);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const SaveRecord::Quest& q = s.Quests[i];
        const std::size_t at = kQuests + kQuestSize * i;
        w.Short(at, q.Sender);
        w.Short(at + 256, q.Text);
        w.Int(at + 512, q.Price);
        w.Int(at + 516, q.Product1);
        w.Int(at + 517, q.Product2);
        w.Int(at + 520, q.Amount1);
        w.Int(at + 524, q.Amount2);
        w.Int(at + 528, q.DealTime);
        w.Int(at + 532, q.DealMinutes);
        w.Int(at + 536, q.DealSeconds);
        w.Bool(at + 540, q.Offered);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const SaveRecord::Offer& o = s.Offers[i];
        const std::size_t at = kOffers + kOfferSize * i;
        w.Int(at, o.SlotIndex);
        // An unused offer writes only its slot byte. The decoder then leaves the other fields at
        // their defaults.
        if (o.SlotIndex == 10) continue;
        w.Int(at + 1, o.QuestIndex);
        w.Int(at + 4, o.SecondsLeft);
        w.Bool(at + 8, o.WaitUsed);
        w.Bool(at + 9, o.Accepted);
        w.Double(at + 16, o.FadeStep);
        w.Double(at + 24, o.FadeAlpha);
        w.Int(at + 32, o.FadeSeconds);
    }
    for (std::size_t i = 0; i < 3; ++i) w.Int(kSlots + 4 * i, s.DogovorSlots[i]);
    // The deal is written only while a quest is active. The decoder reads it regardless, so an
    // inactive record gives back a zeroed deal.
    if (s.QuestActive) {
        w.Int(kDeal, s.Deal.QuestIndex);
        w.Int(kDeal + 1, s.Deal.SlotIndex);
        w.Int(kDeal + 4, s.Deal.SecondsLeft);
        w.Int(kDeal + 8, s.Deal.Missing1);
        w.Int(kDeal + 12, s.Deal.Missing2);
    }
    // The last reward flag is byte 18173. Bytes 18174–18175 stay zero.
    for (std::size_t i = 0; i < 18; ++i) w.Bool(kRewards + i, s.RewardGot[i]);
    return bytes;
}

std::optional<SaveRecord> DecodeSaveRecord(std::span<const std::uint8_t> bytes) {
    // Requiring the exact size means every fixed offset below can be read without further bounds
    // checks.
    if (bytes.size() != SaveRecord::kSize) return std::nullopt;
    Reader r(bytes);
    SaveRecord s;
    s.GameTicks = r.Int<std::int64_t>(0);
    s.Money = r.Int<std::int32_t>(8);
    s.GameStage = r.Int<std::uint8_t>(12);
    s.QuestActive = r.Bool(13);
    s.DogovorInterval = r.Int<std::int32_t>(16);
    s.DogovorTimerStart = r.Int<std::int64_t>(24);
    s.LastEventText = r.Short(32);
    s.EvilTimerStart = r.Int<std::int64_t>(288);
    s.EvilInterval = r.Int<std::int32_t>(296);
    for (std::size_t i = 0; i < 13; ++i) s.Stock[i] = r.Int<std::int32_t>(300 + 4 * i);
    s.PlotCount = r.Int<std::int32_t>(352);
    s.ScytheLoad = r.Int<std::int32_t>(360);
    s.PoleLevel = r.Int<std::int32_t>(364);
    const std::int32_t plots = r.Int<std::int32_t>(368);
    // A count the record cannot hold is damage, not a game.
    if (plots < 0 || plots > SaveRecord::kMaxPlots) return std::nullopt;
    s.SkladLevel = r.Int<std::uint8_t>(372);
    s.ObrabLevel = r.Int<std::uint8_t>(373);
    s.SborLevel = r.Int<std::uint8_t>(374);
    s.TopZ = r.Int<std::int32_t>(376);
    for (std::size_t i = 0; i < 9; ++i) s.Counters[i] = r.Int<std::int32_t>(380 + 4 * i);

    // The range check on the plot count keeps these reads inside the 49 plot slots.
    for (std::size_t i = 0; i < std::size_t(plots); ++i) {
        SaveRecord::Plot p;
        const std::size_t at = kPlots + kPlotSize * i;
        p.X = r.Extended(at);
        p.Y = r.Extended(at + 16);
        p.Z = r.Int<std::int32_t>(at + 28);
        p.GroundState = r.Int<std::uint8_t>(at + 32);
        p.CropState = r.Int<std::uint8_t>(at + 33);
        p.Fertilised = r.Bool(at + 34);
        p.Id = r.Int<std::int32_t>(at + 36);
        p.IsTilling = r.Bool(at + 40);
        p.TillStart = r.Int<std::int64_t>(at + 48);
        p.IsHarvesting = r.Bool(at + 56);
        p.ReapStart = r.Int<std::int64_t>(at + 64);
        p.HasCrop = r.Bool(at + 72);
        p.CropStage = r.Int<std::uint8_t>(at + 73);
        p.CropRipe = r.Bool(at + 74);
        p.CropStageStart = r.Int<std::int64_t>(at + 80);
        s.Plots.push_back(p);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        // The count byte cannot exceed 255; the list holds 200.
        const std::size_t n = r.Int<std::uint8_t>(kBagCounts[k]);
        if (n > std::size_t(SaveRecord::kMaxBags)) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = kBagLists[k] + kBagSize * i;
            s.Bags[k].push_back({r.Int<std::int32_t>(at), r.Single(at + 4), r.Single(at + 8)});
        }
    }
    for (std::size_t i = 0; i < 13; ++i) {
        SaveRecord::Stall& c = s.Stalls[i];
        const std::size_t at = kStalls + kStallSize * i;
        c.Locked = r.Bool(at);
        c.DemandPeriod = r.Int<std::int32_t>(at + 4);  // sign-extended
        c.LastSaleTick = r.Int<std::int64_t>(at + 8);
        c.SaleInterval = r.Int<std::int32_t>(at + 16);
        c.Demand = r.Int<std::int32_t>(at + 20);
        c.Price = r.Int<std::uint8_t>(at + 24);
        c.OnSale = r.Int<std::int32_t>(at + 28);
    }
    for (std::size_t i = 0; i < 10; ++i) s.BuildingFlags[i] = r.Bool(kBuildingFlags + i);
    for (int b = 0; b < 4; ++b) {
        // An unbuilt building keeps its defaults: Level 0, Working false and no lines.
        if (!s.BuildingFlags[std::size_t(kBuildingBuiltFlag[b])]) continue;
        SaveRecord::Building& building = s.Buildings[std::size_t(b)];
        const std::size_t at = kBuildingAt[b];
        building.Level = r.Int<std::uint8_t>(at);
        if (b > 0) building.Working = r.Bool(at + 1);
        // The line count is not stored in the record. It is derived from the upgrade flags decoded
        // just above, so the flags must be read first.
        const int lines = LinesOf(s, b);
        for (int l = 0; l < lines; ++l) building.Lines.push_back(ReadLine(r, at + 8 + kLineSize * std::size_t(l)));
    }
    for (std::size_t i = 0; i < 5; ++i) {
        SaveRecord::Quest& q = s.Quests[i];
        const std::size_t at = kQuests + kQuestSize * i;
        q.Sender = r.Short(at);
        q.Text = r.Short(at + 256);
        q.Price = r.Int<std::int32_t>(at + 512);
        q.Product1 = r.Int<std::uint8_t>(at + 516);
        q.Product2 = r.Int<std::uint8_t>(at + 517);
        q.Amount1 = r.Int<std::int32_t>(at + 520);
        q.Amount2 = r.Int<std::int32_t>(at + 524);
        q.DealTime = r.Int<std::int32_t>(at + 528);
        q.DealMinutes = r.Int<std::int32_t>(at + 532);
        q.DealSeconds = r.Int<std::int32_t>(at + 536);
        q.Offered = r.Bool(at + 540);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SaveRecord::Offer& o = s.Offers[i];
        const std::size_t at = kOffers + kOfferSize * i;
        o.SlotIndex = r.Int<std::uint8_t>(at);
        // The decoder mirrors the encoder: an unused offer keeps its default fields.
        if (o.SlotIndex == 10) continue;
        o.QuestIndex = r.Int<std::uint8_t>(at + 1);
        o.SecondsLeft = r.Int<std::int32_t>(at + 4);
        o.WaitUsed = r.Bool(at + 8);
        o.Accepted = r.Bool(at + 9);
        o.FadeStep = r.Double(at + 16);
        o.FadeAlpha = r.Double(at + 24);
        o.FadeSeconds = r.Int<std::int32_t>(at + 32);
    }
    for (std::size_t i = 0; i < 3; ++i) s.DogovorSlots[i] = r.Int<std::int32_t>(kSlots + 4 * i);
    // The deal is read even when QuestActive is false, and a record written by this encoder then
    // gives all zeros here.
    s.Deal.QuestIndex = r.Int<std::uint8_t>(kDeal);
    s.Deal.SlotIndex = r.Int<std::uint8_t>(kDeal + 1);
    s.Deal.SecondsLeft = r.Int<std::int32_t>(kDeal + 4);
    s.Deal.Missing1 = r.Int<std::int32_t>(kDeal + 8);
    s.Deal.Missing2 = r.Int<std::int32_t>(kDeal + 12);
    for (std::size_t i = 0; i < 18; ++i) s.RewardGot[i] = r.Bool(kRewards + i);
    return s;
}

}  // namespace zelgara
