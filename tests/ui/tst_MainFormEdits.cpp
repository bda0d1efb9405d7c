// Undo and redo of every edit, saving to the open file, the caption with the file name and the
// modified marker, and the recent files.
#include "UiTestSupport.h"

#include "ProgramFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QUndoStack>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the user sees and what is stored: every slot, the list, the current row and the editor.
struct TSeen {
    TSchemaState Stored;
    QStringList List;
    int Row = -1;
    std::vector<int> Editor;
    QString Name;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* os) {
    *os << "row " << s.Row << ", edited " << s.Stored.Edited << ", name \"" << s.Name.toStdString()
        << "\", list";
    for (const QString& n : s.List)
        *os << " " << n.toStdString();
    *os << "\n  editor";
    for (int v : s.Editor)
        *os << " " << v;
    for (const auto& slot : s.Stored.Slots) {
        *os << "\n  slot \"" << slot.Name << "\"";
        for (int v : slot.Values)
            *os << " " << v;
    }
}

class TEditTest : public TMainFormTest {
  protected:
    // Three schemas A, B, C; B current, with a level of its own committed; nothing to undo yet.
    void SetUp() override {
        TMainFormTest::SetUp();
        U->edSchemaName->setText("A");
        U->actAddMode->trigger();
        U->edSchemaName->setText("B");
        U->actAddMode->trigger();
        U->edSchemaName->setText("C");
        ClickItem(1);
        U->nbIntervalL1->setValue(33);
        U->actShowProgram->trigger();
        Doc().UndoStack()->clear();
        LX751Dialogs::TakeMessages();
    }

    std::vector<int> EditorValues() const {
        std::vector<int> out;
        for (QTimeEdit* t : {U->teStartDay, U->teStartEvening, U->teStartNight})
            out.push_back(t->time().hour() * 60 + t->time().minute());
        for (QSpinBox* b : U->pnlSchema->findChildren<QSpinBox*>())
            out.push_back(b->value());
        return out;
    }

    TSeen Seen() const {
        return {Doc().State(CurrentRow()), ListItems(), U->lbSchemas->currentRow(), EditorValues(),
                U->edSchemaName->text()};
    }

    // The editor shows the current schema as stored, the list shows the named schemas, and named
    // schemas lead.
    void ExpectConsistent() {
        const int32_t current = CurrentRow();
        ASSERT_GE(current, 0);
        ASSERT_TRUE(U->pnlSchema->isEnabled());
        const TLightSettingsClass& l = *Schemas().LightSchema(current);
        EXPECT_EQ(U->nbIntervalL1->value(), l.DayIntervalL1());
        EXPECT_EQ(U->nbPeakL2->value(), l.DayPeakL2());
        EXPECT_EQ(U->nbeveningL4->value(), l.EveningL4());
        EXPECT_EQ(U->teStartNight->time(), QTime(l.NightStart() % 1440 / 60, l.NightStart() % 60));
        EXPECT_EQ(U->edSchemaName->text().toStdString(), l.Name());
        QStringList named;
        bool free = false;
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            const TLightSettingsClass& s = *Schemas().LightSchema(i);
            EXPECT_FALSE(free && s.IsValid()) << "a named schema after a free slot at " << i;
            free = free || !s.IsValid();
            if (s.IsValid()) named << QString::fromStdString(s.Name());
        }
        EXPECT_EQ(ListItems(), named);
    }

  public:
    void Click(int Row) { ClickItem(Row); }
};

struct TEditCase {
    const char* Name;
    void (*Prepare)(TEditTest&, TMainControls&); // edits that are not yet committed, or nothing
    void (*Do)(TEditTest&, TMainControls&);
};

class TUndoEachEdit : public TEditTest, public ::testing::WithParamInterface<TEditCase> {};

