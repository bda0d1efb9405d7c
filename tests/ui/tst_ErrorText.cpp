// The window's wording of every failure the model reports, in Dutch and (once its translation is
// built into the program) in English: one row per kind, the place, member, value and cause in it.
#include "ErrorText.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// One row per failure kind: Name labels the test instance, Value is the failure as the model
// reports it, and the two strings hold the expected wording.
struct TWordingRow {
    std::string Name;
    TErrorValue Value;
    // InDutch checks this column for every row.
    QString Dutch;
    QString English; // empty: not checked yet
    // googletest finds PrintTo by argument-dependent lookup when it prints a parameter, so a
    // failing row is reported by its name instead of a dump of the whole structure.
    friend void PrintTo(const TWordingRow& row, std::ostream* os) { *os << row.Name; }
};

using K = TErrorKind;
using F = TFoundValue::TKind;

// Designated initializers set only the fields a kind needs; the rest keep their defaults. The rows
// fix the wording's rules. FileInUse without Pid and Detail names another program. A string found
// value is quoted, a number such as 5 is not, and an object or array is named by its kind. A plain
// member name is quoted, a dotted path is not. Slot shows in brackets only where it is set. The
// Limit 16u * 1024u * 1024u, 16777216 bytes, reads as 16 MiB. The InvalidJson Detail appears in
// neither language.
const TWordingRow Rows[] = {
    {"CannotOpen",
     {.Kind = K::CannotOpen, .Path = "/p/a.lx751", .Errno = ENOENT},
     "/p/a.lx751 kan niet worden geopend: het bestand of de map bestaat niet",
     "/p/a.lx751 cannot be opened: no such file or folder"},
    {"CannotRead",
     {.Kind = K::CannotRead, .Path = "/p/a.lx751", .Errno = EIO},
     "/p/a.lx751 kan niet worden gelezen: invoer- of uitvoerfout",
     "/p/a.lx751 cannot be read: input/output error"},
    {"IsDirectory", {.Kind = K::IsDirectory, .Path = "/p/map"}, "/p/map is een map", "/p/map is a folder"},
    {"FileInUse",
     {.Kind = K::FileInUse, .Path = "/p/a.lx751", .Pid = 42, .Detail = "lx751ctl"},
     "/p/a.lx751 wordt gewijzigd door PID 42 (lx751ctl)",
     "/p/a.lx751 is being changed by PID 42 (lx751ctl)"},
    {"FileInUseByAnUnknownProgram",
     {.Kind = K::FileInUse, .Path = "/p/a.lx751"},
     "/p/a.lx751 wordt gewijzigd door een ander programma",
     "/p/a.lx751 is being changed by another program"},
    {"Pipe",
     {.Kind = K::NotRegularFile, .Path = "/p/fifo", .FileType = TFileType::Pipe},
     "/p/fifo is geen gewoon bestand maar een pipe",
     "/p/fifo is not a regular file but a pipe"},
    {"CharacterDevice",
     {.Kind = K::NotRegularFile, .Path = "/dev/zero", .FileType = TFileType::CharacterDevice},
     "/dev/zero is geen gewoon bestand maar een tekenapparaat",
     "/dev/zero is not a regular file but a character device"},
    {"TooLarge",
     {.Kind = K::TooLarge, .Path = "/p/big", .Limit = 16u * 1024u * 1024u},
     "/p/big is groter dan 16 MiB (een lichtprogramma is ongeveer 9 KB)",
     "/p/big is larger than 16 MiB (a light program takes about 9 KB)"},
    {"OutOfMemory",
     {.Kind = K::OutOfMemory, .Path = "/p/a.lx751"},
     "Er is te weinig geheugen om /p/a.lx751 te lezen",
     "There is not enough memory to read /p/a.lx751"},
    {"NotUtf8",
     {.Kind = K::NotUtf8, .Path = "/p/latin1.lx751", .Byte = 30},
     "/p/latin1.lx751 is geen geldige UTF-8-tekst (byte 30, de byte-order mark niet meegeteld)",
     "/p/latin1.lx751 is not valid UTF-8 text (byte 30, the byte-order mark not counted)"},
    {"SaveRefused",
     {.Kind = K::CannotSave, .Path = "/p/ro.lx751", .Errno = EACCES},
     "/p/ro.lx751 kan niet worden opgeslagen: geen toegang",
     "/p/ro.lx751 cannot be saved: permission denied"},
    {"SaveOnAFullDisk",
     {.Kind = K::CannotSave, .Path = "/p/a.lx751", .Errno = ENOSPC, .Step = TSaveStep::Write},
     "/p/a.lx751 kan niet worden opgeslagen: schrijven mislukt: de schijf is vol",
     "/p/a.lx751 cannot be saved: write failed: the disk is full"},
    {"SaveIntoAMissingFolder",
     {.Kind = K::CannotSave,
      .Path = "/p/geen/a.lx751",
      .Errno = ENOENT,
      .Step = TSaveStep::OpenFolder,
      .Detail = "/p/geen"},
     "/p/geen/a.lx751 kan niet worden opgeslagen: de map /p/geen kan niet worden geopend: het bestand of de "
     "map bestaat niet",
     "/p/geen/a.lx751 cannot be saved: the folder /p/geen cannot be opened: no such file or folder"},
    {"NoLongerRegular",
     {.Kind = K::NoLongerRegular, .Path = "/p/a.lx751"},
     "/p/a.lx751 kan niet worden opgeslagen: het is geen gewoon bestand meer",
     "/p/a.lx751 cannot be saved: it is no longer a regular file"},
    {"RestoreFailed",
     {.Kind = K::RestoreFailed,
      .Path = "/p/a.lx751",
      .Errno = ENOSPC,
      .RestoreErrno = EIO,
      .Detail = "/p/a~x"},
     "/p/a.lx751 kan niet worden opgeslagen: schrijven mislukt: de schijf is vol; de oude inhoud terugzetten "
     "is ook mislukt: invoer- of uitvoerfout; die staat in /p/a~x",
     "/p/a.lx751 cannot be saved: write failed: the disk is full; putting its old contents back failed too: "
     "input/output error; they are in /p/a~x"},
    {"InvalidJson",
     {.Kind = K::InvalidJson, .Path = "/p/a.lx751", .Line = 1, .Column = 1, .Detail = "syntax error"},
     "/p/a.lx751: Ongeldige JSON op regel 1, kolom 1",
     "/p/a.lx751: Invalid JSON at line 1, column 1"},
    {"NulByte",
     {.Kind = K::NulByte, .Line = 2, .Column = 1},
     "Ongeldige JSON: een NUL-byte op regel 2, kolom 1 (een lichtprogramma bevat er geen)",
     "Invalid JSON: a NUL byte at line 2, column 1 (a light program holds none)"},
    {"NotAnInteger",
     {.Kind = K::NotAnInteger,
      .Line = 5,
      .Column = 25,
      .Member = "DayStart",
      .Found = {F::String, "12a"},
      .Slot = 1},
     "Ongeldige waarde op regel 5, kolom 25: \"DayStart\" moet een geheel getal zijn, niet \"12a\" (plaats "
     "1)",
     "Invalid value at line 5, column 25: \"DayStart\" must be an integer, not \"12a\" (slot 1)"},
    {"NotText",
     {.Kind = K::NotText, .Line = 2, .Column = 13, .Member = "Name", .Found = {F::Object, ""}, .Slot = 0},
     "Ongeldige waarde op regel 2, kolom 13: \"Name\" moet tekst zijn, niet een object (plaats 0)",
     "Invalid value at line 2, column 13: \"Name\" must be text, not an object (slot 0)"},
    {"NotDegrees",
     {.Kind = K::NotDegrees,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Sun.Latitude",
      .Found = {F::Array, ""}},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Sun.Latitude moet een aantal graden zijn, niet een "
     "lijst",
     "Invalid value at line 3, column 4: Nature.2.Sun.Latitude must be a number of degrees, not an array"},
    {"NotANumber",
     {.Kind = K::NotANumber,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.Lamps.2.Watts",
      .Found = {F::String, "35 W"}},
     "Ongeldige waarde op regel 3, kolom 4: Nature.Lamps.2.Watts moet een getal zijn, niet \"35 W\"",
     "Invalid value at line 3, column 4: Nature.Lamps.2.Watts must be a number, not \"35 W\""},
    {"NotAChoice",
     {.Kind = K::NotAChoice,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Sun.Clock",
      .Found = {F::String, "Reef"},
      .Detail = "Place, Own"},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Sun.Clock is \"Reef\": verwacht wordt Place, Own",
     "Invalid value at line 3, column 4: Nature.2.Sun.Clock is \"Reef\": expected Place, Own"},
    {"NotAnObject",
     {.Kind = K::NotAnObject, .Line = 3, .Column = 4, .Member = "Nature.2.Moon", .Found = {F::Number, "5"}},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Moon moet een object zijn, niet 5",
     "Invalid value at line 3, column 4: Nature.2.Moon must be an object, not 5"},
    {"NotADate",
     {.Kind = K::NotADate,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Acclimation.Start",
      .Found = {F::String, "2026-02-30"}},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Acclimation.Start is \"2026-02-30\", geen datum "
     "JJJJ-MM-DD",
     "Invalid value at line 3, column 4: Nature.2.Acclimation.Start is \"2026-02-30\", not a date "
     "YYYY-MM-DD"},
    {"OutsideInt32",
     {.Kind = K::OutsideInt32, .Line = 3, .Column = 28, .Member = "DayStart", .Slot = 0},
     "Ongeldige waarde op regel 3, kolom 28: \"DayStart\" valt buiten het bereik van een 32-bits geheel "
     "getal "
     "(-2147483648..2147483647) (plaats 0)",
     "Invalid value at line 3, column 28: \"DayStart\" is outside the signed 32-bit range "
     "(-2147483648..2147483647) (slot 0)"},
    {"OutsideRange",
     {.Kind = K::OutsideRange,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Moon.Lamp",
      .Found = {F::Number, "6"},
      .Low = 1,
      .High = 5},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Moon.Lamp is 6, buiten 1..5",
     "Invalid value at line 3, column 4: Nature.2.Moon.Lamp is 6, outside 1..5"},
    {"BelowMinimum",
     {.Kind = K::BelowMinimum,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Acclimation.Days",
      .Found = {F::Number, "0"},
      .Low = 1},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Acclimation.Days is 0, kleiner dan 1",
     "Invalid value at line 3, column 4: Nature.2.Acclimation.Days is 0, below 1"},
    {"NoValue",
     {.Kind = K::NoValue, .Line = 1, .Column = 9, .Member = "ChangeRate", .Slot = 3},
     "Ongeldige waarde op regel 1, kolom 9: \"ChangeRate\" heeft geen waarde (plaats 3)",
     "Invalid value at line 1, column 9: \"ChangeRate\" has no value (slot 3)"},
    {"MemberTwice",
     {.Kind = K::MemberTwice, .Line = 9, .Column = 5, .Member = "Nature"},
     "Ongeldige waarde op regel 9, kolom 5: \"Nature\" komt twee keer voor",
     "Invalid value at line 9, column 5: \"Nature\" appears twice"},
    {"MissingMember",
     {.Kind = K::MissingMember, .Line = 3, .Column = 4, .Member = "Nature.2.Sun.Longitude"},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Sun.Longitude ontbreekt",
     "Invalid value at line 3, column 4: Nature.2.Sun.Longitude is missing"},
    {"UnknownMember",
     {.Kind = K::UnknownMember,
      .Line = 3,
      .Column = 4,
      .Member = "Nature.2.Moon.Phase",
      .Detail = "Lamp, Maximum"},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Moon.Phase is onbekend: verwacht wordt Lamp, Maximum",
     "Invalid value at line 3, column 4: Nature.2.Moon.Phase is unknown: expected Lamp, Maximum"},
    {"NotASlot",
     {.Kind = K::NotASlot, .Line = 3, .Column = 4, .Member = "Nature.10"},
     "Ongeldige waarde op regel 3, kolom 4: Nature.10 is geen plaats: een plaatsnummer 0..9 of Lamps wordt "
     "verwacht",
     "Invalid value at line 3, column 4: Nature.10 is not a slot: a slot index 0..9 or Lamps is expected"},
    {"NotASetting",
     {.Kind = K::NotASetting, .Line = 3, .Column = 4, .Member = "Nature.2.Tide"},
     "Ongeldige waarde op regel 3, kolom 4: Nature.2.Tide is geen instelling: Sun, Moon of Acclimation wordt "
     "verwacht",
     "Invalid value at line 3, column 4: Nature.2.Tide is not a setting: Sun, Moon or Acclimation is "
     "expected"},
};

