// The layout reader against files written byte by byte: both resource
// headers, every value type, sub-object properties and nested children, and
// a table of damaged files that must be refused with a clear error.
#include "gui/layout/LayoutFile.h"
#include "LayoutBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zelgara;
using namespace zelgara::test;

namespace {

// A root TWControl "Root" with one property `prop` of the given value bytes.
Bytes OneProperty(std::string_view prop, const Bytes& value) {
    // The class name, the object name, the one property and its value, then one zero that ends the
    // property list and another that ends the children, so the root has no children.
    Bytes body;
    body.name("TWControl").name("Root").name(prop).append(value).u8(0).u8(0);
    return body;
}

// Header32 is a 32-byte empty entry followed by a 32-byte data entry, so the stream starts 64
// bytes in.
Bytes File32(const Bytes& body) { return Header32().append(zelgara::test::Stream(body)); }

// Every read uses the file name test.gui, which the damage table looks for in each error text.
LayoutObject Read(const Bytes& file) { return ReadLayout(file.b, "test.gui"); }

TEST(LayoutReader, BothResourceHeadersGiveTheSameTree) {
    Bytes body;
    // Left holds the int8 value 7 (tag 2), and the zero after it ends the root's properties.
    body.name("TWControl").name("Root").name("Left").u8(2).u8(7).u8(0);
    // A child form with no properties and no children, followed by a zero that ends the root's
    // children.
    body.name("TAForm").name("frmAdd").u8(0).u8(0);
    body.u8(0);
    // The same stream sits behind the 32-bit header, the 16-bit header named TWCONTROL and the
    // 16-bit header with an empty name.
    for (const Bytes& file : {File32(body), Header16().append(zelgara::test::Stream(body)),
                              Header16("").append(zelgara::test::Stream(body))}) {
        LayoutObject root = Read(file);
        EXPECT_EQ(root.className, "TWControl");
        EXPECT_EQ(root.name, "Root");
        ASSERT_EQ(root.properties.size(), 1u);
        EXPECT_EQ(root.properties[0].name, "Left");
        EXPECT_EQ(root.properties[0].value.integer, 7);
        ASSERT_EQ(root.children.size(), 1u);
        EXPECT_EQ(root.children[0].className, "TAForm");
        EXPECT_EQ(root.children[0].name, "frmAdd");
    }
}

TEST(LayoutReader, ThirtyTwoBitHeaderSizeIsTakenFromTheEntry) {
    // A named resource makes the header longer than 32 bytes.
    Bytes h;
    h.le(0, 4).le(0x20, 4).le(0xFFFF, 4).le(0xFFFF, 4).le(0, 16);
    Bytes nameUtf16;
    // Each ASCII letter becomes one 16-bit unit, so FRMX takes 8 bytes; with the terminator and
    // the padding the name takes 12.
    for (char c : std::string("FRMX")) nameUtf16.le(std::uint8_t(c), 2);
    nameUtf16.le(0, 2).le(0, 2);  // terminator and padding to a dword
    // The header size is 8 for the two size fields, 4 for the type, 12 for the name and 16 for the
    // rest, 40 in all, so the reader must skip 40 bytes, not 32, to find TPF0.
    h.le(0, 4).le(8 + 4 + nameUtf16.size() + 16, 4).le(0x000AFFFF, 4).append(nameUtf16).le(0, 16);
    Bytes body;
    body.name("TWControl").name("R").u8(0).u8(0);
    EXPECT_EQ(Read(h.append(zelgara::test::Stream(body))).name, "R");
}

struct ValueCase {
    const char* what;
    Bytes value;
    std::function<void(const LayoutValue&)> check;
};

TEST(LayoutReader, ReadsEveryValueType) {
    Bytes extended;  // 2.5 = 0.625 * 2^2: mantissa 0xA000..., exponent 16384
    extended.u8(5).le(0xA000000000000000ull, 8).le(16384, 2);
    Bytes negExtended;
    // On the same scale as above, 0xC000... is 0.75 and exponent 16383 gives 2^1, which makes 1.5;
    // the 0x8000 bit makes it negative.
    negExtended.u8(5).le(0xC000000000000000ull, 8).le(0x8000 | 16383, 2);  // -1.5
    float single = 0.25f;
    std::uint32_t singleBits;
    // The float's own bytes are written, so the reader must take them as an IEEE single; memcpy
    // copies the bits without reading through a cast pointer.
    std::memcpy(&singleBits, &single, 4);
    double date = 45000.5;
    std::uint64_t dateBits;
    std::memcpy(&dateBits, &date, 8);

    std::vector<ValueCase> cases;
    cases.push_back({"null", Bytes().u8(0), [](auto& v) { EXPECT_EQ(v.type, LayoutValueType::Null); }});
    // Tag 1 opens a list that holds the int8 value 1 and the string a; the zero ends the list.
    cases.push_back({"list", Bytes().u8(1).u8(2).u8(1).u8(6).name("a").u8(0), [](auto& v) {
                         ASSERT_EQ(v.items.size(), 2u);
                         EXPECT_EQ(v.items[0].integer, 1);
                         EXPECT_EQ(v.items[1].text, "a");
                     }});
    // Narrow integers are sign-extended, so 0xFE reads as -2 and 0x8000 as -32768.
    cases.push_back({"int8", Bytes().u8(2).u8(0xFE), [](auto& v) { EXPECT_EQ(v.integer, -2); }});
    cases.push_back({"int16", Bytes().u8(3).le(0x8000, 2), [](auto& v) { EXPECT_EQ(v.integer, -32768); }});
    cases.push_back({"int32", Bytes().u8(4).le(0xFFFFFFFF, 4), [](auto& v) { EXPECT_EQ(v.integer, -1); }});
    // Eight bytes holding 0xFFFFFFFF must stay positive, so the reader may not sign-extend from 32
    // bits.
    cases.push_back({"int64", Bytes().u8(19).le(0xFFFFFFFFull, 8), [](auto& v) { EXPECT_EQ(v.integer, 0xFFFFFFFFll); }});
    cases.push_back({"extended", extended, [](auto& v) { EXPECT_DOUBLE_EQ(v.real, 2.5); }});
    cases.push_back({"negative extended", negExtended, [](auto& v) { EXPECT_DOUBLE_EQ(v.real, -1.5); }});
    // Tag 6 strings are Windows-1251 bytes and must come out as the UTF-8 text checked.
    cases.push_back({"string 1251", Bytes().u8(6).u8(5).raw("\xC8\xE3\xF0\xEE\xEA"),
                     [](auto& v) { EXPECT_EQ(v.text, "Игрок"); }});
    cases.push_back({"identifier", Bytes().u8(7).name("hCenter"), [](auto& v) {
                         EXPECT_EQ(v.type, LayoutValueType::Ident);
                         EXPECT_EQ(v.text, "hCenter");
                     }});
    cases.push_back({"false", Bytes().u8(8), [](auto& v) { EXPECT_EQ(v.type, LayoutValueType::False); }});
    cases.push_back({"true", Bytes().u8(9), [](auto& v) { EXPECT_EQ(v.type, LayoutValueType::True); }});
    cases.push_back({"binary", Bytes().u8(10).le(3, 4).u8(1).u8(0).u8(255), [](auto& v) {
                         EXPECT_EQ(v.bytes, (std::vector<std::uint8_t>{1, 0, 255}));
                     }});
    // A set is a run of names that ends at an empty name.
    cases.push_back({"set", Bytes().u8(11).name("akLeft").name("akTop").u8(0), [](auto& v) {
                         EXPECT_EQ(v.names, (std::vector<std::string>{"akLeft", "akTop"}));
                     }});
    cases.push_back({"long string", Bytes().u8(12).le(3, 4).raw("\xE0\xE1\xE2"), [](auto& v) {
                         EXPECT_EQ(v.text, "абв");
                     }});
    cases.push_back({"nil", Bytes().u8(13), [](auto& v) { EXPECT_EQ(v.type, LayoutValueType::Nil); }});
    // Item one has the int8 index 4 and a property list holding Width 9. Item two has no index and
    // an empty list. The last zero ends the collection.
    cases.push_back({"collection", Bytes().u8(14).u8(2).u8(4).u8(1).name("Width").u8(2).u8(9).u8(0).u8(1).u8(0).u8(0),
                     [](auto& v) {
                         ASSERT_EQ(v.collection.size(), 2u);
                         EXPECT_EQ(v.collection[0].index, 4);
                         ASSERT_EQ(v.collection[0].properties.size(), 1u);
                         EXPECT_EQ(v.collection[0].properties[0].name, "Width");
                         EXPECT_EQ(v.collection[0].properties[0].value.integer, 9);
                         EXPECT_FALSE(v.collection[1].index.has_value());
                         EXPECT_TRUE(v.collection[1].properties.empty());
                     }});
    cases.push_back({"single", Bytes().u8(15).le(singleBits, 4), [](auto& v) { EXPECT_DOUBLE_EQ(v.real, 0.25); }});
    // Currency comes back as the raw 64-bit integer, not scaled.
    cases.push_back({"currency", Bytes().u8(16).le(12345, 8), [](auto& v) { EXPECT_EQ(v.integer, 12345); }});
    cases.push_back({"date", Bytes().u8(17).le(dateBits, 8), [](auto& v) { EXPECT_DOUBLE_EQ(v.real, 45000.5); }});
    // The length 3 counts UTF-16 units: one letter plus a surrogate pair that must join into a
    // single code point.
    cases.push_back({"wide string", Bytes().u8(18).le(3, 4).le(0x0418, 2).le(0xD83D, 2).le(0xDE00, 2),
                     [](auto& v) { EXPECT_EQ(v.text, "И\U0001F600"); }});
    // Here the length counts bytes, so 4 covers the two letters at two UTF-8 bytes each.
    cases.push_back({"utf-8 string", Bytes().u8(20).le(4, 4).raw("Ёж"), [](auto& v) { EXPECT_EQ(v.text, "Ёж"); }});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each value is wrapped as the only property of a root behind the 32-bit header.
        LayoutObject root = Read(File32(OneProperty("P", c.value)));
        ASSERT_EQ(root.properties.size(), 1u);
        c.check(root.properties[0].value);
    }
}

