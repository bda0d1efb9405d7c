/*
 * Parses fault lists from text and models the dimmer's firmware one written report at a time.
 * Write logs and numbers each report and applies the drop and unplug faults before looking at it.
 * It then runs Check (framing, checksum, data size per command) and Execute (the change of state),
 * builds the answer, and lets the short and garble faults spoil it. Execute keeps the open bank,
 * the modes, the clock and manual mode between calls, so a mode upload must come as start, steps,
 * end of steps. Clock and LevelsAt only read that state.
 */
#include "SimulatedDimmer.h"

#include "PlayedProgram.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

bool Has(const std::vector<int32_t>& List, int32_t N) {
    return std::find(List.begin(), List.end(), N) != List.end();
}

// toInt's own check and the empty test both reject a missing number, as in "drop@". A minus sign
// parses but is refused, so "latency=-5" throws.
int32_t ParseNumber(const std::string& Item, const std::string& Digits) {
    bool ok = false;
    const int32_t n = QString::fromStdString(Digits).toInt(&ok);
    if (!ok || n < 0 || Digits.empty()) throw std::invalid_argument("bad number in fault '" + Item + "'");
    return n;
}

} // namespace

// Items are split on commas, empty ones skipped and spaces trimmed, so "drop@3, short@5,," gives
// Drop {3} and Short {5}. A repeated item is pushed twice, which Has treats as once; a second
// latency= overrides the first.
TDimmerFaults ParseDimmerFaults(const std::string& Text) {
    TDimmerFaults f;
    const QStringList items = QString::fromStdString(Text).split(',', Qt::SkipEmptyParts);
    for (const QString& raw : items) {
        const std::string item = raw.trimmed().toStdString();
        // This is a prefix test: "latency=20" hands the digits after the eight-character prefix,
        // 20, to ParseNumber.
        if (item.rfind("latency=", 0) == 0) {
            f.LatencyMs = ParseNumber(item, item.substr(8));
            continue;
        }
        const auto at = item.find('@');
        if (at == std::string::npos)
            throw std::invalid_argument("unknown fault '" + item +
                                        "' (use refuse@N, drop@N, short@N, garble@N, unplug@N, latency=MS)");
        const std::string kind = item.substr(0, at);
        const int32_t n = ParseNumber(item, item.substr(at + 1));
        if (n < 1) throw std::invalid_argument("requests count from 1 in fault '" + item + "'");
        if (kind == "refuse")
            f.Refuse.push_back(n);
        else if (kind == "drop")
            f.Drop.push_back(n);
        else if (kind == "short")
            f.Short.push_back(n);
        else if (kind == "garble")
            f.Garble.push_back(n);
        else if (kind == "unplug")
            f.Unplug.push_back(n);
        else
            throw std::invalid_argument("unknown fault '" + item +
                                        "' (use refuse@N, drop@N, short@N, garble@N, unplug@N, latency=MS)");
    }
    return f;
}

TSimulatedDimmer::TSimulatedDimmer() {
    fClockSince.start();
}

