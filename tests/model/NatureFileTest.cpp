// The calendar settings in the light program file: their member's exact layout, the round trip,
// a reader that knows only the schemas passing over them, and the errors for bad settings.
#include "Errors.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Gives each parameterised test its row's Name as the suffix, so every row needs a distinct Name
// made only of letters, digits and underscores, as gtest requires of generated names.
template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

// Builds four schemas, of which only slots 1 and 3 get settings. Slot 1 gets sun, moon and
// acclimation plus a name and a day start, and slot 3 gets only a sun, so slots 0 and 2 must not
// appear under Nature. Coordinates are held as integer millionths of a degree.
TLightSchemasClass ProgramWithSettings() {
    TLightSchemasClass program;
    for (int i = 0; i < 4; ++i)
        program.AddNewSchema();
    program.LightSchema(1)->SetName("rif");
    program.LightSchema(1)->SetDayStart(400);
    TNatureSettings first;
    // 52370000 and -4900000 millionths are written as 52.37 and -4.9, and the shift of -90 minutes
    // is written as an integer.
    first.Sun = TSunSetting{52370000, -4900000, -90};
    first.Moon = TMoonSetting{5, 12};
    // The start is written as a YYYY-MM-DD string, while the days and percent are written as plain
    // integers.
    first.Acclimation = TAcclimationSetting{{2026, 1, 9}, 42, 30};
    program.LightSchema(1)->SetNature(first);
    TNatureSettings second;
    // -33000001 keeps all six decimals as -33.000001, while 151000000 is written as 151 with no
    // fraction. With no moon or acclimation set, slot 3 shows only Sun.
    second.Sun = TSunSetting{-33000001, 151000000, 0};
    program.LightSchema(3)->SetNature(second);
    return program;
}

