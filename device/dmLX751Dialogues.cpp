// The three dialogues of the dimmer module: program upload, clock synchronisation and
// manual control. Each binds the three response slots to its own handlers when it starts;
// the bindings stay until the next dialogue starts, so late answers still reach them.
#include "dmLX751.h"

#include "UploadPlan.h"

#include <cstddef>
#include <cstdint>
#include <string>

// --- Program upload ---------------------------------------------------------------------------

void TLX751Module::SendAllModes(const TAllModes& Modes) {
    // Busy is raised before any check, so even an empty program ends in a matching Idle below.
    DoOnLX751Busy();
    DialogueStarted();
    fAllModes = Modes;
    fOnLX751AcceptedCommand = [this](QObject* s, uint8_t c) { SendAllModesLX751AcceptedCommand(s, c); };
    fOnLX751RefusedCommand = [this](QObject* s, uint8_t c) { SendAllModesLX751RefusedCommand(s, c); };
    fOnLX751ResponseTimeout = [this](QObject* s, uint8_t c) { SendAllModesLX751ResponseTimeout(s, c); };
    fSendModeIndex = 0;
    // With slot 0 unnamed, no request goes out: Busy and then Idle, with neither Succes nor
    // Failed.
    if (fAllModes[0].Name.empty()) {
        DoOnLX751Idle();
        return;
    }
    // Requests of the whole upload, for the progress report.
    fSendModeDone = 0;
    // The Total that each progress report counts accepted answers against.
    fSendModeTotal = UploadRequestCount(fAllModes);
    // Each accepted answer advances one state and sends the next request: smClear, then smInit
    // (mode start), smStep per step, smStepStop, then the next slot's smInit or smModeStop, then
    // smIdle.
    fSendModeSequencer = smClear;
    ClearAllModes();
}

void TLX751Module::SendAllModesLX751AcceptedCommand(QObject*, uint8_t) {
    // Done is raised before reporting, so the first accepted answer reports 1 of Total.
    const auto progress = [this] { DoOnLX751Progress(++fSendModeDone, fSendModeTotal); };
    switch (fSendModeSequencer) {
    case smClear:
        progress();
        fSendModeSequencer = smInit;
        fSendModeStep = 0;
        SendModeStart(fAllModes[static_cast<std::size_t>(fSendModeIndex)], fSendModeIndex);
        break;
    case smInit:
    case smStep: {
        progress();
        const TModeInfo& mode = fAllModes[static_cast<std::size_t>(fSendModeIndex)];
        // Example: a slot with StepCount 3 sends steps 0, 1 and 2 on three answers, then the
        // steps-end request once fSendModeStep reaches 3; each slot costs StepCount + 2 requests.
        if (fSendModeStep < mode.StepCount) {
            fSendModeSequencer = smStep;
            SendModeStep(mode, fSendModeStep);
            // Raised after sending, so fSendModeStep counts the steps already sent.
            fSendModeStep += 1;
        } else {
            fSendModeSequencer = smStepStop;
            SendModeStepsEnd();
        }
        break;
    }
    case smStepStop:
        progress();
        fSendModeIndex += 1;
        // The upload stops at the last slot or at the first unnamed one; named slots after an
        // unnamed one are not sent.
        if (fSendModeIndex <= SCHEMACOUNT - 1 &&
            !fAllModes[static_cast<std::size_t>(fSendModeIndex)].Name.empty()) {
            fSendModeSequencer = smInit;
            fSendModeStep = 0;
            SendModeStart(fAllModes[static_cast<std::size_t>(fSendModeIndex)], fSendModeIndex);
        } else {
            fSendModeSequencer = smModeStop;
            SendModeEnd();
        }
        break;
    case smModeStop:
        progress();
        fSendModeSequencer = smIdle;
        DoOnLX751Succes();
        DoOnLX751Idle();
        break;
    // Answers after the upload finished or failed change nothing, since the bindings stay until
    // the next dialogue.
    case smIdle:
    case smError:
        break;
    }
}

// The state is set before the events are raised, so handlers already see smError, and any later
// accepted answer is dropped.
void TLX751Module::SendAllModesLX751RefusedCommand(QObject*, uint8_t) {
    fSendModeSequencer = smError;
    DoOnLX751Failed();
    DoOnLX751Idle();
}

