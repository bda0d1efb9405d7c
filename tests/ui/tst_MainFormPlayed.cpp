// What the dimmer plays, on the main window: the dashed played lines, the step budget, the notice,
// the step option, the live redraw while editing (which never commits) and the "nu" line.
#include "UiTestSupport.h"

#include "BestFit.h"
#include "FitCache.h"
#include "PlayedProgram.h"

#include <QDateEdit>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// The level a chart line shows at a minute: straight between its points.
double At(const QLineSeries* Series, int32_t Minute) {
    const QList<QPointF> pts = Series->points();
    const double x = Minute / 1440.0;
    for (qsizetype i = 1; i < pts.size(); ++i)
        if (pts[i].x() >= x - 1e-12) {
            const QPointF a = pts[i - 1], b = pts[i];
            return b.x() == a.x() ? b.y() : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        }
    return std::nan("");
}

} // namespace

class TPlayedTest : public TMainFormTest {
  protected:
    // The schema of the complaint: 5-minute intervals and peaks that never settle, so the standard
    // steps lose every peak.
    void EnterFiveByFive() {
        const int interval[] = {30, 0, 40, 0, 0}, peak[] = {60, 92, 94, 96, 98};
        const std::array<QSpinBox*, 5> i{U->nbIntervalL1, U->nbIntervalL2, U->nbIntervalL3, U->nbIntervalL4,
                                         U->nbIntervalL5};
        const std::array<QSpinBox*, 5> p{U->nbPeakL1, U->nbPeakL2, U->nbPeakL3, U->nbPeakL4, U->nbPeakL5};
        for (size_t n = 0; n < 5; ++n) {
            i[n]->setValue(interval[n]);
            p[n]->setValue(peak[n]);
        }
        U->nbIntervalDuration->setValue(5);
        U->nbPeakDuration->setValue(5);
        U->nbRateOfChange->setValue(20);
        U->teStartEvening->setTime(QTime(18, 30));
    }

    // The current schema as stored, built as the views build it.
    TLightSettingsClass Current() { return Built(CurrentRow()); }

    // The dashed lines show, minute by minute, what the dimmer plays from `Mode`.
    void ExpectPlayedLinesOf(const TModeInfo& Mode) {
        const TPlayedLevels played = PlayedLevels(Mode);
        for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
            int32_t wrong = 0, first = -1;
            for (int32_t t = 0; t < MINUTESPERDAY; ++t)
                if (!(std::fabs(At(PlayedSeries(lamp), t) - played[size_t(lamp)][size_t(t)]) < 1e-6)) {
                    if (first < 0) first = t;
                    ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "lamp " << lamp + 1 << ", first at minute " << first;
        }
    }

    std::vector<TModeStep> TableSteps() const {
        std::vector<TModeStep> out;
        for (int r = 0; r < TableRows(); ++r) {
            auto v = [&](int c) { return static_cast<uint8_t>(TableText(r, c).toInt()); };
            out.push_back({v(1), v(2), v(3), v(4), v(5), v(6), v(7), 0});
        }
        return out;
    }
    static std::vector<TModeStep> Steps(const TModeInfo& Mode) {
        std::vector<TModeStep> out(Mode.Steps.begin(), Mode.Steps.begin() + Mode.StepCount);
        for (TModeStep& s : out)
            s.Jumpflags = 0;
        return out;
    }

    bool BudgetRed() const {
        return U->lbStepBudget->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }
};

