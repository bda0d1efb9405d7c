// The main window's file: save, save over a file another program changed or is changing, open,
// and a file that fails.
#include "UiTestSupport.h"

#include "FileController.h"
#include "ProgramFile.h"

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class TMainFormFileTest : public TMainFormTest {
  protected:
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
};

TEST_F(TMainFormFileTest, SaveWritesWhatTheEditorShows) {
    U->nbEveningL3->setValue(61); // not refreshed, not switched
    LX751Dialogs::SetNextFileName(Path("a.lx751"));
    U->actFileSaveAs->trigger();
    TLightSchemasClass back;
    LoadLightProgramFile(back, Path("a.lx751").toStdString());
    EXPECT_EQ(back.LightSchema(0)->EveningL3(), 61);
    EXPECT_EQ(back.LightSchema(0)->Name(), "nieuw");

    // Cancelling the dialog runs nothing.
    U->actFileSaveAs->trigger();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
}

// Another program (lx751ctl calendar, an editor) changed the open file since the window read or
// wrote it: "Opslaan" asks before it overwrites that edit, and "no" writes nothing and keeps the
// window's changes unsaved. Whether the other program replaced the file or wrote into it.
TEST_F(TMainFormFileTest, SavingOverAFileAnotherProgramChangedAsksFirst) {
    const QString file = Path("a.lx751");
    const std::string path = file.toStdString();
    const QString question =
        QStringLiteral("Het bestand is op schijf gewijzigd door een ander programma:\n%1\nOverschrijven?")
            .arg(file);
    const auto nameInFile = [&] {
        TLightSchemasClass back;
        LoadLightProgramFile(back, path);
        return back.LightSchema(0)->Name();
    };
    const struct {
        const char* Name;
        void (*Change)(const std::string& Path); // the other program's edit: its slot 0 is "ander"
    } rows[] = {{"replaced",
                 [](const std::string& P) {
                     TLightSchemasClass other;
                     other.AddNewSchema();
                     other.LightSchema(0)->SetName("ander");
                     SaveLightProgramFile(other, P);
                 }},
                {"written in place", [](const std::string& P) {
                     std::ofstream(P, std::ios::binary | std::ios::trunc)
                         << "{\"LightSchemas\": [{\"Name\": \"ander\"}]}";
                 }}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        U->edSchemaName->setText("eigen");
        LX751Dialogs::SetNextFileName(file);
        U->actFileSaveAs->trigger();
        ASSERT_EQ(nameInFile(), "eigen");
        U->actFileSave->trigger(); // unchanged on disk: saved without a question
        EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());

        row.Change(path);
        U->nbPeakL2->setValue(U->nbPeakL2->value() == 12 ? 13 : 12);
        U->actFileSave->trigger(); // no answer queued: no
        EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{question});
        EXPECT_EQ(nameInFile(), "ander");

        LX751Dialogs::SetNextAnswer(true);
        U->actFileSave->trigger();
        EXPECT_EQ(LX751Dialogs::TakeMessages(), QStringList{question});
        EXPECT_EQ(nameInFile(), "eigen");
        U->actFileSave->trigger(); // what the window wrote itself is no change by another
        EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    }
}

// lx751ctl calendar is changing the open file (it holds the file's lock): the save waits for it
// and, when it does not let go, writes nothing and says who holds the file; afterwards it saves.
TEST_F(TMainFormFileTest, ASaveWaitsForAnotherProgramChangingTheFile) {
    const QString file = Path("a.lx751");
    const std::string path = file.toStdString();
    LX751Dialogs::SetNextFileName(file);
    U->actFileSaveAs->trigger();
    Controller<TFileController>().SetLockWait(std::chrono::milliseconds(20));
    std::ifstream comm("/proc/self/comm");
    std::string ownName;
    std::getline(comm, ownName);
    // The other program's lock: a descriptor of its own (a flock belongs to the open file).
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();

    U->edSchemaName->setText("anders");
    U->actFileSave->trigger();
    const QStringList shown = LX751Dialogs::TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0],
              QStringLiteral("Het bestand kan niet worden opgeslagen:\n%1 wordt gewijzigd door PID %2 (%3)")
                  .arg(file)
                  .arg(::getpid())
                  .arg(QString::fromStdString(ownName)));
    EXPECT_EQ(bytes(), before);

    ::close(other);
    U->actFileSave->trigger();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    TLightSchemasClass back;
    LoadLightProgramFile(back, path);
    EXPECT_EQ(back.LightSchema(0)->Name(), "anders");
}

TEST_F(TMainFormFileTest, OpenShowsTheFileAndRepairsABrokenRun) {
    TLightSchemasClass file;
    file.AddNewSchema();
    file.AddNewSchema();
    file.AddNewSchema();
    file.LightSchema(0)->SetName(""); // a hand-edited file: slot 0 free, 1 and 2 named
    file.LightSchema(1)->SetName("Een");
    file.LightSchema(2)->SetName("Twee");
    file.LightSchema(2)->SetNightL2(7);
    SaveLightProgramFile(file, Path("broken.lx751").toStdString());

    LX751Dialogs::SetNextFileName(Path("broken.lx751"));
    U->actFileOpen->trigger();
    EXPECT_TRUE(LX751Dialogs::TakeMessages().isEmpty());
    EXPECT_EQ(ListItems(), (QStringList{"Een", "Twee"}));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(U->edSchemaName->text(), "Een");
    ClickItem(1);
    EXPECT_EQ(U->nbNightL2->value(), 7);
}

TEST_F(TMainFormFileTest, AFileThatFailsChangesNothingAndIsReported) {
    U->edSchemaName->setText("Mijn");
    U->nbPeakL2->setValue(11); // uncommitted: must survive a failed open
    {
        std::ofstream bad(Path("bad.lx751").toStdString(), std::ios::binary);
        bad << "{\"LightSchemas\": [ 1, 2";
    }
    // The cause is the model's failure worded in the window's language.
    const std::pair<const char*, const char*> files[] = {
        {"bad.lx751", ": Ongeldige JSON op regel 1, kolom 24"},
        {"missing.lx751", " kan niet worden geopend: het bestand of de map bestaat niet"}};
    for (const auto& [name, cause] : files) {
        SCOPED_TRACE(name);
        LX751Dialogs::SetNextSaveAnswer(LX751Dialogs::TSaveAnswer::Discard);
        LX751Dialogs::SetNextFileName(Path(name));
        U->actFileOpen->trigger();
        const QStringList shown = LX751Dialogs::TakeMessages();
        ASSERT_EQ(shown.size(), 2); // the question, then the default error report: a Dutch first
        const QStringList lines = shown.back().split('\n'); // line, then the cause
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], "Het bestand kan niet worden gelezen:");
        EXPECT_EQ(lines[1], Path(name) + QString::fromUtf8(cause));
        EXPECT_EQ(ListItems(), QStringList{"Mijn"});
        EXPECT_EQ(CurrentRow(), 0);
        EXPECT_EQ(U->nbPeakL2->value(), 11);
        EXPECT_EQ(Schemas().LightSchema(1)->Name(), "");
    }
}

} // namespace
