// The main window's device side: status display and the three device commands, against the
// simulated dimmer (time-outs shortened through the module's setter, never slept through).
#include "UiTestSupport.h"

#include "BestFit.h"
#include "DayPlay.h"
#include "DayPlayer.h"
#include "DimmerClaim.h"
#include "DimmerSession.h"
#include "ReportFrame.h"
#include "frmManual.h"
#include "ui_frmManual.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>
#include <chrono>

#include <QSignalSpy>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {
const QColor kGray(128, 128, 128), kGreen(0, 128, 0), kRed(255, 0, 0);
}

class TMainFormDeviceTest : public TMainFormTest {
  protected:
    bool CommandsEnabled() const {
        const bool send = U->actSendProgram->isEnabled();
        // The three go together, in the buttons as in the menu (the menu shows the same actions).
        EXPECT_EQ(U->actSyncDateTime->isEnabled(), send);
        EXPECT_EQ(U->actManual->isEnabled(), send);
        EXPECT_EQ(U->btnSyncDateTime->isEnabled(), send);
        return send;
    }
    // The clock's outcome names the time it set.
    bool ClockSetOutcome() {
        return WaitFor([&] { return U->lbSuccesFailure->text().startsWith("Tijd gesynchroniseerd om "); });
    }
    bool Outcome(const char* Text) {
        if (WaitFor([&] { return U->lbSuccesFailure->text() == Text; })) return true;
        ADD_FAILURE() << "outcome \"" << U->lbSuccesFailure->text().toStdString() << "\", connection \""
                      << U->lbLX751Connect->text().toStdString() << "\"";
        return false;
    }
};

TEST_F(TMainFormDeviceTest, PluggingAndUnpluggingShowTheConnection) {
    EXPECT_FALSE(CommandsEnabled());
    Plug();
    EXPECT_EQ(U->lbLX751Connect->text(), "LX751: Aangesloten");
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kGreen);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_EQ(U->lbSuccesFailure->text(), "-");

    Sim->SetDimmerPlugged(false);
    ASSERT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: NIET aangesloten"; }));
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kGray);
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_EQ(U->lbSuccesFailure->text(), "-");
}

TEST_F(TMainFormDeviceTest, ADimmerThatMayNotBeOpenedSaysHowToFixIt) {
    Controller<TDeviceController>().SetAccessCheckIntervalMs(10);
    THidDeviceInfo locked;
    locked.Path = "sim:locked";
    locked.ProductName = "Time Controller";
    locked.VendorID = 0x0888;
    locked.ProductID = 0x4000;
    locked.OpenError = "Permission denied";
    Sim->Plug(locked);
    ASSERT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: geen toegang"; }));
    EXPECT_TRUE(U->lbLX751Connect->toolTip().contains("sudo udevadm trigger"));
    EXPECT_FALSE(CommandsEnabled());

    Sim->Unplug("sim:locked");
    EXPECT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: NIET aangesloten"; }));
    EXPECT_TRUE(U->lbLX751Connect->toolTip().isEmpty());
}

TEST_F(TMainFormDeviceTest, SendUploadsTheNamedSchemasAndReportsSuccess) {
    U->edSchemaName->setText("Dag");
    U->actAddMode->trigger();
    U->edSchemaName->setText("Nacht");
    U->nbNightL1->setValue(9); // not refreshed: sending takes what the editor shows
    Plug();
    QSignalSpy progress(U->pbUpload, &QProgressBar::valueChanged);

    U->actSendProgram->trigger();
    EXPECT_EQ(U->lbSuccesFailure->text(), "");
    EXPECT_FALSE(CommandsEnabled());
    ASSERT_TRUE(Outcome("Gelukt..."));
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kGreen);
    EXPECT_EQ(U->lbLX751Connect->text(), "LX751: Aangesloten");
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_FALSE(U->pbUpload->isVisible());
    EXPECT_EQ(SendSummary()->text(), "2 schema's verzonden");

    const auto& modes = Sim->Dimmer().Modes();
    EXPECT_EQ(modes[0].Name, "Dag");
    EXPECT_EQ(modes[1].Name, "Nacht");
    EXPECT_TRUE(modes[1].Complete);
    EXPECT_EQ(modes[2].Name, "");
    EXPECT_EQ(Schemas().LightSchema(1)->NightL1(), 9);
    const TModeInfo sent = Built(1).ModeInfo();
    ASSERT_EQ(static_cast<int32_t>(modes[1].Steps.size()), sent.StepCount);
    for (int32_t k = 0; k < sent.StepCount; ++k)
        EXPECT_EQ(modes[1].Steps[static_cast<size_t>(k)], sent.Steps[static_cast<size_t>(k)]);
}

