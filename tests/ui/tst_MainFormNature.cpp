// A living program in the main window: "Natuur..." and its undo, the shown day, the send of
// today's program and the nightly option (with a runner of the test's own instead of systemctl).
#include "../TimeZoneGuard.h"
#include "UiTestSupport.h"

#include "Nature.h"
#include "NatureDialog.h"
#include "ProgramFile.h"
#include "ui_NatureDialog.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

namespace {

const TSunSetting kAmsterdam{52373100, 4891300, 0};

// The minute lamp 1 first lights up in the chart's pattern.
int FirstLitMinute(const QLineSeries* Series) {
    const QList<QPointF> points = Series->points();
    for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i].y() > 0) return static_cast<int>(i);
    return -1;
}

} // namespace

class TMainFormNatureTest : public TMainFormTest {
  protected:
    // Opens "Natuur..." with the button beside the editor, lets `Fill` set the boxes and ends the
    // dialogue with OK or Annuleren, clicked.
    void EditNature(const std::function<void(Ui::TNatureDialog&)>& Fill, bool Ok) {
        auto* button = Form->findChild<QPushButton*>(QStringLiteral("btnNature"));
        ASSERT_NE(button, nullptr);
        WithModal([&] { QTest::mouseClick(button, Qt::LeftButton); },
                  [&](QWidget* Modal) {
                      auto* dialog = qobject_cast<TNatureDialog*>(Modal);
                      ASSERT_NE(dialog, nullptr);
                      Fill(dialog->Form());
                      QDialogButtonBox* buttons = dialog->Form().bbButtons;
                      QTest::mouseClick(buttons->button(Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                        Qt::LeftButton);
                  });
    }
    const TNatureSettings& Nature(int Slot) { return Schemas().LightSchema(Slot)->Nature(); }
    // Opens a program of one schema "Dag" with these calendar settings.
    void OpenDay(const TNatureSettings& Settings) {
        TLightSchemasClass program;
        program.AddNewSchema("Dag");
        program.LightSchema(0)->SetNature(Settings);
        OpenProgram(program);
    }
};

// Each group of the dialogue gives its setting; OK is one undo step "Natuur" that undo and redo
// take back and bring again (with the list's mark); Annuleren changes nothing.
TEST_F(TMainFormNatureTest, TheDialogueSetsAndClearsSettingsThroughUndo) {
    struct TCase {
        const char* Name;
        TNatureSettings Before;
        std::function<void(Ui::TNatureDialog&)> Fill;
        bool Ok;
        TNatureSettings After;
    };
    const TAcclimationSetting acclimation{TDate{2026, 12, 1}, 14, 40};
    const std::vector<TCase> cases = {
        {"SunOfAListedPlaceWithAShift",
         {},
         [](Ui::TNatureDialog& d) {
             d.gbSun->setChecked(true);
             d.cbPlace->setCurrentText(QStringLiteral("Groningen"));
             d.nbShift->setValue(30);
         },
         true,
         {TSunSetting{53219400, 6566500, 30}, {}, {}}},
        {"OwnCoordinatesAndTheMoon",
         {},
         [](Ui::TNatureDialog& d) {
             d.gbSun->setChecked(true);
             d.cbPlace->setCurrentText(QStringLiteral("Eigen coördinaten"));
             d.dsLatitude->setValue(60.5);
             d.dsLongitude->setValue(-10.25);
             d.gbMoon->setChecked(true);
             d.nbMoonLamp->setValue(3);
             d.nbMoonMaximum->setValue(20);
         },
         true,
         {TSunSetting{60500000, -10250000, 0}, TMoonSetting{3, 20}, {}}},
        {"AnAcclimation",
         {},
         [](Ui::TNatureDialog& d) {
             d.gbAcclimation->setChecked(true);
             d.deAcclimationStart->setDate(QDate(2026, 12, 1));
             d.nbAcclimationDays->setValue(14);
             d.nbAcclimationPercent->setValue(40);
         },
         true,
         {{}, {}, acclimation}},
        {"SwitchingAllOffClears",
         {kAmsterdam, TMoonSetting{5, 10}, acclimation},
         [](Ui::TNatureDialog& d) {
             d.gbSun->setChecked(false);
             d.gbMoon->setChecked(false);
             d.gbAcclimation->setChecked(false);
         },
         true,
         {}},
        // A box the user leaves alone keeps its value: the own clock and its strength come back.
        {"KeepsTheOwnClock",
         {TSunSetting{-16900000, 145800000, 0, TSunClock::Own, 60}, {}, {}},
         [](Ui::TNatureDialog& d) { d.nbShift->setValue(15); },
         true,
         {TSunSetting{-16900000, 145800000, 15, TSunClock::Own, 60}, {}, {}}},
        {"AnnulerenChangesNothing",
         {kAmsterdam, {}, {}},
         [](Ui::TNatureDialog& d) {
             d.nbShift->setValue(-45);
             d.gbMoon->setChecked(true);
         },
         false,
         {kAmsterdam, {}, {}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Create(false);
        OpenDay(c.Before);

        EditNature(c.Fill, c.Ok);
        EXPECT_EQ(Nature(0), c.After);
        // The mark is drawn beside the name; the name stays the name.
        EXPECT_EQ(ListItems(), QStringList{"Dag"});
        EXPECT_EQ(U->lbSchemas->item(0)->icon().isNull(), c.After.Empty());
        if (!c.Ok) {
            EXPECT_EQ(Doc().UndoStack()->count(), 0);
            continue;
        }
        ASSERT_EQ(Doc().UndoStack()->count(), 1);
        EXPECT_EQ(Doc().UndoStack()->undoText(), "Natuur");
        U->actUndo->trigger();
        EXPECT_EQ(Nature(0), c.Before);
        EXPECT_EQ(U->lbSchemas->item(0)->icon().isNull(), c.Before.Empty());
        U->actRedo->trigger();
        EXPECT_EQ(Nature(0), c.After);
    }
}

// The sun's clock and the strength of the seasons, chosen in the dialogue, reach the file: the
// own clock and a strength below 100 are written, the place's clock at full strength is the file
// as it was before there was a clock. The strength box is for the own clock only.
TEST_F(TMainFormNatureTest, TheClockAndStrengthReachTheFile) {
    struct TCase {
        const char* Name;
        TSunSetting Before;
        const char* Clock;
        int Strength;
        TSunSetting After;
        bool StrengthEnabled;
    };
    const std::vector<TCase> cases = {
        {"OwnClockHalfTheSeasons", kAmsterdam, "eigen", 50,
         TSunSetting{52373100, 4891300, 0, TSunClock::Own, 50}, true},
        {"OwnClockNoSeasons", kAmsterdam, "eigen", 0, TSunSetting{52373100, 4891300, 0, TSunClock::Own, 0},
         true},
        {"BackToThePlace", TSunSetting{52373100, 4891300, 0, TSunClock::Own, 70}, "plek", 100, kAmsterdam,
         false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Create(false);
        OpenDay({c.Before, {}, {}});
        EditNature(
            [&](Ui::TNatureDialog& d) {
                d.cbClock->setCurrentText(QString::fromUtf8(c.Clock));
                EXPECT_EQ(d.nbStrength->isEnabled(), c.StrengthEnabled);
                if (d.nbStrength->isEnabled()) d.nbStrength->setValue(c.Strength);
            },
            true);
        EXPECT_EQ(Nature(0).Sun, c.After);

        const QString file = dir.filePath(QString::fromUtf8(c.Name) + ".lx751");
        LX751Dialogs::SetNextFileName(file);
        U->actFileSaveAs->trigger();
        TLightSchemasClass read;
        OpenLightProgramFile(read, file.toStdString());
        EXPECT_EQ(read.LightSchema(0)->Nature().Sun, c.After);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_EQ(text.contains("\"Clock\""), c.After.Clock == TSunClock::Own);
        EXPECT_EQ(text.contains("\"Strength\""), c.After.Strength != 100);
    }
}

// The chart shows the chosen day: a schema that follows the sun lights up later in winter than
// in summer, while the editor keeps the stored start; a schema without settings is the same on
// every day.
TEST_F(TMainFormNatureTest, TheDayChangesTheChartOnlyOfASchemaWithSettings) {
    for (const bool withSun : {true, false}) {
        SCOPED_TRACE(withSun ? "sun" : "no settings");
        Form.reset();
        Create(false);
        OpenDay(withSun ? TNatureSettings{kAmsterdam, {}, {}} : TNatureSettings{});
        const QTime stored = U->teStartDay->time();

        Named<QDateEdit>("deDay")->setDate(QDate(2026, 12, 21));
        const int winter = FirstLitMinute(Series(0));
        const TModeInfo winterSteps = Controller<TProgramViews>().Shown().Mode;
        Named<QDateEdit>("deDay")->setDate(QDate(2026, 6, 21));
        const int summer = FirstLitMinute(Series(0));
        if (withSun) {
            EXPECT_GT(winter, summer + 180); // Amsterdam: about 08:48 against 05:18
            EXPECT_NE(Controller<TProgramViews>().Shown().Mode.Steps, winterSteps.Steps);
        } else {
            EXPECT_EQ(winter, summer);
            EXPECT_EQ(Controller<TProgramViews>().Shown().Mode.Steps, winterSteps.Steps);
        }
        EXPECT_EQ(U->teStartDay->time(), stored);
        EXPECT_FALSE(Controller<TFileController>().HasUnsavedChanges());
    }
}

// The facts beside the day: on the place's clock its sunrise and sunset, and where the day leaves
// less than the schema's own night, "korte nacht"; on the keeper's own clock the place's day length
// (its sunrise would be another clock's time).
TEST_F(TMainFormNatureTest, TheFactsSayTheClockAndAShortNight) {
    struct TCase {
        const char* Name;
        TSunSetting Sun;
        QRegularExpression Facts;
    };
    const TZone zone("Europe/Amsterdam");
    const std::vector<TCase> cases = {
        {"PlacesClockInSummer", kAmsterdam,
         QRegularExpression(QStringLiteral("^Zon op 05:1\\d, onder 22:0\\d; korte nacht 7:1\\d; "))},
        {"OwnClock", TSunSetting{52373100, 4891300, 0, TSunClock::Own, 100},
         QRegularExpression(QStringLiteral("^Eigen klok, dag op de plek 16:4\\d; "))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Create(false);
        OpenDay({c.Sun, {}, {}});
        Named<QDateEdit>("deDay")->setDate(QDate(2026, 6, 21));
        auto* facts = Named<QLabel>("lbDayFacts");
        EXPECT_TRUE(c.Facts.match(facts->text()).hasMatch()) << facts->text().toStdString();
    }
}

// With settings the dimmer gets the program of the clock's day, and the status line says which.
TEST_F(TMainFormNatureTest, SendWithSettingsSendsTodaysProgram) {
    Form.reset();
    Create(true);
    Controller<TWallClock>().Set([] { return QDateTime(QDate(2026, 12, 17), QTime(12, 0)); });
    OpenDay({kAmsterdam, TMoonSetting{5, 30}, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return U->actSendProgram->isEnabled(); }, 20000));

    U->actSendProgram->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return U->lbSuccesFailure->text() == "Gelukt..."; }, 20000));
    EXPECT_EQ(SendSummary()->text(), "Programma van 17-12-2026 verzonden: 1 schema");

    TDaySchemas day = SchemasForDate(Schemas(), TDate{2026, 12, 17});
    TLightSettingsClass& expected = *day.Schemas.LightSchema(0);
    expected.BuildModeInfo();
    const auto& sent = Sim->Dimmer().Modes()[0];
    ASSERT_EQ(static_cast<int32_t>(sent.Steps.size()), expected.ModeInfo().StepCount);
    for (int32_t k = 0; k < expected.ModeInfo().StepCount; ++k)
        EXPECT_EQ(sent.Steps[static_cast<size_t>(k)], expected.ModeInfo().Steps[static_cast<size_t>(k)]) << k;
    // Not the stored schema: the sun moved the day's start.
    EXPECT_NE(expected.DayStart(), Schemas().LightSchema(0)->DayStart());
}

// The nightly option writes the copy the user service reads, starts and stops the timer through
// the runner, refreshes the copy on every save, and stays off with a clear message on failure.
TEST_F(TMainFormNatureTest, TheNightlyOptionKeepsTheCopyAndDrivesTheTimer) {
    std::vector<QStringList> calls;
    TFileController::TCommandResult result;
    Controller<TFileController>().SetCommandRunner([&](const QString& Program, const QStringList& Arguments) {
        calls.push_back(QStringList{Program} + Arguments);
        return result;
    });
    const QString copy = TFileController::NightlyProgramPath();
    EXPECT_EQ(copy,
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/lx751/program.lx751");
    QFile::remove(copy);
    OpenDay({kAmsterdam, {}, {}});

    Named<QAction>("actNightlyProgram")->trigger();
    EXPECT_TRUE(Named<QAction>("actNightlyProgram")->isChecked());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QStringList{"systemctl", "--user", "enable", "--now", "lx751-nightly.timer"}));
    TLightSchemasClass read;
    OpenLightProgramFile(read, copy.toStdString());
    EXPECT_EQ(read.LightSchema(0)->Name(), "Dag");
    EXPECT_EQ(read.LightSchema(0)->Nature().Sun, kAmsterdam);
    EXPECT_TRUE(TLX751Settings().Option("Options/NightlyProgram", false));