// One undo brings back exactly what was seen before the edit (the editor included); redo brings
// the edit back; the list, the editor and the slots always agree.
TEST_P(TUndoEachEdit, UndoRestoresAndRedoRepeats) {
    const TSeen before = Seen();
    if (GetParam().Prepare) GetParam().Prepare(*this, *U);
    GetParam().Do(*this, *U);
    const TSchemaState after = Doc().State(CurrentRow());
    ASSERT_FALSE(after.SameSlots(before.Stored)) << "the edit changed nothing";
    EXPECT_TRUE(Form->isWindowModified());

    U->actUndo->trigger();
    EXPECT_EQ(Seen(), before);
    ExpectConsistent();
    EXPECT_FALSE(Form->isWindowModified());
    EXPECT_FALSE(U->actUndo->isEnabled());

    U->actRedo->trigger();
    EXPECT_TRUE(Doc().State(CurrentRow()).SameSlots(after));
    ExpectConsistent();
    EXPECT_FALSE(U->actRedo->isEnabled());
    EXPECT_TRUE(Form->isWindowModified());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TUndoEachEdit,
    ::testing::Values(
        TEditCase{"Add", nullptr, [](TEditTest&, TMainControls& u) { u.actAddMode->trigger(); }},
        TEditCase{"Delete", nullptr, [](TEditTest&, TMainControls& u) { u.actDeleteMode->trigger(); }},
        TEditCase{"MoveUp", nullptr, [](TEditTest&, TMainControls& u) { u.actMoveModeUp->trigger(); }},
        TEditCase{"MoveDown", nullptr, [](TEditTest&, TMainControls& u) { u.actMoveModeDown->trigger(); }},
        TEditCase{"Reset", nullptr, [](TEditTest&, TMainControls& u) { u.actResetMode->trigger(); }},
        TEditCase{"RenameTyped", nullptr,
                  [](TEditTest&, TMainControls& u) {
                      u.edSchemaName->setFocus();
                      QTest::keyClick(u.edSchemaName, Qt::Key_Backspace);
                      QTest::keyClicks(u.edSchemaName, "Bak");
                  }},
        TEditCase{"CommitOnRefresh",
                  [](TEditTest&, TMainControls& u) {
                      u.nbPeakL2->setValue(12);
                      u.teStartNight->setTime(QTime(22, 15));
                  },
                  [](TEditTest&, TMainControls& u) { u.actShowTable->trigger(); }},
        TEditCase{"CommitOnSwitch", [](TEditTest&, TMainControls& u) { u.nbNightL5->setValue(5); },
                  [](TEditTest& test, TMainControls&) { test.Click(0); }}),
    [](const ::testing::TestParamInfo<TEditCase>& i) { return std::string(i.param.Name); });

TEST_F(TEditTest, UndoTakesBackEditsNotYetCommittedAndRedoBringsThemAgain) {
    const TSeen before = Seen();
    EXPECT_FALSE(U->actUndo->isEnabled());
    U->nbPeakL4->setValue(3); // typed, not committed
    EXPECT_TRUE(U->actUndo->isEnabled());
    U->actUndo->trigger();
    EXPECT_EQ(Seen(), before);
    EXPECT_EQ(Schemas().LightSchema(1)->DayPeakL4(), 96);
    U->actRedo->trigger();
    EXPECT_EQ(U->nbPeakL4->value(), 3);
    EXPECT_EQ(Schemas().LightSchema(1)->DayPeakL4(), 3);
}

TEST_F(TEditTest, ARunOfNameKeystrokesIsOneStepAndTypingAgainIsTheNext) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    U->edSchemaName->setFocus();
    U->edSchemaName->selectAll();
    QTest::keyClicks(U->edSchemaName, "Zomer");
    EXPECT_EQ(Doc().UndoStack()->count(), 1);
    U->lbSchemas->setFocus(); // leaving the box ends the run
    U->edSchemaName->setFocus();
    QTest::keyClicks(U->edSchemaName, "12");
    EXPECT_EQ(ListItems()[1], "Zomer12");
    EXPECT_EQ(Doc().UndoStack()->count(), 2);

    // Ctrl+Z, with the focus on the list where the box's own undo does not answer.
    U->lbSchemas->setFocus();
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListItems()[1], "Zomer");
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListItems()[1], "B");
    EXPECT_EQ(U->edSchemaName->text(), "B");
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ListItems()[1], "Zomer");

    // Typed back to the old name: no step is left over.
    Doc().UndoStack()->clear();
    U->edSchemaName->setFocus();
    QTest::keyClick(U->edSchemaName, Qt::Key_End);
    QTest::keyClick(U->edSchemaName, Qt::Key_X);
    QTest::keyClick(U->edSchemaName, Qt::Key_Backspace);
    EXPECT_EQ(Doc().UndoStack()->count(), 0);
    EXPECT_FALSE(U->actUndo->isEnabled());
}