// Only the end of the text is checked. The schemas array closes, then Nature follows as the last
// member, keyed by slot index, with CRLF line ends, four spaces per level and members in the order
// Sun, Moon, Acclimation.
TEST(NatureFile, IsWrittenAfterTheSchemasInTheFilesLayout) {
    const std::string text = ProgramWithSettings().ToJSON();
    const std::string tail = "\r\n    ],\r\n"
                             "    \"Nature\": {\r\n"
                             "        \"1\": {\r\n"
                             "            \"Sun\": {\r\n"
                             "                \"Latitude\": 52.37,\r\n"
                             "                \"Longitude\": -4.9,\r\n"
                             "                \"Shift\": -90\r\n"
                             "            },\r\n"
                             "            \"Moon\": {\r\n"
                             "                \"Lamp\": 5,\r\n"
                             "                \"Maximum\": 12\r\n"
                             "            },\r\n"
                             "            \"Acclimation\": {\r\n"
                             "                \"Start\": \"2026-01-09\",\r\n"
                             "                \"Days\": 42,\r\n"
                             "                \"Percent\": 30\r\n"
                             "            }\r\n"
                             "        },\r\n"
                             "        \"3\": {\r\n"
                             "            \"Sun\": {\r\n"
                             "                \"Latitude\": -33.000001,\r\n"
                             "                \"Longitude\": 151,\r\n"
                             "                \"Shift\": 0\r\n"
                             "            }\r\n"
                             "        }\r\n"
                             "    }\r\n"
                             "}";
    // Guards the substr below: with a shorter text, size() - tail.size() would wrap around as an
    // unsigned value and substr would throw instead of failing plainly.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// The own clock, a strength and the program's lamps: written only where they are given, after the
// slots' settings.
TLightSchemasClass ProgramWithOwnClockAndLamps() {
    TLightSchemasClass program;
    program.AddNewSchema();
    program.AddNewSchema();
    TNatureSettings reef;
    // The fourth and fifth fields are written after Shift as Clock "Own" and Strength 40.
    reef.Sun = TSunSetting{-16900000, 145800000, 15, TSunClock::Own, 40};
    program.LightSchema(1)->SetNature(reef);
    TLampSettings lamps;
    // Lamps is indexed from 0, while the file keys lamps from 1: index 0 is written as "1", index
    // 3 as "4" and index 4 as "5". Watts and PPFD are millionths too, so 35500000 is written as
    // 35.5.
    lamps.Lamps[0].Watts = 35500000;
    lamps.Lamps[0].Ppfd = 120000000;
    lamps.Lamps[3].Ppfd = 7250000;
    // A zero that is set is still written ("Watts": 0). Lamps at index 1 and 2 get nothing and are
    // left out.
    lamps.Lamps[4].Watts = 0;
    // Price is in millionths as well: 320000 is written as 0.32, after the lamp keys.
    lamps.Price = 320000;
    program.SetLamps(lamps);
    return program;
}

// Clock and Strength follow Shift in the sun, and Lamps sits inside Nature after the slot keys, as
// a key of its own.
TEST(NatureFile, WritesTheOwnClockAndTheLampsOnlyWhereGiven) {
    const std::string text = ProgramWithOwnClockAndLamps().ToJSON();
    const std::string tail = "\r\n    ],\r\n"
                             "    \"Nature\": {\r\n"
                             "        \"1\": {\r\n"
                             "            \"Sun\": {\r\n"
                             "                \"Latitude\": -16.9,\r\n"
                             "                \"Longitude\": 145.8,\r\n"
                             "                \"Shift\": 15,\r\n"
                             "                \"Clock\": \"Own\",\r\n"
                             "                \"Strength\": 40\r\n"
                             "            }\r\n"
                             "        },\r\n"
                             "        \"Lamps\": {\r\n"
                             "            \"1\": {\r\n"
                             "                \"Watts\": 35.5,\r\n"
                             "                \"PPFD\": 120\r\n"
                             "            },\r\n"
                             "            \"4\": {\r\n"
                             "                \"PPFD\": 7.25\r\n"
                             "            },\r\n"
                             "            \"5\": {\r\n"
                             "                \"Watts\": 0\r\n"
                             "            },\r\n"
                             "            \"Price\": 0.32\r\n"
                             "        }\r\n"
                             "    }\r\n"
                             "}";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // Lamps alone bring the member too; a program with neither is written without it.
    TLightSchemasClass lampsOnly;
    lampsOnly.AddNewSchema();
    TLampSettings price;
    // 1000000 millionths is written as Price 1. Since no slot has settings, Lamps is the first key
    // under Nature.
    price.Price = 1000000;
    lampsOnly.SetLamps(price);
    EXPECT_NE(
        lampsOnly.ToJSON().find("\"Nature\": {\r\n        \"Lamps\": {\r\n            \"Price\": 1\r\n"),
        std::string::npos);
    // Default lamp settings count as none, so the whole Nature member disappears.
    lampsOnly.SetLamps({});
    EXPECT_EQ(lampsOnly.ToJSON().find("Nature"), std::string::npos);
}

// Reading the written text must give back equal settings in every slot, empty ones included, and
// writing the read program again must reproduce the same text.
TEST(NatureFile, RoundTripsEverySettingWithItsSlot) {
    const TLightSchemasClass program = ProgramWithSettings();
    TLightSchemasClass read;
    read.FromJSON(program.ToJSON());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        EXPECT_EQ(read.LightSchema(i)->Nature(), program.LightSchema(i)->Nature()) << "slot " << i;
    EXPECT_EQ(read.ToJSON(), program.ToJSON());

    const TLightSchemasClass own = ProgramWithOwnClockAndLamps();
    // The same reader is reused, so this second FromJSON must replace the first file's settings.
    // If slot 3's sun were kept, the final text comparison would catch it.
    read.FromJSON(own.ToJSON());
    EXPECT_EQ(read.LightSchema(1)->Nature(), own.LightSchema(1)->Nature());
    EXPECT_EQ(read.Lamps(), own.Lamps());
    EXPECT_EQ(read.ToJSON(), own.ToJSON());
}

// Files as they lie on disk, read and saved again: byte for byte the same. The one with the place's
// clock was written before the clock and the lamps existed; it reads as the place's clock at full
// strength.
TEST(NatureFile, FilesComeBackByteForByte) {
    // Both files live in the directory named by LX751_TEST_DATA. Each is loaded and turned back
    // into bytes, which must equal the file's raw bytes.
    for (const char* name : {"living-place-clock.lx751", "living-own-clock-lamps.lx751"}) {
        const std::string path = std::string(LX751_TEST_DATA) + "/" + name;
        const std::string bytes = ReadFileBytes(path);
        TLightSchemasClass program;
        LoadLightProgramFile(program, path);
        EXPECT_EQ(LightProgramFileBytes(program), bytes) << name;
    }
    // The file without Clock and Strength is read again to see what those members default to:
    // Place and 100, with no lamp settings. Its byte-exact round trip above means these defaults
    // are not written back.
    TLightSchemasClass today;
    LoadLightProgramFile(today, std::string(LX751_TEST_DATA) + "/living-place-clock.lx751");
    // Sun is an optional, and the ASSERT stops the test before the dereferences below when it is
    // empty.
    ASSERT_TRUE(today.LightSchema(0)->Nature().Sun);
    EXPECT_EQ(today.LightSchema(0)->Nature().Sun->Clock, TSunClock::Place);
    EXPECT_EQ(today.LightSchema(0)->Nature().Sun->Strength, 100);
    EXPECT_TRUE(today.Lamps().Empty());
}

// FromJSON replaces rather than merges. A file with no Nature member must leave every slot and the
// lamps empty, even though the reader held slot 1's settings and lamps before.
TEST(NatureFile, AFileWithoutSettingsClearsTheSettingsHeld) {
    TLightSchemasClass plain;
    plain.AddNewSchema();
    TLightSchemasClass read = ProgramWithOwnClockAndLamps();
    read.FromJSON(plain.ToJSON());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        EXPECT_TRUE(read.LightSchema(i)->Nature().Empty()) << "slot " << i;
    EXPECT_TRUE(read.Lamps().Empty());
}

// A reader that knows only the schemas, walking the tokens as the program always has: outside
// the reading phase only a member "LightSchemas" (at any depth) counts; inside, object ends
// count slots, an array start goes back to slot 0, and after the tenth object or an array end
// one more token is passed over. It reads names and the day start, enough to see the slots.
struct TPlainReader : nlohmann::json::json_sax_t {
    // Holds each slot's name, indexed like the schemas; slots that are never reached stay empty.
    std::array<std::string, SCHEMACOUNT> Names;
    // Zero-initialised, so a slot without a DayStart member reads as 0.
    std::array<int64_t, SCHEMACOUNT> DayStart{};
    // Reading turns on at the key "LightSchemas" and off one token after the schemas end. PassOne
    // marks that this one token is still to be passed over.
    bool Reading = false, PassOne = false;
    // Index of the schema object being read, advanced at each object end while reading.
    int Slot = 0;
    // The key whose value comes next. The next token clears it, so only values that directly
    // follow a key are taken.
    std::string Pending;

    // Every token takes these steps in order. A held key's value is consumed first, then a
    // pass-over ends reading, then outside reading only the LightSchemas key matters, and inside
    // reading a key is held for its value. For example, key "Name" sets Pending, then the string
    // "rif" stores Names[Slot] and clears Pending.
    bool Token(bool isKey = false, const std::string& key = {}) {
        if (!Pending.empty()) return Pending.clear(), true;
        if (PassOne) return PassOne = Reading = false, true;
        if (!Reading) {
            if (isKey && key == "LightSchemas") Reading = true, Slot = 0;
            return true;
        }
        if (isKey) Pending = key;
        return true;
    }
    // Stores the text or number only when the held key is Name or DayStart and Slot is still an
    // index into the arrays. It then goes through Token, which clears the held key.
    bool Value(const std::string& text, int64_t number) {
        if (Pending == "Name" && Slot < SCHEMACOUNT) Names[static_cast<size_t>(Slot)] = text;
        if (Pending == "DayStart" && Slot < SCHEMACOUNT) DayStart[static_cast<size_t>(Slot)] = number;
        return Token();
    }
    // Every scalar goes through Value; null and booleans carry nothing worth storing.
    bool null() override { return Value({}, 0); }
    bool boolean(bool) override { return Value({}, 0); }
    // Integers give both their decimal text and their number, so a numeric Name would still be
    // stored as text.
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v), v); }
    bool number_unsigned(number_unsigned_t v) override {
        return Value(std::to_string(v), static_cast<int64_t>(v));
    }
    // Floats pass the text as parsed and 0 as the number, so a DayStart with a fraction reads as
    // 0.
    bool number_float(number_float_t, const string_t& s) override { return Value(s, 0); }
    bool string(string_t& s) override { return Value(s, 0); }
    // Binary events come only from binary formats, not from JSON text.
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Token(); }
    bool key(string_t& k) override { return Token(true, k); }
    // While reading with no key held, an object end closes a schema and Slot advances. Once Slot
    // passes SCHEMACOUNT - 1, PassOne is armed, so the array end that follows is the token passed
    // over.
    bool end_object() override {
        if (Reading && !PassOne && Pending.empty()) {
            ++Slot;
            // The assignment yields true, so parsing goes on.
            if (Slot > SCHEMACOUNT - 1) return PassOne = true;
            return true;
        }
        return Token();
    }
    bool start_array(std::size_t) override {
        // An array start inside the schemas restarts counting at slot 0.
        if (Reading && !PassOne && Pending.empty()) return Slot = 0, true;
        return Token();
    }
    bool end_array() override {
        // An array end ends the schemas. With fewer than SCHEMACOUNT objects, this arms PassOne,
        // and the next token, such as the key "Nature", is the one passed over.
        if (Reading && !PassOne && Pending.empty()) return PassOne = true;
        return Token();
    }
    // Returning false stops sax_parse, which then returns false and fails the ASSERT_TRUE in the
    // test.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }
};

