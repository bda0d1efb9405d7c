#include "ProgramFile.h"
#include "Errors.h"
#include "LightSchemas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string DefaultObject(const std::string& name) {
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
    std::string text = "        {\r\n            \"Name\": \"" + name + "\"";
    for (const char* line : lines)
        text += std::string(",\r\n            ") + line;
    return text + "\r\n        }";
}

std::string NewProgramText() {
    std::string text = "{\r\n    \"LightSchemas\": [\r\n" + DefaultObject("nieuw");
    for (int i = 1; i < 10; ++i)
        text += ",\r\n" + DefaultObject("");
    return text + "\r\n    ]\r\n}";
}

// A schema object holding just the given members.
std::string Program(const std::vector<std::string>& objects) {
    std::string text = "{\"LightSchemas\": [";
    for (size_t i = 0; i < objects.size(); ++i)
        text += (i ? ",{" : "{") + objects[i] + "}";
    return text + "]}";
}

TLightSchemasClass Named(const std::vector<std::string>& names) {
    TLightSchemasClass c;
    for (size_t i = 0; i < names.size(); ++i)
        c.LightSchema(static_cast<int32_t>(i))->SetName(names[i]);
    return c;
}

class TempDir {
  public:
    TempDir() {
        fPath = fs::temp_directory_path() /
                ("lx751-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fPath);
        fs::create_directories(fPath);
    }
    ~TempDir() { fs::remove_all(fPath); }
    fs::path operator/(const std::string& name) const { return fPath / name; }
    size_t Count() const { return static_cast<size_t>(std::distance(fs::directory_iterator(fPath), {})); }

  private:
    fs::path fPath;
};

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(LightProgramWriter, NewProgramIsWrittenByteExact) {
    TLightSchemasClass c;
    c.AddNewSchema();
    EXPECT_EQ(c.ToJSON(), NewProgramText());
    EXPECT_EQ(LightProgramFileBytes(c), "\xEF\xBB\xBF" + NewProgramText());
}

TEST(LightProgramWriter, NamesAreEscapedLikeJsonAndOtherwiseKeptAsUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("\x01\x1F", 2), "\\u0001\\u001F"},
        {"x\xC2\x85y\xE2\x80\xA8z\xE2\x80\xA9", "x\\u0085y\\u2028z\\u2029"},
        {"z\xC3\xBCr/\x7F", "z\xC3\xBCr/\x7F"},
    };
    for (const auto& [name, written] : cases) {
        TLightSchemasClass c = Named({name});
        const std::string text = c.ToJSON();
        EXPECT_NE(text.find("\"Name\": \"" + written + "\","), std::string::npos) << written;
        TLightSchemasClass back;
        back.FromJSON(text);
        EXPECT_EQ(back.LightSchema(0)->Name(), name);
    }
}

TEST(LightProgramReader, ReadsSlotsInOrderAndKeepsWhatIsMissing) {
    TLightSchemasClass c = Named({"A", "B", "C", "D", "E"});
    c.LightSchema(1)->SetChangeRate(33);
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

TEST(LightProgramReader, TokenRules) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<std::pair<int32_t, int32_t>> DayStarts; // slot -> expected DayStart
        std::vector<std::pair<int32_t, std::string>> Names;
    };
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("\"DayStart\":" + std::to_string(100 + i));
    const TCase cases[] = {
        {"twelve objects: the first ten are read", Program(twelve), {{0, 100}, {9, 109}}, {}},
        {"key case differs: ignored",
         Program({R"("daystart":1,"DAYSTART":2,"Name":"ok")"}),
         {{0, 480}},
         {{0, "ok"}}},
        {"string and null integers",
         Program({R"("DayStart":"17")", R"("DayStart":null)", R"("DayStart":"-5")", R"("DayStart":"")"}),
         {{0, 17}, {1, 0}, {2, -5}, {3, 0}},
         {}},
        {"nested object moves the rest to the next slot",
         Program({R"("DayStart":1,"Extra":{"a":1},"NightStart":2)"}),
         {{0, 1}},
         {}},
        {"nested array restarts at slot 0 and ends the phase",
         Program({R"("DayStart":1)", R"("DayStart":2,"Extra":[3],"ChangeRate":7)", R"("DayStart":9)"}),
         {{0, 1}, {1, 2}, {2, 480}},
         {}},
        {"LightSchemas at any depth", R"({"outer":{"LightSchemas":[{"DayStart":3}]}})", {{0, 3}}, {}},
        {"members outside the phase are ignored",
         R"({"DayStart":5,"Name":"q","LightSchemas":[{"DayStart":6}]})",
         {{0, 6}},
         {{0, ""}}},
        {"names from numbers, Booleans and null",
         Program({R"("Name":12)", R"("Name":true)", R"("Name":1.50)", R"("Name":null)"}),
         {},
         {{0, "12"}, {1, "true"}, {2, "1.50"}, {3, ""}}},
        {"empty text changes nothing", "", {{0, 480}}, {{0, ""}}},
        {"white space only changes nothing", " \r\n\t ", {{0, 480}}, {}},
        {"another member after the array is passed over",
         R"({"LightSchemas":[{"DayStart":4}],"Name":"n"})",
         {{0, 4}},
         {{0, ""}}},
    };
    for (const auto& c : cases) {
        TLightSchemasClass s;
        ASSERT_NO_THROW(s.FromJSON(c.Text)) << c.Name;
        for (const auto& [slot, value] : c.DayStarts)
            EXPECT_EQ(s.LightSchema(slot)->DayStart(), value) << c.Name;
        for (const auto& [slot, value] : c.Names)
            EXPECT_EQ(s.LightSchema(slot)->Name(), value) << c.Name;
    }
    // The nested object counted as the end of slot 0: NightStart went to slot 1.
    TLightSchemasClass s;
    s.FromJSON(Program({R"("DayStart":1,"Extra":{"a":1},"NightStart":2)"}));
    EXPECT_EQ(s.LightSchema(0)->NightStart(), 1439);
    EXPECT_EQ(s.LightSchema(1)->NightStart(), 2);
    // A broken run is read as it stands.
    s.FromJSON(Program({R"("Name":"")", R"("Name":"")", R"("Name":"")", R"("Name":"drie")"}));
    EXPECT_FALSE(s.LightSchema(2)->IsValid());
    EXPECT_EQ(s.LightSchema(3)->Name(), "drie");
}

