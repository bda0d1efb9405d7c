// The light program's text: the writer's exact layout and the reader's token rules and errors.
#include "ProgramFile.h"
#include "Errors.h"
#include "LightSchemas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string DefaultObject(const std::string& name) {
    // Each entry is one member line exactly as the writer lays it out for a new schema, in the
    // writer's member order after "Name".
    const char* lines[] = {"\"DayStart\": 480",       "\"DayIntervalDuration\": 50",
                           "\"DayPeakDuration\": 10", "\"DayIntervalL1\": 40",
                           "\"DayIntervalL2\": 42",   "\"DayIntervalL3\": 44",
                           "\"DayIntervalL4\": 46",   "\"DayIntervalL5\": 48",
                           "\"DayPeakL1\": 90",       "\"DayPeakL2\": 92",
                           "\"DayPeakL3\": 94",       "\"DayPeakL4\": 96",
                           "\"DayPeakL5\": 98",       "\"EveningStart\": 1080",
                           "\"EveningL1\": 20",       "\"EveningL2\": 22",
                           "\"EveningL3\": 24",       "\"EveningL4\": 26",
                           "\"EveningL5\": 28",       "\"NightStart\": 1439",
                           "\"NightL1\": 0",          "\"NightL2\": 0",
                           "\"NightL3\": 0",          "\"NightL4\": 0",
                           "\"NightL5\": 0",          "\"ChangeRate\": 20"};
    // Braces are indented 8 spaces and members 12, with CRLF line breaks. "Name" always comes
    // first, so every later member is joined with a leading comma and line break.
    std::string text = "        {\r\n            \"Name\": \"" + name + "\"";
    for (const char* line : lines)
        text += std::string(",\r\n            ") + line;
    return text + "\r\n        }";
}

std::string NewProgramText() {
    // A new program holds ten objects: the first is named "nieuw" and the nine after it have empty
    // names. Objects are separated by a comma and CRLF, and the array closes at an indent of 4.
    std::string text = "{\r\n    \"LightSchemas\": [\r\n" + DefaultObject("nieuw");
    for (int i = 1; i < 10; ++i)
        text += ",\r\n" + DefaultObject("");
    return text + "\r\n    ]\r\n}";
}

// A program whose schema objects hold just the given members.
std::string Program(const std::vector<std::string>& objects) {
    std::string text = "{\"LightSchemas\": [";
    for (size_t i = 0; i < objects.size(); ++i)
        text += (i ? ",{" : "{") + objects[i] + "}";
    return text + "]}";
}

// Only the first names.size() slots get a name; the remaining slots keep their defaults, so tests
// can see whether a read touched them.
TLightSchemasClass Named(const std::vector<std::string>& names) {
    TLightSchemasClass c;
    for (size_t i = 0; i < names.size(); ++i)
        c.LightSchema(static_cast<int32_t>(i))->SetName(names[i]);
    return c;
}

// The value of an integer member by its key, so table rows can name any field.
int32_t Field(const TLightSchemasClass& c, int32_t slot, const std::string& key) {
    // Looks the key up in the shared field table, so a row can name any integer member by its text
    // key.
    for (const auto& f : SchemaIntegerFields())
        if (key == f.Key) return f.Get(*c.LightSchema(slot));
    // An unknown key records a failure but returns 0, so the remaining checks in the row still
    // run.
    ADD_FAILURE() << "no field " << key;
    return 0;
}

template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    // gtest appends this to the test name, so each row's Name must be unique and made only of
    // letters, digits and underscores.
    return info.param.Name;
}

TEST(LightProgramWriter, NewProgramIsWrittenByteExact) {
    TLightSchemasClass c;
    c.AddNewSchema();
    // ToJSON gives exactly the text built above, down to spaces and CRLFs.
    EXPECT_EQ(c.ToJSON(), NewProgramText());
    // The file bytes are the same text behind the three given prefix bytes.
    EXPECT_EQ(LightProgramFileBytes(c), "\xEF\xBB\xBF" + NewProgramText());
}

