// The main window: start-up state, the schema list and editor, commit points, views. The file:
// tst_MainFormFile.cpp.
#include "UiTestSupport.h"

#include "EditorBinding.h"
#include "frmGuide.h"

#include <QFile>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QValueAxis>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<int32_t> Defaults() {
    // Day start 08:00, interval 50, peak 10, levels as a new schema has them.
    return {480,  50, 10, 40, 42, 44, 46,   48, 90, 92, 94, 96, 98,
            1080, 20, 22, 24, 26, 28, 1439, 0,  0,  0,  0,  0,  20};
}

// The stored parameters of a record, in file order.
std::vector<int32_t> Params(const TLightSettingsClass& L) {
    std::vector<int32_t> out;
    for (const TSchemaField& f : SchemaIntegerFields())
        out.push_back(f.Get(L));
    return out;
}

} // namespace

TEST_F(TMainFormTest, StartsWithOneDefaultSchemaShownCalculatedAndDrawn) {
    // The caption as the window system shows it: nothing appended, no modified marker.
    EXPECT_EQ(ShownTitle(Form.get()), "LX751 Lichtprogramma generator");
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
    EXPECT_FALSE(Form->isWindowModified());
    EXPECT_EQ(ListItems(), QStringList{"nieuw"});
    EXPECT_EQ(U->lbSchemas->currentRow(), 0);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_TRUE(U->pnlSchema->isEnabled());
    EXPECT_EQ(U->edSchemaName->text(), "nieuw");
    EXPECT_EQ(U->teStartDay->time(), QTime(8, 0));
    EXPECT_EQ(U->teStartEvening->time(), QTime(18, 0));
    EXPECT_EQ(U->teStartNight->time(), QTime(23, 59));
    EXPECT_EQ(U->nbIntervalL1->value(), 40);
    EXPECT_EQ(U->nbPeakL5->value(), 98);
    EXPECT_EQ(U->nbeveningL4->value(), 26);
    EXPECT_EQ(U->nbRateOfChange->value(), 20);
    EXPECT_EQ(Params(*Schemas().LightSchema(0)), Defaults());

    // The chart is shown and drawn, the table filled but hidden.
    EXPECT_TRUE(U->tcModeChart->isVisible());
    EXPECT_FALSE(U->tcModeChart->IsGreyed());
    EXPECT_FALSE(ModeTable()->isVisible());
    const TLightSettingsClass shown = Built(0);
    const TLightPattern& pattern = shown.LightPattern();
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const QList<QPointF> pts = Series(lamp)->points();
        ASSERT_EQ(pts.size(), 1440) << "lamp " << lamp;
        EXPECT_DOUBLE_EQ(pts.front().x(), 0.0);
        EXPECT_DOUBLE_EQ(pts.back().x(), 1439 / 1440.0);
        for (int32_t i = 0; i < MINUTESPERDAY; i += 97)
            EXPECT_EQ(pts[i].y(), pattern[static_cast<size_t>(lamp)][static_cast<size_t>(i)]);
    }
    const TModeInfo& info = shown.ModeInfo();
    ASSERT_EQ(TableRows(), info.StepCount);
    EXPECT_EQ(TableText(0, 0), "1");
    EXPECT_EQ(TableText(info.StepCount - 1, 0), QString::number(info.StepCount));
    EXPECT_EQ(TableText(0, 1), QString::number(info.Steps[0].Hour));
    EXPECT_EQ(TableText(0, 7), QString::number(info.Steps[0].L5));

    // No dimmer: the status shows the start texts and the device commands stay off.
    EXPECT_EQ(U->lbLX751Connect->text(), "LX751 niet aangesloten");
    EXPECT_EQ(U->shpLX751Indicator->BrushColor(), QColor(128, 128, 128));
    EXPECT_EQ(U->lbSuccesFailure->text(), "-");
    EXPECT_FALSE(U->actSendProgram->isEnabled());
    EXPECT_FALSE(U->actSyncDateTime->isEnabled());
    EXPECT_FALSE(U->actManual->isEnabled());
    EXPECT_FALSE(U->btnSendProgram->isEnabled());
    EXPECT_FALSE(U->pbUpload->isVisible());
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
}