TEST_F(TEditTest, ShowingALongNameFromAFileIsNoEdit) {
    QTemporaryDir dir;
    TLightSchemasClass file;
    file.AddNewSchema();
    file.LightSchema(0)->SetName("Zomerlicht"); // 10 characters, written by hand
    const QString path = dir.filePath("lang.lx751");
    SaveLightProgramFile(file, path.toStdString());
    LX751Dialogs::SetNextFileName(path);
    U->actFileOpen->trigger();
    EXPECT_EQ(U->edSchemaName->text(), "Zomerli");
    EXPECT_EQ(ListItems(), QStringList{"Zomerli"});
    EXPECT_EQ(Doc().UndoStack()->count(), 0);
    EXPECT_FALSE(U->actUndo->isEnabled());
}

class TFileEditTest : public TEditTest {
  protected:
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    QString Title() { return ShownTitle(Form.get()); }
    // Where a dialog starts before any folder was used: the documents folder where there is one.
    static QString Documents() {
        const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileInfo(d).isDir() ? d : QDir::homePath();
    }
    TLightSchemasClass Read(const QString& Path) {
        TLightSchemasClass s;
        LoadLightProgramFile(s, Path.toStdString());
        return s;
    }
    QStringList RecentEntries() {
        QStringList out;
        for (QAction* a : Named("RecentFilesMenu")->actions())
            out << a->text();
        return out;
    }
    QTemporaryDir Dir;
};

TEST_F(TFileEditTest, SaveWritesTheOpenFileAndTheCaptionShowsItsNameAndChanges) {
    EXPECT_EQ(Title(), "LX751 Lichtprogramma generator");
    U->actAddMode->trigger();
    EXPECT_EQ(Title(), "LX751 Lichtprogramma generator*");

    // "Opslaan" without an open file asks for a name, as "Bestand opslaan..." does.
    LX751Dialogs::SetNextFileName(Path("mijn.lx751"));
    U->actFileSave->trigger();
    EXPECT_EQ(Doc().FileName(), Path("mijn.lx751"));
    EXPECT_EQ(Form->windowFilePath(), Path("mijn.lx751"));
    EXPECT_EQ(Title(), QString::fromUtf8("mijn.lx751 \u2014 LX751 Lichtprogramma generator"));
    EXPECT_EQ(Read(Path("mijn.lx751")).LightSchema(3)->Name(), "nieuw");

    // An edit marks it; Ctrl+S writes the same file again without asking.
    U->nbRateOfChange->setValue(7);
    U->actShowProgram->trigger();
    EXPECT_EQ(Title(), QString::fromUtf8("mijn.lx751* \u2014 LX751 Lichtprogramma generator"));
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form->isWindowModified());
    EXPECT_EQ(Read(Path("mijn.lx751")).LightSchema(3)->ChangeRate(), 7);
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Documents()); // no dialog since the first one

    // Undo back past the save marks it again; redo to the saved state clears the mark.
    U->actUndo->trigger();
    EXPECT_TRUE(Form->isWindowModified());
    U->actRedo->trigger();
    EXPECT_FALSE(Form->isWindowModified());

    // Opening a file starts a fresh history under its own name.
    QFile::copy(Path("mijn.lx751"), Path("ander.lx751"));
    LX751Dialogs::SetNextFileName(Path("ander.lx751"));
    U->actFileOpen->trigger();
    EXPECT_EQ(Title(), QString::fromUtf8("ander.lx751 \u2014 LX751 Lichtprogramma generator"));
    EXPECT_FALSE(U->actUndo->isEnabled());
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Dir.path());
}

// A hand-written file may give a start time that is not in its normal form (an evening before
// the day's start, meaning the next day). Showing the schema brings it there without an edit, so a
// save straight after opening records nothing and leaves the program unmodified, whether the
// schema has calendar settings or not.
TEST_F(TMainFormTest, OpeningAndSavingAHandWrittenFileIsNoEdit) {
    for (const bool calendar : {false, true}) {
        SCOPED_TRACE(calendar ? "with calendar settings" : "without");
        TLightSchemasClass file;
        file.AddNewSchema("Dag");
        file.LightSchema(0)->SetEveningStart(5 * 60); // before the day's start at 08:00
        if (calendar) file.LightSchema(0)->SetNature({TSunSetting{52373100, 4891300, 0}, {}, {}});
        OpenProgram(file);
        EXPECT_EQ(U->teStartEvening->time(), QTime(5, 0));
        LX751Dialogs::SetNextFileName(ProgramDir.filePath(QStringLiteral("bewaard.lx751")));
        U->actFileSaveAs->trigger();
        EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
        EXPECT_FALSE(U->actUndo->isEnabled());
        EXPECT_FALSE(Form->isWindowModified());
        EXPECT_EQ(Schemas().LightSchema(0)->EveningStart() % MINUTESPERDAY, 5 * 60);
    }
}

