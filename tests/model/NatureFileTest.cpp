// The calendar settings in the light program file: their member's exact layout, the round trip,
// a reader that knows only the schemas passing over them, and the errors for bad settings.
#include "Errors.h"
#include "LightSchemas.h"
#include "Nature.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

TLightSchemasClass ProgramWithSettings() {
    TLightSchemasClass program;
    for (int i = 0; i < 4; ++i)
        program.AddNewSchema();
    program.LightSchema(1)->SetName("rif");
    program.LightSchema(1)->SetDayStart(400);
    TNatureSettings first;
    first.Sun = TSunSetting{52370000, -4900000, -90};
    first.Moon = TMoonSetting{5, 12};
    first.Acclimation = TAcclimationSetting{{2026, 1, 9}, 42, 30};
    program.LightSchema(1)->SetNature(first);
    TNatureSettings second;
    second.Sun = TSunSetting{-33000001, 151000000, 0};
    program.LightSchema(3)->SetNature(second);
    return program;
}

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
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(NatureFile, RoundTripsEverySettingWithItsSlot) {
    const TLightSchemasClass program = ProgramWithSettings();
    TLightSchemasClass read;
    read.FromJSON(program.ToJSON());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        EXPECT_EQ(read.LightSchema(i)->Nature(), program.LightSchema(i)->Nature()) << "slot " << i;
    EXPECT_EQ(read.ToJSON(), program.ToJSON());
}

TEST(NatureFile, AFileWithoutSettingsClearsTheSettingsHeld) {
    TLightSchemasClass plain;
    plain.AddNewSchema();
    TLightSchemasClass read = ProgramWithSettings();
    read.FromJSON(plain.ToJSON());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        EXPECT_TRUE(read.LightSchema(i)->Nature().Empty()) << "slot " << i;
}

// A reader that knows only the schemas, walking the tokens as the program always has: outside
// the reading phase only a member "LightSchemas" (at any depth) counts; inside, object ends
// count slots, an array start goes back to slot 0, and after the tenth object or an array end
// one more token is passed over. It reads names and the day start, enough to see the slots.
struct TPlainReader : nlohmann::json::json_sax_t {
    std::array<std::string, SCHEMACOUNT> Names;
    std::array<int64_t, SCHEMACOUNT> DayStart{};
    bool Reading = false, PassOne = false;
    int Slot = 0;
    std::string Pending;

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
    bool Value(const std::string& text, int64_t number) {
        if (Pending == "Name" && Slot < SCHEMACOUNT) Names[static_cast<size_t>(Slot)] = text;
        if (Pending == "DayStart" && Slot < SCHEMACOUNT) DayStart[static_cast<size_t>(Slot)] = number;
        return Token();
    }
    bool null() override { return Value({}, 0); }
    bool boolean(bool) override { return Value({}, 0); }
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v), v); }
    bool number_unsigned(number_unsigned_t v) override {
        return Value(std::to_string(v), static_cast<int64_t>(v));
    }
    bool number_float(number_float_t, const string_t& s) override { return Value(s, 0); }
    bool string(string_t& s) override { return Value(s, 0); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Token(); }
    bool key(string_t& k) override { return Token(true, k); }
    bool end_object() override {
        if (Reading && !PassOne && Pending.empty()) {
            ++Slot;
            if (Slot > SCHEMACOUNT - 1) return PassOne = true;
            return true;
        }
        return Token();
    }
    bool start_array(std::size_t) override {
        if (Reading && !PassOne && Pending.empty()) return Slot = 0, true;
        return Token();
    }
    bool end_array() override {
        if (Reading && !PassOne && Pending.empty()) return PassOne = true;
        return Token();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }
};

TEST(NatureFile, AReaderThatKnowsOnlyTheSchemasPassesOverTheSettings) {
    const TLightSchemasClass program = ProgramWithSettings();
    const std::string text = program.ToJSON();
    ASSERT_NE(text.find("\"Nature\""), std::string::npos);
    TPlainReader plain;
    ASSERT_TRUE(nlohmann::json::sax_parse(text, &plain));
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        EXPECT_EQ(plain.Names[static_cast<size_t>(i)], program.LightSchema(i)->Name()) << "slot " << i;
        EXPECT_EQ(plain.DayStart[static_cast<size_t>(i)], program.LightSchema(i)->DayStart()) << "slot " << i;
    }
}

struct TBadRow {
    std::string Name;
    std::string Slot;    // the slot's object in "Nature"
    std::string Message; // part of the error text: the member and the value
    TErrorKind Kind;
    friend void PrintTo(const TBadRow& row, std::ostream* os) { *os << row.Name; }
};

class BadSettings : public ::testing::TestWithParam<TBadRow> {};

TEST_P(BadSettings, AreRefusedWithMemberAndValueAndChangeNothing) {
    TLightSchemasClass plain;
    plain.AddNewSchema();
    std::string text = plain.ToJSON();
    text.insert(text.size() - 3, ",\r\n    \"Nature\": {\"2\": " + GetParam().Slot + "}");
    TLightSchemasClass target = ProgramWithSettings();
    const std::string before = target.ToJSON();
    try {
        target.FromJSON(text);
        FAIL() << "no error";
    } catch (const EJSONError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
        const std::string& message = GetParam().Message;
        EXPECT_EQ(e.Value().Kind, GetParam().Kind);
        EXPECT_EQ(e.Value().Member, message.substr(0, message.find(' ')));
        EXPECT_GT(e.Value().Line, 1);
        EXPECT_EQ(e.Value().Slot, -1);
    }
    EXPECT_EQ(target.ToJSON(), before);
}

const std::string Sun = R"("Sun": {"Latitude": 52, "Longitude": 4)";
const std::string Moon = R"("Moon": {"Lamp": 1)";
const std::string Acclimation = R"("Acclimation": {"Start": "2026-01-01", "Days": 10)";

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
                "Nature.2.Moon.Lamp appears twice", TErrorKind::MemberTwice}),
    RowName<TBadRow>);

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