TEST_F(TPlayedTest, TheDefaultSchemaPlaysAsDrawnAndTheLinesCanBeHidden) {
    EXPECT_TRUE(U->chkPlayed->isVisible());
    EXPECT_TRUE(U->chkPlayed->isChecked());
    ExpectPlayedLinesOf(Current().ModeInfo());
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const QLineSeries* s = PlayedSeries(lamp);
        EXPECT_TRUE(s->isVisible());
        // Told apart from the drawn line by more than colour: dashed and thinner, in the lamp's
        // hue, no lighter (the light hues darker, to show on white).
        EXPECT_NE(s->pen().style(), Qt::SolidLine);
        EXPECT_EQ(s->pen().color().hue(), Series(lamp)->pen().color().hue());
        EXPECT_LE(s->pen().color().value(), Series(lamp)->pen().color().value());
        EXPECT_LT(s->pen().widthF(), Series(lamp)->pen().widthF());
    }
    // The legend names the five lamps, never the played lines, however often they are switched.
    auto legend = [&] {
        QStringList shown;
        for (QLegendMarker* m : U->tcModeChart->chart()->legend()->markers())
            if (m->isVisible()) shown << m->label();
        return shown;
    };
    const QStringList lamps{"Lamp 1", "Lamp 2", "Lamp 3", "Lamp 4", "Lamp 5"};
    EXPECT_EQ(legend(), lamps);
    for (bool on : {false, true, false, true}) {
        U->chkPlayed->setChecked(on);
        EXPECT_EQ(legend(), lamps) << (on ? "ticked" : "unticked");
    }
    EXPECT_EQ(U->lbStepBudget->text(), "45 van 50 stappen");
    EXPECT_FALSE(BudgetRed());
    EXPECT_TRUE(U->lbPlayNotice->text().isEmpty());

    // Unticked, the lines go, and the next window remembers it.
    U->chkPlayed->setChecked(false);
    EXPECT_FALSE(PlayedSeries(2)->isVisible());
    Form.reset();
    Create(false);
    EXPECT_FALSE(U->chkPlayed->isChecked());
    EXPECT_FALSE(PlayedSeries(2)->isVisible());
    U->chkPlayed->setChecked(true);
    EXPECT_EQ(legend(), lamps);
}

TEST_F(TPlayedTest, ASchemaThatLosesItsPeaksSaysSoInTheNoticeNotInABox) {
    EnterFiveByFive();
    U->actShowProgram->trigger();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    EXPECT_EQ(
        U->lbPlayNotice->text(),
        "Let op: de LX751 speelt dit schema anders dan getekend (tot 98 punten verschil om 08:09, lamp 5).");
    EXPECT_EQ(U->lbStepBudget->text(), "7 van 50 stappen");
    EXPECT_FALSE(BudgetRed());
    ExpectPlayedLinesOf(Current().ModeInfo());

    // Back to the defaults: the notice goes.
    U->actResetMode->trigger();
    EXPECT_TRUE(U->lbPlayNotice->text().isEmpty());
}

TEST_F(TPlayedTest, BestFitStepsReplaceOnlyTheStepsThatDoNotPlayAsDrawn) {
    U->actAddMode->trigger(); // slot 1: the 5/5 schema; slot 0 keeps the defaults
    EnterFiveByFive();
    U->actShowTable->trigger();
    const std::vector<TModeStep> standard = Steps(Current().ModeInfo());
    ASSERT_EQ(TableSteps(), standard);

    U->actStepsBestFit->trigger(); // the fit is built off the GUI thread and shown when it comes
    const TModeInfo fit = BuildBestFitModeInfo(Current().LightPattern(), Current().Name());
    ASSERT_TRUE(WaitFor([&] { return TableSteps() == Steps(fit); }));
    EXPECT_EQ(U->lbStepBudget->text(), QStringLiteral("%1 van 50 stappen").arg(fit.StepCount));
    const TDeviation d = Deviation(Current().LightPattern(), fit);
    ASSERT_GT(d.Max, 1.5) << "more than one point";
    EXPECT_EQ(U->lbPlayNotice->text(),
              QStringLiteral("Let op: de LX751 speelt dit schema anders dan getekend (tot "
                             "%1 punten verschil om %2, lamp %3).")
                  .arg(std::lround(d.Max))
                  .arg(QTime(0, 0).addSecs(d.Minute * 60).toString("HH:mm"))
                  .arg(d.Lamp + 1));
    U->actShowProgram->trigger();
    ExpectPlayedLinesOf(fit);
    EXPECT_TRUE(Steps(Current().ModeInfo()) == standard); // the schema's own steps stay as built

    // A schema that plays as drawn keeps its standard steps, and the choice is remembered.
    U->actShowTable->trigger();
    ClickItem(0);
    EXPECT_EQ(TableSteps(), Steps(Current().ModeInfo()));
    Form.reset();
    Create(false);
    EXPECT_TRUE(U->actStepsBestFit->isChecked());
}

