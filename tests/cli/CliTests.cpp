// lx751ctl in-process: terminal escaping, write failures at any byte, and argument errors found
// before any event loop starts.
#include "../TimeZoneGuard.h"
#include "Cli.h"
#include "Output.h"

#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Uses the row's Name as the test-name suffix. Every table's names must therefore be unique and
// use only letters, digits and underscores, as GoogleTest requires of parameter names.
template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

// ---------------------------------------------------------------- terminal text

struct TEscapeRow {
    // Name labels the case, Text is the input given to TerminalText, and Shown is the exact text
    // it must return.
    std::string Name;
    std::string Text;
    std::string Shown;
    // Printing only the name keeps GoogleTest's failure messages readable instead of dumping the
    // row's raw bytes.
    friend void PrintTo(const TEscapeRow& row, std::ostream* os) { *os << row.Name; }
};

class TerminalTextRows : public ::testing::TestWithParam<TEscapeRow> {};

TEST_P(TerminalTextRows, ShowsControlsAndBadBytesEscaped) {
    // Compares the whole result, so the row fails on any byte that is escaped but should stay, or
    // kept but should be escaped.
    EXPECT_EQ(TerminalText(GetParam().Text), GetParam().Shown);
}

// Some inputs are split into adjacent literals because a C++ \x escape keeps consuming hex digits:
// "\x9B2J" would read as one oversized escape, so "2J" and "31m" stand apart. The NUL row passes
// an explicit length of 5, because the C-string constructor would stop at the zero byte. The two
// rows starting with \xC2 mark a boundary: one two-byte character is escaped byte by byte, the
// other passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, TerminalTextRows,
    ::testing::Values(TEscapeRow{"PlainTextUnchanged", "Dag 1 (avond)", "Dag 1 (avond)"},
                      TEscapeRow{"Utf8LettersUnchanged", "K\xC3\xBCste \xE2\x98\x80",
                                 "K\xC3\xBCste \xE2\x98\x80"},
                      TEscapeRow{"TitleSequence", "\x1B]0;owned\x07", "\\x1b]0;owned\\x07"},
                      TEscapeRow{"LineBreakTabAndNul", std::string("a\n\tb\0", 5), "a\\x0a\\x09b\\x00"},
                      TEscapeRow{"Del", "x\x7F", "x\\x7f"},
                      TEscapeRow{"C1ControlInUtf8",
                                 "a\xC2\x9B"
                                 "31m",
                                 "a\\xc2\\x9b31m"},
                      TEscapeRow{"FirstCharacterAfterC1Unchanged", "\xC2\xA0", "\xC2\xA0"},
                      TEscapeRow{"RawEightBitCsi",
                                 "a\x9B"
                                 "2J",
                                 "a\\x9b2J"},
                      TEscapeRow{"CutSequence", "\xE2\x80", "\\xe2\\x80"},
                      TEscapeRow{"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf"},
                      TEscapeRow{"BackslashDoubled", "a\\x1b", "a\\\\x1b"}),
    RowName<TEscapeRow>);

// ---------------------------------------------------------------- CSV fields

struct TCsvRow {
    // Text is handed to CsvField; Field is the exact field expected, quotes included.
    std::string Name;
    std::string Text;
    std::string Field;
    friend void PrintTo(const TCsvRow& row, std::ostream* os) { *os << row.Name; }
};

class CsvFieldRows : public ::testing::TestWithParam<TCsvRow> {};

// In these rows a comma, a double quote, a carriage return or a line feed makes the field quoted.
// Empty text, spaces, UTF-8 letters and control bytes go out as they are, so terminal escaping is
// not applied to CSV fields.
TEST_P(CsvFieldRows, QuotesOnlyWhatRfc4180Needs) {
    EXPECT_EQ(CsvField(GetParam().Text), GetParam().Field);
}

// Example: a"b" becomes "a""b""": the field is wrapped in quotes and each of the two inner quotes
// is doubled.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvFieldRows,
    ::testing::Values(TCsvRow{"PlainUnquoted", "nieuw", "nieuw"}, TCsvRow{"EmptyUnquoted", "", ""},
                      TCsvRow{"SpacesAndUtf8Unquoted", " K\xC3\xBCste ", " K\xC3\xBCste "},
                      TCsvRow{"Comma", "a,b", "\"a,b\""}, TCsvRow{"QuoteDoubled", "a\"b\"", "\"a\"\"b\"\"\""},
                      TCsvRow{"LineFeed", "a\nb", "\"a\nb\""}, TCsvRow{"CarriageReturn", "a\rb", "\"a\rb\""},
                      TCsvRow{"ControlsAsTheyAre", "\x1B[2J", "\x1B[2J"}),
    RowName<TCsvRow>);

// ---------------------------------------------------------------- running the tool in-process

// Keeps what it is given.
class TMemorySink : public TByteSink {
  public:
    // Appends every write, so after a run Bytes holds the whole stream in order.
    void Write(std::string_view bytes) override { Bytes.append(bytes); }
    std::string Bytes;
};

// Takes `room` bytes, then fails with `err` (KeePassXC's FailDevice: a write error at a chosen byte).
class TFailAfterSink : public TByteSink {
  public:
    TFailAfterSink(size_t room, int err) : fRoom(room), fErr(err) {}
    void Write(std::string_view bytes) override {
        // The room left is fRoom minus what is already kept, and Bytes never grows past fRoom, so
        // the subtraction cannot wrap. Example with room 22: a first write of 30 bytes keeps 22
        // and throws, and any later write keeps 0 and throws again.
        const size_t taken = std::min(bytes.size(), fRoom - Bytes.size());
        Bytes.append(bytes.substr(0, taken));
        // The error is thrown only after the bytes that fit are kept, so a test can compare that
        // partial prefix with the full output.
        if (taken < bytes.size()) throw EWriteError(fErr, "standard output");
    }
    // What the tool managed to write before the failure.
    std::string Bytes;

  private:
    // Total number of bytes accepted before writes start to fail.
    size_t fRoom;
    // The errno value the thrown EWriteError carries, chosen per test (ENOSPC or EPIPE below).
    int fErr;
};

struct TRun {
    // The tool's exit status.
    int Status;
    // Everything the tool wrote to standard error.
    std::string Err;
};

