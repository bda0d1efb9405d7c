// The day player: plays a stretch of a mode's day on the dimmer in a chosen wall-clock time, so
// a program can be watched in minutes instead of a day.
//
// It drives the module's manual control dialogue (ManualStart, ManualChanged, ManualStop); no
// other request is sent. The dialogue sends one manual step per accepted answer; just before each
// step is built the player hands the module the levels of the moment: the mode's PlayedLevels at
// the minute the play has reached (start + elapsed share of the wall time), interpolated between
// minutes and rounded to whole percent (model/DayPlay.h). The position follows a monotonic clock,
// so the dimmer's answer rate only sets how often the levels are renewed.
//
// The play ends
//  - at the end minute: the step carrying the end minute's levels is sent, and once the dimmer
//    accepts it the player calls ManualStop, which ends the dialogue at once (Succes, Idle);
//  - on Stop(): ManualStop; the dialogue ends at the next accepted answer, with no further step;
//  - when the dialogue fails (a refusal or a time-out: Failed, Idle);
//  - when the dimmer is unplugged: ManualStop, so nothing more is sent; the outstanding request
//    then times out (Failed, Idle).
// Then Finished is emitted once. The dimmer session owns the player, feeds it the module's events
// (before it takes them in itself) and turns Finished into the play's outcome.
//
// Like manual control, a play must not overlap another dialogue of the module: the session runs
// one dialogue at a time.
#pragma once

#include "DayPlay.h"
#include "ModeTypes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TLX751Module;

class TDayPlayer : public QObject {
    Q_OBJECT
  public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // The module must outlive every play; a player destroyed mid-play asks it to stop. The player
    // hears of the dialogue only through the session that owns it.
    explicit TDayPlayer(TLX751Module& Module, QObject* Parent = nullptr);
    ~TDayPlayer() override;

    // Plays Mode from minute of day FromMinute to ToMinute (0..1439 each) in WallSeconds of wall
    // time (finite, above 0). ToMinute before FromMinute plays across midnight (23:00 to 01:00 is
    // two hours); FromMinute == ToMinute plays the whole day, round to the same minute of the next
    // day. Starts the manual control dialogue at once.
    // Throws ERangeError for a minute outside 0..1439, std::invalid_argument for a wall time that
    // is not above 0, and std::logic_error while a play runs; nothing is sent then.
    void Play(const TModeInfo& Mode, int32_t FromMinute, int32_t ToMinute, double WallSeconds);
    // Ends the play early: no further step; the dialogue ends at the dimmer's next accepted answer
    // (or by its failure). Nothing happens when no play runs or a stop is already under way.
    void Stop();

    // A play runs: from Play() until Finished.
    bool Playing() const { return fPlaying; }
    // The minute of day the play stands at, in [0, 1440): while playing, where the clock says
    // (held at the end minute once reached, and where Stop() found it); afterwards, where it ended.
    double Minute() const;
    // The last levels handed to the module for a step (L1..L5).
    const TLevels& Levels() const { return fLevels; }
    // The last play sent its end minute's levels and ended there.
    bool ReachedEnd() const { return fReachedEnd; }

    // The monotonic clock (default std::chrono::steady_clock::now); tests advance their own.
    void SetClock(TClock Clock) { fClock = std::move(Clock); }
    // How often PositionChanged may be emitted while playing (default 50 ms).
    void SetTickIntervalMs(int Ms) { fTick.setInterval(Ms); }

  signals:
    // The position changed (for a cursor over the chart), at most once per tick interval.
    void PositionChanged(double Minute);
    // The play is over. Ok: the dialogue ended well (played to the end, or stopped); false: it
    // failed (refused, unanswered, dimmer gone). The dimmer then plays its own program again.
    void Finished(bool Ok);

  private:
    // The module's events, handed on by the session.
    friend class TDimmerSession;
    void ModuleSucces();
    void ModuleFailed();
    void ModuleIdle();
    void ModuleDisconnect();

    double Fraction() const;
    void HandLevels(double AtMinute);
    void Tick();
    void Finish(bool Ok);

    QPointer<TLX751Module> fModule;
    TClock fClock;
    QTimer fTick;

    std::unique_ptr<TPlayedLevels> fPlayed;
    int32_t fFrom = 0;
    int32_t fTo = 0;
    double fWallSeconds = 1.0;
    std::chrono::steady_clock::time_point fStart;

    bool fPlaying = false;
    bool fStopRequested = false; // ManualStop was called for this play
    bool fEndSent = false;       // the step with the end minute's levels is on its way
    bool fFailed = false;        // the dialogue reported Failed
    bool fReachedEnd = false;
    double fMinute = 0.0;       // where the play stands when the clock no longer decides
    double fShownMinute = -1.0; // the position last emitted
    TLevels fLevels{};
};