TEST_F(TMainFormTest, ActionsCarryTheirCaptionsCategoriesAndShortcuts) {
    struct TCase {
        QAction* Action;
        const char* Category;
        const char* Caption;
        bool Enabled;
        const char* Shortcut = "";
    };
    const TCase cases[] = {
        {U->actFileOpen, "Programma", "Bestand &openen...", true, "Ctrl+O"},
        {U->actFileSave, "Programma", "O&pslaan", true, "Ctrl+S"},
        {U->actFileSaveAs, "Programma", "&Bestand opslaan...", true, "Ctrl+Shift+S"},
        {U->actFileExit, "File", "&Afsluiten", true, "Ctrl+Q"},
        {U->actUndo, "Schema", "Ongedaan &maken", false, "Ctrl+Z"},
        {U->actRedo, "Schema", "Opn&ieuw", false, "Ctrl+Y"},
        {U->actShowProgram, "Programma", "&Grafiek verversen", true},
        {U->actShowTable, "Programma", "&Tabel verversen", true},
        {U->actSendProgram, "Programma", "Verzenden naar LX&751", false},
        {U->actAddMode, "Schema", "&Schema toevoegen", true},
        {U->actMoveModeUp, "Schema", "&Naar boven", true},
        {U->actMoveModeDown, "Schema", "Naar b&eneden", true},
        {U->actDeleteMode, "Schema", "Schema &verwijderen", true},
        {U->actResetMode, "Schema", "Standaard &waarden", true},
        {U->actSyncDateTime, "LX751", "Tijd s&ynchroniseren", false},
        {U->actManual, "LX751", "&Handmatig", false},
        {U->actAbout, "File", "Over...", true},
        {U->actPlayDay, "LX751", "Dag afspelen", false},
        {U->actStepsAsDesigned, "Programma", "zoals ontworpen", true},
        {U->actStepsBestFit, "Programma", "best passend", true},
        {U->actSyncClockOnConnect, "LX751", "Tijd synchroniseren bij aansluiten", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(c.Action->property("category").toString(), c.Category);
        EXPECT_EQ(c.Action->text(), c.Caption);
        EXPECT_EQ(c.Action->isEnabled(), c.Enabled);
        // The key named here among the action's keys (the platform may add its own).
        const QKeySequence key(QString::fromLatin1(c.Shortcut));
        if (key.isEmpty())
            EXPECT_TRUE(c.Action->shortcuts().isEmpty());
        else
            EXPECT_TRUE(c.Action->shortcuts().contains(key)) << c.Shortcut;
    }
    EXPECT_TRUE(U->actRedo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    // Buttons show their action's caption.
    EXPECT_EQ(U->btnSendProgram->text(), "Verzenden naar LX&751");
    EXPECT_EQ(U->Button1->text(), "&Handmatig");

    // The popup menu in its order (an empty section's separator is collapsed by the menu); manual
    // control has no menu item.
    QStringList top;
    for (QAction* a : Named("MainPopupMenu")->actions())
        top << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(top, (QStringList{"Bestand &openen...",
                                "&Recente bestanden",
                                "O&pslaan",
                                "&Bestand opslaan...",
                                "-",
                                "Ongedaan &maken",
                                "Opn&ieuw",
                                "-",
                                "&Schema",
                                "Nat&uur...",
                                "&Lampen...",
                                "-",
                                "Tijd s&ynchroniseren",
                                "Verzenden naar LX&751",
                                "Dag afspelen",
                                "-",
                                "Stapp&en",
                                "Tijd synchroniseren bij aansluiten",
                                "Elke nacht het programma van de dag verzenden",
                                "-",
                                "&Taal",
                                "&Handleiding",
                                "Over...",
                                "&Afsluiten"}));
    EXPECT_TRUE(Named("MainPopupMenu")->separatorsCollapsible());
    // A later entry goes into its section with one call.
    QAction later(QStringLiteral("Tijd synchroniseren bij aansluiten"));
    Form->AddToPopupMenu(TMainForm::TPopupSection::Options, &later);
    EXPECT_EQ(Named("MainPopupMenu")->actions().indexOf(&later), 19);
    EXPECT_TRUE(Form->actions().contains(&later));
    auto submenu = [&](int Index) {
        QStringList sub;
        for (QAction* a : Named("MainPopupMenu")->actions()[Index]->menu()->actions())
            sub << (a->isSeparator() ? "-" : a->text());
        return sub;
    };
    EXPECT_EQ(submenu(8),
              (QStringList{"&Schema toevoegen", "&Naar boven", "Naar b&eneden", "Standaard &waarden",
                           "Schema &verwijderen", "-", "&Grafiek verversen", "&Tabel verversen"}));
    // The two step options exclude each other; the clock option is a check mark of its own.
    EXPECT_EQ(submenu(14), (QStringList{"1 minuut", "2 minuten", "5 minuten", "10 minuten"}));
    EXPECT_EQ(submenu(16), (QStringList{"zoals ontworpen", "best passend"}));
    EXPECT_TRUE(U->actStepsAsDesigned->isChecked());
    U->actStepsBestFit->trigger();
    EXPECT_FALSE(U->actStepsAsDesigned->isChecked());
    EXPECT_TRUE(U->actSyncClockOnConnect->isCheckable());
    EXPECT_FALSE(U->actSyncClockOnConnect->isChecked());
}

// The menu bar carries the window's own actions by subject (no copies: a caption, a check mark or
// an enabled state shows alike there, on the buttons and in "III"); the popup menu stays.
TEST_F(TMainFormTest, TheMenuBarCarriesTheWindowsActions) {
    auto* bar = Named<QMenuBar>("MainMenuBar");
    ASSERT_EQ(Form->menuBar(), bar);
    auto entries = [](QMenu* Menu) {
        QStringList out;
        for (QAction* a : Menu->actions())
            out << (a->isSeparator() ? "-" : a->text());
        return out;
    };
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Bestand", "Bewe&rken", "S&chema", "&LX751", "Beeld", "Hel&p"}));
    const struct {
        const char* Menu;
        QStringList Entries;
    } menus[] = {
        {"FileMenu",
         {"Bestand &openen...", "&Recente bestanden", "O&pslaan", "&Bestand opslaan...", "-", "&Afsluiten"}},
        {"EditMenu", {"Ongedaan &maken", "Opn&ieuw"}},
        {"SchemaMenu",
         {"&Schema toevoegen", "&Naar boven", "Naar b&eneden", "Standaard &waarden", "Schema &verwijderen",
          "-", "Nat&uur...", "&Lampen...", "&Jaar..."}},
        {"DeviceMenu",
         {"Verzenden naar LX&751", "Tijd s&ynchroniseren", "&Handmatig", "Dag afspelen", "-",
          "Tijd synchroniseren bij aansluiten", "Elke nacht het programma van de dag verzenden"}},
        {"ViewMenu", {"&Grafiek verversen", "&Tabel verversen", "-", "Zoals de LX751 speelt", "Stapp&en"}},
        {"HelpMenu", {"&Handleiding", "&Taal", "-", "Over..."}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.Menu);
        EXPECT_EQ(entries(Named(m.Menu)), m.Entries);
    }
    // The very actions and submenus of the popup menu.
    QList<QAction*> popup;
    for (QAction* a : Named("MainPopupMenu")->actions()) {
        popup << a;
        if (a->menu() != nullptr) popup << a->menu()->actions();
    }
    for (const auto& m : menus)
        for (QAction* a : Named(m.Menu)->actions())
            if (!a->isSeparator() && a->objectName() != "actManual" && a->objectName() != "actShowPlayed" &&
                a->objectName() != "actYear") {
                EXPECT_TRUE(popup.contains(a)) << a->text().toStdString();
            }
    // "Zoals de LX751 speelt" in the menu and the check box are one option.
    QAction* played = Named<QAction>("actShowPlayed");
    ASSERT_TRUE(U->chkPlayed->isChecked());
    played->trigger();
    EXPECT_FALSE(U->chkPlayed->isChecked());
    U->chkPlayed->click();
    EXPECT_TRUE(played->isChecked());
    // Disabled in the menu as on the button: the dimmer is not there.
    EXPECT_FALSE(U->actSendProgram->isEnabled());
    EXPECT_FALSE(U->btnSendProgram->isEnabled());
}

// The keys a desktop user knows reach their commands from whatever control has the focus, as a
// person's key press goes to the focused control.
TEST_F(TMainFormTest, TheStandardKeysWorkFromTheFocusedControl) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const QString path = ProgramDir.filePath("toetsen.lx751");
    const struct {
        const char* Name;
        const char* Key;
        QWidget* Focus;
        std::function<void()> Before;
        std::function<bool()> Done;
    } rows[] = {
        {"save as", "Ctrl+Shift+S", U->nbPeakL2, [&] { LX751Dialogs::SetNextFileName(path); },
         [&] { return Doc().FileName() == path && QFile::exists(path); }},
        {"save", "Ctrl+S", U->teStartDay,
         [&] {
             U->edSchemaName->setText("Toets");
             QFile::remove(path);
         },
         [&] { return QFile::exists(path) && !Form->isWindowModified(); }},
        {"open", "Ctrl+O", U->edSchemaName,
         [&] {
             TLightSchemasClass other;
             other.AddNewSchema("Ander");
             SaveLightProgramFile(other, path.toStdString());
             LX751Dialogs::SetNextFileName(path);
         },
         [&] { return ListItems() == QStringList{"Ander"}; }},
        {"help", "F1", U->nbRateOfChange, [] {}, [] { return TGuideForm::OpenGuide() != nullptr; }},
        {"quit", "Ctrl+Q", U->nbNightL5, [] {}, [&] { return !Form->isVisible(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        row.Before();
        row.Focus->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), row.Focus);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(row.Key)));
        EXPECT_TRUE(row.Done());
    }
    if (TGuideForm* guide = TGuideForm::OpenGuide()) guide->close();
}