TEST_F(TPlayedTest, TheBudgetTurnsRedWhenTheStepsDoNotFit) {
    U->teStartEvening->setTime(QTime(19, 4));
    U->actShowProgram->trigger();
    QCoreApplication::processEvents(); // the box comes after the chart
    EXPECT_EQ(LX751Dialogs::TakeMessages(),
              QStringList{"Dit schema is te complex en past niet in de LX751."});
    EXPECT_EQ(U->lbStepBudget->text(), "51 stappen nodig, de LX751 houdt er 50");
    EXPECT_TRUE(BudgetRed());
    EXPECT_FALSE(U->lbPlayNotice->text().isEmpty()); // the cut-off day does not play as drawn

    // The best fit of the same schema fits: no box, and the budget is no longer red.
    U->actStepsBestFit->trigger();
    U->actShowProgram->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    EXPECT_FALSE(BudgetRed());
}

// The notice names the cause first: a schema cut off after its 50th step says so before how far
// it plays from the drawing, and light in a dark night is named too.
struct TNoticeCase {
    const char* Name;
    std::function<void(TMainControls*)> Enter;
    const char* Notice;
};

class TNoticeTest : public TPlayedTest, public ::testing::WithParamInterface<TNoticeCase> {};

TEST_P(TNoticeTest, SaysWhyAndHowFar) {
    GetParam().Enter(U);
    U->actShowProgram->trigger();
    LX751Dialogs::TakeMessages();
    EXPECT_EQ(U->lbPlayNotice->text(), QString::fromUtf8(GetParam().Notice));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, TNoticeTest,
    ::testing::Values(
        TNoticeCase{
            "TooComplexNamesItsLastStepAndOnePoint",
            [](TMainControls* U) { U->teStartEvening->setTime(QTime(19, 4)); },
            "Let op: dit schema is te complex; de LX751 stopt na stap 50 om 23:58 (tot 1 punt verschil "
            "om 08:01, lamp 1)."},
        TNoticeCase{"TooComplexLightsTheNight",
                    [](TMainControls* U) {
                        U->teStartEvening->setTime(QTime(19, 30));
                        U->teStartNight->setTime(QTime(23, 0));
                        const std::array<QSpinBox*, 5> e{U->nbEveningL1, U->nbEveningL2, U->nbEveningL3,
                                                         U->nbeveningL4, U->nbEveningL5};
                        const int evening[] = {60, 0, 0, 100, 0};
                        for (size_t n = 0; n < 5; ++n)
                            e[n]->setValue(evening[n]);
                    },
                    "Let op: dit schema is te complex; de LX751 stopt na stap 50 om 22:59 (tot 92 punten "
                    "verschil om 23:04, lamp 4; licht in de nacht tot 92 % om 23:04, lamp 4)."}),
    [](const ::testing::TestParamInfo<TNoticeCase>& Row) { return std::string(Row.param.Name); });

class TLiveTest : public TPlayedTest {
  protected:
    void SetUp() override {
        TPlayedTest::SetUp();
        Controller<TProgramViews>().SetLiveRedrawIntervalMs(0);
    }
    // The pattern the stored schema would have with `Edit` applied.
    TLightPattern PatternWith(const std::function<void(TLightSettingsClass&)>& Edit) {
        TLightSettingsClass s = Current();
        Edit(s);
        s.BuildLightPattern();
        return s.LightPattern();
    }
    bool ChartShows(const TLightPattern& P) {
        for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp)
            for (int32_t t = 0; t < MINUTESPERDAY; ++t)
                if (Series(lamp)->at(t).y() != P[size_t(lamp)][size_t(t)]) return false;
        return true;
    }
};