// Runs the tool in-process with standard output sent to the caller's sink and standard error
// captured in memory. Returns the status with the captured error text.
TRun RunTool(TByteSink& out, const std::vector<std::string>& args) {
    TMemorySink err;
    RedirectOutput(&out, &err);
    const int status = RunLx751ctl(args);
    // Resets the redirection before err goes out of scope, so the tool is not left holding sinks
    // that no longer exist.
    RedirectOutput(nullptr, nullptr);
    return {status, err.Bytes};
}

// A program file in a scratch folder, removed with it.
class TProgramFile {
  public:
    explicit TProgramFile(const TLightSchemasClass& schemas) {
        // The process id and the test name keep apart the folders of parallel test processes and
        // of different tests.
        std::string name = "lx751ctl-test-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_'; // table rows are named "Test/Row"
        fDir = fs::temp_directory_path() / name;
        // Clears anything left by an earlier run under the same name before the folder is created
        // afresh.
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        SaveLightProgramFile(schemas, Path());
    }
    // Removing the whole folder also deletes files tests write beside p.lx751, such as day.lx751,
    // plain.lx751 and transcripts.
    ~TProgramFile() { fs::remove_all(fDir); }
    std::string Path() const { return (fDir / "p.lx751").string(); }

  private:
    fs::path fDir;
};

// A program with one schema in slot 0; the expected outputs below show that schema named "nieuw".
TLightSchemasClass NewProgram() {
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    return schemas;
}

// ---------------------------------------------------------------- write failures

struct TWriteFailureRow {
    std::string Name;
    size_t Room; // bytes standard output takes before it fails
    friend void PrintTo(const TWriteFailureRow& row, std::ostream* os) { *os << row.Name; }
};

class WriteFailures : public ::testing::TestWithParam<TWriteFailureRow> {};

// The pattern (about 30 KB) fails at the first byte, at the end of a line, mid-line and in the
// last buffer: every time the tool stops, says why and exits 2.
TEST_P(WriteFailures, ReachTheCallerWhereverTheyHappen) {
    const TProgramFile file(NewProgram());
    const std::vector<std::string> args = {"pattern", file.Path(), "--slot", "0", "--csv"};
    TMemorySink whole;
    // The first run, into an unlimited sink, gives the reference output and must finish with
    // exDone.
    ASSERT_EQ(RunTool(whole, args).Status, exDone);
    // The reference must be longer than Room, so the failing run really hits its limit instead of
    // finishing normally.
    ASSERT_GT(whole.Bytes.size(), GetParam().Room);

    // ENOSPC, whose standard message "No space left on device" ends the expected error line below.
    TFailAfterSink failing(GetParam().Room, ENOSPC);
    const TRun run = RunTool(failing, args);
    // A write failure exits with exBadInput, the status the comment above calls 2.
    EXPECT_EQ(run.Status, exBadInput);
    EXPECT_EQ(run.Err, "lx751ctl pattern: cannot write to standard output: No space left on device\n");
    // Everything written before the failure must be exactly the start of the normal output:
    // nothing lost, reordered or repeated up to that byte.
    EXPECT_EQ(failing.Bytes, whole.Bytes.substr(0, GetParam().Room));
}

INSTANTIATE_TEST_SUITE_P(Rows, WriteFailures,
                         ::testing::Values(TWriteFailureRow{"FirstByte", 0},
                                           TWriteFailureRow{"AfterTheHeader", 22},
                                           TWriteFailureRow{"MidLine", 1000},
                                           TWriteFailureRow{"InTheLastBuffer", 20000}),
                         RowName<TWriteFailureRow>);

TEST(WriteFailures, AClosedPipeEndsTheRunQuietly) {
    const TProgramFile file(NewProgram());
    // EPIPE after 100 bytes stands for a reader that has gone away. Unlike ENOSPC, it yields
    // exOutputClosed and no message at all.
    TFailAfterSink closed(100, EPIPE);
    const TRun run = RunTool(closed, {"pattern", file.Path(), "--slot", "0"});
    EXPECT_EQ(run.Status, exOutputClosed);
    EXPECT_EQ(run.Err, "");
}

// ---------------------------------------------------------------- names from files

TEST(TerminalOutput, NamesFromAFileAreEscapedInTablesAndWarnings) {
    TLightSchemasClass schemas = NewProgram();
    // The name is made of terminal control sequences, so the test can see whether names from a
    // file reach the table and the warning escaped.
    schemas.LightSchema(0)->SetName("\x1B[2J\x1B[H");
    schemas.LightSchema(0)->SetEveningStart(1144); // too complex: a warning names the slot
    const TProgramFile file(schemas);
    TMemorySink out;
    const TRun run = RunTool(out, {"steps", file.Path()});
    EXPECT_EQ(run.Status, exTooComplex);
    // rfind at position 0 checks that the output starts with the slot line, where the ESC bytes
    // appear as \x1b text. On failure the first 60 bytes are printed.
    EXPECT_EQ(out.Bytes.rfind("Slot 0 \"\\x1b[2J\\x1b[H\": 50 steps\n", 0), 0u) << out.Bytes.substr(0, 60);
    // The warning on standard error names the file path, the slot and the escaped name.
    EXPECT_EQ(run.Err,
              file.Path() +
                  ", slot 0 \"\\x1b[2J\\x1b[H\": this schedule is too complex to fit in the LX751.\n");
    // No raw ESC byte may remain anywhere in either stream.
    EXPECT_EQ((out.Bytes + run.Err).find('\x1B'), std::string::npos);
}

// ---------------------------------------------------------------- argument errors

struct TClockArgumentRow {
    std::string Name;
    // The text given after --at.
    std::string At;
    friend void PrintTo(const TClockArgumentRow& row, std::ostream* os) { *os << row.Name; }
};

class ClockArguments : public ::testing::TestWithParam<TClockArgumentRow> {};

// Found while the arguments are read: a usage error, no session, no event loop.
TEST_P(ClockArguments, AreRefusedBeforeAnyLoopStarts) {
    TMemorySink out;
    // --simulate lets sync-clock run without a device. Every row must give a usage status with
    // nothing on standard output, whether the cause is a negative, zero or five-digit year, a day
    // or hour that does not exist, a space for the T, a one-digit field, a sign or an empty text.
    const TRun run = RunTool(out, {"sync-clock", "--simulate", "--at", GetParam().At});
    EXPECT_EQ(run.Status, exUsage);
    EXPECT_NE(run.Err.find("--at takes a local time as YYYY-MM-DDTHH:MM:SS"), std::string::npos) << run.Err;
    EXPECT_EQ(out.Bytes, "");
}