TEST_F(TMainFormTest, EditorControlsHoldTheirRanges) {
    ASSERT_NE(U->edSchemaName->validator(), nullptr); // 7 characters, counted as code points
    EXPECT_EQ(U->edSchemaName->placeholderText(), "1...7 tekens");
    EXPECT_EQ(U->teStartDay->displayFormat(), "HH:mm");
    struct TRange {
        QSpinBox* Box;
        int Min, Max;
    };
    for (const TRange& r : {TRange{U->nbIntervalL3, 0, 100}, TRange{U->nbIntervalDuration, 1, 180},
                            TRange{U->nbPeakDuration, 0, 30}, TRange{U->nbeveningL4, 0, 100},
                            TRange{U->nbNightL5, 0, 100}, TRange{U->nbRateOfChange, 0, 100}}) {
        SCOPED_TRACE(r.Box->objectName().toStdString());
        EXPECT_EQ(r.Box->minimum(), r.Min);
        EXPECT_EQ(r.Box->maximum(), r.Max);
        EXPECT_TRUE(r.Box->alignment() & Qt::AlignRight);
    }
}

// Each box goes into its own field of the schema at a commit and shows it again, as the form's
// table of boxes and fields says: a value of its own in every box, so two boxes bound the other
// way round, or one bound to no field, show.
TEST_F(TMainFormTest, EachEditorBoxCommitsIntoItsOwnField) {
    const struct {
        const char* Box;
        const char* Field;
    } rows[] = {{"teStartDay", "DayStart"},
                {"nbIntervalDuration", "DayIntervalDuration"},
                {"nbPeakDuration", "DayPeakDuration"},
                {"nbIntervalL1", "DayIntervalL1"},
                {"nbIntervalL2", "DayIntervalL2"},
                {"nbIntervalL3", "DayIntervalL3"},
                {"nbIntervalL4", "DayIntervalL4"},
                {"nbIntervalL5", "DayIntervalL5"},
                {"nbPeakL1", "DayPeakL1"},
                {"nbPeakL2", "DayPeakL2"},
                {"nbPeakL3", "DayPeakL3"},
                {"nbPeakL4", "DayPeakL4"},
                {"nbPeakL5", "DayPeakL5"},
                {"teStartEvening", "EveningStart"},
                {"nbEveningL1", "EveningL1"},
                {"nbEveningL2", "EveningL2"},
                {"nbEveningL3", "EveningL3"},
                {"nbeveningL4", "EveningL4"},
                {"nbEveningL5", "EveningL5"},
                {"teStartNight", "NightStart"},
                {"nbNightL1", "NightL1"},
                {"nbNightL2", "NightL2"},
                {"nbNightL3", "NightL3"},
                {"nbNightL4", "NightL4"},
                {"nbNightL5", "NightL5"},
                {"nbRateOfChange", "ChangeRate"}};
    ASSERT_EQ(std::size(rows), SchemaIntegerFields().size());
    // Start times in their order of the day, so validation keeps them; every other value its own.
    auto valueOf = [](size_t Row, const char* Field) {
        const std::string f = Field;
        return f == "DayStart"       ? 7 * 60 + 11
               : f == "EveningStart" ? 17 * 60 + 23
               : f == "NightStart"   ? 22 * 60 + 37
                                     : int(Row) + 3;
    };
    U->actAddMode->trigger(); // slot 1 current
    for (size_t r = 0; r < std::size(rows); ++r) {
        const int value = valueOf(r, rows[r].Field);
        if (auto* time = Form->findChild<QTimeEdit*>(rows[r].Box))
            time->setTime(QTime(value / 60, value % 60));
        else
            TMainControls::Find<QSpinBox>(Form.get(), rows[r].Box)->setValue(value);
    }
    ClickItem(0); // commits slot 1
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].Box);
        const int f = SchemaFieldIndex(rows[r].Field);
        ASSERT_GE(f, 0);
        EXPECT_EQ(SchemaIntegerFields()[static_cast<size_t>(f)].Get(*Schemas().LightSchema(1)),
                  valueOf(r, rows[r].Field));
    }
    ClickItem(1);
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].Box);
        const int value = valueOf(r, rows[r].Field);
        if (auto* time = Form->findChild<QTimeEdit*>(rows[r].Box))
            EXPECT_EQ(time->time(), QTime(value / 60, value % 60));
        else
            EXPECT_EQ(TMainControls::Find<QSpinBox>(Form.get(), rows[r].Box)->value(), value);
    }
}