TEST_F(TMainFormDeviceTest, FailuresShowRedAndGiveTheCommandsBack) {
    // Once the clear may have reached the dimmer, its program is incomplete and the window says
    // so; a refused clear leaves it as it was.
    const struct {
        const char* Faults;
        bool Incomplete;
    } rows[] = {{"refuse@2", true}, {"drop@3", true}, {"short@1", true}, {"refuse@1", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Faults);
        Form.reset();
        Create(true, ParseDimmerFaults(row.Faults));
        // Short only where no answer comes; elsewhere a loaded machine could outrun it.
        LX751Module->SetResponseTimeoutMs(std::string(row.Faults).rfind("drop", 0) == 0 ? 50 : 2000);
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        U->actSendProgram->trigger();
        ASSERT_TRUE(Outcome("Fout opgetreden !"));
        EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kRed);
        EXPECT_EQ(U->lbLX751Connect->text(), "LX751: Aangesloten");
        EXPECT_EQ(SendSummary()->text() == "De LX751 bevat nu een onvolledig programma: verzend opnieuw.",
                  row.Incomplete);
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty()); // device failures are no message boxes
    }
}

// Another program (lx751ctl, the nightly clock job) holding the dimmer keeps the commands off and
// says so; the window looks again by itself and takes the dimmer back once it is free.
TEST_F(TMainFormDeviceTest, ADimmerInUseByAnotherProgramWaitsAndComesBack) {
    Controller<TDeviceController>().Session().SetClaimWatchMs(10);
    Plug();
    TDimmerClaim other; // a second open file of the lock: flock tells it from the window's
    ASSERT_TRUE(other.Take(TSimulatedController::DIMMERPATH));
    ASSERT_TRUE(
        WaitFor([&] { return U->lbLX751Connect->text() == "LX751: in gebruik door een ander programma"; }));
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(U->actPlayDay->isEnabled());

    other.Release();
    ASSERT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: Aangesloten"; }));
    EXPECT_TRUE(CommandsEnabled());
    U->actSyncDateTime->trigger();
    EXPECT_TRUE(ClockSetOutcome());
}

// Another program takes the dimmer after the window last looked, so a command is still offered
// and clicked: it fails in the status line (and in the manual window) with nothing sent, and
// runs once the dimmer is free again.
TEST_F(TMainFormDeviceTest, ACommandThatMeetsTheDimmerInUseFailsVisibly) {
    const struct {
        const char* Name;
        const char* Summary; // the send summary after it: a command clears the one before
    } rows[] = {{"send", "Niet verzonden: de LX751 is in gebruik door een ander programma."},
                {"clock", ""},
                {"manual", ""}};
    Controller<TDeviceController>().Session().SetClaimWatchMs(10);
    Plug();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string name = row.Name;
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        SendSummary()->setText("-");
        Sim->Dimmer().ClearRequests();
        TDimmerClaim other;
        // Taken and clicked with no event in between: the watch cannot have seen it.
        ASSERT_TRUE(other.Take(TSimulatedController::DIMMERPATH));
        bool manualFailed = false;
        if (name == "send") U->actSendProgram->trigger();
        if (name == "clock") U->actSyncDateTime->trigger();
        if (name == "manual")
            WithModal([&] { U->actManual->trigger(); },
                      [&](QWidget* w) {
                          auto* manual = qobject_cast<TManualForm*>(w);
                          ASSERT_NE(manual, nullptr);
                          manualFailed = manual->Failed();
                          QTest::mouseClick(manual->Form().btnStop, Qt::LeftButton);
                      });
        EXPECT_EQ(U->lbSuccesFailure->text(), "Fout opgetreden !");
        EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kRed);
        EXPECT_EQ(U->lbLX751Connect->text(), "LX751: in gebruik door een ander programma");
        EXPECT_EQ(SendSummary()->text(), row.Summary);
        EXPECT_EQ(manualFailed, name == "manual");
        EXPECT_FALSE(CommandsEnabled());
        EXPECT_TRUE(Sim->Dimmer().Requests().empty());

        other.Release();
        ASSERT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: Aangesloten"; }));
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        U->actSyncDateTime->trigger();
        EXPECT_TRUE(ClockSetOutcome());
    }
}

