// The light dose in the main window: "Lampen..." edits the program's lamps through the boxes as a
// person types them, the facts beside the day add what the shown day's steps give, and "Jaar..."
// shows the year of the edited schema, where a click on a day picks that day.
#include "../TimeZoneGuard.h"
#include "UiTestSupport.h"

#include "LampsDialog.h"
#include "LightDose.h"
#include "YearPicture.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray FileBytes(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TMainFormDoseTest : public TMainFormTest {
  protected:
    // Opens "Lampen..." from the menu, lets `Fill` type into the boxes and clicks OK (or
    // Annuleren); `StillOpen` receives whether the dialogue was still open after the click.
    void EditLamps(const std::function<void(TLampsDialog&)>& Fill, bool Ok, bool* StillOpen = nullptr) {
        WithModal([&] { Named<QAction>("actLamps")->trigger(); },
                  [&](QWidget* Modal) {
                      auto* dialog = qobject_cast<TLampsDialog*>(Modal);
                      ASSERT_NE(dialog, nullptr);
                      Fill(*dialog);
                      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("bbButtons"));
                      QTest::mouseClick(buttons->button(Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                        Qt::LeftButton);
                      if (StillOpen != nullptr) *StillOpen = dialog->isVisible();
                  });
    }
    // Types `Text` into `Box` as a person does: clicks it, selects what is there, types.
    static void Type(QLineEdit* Box, const QString& Text) {
        QTest::mouseClick(Box, Qt::LeftButton);
        Box->selectAll();
        QTest::keyClick(Box, Qt::Key_Delete);
        QTest::keyClicks(Box, Text);
    }
    void OpenDay(const TLampSettings& Lamps = {}) {
        TLightSchemasClass program;
        program.AddNewSchema("Dag");
        program.SetLamps(Lamps);
        OpenProgram(program);
    }
};

// Typed values become the program's lamps (a decimal comma as well as a point, an empty box not
// set) in one undo step "Lampen", and reach the file; emptying every box takes them out again.
TEST_F(TMainFormDoseTest, TypedLampsAreOneUndoStepAndReachTheFile) {
    OpenDay();
    EditLamps(
        [](TLampsDialog& d) {
            Type(d.Watts(0), QStringLiteral("35,5"));
            Type(d.Ppfd(0), QStringLiteral("120"));
            Type(d.Watts(3), QStringLiteral("12"));
            Type(d.Price(), QStringLiteral("0.30"));
        },
        true);
    TLampSettings expected;
    expected.Lamps[0] = {35500000, 120000000};
    expected.Lamps[3].Watts = 12000000;
    expected.Price = 300000;
    EXPECT_EQ(Schemas().Lamps(), expected);
    ASSERT_EQ(Doc().UndoStack()->count(), 1);
    EXPECT_EQ(Doc().UndoStack()->undoText(), "Lampen");
    EXPECT_TRUE(Controller<TFileController>().HasUnsavedChanges());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lamps.lx751"));
    LX751Dialogs::SetNextFileName(file);
    U->actFileSaveAs->trigger();
    TLightSchemasClass read;
    OpenLightProgramFile(read, file.toStdString());
    EXPECT_EQ(read.Lamps(), expected);

    U->actUndo->trigger();
    EXPECT_TRUE(Schemas().Lamps().Empty());
    U->actRedo->trigger();
    EXPECT_EQ(Schemas().Lamps(), expected);

    // The boxes show the stored values; emptied, nothing is set.
    EditLamps(
        [](TLampsDialog& d) {
            EXPECT_EQ(d.Watts(0)->text(), "35.5");
            EXPECT_EQ(d.Price()->text(), "0.3");
            EXPECT_EQ(d.Watts(1)->text(), "");
            for (QLineEdit* box : d.findChildren<QLineEdit*>())
                Type(box, QString());
        },
        true);
    EXPECT_TRUE(Schemas().Lamps().Empty());
    EXPECT_EQ(Doc().UndoStack()->count(), 2);
}

// A value that is no number in range keeps the dialogue open with a message naming the box, and
// nothing changes; Annuleren changes nothing either.
TEST_F(TMainFormDoseTest, BadLampValuesAreRefusedAndNamed) {
    struct TCase {
        const char* Name;
        std::function<QLineEdit*(TLampsDialog&)> Box;
        QString Text;
        QString Message;
    };
    const std::vector<TCase> cases = {
        {"Words", [](TLampsDialog& d) { return d.Watts(1); }, "veel", "Vermogen van lamp 2: \"veel\""},
        {"Negative", [](TLampsDialog& d) { return d.Ppfd(4); }, "-5", "PPFD van lamp 5: \"-5\""},
        {"AboveTheLimit", [](TLampsDialog& d) { return d.Price(); }, "100000.5",
         "Prijs per kWh: \"100000.5\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Create(false);
        OpenDay();
        LX751Dialogs::TakeMessages();
        bool stillOpen = false;
        EditLamps([&](TLampsDialog& d) { Type(c.Box(d), c.Text); }, true, &stillOpen);
        EXPECT_TRUE(stillOpen);
        const QStringList messages = LX751Dialogs::TakeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(c.Message)) << messages[0].toStdString();
        EXPECT_TRUE(Schemas().Lamps().Empty());
        EXPECT_EQ(Doc().UndoStack()->count(), 0);
    }
    EditLamps([](TLampsDialog& d) { Type(d.Watts(0), QStringLiteral("10")); }, false);
    EXPECT_TRUE(Schemas().Lamps().Empty());
}