// Parameterised over Rows, so each failure kind becomes its own pair of tests, one per language,
// and one failing row does not hide the others.
class TErrorWording : public ::testing::TestWithParam<TWordingRow> {};

TEST_P(TErrorWording, InDutch) {
    // This test installs no translator, so ErrorText must give the Dutch column as it stands.
    EXPECT_EQ(ErrorText(GetParam().Value), GetParam().Dutch);
}

// Runs once the program carries its English translation; until then there is nothing to load.
TEST_P(TErrorWording, InEnglish) {
    QTranslator english;
    // The translator is local and loaded from the program's resources. When the compiled English
    // file is not there, the test is skipped rather than failed.
    if (!english.load(QStringLiteral(":/lx751/i18n/lx751_en.qm")))
        GTEST_SKIP() << "no English translation built into the program";
    // It is installed only around the one ErrorText call and removed before any check. So a
    // failing expectation cannot leave English in place for the InDutch tests that follow.
    QCoreApplication::installTranslator(&english);
    const QString text = ErrorText(GetParam().Value);
    QCoreApplication::removeTranslator(&english);
    // Rows whose English column is empty are skipped, but only after the translator is removed, so
    // the skip leaves the language as it was.
    if (GetParam().English.isEmpty()) GTEST_SKIP();
    // The comparison uses the text taken while English was installed, not a fresh call.
    EXPECT_EQ(text, GetParam().English);
}