// The clock due on connecting that meets the dimmer taken by another program is set once it is
// free, not dropped.
TEST_F(TMainFormDeviceTest, AClockOnConnectThatMeetsTheDimmerInUseFollowsWhenItIsFree) {
    Form.reset();
    QSettings().setValue("Options/SyncClockOnConnect", true);
    Create(false);
    Controller<TDeviceController>().Session().SetClaimWatchMs(10);
    Controller<TWallClock>().Set([] { return QDateTime(QDate(2026, 12, 16), QTime(21, 4, 7)); });
    TDimmerClaim other;
    // Right after the session has looked at the claim on connecting, before the clock is started.
    QObject::connect(&Controller<TDeviceController>().Session(), &TDimmerSession::dimmerConnect, Form.get(),
                     [&] { ASSERT_TRUE(other.Take(TSimulatedController::DIMMERPATH)); });
    Sim->SetDimmerPlugged(true);
    ASSERT_TRUE(Outcome("Fout opgetreden !"));
    EXPECT_FALSE(Sim->Dimmer().ClockSet());

    other.Release();
    ASSERT_TRUE(Outcome("Tijd gesynchroniseerd om 21:04"));
    EXPECT_EQ(Sim->Dimmer().Clock().toString("yyyy-MM-dd HH:mm"), "2026-12-16 21:04");
    EXPECT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
}

// Each test process has a simulated dimmer lock of its own: one shared with another test process
// (or a user's `lx751 --simulate`) finds the dimmer in use now and then, and a command does not
// start.
TEST(TUiTestIsolation, TheSimulatedDimmersLockIsThisProcesssOwn) {
    const std::string own = ClaimLockPath(TSimulatedController::DIMMERPATH);
    const QByteArray set = qgetenv("LX751_SIM_LOCK");
    qunsetenv("LX751_SIM_LOCK");
    const std::string shared = ClaimLockPath(TSimulatedController::DIMMERPATH);
    if (!set.isNull()) qputenv("LX751_SIM_LOCK", set);
    EXPECT_NE(own, shared);
}

TEST_F(TMainFormDeviceTest, RemovalDuringAnUploadLeavesTheCommandsOff) {
    Form.reset();
    Create(true, ParseDimmerFaults("unplug@3"));
    // Long enough for the answers before the removal on a loaded machine.
    LX751Module->SetResponseTimeoutMs(500);
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    U->actSendProgram->trigger();
    ASSERT_TRUE(WaitFor([&] { return U->lbLX751Connect->text() == "LX751: NIET aangesloten"; }));
    ASSERT_TRUE(Outcome("Fout opgetreden !"));
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kRed);
    // The time-out reports idle, but without a dimmer the commands stay off.
    QTest::qWait(100);
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(U->pbUpload->isVisible());
}

// With no name in the first schema nothing could be sent: the send is not offered (the clock and
// manual control are), and a name typed offers it again.
TEST_F(TMainFormDeviceTest, SendIsOfferedOnlyWhileTheFirstSchemaHasAName) {
    Plug();
    auto sendOnly = [&](bool Send) {
        EXPECT_EQ(U->actSendProgram->isEnabled(), Send);
        EXPECT_EQ(U->btnSendProgram->isEnabled(), Send);
        EXPECT_TRUE(U->actSyncDateTime->isEnabled());
        EXPECT_TRUE(U->actManual->isEnabled());
    };
    U->actDeleteMode->trigger(); // no schema left
    sendOnly(false);
    U->actAddMode->trigger();
    sendOnly(true);

    // The name emptied as a person does it, then a letter typed.
    U->edSchemaName->setFocus();
    U->edSchemaName->selectAll();
    QTest::keyClick(U->edSchemaName, Qt::Key_Delete);
    sendOnly(false);
    QTest::keyClick(U->edSchemaName, Qt::Key_D);
    sendOnly(true);

    // An empty name box of another schema leaves the first one to send.
    U->actAddMode->trigger();
    U->edSchemaName->clear();
    sendOnly(true);
}

