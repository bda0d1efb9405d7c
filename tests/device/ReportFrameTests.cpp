/*
 * Checks the byte layout of the 65-byte reports that the Build functions write. It also checks how
 * answers are read back into the same buffer and classed as accepted or refused, and how the
 * output report length is read from a HID report descriptor. Offset 0 is the report ID, 1 and 2
 * the marks 0x55 0xAA, 3 the command, 4 and 5 the data size high byte first, and data starts at 6.
 * Offset 62 is the checksum, and 63 and 64 hold 0x0D 0x0A. The builders write in place into the
 * caller's TReport, so tests start from ReportInit and then check what a later request keeps from
 * an earlier request or an answer.
 */
#include "HidDescriptor.h"
#include "ReportFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test starts from a ReportInit buffer: the builders never write the ID, marks or trailer,
// so the expected lists get those bytes from here.
TReport Fresh() {
    TReport r;
    ReportInit(r);
    return r;
}

// Reads offsets From to To inclusive, so Offsets(r, 0, 64) is the whole 65-byte report.
std::vector<uint8_t> Offsets(const TReport& R, int32_t From, int32_t To) {
    std::vector<uint8_t> out;
    for (int32_t o = From; o <= To; ++o)
        out.push_back(ReportByte(R, o));
    return out;
}

TModeInfo ModeWith(std::string Name, int32_t StepCount) {
    TModeInfo m;
    m.Name = std::move(Name);
    m.StepCount = StepCount;
    return m;
}

} // namespace

TEST(ReportFrame, ClearAllModesOnFreshBufferIsExact) {
    TReport r = Fresh();
    BuildClearAllModes(r);
    // The clear is command 0x03 with size 0 and no data; the 62 entries cover offsets 0 to 61,
    // then checksum 0x02 and the trailer fill 62 to 64.
    std::vector<uint8_t> expected = {0x00, 0x55, 0xAA, 0x03, 0x00, 0x00};
    expected.resize(62, 0x00);
    expected.insert(expected.end(), {0x02, 0x0D, 0x0A});
    EXPECT_EQ(Offsets(r, 0, 64), expected);
}

// Each request on a fresh buffer: the bytes from offset 3 on, and the checksum.
struct TRequestCase {
    const char* Name;
    void (*Build)(TReport&);
    // Command, size high and low bytes, then data; its length also sets where the zero check below
    // begins.
    std::vector<uint8_t> From3;
    // Every listed value is the sum of the From3 bytes minus one, modulo 256: 0x03 gives 0x02,
    // 0x01 gives 0x00, and the clock bytes sum to 371, which gives 0x72.
    uint8_t Checksum;
};

class ReportFrameRequest : public ::testing::TestWithParam<TRequestCase> {};

TEST_P(ReportFrameRequest, BytesAndChecksum) {
    const TRequestCase& c = GetParam();
    TReport r = Fresh();
    c.Build(r);
    // The last offset compared is 2 plus the length, so a From3 of three bytes covers offsets 3 to
    // 5.
    EXPECT_EQ(Offsets(r, 3, 2 + static_cast<int32_t>(c.From3.size())), c.From3);
    EXPECT_EQ(ReportByte(r, 62), c.Checksum);
    // Nothing beyond the payload, marks untouched.
    for (int32_t o = 3 + static_cast<int32_t>(c.From3.size()); o <= 61; ++o)
        EXPECT_EQ(ReportByte(r, o), 0) << o;
    EXPECT_EQ(Offsets(r, 0, 2), (std::vector<uint8_t>{0x00, 0x55, 0xAA}));
    EXPECT_EQ(Offsets(r, 63, 64), (std::vector<uint8_t>{0x0D, 0x0A}));
}