TEST(LayoutReader, SubObjectPropertiesAndNestedChildrenKeepTheirOrder) {
    Bytes body;
    // The zero right after the names ends the root's empty property list.
    body.name("TWControl").name("Root").u8(0);
    body.name("TAForm").name("frmSettings");
    // Dotted names are kept whole as one property each, in file order.
    body.name("Color.TopLeft").u8(4).le(0xFF102030, 4);
    body.name("FontColor.Bottom").u8(19).le(0xFFFFFFFFull, 8);
    body.u8(0);
    body.name("TAButton").name("btn_ok").name("Text").u8(6).name("OK").u8(0).u8(0);
    // pnl has no properties and one child, so its children list needs its own end marker below.
    body.name("TADropPanel").name("pnl").u8(0);
    body.name("TAButton").name("inner").u8(0).u8(0);
    body.u8(0);  // pnl's children
    body.u8(0);  // form's children
    body.u8(0);  // root's children
    LayoutObject root = Read(File32(body));
    ASSERT_EQ(root.children.size(), 1u);
    const LayoutObject& form = root.children[0];
    ASSERT_EQ(form.properties.size(), 2u);
    EXPECT_EQ(form.properties[0].name, "Color.TopLeft");
    // Read as a signed 32-bit value this is negative, so casting it back to uint32 must give the
    // same bits.
    EXPECT_EQ(std::uint32_t(form.properties[0].value.integer), 0xFF102030u);
    EXPECT_EQ(form.properties[1].name, "FontColor.Bottom");
    ASSERT_EQ(form.children.size(), 2u);
    EXPECT_EQ(form.children[0].name, "btn_ok");
    EXPECT_EQ(form.children[1].name, "pnl");
    ASSERT_EQ(form.children[1].children.size(), 1u);
    EXPECT_EQ(form.children[1].children[0].name, "inner");
}