// The boxes come before anything is sent; the line after the send names the schemas they meant.
TEST_F(TMainFormDeviceTest, EveryTooComplexSchemaWarnsOnceBeforeTheUploadAndIsNamedAfter) {
    auto makeComplex = [&] { U->teStartEvening->setTime(QTime(19, 4)); };
    U->edSchemaName->setText("Dag");
    makeComplex();
    U->actAddMode->trigger();
    U->edSchemaName->setText("Nacht");
    makeComplex();
    U->actAddMode->trigger();          // a third that fits
    QCoreApplication::processEvents(); // the boxes of showing them
    LX751Dialogs::TakeMessages();
    Plug();
    U->actSendProgram->trigger();
    const QString warning = "Dit schema is te complex en past niet in de LX751.";
    EXPECT_EQ(LX751Dialogs::TakeMessages(), (QStringList{warning, warning}));
    EXPECT_TRUE(Outcome("Gelukt...")); // the steps as built are still sent
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_EQ(SendSummary()->text(),
              "3 schema's verzonden, 2 spelen anders dan getekend; te complex: Dag, Nacht");
}

TEST_F(TMainFormDeviceTest, BestFitSendsTheFitOnlyForSchemasThatDoNotPlayAsDrawn) {
    U->actAddMode->trigger();
    U->teStartEvening->setTime(QTime(19, 4)); // slot 1: too complex as designed
    U->actStepsBestFit->trigger();
    U->actShowProgram->trigger();
    Plug();
    U->actSendProgram->trigger();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty()); // the fit fits: nothing to warn about
    ASSERT_TRUE(Outcome("Gelukt..."));
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_EQ(SendSummary()->text(), "2 schema's verzonden");

    auto received = [&](size_t Slot) {
        std::vector<TModeStep> out = Sim->Dimmer().Modes()[Slot].Steps;
        for (TModeStep& st : out)
            st.Jumpflags = 0;
        return out;
    };
    auto steps = [](const TModeInfo& Mode) {
        std::vector<TModeStep> out(Mode.Steps.begin(), Mode.Steps.begin() + Mode.StepCount);
        for (TModeStep& st : out)
            st.Jumpflags = 0;
        return out;
    };
    const TLightSettingsClass standard = Built(0);
    const TLightSettingsClass complex = Built(1);
    EXPECT_EQ(received(0), steps(standard.ModeInfo()));
    EXPECT_EQ(received(1), steps(BuildBestFitModeInfo(complex.LightPattern(), complex.Name())));
}

TEST_F(TMainFormDeviceTest, ClockSyncSendsTheTimeOfTheClick) {
    Plug();
    const QDateTime clicked = QDateTime::currentDateTime();
    U->actSyncDateTime->trigger();
    ASSERT_TRUE(ClockSetOutcome());
    ASSERT_TRUE(Sim->Dimmer().ClockSet());
    EXPECT_LE(std::llabs(Sim->Dimmer().Clock().secsTo(clicked)), 2);
    EXPECT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
}