INSTANTIATE_TEST_SUITE_P(Rows, ClockArguments,
                         ::testing::Values(TClockArgumentRow{"NegativeYear", "-0001-01-01T00:00:00"},
                                           TClockArgumentRow{"YearZero", "0000-01-01T00:00:00"},
                                           TClockArgumentRow{"FiveDigitYear", "12026-07-18T18:32:31"},
                                           TClockArgumentRow{"NoSuchDay", "2026-02-30T10:00:00"},
                                           TClockArgumentRow{"Hour24", "2026-07-18T24:00:00"},
                                           TClockArgumentRow{"SpaceForT", "2026-07-18 18:32:31"},
                                           TClockArgumentRow{"OneDigitMonth", "2026-7-18T18:32:31"},
                                           TClockArgumentRow{"SignInAField", "2026-07-18T18:+2:31"},
                                           TClockArgumentRow{"Empty", ""}),
                         RowName<TClockArgumentRow>);

struct TPlayArgumentRow {
    std::string Name;
    std::vector<std::string> Args; // after "play FILE"
    // The message expected right after "lx751ctl play: " at the start of standard error.
    std::string Message;
    friend void PrintTo(const TPlayArgumentRow& row, std::ostream* os) { *os << row.Name; }
};

class PlayArguments : public ::testing::TestWithParam<TPlayArgumentRow> {};

// Refused while the arguments are read: before the file is looked at (it does not exist) and
// before any session or event loop.
TEST_P(PlayArguments, AreRefusedBeforeTheFileIsRead) {
    // The path does not exist, so reading it would give a different message; getting the usage
    // message shows the arguments were checked first.
    std::vector<std::string> args = {"play", "/nonexistent/p.lx751"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    TMemorySink out;
    const TRun run = RunTool(out, args);
    EXPECT_EQ(run.Status, exUsage);
    // rfind at position 0 makes this a prefix check; later lines of standard error are not
    // compared.
    EXPECT_EQ(run.Err.rfind("lx751ctl play: " + GetParam().Message + "\n", 0), 0u) << run.Err;
    EXPECT_EQ(out.Bytes, "");
}

// The minutes rows show both forms: a separate value word, and --minutes=inf. A value below 0.01,
// an infinite value and a value with a unit are refused. --csv belongs to other commands and is
// unknown to play.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayArguments,
    ::testing::Values(TPlayArgumentRow{"NoSlot", {"--simulate"}, "--slot N is required"},
                      TPlayArgumentRow{
                          "SlotTen", {"--slot", "10"}, "--slot takes a slot number 0..9, not '10'"},
                      TPlayArgumentRow{"MinutesTooFew",
                                       {"--slot", "0", "--minutes", "0.009"},
                                       "--minutes takes minutes of wall time 0.01..10080, not '0.009'"},
                      TPlayArgumentRow{"MinutesInfinite",
                                       {"--slot", "0", "--minutes=inf"},
                                       "--minutes takes minutes of wall time 0.01..10080, not 'inf'"},
                      TPlayArgumentRow{"MinutesWithUnit",
                                       {"--slot", "0", "--minutes", "2m"},
                                       "--minutes takes minutes of wall time 0.01..10080, not '2m'"},
                      TPlayArgumentRow{"FromHour24",
                                       {"--slot", "0", "--from", "24:00"},
                                       "--from takes a time of day HH:MM, 00:00..23:59, not '24:00'"},
                      TPlayArgumentRow{"ToMinute60",
                                       {"--slot", "0", "--to", "07:60"},
                                       "--to takes a time of day HH:MM, 00:00..23:59, not '07:60'"},
                      TPlayArgumentRow{"ToWithSeconds",
                                       {"--slot", "0", "--to", "07:00:00"},
                                       "--to takes a time of day HH:MM, 00:00..23:59, not '07:00:00'"},
                      TPlayArgumentRow{"FromSigned",
                                       {"--slot", "0", "--from", "+7:00"},
                                       "--from takes a time of day HH:MM, 00:00..23:59, not '+7:00'"},
                      TPlayArgumentRow{"CsvIsNotPlays", {"--slot", "0", "--csv"}, "unknown option '--csv'"}),
    RowName<TPlayArgumentRow>);

// ---------------------------------------------------------------- calendar and day

struct ProgramText {
    // A program serialized with ToJSON, used to compare file contents.
    std::string Text;
};

ProgramText ReadText(const std::string& path) {
    TLightSchemasClass schemas;
    // Loading and re-serializing gives a form that can be compared for equality; before and after
    // texts are made the same way.
    LoadLightProgramFile(schemas, path);
    return {schemas.ToJSON()};
}

// A command that shows or changes settings of the file (calendar, lamps), run with Args after FILE.
struct TChangeRow {
    std::string Name;
    std::vector<std::string> Args; // after FILE
    // Expected exit status: in the rows below, 0 for a print or change, 64 for a bad argument and
    // 2 for a refused free slot.
    int Status;
    std::string Shown; // part of standard output (status 0) or of the message (status 64)
    friend void PrintTo(const TChangeRow& row, std::ostream* os) { *os << row.Name; }
};
using TCalendarRow = TChangeRow;
using TLampsRow = TChangeRow;

// Runs the row's COMMAND on a file of PROGRAM: a bad argument changes nothing in the file.
void ExpectPrintSetOrRefuse(const std::string& Command, const TLightSchemasClass& Program,
                            const TChangeRow& Row) {
    // The file's text is read before the run, so a refused change can be shown to leave it as it
    // was.
    const TProgramFile file(Program);
    const std::string before = ReadText(file.Path()).Text;
    std::vector<std::string> args{Command, file.Path()};
    args.insert(args.end(), Row.Args.begin(), Row.Args.end());
    TMemorySink out;
    const TRun run = RunTool(out, args);
    EXPECT_EQ(run.Status, Row.Status) << run.Err;
    // A successful row is searched for in standard output and any other status in standard error.
    // The row's text only needs to occur somewhere.
    EXPECT_NE((Row.Status == 0 ? out.Bytes : run.Err).find(Row.Shown), std::string::npos)
        << out.Bytes << run.Err;
    // Only refused runs check that the file is unchanged; successful changes are checked through
    // what the command prints.
    if (Row.Status != 0) {
        EXPECT_EQ(ReadText(file.Path()).Text, before);
    }
}

class CalendarRows : public ::testing::TestWithParam<TCalendarRow> {};