// Names each instance after its row, as in Kinds/TErrorWording.InDutch/CannotOpen. googletest
// needs these names to be unique and made of letters, digits and underscores, which every Name in
// Rows is.
std::string RowName(const ::testing::TestParamInfo<TWordingRow>& row) {
    return row.param.Name;
}

// ValuesIn walks the whole Rows array, so a row added there is tested in both languages without
// further changes.
INSTANTIATE_TEST_SUITE_P(Kinds, TErrorWording, ::testing::ValuesIn(Rows), RowName);

// Common causes have their own wording, as ENOENT does in the CannotOpen row. A cause without one,
// such as EXDEV, gets the system's strerror text, decoded from the local 8-bit encoding.
TEST(TErrorWordingCauses, AnUncommonCauseFallsBackOnTheSystemText) {
    EXPECT_EQ(OsCauseText(EXDEV), QString::fromLocal8Bit(std::strerror(EXDEV)));
    // This differs from strerror only because ENOENT has its own wording; the check fails if that
    // wording is dropped.
    EXPECT_NE(OsCauseText(ENOENT), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// ErrorText also takes exceptions: a std::runtime_error comes back as its own message word for
// word, while an EFileError is worded from the TErrorValue it carries.
TEST(TErrorWordingCauses, OtherExceptionsKeepTheirOwnText) {
    EXPECT_EQ(ErrorText(std::runtime_error("Range check error: x")), "Range check error: x");
    // A default TErrorValue with only Kind and Path set gives the same text as the IsDirectory
    // row, so the exception path and the value path agree.
    TErrorValue v;
    v.Kind = K::IsDirectory;
    v.Path = "/p";
    // IsDirectory needs only a path: no Errno or other field shows in its wording.
    EXPECT_EQ(ErrorText(EFileError(v)), "/p is een map");
}

} // namespace