TEST(LightProgramReader, ErrorsNameTheFaultAndLeaveTheCollectionUntouched) {
    struct TCase {
        std::string Text;
        std::vector<std::string> MessageParts;
    };
    const TCase cases[] = {
        {Program({R"("DayStart":1)", R"("DayStart":480.5)"}), {"\"DayStart\"", "480.5", "slot 1", "line 1"}},
        {Program({R"("DayStart":"12a")"}), {"\"DayStart\"", "12a"}},
        {Program({R"("ChangeRate":true)"}), {"\"ChangeRate\"", "true"}},
        {Program({R"("ChangeRate":[1])"}), {"\"ChangeRate\"", "array"}},
        {Program({R"("Name":{"a":1})"}), {"\"Name\"", "object"}},
        {Program({R"("DayStart":2147483648)"}), {"\"DayStart\"", "32-bit"}},
        {Program({R"("DayStart":-2147483649)"}), {"\"DayStart\"", "32-bit"}},
        {Program({R"("DayStart":"99999999999")"}), {"\"DayStart\"", "32-bit"}},
        {Program({R"("DayStart":123456789012345678901234567890)"}), {"\"DayStart\"", "32-bit"}},
        {Program({R"("DayStart":1e3)"}), {"\"DayStart\""}},
        {"{\"LightSchemas\": [{\"DayStart\": 1,}]}", {"line 1"}},        // trailing comma
        {"{\"LightSchemas\": [{'DayStart': 1}]}", {"Invalid JSON"}},     // single quotes
        {"// note\n{\"LightSchemas\": []}", {"Invalid JSON"}},           // comment
        {"{\"LightSchemas\": [{\"DayStart\": 1}]} x", {"Invalid JSON"}}, // trailing garbage
        {"{\"LightSchemas\": [\n{\"DayStart\":\n\"x\"}]}", {"line 3"}},
    };
    for (const auto& c : cases) {
        TLightSchemasClass s = Named({"A", "B"});
        s.LightSchema(0)->SetDayStart(7);
        const std::string before = s.ToJSON();
        try {
            s.FromJSON(c.Text);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EJSONError& e) {
            for (const auto& part : c.MessageParts)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                    << e.what() << " lacks " << part;
        }
        EXPECT_EQ(s.ToJSON(), before) << c.Text;
    }
}

TEST(LightProgramFile, SaveAndOpenRestoreEveryNameAndParameter) {
    TempDir dir;
    TLightSchemasClass c;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        auto& s = *c.LightSchema(i);
        s.SetName(i % 3 ? "s\xC3\xA9" + std::to_string(i) : "q\"" + std::to_string(i));
        int32_t v = i * 1000 - 4000;
        for (const auto& f : SchemaIntegerFields())
            f.Set(s, v++);
    }
    c.LightSchema(2)->SetEveningStart(2520);
    c.LightSchema(3)->SetDayStart(INT32_MIN);
    c.LightSchema(4)->SetChangeRate(INT32_MAX);
    SaveLightProgramFile(c, dir / "p.lx751");
    TLightSchemasClass back;
    LoadLightProgramFile(back, dir / "p.lx751");
    EXPECT_EQ(back.ToJSON(), c.ToJSON());
    EXPECT_EQ(back.LightSchema(2)->EveningStart(), 2520);
}