// Each command's outcome replaces the one before, with the time it came: a clock set after a send
// never leaves the send's "Gelukt..." and its summary standing, and a failure after a success
// shows at once. A message in the status bar (a file's closed gaps) gives way to the outcome.
TEST_F(TMainFormDeviceTest, EachOutcomeReplacesTheOneBeforeWithItsTime) {
    auto* time = Named<QLabel>("lbOutcomeTime");
    Plug();
    QTime now(21, 4);
    Controller<TWallClock>().Set([&] { return QDateTime(QDate(2026, 12, 16), now); });
    const struct {
        const char* Name;
        QTime At;
        QAction* Command;
        const char* Outcome;
        const char* Summary;
    } rows[] = {
        {"send", QTime(21, 4), U->actSendProgram, "Gelukt...", "1 schema verzonden"},
        {"clock", QTime(21, 5), U->actSyncDateTime, "Tijd gesynchroniseerd om 21:05", ""},
        {"clock again", QTime(21, 7), U->actSyncDateTime, "Tijd gesynchroniseerd om 21:07", ""},
        {"send again", QTime(22, 0), U->actSendProgram, "Gelukt...", "1 schema verzonden"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        now = row.At;
        Form->statusBar()->showMessage("Lege plaatsen tussen de schema's zijn weggehaald");
        row.Command->trigger();
        // While it runs, nothing of the command before stands.
        EXPECT_EQ(U->lbSuccesFailure->text(), "");
        EXPECT_EQ(SendSummary()->text(), "");
        EXPECT_EQ(time->text(), "");
        ASSERT_TRUE(Outcome(row.Outcome));
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        EXPECT_EQ(SendSummary()->text(), row.Summary);
        EXPECT_EQ(time->text(), row.At.toString("HH:mm"));
        EXPECT_TRUE(Form->statusBar()->currentMessage().isEmpty());
        EXPECT_TRUE(U->lbSuccesFailure->isVisible());
    }
}

// Opening manual control changes no lamp: the sliders and their number boxes start at the levels
// the schema plays at the clock's minute, and the first step the dimmer gets carries them. The
// schema's night is lit and its changes are gradual, so neither 0 nor a row of the editor passes
// for the played levels by chance.
TEST_F(TMainFormDeviceTest, ManualStartsAtThePlayedLevelsOfThisMinute) {
    TLightSchemasClass file;
    file.AddNewSchema("Rif");
    TLightSettingsClass& s = *file.LightSchema(0);
    s.SetDayStart(8 * 60);
    s.SetEveningStart(18 * 60);
    s.SetNightStart(22 * 60);
    s.SetChangeRate(1); // one percent per minute: ramps of tens of minutes
    const int32_t day[] = {60, 62, 64, 66, 68}, evening[] = {30, 32, 34, 36, 38}, night[] = {5, 6, 7, 8, 9};
    s.SetDayIntervalL1(day[0]), s.SetDayIntervalL2(day[1]), s.SetDayIntervalL3(day[2]);
    s.SetDayIntervalL4(day[3]), s.SetDayIntervalL5(day[4]);
    s.SetDayPeakL1(day[0]), s.SetDayPeakL2(day[1]), s.SetDayPeakL3(day[2]);
    s.SetDayPeakL4(day[3]), s.SetDayPeakL5(day[4]);
    s.SetEveningL1(evening[0]), s.SetEveningL2(evening[1]), s.SetEveningL3(evening[2]);
    s.SetEveningL4(evening[3]), s.SetEveningL5(evening[4]);
    s.SetNightL1(night[0]), s.SetNightL2(night[1]), s.SetNightL3(night[2]);
    s.SetNightL4(night[3]), s.SetNightL5(night[4]);
    OpenProgram(file);
    Plug();
    const struct {
        QTime At;
        TLevels Levels;
    } rows[] = {
        {QTime(3, 0), {5, 6, 7, 8, 9}},        // night, past midnight
        {QTime(12, 30), {60, 62, 64, 66, 68}}, // the day
        {QTime(18, 10), {49, 51, 53, 55, 57}}, // eleven steps down the ramp to the evening
        {QTime(20, 0), {30, 32, 34, 36, 38}},  // the evening
        {QTime(22, 5), {24, 26, 28, 30, 32}},  // six steps down the ramp to the night
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.At.toString().toStdString());
        Controller<TWallClock>().Set([&] { return QDateTime(QDate(2026, 12, 16), row.At); });
        ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
        Sim->Dimmer().ClearRequests();
        TLevels sliders{}, boxes{}, sent{};
        WithModal([&] { U->actManual->trigger(); },
                  [&](QWidget* w) {
                      auto* manual = qobject_cast<TManualForm*>(w);
                      ASSERT_NE(manual, nullptr);
                      Ui::TManualForm& m = manual->Form();
                      sliders = manual->Levels();
                      boxes = {m.nbLevel1->value(), m.nbLevel2->value(), m.nbLevel3->value(),
                               m.nbLevel4->value(), m.nbLevel5->value()};
                      const TReport* step = nullptr;
                      EXPECT_TRUE(WaitFor([&] {
                          for (const TReport& r : Sim->Dimmer().Requests())
                              if (ReportGetCommand(r) == CMD_MANUALSTEP) {
                                  step = &r;
                                  return true;
                              }
                          return false;
                      }));
                      if (step != nullptr)
                          for (int32_t i = 0; i < LAMPCOUNT; ++i)
                              sent[static_cast<size_t>(i)] = ReportGetDataByte(*step, i + 1);
                      QTest::mouseClick(m.btnStop, Qt::LeftButton);
                  });
        EXPECT_EQ(sliders, row.Levels);
        EXPECT_EQ(boxes, row.Levels);
        EXPECT_EQ(sent, row.Levels);
    }
}

