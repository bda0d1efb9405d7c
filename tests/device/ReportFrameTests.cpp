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

TReport Fresh() {
    TReport r;
    ReportInit(r);
    return r;
}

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
    std::vector<uint8_t> expected = {0x00, 0x55, 0xAA, 0x03, 0x00, 0x00};
    expected.resize(62, 0x00);
    expected.insert(expected.end(), {0x02, 0x0D, 0x0A});
    EXPECT_EQ(Offsets(r, 0, 64), expected);
}

// Each request on a fresh buffer: the bytes from offset 3 on, and the checksum.
TEST(ReportFrame, RequestsAsTable) {
    TModeStep step{6, 30, 0, 10, 20, 30, 40, 0xEE}; // Jumpflags never goes out
    TModeInfo stepMode = ModeWith("x", 1);
    stepMode.Steps[0] = step;
    struct TCase {
        const char* Name;
        std::function<void(TReport&)> Build;
        std::vector<uint8_t> From3;
        uint8_t Checksum;
    };
    const std::vector<TCase> cases = {
        {"end of steps", BuildModeStepsEnd, {0x01, 0x00, 0x00}, 0x00},
        {"end of upload", BuildModeEnd, {0x02, 0x00, 0x00}, 0x01},
        {"set clock 2026-07-18 18:32:31",
         [](TReport& r) { BuildSetClock(r, 2026, 7, 18, 18, 32, 31); },
         {0x11, 0x00, 0x07, 0x07, 0xEA, 0x07, 0x12, 0x12, 0x20, 0x1F},
         0x72},
        {"manual step 10..50",
         [](TReport& r) { BuildManualStep(r, 10, 20, 30, 40, 50); },
         {0x16, 0x00, 0x07, 0xF5, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x00},
         0xA7},
        {"manual start",
         BuildManualStart,
         {0x15, 0x00, 0x08, 0x74, 0x65, 0x73, 0x74, 0x65, 0x6E, 0x00, 0x7F},
         0x2E},
        {"mode start abc",
         [](TReport& r) { BuildModeStart(r, ModeWith("abc", 3), 0); },
         {0x12, 0x00, 0x05, 0x00, 0x03, 0x61, 0x62, 0x63},
         0x3F},
        {"mode step 06:30",
         [&](TReport& r) { BuildModeStep(r, stepMode, 0); },
         {0x13, 0x00, 0x08, 0x06, 0x1E, 0x00, 0x0A, 0x14, 0x1E, 0x28, 0x00},
         0xA2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TReport r = Fresh();
        c.Build(r);
        EXPECT_EQ(Offsets(r, 3, 2 + static_cast<int32_t>(c.From3.size())), c.From3);
        EXPECT_EQ(ReportByte(r, 62), c.Checksum);
        // Nothing beyond the payload, marks untouched.
        for (int32_t o = 3 + static_cast<int32_t>(c.From3.size()); o <= 61; ++o)
            EXPECT_EQ(ReportByte(r, o), 0) << o;
        EXPECT_EQ(Offsets(r, 0, 2), (std::vector<uint8_t>{0x00, 0x55, 0xAA}));
        EXPECT_EQ(Offsets(r, 63, 64), (std::vector<uint8_t>{0x0D, 0x0A}));
    }
}

TEST(ReportFrame, ModeStartCutsLongNamesToSevenCharacters) {
    TReport r = Fresh();
    BuildModeStart(r, ModeWith("abcdefghij", 0), 9);
    EXPECT_EQ(ReportGetDataSize(r), 9);
    EXPECT_EQ(Offsets(r, 6, 15), (std::vector<uint8_t>{9, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0}));
    BuildModeStart(r, ModeWith("", 0), 1);
    EXPECT_EQ(ReportGetDataSize(r), 2);
    BuildModeStart(r, ModeWith("z\xC3\xA9!", 0), 1); // one byte per character, non-ASCII as '?'
    EXPECT_EQ(Offsets(r, 8, 10), (std::vector<uint8_t>{'z', '?', '!'}));
}

TEST(ReportFrame, ShorterRequestAfterLongerOneCarriesZeros) {
    TReport r = Fresh();
    BuildManualStart(r);
    BuildModeStepsEnd(r);
    for (int32_t o = 4; o <= 61; ++o)
        EXPECT_EQ(ReportByte(r, o), 0) << o;
    EXPECT_EQ(ReportByte(r, 62), 0x00);
}

TEST(ReportFrame, OutOfRangeValuesThrowBeforeTouchingTheBuffer) {
    TReport r = Fresh();
    BuildManualStart(r);
    const TReport before = r;
    EXPECT_THROW(BuildManualStep(r, 0, 0, 256, 0, 0), std::out_of_range);
    EXPECT_THROW(BuildManualStep(r, -1, 0, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(BuildModeStart(r, ModeWith("a", 256), 0), std::out_of_range);
    EXPECT_THROW(BuildModeStart(r, ModeWith("a", 1), 256), std::out_of_range);
    EXPECT_THROW(BuildModeStep(r, ModeWith("a", 51), 50), std::out_of_range);
    EXPECT_EQ(r, before);
    EXPECT_NO_THROW(BuildManualStep(r, 255, 255, 255, 255, 255));
    // Data bytes are reachable as long as index + 5 lies in 0..63.
    EXPECT_NO_THROW(ReportSetDataByte(r, 58, 1));
    EXPECT_NO_THROW(ReportSetDataByte(r, -5, 0x55));
    EXPECT_THROW(ReportSetDataByte(r, 59, 1), std::out_of_range);
    EXPECT_THROW((void)ReportGetDataByte(r, -6), std::out_of_range);
}

TEST(ReportFrame, AnswerClassing) {
    struct TCase {
        uint8_t Command;
        uint16_t Size;
        uint8_t Byte0;
        bool Accepted;
    };
    const TCase cases[] = {
        {0x12, 1, 0, true}, {0x12, 1, 1, false}, {0x12, 2, 0, false},  {0x12, 0, 0, false},
        {0x01, 0, 0, true}, {0x01, 1, 1, true},  {0x01, 300, 7, true}, {0x03, 256 + 1, 0, false},
    };
    for (const auto& c : cases) {
        TReport r = Fresh();
        ReportSetCommand(r, c.Command);
        ReportSetDataSize(r, c.Size);
        ReportSetDataByte(r, 0, c.Byte0);
        EXPECT_EQ(ReportAccepted(r), c.Accepted) << int(c.Command) << " " << c.Size << " " << int(c.Byte0);
    }
}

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
    ReportTakeAnswer(r, shortAnswer, 4);
    EXPECT_EQ(ReportGetDataSize(r), 8);
    EXPECT_EQ(ReportGetDataByte(r, 0), 0x74);
    EXPECT_FALSE(ReportAccepted(r));
}

// The marks are written once; a request built after an answer carries the answer's marks.
TEST(ReportFrame, NextRequestKeepsTheMarksOfTheLastAnswer) {
    TReport r = Fresh();
    std::vector<uint8_t> answer(64, 0x00);
    answer[0] = 0x12;
    answer[63] = 0x34;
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
    EXPECT_EQ(ParseHidOutputLayout(plain).ReportLength, 65);
    EXPECT_FALSE(ParseHidOutputLayout(plain).NumberedReports);
    // Two numbered output reports of 8 and 20 bytes: the longer one counts.
    const std::vector<uint8_t> numbered = {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x91,
                                           0x02, 0x85, 0x02, 0x95, 0x14, 0x91, 0x02};
    EXPECT_EQ(ParseHidOutputLayout(numbered).ReportLength, 21);
    EXPECT_TRUE(ParseHidOutputLayout(numbered).NumberedReports);
    // Input only, or empty: no output length (the caller then writes 65).
    EXPECT_EQ(ParseHidOutputLayout({0x75, 0x08, 0x95, 0x40, 0x81, 0x02}).ReportLength, 0);
    EXPECT_EQ(ParseHidOutputLayout({0x75, 0x08, 0x95}).ReportLength, 0); // truncated
}
