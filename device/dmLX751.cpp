/*
 * Drives the dimmer through a HID controller. It binds the controller's enumerate, change, data
 * and read-error callbacks, claims the first device IsDimmer accepts, and raises its own handler
 * slots on connection and on each answer. Every request is built in fMessageBuffer and sent with a
 * single-shot response timer running. The answer then overwrites that same buffer, so the command
 * sent is kept apart in fLatestCommand, and an answer that is not accepted is judged short,
 * garbled or refused against it. A read error releases the device and starts a new search, and a
 * second timer spaces these searches so a device that keeps failing is not claimed again in a
 * tight loop.
 */
#include "dmLX751.h"

#include "DimmerIdentity.h"
#include "DimmerLog.h"
#include "HidController.h"

#include <algorithm>
#include <chrono>
#include <vector>

TLX751Module* LX751Module = nullptr;

namespace {
// This is used until SetResponseTimeoutMs changes it.
constexpr int DEFAULTRESPONSETIMEOUTMS = 5000;

} // namespace

TLX751Module::TLX751Module(std::unique_ptr<THidController> HidCtl, QObject* Owner)
    : QObject(Owner), fHidCtl(std::move(HidCtl)) {
    fHidCtl->SetOnEnumerate([this](const THidDeviceInfo& d, int32_t Idx) { return HidCtlEnumerate(d, Idx); });
    fHidCtl->SetOnDeviceChange([this] { HidCtlDeviceChange(fHidCtl.get()); });
    fHidCtl->SetOnDeviceData([this](THidDevice& Dev, uint8_t ReportID, const uint8_t* Data, uint16_t Size) {
        HidCtlDeviceData(Dev, ReportID, Data, Size);
    });
    fHidCtl->SetOnDeviceDataError(
        [this](THidDevice& Dev, uint32_t Error) { HidCtlDeviceDataError(Dev, Error); });
    // The timer is single-shot: SendRequest arms it once per request and an answer stops it.
    timHidResponseTimeout.setInterval(DEFAULTRESPONSETIMEOUTMS);
    timHidResponseTimeout.setSingleShot(true);
    QObject::connect(&timHidResponseTimeout, &QTimer::timeout, this,
                     [this] { timHidResponseTimeoutTimer(&timHidResponseTimeout); });
    // When it fires it runs the same search as a device change, and that search stops it.
    timReadErrorSearch.setInterval(DEFAULTREADERRORRETRYMS);
    timReadErrorSearch.setSingleShot(true);
    QObject::connect(&timReadErrorSearch, &QTimer::timeout, this,
                     [this] { HidCtlDeviceChange(fHidCtl.get()); });
    // The value is milliseconds on the steady clock. Only the distance between two read errors is
    // used, so the epoch does not matter.
    fReadErrorClock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    DataModuleCreate(this);
}

TLX751Module::~TLX751Module() {
    DataModuleDestroy(this);
    // The controller outlives no handler of ours: unbind before it goes.
    fHidCtl->SetOnEnumerate({});
    fHidCtl->SetOnDeviceChange({});
    fHidCtl->SetOnDeviceData({});
    fHidCtl->SetOnDeviceDataError({});
}

void TLX751Module::DataModuleCreate(QObject*) {
    // The buffer gets its initial frame here, before any request is built into it.
    ReportInit(fMessageBuffer);
    fHidDevice.reset();
}

void TLX751Module::DataModuleDestroy(QObject*) {
    timHidResponseTimeout.stop();
    timReadErrorSearch.stop();
    fHidDevice.reset();
}

// --- Report buffer ---------------------------------------------------------------------------

void TLX751Module::ClearSendBuffer() {
    ReportClearData(fMessageBuffer);
}
void TLX751Module::SetCommand(uint8_t Command) {
    ReportSetCommand(fMessageBuffer, Command);
    // SetCommand records the command as well, the same way SendRequest does for frames made by the
    // builders.
    fLatestCommand = Command;
}
uint8_t TLX751Module::GetCommand() const {
    return ReportGetCommand(fMessageBuffer);
}
void TLX751Module::SetDataSize(uint16_t Size) {
    ReportSetDataSize(fMessageBuffer, Size);
}
uint16_t TLX751Module::GetDataSize() const {
    return ReportGetDataSize(fMessageBuffer);
}
void TLX751Module::SetDataByte(int32_t Index, uint8_t DataByte) {
    ReportSetDataByte(fMessageBuffer, Index, DataByte);
}
uint8_t TLX751Module::GetDataByte(int32_t Index) const {
    return ReportGetDataByte(fMessageBuffer, Index);
}
void TLX751Module::SetChecksum() {
    ReportSetChecksum(fMessageBuffer);
}

// --- Requests ---------------------------------------------------------------------------------

// The frame builders do ClearSendBuffer, SetCommand, data, SetDataSize, SetChecksum on the
// buffer; a range error leaves before anything is sent or armed.
void TLX751Module::ClearAllModes() {
    BuildClearAllModes(fMessageBuffer);
    SendRequest();
}