// Slot 0 holds a moon setting before each row.
TEST_P(CalendarRows, PrintSetOrRefuse) {
    TLightSchemasClass program = NewProgram();
    TNatureSettings held;
    // Prints as "moon lamp 2 up to 30": the lamp number first, then the maximum.
    held.Moon = TMoonSetting{2, 30};
    program.LightSchema(0)->SetNature(held);
    // The held moon shows what a row keeps. SetsAllThree replaces it with lamp 5 up to 10,
    // SetsTheOwnClock keeps it beside the new sun, and ClearsOne with --no-moon leaves "no
    // settings".
    ExpectPrintSetOrRefuse("calendar", program, GetParam());
}

// --sun=1,2 and --clock=own behave like separate words. As SetsAllThree's printed line shows, the
// sun value is LAT,LON in degrees and the acclimation value is DATE:DAYS:PERCENT.
INSTANTIATE_TEST_SUITE_P(
    Rows, CalendarRows,
    ::testing::Values(
        TCalendarRow{"PrintsTheSettings", {}, 0, "Slot 0 \"nieuw\": moon lamp 2 up to 30\n"},
        TCalendarRow{"SetsAllThree",
                     {"--slot", "0", "--sun", "52.37,-4.9", "--shift", "-30", "--moon", "5:10", "--acclimate",
                      "2026-06-01:30:40"},
                     0,
                     "Slot 0 \"nieuw\": sun 52.37,-4.9 shift -30 min, clock place; moon lamp 5 up to 10; "
                     "acclimation from 2026-06-01, 30 days from 40 %\n"},
        TCalendarRow{
            "SetsTheOwnClock",
            {"--slot", "0", "--sun", "-16.9,145.8", "--clock", "own", "--strength", "60"},
            0,
            "Slot 0 \"nieuw\": sun -16.9,145.8 shift 0 min, clock own at 60 %; moon lamp 2 up to 30\n"},
        TCalendarRow{"OwnClockAtFullStrengthByDefault",
                     {"--slot", "0", "--sun=1,2", "--clock=own"},
                     0,
                     "sun 1,2 shift 0 min, clock own at 100 %;"},
        TCalendarRow{"ClockUnknown",
                     {"--slot", "0", "--sun", "1,1", "--clock", "reef"},
                     64,
                     "--clock takes place or own, not 'reef'"},
        TCalendarRow{"ClockWithoutSun", {"--slot", "0", "--clock", "own"}, 64, "--clock goes with --sun"},
        TCalendarRow{"StrengthOnThePlacesClock",
                     {"--slot", "0", "--sun", "1,1", "--strength", "50"},
                     64,
                     "--strength goes with --clock own"},
        TCalendarRow{"StrengthAbove100",
                     {"--slot", "0", "--sun", "1,1", "--clock", "own", "--strength", "101"},
                     64,
                     "--strength takes a whole number 0..100, not '101'"},
        TCalendarRow{"ClearsOne", {"--slot", "0", "--no-moon"}, 0, "Slot 0 \"nieuw\": no settings\n"},
        // A free slot is refused as by every command: no settings for a slot that plays nothing.
        TCalendarRow{"RefusesAFreeSlot",
                     {"--slot", "3", "--moon", "1:5"},
                     2,
                     "slot 3 is free; the program names slot 0 only"},
        TCalendarRow{
            "LatitudeOutside", {"--slot", "0", "--sun", "90.5,4"}, 64, "latitude must be a number -90..90"},
        TCalendarRow{"LongitudeOutside", {"--slot", "0", "--sun", "52,-181"}, 64, "-180..180, not '-181'"},
        TCalendarRow{"SunWithoutLongitude", {"--slot", "0", "--sun", "52"}, 64, "--sun takes LAT,LON"},
        TCalendarRow{"ShiftWithoutSun", {"--slot", "0", "--shift", "10"}, 64, "--shift goes with --sun"},
        TCalendarRow{
            "ShiftBeyondADay", {"--slot", "0", "--sun", "1,1", "--shift", "1440"}, 64, "-1439..1439"},
        TCalendarRow{
            "LampSix", {"--slot", "0", "--moon", "6:10"}, 64, "lamp takes a whole number 1..5, not '6'"},
        TCalendarRow{"MaximumAbove100", {"--slot", "0", "--moon", "1:101"}, 64, "0..100, not '101'"},
        TCalendarRow{"NoSuchDate",
                     {"--slot", "0", "--acclimate", "2026-02-30:3:5"},
                     64,
                     "YYYY-MM-DD, not '2026-02-30'"},
        TCalendarRow{"ZeroDays",
                     {"--slot", "0", "--acclimate", "2026-02-01:0:5"},
                     64,
                     "days takes a whole number 1.."},
        TCalendarRow{
            "PercentAbove100", {"--slot", "0", "--acclimate", "2026-02-01:3:101"}, 64, "0..100, not '101'"},
        TCalendarRow{"ChangeWithoutSlot", {"--moon", "1:5"}, 64, "changing settings needs --slot N"},
        TCalendarRow{"SunAndNoSun", {"--slot", "0", "--sun", "1,1", "--no-sun"}, 64, "exclude each other"},
        TCalendarRow{
            "SlotTen", {"--slot", "10", "--no-sun"}, 64, "--slot takes a slot number 0..9, not '10'"},
        TCalendarRow{"UnknownOption", {"--tide"}, 64, "unknown option '--tide'"}),
    RowName<TCalendarRow>);