TEST_F(TMainFormDeviceTest, ManualWindowDrivesTheLampsAndFillsOnlyItsRow) {
    // At 03:00 the default schema plays its night, all lamps off: the sliders start at 0.
    Controller<TWallClock>().Set([] { return QDateTime(QDate(2026, 12, 16), QTime(3, 0)); });
    Plug();
    bool seenOpen = false;
    WithModal([&] { U->actManual->trigger(); },
              [&](QWidget* w) {
                  auto* manual = qobject_cast<TManualForm*>(w);
                  ASSERT_NE(manual, nullptr);
                  seenOpen = true;
                  EXPECT_EQ(ManualForm, manual);
                  EXPECT_FALSE(CommandsEnabled());
                  Ui::TManualForm& m = manual->Form();
                  m.tbLight3->setValue(40);
                  EXPECT_TRUE(WaitFor([&] {
                      return Sim->Dimmer().ManualLevels() == std::array<int32_t, 5>{0, 0, 40, 0, 0};
                  }));
                  int level = 10;
                  for (QSlider* s : {m.tbLight1, m.tbLight2, m.tbLight3, m.tbLight4, m.tbLight5}) {
                      s->setValue(level);
                      level += 10;
                  }
                  QTest::mouseClick(m.btnPeak, Qt::LeftButton);
                  QTest::mouseClick(m.btnStop, Qt::LeftButton);
              });
    EXPECT_TRUE(seenOpen);
    EXPECT_EQ(ManualForm, nullptr);
    const std::array<QSpinBox*, 5> peak{U->nbPeakL1, U->nbPeakL2, U->nbPeakL3, U->nbPeakL4, U->nbPeakL5};
    for (size_t i = 0; i < peak.size(); ++i)
        EXPECT_EQ(peak[i]->value(), 10 * static_cast<int>(i + 1));
    EXPECT_EQ(U->nbIntervalL1->value(), 40);
    EXPECT_EQ(U->nbEveningL1->value(), 20);
    EXPECT_EQ(U->nbNightL1->value(), 0);
    EXPECT_EQ(Schemas().LightSchema(0)->DayPeakL1(), 90); // seen at the next commit only

    ASSERT_TRUE(Outcome("Gelukt..."));
    EXPECT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), kGreen);
}

TEST_F(TMainFormDeviceTest, AfterASendTheFocusStaysWhereTheUserWasWithNothingSelected) {
    Plug();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto selected = [&] {
        return U->edSchemaName->hasSelectedText() || U->nbPeakL2->findChild<QLineEdit*>()->hasSelectedText();
    };

    // By mouse: the button does not take the focus from the editor.
    QTest::mouseClick(U->nbPeakL2, Qt::LeftButton, {}, QPoint(5, U->nbPeakL2->height() / 2));
    ASSERT_TRUE(U->nbPeakL2->hasFocus());
    QTest::mouseClick(U->btnSendProgram, Qt::LeftButton);
    ASSERT_TRUE(Outcome("Gelukt..."));
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_TRUE(U->nbPeakL2->hasFocus());
    EXPECT_FALSE(selected());

    // By keyboard: the button had the focus and is disabled while it works; the focus goes back
    // to the editor, not on along the tab chain into the name box with the name selected.
    U->btnSyncDateTime->setFocus(Qt::TabFocusReason);
    QTest::keyClick(U->btnSyncDateTime, Qt::Key_Space);
    EXPECT_TRUE(U->nbPeakL2->hasFocus());
    EXPECT_FALSE(selected());
    ASSERT_TRUE(ClockSetOutcome());
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_TRUE(U->nbPeakL2->hasFocus());
    EXPECT_FALSE(selected());
    QTest::keyClick(U->nbPeakL2, Qt::Key_Up);
    EXPECT_EQ(U->nbPeakL2->value(), 93);
}