TEST_F(TLiveTest, TheChartFollowsTheEditorWithoutCommitting) {
    const TSchemaState stored = Doc().State(0);
    const TLightPattern edited = PatternWith([](TLightSettingsClass& s) { s.SetDayPeakL1(10); });
    U->nbPeakL1->setValue(10);
    ASSERT_TRUE(WaitFor([&] { return ChartShows(edited); }));
    EXPECT_EQ(Doc().State(0), stored);
    EXPECT_EQ(Doc().UndoStack()->count(), 0);
    EXPECT_FALSE(Form->isWindowModified());

    // Live values too complex: budget and notice follow, the box waits for a commit point.
    U->teStartEvening->setTime(QTime(19, 4));
    ASSERT_TRUE(WaitFor([&] { return U->lbStepBudget->text() == "51 stappen nodig, de LX751 houdt er 50"; }));
    EXPECT_TRUE(BudgetRed());
    EXPECT_FALSE(U->lbPlayNotice->text().isEmpty());
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    EXPECT_EQ(Doc().State(0), stored);

    // The table, when it is the shown view, follows as well.
    U->actShowTable->trigger(); // a commit point: the box, and the record takes the values
    QCoreApplication::processEvents();
    EXPECT_EQ(LX751Dialogs::TakeMessages().size(), 1);
    EXPECT_EQ(Current().DayPeakL1(), 10);
    EXPECT_EQ(TableRows(), 50);
    U->teStartEvening->setTime(QTime(18, 0));
    ASSERT_TRUE(WaitFor([&] { return TableRows() < 50; }));
    EXPECT_EQ(Current().EveningStart(), 19 * 60 + 4);
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
}

TEST_F(TLiveTest, EditsInARunRedrawAtMostOncePerInterval) {
    Controller<TProgramViews>().SetLiveRedrawIntervalMs(3600 * 1000);
    const TLightPattern first = PatternWith([](TLightSettingsClass& s) { s.SetDayPeakL1(10); });
    const TLightPattern second = PatternWith([](TLightSettingsClass& s) { s.SetDayPeakL1(20); });
    U->nbPeakL1->setValue(10); // the first edit after a pause draws at once
    ASSERT_TRUE(WaitFor([&] { return ChartShows(first); }));
    U->nbPeakL1->setValue(20); // the next one waits for the interval
    QCoreApplication::processEvents();
    EXPECT_TRUE(ChartShows(first));
    U->actShowProgram->trigger(); // a commit point draws what the editor shows
    EXPECT_TRUE(ChartShows(second));
}

// The best fit while the user types: built off the GUI thread (here run by hand, to finish the fits
// in the order a slow machine might), shown only for the schema still shown, and kept per schema.
class TAsyncFitTest : public TPlayedTest {
  protected:
    void SetUp() override {
        TPlayedTest::SetUp();
        Controller<TProgramViews>().SetLiveRedrawIntervalMs(0);
        Controller<TFitCache>().SetRunner(
            [this](std::function<void()> Work) { Held.push_back(std::move(Work)); });
        U->actAddMode->trigger();
        EnterFiveByFive();
        U->actStepsBestFit->trigger();
        U->actShowTable->trigger(); // a commit point: the fit is exact at once
        while (!Held.empty())
            RunHeld();
    }
    // Finishes the oldest fit under way and lets its result reach the window.
    void RunHeld() {
        std::function<void()> work = std::move(Held.front());
        Held.erase(Held.begin());
        work();
        QCoreApplication::processEvents();
    }
    // The stored schema with lamp 1's day peak at `Peak`, built.
    TLightSettingsClass WithPeak(int Peak) {
        TLightSettingsClass s = Current();
        s.SetDayPeakL1(Peak);
        s.BuildModeInfo();
        return s;
    }
    static std::vector<TModeStep> FitOf(const TLightSettingsClass& S) {
        return Steps(BuildBestFitModeInfo(S.LightPattern(), S.Name()));
    }
    const TSlotPlay& Shown() { return Controller<TProgramViews>().Shown(); }

    std::vector<std::function<void()>> Held;
};

TEST_F(TAsyncFitTest, AFitForAnOlderSchemaIsDroppedAndEachFitIsKept) {
    const TLightSettingsClass a = WithPeak(70), b = WithPeak(80);
    ASSERT_NE(FitOf(a), FitOf(b));
    ASSERT_NE(FitOf(b), Steps(b.ModeInfo()));

    U->nbPeakL1->setValue(70);
    ASSERT_TRUE(WaitFor([&] { return Held.size() == 1; }));
    EXPECT_EQ(TableSteps(), Steps(a.ModeInfo())); // the standard steps until the fit comes
    U->nbPeakL1->setValue(80);
    ASSERT_TRUE(WaitFor([&] { return TableSteps() == Steps(b.ModeInfo()); }));
    EXPECT_EQ(Held.size(), 1u); // one fit at a time

    RunHeld(); // a's fit comes late: not shown; b's is built next
    EXPECT_EQ(TableSteps(), Steps(b.ModeInfo()));
    EXPECT_FALSE(Shown().FitUsed);
    ASSERT_EQ(Held.size(), 1u);
    RunHeld();
    EXPECT_EQ(TableSteps(), FitOf(b));
    EXPECT_EQ(U->lbStepBudget->text(), QStringLiteral("%1 van 50 stappen").arg(FitOf(b).size()));

    // Back to a and to b: both fits are known and show at once, nothing is built again.
    U->nbPeakL1->setValue(70);
    ASSERT_TRUE(WaitFor([&] { return TableSteps() == FitOf(a); }));
    U->nbPeakL1->setValue(80);
    ASSERT_TRUE(WaitFor([&] { return TableSteps() == FitOf(b); }));
    EXPECT_TRUE(Held.empty());
}