// A reader that ignores everything outside LightSchemas must still get every slot's name and day
// start, so the settings written after the schemas do not disturb how the schemas are found.
TEST(NatureFile, AReaderThatKnowsOnlyTheSchemasPassesOverTheSettings) {
    const TLightSchemasClass program = ProgramWithSettings();
    const std::string text = program.ToJSON();
    // Without a Nature member in the text, this test would prove nothing.
    ASSERT_NE(text.find("\"Nature\""), std::string::npos);
    TPlainReader plain;
    ASSERT_TRUE(nlohmann::json::sax_parse(text, &plain));
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        EXPECT_EQ(plain.Names[static_cast<size_t>(i)], program.LightSchema(i)->Name()) << "slot " << i;
        EXPECT_EQ(plain.DayStart[static_cast<size_t>(i)], program.LightSchema(i)->DayStart()) << "slot " << i;
    }
}

// Describes one refused Nature member: the text placed under Key, the expected fragment of the
// error message, and the error kind.
struct TBadRow {
    std::string Name;
    std::string Slot;    // the value of Key in "Nature"
    std::string Message; // part of the error text: the member and the value
    // The kind the error must report.
    TErrorKind Kind;
    std::string Key = "2"; // a slot, or "Lamps"
    // Makes gtest print a row by its name in failure messages.
    friend void PrintTo(const TBadRow& row, std::ostream* os) { *os << row.Name; }
};

