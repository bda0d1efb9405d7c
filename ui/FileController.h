// The program's file in the window: open, save, save as, the recent files, the question before
// unsaved changes would be lost, the caption that names the file and marks changes, and the copy
// of the program that the nightly job sends (with its systemd user timer).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class TLX751Settings;
class TProgramDocument;

class TFileController : public QObject {
    Q_OBJECT
  public:
    // Puts the editor into the current schema, so a file holds what the user sees.
    using TCommit = std::function<void()>;
    // The user changed the editor since it was last committed.
    using TTouched = std::function<bool()>;
    TFileController(TProgramDocument& Document, TLX751Settings& Settings, QMainWindow* Window, TCommit Commit,
                    TTouched EditorTouched);

    // Edits since the program was opened, saved or started, committed or still in the editor.
    bool HasUnsavedChanges() const;
    // True when the program may be closed or replaced: nothing unsaved, or the user saved it or
    // chose to lose it in answer to the question that names the file.
    bool MayLeaveProgram();

    // "Bestand openen...": asks about unsaved changes, then for a file; empty when the user went
    // no further.
    QString AskFileToOpen();
    // "Bestand opslaan...": asks for a name to save under; empty when cancelled.
    QString AskFileToSave();
    // "Opslaan": the open file again; the first time it asks for a name.
    void Save();
    // Opens a file: on an error (said with the cause) nothing in the window changes.
    void OpenFile(const QString& FileName);
    // Writes the program to a file, which becomes the open one. When the file is the one opened
    // (or last saved) and another program changed it since, asks first whether to overwrite it;
    // no: nothing is written and the changes stay unsaved.
    void SaveFile(const QString& FileName);

    // "Recente bestanden", filled when it opens.
    QMenu* RecentFilesMenu() const { return fRecentMenu; }

    // "Elke nacht het programma van de dag verzenden".
    QAction* NightlyAction() const { return fNightly; }
    // The copy of the program the nightly job sends (~/.local/share/lx751/program.lx751).
    static QString NightlyProgramPath();
    // How a command (systemctl) ended: done, not started, no answer, or failed with its exit code
    // and what it wrote to its error output (or why it did not start).
    struct TCommandResult {
        enum TKind { Done, NotStarted, NoAnswer, Failed } Kind = Done;
        int ExitCode = 0;
        QString Said;
    };
    // Runs a command; tests give their own.
    using TCommandRunner =
        std::function<TCommandResult(const QString& Program, const QStringList& Arguments)>;
    void SetCommandRunner(TCommandRunner Runner) { fRunner = std::move(Runner); }
    // How long a save waits for lx751ctl that is changing the file (tests wait less).
    void SetLockWait(std::chrono::milliseconds Wait) { fLockWait = Wait; }

  private:
    void OpenRecentFile(const QString& FileName);
    void FillRecentFilesMenu();
    // The open file goes first in the recent files, and its folder is where the dialogs start.
    void RememberFile();
    void UpdateCaption();
    // Where a file dialog starts: the folder last used, else the documents folder (never the
    // folder the program happened to be started from).
    QString DialogFolder() const;
    // What the file on disk is now: which file the name holds, its size and time of change.
    struct TDiskStamp {
        bool Exists = false;
        quint64 Device = 0, Inode = 0;
        qint64 Size = 0, ChangedNs = 0;
        friend bool operator==(const TDiskStamp&, const TDiskStamp&) = default;
    };
    static TDiskStamp StampOf(const QString& FileName);
    // Remembers the open file as the window read or wrote it.
    void StampOpenFile();
    // False when the user chose not to overwrite a file another program changed.
    bool MayOverwrite(const QString& FileName);
    void NightlyTriggered(bool On);
    // Why the timer could not be switched, in words a user can act on.
    static QString NightlyFailure(const TCommandResult& Result);
    void SaveNightlyCopy();

    TProgramDocument& fDocument;
    TLX751Settings& fSettings;
    QMainWindow* fWindow;
    TCommit fCommit;
    TTouched fEditorTouched;
    QMenu* fRecentMenu;
    QAction* fNightly;
    TCommandRunner fRunner;
    std::chrono::milliseconds fLockWait{2000};
    QString fStampedFile;
    TDiskStamp fStamp;
};
