// The open program without its window: open, edit, undo, save and the signals the window binds
// to; and the step table's model, checked by Qt's model tester as the shown steps change.
#include "UiTestSupport.h"

#include "ProgramDocument.h"
#include "StepTableModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects what Qt's model tester reports while it lives.
class TModelTesterLog {
  public:
    // Points the static log at this object's list, because the handler lambda captures nothing and
    // can only reach static members. Only messages of the "qt.modeltest" category are kept; every
    // other message is dropped rather than passed to the previous handler, so only one log can be
    // alive at a time.
    TModelTesterLog() {
        fLog = &fMessages;
        fPrevious =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& Context, const QString& Text) {
                if (Context.category != nullptr && QByteArray(Context.category) == "qt.modeltest")
                    fLog->push_back(Text.toStdString());
            });
    }
    // Puts back the handler that was active before, so messages after the log's lifetime reach it
    // again.
    ~TModelTesterLog() {
        qInstallMessageHandler(fPrevious);
        fLog = nullptr;
    }
    const std::vector<std::string>& Messages() const { return fMessages; }

  private:
    static inline std::vector<std::string>* fLog = nullptr;
    std::vector<std::string> fMessages;
    QtMessageHandler fPrevious = nullptr;
};

class TDocumentTest : public ::testing::Test {
  protected:
    // Each signal stores its latest value, and every `changed` emission is appended to `Shown`.
    // The folder then gets three files: b.lx751, saved with three schemas and the third named
    // "Drie"; "map", a directory that cannot be opened as a program; and kapot.lx751, which holds
    // JSON cut off after its first bracket.
    void SetUp() override {
        QObject::connect(&Doc, &TProgramDocument::modifiedChanged, [this](bool M) { SignalledModified = M; });
        QObject::connect(&Doc, &TProgramDocument::fileNameChanged,
                         [this](const QString& F) { SignalledFile = F; });
        QObject::connect(&Doc, &TProgramDocument::changed, [this](int32_t Show) { Shown.push_back(Show); });
        // A second program on disk, with three schemas.
        TProgramDocument other;
        // The new program's one schema plus two added gives slots 0 to 2, so `LightSchema(2)`
        // exists.
        other.Edit("Schema's toevoegen", 0, [](TLightSchemasClass& S) {
            S.AddNewSchema();
            S.AddNewSchema();
            S.LightSchema(2)->SetName("Drie");
            return 2;
        });
        other.SaveAs(Path("b.lx751"));
        QDir(Dir.path()).mkdir("map");
        QFile broken(Path("kapot.lx751"));
        broken.open(QIODevice::WriteOnly);
        broken.write("{\"LightSchemas\": [");
    }
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    // One edit, recorded as the step on top.
    void Edit(int32_t Level) {
        // Checks against the stack index rather than the count, because after an undo a new push
        // drops the redo steps and the count alone would not show one new step.
        const int step = Doc.UndoStack()->index();
        Doc.Edit("Schema wijzigen", 0, [Level](TLightSchemasClass& S) {
            S.LightSchema(0)->SetDayPeakL1(Level);
            return 0;
        });
        EXPECT_EQ(Doc.Schemas().LightSchema(0)->DayPeakL1(), Level);
        EXPECT_EQ(Doc.UndoStack()->index(), step + 1);
        EXPECT_EQ(Doc.UndoStack()->undoText(), "Schema wijzigen");
    }

    QTemporaryDir Dir;
    TProgramDocument Doc;
    bool SignalledModified = false;
    QString SignalledFile;
    std::vector<int32_t> Shown;
};