TEST_F(TFileEditTest, AFailedSaveKeepsTheChangesMarked) {
    U->actAddMode->trigger();
    LX751Dialogs::SetNextFileName(Dir.filePath("geen/map/mijn.lx751"));
    U->actFileSaveAs->trigger();
    const QStringList shown = LX751Dialogs::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front(), "Het bestand kan niet worden opgeslagen:\n" +
                                 Dir.filePath("geen/map/mijn.lx751") +
                                 " kan niet worden opgeslagen: de map " + Dir.filePath("geen/map") +
                                 " kan niet worden geopend: het bestand of de map bestaat niet");
    EXPECT_TRUE(Form->isWindowModified());
    EXPECT_TRUE(Doc().FileName().isEmpty());
    EXPECT_TRUE(TLX751Settings().RecentFiles().isEmpty());
}

TEST_F(TFileEditTest, RecentFilesKeepTheLastFiveAndDropAMissingOne) {
    for (const char* name : {"1.lx751", "2.lx751", "3.lx751", "4.lx751", "5.lx751", "6.lx751"}) {
        LX751Dialogs::SetNextFileName(Path(name));
        U->actFileSaveAs->trigger();
    }
    Named("RecentFilesMenu")->popup(QPoint(0, 0)); // filled when it opens
    Named("RecentFilesMenu")->hide();
    EXPECT_EQ(RecentEntries(),
              (QStringList{"&1 6.lx751", "&2 5.lx751", "&3 4.lx751", "&4 3.lx751", "&5 2.lx751"}));

    // Choosing one opens it and puts it first; remembered in the settings for the next run.
    U->actAddMode->trigger();
    LX751Dialogs::SetNextSaveAnswer(LX751Dialogs::TSaveAnswer::Discard);
    Named("RecentFilesMenu")->actions()[3]->trigger();
    LX751Dialogs::TakeMessages();
    EXPECT_EQ(Doc().FileName(), Path("3.lx751"));
    EXPECT_EQ(ListItems(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(TLX751Settings().RecentFiles().front(), Path("3.lx751"));
    EXPECT_EQ(TLX751Settings().RecentFiles().size(), 5);

    // A file that has gone says so and leaves the list.
    QFile::remove(Path("5.lx751"));
    U->nbPeakL1->setValue(1);
    Named("RecentFilesMenu")->actions()[2]->trigger();
    const QStringList shown = LX751Dialogs::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains("5.lx751"));
    EXPECT_EQ(U->nbPeakL1->value(), 1); // nothing else happened
    EXPECT_EQ(TLX751Settings().RecentFiles(),
              (QStringList{Path("3.lx751"), Path("6.lx751"), Path("4.lx751"), Path("2.lx751")}));
    EXPECT_EQ(RecentEntries().size(), 4);
}

// Ctrl+Z and Ctrl+Shift+Z where the cursor is: in a box being edited they undo and redo the
// program's edit, not the box's own text.
TEST_F(TEditTest, UndoKeysWorkWithTheCursorInABox) {
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    struct TBox {
        const char* Name;
        QAbstractSpinBox* Box;
        const char* Typed;
        std::function<QString()> Shown;
    };
    const TBox boxes[] = {
        {"number box", U->nbPeakL3, "7", [&] { return U->nbPeakL3->text(); }},
        {"time box", U->teStartEvening, "20", [&] { return U->teStartEvening->text(); }},
    };
    for (const TBox& b : boxes) {
        SCOPED_TRACE(b.Name);
        b.Box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), b.Box);
        const QString before = b.Shown();
        b.Box->selectAll();
        if (auto* time = qobject_cast<QTimeEdit*>(b.Box))
            time->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(QApplication::focusWidget(), b.Typed);
        const QString typed = b.Shown();
        ASSERT_NE(typed, before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(b.Shown(), before);
        EXPECT_TRUE(U->actRedo->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(b.Shown(), typed);
    }
}

// Before a program is replaced or closed: asked only with changes, and then Opslaan saves (asking
// a name the first time) and goes on only when saved, Niet opslaan goes on, Annuleren stays.
enum class TLeave { Open, Recent, Quit };
struct TAnswerCase {
    const char* Name;
    bool Changed;
    LX751Dialogs::TSaveAnswer Answer;
    bool NameGiven; // the save dialog's answer, where Opslaan asks for a name
    bool Saves, GoesOn;
};
using TLeaveParam = std::tuple<TLeave, TAnswerCase>;

std::string LeaveName(const TLeaveParam& P) {
    const TLeave leave = std::get<0>(P);
    return std::string(leave == TLeave::Open     ? "Open"
                       : leave == TLeave::Recent ? "Recent"
                                                 : "Quit") +
           std::get<1>(P).Name;
}

class TUnsavedChanges : public TFileEditTest, public ::testing::WithParamInterface<TLeaveParam> {};

TEST_P(TUnsavedChanges, AskOnlyWithChangesAndGoOnOnlyWhenSavedOrDiscarded) {
    using LX751Dialogs::TSaveAnswer;
    const auto& [leave, c] = GetParam();
    TLightSchemasClass other;
    other.AddNewSchema();
    other.LightSchema(0)->SetName("Ander");
    SaveLightProgramFile(other, Path("ander.lx751").toStdString());
    if (leave == TLeave::Recent) {
        TLX751Settings().AddRecentFile(Path("ander.lx751"));
        Named("RecentFilesMenu")->popup(QPoint(0, 0)); // filled when it opens
        Named("RecentFilesMenu")->hide();
    }
    if (c.Changed) U->nbPeakL1->setValue(33); // in the editor only, not yet in the schema
    LX751Dialogs::TakeMessages();

    LX751Dialogs::SetNextSaveAnswer(c.Answer);
    if (c.Changed && c.Answer == TSaveAnswer::Save) // the save dialog: a name, or cancelled
        LX751Dialogs::SetNextFileName(c.NameGiven ? Path("bewaard.lx751") : QString());
    if (leave == TLeave::Open) LX751Dialogs::SetNextFileName(Path("ander.lx751"));
    switch (leave) {
    case TLeave::Open:
        U->actFileOpen->trigger();
        break;
    case TLeave::Recent:
        Named("RecentFilesMenu")->actions().at(0)->trigger();
        break;
    case TLeave::Quit:
        U->actFileExit->trigger();
        break;
    }

    // Quitting asks the same: "Afsluiten?" cannot be answered with "Opslaan".
    const QString question =
        "Wijzigingen in het nieuwe programma opslaan?\nZonder opslaan gaan de wijzigingen verloren.";
    EXPECT_EQ(LX751Dialogs::TakeMessages(), c.Changed ? QStringList{question} : QStringList{});
    EXPECT_EQ(QFile::exists(Path("bewaard.lx751")), c.Saves);
    if (c.Saves) {
        EXPECT_EQ(Read(Path("bewaard.lx751")).LightSchema(1)->DayPeakL1(), 33);
    }
    const bool wentOn = leave == TLeave::Quit ? !Form->isVisible() : ListItems() == QStringList{"Ander"};
    EXPECT_EQ(wentOn, c.GoesOn);
    if (!c.GoesOn) {
        EXPECT_EQ(U->nbPeakL1->value(), 33); // the changes are still there
        EXPECT_TRUE(Controller<TFileController>().HasUnsavedChanges());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TUnsavedChanges,
    ::testing::Combine(
        ::testing::Values(TLeave::Open, TLeave::Recent, TLeave::Quit),
        ::testing::Values(
            TAnswerCase{"Unchanged", false, LX751Dialogs::TSaveAnswer::Cancel, false, false, true},
            TAnswerCase{"Save", true, LX751Dialogs::TSaveAnswer::Save, true, true, true},
            TAnswerCase{"SaveButNoName", true, LX751Dialogs::TSaveAnswer::Save, false, false, false},
            TAnswerCase{"Discard", true, LX751Dialogs::TSaveAnswer::Discard, false, false, true},
            TAnswerCase{"Cancel", true, LX751Dialogs::TSaveAnswer::Cancel, false, false, false})),
    [](const ::testing::TestParamInfo<TLeaveParam>& i) { return LeaveName(i.param); });

// With a file the question names it, whichever way the program is left; Annuleren keeps all.
TEST_F(TFileEditTest, TheSaveQuestionNamesTheOpenFile) {
    LX751Dialogs::SetNextFileName(Path("rif.lx751"));
    U->actFileSaveAs->trigger();
    U->nbPeakL1->setValue(33);
    const QString question =
        "Wijzigingen in rif.lx751 opslaan?\nZonder opslaan gaan de wijzigingen verloren.";
    U->actFileExit->trigger();
    EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{question});
    EXPECT_TRUE(Form->isVisible());
    U->actFileOpen->trigger();
    EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{question});
    EXPECT_EQ(U->nbPeakL1->value(), 33);
}