class BadSettings : public ::testing::TestWithParam<TBadRow> {};

// A one-schema program's text gets a Nature member spliced in before its last three characters,
// the CRLF and the closing brace, giving for example "Nature": {"2": {"Moon": 5}}. Reading this
// into a program that holds ProgramWithSettings must throw EJSONError naming the member path, the
// value and a line, and must leave the held program as it was.
TEST_P(BadSettings, AreRefusedWithMemberAndValueAndChangeNothing) {
    TLightSchemasClass plain;
    plain.AddNewSchema();
    std::string text = plain.ToJSON();
    text.insert(text.size() - 3,
                ",\r\n    \"Nature\": {\"" + GetParam().Key + "\": " + GetParam().Slot + "}");
    TLightSchemasClass target = ProgramWithSettings();
    const std::string before = target.ToJSON();
    try {
        target.FromJSON(text);
        // Reached only when FromJSON returns without throwing.
        FAIL() << "no error";
    } catch (const EJSONError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
        const std::string& message = GetParam().Message;
        EXPECT_EQ(e.Value().Kind, GetParam().Kind);
        // The reported Member is the message up to its first space, for example
        // Nature.2.Sun.Latitude.
        EXPECT_EQ(e.Value().Member, message.substr(0, message.find(' ')));
        // Nature is spliced in after the first line, so the reported line must be greater than 1.
        EXPECT_GT(e.Value().Line, 1);
        // These errors carry Slot -1, even when the path names slot 2.
        EXPECT_EQ(e.Value().Slot, -1);
    }
    // A refused file must change nothing in the held program.
    EXPECT_EQ(target.ToJSON(), before);
}

