#include "DayPlayer.h"

#include "dmLX751.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {
constexpr int DEFAULTTICKMS = 50; // a cursor at 20 frames a second
}

TDayPlayer::TDayPlayer(TLX751Module& Module, QObject* Parent)
    : QObject(Parent), fModule(&Module), fClock([] { return std::chrono::steady_clock::now(); }) {
    fTick.setInterval(DEFAULTTICKMS);
    connect(&fTick, &QTimer::timeout, this, &TDayPlayer::Tick);
}

TDayPlayer::~TDayPlayer() {
    // Without a stop the dialogue would go on sending the last levels for ever.
    if (fPlaying && !fStopRequested && fModule) fModule->ManualStop();
}

void TDayPlayer::Play(const TModeInfo& Mode, int32_t FromMinute, int32_t ToMinute, double WallSeconds) {
    if (fPlaying) throw std::logic_error("the day player is already playing");
    (void)PlaySpan(FromMinute, ToMinute); // the range check, before anything changes
    if (!(WallSeconds > 0.0) || !std::isfinite(WallSeconds))
        throw std::invalid_argument("the day player's wall time must be above 0 seconds, not " +
                                    std::to_string(WallSeconds));
    if (!fModule) throw std::logic_error("the day player's module is gone");

    fPlayed = std::make_unique<TPlayedLevels>(PlayedLevels(Mode));
    fFrom = FromMinute;
    fTo = ToMinute;
    fWallSeconds = WallSeconds;
    fStopRequested = false;
    fEndSent = false;
    fFailed = false;
    fReachedEnd = false;
    fMinute = FromMinute;
    fShownMinute = -1.0;
    fStart = fClock();
    // The step after the accepted start is built from the levels stored now, should the start's
    // answer come before the player hears of it.
    HandLevels(FromMinute);
    fPlaying = true;
    fTick.start();
    Tick();
    fModule->ManualStart();
}

void TDayPlayer::Stop() {
    if (!fPlaying || fStopRequested) return;
    fMinute = Minute();
    fStopRequested = true;
    if (fModule) fModule->ManualStop();
}

double TDayPlayer::Fraction() const {
    const std::chrono::duration<double> elapsed = fClock() - fStart;
    return elapsed.count() / fWallSeconds;
}

double TDayPlayer::Minute() const {
    if (!fPlaying || fStopRequested || fEndSent) return fMinute;
    return PlayMinute(fFrom, fTo, Fraction());
}

void TDayPlayer::HandLevels(double AtMinute) {
    fLevels = PlayedLevelsAt(*fPlayed, AtMinute);
    fModule->ManualChanged(this, fLevels[0], fLevels[1], fLevels[2], fLevels[3], fLevels[4]);
}

// An accepted answer: the module builds the next step right after this, from the levels stored.
void TDayPlayer::ModuleSucces() {
    if (!fPlaying || !fModule) return;
    // Only an answer that leads to a step: not the Succes of the dialogue's own end, nor a late
    // answer after a failure.
    const TManualModeSequencer state = fModule->ManualModeSequencer();
    if (state != mmStart && state != mmActive) return;
    if (fEndSent) {
        // The end minute's levels are in: the module ends the dialogue on this very answer.
        fReachedEnd = true;
        if (!fStopRequested) fModule->ManualStop();
        fStopRequested = true;
        return;
    }
    if (fStopRequested) return;
    const double fraction = Fraction();
    fMinute = PlayMinute(fFrom, fTo, fraction);
    if (fraction >= 1.0) fEndSent = true;
    HandLevels(fMinute);
}

void TDayPlayer::ModuleFailed() {
    if (fPlaying) fFailed = true;
}

void TDayPlayer::ModuleIdle() {
    if (!fPlaying || !fModule) return;
    // Idle also follows a Connect (a dimmer plugged in again mid-play) while our request is still
    // outstanding; only the end of the dialogue counts.
    if (!fFailed && fModule->ManualModeSequencer() != mmIdle) return;
    Finish(!fFailed);
}

// The dimmer is gone: nothing more may be sent. The outstanding request times out and ends the
// dialogue with Failed and Idle.
void TDayPlayer::ModuleDisconnect() {
    Stop();
}

void TDayPlayer::Tick() {
    const double minute = Minute();
    if (minute == fShownMinute) return;
    fShownMinute = minute;
    emit PositionChanged(minute);
}

void TDayPlayer::Finish(bool Ok) {
    fMinute = Minute();
    fPlaying = false;
    fTick.stop();
    Tick();
    emit Finished(Ok);
}