// The editor is bound to the field table when the window is built: a form whose boxes disagree
// with the table is refused then, instead of leaving a field that no commit ever writes.
TEST(TEditorBindingTest, AFormThatDisagreesWithTheFieldTableIsRefused) {
    enum class TFault { None, MissingBox, TwoBoxes, UnknownField, WrongKind };
    const struct {
        const char* Name;
        TFault Fault;
    } rows[] = {{"complete", TFault::None},
                {"a field without a box", TFault::MissingBox},
                {"two boxes for one field", TFault::TwoBoxes},
                {"a box for no field", TFault::UnknownField},
                {"a time in a number box", TFault::WrongKind}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QWidget editor;
        QLineEdit name(&editor);
        auto box = [&](const char* Key, bool Time) {
            QWidget* w = Time ? static_cast<QWidget*>(new QTimeEdit(&editor)) : new QSpinBox(&editor);
            w->setProperty("schemaField", QString::fromLatin1(Key));
        };
        for (const TSchemaField& f : SchemaIntegerFields()) {
            if (row.Fault == TFault::MissingBox && std::string(f.Key) == "NightL3") continue;
            const bool time = f.Unit == TSchemaFieldUnit::MinuteOfDay;
            box(f.Key, row.Fault == TFault::WrongKind && std::string(f.Key) == "DayStart" ? !time : time);
        }
        if (row.Fault == TFault::TwoBoxes) box("NightL3", false);
        if (row.Fault == TFault::UnknownField) box("NightL6", false);
        if (row.Fault == TFault::None)
            EXPECT_NO_THROW(TEditorBinding(&editor, &name));
        else
            EXPECT_THROW(TEditorBinding(&editor, &name), std::logic_error);
    }
}