void TLX751Module::SendAllModesLX751ResponseTimeout(QObject*, uint8_t) {
    fSendModeSequencer = smError;
    DoOnLX751Failed();
    DoOnLX751Idle();
}

// --- Clock synchronisation --------------------------------------------------------------------

void TLX751Module::SyncDateTime(const QDateTime& DateTime) {
    DoOnLX751Busy();
    DialogueStarted();
    fOnLX751AcceptedCommand = [this](QObject* s, uint8_t c) { SyncDateTimeLX751AcceptedCommand(s, c); };
    fOnLX751RefusedCommand = [this](QObject* s, uint8_t c) { SyncDateTimeLX751RefusedCommand(s, c); };
    fOnLX751ResponseTimeout = [this](QObject* s, uint8_t c) { SyncDateTimeLX751ResponseTimeout(s, c); };
    const QDate d = DateTime.date();
    const QTime t = DateTime.time();
    BuildSetClock(fMessageBuffer, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    SendRequest();
}

// One request only: its answer ends the dialogue.
void TLX751Module::SyncDateTimeLX751AcceptedCommand(QObject*, uint8_t) {
    DoOnLX751Succes();
    DoOnLX751Idle();
}

void TLX751Module::SyncDateTimeLX751RefusedCommand(QObject*, uint8_t) {
    DoOnLX751Failed();
    DoOnLX751Idle();
}

void TLX751Module::SyncDateTimeLX751ResponseTimeout(QObject*, uint8_t) {
    DoOnLX751Failed();
    DoOnLX751Idle();
}

// --- Manual control ---------------------------------------------------------------------------

void TLX751Module::ManualStart() {
    // Clearing the flag first keeps an earlier ManualStop from ending the new session at its first
    // answer.
    fManualStopRequested = false;
    ManualModeStart();
}

// Nothing is sent: the session ends at the next accepted answer, which sees the flag.
void TLX751Module::ManualStop() {
    fManualStopRequested = true;
}

// The levels only go out with the next step request, sent after the next accepted answer.
void TLX751Module::ManualChanged(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    fManualL1 = L1;
    fManualL2 = L2;
    fManualL3 = L3;
    fManualL4 = L4;
    fManualL5 = L5;
}

void TLX751Module::ManualModeStart() {
    DoOnLX751Busy();
    DialogueStarted();
    fManualModeSequencer = mmStart;
    fOnLX751AcceptedCommand = [this](QObject* s, uint8_t c) { ManualModeLX751AcceptedCommand(s, c); };
    fOnLX751RefusedCommand = [this](QObject* s, uint8_t c) { ManualModeLX751RefusedCommand(s, c); };
    fOnLX751ResponseTimeout = [this](QObject* s, uint8_t c) { ManualModeLX751ResponseTimeout(s, c); };
    BuildManualStart(fMessageBuffer);
    SendRequest();
}

void TLX751Module::ManualModeStep() {
    // Each accepted answer sends another step, so the levels are resent until a stop is requested.
    BuildManualStep(fMessageBuffer, {fManualL1, fManualL2, fManualL3, fManualL4, fManualL5});
    SendRequest();
}

void TLX751Module::ManualModeStop() {
    // Set before the events, so answers arriving later fail the guard below.
    fManualModeSequencer = mmIdle;
    DoOnLX751Succes();
    DoOnLX751Idle();
}

void TLX751Module::ManualModeLX751AcceptedCommand(QObject*, uint8_t) {
    // Raised for every accepted answer, including the start's, and before the state check.
    DoOnLX751Succes();
    if (fManualModeSequencer != mmStart && fManualModeSequencer != mmActive) return;
    if (fManualStopRequested) {
        ManualModeStop();
    } else {
        fManualModeSequencer = mmActive;
        ManualModeStep();
    }
}

void TLX751Module::ManualModeLX751RefusedCommand(QObject*, uint8_t) {
    DoOnLX751Failed();
    DoOnLX751Idle();
    // The state is set after the events, so their handlers still see mmStart or mmActive.
    fManualModeSequencer = mmError;
}

void TLX751Module::ManualModeLX751ResponseTimeout(QObject*, uint8_t) {
    DoOnLX751Failed();
    DoOnLX751Idle();
    fManualModeSequencer = mmError;
}