// The box itself, as a person answers it: access keys on its three buttons, Escape cancels, and it
// is wide enough that the window system need not cut its caption.
TEST(TSaveQuestion, ButtonsHaveAccessKeysEscapeCancelsAndTheCaptionFits) {
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QMessageBox::StandardButton Answer;
    } rows[] = {{"Alt+O", Qt::Key_O, Qt::AltModifier, QMessageBox::Save},
                {"Alt+N", Qt::Key_N, Qt::AltModifier, QMessageBox::Discard},
                {"Alt+A", Qt::Key_A, Qt::AltModifier, QMessageBox::Cancel},
                {"Escape", Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
                {"Enter", Qt::Key_Return, Qt::NoModifier, QMessageBox::Save}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto box = LX751Dialogs::CreateSaveQuestion(nullptr, "Wijzigingen in rif.lx751 opslaan?",
                                                          "Zonder opslaan gaan de wijzigingen verloren.");
        box->show();
        box->activateWindow(); // access keys work in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
        QFont bold = box->font();
        bold.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(ShownTitle(box.get())) + 100);
        QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box.get();
        QTest::keyClick(focus, static_cast<Qt::Key>(row.Key), row.Modifiers);
        // An access key presses its button visibly: the click follows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->clickedButton() != nullptr; }, 5000));
        EXPECT_EQ(box->standardButton(box->clickedButton()), row.Answer);
    }
}