TEST_F(TMainFormTest, NameEditStoresSevenCharactersAndNeverClears) {
    U->edSchemaName->clear();
    QTest::keyClicks(U->edSchemaName, "Aquarium"); // the eighth is refused: the box holds the name
    EXPECT_EQ(U->edSchemaName->text(), "Aquariu");
    EXPECT_EQ(ListItems(), QStringList{"Aquariu"});
    EXPECT_EQ(Schemas().LightSchema(0)->Name(), "Aquariu");

    U->edSchemaName->selectAll();
    QTest::keyClick(U->edSchemaName, Qt::Key_Delete);
    EXPECT_EQ(U->edSchemaName->text(), "");
    EXPECT_EQ(ListItems(), QStringList{"Aquariu"});
    EXPECT_EQ(Schemas().LightSchema(0)->Name(), "Aquariu");

    // Characters outside the Basic Multilingual Plane count once, in the box and in the name.
    const QString fish = QString::fromUtf8("\xF0\x9F\x90\x9F"); // U+1F41F, two UTF-16 units
    U->edSchemaName->clear();
    for (int i = 0; i < 9; ++i) { // typed as a keyboard would send it: one key, two units of text
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, fish);
        QCoreApplication::sendEvent(U->edSchemaName, &press);
    }
    EXPECT_EQ(U->edSchemaName->text(), fish.repeated(7));
    EXPECT_EQ(ListItems(), QStringList{fish.repeated(7)});
    EXPECT_EQ(Schemas().LightSchema(0)->Name(), fish.repeated(7).toStdString());
}