void TLX751Module::SendModeStart(const TModeInfo& Mode, int32_t Bank) {
    BuildModeStart(fMessageBuffer, Mode, Bank);
    SendRequest();
}

void TLX751Module::SendModeStep(const TModeInfo& Mode, int32_t Step) {
    BuildModeStep(fMessageBuffer, Mode, Step);
    SendRequest();
}

void TLX751Module::SendModeStepsEnd() {
    BuildModeStepsEnd(fMessageBuffer);
    SendRequest();
}

void TLX751Module::SendModeEnd() {
    BuildModeEnd(fMessageBuffer);
    SendRequest();
}

void TLX751Module::DialogueStarted() {
    fDialogueRequests = 0;
    fLastAnswer = laNone;
}

void TLX751Module::SendRequest() {
    // The command is read back from the buffer because the frame builders write it without going
    // through SetCommand. The timer starts even when no device is held, so a request with nowhere
    // to go still ends in a time-out.
    fLatestCommand = GetCommand();
    ++fDialogueRequests;
    fLastAnswer = laNone;
    SendBuffer();
    timHidResponseTimeout.start();
}

namespace {
QByteArray Hex(const uint8_t* Data, std::size_t Count) {
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Count)).toHex(' ');
}
} // namespace

void TLX751Module::SendBuffer() {
    qCDebug(lcDevice, "request %d: %s", fDialogueRequests,
            Hex(ReportBytes(fMessageBuffer), REPORTSIZE).constData());
    if (!fHidDevice) return;
    // The write never goes past the buffer, nor past what the device takes.
    const int32_t length = std::min(fHidDevice->OutputReportLength(), REPORTSIZE);
    int32_t written = 0;
    // A failed write goes unnoticed here: the time-out ends the dialogue.
    (void)fHidDevice->WriteFile(ReportBytes(fMessageBuffer), length, written);
}

// --- HID controller ---------------------------------------------------------------------------

bool TLX751Module::HidCtlEnumerate(const THidDeviceInfo& HidDev, int32_t Idx) {
    // Returning true lets enumeration go on past other devices. Returning false stops it at the
    // first dimmer, even when the check-out gives null, and then fHeldPath stays empty.
    if (!IsDimmer(HidDev)) return true;
    fHidDevice = fHidCtl->CheckOutByIndex(Idx);
    fHeldPath = fHidDevice ? HidDev.Path : std::string();
    return false;
}

// The held device is released before enumerating, so HidCtlEnumerate can check the same device out
// again. A device held both before and after raises no event. A new connection raises Connect and
// then Idle; a loss raises Busy and then Disconnect.
void TLX751Module::HidCtlDeviceChange(QObject*) {
    timReadErrorSearch.stop();
    const bool LX751wasConnected = fHidDevice != nullptr;
    if (fHidDevice) {
        auto released = std::move(fHidDevice);
        released.reset();
    }
    fHeldPath.clear();
    fHidCtl->Enumerate();
    const bool nowConnected = fHidDevice != nullptr;
    if (nowConnected && !LX751wasConnected) {
        DoOnLX751Connect();
        DoOnLX751Idle();
    } else if (LX751wasConnected && !nowConnected) {
        DoOnLX751Busy();
        DoOnLX751Disconnect();
    }
}

// Any answer stops the time-out, even one nobody asked for, and it is judged against
// fLatestCommand. The answer replaces the request in fMessageBuffer.
void TLX751Module::HidCtlDeviceData(THidDevice&, uint8_t, const uint8_t* Data, uint16_t Size) {
    timHidResponseTimeout.stop();
    qCDebug(lcDevice, "answer (%u bytes): %s", unsigned{Size}, Hex(Data, Size).constData());
    ReportTakeAnswer(fMessageBuffer, Data, Size);
    if (ReportAccepted(fMessageBuffer)) {
        fLastAnswer = laAccepted;
        DoOnLX751AcceptedCommand(fLatestCommand);
    } else {
        fLastAnswer = NotAcceptedWhy(Size);
        DoOnLX751RefusedCommand(fLatestCommand);
    }
}

// A whole answer in the request's layout, to the request just sent, is a refusal; anything else
// is a broken answer, which says more about the link than about the request.
TLX751Answer TLX751Module::NotAcceptedWhy(uint16_t Size) const {
    // An answer shorter than a whole report is short: the 4-byte answer of the short fault gives
    // laShort.
    if (Size < fMessageBuffer.ReportData.size()) return laShort;
    TReport fresh;
    ReportInit(fresh);
    // The marks are compared with a freshly initialised report, because the answer has just
    // overwritten the buffer's own.
    const bool marks = ReportByte(fMessageBuffer, 1) == ReportByte(fresh, 1) &&
                       ReportByte(fMessageBuffer, 2) == ReportByte(fresh, 2) &&
                       ReportByte(fMessageBuffer, 63) == ReportByte(fresh, 63) &&
                       ReportByte(fMessageBuffer, 64) == ReportByte(fresh, 64);
    // An echoed command, a data size that fits and a matching checksum make a well-formed refusal;
    // if any of them fails, the answer counts as garbled.
    const bool sound = marks && GetCommand() == fLatestCommand && GetDataSize() <= DATAAREASIZE &&
                       ReportChecksum(fMessageBuffer) == ReportByte(fMessageBuffer, 62);
    return sound ? laRefused : laGarbled;
}