TEST(DayCommand, PrintsTheDayAndWritesItAsAPlainProgram) {
    // TZone comes from TimeZoneGuard.h; naming the zone keeps the local dates and times in this
    // test from depending on the machine running it.
    const TZone zone("Europe/Amsterdam");
    TLightSchemasClass program = NewProgram();
    TNatureSettings nature;
    // Coordinates are held in millionths of a degree: 52370000 is 52.37 and 4900000 is 4.9, the
    // same place passed to SunTimes below.
    nature.Sun = TSunSetting{52370000, 4900000, 0};
    nature.Moon = TMoonSetting{5, 10};
    // 2026-06-01 to 2026-06-21 is 20 of the 40 days. Rising from 50 % toward 100 % in equal steps
    // gives 50 + 50 × 20 / 40 = 75, the value both outputs below expect.
    nature.Acclimation = TAcclimationSetting{{2026, 6, 1}, 40, 50}; // day 20 of 40: 75 %
    program.LightSchema(0)->SetNature(nature);
    const TProgramFile file(program);
    const TDate date{2026, 6, 21};
    // The expected times are computed with SunTimes rather than written out, so the test follows
    // that function's result. Sunrise and sunset are minutes after midnight.
    const TSunTimes sun = SunTimes(52.37, 4.9, date);
    const auto hhmm = [](int32_t minute) {
        char t[32];
        // Example: 318 minutes becomes "05:18".
        std::snprintf(t, sizeof t, "%02d:%02d", minute / 60, minute % 60);
        return std::string(t);
    };
    const std::string hm[2] = {hhmm(sun.Sunrise), hhmm(sun.Sunset)};
    char moon[32];
    std::snprintf(moon, sizeof moon, "%.3f", MoonFraction(date));
    // 05:18..22:06 leaves 432 minutes to the next 05:18, less than the schema's own 481: no
    // evening, and a short night of 7:12.
    const std::string shortNight = std::to_string(sun.Sunrise + 1440 - sun.Sunset);
    // Hours and minutes of the short night: 432 minutes gives 432 / 60 = 7 hours. hhmm(12) is
    // "00:12", and its text from position 3 is "12", so the result is "7:12".
    const std::string shortText = std::to_string((sun.Sunrise + 1440 - sun.Sunset) / 60) + ":" +
                                  hhmm((sun.Sunrise + 1440 - sun.Sunset) % 60).substr(3);

    TMemorySink text;
    ASSERT_EQ(RunTool(text, {"day", file.Path(), "--date", "2026-06-21"}).Status, 0);
    // Day starts at sunrise, while evening and night both start at sunset, since the short night
    // leaves no room for an evening. The moon is MoonFraction as a rounded percentage.
    EXPECT_EQ(text.Bytes, "Date 2026-06-21\nSlot 0 \"nieuw\": day " + hm[0] + ", evening " + hm[1] +
                              ", night " + hm[1] + "; sunrise " + hm[0] + ", sunset " + hm[1] +
                              " on the place's clock; short night " + shortText + "; moon " +
                              std::to_string(std::lround(MoonFraction(date) * 100.0)) + "% lit" +
                              "; acclimation 75.0 %\n");

    const std::string out = fs::path(file.Path()).replace_filename("day.lx751").string();
    TMemorySink csv;
    // The same command with --date=2026-06-21 and an OUT path also writes that day's program to
    // day.lx751.
    ASSERT_EQ(RunTool(csv, {"day", file.Path(), "--date=2026-06-21", "--csv", out}).Status, 0);
    // In CSV the moon is the raw fraction with three decimals, the clock column reads place at
    // strength 100, day_length is empty, and short_night is the count of minutes (432 in the
    // example above).
    EXPECT_EQ(csv.Bytes,
              "slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation,clock,strength,day_length,"
              "short_night\n0,nieuw," +
                  hm[0] + "," + hm[1] + "," + hm[1] + "," + hm[0] + "," + hm[1] + ",normal," + moon +
                  ",75.0,place,100,," + shortNight + "\n");
    const std::string written = ReadText(out).Text;
    // The written file must carry no Nature settings and must equal what SchemasForDate produces
    // for the date, serialized the same way.
    EXPECT_EQ(written.find("Nature"), std::string::npos) << "the day's program has no settings";
    EXPECT_EQ(written, SchemasForDate(program, date).Schemas.ToJSON());
}

// The own clock: the reef's winter day (16.9 S, 11 h 07 min on 21 June) at 60 % strength around the
// schema's own 13:00: 600 + 0.6 x (667 - 720) = 568 minutes, 08:16..17:44, the whole evening after.
TEST(DayCommand, ShowsTheOwnClockAndThePlacesDay) {
    const TZone zone("America/New_York");
    TLightSchemasClass program = NewProgram();
    TNatureSettings nature;
    // Latitude -16.9 and longitude 145.8 in millionths of a degree, with the own clock at 60 %.
    nature.Sun = TSunSetting{-16900000, 145800000, 0, TSunClock::Own, 60};
    program.LightSchema(0)->SetNature(nature);
    const TProgramFile file(program);
    TMemorySink text;
    ASSERT_EQ(RunTool(text, {"day", file.Path(), "--date", "2026-06-21"}).Status, 0);
    // Worked from the comment above: 568 minutes centred on 13:00 (780) gives 780 − 284 = 496,
    // which is 08:16, and 780 + 284 = 1064, which is 17:44. The place's day of 667 minutes prints
    // as 11:07.
    EXPECT_EQ(text.Bytes,
              "Date 2026-06-21\nSlot 0 \"nieuw\": day 08:16, evening 17:44, night 23:43; own clock at "
              "60 %: the place's day 11:07\n");
    TMemorySink csv;
    ASSERT_EQ(RunTool(csv, {"day", file.Path(), "--date", "2026-06-21", "--csv"}).Status, 0);
    // With the own clock, the sunrise, sunset, moon and acclimation columns are empty and the
    // clock column reads own at 60. day_length starts with 667 followed by a fraction that is not
    // compared.
    EXPECT_NE(csv.Bytes.find("\n0,nieuw,08:16,17:44,23:43,,,normal,,,own,60,667."), std::string::npos)
        << csv.Bytes;
}

// ---------------------------------------------------------------- lamps

class LampsRows : public ::testing::TestWithParam<TLampsRow> {};

// Lamp 2 holds 30 W before each row.
TEST_P(LampsRows, PrintSetOrRefuse) {
    TLightSchemasClass program = NewProgram();
    TLampSettings lamps;
    // Lamps is indexed from zero, so index 1 is lamp 2. Watts are scaled by Millionths, and the
    // printed "30 W" confirms the stored value.
    lamps.Lamps[1].Watts = 30 * Millionths;
    program.SetLamps(lamps);
    ExpectPrintSetOrRefuse("lamps", program, GetParam());
}