TEST(LayoutReader, WriterOutputReadsBackUnderBothHeaders) {
    // The tree is built by hand and then written, so the test depends on WriteLayout and
    // ReadLayout agreeing under each header.
    LayoutObject root{"TWControl", "Root", {{"Width", LayoutValue::Integer(1024)}}, {}};
    LayoutObject form{"TAForm", "frmAdd", {}, {}};
    form.properties.push_back({"Text", LayoutValue::Str("Новый игрок")});
    form.properties.push_back({"Color.TopLeft", LayoutValue::Integer(0xFFEEDDCC)});
    form.properties.push_back({"Lines.Strings", LayoutValue::StringList({"один", "two \xE2\x9C\x93"})});
    form.properties.push_back({"TextHorizontalAlign", LayoutValue::Identifier("hLeft")});
    form.properties.push_back({"CanMove", LayoutValue::Boolean(false)});
    root.children.push_back(form);
    for (auto header : {ResourceHeader::Bits32, ResourceHeader::Bits16}) {
        LayoutObject back = ReadLayout(WriteLayout(root, header), "w.gui");
        ASSERT_EQ(back.children.size(), 1u);
        const auto& p = back.children[0].properties;
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(back.properties[0].value.integer, 1024);
        EXPECT_EQ(p[0].value.text, "Новый игрок");
        EXPECT_EQ(p[0].value.type, LayoutValueType::String);  // fits Windows-1251
        EXPECT_EQ(std::uint32_t(p[1].value.integer), 0xFFEEDDCCu);
        ASSERT_EQ(p[2].value.items.size(), 2u);
        EXPECT_EQ(p[2].value.items[0].text, "один");
        EXPECT_EQ(p[2].value.items[1].text, "two \xE2\x9C\x93");  // kept whole as UTF-8
        EXPECT_EQ(p[3].value.text, "hLeft");
        EXPECT_EQ(p[4].value.type, LayoutValueType::False);
    }
}

