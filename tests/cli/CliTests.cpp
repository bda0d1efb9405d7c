// lx751ctl in-process: terminal escaping, write failures at any byte, and argument errors found
// before any event loop starts.
#include "Cli.h"
#include "Output.h"

#include "LightSchemas.h"
#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

// ---------------------------------------------------------------- terminal text

struct TEscapeRow {
    std::string Name;
    std::string Text;
    std::string Shown;
    friend void PrintTo(const TEscapeRow& row, std::ostream* os) { *os << row.Name; }
};

class TerminalTextRows : public ::testing::TestWithParam<TEscapeRow> {};

TEST_P(TerminalTextRows, ShowsControlsAndBadBytesEscaped) {
    EXPECT_EQ(TerminalText(GetParam().Text), GetParam().Shown);
}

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
    std::string Name;
    std::string Text;
    std::string Field;
    friend void PrintTo(const TCsvRow& row, std::ostream* os) { *os << row.Name; }
};

class CsvFieldRows : public ::testing::TestWithParam<TCsvRow> {};

TEST_P(CsvFieldRows, QuotesOnlyWhatRfc4180Needs) {
    EXPECT_EQ(CsvField(GetParam().Text), GetParam().Field);
}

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
    void Write(std::string_view bytes) override { Bytes.append(bytes); }
    std::string Bytes;
};

// Takes `room` bytes, then fails with `err` (KeePassXC's FailDevice: a write error at a chosen byte).
class TFailAfterSink : public TByteSink {
  public:
    TFailAfterSink(size_t room, int err) : fRoom(room), fErr(err) {}
    void Write(std::string_view bytes) override {
        const size_t taken = std::min(bytes.size(), fRoom - Bytes.size());
        Bytes.append(bytes.substr(0, taken));
        if (taken < bytes.size()) throw EWriteError(fErr, "standard output");
    }
    std::string Bytes;

  private:
    size_t fRoom;
    int fErr;
};

struct TRun {
    int Status;
    std::string Err;
};

TRun RunTool(TByteSink& out, const std::vector<std::string>& args) {
    TMemorySink err;
    RedirectOutput(&out, &err);
    const int status = RunLx751ctl(args);
    RedirectOutput(nullptr, nullptr);
    return {status, err.Bytes};
}

// A program file in a scratch folder, removed with it.
class TProgramFile {
  public:
    explicit TProgramFile(const TLightSchemasClass& schemas) {
        std::string name = "lx751ctl-test-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_'; // table rows are named "Test/Row"
        fDir = fs::temp_directory_path() / name;
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        SaveLightProgramFile(schemas, Path());
    }
    ~TProgramFile() { fs::remove_all(fDir); }
    std::string Path() const { return (fDir / "p.lx751").string(); }

  private:
    fs::path fDir;
};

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
    ASSERT_EQ(RunTool(whole, args).Status, exDone);
    ASSERT_GT(whole.Bytes.size(), GetParam().Room);

    TFailAfterSink failing(GetParam().Room, ENOSPC);
    const TRun run = RunTool(failing, args);
    EXPECT_EQ(run.Status, exBadInput);
    EXPECT_EQ(run.Err, "lx751ctl pattern: cannot write to standard output: No space left on device\n");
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
    TFailAfterSink closed(100, EPIPE);
    const TRun run = RunTool(closed, {"pattern", file.Path(), "--slot", "0"});
    EXPECT_EQ(run.Status, exOutputClosed);
    EXPECT_EQ(run.Err, "");
}

// ---------------------------------------------------------------- names from files

TEST(TerminalOutput, NamesFromAFileAreEscapedInTablesAndWarnings) {
    TLightSchemasClass schemas = NewProgram();
    schemas.LightSchema(0)->SetName("\x1B[2J\x1B[H");
    schemas.LightSchema(0)->SetEveningStart(1144); // too complex: a warning names the slot
    const TProgramFile file(schemas);
    TMemorySink out;
    const TRun run = RunTool(out, {"steps", file.Path()});
    EXPECT_EQ(run.Status, exTooComplex);
    EXPECT_EQ(out.Bytes.rfind("Slot 0 \"\\x1b[2J\\x1b[H\": 50 steps\n", 0), 0u) << out.Bytes.substr(0, 60);
    EXPECT_EQ(run.Err,
              file.Path() +
                  ", slot 0 \"\\x1b[2J\\x1b[H\": Dit schema is te complex en past niet in de LX751.\n");
    EXPECT_EQ((out.Bytes + run.Err).find('\x1B'), std::string::npos);
}

// ---------------------------------------------------------------- argument errors

struct TClockArgumentRow {
    std::string Name;
    std::string At;
    friend void PrintTo(const TClockArgumentRow& row, std::ostream* os) { *os << row.Name; }
};

class ClockArguments : public ::testing::TestWithParam<TClockArgumentRow> {};

// Found while the arguments are read: a usage error, no session, no event loop.
TEST_P(ClockArguments, AreRefusedBeforeAnyLoopStarts) {
    TMemorySink out;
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
    std::string Message;
    friend void PrintTo(const TPlayArgumentRow& row, std::ostream* os) { *os << row.Name; }
};

class PlayArguments : public ::testing::TestWithParam<TPlayArgumentRow> {};

// Refused while the arguments are read: before the file is looked at (it does not exist) and
// before any session or event loop.
TEST_P(PlayArguments, AreRefusedBeforeTheFileIsRead) {
    std::vector<std::string> args = {"play", "/nonexistent/p.lx751"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    TMemorySink out;
    const TRun run = RunTool(out, args);
    EXPECT_EQ(run.Status, exUsage);
    EXPECT_EQ(run.Err.rfind("lx751ctl play: " + GetParam().Message + "\n", 0), 0u) << run.Err;
    EXPECT_EQ(out.Bytes, "");
}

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

} // namespace