// These fragments of valid settings are left open. Rows append more members and the closing
// braces, and some drop the last character to put another value in its place, so "{" +
// Sun.substr(0, Sun.size() - 1) + "181}}" makes a longitude of 181.
const std::string Sun = R"("Sun": {"Latitude": 52, "Longitude": 4)";
const std::string Moon = R"("Moon": {"Lamp": 1)";
const std::string Acclimation = R"("Acclimation": {"Start": "2026-01-01", "Days": 10)";

// Each row breaks one rule: a range (latitude, longitude, shift, lamp, percent, strength, watts,
// PPFD), an integer-only shift, a real date, exact clock names where case counts, unknown or
// repeated members, or a non-object. Rows with Key "Lamps" test the lamp settings, whose keys run
// from 1 to 5 plus Price.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadSettings,
    ::testing::Values(
        TBadRow{"LatitudeAbove90", R"({"Sun": {"Latitude": 90.0000001, "Longitude": 4}})",
                "Nature.2.Sun.Latitude is 90.0000001, outside -90..90", TErrorKind::OutsideRange},
        TBadRow{"LatitudeBelowMinus90", R"({"Sun": {"Latitude": -91, "Longitude": 4}})",
                "Nature.2.Sun.Latitude is -91, outside -90..90", TErrorKind::OutsideRange},
        TBadRow{"LongitudeOutside180", "{" + Sun.substr(0, Sun.size() - 1) + "181}}",
                "Nature.2.Sun.Longitude is 181, outside -180..180", TErrorKind::OutsideRange},
        TBadRow{"LatitudeAsText", R"({"Sun": {"Latitude": "52", "Longitude": 4}})",
                "Nature.2.Sun.Latitude must be a number of degrees, not \"52\"", TErrorKind::NotDegrees},
        TBadRow{"LongitudeMissing", R"({"Sun": {"Latitude": 52}})", "Nature.2.Sun.Longitude is missing",
                TErrorKind::MissingMember},
        TBadRow{"ShiftOutsideADay", "{" + Sun + R"(, "Shift": 1440}})",
                "Nature.2.Sun.Shift is 1440, outside -1439..1439", TErrorKind::OutsideRange},
        TBadRow{"ShiftWithFraction", "{" + Sun + R"(, "Shift": 1.5}})",
                "Nature.2.Sun.Shift must be an integer, not 1.5", TErrorKind::NotAnInteger},
        TBadRow{"LampZero", R"({"Moon": {"Lamp": 0, "Maximum": 10}})",
                "Nature.2.Moon.Lamp is 0, outside 1..5", TErrorKind::OutsideRange},
        TBadRow{"LampSix", "{" + Moon.substr(0, Moon.size() - 1) + R"(6, "Maximum": 10}})",
                "Nature.2.Moon.Lamp is 6, outside 1..5", TErrorKind::OutsideRange},
        TBadRow{"MaximumAbove100", "{" + Moon + R"(, "Maximum": 101}})",
                "Nature.2.Moon.Maximum is 101, outside 0..100", TErrorKind::OutsideRange},
        TBadRow{"DaysZero", R"({"Acclimation": {"Start": "2026-01-01", "Days": 0, "Percent": 5}})",
                "Nature.2.Acclimation.Days is 0, below 1", TErrorKind::BelowMinimum},
        TBadRow{"PercentAbove100", "{" + Acclimation + R"(, "Percent": 101}})",
                "Nature.2.Acclimation.Percent is 101, outside 0..100", TErrorKind::OutsideRange},
        TBadRow{"PercentNegative", "{" + Acclimation + R"(, "Percent": -1}})",
                "Nature.2.Acclimation.Percent is -1, outside 0..100", TErrorKind::OutsideRange},
        TBadRow{"MalformedDate", R"({"Acclimation": {"Start": "2026-02-30", "Days": 3, "Percent": 5}})",
                "Nature.2.Acclimation.Start is \"2026-02-30\", not a date YYYY-MM-DD", TErrorKind::NotADate},
        TBadRow{"UnknownSetting", R"({"Tide": {}})", "Nature.2.Tide is not a setting",
                TErrorKind::NotASetting},
        TBadRow{"UnknownMember", "{" + Moon + R"(, "Maximum": 10, "Phase": 1}})",
                "Nature.2.Moon.Phase is unknown", TErrorKind::UnknownMember},
        TBadRow{"SettingNotAnObject", R"({"Moon": 5})", "Nature.2.Moon must be an object, not 5",
                TErrorKind::NotAnObject},
        TBadRow{"MemberTwice", "{" + Moon + R"(, "Maximum": 10, "Lamp": 2}})",
                "Nature.2.Moon.Lamp appears twice", TErrorKind::MemberTwice},
        TBadRow{"ClockUnknown", "{" + Sun + R"(, "Clock": "Reef"}})",
                "Nature.2.Sun.Clock is \"Reef\": expected Place, Own", TErrorKind::NotAChoice},
        TBadRow{"ClockInOtherLetters", "{" + Sun + R"(, "Clock": "own"}})",
                "Nature.2.Sun.Clock is \"own\": expected Place, Own", TErrorKind::NotAChoice},
        TBadRow{"ClockNotText", "{" + Sun + R"(, "Clock": 1}})",
                "Nature.2.Sun.Clock is 1: expected Place, Own", TErrorKind::NotAChoice},
        TBadRow{"StrengthAbove100", "{" + Sun + R"(, "Strength": 101}})",
                "Nature.2.Sun.Strength is 101, outside 0..100", TErrorKind::OutsideRange},
        TBadRow{"StrengthNegative", "{" + Sun + R"(, "Strength": -5}})",
                "Nature.2.Sun.Strength is -5, outside 0..100", TErrorKind::OutsideRange},
        TBadRow{"WattsAsText", R"({"1": {"Watts": "35 W"}})",
                "Nature.Lamps.1.Watts must be a number, not \"35 W\"", TErrorKind::NotANumber, "Lamps"},
        TBadRow{"WattsNegative", R"({"1": {"Watts": -1}})", "Nature.Lamps.1.Watts is -1, outside 0..100000",
                TErrorKind::OutsideRange, "Lamps"},
        TBadRow{"WattsJustBelowZero", R"({"1": {"Watts": -0.0000001}})",
                "Nature.Lamps.1.Watts is -0.0000001, outside 0..100000", TErrorKind::OutsideRange, "Lamps"},
        TBadRow{"PpfdAboveItsLimit", R"({"3": {"PPFD": 10000.5}})",
                "Nature.Lamps.3.PPFD is 10000.5, outside 0..10000", TErrorKind::OutsideRange, "Lamps"},
        TBadRow{"PriceAsNull", R"({"Price": null})", "Nature.Lamps.Price must be a number, not null",
                TErrorKind::NotANumber, "Lamps"},
        TBadRow{"NoLampSix", R"({"6": {"Watts": 1}})",
                "Nature.Lamps.6 is unknown: expected 1, 2, 3, 4, 5, Price", TErrorKind::UnknownMember,
                "Lamps"},
        TBadRow{"NoLampZero", R"({"0": {"Watts": 1}})", "Nature.Lamps.0 is unknown",
                TErrorKind::UnknownMember, "Lamps"},
        TBadRow{"LampMemberUnknown", R"({"1": {"Lumen": 5}})",
                "Nature.Lamps.1.Lumen is unknown: expected Watts, PPFD", TErrorKind::UnknownMember, "Lamps"},
        TBadRow{"LampTwice", R"({"1": {"Watts": 1}, "1": {"Watts": 2}})", "Nature.Lamps.1 appears twice",
                TErrorKind::MemberTwice, "Lamps"},
        TBadRow{"LampsNotAnObject", "5", "Nature.Lamps must be an object, not 5", TErrorKind::NotAnObject,
                "Lamps"}),
    RowName<TBadRow>);

// A slot key past the last schema slot and an array in place of the Nature object are both
// refused. The first read throws, so plain is unchanged and its text serves again as the base.
TEST(NatureFile, ASlotThatIsNoSlotIsRefused) {
    TLightSchemasClass plain;
    std::string text = plain.ToJSON();
    text.insert(text.size() - 3, ",\"Nature\": {\"10\": {}}");
    EXPECT_THROW(plain.FromJSON(text), EJSONError);
    text = plain.ToJSON();
    text.insert(text.size() - 3, ",\"Nature\": [1]");
    EXPECT_THROW(plain.FromJSON(text), EJSONError);
}

} // namespace
