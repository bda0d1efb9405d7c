/*
 * Builds and reads the dimmer's requests in a TReport, where ReportData[i] holds report offset
 * i+1, so data byte n lies at ReportData[5+n]. Each builder first converts and checks its values,
 * then Start clears the data area and sets the command. It then writes the data bytes, and Finish
 * stores the size and then the checksum. The checksum goes last because it covers the command, the
 * size and the data. A range error throws std::out_of_range, naming the value and its bounds.
 */
#include "ReportFrame.h"

#include "Utf8.h"

#include <stdexcept>
#include <string>

namespace {

void CheckRange(int64_t Value, int64_t Low, int64_t High, const char* What) {
    if (Value < Low || Value > High)
        throw std::out_of_range(std::string(What) + " " + std::to_string(Value) + " outside " +
                                std::to_string(Low) + ".." + std::to_string(High));
}

uint8_t ToByte(int32_t Value, const char* What) {
    CheckRange(Value, 0, 255, What);
    return static_cast<uint8_t>(Value);
}

// The common tail of every builder: size, then checksum.
void Finish(TReport& R, uint16_t Size) {
    ReportSetDataSize(R, Size);
    ReportSetChecksum(R);
}

} // namespace

uint8_t& ReportByte(TReport& R, int32_t Offset) {
    CheckRange(Offset, 0, REPORTSIZE - 1, "report offset");
    // Offset 0 is the ReportID field; offset k maps to ReportData[k-1], so offset 64 reaches the
    // last end mark.
    return Offset == 0 ? R.ReportID : R.ReportData[static_cast<std::size_t>(Offset - 1)];
}

uint8_t ReportByte(const TReport& R, int32_t Offset) {
    // The cast only lets the const report use the writable overload, which reads through the
    // reference and stores nothing.
    return ReportByte(const_cast<TReport&>(R), Offset);
}

void ReportInit(TReport& R) {
    R = TReport{};
    R.ReportID = 0;
    // The index is the offset minus one: 55 AA land on offsets 1-2 and 0D 0A on offsets 63-64.
    R.ReportData[0] = 0x55;
    R.ReportData[1] = 0xAA;
    R.ReportData[62] = 0x0D;
    R.ReportData[63] = 0x0A;
}

void ReportClearData(TReport& R) {
    // Indexes 5..60 are offsets 6..61; the checksum byte at index 61 is not cleared here.
    for (int32_t i = 0; i < DATAAREASIZE; ++i)
        R.ReportData[static_cast<std::size_t>(5 + i)] = 0;
}

void ReportSetCommand(TReport& R, uint8_t Command) {
    R.ReportData[2] = Command;
}
uint8_t ReportGetCommand(const TReport& R) {
    return R.ReportData[2];
}

void ReportSetDataSize(TReport& R, uint16_t Size) {
    // Big-endian: a size of 300 stores 0x01 and then 0x2C.
    R.ReportData[3] = static_cast<uint8_t>(Size / 256);
    R.ReportData[4] = static_cast<uint8_t>(Size % 256);
}

uint16_t ReportGetDataSize(const TReport& R) {
    return static_cast<uint16_t>(R.ReportData[3] * 256 + R.ReportData[4]);
}

void ReportSetDataByte(TReport& R, int32_t Index, uint8_t DataByte) {
    // The sum is taken in 64 bits, so an Index near INT32_MAX cannot overflow before the check.
    CheckRange(int64_t{Index} + 5, 0, 63, "data byte index + 5");
    R.ReportData[static_cast<std::size_t>(Index + 5)] = DataByte;
}

uint8_t ReportGetDataByte(const TReport& R, int32_t Index) {
    CheckRange(int64_t{Index} + 5, 0, 63, "data byte index + 5");
    return R.ReportData[static_cast<std::size_t>(Index + 5)];
}

uint8_t ReportChecksum(const TReport& R) {
    // The sum starts at 255 and wraps modulo 256. With only command 0x03 and size 0 set,
    // (255+3)%256 gives 2.
    uint32_t s = 255;
    for (std::size_t i = 2; i <= 60; ++i)
        s += R.ReportData[i]; // offsets 3..61
    return static_cast<uint8_t>(s % 256);
}

void ReportSetChecksum(TReport& R) {
    R.ReportData[61] = ReportChecksum(R);
}

void ReportTakeAnswer(TReport& R, const uint8_t* Data, std::size_t Size) {
    // Copies at most 64 bytes, and the report ID is never written.
    const std::size_t n = Size < R.ReportData.size() ? Size : R.ReportData.size();
    for (std::size_t i = 0; i < n; ++i)
        R.ReportData[i] = Data[i];
}

