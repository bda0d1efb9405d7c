// The dimmer's 65-byte report and the requests built in it. Plain functions on bytes, so the
// frame can be built and checked without a device or an event loop.
//
// Layout (offsets count the whole report from 0, report ID first):
//   0 report ID (0) | 1-2 start marks 55 AA | 3 command | 4-5 data size, big-endian |
//   6-61 data bytes 0..55 | 62 checksum | 63-64 end marks 0D 0A
#pragma once

#include "ModeTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct TReport {
    uint8_t ReportID = 0;
    std::array<uint8_t, 64> ReportData{};

    friend bool operator==(const TReport&, const TReport&) = default;
};
static_assert(sizeof(TReport) == 65);

constexpr int32_t REPORTSIZE = 65;
constexpr int32_t DATAAREASIZE = 56;

// Command codes of the requests.
constexpr uint8_t CMD_MODESTEPSEND = 0x01;
constexpr uint8_t CMD_MODEEND = 0x02;
constexpr uint8_t CMD_CLEARALLMODES = 0x03;
constexpr uint8_t CMD_SETCLOCK = 0x11;
constexpr uint8_t CMD_MODESTART = 0x12;
constexpr uint8_t CMD_MODESTEP = 0x13;
constexpr uint8_t CMD_MANUALSTART = 0x15;
constexpr uint8_t CMD_MANUALSTEP = 0x16;

// Byte at a report offset 0..64 (throws std::out_of_range outside).
uint8_t& ReportByte(TReport& R, int32_t Offset);
uint8_t ReportByte(const TReport& R, int32_t Offset);
inline const uint8_t* ReportBytes(const TReport& R) {
    return &R.ReportID;
}

// Report ID, marks and an all-zero rest: the buffer as the module creates it.
void ReportInit(TReport& R);
// Data bytes 0..55 to zero.
void ReportClearData(TReport& R);
void ReportSetCommand(TReport& R, uint8_t Command);
uint8_t ReportGetCommand(const TReport& R);
void ReportSetDataSize(TReport& R, uint16_t Size);
uint16_t ReportGetDataSize(const TReport& R);
// Data byte Index lies at offset 6 + Index; an index outside the report throws std::out_of_range.
void ReportSetDataByte(TReport& R, int32_t Index, uint8_t DataByte);
uint8_t ReportGetDataByte(const TReport& R, int32_t Index);
// 255 plus the bytes at offsets 3..61, modulo 256.
uint8_t ReportChecksum(const TReport& R);
void ReportSetChecksum(TReport& R);

// Copies an answer (the bytes after its report ID) over offsets 1 and up: at most 64 bytes;
// bytes beyond the copied ones keep what they held.
void ReportTakeAnswer(TReport& R, const uint8_t* Data, std::size_t Size);
// Accepted: data size 1 with data byte 0 equal to 0, or command 0x01 whatever follows.
bool ReportAccepted(const TReport& R);

// Request builders: clear the data area, set the command, the data bytes, the size and the
// checksum, in that order. Marks and report ID are left as they are. A value that does not fit
// its byte throws std::out_of_range before anything is written.
void BuildClearAllModes(TReport& R);
void BuildModeStart(TReport& R, const TModeInfo& Mode, int32_t Bank);
void BuildModeStep(TReport& R, const TModeInfo& Mode, int32_t Step);
void BuildModeStepsEnd(TReport& R);
void BuildModeEnd(TReport& R);
void BuildSetClock(TReport& R, int32_t Year, int32_t Month, int32_t Day, int32_t Hour, int32_t Minute,
                   int32_t Second);
void BuildManualStart(TReport& R);
void BuildManualStep(TReport& R, const TLevels& Levels);