// Each row acts on the document the rows before it left, then checks the modified state and the
// file name, as queried and as signalled.
TEST_F(TDocumentTest, OpenEditUndoSaveCycle) {
    // Each row holds a description, an action, and the expected modified state and file name after
    // that action.
    const struct {
        const char* What;
        std::function<void()> Do;
        bool Modified;
        const char* File; // in the test's folder; "" none
    } steps[] = {
        {"a new program is unmodified and unnamed", [] {}, false, ""},
        {"an edit marks it", [&] { Edit(11); }, true, ""},
        {"save as names it and clears the mark", [&] { Doc.SaveAs(Path("a.lx751")); }, false, "a.lx751"},
        {"undo past the save marks it again", [&] { Doc.UndoStack()->undo(); }, true, "a.lx751"},
        {"redo to the saved state clears it", [&] { Doc.UndoStack()->redo(); }, false, "a.lx751"},
        {"a new edit after an undo",
         [&] {
             // The undo goes back past the saved state, and the new edit then discards the saved
             // step, so no undo or redo can return to the saved state and the mark stays.
             Doc.UndoStack()->undo();
             Edit(12);
         },
         true, "a.lx751"},
        {"unreadable files change nothing",
         [&] {
             // The three paths are a missing file, a directory and truncated JSON. Each must throw
             // and leave both the schemas and the undo history as they were.
             const TSchemaState before = Doc.State(0);
             const int history = Doc.UndoStack()->count();
             for (const char* bad : {"geen.lx751", "map", "kapot.lx751"}) {
                 EXPECT_ANY_THROW(Doc.Open(Path(bad))) << bad;
                 EXPECT_EQ(Doc.State(0), before) << bad;
                 EXPECT_EQ(Doc.UndoStack()->count(), history) << bad;
             }
         },
         true, "a.lx751"},
        {"a change that fails changes nothing and records nothing",
         [&] {
             const TSchemaState before = Doc.State(0);
             const int history = Doc.UndoStack()->count();
             // The change adds a schema and alters slot 0 before it throws. `Edit` must undo both
             // partial changes, push no step and let the exception through.
             EXPECT_THROW(Doc.Edit("Schema toevoegen", 0,
                                   [](TLightSchemasClass& S) -> int32_t {
                                       S.AddNewSchema();
                                       S.LightSchema(0)->SetDayPeakL1(1);
                                       throw std::overflow_error("halfway");
                                   }),
                          std::overflow_error);
             EXPECT_EQ(Doc.State(0), before);
             EXPECT_EQ(Doc.UndoStack()->count(), history);
         },
         true, "a.lx751"},
        {"a failed save keeps the mark and the name",
         [&] { EXPECT_ANY_THROW(Doc.SaveAs(Path("geen/map/c.lx751"))); }, true, "a.lx751"},
        {"open starts a fresh history under the file's name",
         [&] {
             // Opening replaces the history, so the stack is empty and the document is unmodified
             // under the new name.
             Doc.Open(Path("b.lx751"));
             EXPECT_EQ(Doc.UndoStack()->count(), 0);
             EXPECT_EQ(Doc.Schemas().LightSchema(2)->Name(), "Drie");
         },
         false, "b.lx751"},
    };
    // The signalled values start at false and an empty name, which matches the first row, where
    // nothing is emitted.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        // An empty `File` stands for no name, compared as a null QString.
        const QString file = *step.File != '\0' ? Path(step.File) : QString();
        EXPECT_EQ(Doc.IsModified(), step.Modified);
        EXPECT_EQ(SignalledModified, step.Modified);
        EXPECT_EQ(Doc.FileName(), file);
        EXPECT_EQ(SignalledFile, file);
    }
    // Undo, redo and open told the window which slot to show; the edits it made itself did not.
    EXPECT_EQ(Shown, (std::vector<int32_t>{0, 0, 0, 0}));
}

// `Edit` returns what the change returns, here 1, the new schema's slot. Undo then reports the
// slot passed to `Edit` (-1), and redo reports the slot the change returned (1).
TEST_F(TDocumentTest, UndoPutsBackTheSlotsAndTheEditedSlot) {
    const TSchemaState start = Doc.State(-1);
    ASSERT_EQ(Doc.Edit("Schema toevoegen", -1, [](TLightSchemasClass& S) { return S.AddNewSchema(); }), 1);
    ASSERT_EQ(Doc.UndoStack()->count(), 1);
    Doc.UndoStack()->undo();
    // `SameSlots` compares only the slots, so the undo must restore the schema count without the
    // added one.
    EXPECT_TRUE(Doc.State(-1).SameSlots(start));
    EXPECT_EQ(Shown, std::vector<int32_t>{-1});
    Doc.UndoStack()->redo();
    EXPECT_EQ(Doc.Schemas().LightSchema(1)->IsValid(), true);
    EXPECT_EQ(Shown, (std::vector<int32_t>{-1, 1}));
    // Nothing changed: nothing recorded.
    Doc.Edit("Schema wijzigen", 1, [](TLightSchemasClass& S) {
        S.LightSchema(1)->SetDayPeakL1(S.LightSchema(1)->DayPeakL1());
        return 1;
    });
    EXPECT_EQ(Doc.UndoStack()->count(), 1);
}