TDimmerResponse TSimulatedDimmer::Write(const uint8_t* Data, int32_t Count) {
    TReport r;
    // A count above REPORTSIZE is cut to it, and a negative one copies nothing. Such a report is
    // still logged and numbered, and it is refused below because Count must equal REPORTSIZE.
    std::memcpy(&r, Data, static_cast<std::size_t>(std::clamp(Count, 0, REPORTSIZE)));
    // Once the log holds REQUESTLOGLIMIT reports, the oldest half goes in one erase. After the
    // push it holds 32769 reports, and it never holds more than 65536.
    if (fRequests.size() >= REQUESTLOGLIMIT)
        fRequests.erase(fRequests.begin(), fRequests.begin() + REQUESTLOGLIMIT / 2);
    fRequests.push_back(r);
    // Every write is counted, dropped and refused ones too, and this number is what the fault
    // lists are matched against.
    const int32_t n = ++fRequestCount;

    TDimmerResponse resp;
    resp.LatencyMs = fFaults.LatencyMs;
    resp.Unplug = Has(fFaults.Unplug, n);
    // Unplug and drop return before Check and Execute, so the request changes no state and Answer
    // stays false.
    if (resp.Unplug || Has(fFaults.Drop, n)) return resp;

    // The conditions short-circuit in order, so Execute runs only on a well-formed, full-length
    // request not listed under refuse. A refuse@N request leaves the model's state as it was, and
    // it still adds to the refused count.
    const bool accepted = Count == REPORTSIZE && Check(r) && !Has(fFaults.Refuse, n) && Execute(r);
    if (!accepted) ++fRefusedCount;

    // The answer uses the request layout: marks, command, size 1, one status byte, checksum.
    // End of steps is answered without data.
    TReport a;
    ReportInit(a);
    ReportSetCommand(a, ReportGetCommand(r));
    if (accepted && ReportGetCommand(r) == CMD_MODESTEPSEND) {
        ReportSetDataSize(a, 0);
    } else {
        ReportSetDataSize(a, 1);
        ReportSetDataByte(a, 0, accepted ? 0 : 1);
    }
    ReportSetChecksum(a);
    resp.Answer = true;
    resp.Bytes.assign(a.ReportData.begin(), a.ReportData.end());

    // Short keeps the first 4 bytes of the whole answer. Garble applies only when the same number
    // is not also listed under short.
    if (Has(fFaults.Short, n)) {
        resp.Bytes.resize(4);
    } else if (Has(fFaults.Garble, n)) {
        // Random between the marks, and never bytes that would read as accepted (that tests
        // nothing). The marks stay: the module keeps an answer's marks for its next request,
        // so broken ones would also spoil every request after this one.
        TReport g = a;
        // All of offsets 3 to 62 are redrawn until ReportAccepted says no. With the fixed seed,
        // the same garbled requests get the same bytes from run to run.
        do {
            for (int32_t off = 3; off <= 62; ++off)
                ReportByte(g, off) = static_cast<uint8_t>(fRandom() & 0xFF);
        } while (ReportAccepted(g));
        resp.Bytes.assign(g.ReportData.begin(), g.ReportData.end());
    }
    return resp;
}

// The order is framing marks, then the checksum, then the data size each command must carry. An
// unknown command is malformed, so Execute never sees one. For a mode start, 2 to 9 bytes are the
// bank, the step count and up to seven name bytes.
bool TSimulatedDimmer::Check(const TReport& R) const {
    if (R.ReportData[0] != 0x55 || R.ReportData[1] != 0xAA || R.ReportData[62] != 0x0D ||
        R.ReportData[63] != 0x0A)
        return false;
    if (ReportChecksum(R) != R.ReportData[61]) return false;
    const uint16_t size = ReportGetDataSize(R);
    switch (ReportGetCommand(R)) {
    case CMD_MODESTEPSEND:
    case CMD_MODEEND:
    case CMD_CLEARALLMODES:
        return size == 0;
    case CMD_SETCLOCK:
    case CMD_MANUALSTEP:
        return size == 7;
    case CMD_MODESTART:
        return size >= 2 && size <= 9;
    case CMD_MODESTEP:
    case CMD_MANUALSTART:
        return size == 8;
    default:
        return false;
    }
}