// --ppfd=120 shows the equals form for lamps. Lamps without settings print "not set", and refused
// rows are also checked to leave the file unchanged by ExpectPrintSetOrRefuse.
INSTANTIATE_TEST_SUITE_P(
    Rows, LampsRows,
    ::testing::Values(
        TLampsRow{"PrintsTheLamps", {}, 0, "Lamp 1: not set\nLamp 2: 30 W\nLamp 3: not set"},
        TLampsRow{"SetsWattsAndPpfd",
                  {"--lamp", "1", "--watts", "35.5", "--ppfd=120"},
                  0,
                  "Lamp 1: 35.5 W, PPFD 120 µmol/m²/s\nLamp 2: 30 W\n"},
        TLampsRow{"RemovesTheWatts", {"--lamp", "2", "--no-watts"}, 0, "Lamp 2: not set\n"},
        TLampsRow{"SetsThePrice", {"--price", "0.2875"}, 0, "Price per kWh: 0.2875\n"},
        TLampsRow{
            "LampSix", {"--lamp", "6", "--watts", "1"}, 64, "--lamp takes a whole number 1..5, not '6'"},
        TLampsRow{"NegativeWatts",
                  {"--lamp", "1", "--watts", "-1"},
                  64,
                  "--watts takes a number 0..100000, not '-1'"},
        TLampsRow{"WattsWithAUnit", {"--lamp", "1", "--watts", "35W"}, 64, "not '35W'"},
        TLampsRow{
            "PpfdAboveFullSunFiveTimes", {"--lamp", "1", "--ppfd", "10000.5"}, 64, "0..10000, not '10000.5'"},
        TLampsRow{"PriceAsWords", {"--price", "cheap"}, 64, "--price takes a number 0..100000, not 'cheap'"},
        TLampsRow{"WattsWithoutLamp", {"--watts", "5"}, 64, "--watts goes with --lamp"},
        TLampsRow{"LampWithoutChange",
                  {"--lamp", "2"},
                  64,
                  "--lamp goes with --watts, --no-watts, --ppfd or --no-ppfd"},
        TLampsRow{
            "WattsAndNoWatts", {"--lamp", "2", "--watts", "1", "--no-watts"}, 64, "exclude each other"}),
    RowName<TLampsRow>);

TEST(DayCommand, RefusesBadArguments) {
    const TProgramFile file(NewProgram());
    // Each list is a usage error with exit 64: a month of 13, --date with no value, no FILE, two
    // words after FILE, and --slot 1.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"day", file.Path(), "--date", "2026-13-01"},
                                               {"day", file.Path(), "--date"},
                                               {"day"},
                                               {"day", file.Path(), "a", "b"},
                                               {"day", file.Path(), "--slot", "1"}}) {
        TMemorySink out;
        // The last argument is printed on failure to tell the lists apart.
        EXPECT_EQ(RunTool(out, args).Status, 64) << args.back();
    }
}

// ---------------------------------------------------------------- one parser for every command

struct TSyntaxRow {
    std::string Name;
    std::vector<std::string> Args; // "FILE" stands for a new program's path
    int Status;
    std::string Shown; // in standard error when Status is not 0
    friend void PrintTo(const TSyntaxRow& row, std::ostream* os) { *os << row.Name; }
};

class OptionSyntax : public ::testing::TestWithParam<TSyntaxRow> {};

TEST_P(OptionSyntax, IsTheSameForEveryCommand) {
    const TProgramFile file(NewProgram());
    std::vector<std::string> args = GetParam().Args;
    // "FILE" becomes the temporary program's path. Other paths such as missing.lx751 stay as they
    // are, since those rows must fail before any file is read.
    for (std::string& a : args)
        if (a == "FILE") a = file.Path();
    TMemorySink out;
    const TRun run = RunTool(out, args);
    // Rows with status 0 check only the status, not the output.
    EXPECT_EQ(run.Status, GetParam().Status) << run.Err;
    if (GetParam().Status != 0) {
        EXPECT_NE(run.Err.find(GetParam().Shown), std::string::npos) << run.Err;
    }
}

// These rows show that --slot=0 and --slot 0 mean the same. A flag such as --csv takes no value,
// so --csv=1 is unknown. After --simulate, -5 is read as a level rather than an option. With
// --help, the bad --slot 10 before it is not reported.
INSTANTIATE_TEST_SUITE_P(
    Rows, OptionSyntax,
    ::testing::Values(
        TSyntaxRow{"ValueAfterEquals", {"steps", "FILE", "--slot=0", "--csv"}, 0, ""},
        TSyntaxRow{"CalendarValueAfterEquals", {"calendar", "FILE", "--slot=0", "--moon=2:10"}, 0, ""},
        TSyntaxRow{"ValueMissing", {"steps", "FILE", "--slot"}, 64, "lx751ctl steps: --slot needs N\n"},
        TSyntaxRow{"FlagGivenAValue", {"check", "FILE", "--csv=1"}, 64, "unknown option '--csv=1'"},
        TSyntaxRow{"OptionOfAnotherCommand", {"new", "FILE", "--slot", "0"}, 64, "unknown option '--slot'"},
        TSyntaxRow{
            "DeviceOptionOnAFileCommand", {"steps", "FILE", "--simulate"}, 64, "unknown option '--simulate'"},
        // --simulate takes its faults only after "=": the next word is an argument of its own.
        TSyntaxRow{"OptionalValueNeedsEquals", {"list", "--simulate", "refuse@1"}, 64, "takes no arguments"},
        TSyntaxRow{"NegativeNumberIsAnArgument",
                   {"manual", "--simulate", "-5", "0", "0", "0", "0"},
                   64,
                   "L1 takes a whole number 0..100, not '-5'"},
        TSyntaxRow{"SlotTenEverywhere",
                   {"calendar", "FILE", "--slot", "10"},
                   64,
                   "--slot takes a slot number 0..9, not '10'"},
        TSyntaxRow{"DateThatDoesNotExist",
                   {"steps", "FILE", "--date", "2026-02-30"},
                   64,
                   "--date takes a date YYYY-MM-DD, not '2026-02-30'"},
        TSyntaxRow{"DateBeforeTheFileIsRead",
                   {"upload", "missing.lx751", "--simulate", "--date=26-1-1"},
                   64,
                   "--date takes a date YYYY-MM-DD, not '26-1-1'"},
        TSyntaxRow{"PlayDate",
                   {"play", "FILE", "--slot", "0", "--simulate", "--date", "today"},
                   64,
                   "--date takes a date YYYY-MM-DD, not 'today'"},
        // An option given twice counts with its last value; the one before is not looked at.
        TSyntaxRow{"LastValueCounts", {"steps", "FILE", "--slot", "10", "--slot", "0"}, 0, ""},
        TSyntaxRow{"HelpWhateverTheValues", {"steps", "FILE", "--slot", "10", "--help"}, 0, ""},
        TSyntaxRow{"HoldIsSeconds",
                   {"manual", "--simulate", "1", "2", "3", "4", "5", "--hold", "-1"},
                   64,
                   "--hold takes seconds 0..86400, not '-1'"},
        TSyntaxRow{"WaitIsSeconds",
                   {"upload", "FILE", "--simulate", "--wait", "inf"},
                   64,
                   "--wait takes seconds 0..86400, not 'inf'"},
        TSyntaxRow{"TimeoutOutsideItsRange",
                   {"sync-clock", "--simulate", "--timeout-ms", "0"},
                   64,
                   "--timeout-ms takes a whole number 1..3600000, not '0'"},
        TSyntaxRow{
            "EmptyTranscript", {"list", "--simulate", "--transcript="}, 64, "--transcript needs a path"},
        TSyntaxRow{"LastLevel",
                   {"manual", "--simulate", "1", "2", "3", "4", "101"},
                   64,
                   "L5 takes a whole number 0..100, not '101'"},
        TSyntaxRow{"FourLevels",
                   {"manual", "--simulate", "1", "2", "3", "4"},
                   64,
                   "lx751ctl manual: expects five levels L1 L2 L3 L4 L5\n"},
        TSyntaxRow{"RewriteWithoutOut", {"rewrite", "FILE"}, 64, "lx751ctl rewrite: expects IN and OUT\n"},
        TSyntaxRow{"DayWithTwoOuts",
                   {"day", "FILE", "a", "b"},
                   64,
                   "lx751ctl day: expects FILE and optionally OUT\n"},
        TSyntaxRow{
            "NightlyWithTwoFiles", {"nightly", "a", "b"}, 64, "lx751ctl nightly: expects at most one FILE\n"},
        TSyntaxRow{"ClockWithAnArgument",
                   {"sync-clock", "now"},
                   64,
                   "lx751ctl sync-clock: takes no arguments besides its options\n"},
        TSyntaxRow{
            "FitWithoutPlayed", {"pattern", "FILE", "--slot", "0", "--fit"}, 64, "--fit goes with --played"},
        // --year takes the year as the next word only when it is one (all digits), else none.
        TSyntaxRow{"YearAsTheNextWord", {"dose", "--year", "2026", "FILE"}, 0, ""},
        TSyntaxRow{"YearAfterEquals", {"check", "FILE", "--year=2026"}, 0, ""},
        TSyntaxRow{"YearOmittedIsThisYear", {"dose", "--year", "FILE", "--csv"}, 0, ""},
        TSyntaxRow{"YearOfTwoDigits",
                   {"dose", "FILE", "--year", "26"},
                   64,
                   "--year takes a year YYYY (1000..9999), not '26'"},
        TSyntaxRow{"YearAndDate",
                   {"check", "FILE", "--year", "--date", "2026-01-01"},
                   64,
                   "--year and --date exclude each other"},
        TSyntaxRow{
            "YearOnAnotherCommand", {"steps", "FILE", "--year", "2026"}, 64, "unknown option '--year'"},
        TSyntaxRow{"DoseOfTwoFiles", {"dose", "FILE", "FILE"}, 64, "expects one FILE"}),
    RowName<TSyntaxRow>);