bool ReportAccepted(const TReport& R) {
    // An answer with size 0x0001 and data byte 0 equal to 0 passes, and so does any answer
    // carrying command 0x01, whatever its size.
    if (ReportGetDataSize(R) == 1 && ReportGetDataByte(R, 0) == 0) return true;
    return ReportGetCommand(R) == CMD_MODESTEPSEND;
}

namespace {
void Start(TReport& R, uint8_t Command) {
    ReportClearData(R);
    ReportSetCommand(R, Command);
}
} // namespace

void BuildClearAllModes(TReport& R) {
    Start(R, CMD_CLEARALLMODES);
    Finish(R, 0);
}

void BuildModeStart(TReport& R, const TModeInfo& Mode, int32_t Bank) {
    // All conversions run before Start, so an out-of-range bank or step count leaves R unchanged.
    const uint8_t bank = ToByte(Bank, "bank");
    const uint8_t count = ToByte(Mode.StepCount, "step count");
    const std::string name = ModeNameToWire(Mode.Name, 7);
    Start(R, CMD_MODESTART);
    ReportSetDataByte(R, 0, bank);
    ReportSetDataByte(R, 1, count);
    for (std::size_t i = 0; i < name.size(); ++i)
        ReportSetDataByte(R, static_cast<int32_t>(2 + i), static_cast<uint8_t>(name[i]));
    // The size counts the bank, the step count and the name bytes, so a 5-byte name gives 7.
    Finish(R, static_cast<uint16_t>(2 + name.size()));
}

void BuildModeStep(TReport& R, const TModeInfo& Mode, int32_t Step) {
    // Step is checked before the Steps element is read.
    CheckRange(Step, 0, STEPSPERMODE - 1, "step index");
    const TModeStep& s = Mode.Steps[static_cast<std::size_t>(Step)];
    Start(R, CMD_MODESTEP);
    const uint8_t bytes[8] = {s.Hour, s.Minute, s.L1, s.L2, s.L3, s.L4, s.L5, 0};
    for (int32_t i = 0; i < 8; ++i)
        ReportSetDataByte(R, i, bytes[i]);
    Finish(R, 8);
}

void BuildModeStepsEnd(TReport& R) {
    Start(R, CMD_MODESTEPSEND);
    Finish(R, 0);
}

void BuildModeEnd(TReport& R) {
    Start(R, CMD_MODEEND);
    Finish(R, 0);
}

void BuildSetClock(TReport& R, int32_t Year, int32_t Month, int32_t Day, int32_t Hour, int32_t Minute,
                   int32_t Second) {
    // Year is split big-endian over two bytes without ToByte, so 1000 gives 3 and 232.
    CheckRange(Year, 0, 65535, "year");
    const uint8_t bytes[7] = {static_cast<uint8_t>(Year / 256),
                              static_cast<uint8_t>(Year % 256),
                              ToByte(Month, "month"),
                              ToByte(Day, "day"),
                              ToByte(Hour, "hour"),
                              ToByte(Minute, "minute"),
                              ToByte(Second, "second")};
    Start(R, CMD_SETCLOCK);
    for (int32_t i = 0; i < 7; ++i)
        ReportSetDataByte(R, i, bytes[i]);
    Finish(R, 7);
}

void BuildManualStart(TReport& R) {
    static constexpr uint8_t bytes[8] = {0x74, 0x65, 0x73, 0x74, 0x65, 0x6E, 0x00, 0x7F}; // "testen", 0, 127
    Start(R, CMD_MANUALSTART);
    for (int32_t i = 0; i < 8; ++i)
        ReportSetDataByte(R, i, bytes[i]);
    Finish(R, 8);
}

void BuildManualStep(TReport& R, const TLevels& Levels) {
    static const char* const names[LAMPCOUNT] = {"level L1", "level L2", "level L3", "level L4", "level L5"};
    // The first byte is fixed. The levels fill bytes 1 onward, one per element of Levels, each
    // checked to 0..255 with its lamp name in the message.
    uint8_t bytes[7] = {0xF5, 0, 0, 0, 0, 0, 0};
    for (std::size_t n = 0; n < Levels.size(); ++n)
        bytes[1 + n] = ToByte(Levels[n], names[n]);
    Start(R, CMD_MANUALSTEP);
    for (int32_t i = 0; i < 7; ++i)
        ReportSetDataByte(R, i, bytes[i]);
    Finish(R, 7);
}