    // A save of the program refreshes the copy.
    U->edSchemaName->setText(QStringLiteral("Avond"));
    const QString saved = QDir::temp().filePath(QStringLiteral("lx751-nightly-test.lx751"));
    LX751Dialogs::SetNextFileName(saved);
    U->actFileSaveAs->trigger();
    OpenLightProgramFile(read, copy.toStdString());
    EXPECT_EQ(read.LightSchema(0)->Name(), "Avond");

    Named<QAction>("actNightlyProgram")->trigger();
    EXPECT_FALSE(Named<QAction>("actNightlyProgram")->isChecked());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (QStringList{"systemctl", "--user", "disable", "--now", "lx751-nightly.timer"}));
    EXPECT_FALSE(TLX751Settings().Option("Options/NightlyProgram", true));

    // systemctl fails: the option stays off, and the user reads in words what failed, not what
    // systemctl wrote.
    using R = TFileController::TCommandResult;
    const struct {
        R Result;
        const char* Words;
    } failures[] = {
        {{R::Failed, 1, "Failed to enable unit: Unit file lx751-nightly.timer does not exist."},
         "De nachtelijke taak is niet geïnstalleerd; installeer het pakket lx751-cli."},
        {{R::Failed, 1, "Failed to connect to bus: No medium found"},
         "systemd van deze gebruiker is niet bereikbaar; meld u opnieuw aan op de computer zelf."},
        {{R::NotStarted, 0, "No such file or directory"},
         "systemctl is niet gevonden; de nachtelijke taak heeft systemd nodig."},
        {{R::NoAnswer, 0, ""}, "systemd antwoordt niet; probeer het later opnieuw."},
        {{R::Failed, 4, "Access denied"}, "systemctl meldt een fout (code 4)."},
    };
    LX751Dialogs::TakeMessages();
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Words);
        result = f.Result;
        Named<QAction>("actNightlyProgram")->trigger();
        EXPECT_FALSE(Named<QAction>("actNightlyProgram")->isChecked());
        EXPECT_FALSE(TLX751Settings().Option("Options/NightlyProgram", true));
        EXPECT_EQ(LX751Dialogs::TakeMessages(),
                  QStringList{QString::fromUtf8("Het verzenden van elke nacht kan niet worden aangezet:\n") +
                              QString::fromUtf8(f.Words)});
    }
    QFile::remove(copy);
    QFile::remove(saved);
}