// A program without lamps goes through the dialogue untouched and is saved byte for byte as it
// was read; so is one with lamps.
TEST_F(TMainFormDoseTest, AnUntouchedDialogueKeepsTheFileByteForByte) {
    TLampSettings some;
    some.Lamps[1] = {24000000, 95500000};
    some.Price = 285000;
    for (const TLampSettings& lamps : {TLampSettings{}, some}) {
        Form.reset();
        Create(false);
        OpenDay(lamps);
        const QByteArray before = FileBytes(Doc().FileName());
        EditLamps([](TLampsDialog&) {}, true);
        EXPECT_EQ(Doc().UndoStack()->count(), 0);
        QTemporaryDir dir;
        const QString after = dir.filePath(QStringLiteral("after.lx751"));
        LX751Dialogs::SetNextFileName(after);
        U->actFileSaveAs->trigger();
        EXPECT_EQ(FileBytes(after), before);
    }
}

// The facts beside the day add what the shown steps play: the lit hours always, the kWh where a
// lamp has watts, the DLI where one has a PPFD; the numbers are the model's dose of the steps.
TEST_F(TMainFormDoseTest, TheFactsAddTheDaysDose) {
    TLampSettings watts;
    watts.Lamps[0].Watts = 40000000;
    watts.Lamps[2].Watts = 12500000;
    TLampSettings both = watts;
    both.Lamps[1].Ppfd = 150000000;
    struct TCase {
        const char* Name;
        TLampSettings Lamps;
        bool Kwh;
        bool Dli;
    };
    const std::vector<TCase> cases = {
        {"NoLamps", {}, false, false},
        {"Watts", watts, true, false},
        {"WattsAndPpfd", both, true, true},
    };
    const QRegularExpression form(
        QStringLiteral("^(\\d+):(\\d\\d) uur licht(, ([\\d.,]+) kWh)?(, DLI ([\\d.,]+) mol/m²)?$"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Create(false);
        OpenDay(c.Lamps);
        const QString text = Named<QLabel>("lbDayFacts")->text();
        const QRegularExpressionMatch m = form.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        // The numbers in the window's language; the schema has no calendar, so the shown day plays
        // its stored steps.
        const TLightDose dose = PlayedDose(Built(0).ModeInfo());
        ASSERT_GT(dose.LitMinutes, 0);
        EXPECT_EQ(m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong(), dose.LitMinutes);
        EXPECT_EQ(m.hasCaptured(3), c.Kwh);
        EXPECT_EQ(m.hasCaptured(5), c.Dli);
        if (c.Kwh) {
            EXPECT_NEAR(QLocale().toDouble(m.captured(4)), DoseKwh(dose, c.Lamps), 0.0005);
        }
        if (c.Dli) {
            EXPECT_NEAR(QLocale().toDouble(m.captured(6)), *DoseMolesPerSquareMetre(dose, c.Lamps), 0.005);
        }
    }
    // Lamps entered in the dialogue show at once.
    EditLamps([](TLampsDialog& d) { Type(d.Ppfd(4), QStringLiteral("200")); }, true);
    EXPECT_TRUE(Named<QLabel>("lbDayFacts")->text().contains("DLI"));
}

// "Jaar..." shows the edited schema's year of the shown day: every day a column, the counts of the
// model's year check, the year's kWh and cost in the title; a click on a day's column shows that day.
TEST_F(TMainFormDoseTest, TheYearPictureShowsTheYearAndAClickPicksTheDay) {
    const TZone zone("Europe/Amsterdam");
    TLampSettings lamps;
    lamps.Lamps[0].Watts = 50000000;
    lamps.Price = 300000;
    TLightSchemasClass program;
    program.AddNewSchema("Dag");
    program.LightSchema(0)->SetNature({TSunSetting{52373100, 4891300, 120}, {}, {}});
    program.SetLamps(lamps);
    OpenProgram(program);
    auto* day = Named<QDateEdit>("deDay");
    day->setDate(QDate(2024, 6, 21));

    QTest::mouseClick(Named<QPushButton>("btnYear"), Qt::LeftButton);
    auto* picture = Form->findChild<TYearPicture*>();
    ASSERT_NE(picture, nullptr);
    TYearView& view = Controller<TYearView>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Idle() && picture->DayCount() > 0; }, 60000));
    EXPECT_EQ(picture->DayCount(), 366); // a leap year

    const TYearPlay year = PlayYear(Schemas(), 2024, false);
    const TSlotYearCheck check = CheckYear(year, 0);
    ASSERT_GT(check.NotAsDrawnDays, 0); // the shift makes some days too complex
    const QString summary = Named<QLabel>("lbYearSummary")->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("%1 van de 366 dagen").arg(check.NotAsDrawnDays)))
        << summary.toStdString();
    const double kwh = DoseKwh(YearDose(year, 0), lamps);
    EXPECT_EQ(view.Window()->windowTitle(),
              QStringLiteral("Jaar 2024: Dag, %1 kWh, kosten %2")
                  .arg(QLocale().toString(kwh, 'f', 1), QLocale().toString(kwh * 0.3, 'f', 2)));

    for (const QDate& pick : {QDate(2024, 3, 10), QDate(2024, 1, 1), QDate(2024, 12, 31)}) {
        SCOPED_TRACE(pick.toString(Qt::ISODate).toStdString());
        const QPoint at = picture->DayPoint(pick);
        QWidget* child = picture->childAt(at);
        QTest::mouseClick(child != nullptr ? child : picture, Qt::LeftButton, {}, at);
        EXPECT_EQ(day->date(), pick);
    }
    // Outside the columns nothing is picked.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(2, picture->height() / 2));
    EXPECT_EQ(day->date(), QDate(2024, 12, 31));
}