// Reading failed and the device's thread has ended: release the device and search again, so a
// passing fault finds it again without any event and a device that is gone shows as
// disconnected.
void TLX751Module::HidCtlDeviceDataError(THidDevice& HidDev, uint32_t) {
    // An error from a device already released or replaced is ignored.
    if (&HidDev != fHidDevice.get()) return;
    const int64_t now = fReadErrorClock();
    // An error counts as "again" when it comes within the retry interval of the previous one. With
    // 1000 ms, errors at 5000 and 5400 ms count as again. The first error ever never does.
    const bool again = fLastReadErrorMs && now - *fLastReadErrorMs < timReadErrorSearch.interval();
    fLastReadErrorMs = now;
    if (!again) {
        HidCtlDeviceChange(fHidCtl.get());
        return;
    }
    // It failed again right after being claimed: searching at once would claim it and fail in a
    // loop. Let it go now and look again a little later.
    fHidDevice.reset();
    fHeldPath.clear();
    // These events are raised here because the device is dropped without going through
    // HidCtlDeviceChange. If the timer's later search claims the device again, that search raises
    // Connect.
    DoOnLX751Busy();
    DoOnLX751Disconnect();
    timReadErrorSearch.start();
}

// The last answer is marked as timed out before the handler runs, so the handler already sees
// laTimeout.
void TLX751Module::timHidResponseTimeoutTimer(QObject*) {
    timHidResponseTimeout.stop();
    fLastAnswer = laTimeout;
    DoOnLX751ResponseTimeout(fLatestCommand);
}

// --- Raisers ----------------------------------------------------------------------------------

void TLX751Module::DoOnLX751Connect() {
    if (fOnLX751Connect) fOnLX751Connect(this);
}
void TLX751Module::DoOnLX751Disconnect() {
    if (fOnLX751Disconnect) fOnLX751Disconnect(this);
}
void TLX751Module::DoOnLX751Busy() {
    if (fOnLX751Busy) fOnLX751Busy(this);
}
void TLX751Module::DoOnLX751Idle() {
    if (fOnLX751Idle) fOnLX751Idle(this);
}
void TLX751Module::DoOnLX751Succes() {
    if (fOnLX751Succes) fOnLX751Succes(this);
}
void TLX751Module::DoOnLX751Failed() {
    if (fOnLX751Failed) fOnLX751Failed(this);
}
// The response slots are copied before the call: a handler may start a new dialogue, which
// rebinds them while the old one runs.
void TLX751Module::DoOnLX751AcceptedCommand(uint8_t Command) {
    if (auto h = fOnLX751AcceptedCommand) h(this, Command);
}
void TLX751Module::DoOnLX751RefusedCommand(uint8_t Command) {
    if (auto h = fOnLX751RefusedCommand) h(this, Command);
}
void TLX751Module::DoOnLX751ResponseTimeout(uint8_t Command) {
    if (auto h = fOnLX751ResponseTimeout) h(this, Command);
}
void TLX751Module::DoOnLX751Progress(int32_t Done, int32_t Total) {
    if (fOnLX751Progress) fOnLX751Progress(this, Done, Total);
}

// --- State for the windows, the command-line tool and tests -----------------------------------

bool TLX751Module::Connected() const {
    return fHidDevice != nullptr;
}

// The result is empty while a device is held, or when no unopenable device passes IsDimmer.
// Otherwise it names the first such device's path and its open error.
std::string TLX751Module::AccessProblem() const {
    if (fHidDevice) return {};
    for (const auto& d : fHidCtl->Unopenable())
        if (IsDimmer(d))
            return "dimmer found at " + d.Path + ", but it cannot be opened (" + d.OpenError +
                   "): install the udev rule 70-lx751.rules and plug the dimmer in again";
    return {};
}

void TLX751Module::SetResponseTimeoutMs(int Ms) {
    timHidResponseTimeout.setInterval(Ms);
}
// The same interval is also the window within which a second read error counts as a repeat.
void TLX751Module::SetReadErrorRetryMs(int Ms) {
    timReadErrorSearch.setInterval(Ms);
}
int TLX751Module::ResponseTimeoutMs() const {
    return timHidResponseTimeout.interval();
}
TSendModeSequencer TLX751Module::SendModeSequencer() const {
    return fSendModeSequencer;
}
TManualModeSequencer TLX751Module::ManualModeSequencer() const {
    return fManualModeSequencer;
}
THidController& TLX751Module::HidCtl() {
    return *fHidCtl;
}