// Open and save dialogs start in the folder last used, remembered for the next run, else in the
// documents folder: never in whatever folder the program was started from.
TEST_F(TFileEditTest, FileDialogsStartInTheLastFolderElseTheDocuments) {
    U->actFileOpen->trigger(); // cancelled
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Documents());
    U->actFileSaveAs->trigger();
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Documents());

    QDir(Dir.path()).mkdir("sub");
    LX751Dialogs::SetNextFileName(Path("sub/a.lx751"));
    U->actFileSaveAs->trigger();
    Form.reset();
    Create(false); // a new run
    U->actFileOpen->trigger();
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Path("sub"));

    QDir(Path("sub")).removeRecursively();
    U->actFileOpen->trigger();
    EXPECT_EQ(LX751Dialogs::LastDialogFolder(), Documents());
}

} // namespace

// The "Dag:" box as a person uses it: a click on the day or the month and typing sets it; with the
// focus there Ctrl+Z and Ctrl+Y undo and redo the program's last edit, not the box's own text.
TEST_F(TEditTest, TheDayBoxTakesTypedDatesAndPassesTheUndoKeys) {
    Controller<TWallClock>().Set([] { return QDateTime(QDate(2026, 12, 17), QTime(12, 0)); });
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* day = Named<QDateEdit>("deDay");
    day->setDate(QDate(2026, 12, 17));
    auto* edit = day->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Where a click puts the cursor just after character `At` of the shown date.
    const auto clickAt = [&](int At) {
        edit->setCursorPosition(At);
        const QPoint p = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QTest::mouseClick(edit, Qt::LeftButton, {}, p);
    };
    clickAt(1); // inside the day
    ASSERT_EQ(QApplication::focusWidget(), day);
    QTest::keyClicks(QApplication::focusWidget(), "05");
    EXPECT_EQ(day->date(), QDate(2026, 12, 5));
    clickAt(4); // inside the month
    QTest::keyClicks(QApplication::focusWidget(), "06");
    EXPECT_EQ(day->date(), QDate(2026, 6, 5));

    U->nbPeakL3->setValue(U->nbPeakL3->value() - 7);
    const int edited = U->nbPeakL3->value();
    day->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(U->nbPeakL3->value(), edited + 7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(U->nbPeakL3->value(), edited);
    EXPECT_EQ(day->date(), QDate(2026, 6, 5));
}