struct THelpRow {
    std::string Name;
    std::string Command;
    std::vector<int> Causes; // the statuses its help names, in order
    friend void PrintTo(const THelpRow& row, std::ostream* os) { *os << row.Name; }
};

class CommandHelp : public ::testing::TestWithParam<THelpRow> {};

// The statuses after "Exit status:", each at the start of a cause ("0 done; 2 ...").
std::vector<int> HelpCauses(std::string help) {
    // Newlines become spaces, so a cause list wrapped across lines reads as one text.
    std::replace(help.begin(), help.end(), '\n', ' ');
    const size_t at = help.find("Exit status: ");
    std::vector<int> found;
    // Help without "Exit status: " yields an empty list.
    if (at == std::string::npos) return found;
    // 13 is the length of "Exit status: ". Putting "; " in front lets the loop find the first
    // cause the same way as the rest.
    std::string text = "; " + help.substr(at + 13);
    for (size_t k = text.find("; "); k != std::string::npos; k = text.find("; ", k + 1))
        found.push_back(std::atoi(text.c_str() + k + 2));
    return found;
}

TEST_P(CommandHelp, NamesOnlyTheCommandsOwnExitCauses) {
    TMemorySink out;
    ASSERT_EQ(RunTool(out, {GetParam().Command, "--help"}).Status, 0);
    // The help must start with "Usage: lx751ctl", the command name and a space.
    EXPECT_EQ(out.Bytes.rfind("Usage: lx751ctl " + GetParam().Command + " ", 0), 0u) << out.Bytes;
    // The whole ordered list must match, so an extra or missing status fails the row.
    EXPECT_EQ(HelpCauses(out.Bytes), GetParam().Causes) << out.Bytes;
}

// Upload and play are the only rows expecting 1 and 130. Steps and check expect 3, calendar and
// lamps expect 5, and list expects 4.
INSTANTIATE_TEST_SUITE_P(Rows, CommandHelp,
                         ::testing::Values(THelpRow{"New", "new", {0, 2, 64, 141}},
                                           THelpRow{"Steps", "steps", {0, 2, 3, 64, 141}},
                                           THelpRow{"Calendar", "calendar", {0, 2, 5, 64, 141}},
                                           THelpRow{"Check", "check", {0, 2, 3, 64, 141}},
                                           THelpRow{"Lamps", "lamps", {0, 2, 5, 64, 141}},
                                           THelpRow{"Dose", "dose", {0, 2, 64, 141}},
                                           THelpRow{"List", "list", {0, 2, 4, 64, 141}},
                                           THelpRow{"Upload", "upload", {0, 1, 2, 4, 5, 64, 130, 141}},
                                           THelpRow{"Play", "play", {0, 1, 2, 4, 5, 64, 130, 141}}),
                         RowName<THelpRow>);

TEST(CommandHelp, ListHasNoFileCauseAndNewNoDimmerCause) {
    TMemorySink list, steps;
    // -h works like --help.
    ASSERT_EQ(RunTool(list, {"list", "-h"}).Status, 0);
    // list's help names no file-reading cause but documents --simulate with optional faults.
    EXPECT_EQ(list.Bytes.find("file cannot be read"), std::string::npos);
    EXPECT_NE(list.Bytes.find("--simulate[=FAULTS]"), std::string::npos);
    ASSERT_EQ(RunTool(steps, {"steps", "--help"}).Status, 0);
    // steps' help names no dimmer cause and no --simulate, but documents --date.
    EXPECT_EQ(steps.Bytes.find("dimmer found"), std::string::npos);
    EXPECT_EQ(steps.Bytes.find("--simulate"), std::string::npos);
    EXPECT_NE(steps.Bytes.find("--date YYYY-MM-DD"), std::string::npos);
}