TEST_F(TMainFormTest, SchemaCommandsKeepListAndSlotsInStep) {
    U->edSchemaName->setText("A");
    U->actAddMode->trigger();
    U->edSchemaName->setText("B");
    U->actAddMode->trigger();
    U->edSchemaName->setText("C");
    EXPECT_EQ(ListItems(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(CurrentRow(), 2);

    U->actMoveModeDown->trigger(); // the last named one stays
    EXPECT_EQ(ListItems(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(U->lbSchemas->currentRow(), 2);
    U->actMoveModeUp->trigger();
    EXPECT_EQ(ListItems(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(U->lbSchemas->currentRow(), 1);
    EXPECT_EQ(U->edSchemaName->text(), "C");

    ClickItem(0);
    U->actMoveModeUp->trigger(); // the first stays
    EXPECT_EQ(ListItems(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(CurrentRow(), 0);

    U->actDeleteMode->trigger();
    EXPECT_EQ(ListItems(), (QStringList{"C", "B"}));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(U->edSchemaName->text(), "C");

    // Ten named: the dimmer holds no more, and an eleventh is not offered; the selection stays.
    for (int i = 0; i < 8; ++i)
        U->actAddMode->trigger();
    EXPECT_EQ(U->lbSchemas->count(), 10);
    const int32_t row = CurrentRow();
    EXPECT_FALSE(U->actAddMode->isEnabled());
    EXPECT_FALSE(Named<QPushButton>("btnAddMode")->isEnabled());
    QTest::mouseClick(Named<QPushButton>("btnAddMode"), Qt::LeftButton);
    EXPECT_EQ(U->lbSchemas->count(), 10);
    EXPECT_EQ(CurrentRow(), row);
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    // One fewer, and it is offered again; undoing the delete fills the tenth place again.
    U->actDeleteMode->trigger();
    EXPECT_TRUE(U->actAddMode->isEnabled());
    U->actUndo->trigger();
    EXPECT_EQ(U->lbSchemas->count(), 10);
    EXPECT_FALSE(U->actAddMode->isEnabled());
}

TEST_F(TMainFormTest, DeletingTheLastSchemaDisablesTheEditorAndAddStillWorks) {
    U->actDeleteMode->trigger();
    EXPECT_EQ(U->lbSchemas->count(), 0);
    EXPECT_EQ(CurrentRow(), -1);
    EXPECT_FALSE(U->pnlSchema->isEnabled());
    EXPECT_EQ(Series(0)->count(), 1440); // the chart keeps its last drawing, greyed
    EXPECT_TRUE(U->tcModeChart->IsGreyed());
    const QImage shot = U->tcModeChart->grab().toImage();
    int coloured = 0; // pixels of a clearly saturated colour: the lamp lines, when not greyed
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)).hsvSaturation() > 100) ++coloured;
    EXPECT_EQ(coloured, 0);

    // Nothing to refresh: neither the buttons nor the menu do anything.
    ModeTable()->hide();
    U->tcModeChart->show();
    U->actShowTable->trigger();
    EXPECT_TRUE(U->tcModeChart->isVisible());
    U->actResetMode->trigger();
    EXPECT_EQ(CurrentRow(), -1);

    U->actAddMode->trigger();
    EXPECT_EQ(ListItems(), QStringList{"nieuw"});
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_TRUE(U->pnlSchema->isEnabled());
    EXPECT_FALSE(U->tcModeChart->IsGreyed());
}

TEST_F(TMainFormTest, EditorIsCommittedOnSwitchAndRefreshOnly) {
    U->actAddMode->trigger(); // slot 1 current
    U->nbIntervalL2->setValue(77);
    U->teStartDay->setTime(QTime(9, 30));
    EXPECT_EQ(Schemas().LightSchema(1)->DayIntervalL2(), 42); // not yet

    // A click on another schema commits, and coming back shows the changed level.
    ClickItem(0);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Schemas().LightSchema(1)->DayIntervalL2(), 77);
    EXPECT_EQ(Schemas().LightSchema(1)->DayStart(), 570);
    EXPECT_EQ(U->nbIntervalL2->value(), 42);
    ClickItem(1);
    EXPECT_EQ(U->nbIntervalL2->value(), 77);

    // Reset does not commit: it restores the defaults, keeps the name and the list.
    U->nbPeakL1->setValue(5);
    U->actResetMode->trigger();
    EXPECT_EQ(Params(*Schemas().LightSchema(1)), Defaults());
    EXPECT_EQ(U->nbPeakL1->value(), 90);
    EXPECT_EQ(ListItems(), (QStringList{"nieuw", "nieuw"}));

    // The table refresh commits and shows the edited steps; the chart refresh redraws the same.
    U->nbIntervalL1->setValue(3);
    U->actShowTable->trigger();
    EXPECT_TRUE(ModeTable()->isVisible());
    EXPECT_FALSE(U->tcModeChart->isVisible());
    const TModeInfo info = Built(1).ModeInfo();
    EXPECT_EQ(Schemas().LightSchema(1)->DayIntervalL1(), 3);
    EXPECT_EQ(TableRows(), info.StepCount);
    U->actShowProgram->trigger();
    EXPECT_TRUE(U->tcModeChart->isVisible());
    EXPECT_FALSE(ModeTable()->isVisible());
    EXPECT_EQ(Series(0)->at(12 * 60).y(), Built(1).LightPattern()[0][12 * 60]);
}

// The box comes once per recalculation, and only after the chart shows (has painted) the schema
// it is about: never over the previous schema's chart.
TEST_F(TMainFormTest, TooComplexWarningComesAfterTheChartShowsTheSchemaOncePerRecalculation) {
    const QString warning = "Dit schema is te complex en past niet in de LX751.";
    U->actAddMode->trigger();
    // An evening from 19:04 leaves one more peak than 50 steps can hold.
    U->teStartEvening->setTime(QTime(19, 4));
    U->actShowProgram->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{warning});

    struct TPaints : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* E) override {
            if (E->type() == QEvent::Paint) ++Count;
            return false;
        }
    } paints;
    U->tcModeChart->viewport()->installEventFilter(&paints);
    const double complexAt1830 = Built(1).LightPattern()[0][18 * 60 + 30];
    ClickItem(0);
    const double simpleAt1830 = Built(0).LightPattern()[0][18 * 60 + 30];
    ASSERT_NE(simpleAt1830, complexAt1830);
    int paintsAtWarning = -1;
    double chartAtWarning = -1;
    LX751Dialogs::SetMessageObserver([&](const QString&) {
        paintsAtWarning = paints.Count;
        chartAtWarning = Series(0)->at(18 * 60 + 30).y();
    });
    paints.Count = 0;
    ClickItem(1);
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty()); // not while the click is handled
    QCoreApplication::processEvents();
    EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{warning});
    EXPECT_GT(paintsAtWarning, 0);
    EXPECT_EQ(chartAtWarning, complexAt1830);
    LX751Dialogs::SetMessageObserver({});

    U->actShowTable->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{warning});
    EXPECT_EQ(TableRows(), 50);

    // Back to a simple schema: the table shrinks to the new steps only.
    U->actResetMode->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    EXPECT_EQ(TableRows(), Built(1).ModeInfo().StepCount);
    EXPECT_LT(TableRows(), 50);
}