// Carries out a well-formed request; false when the firmware would refuse it in its state.
bool TSimulatedDimmer::Execute(const TReport& R) {
    const auto data = [&](int32_t i) { return ReportGetDataByte(R, i); };
    const uint8_t command = ReportGetCommand(R);
    // Any request but the two manual ones ends manual mode, even one that is refused below.
    if (command != CMD_MANUALSTART && command != CMD_MANUALSTEP) fManualMode = false;
    switch (command) {
    case CMD_CLEARALLMODES:
        fModes = {};
        fOpenBank = -1;
        fUploadComplete = false;
        return true;
    case CMD_MODESTART: {
        const int32_t bank = data(0);
        // The bank is a byte, so only the upper bound needs a check. Starting a bank again wipes
        // what it held.
        if (bank > 9 || data(1) > STEPSPERMODE) return false;
        TDimmerMode& m = fModes[static_cast<std::size_t>(bank)];
        m = {};
        m.StepCount = data(1);
        for (int32_t i = 2; i < ReportGetDataSize(R); ++i)
            m.Name.push_back(static_cast<char>(data(i)));
        fOpenBank = bank;
        return true;
    }
    case CMD_MODESTEP: {
        if (fOpenBank < 0) return false;
        TDimmerMode& m = fModes[static_cast<std::size_t>(fOpenBank)];
        // A step beyond the announced count, or with an hour over 23 or a minute over 59, is
        // refused and not stored. The last field of a stored step is always 0.
        if (static_cast<int32_t>(m.Steps.size()) >= m.StepCount || data(0) > 23 || data(1) > 59) return false;
        m.Steps.push_back({data(0), data(1), data(2), data(3), data(4), data(5), data(6), 0});
        return true;
    }
    case CMD_MODESTEPSEND: {
        if (fOpenBank < 0) return false;
        TDimmerMode& m = fModes[static_cast<std::size_t>(fOpenBank)];
        // The bank is closed even when it is incomplete. For example, 3 steps announced and 2
        // received give Complete false and a refusal, and further steps are refused until a new
        // mode start.
        m.Complete = static_cast<int32_t>(m.Steps.size()) == m.StepCount;
        fOpenBank = -1;
        return m.Complete;
    }
    case CMD_MODEEND:
        fOpenBank = -1;
        fUploadComplete = true;
        return true;
    case CMD_SETCLOCK: {
        // The year comes in two bytes, high byte first. An impossible date or time, such as month
        // 13 or hour 24, is refused and the clock keeps its old setting.
        const QDate d(data(0) * 256 + data(1), data(2), data(3));
        const QTime t(data(4), data(5), data(6));
        if (!d.isValid() || !t.isValid()) return false;
        fClockSetTo = QDateTime(d, t, Qt::UTC);
        fClockSince.restart();
        fClockSet = true;
        return true;
    }
    case CMD_MANUALSTART:
        fManualMode = true;
        return true;
    case CMD_MANUALSTEP:
        // Levels are taken only after a manual start and with the expected first data byte; data
        // bytes 1 to 5 become the five levels.
        if (!fManualMode || data(0) != 0xF5) return false;
        for (int32_t i = 0; i < 5; ++i)
            fManualLevels[static_cast<std::size_t>(i)] = data(1 + i);
        return true;
    default:
        return false;
    }
}

QDateTime TSimulatedDimmer::Clock() const {
    if (!fClockSet) return {};
    // Counted on a zone-free (UTC) time so no DST change bends it; handed out as the local
    // time it stands for, since the dimmer knows no zone.
    const QDateTime t = fClockSetTo.addMSecs(fClockSince.elapsed());
    return QDateTime(t.date(), t.time());
}

std::array<double, LAMPCOUNT> TSimulatedDimmer::LevelsAt(int32_t MinuteOfDay) const {
    std::array<double, LAMPCOUNT> out{};
    if (fManualMode) {
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            out[n] = fManualLevels[n];
        return out;
    }
    // An active mode outside 0 to 9, set through SetActiveMode, is clamped to the nearest bank (12
    // plays bank 9). Steps past STEPSPERMODE are left out.
    const TDimmerMode& active = fModes[static_cast<std::size_t>(std::clamp(fActiveMode, 0, 9))];
    TModeInfo mode;
    mode.StepCount = static_cast<int32_t>(std::min<std::size_t>(active.Steps.size(), STEPSPERMODE));
    std::copy_n(active.Steps.begin(), mode.StepCount, mode.Steps.begin());
    const TPlayedLevels played = PlayedLevels(mode);
    // The double modulo makes negative minutes wrap too: -1 becomes MINUTESPERDAY - 1, the last
    // minute of the day.
    const auto t = static_cast<std::size_t>(((MinuteOfDay % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY);
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        out[n] = played[n][t];
    return out;
}