TEST_F(TMainFormDeviceTest, ARefusedManualStepShowsInTheManualWindow) {
    Form.reset();
    Create(true, ParseDimmerFaults("refuse@2"));
    // Every request is answered: a short time-out would only measure the machine's load.
    LX751Module->SetResponseTimeoutMs(2000);
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    bool failed = false;
    WithModal([&] { U->actManual->trigger(); },
              [&](QWidget* w) {
                  auto* manual = qobject_cast<TManualForm*>(w);
                  ASSERT_NE(manual, nullptr);
                  manual->Form().tbLight1->setValue(20);
                  failed = WaitFor([&] { return manual->Failed(); });
                  EXPECT_TRUE(manual->Form().lbError->isVisible());
                  EXPECT_EQ(U->lbSuccesFailure->text(), "Fout opgetreden !");
                  QTest::mouseClick(manual->Form().btnStop, Qt::LeftButton);
              });
    EXPECT_TRUE(failed);
    EXPECT_EQ(ManualForm, nullptr);
}

// The clock set by itself on connecting: once per connection with the option on, never without it.
struct TSyncOnConnectCase {
    const char* Name;
    bool Option;
    const char* Faults;
    int Requests;        // clock requests per connection
    const char* Outcome; // lbSuccesFailure after it
};

class TSyncOnConnectTest : public TMainFormDeviceTest,
                           public ::testing::WithParamInterface<TSyncOnConnectCase> {};

TEST_P(TSyncOnConnectTest, ConnectingSetsTheClockOnceWhenChosen) {
    const TSyncOnConnectCase& c = GetParam();
    Form.reset();
    QSettings().setValue("Options/SyncClockOnConnect", c.Option);
    Create(false, ParseDimmerFaults(c.Faults));
    // Every request is answered: a short time-out would only measure the machine's load.
    LX751Module->SetResponseTimeoutMs(2000);
    const QDateTime now(QDate(2026, 12, 16), QTime(21, 4, 7));
    Controller<TWallClock>().Set([&] { return now; });
    auto clockRequests = [&] {
        int n = 0;
        for (const TReport& r : Sim->Dimmer().Requests())
            n += ReportGetCommand(r) == CMD_SETCLOCK ? 1 : 0;
        return n;
    };

    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        Plug();
        ASSERT_TRUE(WaitFor([&] { return clockRequests() == connection * c.Requests && CommandsEnabled(); }));
        QTest::qWait(20); // nothing more follows
        EXPECT_EQ(clockRequests(), connection * c.Requests);
        const char* outcome =
            connection == 1 ? c.Outcome : (c.Option ? "Tijd gesynchroniseerd om 21:04" : "-");
        EXPECT_EQ(U->lbSuccesFailure->text(), outcome);
        if (c.Requests > 0 && std::string(outcome) != "Fout opgetreden !") {
            EXPECT_EQ(Sim->Dimmer().Clock().toString("yyyy-MM-dd HH:mm"), "2026-12-16 21:04");
        }
        Sim->SetDimmerPlugged(false);
        ASSERT_TRUE(WaitFor([&] { return !CommandsEnabled(); }));
    }
    EXPECT_EQ(U->actSyncClockOnConnect->isChecked(), c.Option);
}

INSTANTIATE_TEST_SUITE_P(
    Options, TSyncOnConnectTest,
    ::testing::Values(TSyncOnConnectCase{"Off", false, "", 0, "-"},
                      TSyncOnConnectCase{"On", true, "", 1, "Tijd gesynchroniseerd om 21:04"},
                      TSyncOnConnectCase{"OnRefused", true, "refuse@1", 1, "Fout opgetreden !"}),
    [](const ::testing::TestParamInfo<TSyncOnConnectCase>& i) { return std::string(i.param.Name); });