TEST_F(TMainFormTest, TableHeaderAndChartLook) {
    QStringList header;
    for (int c = 0; c < ModeTable()->model()->columnCount(); ++c)
        header << ModeTable()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(header,
              (QStringList{"Stap", "Uur", "Minuut", "Lamp 1", "Lamp 2", "Lamp 3", "Lamp 4", "Lamp 5"}));
    EXPECT_EQ(ModeTable()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Shown, the table has its header row above the steps.
    U->actShowTable->trigger();
    QCoreApplication::processEvents();
    const QHeaderView* head = ModeTable()->horizontalHeader();
    EXPECT_TRUE(head->isVisible());
    EXPECT_GT(head->height(), head->fontMetrics().height());
    EXPECT_GE(ModeTable()->viewport()->y(), head->geometry().bottom());
    U->actShowProgram->trigger();

    const QColor colours[] = {{0, 0, 255}, {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0}};
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        QLineSeries* s = Series(lamp);
        EXPECT_EQ(s->name(), QStringLiteral("Lamp %1").arg(lamp + 1));
        EXPECT_EQ(s->pen().color(), colours[lamp]);
        EXPECT_EQ(s->pen().width(), 2);
    }
    QChart* chart = U->tcModeChart->chart();
    EXPECT_TRUE(chart->title().isEmpty());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignTop);
    auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->min(), 0.0);
    EXPECT_EQ(x->max(), 1.0);
    EXPECT_EQ(y->min(), 0.0);
    EXPECT_EQ(y->max(), 100.0);
    EXPECT_EQ(x->gridLinePen().style(), Qt::DashLine);
    EXPECT_EQ(y->linePen().color(), QColor(192, 192, 192));
}