// The test names come from each row's Name, since gtest parameter names may only hold letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, ReportFrameRequest,
    ::testing::Values(TRequestCase{"EndOfSteps", BuildModeStepsEnd, {0x01, 0x00, 0x00}, 0x00},
                      TRequestCase{"EndOfUpload", BuildModeEnd, {0x02, 0x00, 0x00}, 0x01},
                      TRequestCase{"SetClock20260718T183231",
                                   [](TReport& r) { BuildSetClock(r, 2026, 7, 18, 18, 32, 31); },
                                   {0x11, 0x00, 0x07, 0x07, 0xEA, 0x07, 0x12, 0x12, 0x20, 0x1F},
                                   0x72},
                      TRequestCase{"ManualStep10To50",
                                   [](TReport& r) {
                                       // Five levels give size 7: a leading 0xF5, each level as
                                       // one byte, and a trailing 0x00.
                                       BuildManualStep(r, {10, 20, 30, 40, 50});
                                   },
                                   {0x16, 0x00, 0x07, 0xF5, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x00},
                                   0xA7},
                      TRequestCase{"ManualStart",
                                   BuildManualStart,
                                   {0x15, 0x00, 0x08, 0x74, 0x65, 0x73, 0x74, 0x65, 0x6E, 0x00, 0x7F},
                                   0x2E},
                      TRequestCase{"ModeStartAbc",
                                   [](TReport& r) { BuildModeStart(r, ModeWith("abc", 3), 0); },
                                   {0x12, 0x00, 0x05, 0x00, 0x03, 0x61, 0x62, 0x63},
                                   0x3F},
                      TRequestCase{"ModeStep0630",
                                   [](TReport& r) {
                                       // The data is hour 6, minute 30, the five levels 0 to 40,
                                       // then 0x00 in place of the last field's 0xEE; no step
                                       // index is sent.
                                       TModeInfo mode = ModeWith("x", 1);
                                       mode.Steps[0] = {6,  30, 0,  10,
                                                        20, 30, 40, 0xEE}; // Jumpflags never goes out
                                       BuildModeStep(r, mode, 0);
                                   },
                                   {0x13, 0x00, 0x08, 0x06, 0x1E, 0x00, 0x0A, 0x14, 0x1E, 0x28, 0x00},
                                   0xA2}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Mode start data is bank, step count, then the name, so the size is 2 plus the name length capped
// at seven: "abcdefghij" gives 9, an empty name 2.
TEST(ReportFrame, ModeStartCutsLongNamesToSevenCharacters) {
    TReport r = Fresh();
    BuildModeStart(r, ModeWith("abcdefghij", 0), 9);
    EXPECT_EQ(ReportGetDataSize(r), 9);
    // Data byte 9 reads 0 because the name stops after seven letters.
    EXPECT_EQ(Offsets(r, 6, 15), (std::vector<uint8_t>{9, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0}));
    BuildModeStart(r, ModeWith("", 0), 1);
    EXPECT_EQ(ReportGetDataSize(r), 2);
    BuildModeStart(r, ModeWith("z\xC3\xA9!", 0), 1); // one byte per character, non-ASCII as '?'
    EXPECT_EQ(Offsets(r, 8, 10), (std::vector<uint8_t>{'z', '?', '!'}));
}

// ManualStart leaves eight data bytes; the shorter 0x01 request must zero them, and its checksum
// must come out 0x00 as on a fresh buffer.
TEST(ReportFrame, ShorterRequestAfterLongerOneCarriesZeros) {
    TReport r = Fresh();
    BuildManualStart(r);
    BuildModeStepsEnd(r);
    for (int32_t o = 4; o <= 61; ++o)
        EXPECT_EQ(ReportByte(r, o), 0) << o;
    EXPECT_EQ(ReportByte(r, 62), 0x00);
}

// Each rejected call throws before writing, so the report still equals its copy taken after
// ManualStart; levels, step counts and banks must fit in a byte.
TEST(ReportFrame, OutOfRangeValuesThrowBeforeTouchingTheBuffer) {
    TReport r = Fresh();
    BuildManualStart(r);
    const TReport before = r;
    EXPECT_THROW(BuildManualStep(r, {0, 0, 256, 0, 0}), std::out_of_range);
    EXPECT_THROW(BuildManualStep(r, {-1, 0, 0, 0, 0}), std::out_of_range);
    EXPECT_THROW(BuildModeStart(r, ModeWith("a", 256), 0), std::out_of_range);
    EXPECT_THROW(BuildModeStart(r, ModeWith("a", 1), 256), std::out_of_range);
    // A mode of 51 steps, asked for step 50, is rejected as well.
    EXPECT_THROW(BuildModeStep(r, ModeWith("a", 51), 50), std::out_of_range);
    EXPECT_EQ(r, before);
    EXPECT_NO_THROW(BuildManualStep(r, {255, 255, 255, 255, 255}));
    // Data bytes are reachable as long as index + 5 lies in 0..63.
    EXPECT_NO_THROW(ReportSetDataByte(r, 58, 1));
    // Data index i lives at ReportData[i + 5], which is report offset i + 6: 58 reaches offset 64
    // and -5 the first mark at offset 1, while 59 and -6 fall outside.
    EXPECT_NO_THROW(ReportSetDataByte(r, -5, 0x55));
    EXPECT_THROW(ReportSetDataByte(r, 59, 1), std::out_of_range);
    EXPECT_THROW((void)ReportGetDataByte(r, -6), std::out_of_range);
}

struct TClassingCase {
    const char* Name;
    uint8_t Command;
    uint16_t Size;
    uint8_t Byte0;
    // The rows fix the rule: command 0x01 is always accepted; any other command needs a size of
    // exactly 1 and data byte 0 equal to zero, so size 257 fails even though its low byte is 1.
    bool Accepted;
};

class ReportFrameAnswer : public ::testing::TestWithParam<TClassingCase> {};

TEST_P(ReportFrameAnswer, Classing) {
    const TClassingCase& c = GetParam();
    TReport r = Fresh();
    ReportSetCommand(r, c.Command);
    ReportSetDataSize(r, c.Size);
    // Data byte 0 is written even when the size is 0, so the zero-size row tests the size alone.
    ReportSetDataByte(r, 0, c.Byte0);
    EXPECT_EQ(ReportAccepted(r), c.Accepted);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReportFrameAnswer,
                         ::testing::Values(TClassingCase{"SizeOneZero", 0x12, 1, 0, true},
                                           TClassingCase{"SizeOneOne", 0x12, 1, 1, false},
                                           TClassingCase{"SizeTwoZero", 0x12, 2, 0, false},
                                           TClassingCase{"SizeZero", 0x12, 0, 0, false},
                                           TClassingCase{"EndOfStepsSizeZero", 0x01, 0, 0, true},
                                           TClassingCase{"EndOfStepsRefusing", 0x01, 1, 1, true},
                                           TClassingCase{"EndOfStepsAnySize", 0x01, 300, 7, true},
                                           TClassingCase{"SizeLowByteOneOnly", 0x03, 256 + 1, 0, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Of the 70 bytes only 64 land, all in ReportData, and ReportID stays 0.
TEST(ReportFrame, AnswerIntakeCopiesAtMost64BytesAndKeepsTheRest) {
    TReport r = Fresh();
    BuildManualStart(r); // size 8, data byte 0 = 't'
    std::vector<uint8_t> longAnswer(70, 0xAB);
    TReport copy = r;
    ReportTakeAnswer(copy, longAnswer.data(), longAnswer.size());
    EXPECT_EQ(copy.ReportID, 0);
    for (auto b : copy.ReportData)
        EXPECT_EQ(b, 0xAB);

    // Four bytes: marks, command and size-high byte of the answer; size-low byte and data of
    // the request. Size 8 stays, so this reads as refused.
    const uint8_t shortAnswer[] = {0x55, 0xAA, 0x15, 0x00};
    // A 4-byte answer overwrites only offsets 1 to 4, so the request's size low byte and data
    // survive.
    ReportTakeAnswer(r, shortAnswer, 4);
    EXPECT_EQ(ReportGetDataSize(r), 8);
    EXPECT_EQ(ReportGetDataByte(r, 0), 0x74);
    // The kept size 8 is not 1, so the report reads as refused.
    EXPECT_FALSE(ReportAccepted(r));
}

// The marks are written once; a request built after an answer carries the answer's marks.
TEST(ReportFrame, NextRequestKeepsTheMarksOfTheLastAnswer) {
    TReport r = Fresh();
    std::vector<uint8_t> answer(64, 0x00);
    answer[0] = 0x12;
    answer[63] = 0x34;
    // The 64 bytes fill offsets 1 to 64, putting 0x12 over the first mark and 0x34 over the last
    // trailer byte; BuildModeEnd then writes command 0x02 but leaves both.
    ReportTakeAnswer(r, answer.data(), answer.size());
    BuildModeEnd(r);
    EXPECT_EQ(ReportByte(r, 1), 0x12);
    EXPECT_EQ(ReportByte(r, 64), 0x34);
    EXPECT_EQ(ReportByte(r, 3), 0x02);
}

TEST(HidDescriptor, OutputReportLength) {
    // Vendor page, 64-byte input and 64-byte output reports, no report IDs: the dimmer's shape.
    const std::vector<uint8_t> plain = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                        0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                        0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
    // In HID short items 0x75 sets the report size in bits, 0x95 the count and 0x91 is an output
    // item: 8 bits times 64 gives 64 bytes, plus one for the ID byte, 65.
    EXPECT_EQ(ParseHidOutputLayout(plain).ReportLength, 65);
    EXPECT_FALSE(ParseHidOutputLayout(plain).NumberedReports);
    // Two numbered output reports of 8 and 20 bytes: the longer one counts.
    const std::vector<uint8_t> numbered = {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x91,
                                           0x02, 0x85, 0x02, 0x95, 0x14, 0x91, 0x02};
    // With report IDs (0x85) the longer output report, 0x14 = 20 bytes, wins and gives 21.
    EXPECT_EQ(ParseHidOutputLayout(numbered).ReportLength, 21);
    EXPECT_TRUE(ParseHidOutputLayout(numbered).NumberedReports);
    // Input only, or empty: no output length (the caller then writes 65).
    EXPECT_EQ(ParseHidOutputLayout({0x75, 0x08, 0x95, 0x40, 0x81, 0x02}).ReportLength, 0);
    // The descriptor ends inside the report count item and holds no output item, which yields 0.
    EXPECT_EQ(ParseHidOutputLayout({0x75, 0x08, 0x95}).ReportLength, 0); // truncated
}