// ---------------------------------------------------------------- names: escapes and round trip

struct TNameRow {
    std::string Name;
    std::string Value;
    std::string Written;
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TNameRow& row, std::ostream* os) { *os << row.Name; }
};

class LightProgramNames : public ::testing::TestWithParam<TNameRow> {};

TEST_P(LightProgramNames, AreEscapedLikeJsonAndReadBackUnchanged) {
    const TNameRow& row = GetParam();
    TLightSchemasClass c = Named({row.Value});
    const std::string text = c.ToJSON();
    // Searching for the escaped name followed by a comma checks that the name ends exactly there,
    // with more members after it. Only the first 80 characters are printed on failure.
    EXPECT_NE(text.find("\"Name\": \"" + row.Written + "\","), std::string::npos) << text.substr(0, 80);
    TLightSchemasClass back;
    // Reading the written text back must undo every escape and yield the original bytes.
    back.FromJSON(text);
    EXPECT_EQ(back.LightSchema(0)->Name(), row.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LightProgramNames,
    ::testing::Values(TNameRow{"QuoteAndBackslash", "a\"b\\c", "a\\\"b\\\\c"},
                      TNameRow{"ShortEscapes", "\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
                      TNameRow{"OtherC0AsUpperCaseU", std::string("\x01\x1F", 2), "\\u0001\\u001F"},
                      TNameRow{"LineAndParagraphSeparators", "x\xC2\x85y\xE2\x80\xA8z\xE2\x80\xA9",
                               "x\\u0085y\\u2028z\\u2029"},
                      TNameRow{"Utf8AndDelStayAsTheyAre", "z\xC3\xBCr/\x7F", "z\xC3\xBCr/\x7F"}),
    RowName<TNameRow>);

// ---------------------------------------------------------------- reader: token rules

TEST(LightProgramReader, ReadsSlotsInOrderAndKeepsWhatIsMissing) {
    // Slots 3 and 4 get no object in the text below, so their names D and E must survive the read.
    TLightSchemasClass c = Named({"A", "B", "C", "D", "E"});
    // Slot 1's object has no ChangeRate, so this 33 must remain afterwards.
    c.LightSchema(1)->SetChangeRate(33);
    // Each object fills the slot at its own index, and members may come in any order (ChangeRate
    // before Name in the third object).
    c.FromJSON(Program({R"("Name":"x","DayStart":1)", R"("DayStart":2)", R"("ChangeRate":5,"Name":"z")"}));
    EXPECT_EQ(c.LightSchema(0)->Name(), "x");
    EXPECT_EQ(c.LightSchema(0)->DayStart(), 1);
    EXPECT_EQ(c.LightSchema(1)->Name(), "B") << "a missing member keeps its value";
    EXPECT_EQ(c.LightSchema(1)->DayStart(), 2);
    EXPECT_EQ(c.LightSchema(1)->ChangeRate(), 33);
    EXPECT_EQ(c.LightSchema(2)->Name(), "z");
    EXPECT_EQ(c.LightSchema(2)->ChangeRate(), 5);
    EXPECT_EQ(c.LightSchema(3)->Name(), "D");
    EXPECT_EQ(c.LightSchema(4)->Name(), "E");
}

// The integer expected in one slot's member, looked up through Field by key.
struct TIntExpect {
    int32_t Slot;
    std::string Key;
    int32_t Value;
};
// One token-rule case: the text to read, the integers expected afterwards and the expected names
// as (slot, name) pairs.
struct TTokenRow {
    std::string Name;
    std::string Text;
    std::vector<TIntExpect> Ints;
    std::vector<std::pair<int32_t, std::string>> Names;
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TTokenRow& row, std::ostream* os) { *os << row.Name; }
};

class LightProgramTokenRules : public ::testing::TestWithParam<TTokenRow> {};

TEST_P(LightProgramTokenRules, AreFollowed) {
    const TTokenRow& row = GetParam();
    TLightSchemasClass s;
    // Every row here must read without throwing; the error rows are in LightProgramReaderErrors.
    ASSERT_NO_THROW(s.FromJSON(row.Text));
    for (const auto& e : row.Ints)
        EXPECT_EQ(Field(s, e.Slot, e.Key), e.Value) << "slot " << e.Slot << " " << e.Key;
    for (const auto& [slot, name] : row.Names)
        EXPECT_EQ(s.LightSchema(slot)->Name(), name) << "slot " << slot;
}

std::vector<TTokenRow> TokenRows() {
    // Twelve objects with DayStart 100 to 111; only slots 0 to 9 are checked, with 100 and 109.
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("\"DayStart\":" + std::to_string(100 + i));
    // Keys match only with exact case, so daystart and DAYSTART leave the default 480. Quoted
    // integers are parsed, while null and "" read as 0. After a nested object, the following
    // members land in the next slot. After a nested array, the third object is not read and slot 2
    // keeps 480. Numbers, booleans and null become names as their text, keeping "1.50" as written,
    // with null giving "". Members outside the LightSchemas array are passed over. Empty-named
    // slots are kept as read, with no gap closing.
    return {
        {"TwelveObjectsOnlyTenRead", Program(twelve), {{0, "DayStart", 100}, {9, "DayStart", 109}}, {}},
        {"KeyCaseMatters",
         Program({R"("daystart":1,"DAYSTART":2,"Name":"ok")"}),
         {{0, "DayStart", 480}},
         {{0, "ok"}}},
        {"StringAndNullIntegers",
         Program({R"("DayStart":"17")", R"("DayStart":null)", R"("DayStart":"-5")", R"("DayStart":"")"}),
         {{0, "DayStart", 17}, {1, "DayStart", 0}, {2, "DayStart", -5}, {3, "DayStart", 0}},
         {}},
        {"NestedObjectMovesTheRestToTheNextSlot",
         Program({R"("DayStart":1,"Extra":{"a":1},"NightStart":2)"}),
         {{0, "DayStart", 1}, {0, "NightStart", 1439}, {1, "NightStart", 2}},
         {}},
        {"NestedArrayRestartsAtSlot0AndEndsThePhase",
         Program({R"("DayStart":1)", R"("DayStart":2,"Extra":[3],"ChangeRate":7)", R"("DayStart":9)"}),
         {{0, "DayStart", 1}, {1, "DayStart", 2}, {2, "DayStart", 480}},
         {}},
        {"LightSchemasAtAnyDepth",
         R"({"outer":{"LightSchemas":[{"DayStart":3}]}})",
         {{0, "DayStart", 3}},
         {}},
        {"MembersOutsideThePhaseIgnored",
         R"({"DayStart":5,"Name":"q","LightSchemas":[{"DayStart":6}]})",
         {{0, "DayStart", 6}},
         {{0, ""}}},
        {"NamesFromNumbersBooleansAndNull",
         Program({R"("Name":12)", R"("Name":true)", R"("Name":1.50)", R"("Name":null)"}),
         {},
         {{0, "12"}, {1, "true"}, {2, "1.50"}, {3, ""}}},
        {"EmptyTextChangesNothing", "", {{0, "DayStart", 480}}, {{0, ""}}},
        {"WhiteSpaceOnlyChangesNothing", " \r\n\t ", {{0, "DayStart", 480}}, {}},
        {"MemberAfterTheArrayPassedOver",
         R"({"LightSchemas":[{"DayStart":4}],"Name":"n"})",
         {{0, "DayStart", 4}},
         {{0, ""}}},
        {"BrokenRunReadAsItStands",
         Program({R"("Name":"")", R"("Name":"")", R"("Name":"")", R"("Name":"drie")"}),
         {},
         {{2, ""}, {3, "drie"}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, LightProgramTokenRules, ::testing::ValuesIn(TokenRows()), RowName<TTokenRow>);

// ---------------------------------------------------------------- reader: errors

// What the error value says, beside its English text.
struct TFault {
    // Kind, line and column must always match. Member and Slot default to empty and -1 for faults
    // such as syntax errors or NUL bytes that are not tied to a schema member.
    TErrorKind Kind;
    int64_t Line;
    int64_t Column;
    std::string Member = {};
    int32_t Slot = -1;
};

void ExpectFault(const TErrorValue& v, const TFault& f) {
    EXPECT_EQ(v.Kind, f.Kind);
    EXPECT_EQ(v.Line, f.Line);
    EXPECT_EQ(v.Column, f.Column);
    EXPECT_EQ(v.Member, f.Member);
    EXPECT_EQ(v.Slot, f.Slot);
}

struct TErrorRow {
    std::string Name;
    std::string Text;
    std::vector<std::string> MessageParts;
    TFault Fault;
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TErrorRow& row, std::ostream* os) { *os << row.Name; }
};

class LightProgramReaderErrors : public ::testing::TestWithParam<TErrorRow> {};

// The collection is given names and a changed DayStart before reading, so a partly applied read
// would show up in the final ToJSON comparison.
TEST_P(LightProgramReaderErrors, NameTheFaultAndLeaveTheCollectionUntouched) {
    const TErrorRow& row = GetParam();
    TLightSchemasClass s = Named({"A", "B"});
    s.LightSchema(0)->SetDayStart(7);
    const std::string before = s.ToJSON();
    try {
        s.FromJSON(row.Text);
        // Reached only if FromJSON returned normally; every row here must throw EJSONError.
        ADD_FAILURE() << "no error";
    } catch (const EJSONError& e) {
        for (const auto& part : row.MessageParts)
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what() << "\nlacks: " << part;
        ExpectFault(e.Value(), row.Fault);
        // Text read straight from memory carries no file path; the file tests below check that
        // path.
        EXPECT_EQ(e.Value().Path, "");
    }
    // A failed read must leave the collection byte-for-byte as it was.
    EXPECT_EQ(s.ToJSON(), before);
}

// A 1000-character value; the message must quote only its first 40 characters followed by "...".
const std::string LongText(1000, 'x');

// For string values the column lies just past the closing quote: `"12a"` spans columns 31 to 35,
// giving 36, and the long value ends at 1032, giving 1033. In TrailingGarbage the x comes after 35
// characters and a space, giving column 37. In NulThenGarbage the program is 34 characters long,
// so the NUL is at column 35. Inside the name `"a\0b"` the NUL falls at column 29. A syntax error
// that comes before a NUL is still reported as a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Rows, LightProgramReaderErrors,
    ::testing::Values(
        TErrorRow{"Fraction",
                  Program({R"("DayStart":1)", R"("DayStart":480.5)"}),
                  {"\"DayStart\"", "480.5", "slot 1", "line 1"},
                  {TErrorKind::NotAnInteger, 1, 52, "DayStart", 1}},
        TErrorRow{"StringNotAnInteger",
                  Program({R"("DayStart":"12a")"}),
                  {"\"DayStart\"", "12a"},
                  {TErrorKind::NotAnInteger, 1, 36, "DayStart", 0}},
        TErrorRow{"Boolean",
                  Program({R"("ChangeRate":true)"}),
                  {"\"ChangeRate\"", "true"},
                  {TErrorKind::NotAnInteger, 1, 37, "ChangeRate", 0}},
        TErrorRow{"ArrayForInteger",
                  Program({R"("ChangeRate":[1])"}),
                  {"\"ChangeRate\"", "array"},
                  {TErrorKind::NotAnInteger, 1, 34, "ChangeRate", 0}},
        TErrorRow{"ObjectForName",
                  Program({R"("Name":{"a":1})"}),
                  {"\"Name\"", "object"},
                  {TErrorKind::NotText, 1, 28, "Name", 0}},
        TErrorRow{"AboveInt32",
                  Program({R"("DayStart":2147483648)"}),
                  {"\"DayStart\"", "32-bit"},
                  {TErrorKind::OutsideInt32, 1, 42, "DayStart", 0}},
        TErrorRow{"BelowInt32",
                  Program({R"("DayStart":-2147483649)"}),
                  {"\"DayStart\"", "32-bit"},
                  {TErrorKind::OutsideInt32, 1, 43, "DayStart", 0}},
        TErrorRow{"StringAboveInt32",
                  Program({R"("DayStart":"99999999999")"}),
                  {"\"DayStart\"", "32-bit"},
                  {TErrorKind::OutsideInt32, 1, 44, "DayStart", 0}},
        TErrorRow{"BeyondSixtyFourBits",
                  Program({R"("DayStart":123456789012345678901234567890)"}),
                  {"\"DayStart\"", "32-bit"},
                  {TErrorKind::OutsideInt32, 1, 62, "DayStart", 0}},
        TErrorRow{"Exponent",
                  Program({R"("DayStart":1e3)"}),
                  {"\"DayStart\""},
                  {TErrorKind::NotAnInteger, 1, 35, "DayStart", 0}},
        TErrorRow{"TrailingComma",
                  "{\"LightSchemas\": [{\"DayStart\": 1,}]}",
                  {"line 1"},
                  {TErrorKind::InvalidJson, 1, 34}},
        TErrorRow{"SingleQuotes",
                  "{\"LightSchemas\": [{'DayStart': 1}]}",
                  {"Invalid JSON"},
                  {TErrorKind::InvalidJson, 1, 20}},
        TErrorRow{
            "Comment", "// note\n{\"LightSchemas\": []}", {"Invalid JSON"}, {TErrorKind::InvalidJson, 1, 1}},
        TErrorRow{"TrailingGarbage",
                  "{\"LightSchemas\": [{\"DayStart\": 1}]} x",
                  {"Invalid JSON"},
                  {TErrorKind::InvalidJson, 1, 37}},
        TErrorRow{"PlaceOnALaterLine",
                  "{\"LightSchemas\": [\n{\"DayStart\":\n\"x\"}]}",
                  {"line 3"},
                  {TErrorKind::NotAnInteger, 3, 4, "DayStart", 0}},
        // The JSON lexer stops at a NUL byte as at the end of the text; the reader must not.
        TErrorRow{"NulThenGarbage",
                  Program({R"("DayStart":1)"}) + std::string("\0garbage", 8),
                  {"NUL byte", "line 1, column 35"},
                  {TErrorKind::NulByte, 1, 35}},
        TErrorRow{"NulAfterALineBreak",
                  Program({R"("DayStart":1)"}) + std::string("\r\n\0", 3),
                  {"NUL byte", "line 2, column 1"},
                  {TErrorKind::NulByte, 2, 1}},
        TErrorRow{
            "NulOnly", std::string(1, '\0'), {"NUL byte", "line 1, column 1"}, {TErrorKind::NulByte, 1, 1}},
        TErrorRow{"NulInsideAString",
                  Program({std::string("\"Name\":\"a\0b\"", 12)}),
                  {"NUL byte"},
                  {TErrorKind::NulByte, 1, 29}},
        TErrorRow{"SyntaxErrorBeforeANul",
                  std::string("{\"LightSchemas\": ]\0", 19),
                  {"Invalid JSON", "']'"},
                  {TErrorKind::InvalidJson, 1, 18}},
        TErrorRow{"LongValueQuotedShort",
                  Program({"\"DayStart\":\"" + LongText + "\""}),
                  {"\"" + std::string(40, 'x') + "...\""},
                  {TErrorKind::NotAnInteger, 1, 1033, "DayStart", 0}}),
    RowName<TErrorRow>);

// ---------------------------------------------------------------- the fixture files

std::string DataFile(const std::string& name) {
    // The fixture directory comes from the LX751_TEST_DATA macro, so these tests depend on that
    // compile definition.
    return std::string(LX751_TEST_DATA) + "/" + name;
}

TEST(LightProgramFixtures, HandEditedFileFillsTheFirstSlotsAndKeepsTheRest) {
    // Slot 1's DayStart is set to 123 and slots 3 and 4 are named D and E, so the test can show
    // what the file leaves alone.
    TLightSchemasClass c = Named({"A", "B", "C", "D", "E"});
    c.LightSchema(1)->SetDayStart(123);
    LoadLightProgramFile(c, DataFile("hand-edited.lx751"));
    EXPECT_EQ(c.LightSchema(0)->Name(), "Dag");
    EXPECT_EQ(c.LightSchema(0)->DayStart(), 420);
    EXPECT_EQ(c.LightSchema(0)->NightStart(), 1320);
    EXPECT_EQ(c.LightSchema(0)->ChangeRate(), 15);
    EXPECT_EQ(c.LightSchema(1)->Name(), "K\xC3\xBCste");
    EXPECT_EQ(c.LightSchema(1)->ChangeRate(), 5);
    EXPECT_EQ(c.LightSchema(1)->EveningStart(), 0) << "null reads as 0";
    EXPECT_EQ(c.LightSchema(1)->DayStart(), 123) << "a missing member keeps its value";
    EXPECT_EQ(c.LightSchema(2)->Name(), "q\"uote");
    EXPECT_EQ(c.LightSchema(3)->Name(), "D");
    EXPECT_EQ(c.LightSchema(4)->Name(), "E");
}

// Window and lx751ctl open through this one function, so both see the same slots.
TEST(LightProgramFixtures, OpeningClosesGapsBetweenNamedSlotsAndSaysWhatMoved) {
    // Unlike LoadLightProgramFile, this call also moves named slots down over empty ones and
    // returns what it moved.
    TLightSchemasClass c;
    const TClosedGaps gaps = OpenLightProgramFile(c, DataFile("gap-and-nul-name.lx751"));
    // The length-7 string keeps the bytes after the NUL, so the name must not be cut at NUL.
    EXPECT_EQ(c.LightSchema(0)->Name(), std::string("nul\0cut", 7)) << "the name is kept whole";
    EXPECT_EQ(c.LightSchema(1)->Name(), "first");
    EXPECT_EQ(c.LightSchema(2)->Name(), "third");
    EXPECT_FALSE(c.LightSchema(3)->IsValid());
    // Exactly one move is expected, from slot 3 to slot 2, leaving slot 3 invalid afterwards.
    EXPECT_EQ(gaps.FreeSlots, std::vector<int32_t>{2});
    ASSERT_EQ(gaps.Moves.size(), 1u);
    EXPECT_EQ(gaps.Moves[0].From, 3);
    EXPECT_EQ(gaps.Moves[0].To, 2);

    // An unbroken file moves nothing.
    TLightSchemasClass d;
    // A file with no gaps reports no moves and no free slots.
    EXPECT_FALSE(OpenLightProgramFile(d, DataFile("hand-edited.lx751")).Any());
}

struct TBrokenFileRow {
    std::string Name;
    std::string File;
    bool FileError; // EFileError (cannot be decoded) rather than EJSONError (cannot be parsed)
    std::vector<std::string> MessageParts;
    TErrorKind Kind;
    int64_t Line; // 0: not a place in the text
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TBrokenFileRow& row, std::ostream* os) { *os << row.Name; }
};

class LightProgramBrokenFiles : public ::testing::TestWithParam<TBrokenFileRow> {};

// The names in the first two slots make any partial load visible in the final ToJSON comparison.
TEST_P(LightProgramBrokenFiles, FailWithPathAndCauseAndChangeNothing) {
    const TBrokenFileRow& row = GetParam();
    TLightSchemasClass c = Named({"keep", "this"});
    const std::string before = c.ToJSON();
    // Declared outside the try, so if no error is thrown the empty message also fails the path
    // check below.
    std::string message;
    try {
        LoadLightProgramFile(c, DataFile(row.File));
        ADD_FAILURE() << "opened";
    } catch (const EValueError& e) {
        EXPECT_EQ(dynamic_cast<const EFileError*>(&e) != nullptr, row.FileError) << e.what();
        EXPECT_EQ(dynamic_cast<const EJSONError*>(&e) == nullptr, row.FileError) << e.what();
        message = e.what();
        EXPECT_EQ(e.Value().Kind, row.Kind);
        // File errors carry the full fixture path, unlike the empty Path of text read from memory.
        EXPECT_EQ(e.Value().Path, DataFile(row.File));
        EXPECT_EQ(e.Value().Line, row.Line);
    }
    EXPECT_NE(message.find(DataFile(row.File)), std::string::npos) << message;
    for (const auto& part : row.MessageParts)
        EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
    // A failed load changes nothing, whether it fails while decoding or while parsing.
    EXPECT_EQ(c.ToJSON(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LightProgramBrokenFiles,
    ::testing::Values(
        TBrokenFileRow{"Truncated",
                       "truncated.lx751",
                       false,
                       {"Invalid JSON", "end of input"},
                       TErrorKind::InvalidJson,
                       11},
        TBrokenFileRow{"Fraction",
                       "fraction.lx751",
                       false,
                       {"line 5", "\"DayStart\"", "480.5", "slot 0"},
                       TErrorKind::NotAnInteger,
                       5},
        TBrokenFileRow{"Utf16", "utf16.lx751", true, {"not valid UTF-8", "byte 1"}, TErrorKind::NotUtf8, 0},
        TBrokenFileRow{
            "Latin1", "latin1.lx751", true, {"not valid UTF-8", "byte 30"}, TErrorKind::NotUtf8, 0},
        TBrokenFileRow{"NulThenGarbage",
                       "nul-then-garbage.lx751",
                       false,
                       {"NUL byte", "line 2, column 1"},
                       TErrorKind::NulByte,
                       2},
        TBrokenFileRow{"NameIsAnObject",
                       "name-object.lx751",
                       false,
                       {"line 2", "\"Name\" must be text"},
                       TErrorKind::NotText,
                       2},
        TBrokenFileRow{"HugeInteger",
                       "huge-integer.lx751",
                       false,
                       {"line 3", "\"DayStart\"", "32-bit"},
                       TErrorKind::OutsideInt32,
                       3},
        TBrokenFileRow{"TwoDocuments",
                       "two-documents.lx751",
                       false,
                       {"Invalid JSON", "line 2"},
                       TErrorKind::InvalidJson,
                       2}),
    RowName<TBrokenFileRow>);

TEST(SingleSchemaText, RoundTripsParametersAndPattern) {
    // ChangeRate is set to 7, different from the default of 20, so that the round trip has
    // something to carry.
    TLightSettingsClass s;
    s.SetChangeRate(7);
    s.BuildLightPattern();
    const std::string text = s.AsJSON();
    // rfind with position 0 tests that the text starts with this: a single schema is a top-level
    // object that opens with DayStart at an indent of 4.
    EXPECT_EQ(text.rfind("{\r\n    \"DayStart\": 480,\r\n", 0), 0u);
    EXPECT_NE(text.find("\"LightPattern\": [\r\n        {\r\n            \"Time\": 0,\r\n"),
              std::string::npos);
    TLightSettingsClass back;
    back.SetName("kept");
    // SetAsJSON reads the parameters and pattern but not the name, so "kept" must remain.
    back.SetAsJSON(text);
    EXPECT_EQ(back.ChangeRate(), 7);
    EXPECT_EQ(back.LightPattern(), s.LightPattern());
    EXPECT_EQ(back.Name(), "kept");

    TLightSettingsClass bad;
    const TLightPattern before = bad.LightPattern();
    // Time 1440 is out of range, so the whole text is rejected, including the valid ChangeRate of
    // 3 that comes before it.
    EXPECT_THROW(bad.SetAsJSON(R"({"ChangeRate":3,"LightPattern":[{"Time":1440,"L1":5}]})"), ERangeError);
    // Still the default of 20: nothing from the rejected text was applied.
    EXPECT_EQ(bad.ChangeRate(), 20);
    EXPECT_EQ(bad.LightPattern(), before);
}

} // namespace