// ---------------------------------------------------------------- a program on a date

// Sun, moon and acclimation on slot 0, a plain slot 1: what a command does with --date D is what
// it does with the program 'day --date D' writes.
TLightSchemasClass LivingProgram() {
    TLightSchemasClass program = NewProgram();
    // Adds a second schema, in slot 1, that gets no settings.
    program.AddNewSchema();
    TNatureSettings nature;
    // The same place as in DayCommand, with a moon on lamp 5 up to 40 and an acclimation of 60
    // days from 20 % starting 2026-03-01, so slot 0's day depends on the date.
    nature.Sun = TSunSetting{52370000, 4900000, 30};
    nature.Moon = TMoonSetting{5, 40};
    nature.Acclimation = TAcclimationSetting{{2026, 3, 1}, 60, 20};
    program.LightSchema(0)->SetNature(nature);
    return program;
}

struct TDateRow {
    std::string Name;
    std::vector<std::string> Args; // after the command's FILE
    friend void PrintTo(const TDateRow& row, std::ostream* os) { *os << row.Name; }
};

class ProgramOnADate : public ::testing::TestWithParam<TDateRow> {};

TEST_P(ProgramOnADate, IsTheProgramDayWritesForThatDate) {
    const TZone zone("Europe/Amsterdam");
    const TProgramFile file(LivingProgram());
    const std::string day = fs::path(file.Path()).replace_filename("day.lx751").string();
    // Runs the row's command on path: the path goes right after the command word and the extra
    // arguments at the end. Status, output and errors are joined into one text.
    const auto run = [&](const std::string& path, const std::vector<std::string>& extra) {
        std::vector<std::string> args = GetParam().Args;
        args.insert(args.begin() + 1, path);
        args.insert(args.end(), extra.begin(), extra.end());
        TMemorySink out;
        const TRun r = RunTool(out, args);
        std::string text = std::to_string(r.Status) + "\n" + out.Bytes + r.Err;
        // Each occurrence of the path becomes FILE, so runs on the two files can be compared. Each
        // search restarts from the beginning, which still ends because FILE does not contain the
        // path.
        for (size_t at = text.find(path); at != std::string::npos; at = text.find(path))
            text.replace(at, path.size(), "FILE"); // warnings name the file
        return text;
    };
    std::string winter, summer;
    // For each date, day overwrites day.lx751 with that day's program, and the row's command with
    // --date must print the same as it does on that file.
    for (const std::string date : {"2026-01-10", "2026-03-31", "2026-06-21"}) {
        TMemorySink ignored;
        ASSERT_EQ(RunTool(ignored, {"day", file.Path(), "--date", date, day}).Status, 0);
        const std::string dated = run(file.Path(), {"--date", date});
        EXPECT_EQ(dated, run(day, {})) << date;
        (date == std::string("2026-01-10") ? winter : summer) = dated;
    }
    // winter holds 2026-01-10's output and summer the last date, 2026-06-21, since 2026-03-31's
    // output was overwritten. The two must differ.
    EXPECT_NE(winter, summer) << "the date changes what is printed";
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramOnADate,
                         ::testing::Values(TDateRow{"Steps", {"steps"}},
                                           TDateRow{"StepsCsvFit", {"steps", "--csv", "--fit"}},
                                           TDateRow{"Pattern", {"pattern", "--slot", "0", "--csv"}},
                                           TDateRow{"PatternPlayed", {"pattern", "--slot=0", "--played"}},
                                           TDateRow{"Check", {"check", "--csv"}}),
                         RowName<TDateRow>);

TEST(ProgramOnADate, UploadSendsTheDaysSchemas) {
    const TZone zone("Europe/Amsterdam");
    const TProgramFile file(LivingProgram());
    const fs::path dir = fs::path(file.Path()).parent_path();
    const std::string day = (dir / "day.lx751").string();
    TMemorySink ignored;
    ASSERT_EQ(RunTool(ignored, {"day", file.Path(), "--date", "2026-06-21", day}).Status, 0);
    // Runs one upload against the simulator, saves its transcript under the given name in the same
    // folder and returns the file's bytes. A failed run is reported but still returns whatever was
    // written.
    const auto transcript = [&](const std::string& name, std::vector<std::string> args) {
        const std::string path = (dir / name).string();
        args.insert(args.end(), {"--simulate", "--transcript", path});
        TMemorySink out;
        const TRun r = RunTool(out, args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string dated = transcript("dated", {"upload", file.Path(), "--date", "2026-06-21"});
    EXPECT_FALSE(dated.empty());
    // Uploading the dated original must send exactly what uploading that day's plain program
    // sends.
    EXPECT_EQ(dated, transcript("plain", {"upload", day}));
    // A winter date must send something else, which shows the date reaches the upload.
    EXPECT_NE(dated, transcript("winter", {"upload", file.Path(), "--date", "2026-01-10"}));
}

TEST(ProgramOnADate, WithoutSettingsTheDateChangesNothingAndTodayIsTheDefault) {
    const TZone zone("Europe/Amsterdam");
    const TProgramFile living(LivingProgram());
    const std::string plain = fs::path(living.Path()).replace_filename("plain.lx751").string();
    // A program without any settings, saved beside the living one so that both go away with the
    // folder.
    SaveLightProgramFile(NewProgram(), plain);
    // Today's local date in the zone named above, as YYYY-MM-DD text.
    const std::string today = DateText(LocalDate(std::time(nullptr)));
    for (const std::string& path : {plain, living.Path()}) {
        TMemorySink undated, dated;
        ASSERT_EQ(RunTool(undated, {"steps", path, "--csv"}).Status, 0);
        ASSERT_EQ(RunTool(dated, {"steps", path, "--csv", "--date", today}).Status, 0);
        // Equal output with and without today's date shows that today is the default for both
        // files.
        EXPECT_EQ(undated.Bytes, dated.Bytes) << path;
    }
    TMemorySink plainOut, otherDay;
    ASSERT_EQ(RunTool(plainOut, {"steps", plain, "--date", "1999-12-31"}).Status, 0);
    ASSERT_EQ(RunTool(otherDay, {"steps", plain}).Status, 0);
    // For the plain program, even a distant date changes nothing.
    EXPECT_EQ(plainOut.Bytes, otherDay.Bytes);
}

} // namespace