struct DamageCase {
    const char* what;
    Bytes file;
    const char* message;  // part of the error
};

TEST(LayoutReader, RefusesDamagedFiles) {
    Bytes good;
    // A valid root with no properties and no children; it is appended after broken headers so that
    // the header alone causes the refusal.
    good.name("TWControl").name("Root").u8(0).u8(0);
    Bytes wrongType = Header32();
    wrongType.b[32 + 8] = 0x0B;  // RT_STRING-like, not RT_RCDATA
    Bytes shortHeader32 = Header32();
    // Keeps 40 bytes, which cuts the data entry off after its two size fields.
    shortHeader32.b.resize(40);
    Bytes hugeHeaderSize = Header32();
    // Bytes 36 and 37 are the low half of the data entry's header size, so 32 becomes 0xFFFF, far
    // past the end of the file.
    hugeHeaderSize.b[32 + 4] = 0xFF;
    hugeHeaderSize.b[32 + 5] = 0xFF;
    Bytes deepList;
    deepList.name("TWControl").name("Root").name("P");
    // These list starts never end, so the reader must hit its depth limit rather than reporting
    // that the data ran out.
    for (int i = 0; i < 100000; ++i) deepList.u8(1);
    Bytes deepObjects;
    // No object's children are ever closed, so each next object nests one level deeper.
    for (int i = 0; i < 5000; ++i) deepObjects.name("TWControl").name("R").u8(0);

    std::vector<DamageCase> cases = {
        {"empty file", Bytes(), "Invalid stream format"},
        {"text file", Bytes().raw("object frmAdd: TAForm\nend\n"), "Invalid stream format"},
        {"no signature", Header32().raw("TPF1").append(good), "Invalid stream format"},
        {"signature cut short", Header16().raw("TP"), "Invalid stream format"},
        {"wrong resource type", wrongType.raw("TPF0").append(good), "Invalid stream format"},
        {"32-bit header cut short", shortHeader32, "Invalid stream format"},
        {"header size past the end", hugeHeaderSize.raw("TPF0").append(good), "Invalid stream format"},
        {"16-bit name never ends", Bytes().u8(0xFF).le(10, 2).raw("TWCONTROL"), "Invalid stream format"},
        {"16-bit type not 10", Bytes().u8(0xFF).le(11, 2).u8(0).le(0, 6).raw("TPF0").append(good),
         "Invalid stream format"},
        {"unknown value type", File32(OneProperty("P", Bytes().u8(21))), "unknown value type 21"},
        {"value type 255", File32(OneProperty("P", Bytes().u8(255))), "unknown value type 255"},
        {"long string past the end", File32(OneProperty("P", Bytes().u8(12).le(1000, 4).raw("abc"))), "past the end"},
        {"negative length", File32(OneProperty("P", Bytes().u8(20).le(0xFFFFFFFF, 4))), "negative length"},
        {"wide string past the end", File32(OneProperty("P", Bytes().u8(18).le(0x40000000, 4))), "past the end"},
        {"binary past the end", File32(OneProperty("P", Bytes().u8(10).le(0x7FFFFFFF, 4))), "past the end"},
        {"infinite extended", File32(OneProperty("P", Bytes().u8(5).le(1ull << 63, 8).le(0x7FFF, 2))), "infinite"},
        {"empty class name", File32(Bytes().u8(0).name("Root").u8(0).u8(0)), "empty class name"},
        {"nesting of lists", File32(deepList), "nested too deeply"},
        {"nesting of objects", File32(deepObjects), "nested too deeply"},
        {"children never end", File32(Bytes().name("TWControl").name("Root").u8(0)), "ends inside"},
        {"collection item without a list", File32(OneProperty("P", Bytes().u8(14).u8(6).name("x").u8(0))),
         "not a property list"},
    };
    // Each case must throw a LayoutError that names test.gui and holds the expected fragment;
    // returning normally counts as accepting the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Read(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("test.gui"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(LayoutReader, EveryTruncationOfAGoodFileIsRefused) {
    Bytes body;
    body.name("TWControl").name("Root").name("Text").u8(12).le(2, 4).raw("ab");
    body.name("Lines.Strings").u8(1).u8(6).name("x").u8(18).le(1, 4).le(0x0416, 2).u8(0);
    body.name("F").u8(5).le(0x8000000000000000ull, 8).le(16383, 2).u8(0);
    body.name("TAForm").name("f").name("Color.TopLeft").u8(19).le(7, 8).u8(0).u8(0).u8(0);
    // Under each header the whole file must read successfully before its prefixes are tried.
    for (const Bytes& full : {File32(body), Header16().append(zelgara::test::Stream(body))}) {
        ASSERT_NO_THROW(Read(full));
        // Every prefix, from zero bytes up to one byte short of the whole, must be refused, so a
        // cut inside any header, length, value or end marker throws.
        for (std::size_t n = 0; n < full.size(); ++n) {
            Bytes cut;
            cut.b.assign(full.b.begin(), full.b.begin() + std::ptrdiff_t(n));
            EXPECT_THROW(Read(cut), LayoutError) << "cut at " << n;
        }
    }
}

TEST(LayoutReader, MissingFileNamesThePath) {
    try {
        // The path does not exist, so the read must throw, and FAIL is reached only if it returns.
        ReadLayoutFile("/nonexistent/settings.gui");
        FAIL();
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/settings.gui"), std::string::npos);
    }
}

}  // namespace