TEST_F(TAsyncFitTest, CommandsThatUseTheStepsNeverTakeAFitUnderWay) {
    const TLightSettingsClass a = WithPeak(70);
    U->nbPeakL1->setValue(70);
    ASSERT_TRUE(WaitFor([&] { return Held.size() == 1; }));

    // Sending commits the editor and builds the exact fit of what it sends.
    Plug();
    U->actSendProgram->trigger();
    ASSERT_TRUE(WaitFor([&] { return U->lbSuccesFailure->text() == "Gelukt..."; }));
    std::vector<TModeStep> sent = Sim->Dimmer().Modes()[1].Steps;
    for (TModeStep& st : sent)
        st.Jumpflags = 0;
    EXPECT_EQ(sent, FitOf(a));

    // Switching the steps back to as designed drops the fit under way: the standard steps stay.
    U->nbPeakL1->setValue(75);
    U->actStepsAsDesigned->trigger();
    ASSERT_TRUE(WaitFor([&] { return TableSteps() == Steps(WithPeak(75).ModeInfo()); }));
    while (!Held.empty())
        RunHeld();
    EXPECT_EQ(TableSteps(), Steps(WithPeak(75).ModeInfo()));
}

TEST_F(TMainFormTest, TheNowLineStandsAtTheClocksMinuteAndMovesEachMinute) {
    QDateTime now(QDate(2026, 7, 18), QTime(14, 5, 30));
    Controller<TWallClock>().Set([&] { return now; });
    Named<QDateEdit>("deDay")->setDate(now.date()); // the line shows on the clock's date only
    EXPECT_EQ(U->tcModeChart->NowMinute(), 14 * 60 + 5);
    EXPECT_EQ(Controller<TProgramViews>().NowLineTimer()->remainingTime() > 29000, true);
    EXPECT_LE(Controller<TProgramViews>().NowLineTimer()->remainingTime(), 30000);

    // Drawn where the axis puts 14:05, and nowhere else.
    const QImage image = U->tcModeChart->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const QRectF plot = U->tcModeChart->chart()->plotArea();
    // The ink of the line in the pixel column of `ViewX`, or in a column beside it: where a fraction of
    // a pixel falls depends on the chart's width.
    auto inkIn = [&](double ViewX) {
        int most = 0;
        const int centre = static_cast<int>(std::lround(ViewX * ratio));
        for (int x = centre - 1; x <= centre + 1; ++x) {
            int n = 0;
            for (int y = static_cast<int>((plot.top() + 30) * ratio);
                 y < static_cast<int>(plot.bottom() * ratio); ++y)
                n += image.pixelColor(x, y) == QColor(64, 64, 64) ? 1 : 0;
            most = std::max(most, n);
        }
        return most;
    };
    EXPECT_GT(inkIn(U->tcModeChart->MinuteToViewX(845)), 20);
    EXPECT_EQ(inkIn(U->tcModeChart->MinuteToViewX(845 + 60)), 0);

    // The timer fires at the next minute of the clock.
    now = QDateTime(QDate(2026, 7, 18), QTime(14, 6, 0));
    Controller<TProgramViews>().NowLineTimer()->start(0);
    ASSERT_TRUE(WaitFor([&] { return U->tcModeChart->NowMinute() == 14 * 60 + 6; }));
    EXPECT_GT(Controller<TProgramViews>().NowLineTimer()->remainingTime(), 59000);
}