TEST_F(TMainFormTest, MenuButtonPopsTheMenuAtItsTopLeftCorner) {
    const QPoint topLeft = U->btnHamburger->mapToGlobal(QPoint(0, 0));
    for (bool dropDown : {false, true}) {
        SCOPED_TRACE(dropDown ? "drop-down part" : "button");
        const QPoint at = dropDown ? U->btnHamburger->DropDownRect().center() : QPoint(5, 5);
        QTest::mouseClick(U->btnHamburger, Qt::LeftButton, {}, at);
        QMenu* menu = Named("MainPopupMenu");
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), topLeft);
        menu->hide();
    }
}

TEST_F(TMainFormTest, EveryUserChangeOfTheListRowSwitchesTheSchema) {
    U->edSchemaName->setText("A");
    U->actAddMode->trigger();
    U->edSchemaName->setText("B");
    U->actAddMode->trigger();
    U->edSchemaName->setText("C"); // slot 2 current
    U->nbPeakL3->setValue(7);      // not committed yet

    // Arrow keys: the highlight, the editor and the commands all move to the new schema, and the
    // editor is committed into the one that is left.
    U->lbSchemas->setFocus();
    QTest::keyClick(U->lbSchemas, Qt::Key_Up);
    EXPECT_EQ(U->lbSchemas->currentRow(), 1);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(U->edSchemaName->text(), "B");
    EXPECT_EQ(Schemas().LightSchema(2)->DayPeakL3(), 7);
    QTest::keyClick(U->lbSchemas, Qt::Key_Home);
    EXPECT_EQ(CurrentRow(), 0);
    U->actDeleteMode->trigger(); // acts on the schema the list shows
    EXPECT_EQ(ListItems(), (QStringList{"B", "C"}));

    // A drag over the list moves the highlight like the keys do.
    const QRect first = U->lbSchemas->visualItemRect(U->lbSchemas->item(0));
    const QRect second = U->lbSchemas->visualItemRect(U->lbSchemas->item(1));
    QTest::mousePress(U->lbSchemas->viewport(), Qt::LeftButton, {}, first.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(second.center()),
                     QPointF(U->lbSchemas->viewport()->mapToGlobal(second.center())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(U->lbSchemas->viewport(), &move);
    QTest::mouseRelease(U->lbSchemas->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(U->lbSchemas->currentRow(), 1);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(U->edSchemaName->text(), "C");

    // A click on the current item still commits (once: one warning for a too complex schema).
    U->teStartEvening->setTime(QTime(19, 4));
    ClickItem(1);
    EXPECT_EQ(Schemas().LightSchema(1)->EveningStart(), 19 * 60 + 4);
    QCoreApplication::processEvents(); // the box comes after the chart
    EXPECT_EQ(LX751Dialogs::TakeMessages().size(), 1);
}

TEST_F(TMainFormTest, OneClickInATimeBoxLetsTypingReplaceThatPart) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // The mouse lands on the box's line edit, where its text shows.
    auto* edit = U->teStartDay->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    auto pointAt = [&](int cursor) {
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == cursor)
                return QPoint(x + 1, edit->height() / 2);
        ADD_FAILURE() << "no position " << cursor;
        return QPoint();
    };
    QTest::mouseClick(edit, Qt::LeftButton, {}, pointAt(1));
    ASSERT_EQ(QApplication::focusWidget(), U->teStartDay);
    QTest::keyClicks(QApplication::focusWidget(), "06");
    EXPECT_EQ(U->teStartDay->time(), QTime(6, 0));
    QTest::mouseClick(edit, Qt::LeftButton, {}, pointAt(4));
    QTest::keyClicks(QApplication::focusWidget(), "45");
    EXPECT_EQ(U->teStartDay->time(), QTime(6, 45));
}

TEST(TDutch, QtsOwnTextsAreDutch) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nee");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuleren");
    EXPECT_EQ(QLocale().language(), QLocale::Dutch);
}