TEST(LightProgramFile, OpeningDecodesUtf8WithOrWithoutByteOrderMark) {
    TempDir dir;
    const std::string text = Program({"\"Name\":\"m\xC3\xA4n\""});
    WriteBytes(dir / "bom.lx751", "\xEF\xBB\xBF" + text);
    WriteBytes(dir / "plain.lx751", text);
    for (const char* name : {"bom.lx751", "plain.lx751"}) {
        TLightSchemasClass c;
        LoadLightProgramFile(c, dir / name);
        EXPECT_EQ(c.LightSchema(0)->Name(), "m\xC3\xA4n") << name;
    }
}

TEST(LightProgramFile, BadFilesFailWithTheirPathAndChangeNothing) {
    TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"utf16.lx751", std::string("\xFF\xFE{\0\"\0", 6)},
        {"latin1.lx751", "{\"LightSchemas\":[{\"Name\":\"m\xE4n\"}]}"},
        {"overlong.lx751", "{\"LightSchemas\":[{\"Name\":\"\xC0\xAF\"}]}"},
        {"surrogate.lx751", "{\"LightSchemas\":[{\"Name\":\"\xED\xA0\x80\"}]}"},
        {"broken.lx751", "{\"LightSchemas\":[{\"Name\":\"a\",\"DayStart\":1.5}]}"},
    };
    for (const auto& [name, bytes] : cases) {
        WriteBytes(dir / name, bytes);
        TLightSchemasClass c = Named({"keep"});
        try {
            LoadLightProgramFile(c, dir / name);
            ADD_FAILURE() << name << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_EQ(c.LightSchema(0)->Name(), "keep") << name;
    }
    TLightSchemasClass c;
    EXPECT_THROW(LoadLightProgramFile(c, dir / "missing.lx751"), EFileError);
}

TEST(LightProgramFile, SavingIsAtomic) {
    TempDir dir;
    TLightSchemasClass c = Named({"A"});
    // Replacing an existing file keeps its permissions and leaves no temporary file behind.
    WriteBytes(dir / "p.lx751", "old");
    fs::permissions(dir / "p.lx751", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveLightProgramFile(c, dir / "p.lx751");
    EXPECT_EQ(ReadFileBytes(dir / "p.lx751"), LightProgramFileBytes(c));
    EXPECT_EQ(fs::status(dir / "p.lx751").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.Count(), 1u);

    // A save that cannot complete names the path and leaves the target as it was.
    fs::create_directory(dir / "folder.lx751");
    WriteBytes(dir / "folder.lx751" / "inside", "x");
    try {
        SaveLightProgramFile(c, dir / "folder.lx751");
        ADD_FAILURE() << "saved over a folder";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("folder.lx751"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.lx751"));
    EXPECT_EQ(dir.Count(), 2u) << "no temporary file may stay behind";
    EXPECT_THROW(SaveLightProgramFile(c, dir / "no-such-folder" / "p.lx751"), EFileError);

    // Saving through a link writes the linked file and keeps the link.
    fs::create_symlink(dir / "p.lx751", dir / "link.lx751");
    c.LightSchema(0)->SetName("B");
    SaveLightProgramFile(c, dir / "link.lx751");
    EXPECT_TRUE(fs::is_symlink(dir / "link.lx751"));
    EXPECT_EQ(ReadFileBytes(dir / "p.lx751"), LightProgramFileBytes(c));
}

TEST(SingleSchemaText, RoundTripsParametersAndPattern) {
    TLightSettingsClass s;
    s.SetChangeRate(7);
    s.BuildLightPattern();
    const std::string text = s.AsJSON();
    EXPECT_EQ(text.rfind("{\r\n    \"DayStart\": 480,\r\n", 0), 0u);
    EXPECT_NE(text.find("\"LightPattern\": [\r\n        {\r\n            \"Time\": 0,\r\n"),
              std::string::npos);
    TLightSettingsClass back;
    back.SetName("kept");
    back.SetAsJSON(text);
    EXPECT_EQ(back.ChangeRate(), 7);
    EXPECT_EQ(back.LightPattern(), s.LightPattern());
    EXPECT_EQ(back.Name(), "kept");

    TLightSettingsClass bad;
    const TLightPattern before = bad.LightPattern();
    EXPECT_THROW(bad.SetAsJSON(R"({"ChangeRate":3,"LightPattern":[{"Time":1440,"L1":5}]})"), ERangeError);
    EXPECT_EQ(bad.ChangeRate(), 20);
    EXPECT_EQ(bad.LightPattern(), before);
}

} // namespace