// Builds a mode of `Count` steps from simple formulas, keeping every value within uint8_t for up
// to 50 steps. For k = 4 and Seed = 2, the hour is 1 and the minute is (28 + 2) % 60 = 30. `Seed`
// varies the data between modes of equal size.
TModeInfo Steps(int Count, int Seed) {
    TModeInfo m;
    m.StepCount = Count;
    for (int k = 0; k < Count; ++k)
        m.Steps[static_cast<size_t>(k)] = {
            static_cast<uint8_t>(k / 3),    static_cast<uint8_t>((k * 7 + Seed) % 60),
            static_cast<uint8_t>(Seed),     static_cast<uint8_t>(k),
            static_cast<uint8_t>(100 - k),  0,
            static_cast<uint8_t>(Seed + k), 0};
    return m;
}

// The model tester checks every signal and answer of the model as the shown mode changes size.
TEST(TStepTableModelTest, ModelTesterAcceptsEveryChange) {
    // The log is created before the tester so that it catches the tester's warnings. In Warning
    // mode the tester reports faults as "qt.modeltest" messages instead of aborting.
    TModelTesterLog log;
    TStepTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // A view's header counts the rows it was told of; rows that change unannounced leave it behind.
    QHeaderView rows(Qt::Vertical);
    // The header's count shows whether the model announced its row changes.
    rows.setModel(&model);
    const struct {
        const char* What;
        int Count;
        int Seed;
    } modes[] = {{"empty", 0, 0},           {"45 steps", 45, 1},      {"50 steps", 50, 2},
                 {"other 50 steps", 50, 3}, {"back to 45", 45, 4},    {"one step", 1, 5},
                 {"empty again", 0, 6},     {"straight to 50", 50, 7}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.What);
        const TModeInfo mode = Steps(m.Count, m.Seed);
        model.SetMode(mode);
        ASSERT_EQ(model.rowCount(), m.Count);
        ASSERT_EQ(model.columnCount(), 8);
        EXPECT_EQ(rows.count(), m.Count);
        // Column 0 is the 1-based step number, and the other seven columns show the step's fields
        // as text.
        for (int k = 0; k < m.Count; ++k) {
            const TModeStep& s = mode.Steps[static_cast<size_t>(k)];
            const std::vector<int> expected{k + 1, s.Hour, s.Minute, s.L1, s.L2, s.L3, s.L4, s.L5};
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(model.index(k, c).data().toString(),
                          QString::number(expected[static_cast<size_t>(c)]))
                    << "row " << k << ", column " << c;
        }
    }
    // An empty log means the tester found no fault in any of the changes.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

// The table the window shows, watched by the tester while the user switches between a simple
// schema and one that fills all 50 steps.
TEST_F(TMainFormTest, StepTableModelFollowsSchemaSwitches) {
    TModelTesterLog log;
    U->actAddMode->trigger();
    U->teStartEvening->setTime(QTime(19, 4)); // one more peak than 50 steps hold
    U->actShowTable->trigger();
    LX751Dialogs::TakeMessages();
    // The tester is attached only once the table is shown, so it watches the switches between
    // schemas.
    QAbstractItemModelTester tester(ModeTable()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // Going from 0 to 1 and back twice makes the table both grow and shrink.
    for (int row : {0, 1, 0, 1}) {
        ClickItem(row);
        LX751Dialogs::TakeMessages();
        const TLightSettingsClass shown = Built(row);
        const TModeInfo& info = shown.ModeInfo();
        ASSERT_EQ(TableRows(), info.StepCount) << "schema " << row;
        EXPECT_EQ(ModeTable()->verticalHeader()->count(), info.StepCount) << "schema " << row;
        // The minute in the last row shows that the final step is displayed, and not only that the
        // row count is right.
        EXPECT_EQ(TableText(info.StepCount - 1, 2),
                  QString::number(info.Steps[static_cast<size_t>(info.StepCount - 1)].Minute));
    }
    // The loop ends on schema 1, which fills all 50 steps.
    EXPECT_EQ(TableRows(), 50);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

} // namespace