// "Dag afspelen": the cursor and "Afspelen stoppen" while it plays, and each way it ends.
struct TPlayDayCase {
    const char* Name;
    const char* Faults;
    enum { Stopped, PlayedToTheEnd, Refused } How;
    const char* Outcome;
};

class TPlayDayTest : public TMainFormDeviceTest, public ::testing::WithParamInterface<TPlayDayCase> {};

TEST_P(TPlayDayTest, ThePlayShowsItsCursorAndStopAfspelenUntilItEnds) {
    using namespace std::chrono_literals;
    const TPlayDayCase& c = GetParam();
    Form.reset();
    Create(true, ParseDimmerFaults(c.Faults));
    // Every request is answered: a short time-out would only measure the machine's load.
    LX751Module->SetResponseTimeoutMs(2000);
    ASSERT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_TRUE(U->actPlayDay->isEnabled());
    std::chrono::steady_clock::time_point now{};
    Controller<TDeviceController>().Session().Player().SetClock([&] { return now; });
    Controller<TDeviceController>().Session().Player().SetTickIntervalMs(1);
    const TModeInfo shown = Controller<TProgramViews>().Shown().Mode;

    // The button offers the minutes.
    QMenu* popped = nullptr;
    QTimer::singleShot(0, [&] {
        popped = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popped != nullptr) popped->close();
    });
    QTest::mouseClick(U->btnPlayDay, Qt::LeftButton);
    EXPECT_EQ(popped, Named("PlayDayMenu"));

    Named("PlayDayMenu")->actions().at(1)->trigger(); // "2 minuten"
    EXPECT_EQ(U->actPlayDay->text(), "Afspelen stoppen");
    EXPECT_EQ(U->btnPlayDay->text(), "Afspelen stoppen");
    EXPECT_EQ(U->actPlayDay->menu(), nullptr); // a click stops, no choice of minutes
    EXPECT_TRUE(U->btnPlayDay->isEnabled());
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(U->actSendProgram->isEnabled());

    if (c.How != TPlayDayCase::Refused) {
        now += 60s; // half of two minutes: the day stands at 11:59.5
        ASSERT_TRUE(WaitFor([&] { return U->tcModeChart->PlayCursorText() == "11:59"; }));
        EXPECT_DOUBLE_EQ(U->tcModeChart->PlayCursor(), 719.5);
        const auto levels = PlayedLevelsAt(PlayedLevels(shown), 719.5);
        EXPECT_TRUE(WaitFor([&] {
            const auto m = Sim->Dimmer().ManualLevels();
            return std::equal(m.begin(), m.end(), levels.begin());
        }));
        EXPECT_FALSE(CommandsEnabled());
    }
    if (c.How == TPlayDayCase::Stopped) QTest::mouseClick(U->btnPlayDay, Qt::LeftButton);
    if (c.How == TPlayDayCase::PlayedToTheEnd) now += 61s;

    ASSERT_TRUE(WaitFor([&] { return U->actPlayDay->text() == "Dag afspelen"; }));
    EXPECT_LT(U->tcModeChart->PlayCursor(), 0.0);
    EXPECT_TRUE(U->tcModeChart->PlayCursorText().isEmpty());
    EXPECT_TRUE(Outcome(c.Outcome));
    EXPECT_TRUE(WaitFor([&] { return CommandsEnabled(); }));
    EXPECT_TRUE(U->actPlayDay->isEnabled());
    EXPECT_EQ(U->actPlayDay->menu(), Named("PlayDayMenu"));
    EXPECT_EQ(Controller<TDeviceController>().Session().Player().ReachedEnd(),
              c.How == TPlayDayCase::PlayedToTheEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TPlayDayTest,
    ::testing::Values(TPlayDayCase{"Stopped", "", TPlayDayCase::Stopped, "Gelukt..."},
                      TPlayDayCase{"PlayedToTheEnd", "", TPlayDayCase::PlayedToTheEnd, "Gelukt..."},
                      TPlayDayCase{"Refused", "refuse@2", TPlayDayCase::Refused, "Fout opgetreden !"}),
    [](const ::testing::TestParamInfo<TPlayDayCase>& i) { return std::string(i.param.Name); });
