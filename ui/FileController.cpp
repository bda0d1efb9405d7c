#include "FileController.h"

#include "Dialogs.h"
#include "ErrorReport.h"
#include "ErrorText.h"
#include "Errors.h"
#include "FileLock.h"
#include "ProgramDocument.h"
#include "ProgramFile.h"
#include "Settings.h"
#include "WindowText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace {

const QString kNightly = QStringLiteral("Options/NightlyProgram");
const QString kNightlyTimer = QStringLiteral("lx751-nightly.timer");
const char* const kOpenQuestion =
    QT_TRANSLATE_NOOP("TMainForm", "Wijzigingen opslaan?\n(Niet opgeslagen wijzigingen gaan verloren)");

// A file error with the first line that says what failed, above the precise cause.
[[noreturn]] void Rethrow(const char* What, const std::exception& Cause) {
    throw std::runtime_error((TWindowText::tr(What) + QLatin1Char('\n') + ErrorText(Cause)).toStdString());
}

bool RunCommand(const QString& Program, const QStringList& Arguments, QString& Error) {
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted(10000)) {
        Error = TWindowText::tr("%1 kan niet worden gestart (%2)").arg(Program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        Error = TWindowText::tr("%1 antwoordt niet").arg(Program);
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    Error =
        said.isEmpty() ? TWindowText::tr("%1 stopte met code %2").arg(Program).arg(process.exitCode()) : said;
    return false;
}

} // namespace

TFileController::TFileController(TProgramDocument& Document, TLX751Settings& Settings, QMainWindow* Window,
                                 TCommit Commit, TTouched EditorTouched)
    : QObject(Window), fDocument(Document), fSettings(Settings), fWindow(Window), fCommit(std::move(Commit)),
      fEditorTouched(std::move(EditorTouched)),
      fRecentMenu(new QMenu(TWindowText::tr("&Recente bestanden"), Window)),
      fNightly(new QAction(TWindowText::tr("Elke nacht het programma van de dag verzenden"), Window)),
      fRunner(RunCommand) {
    fRecentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    connect(fRecentMenu, &QMenu::aboutToShow, this,
            [this] { Guarded(fWindow, [this] { FillRecentFilesMenu(); }); });
    FillRecentFilesMenu();

    fNightly->setObjectName(QStringLiteral("actNightlyProgram"));
    fNightly->setCheckable(true);
    fNightly->setChecked(fSettings.Option(kNightly, false));
    // Only the user's choice starts or stops the timer; setting the check mark does not.
    connect(fNightly, &QAction::triggered, this,
            [this](bool On) { Guarded(fWindow, [this, On] { NightlyTriggered(On); }); });

    connect(&fDocument, &TProgramDocument::modifiedChanged, fWindow, &QWidget::setWindowModified);
    connect(&fDocument, &TProgramDocument::fileNameChanged, this, &TFileController::UpdateCaption);
    UpdateCaption();
}

bool TFileController::HasUnsavedChanges() const {
    return fEditorTouched() || fDocument.IsModified();
}

bool TFileController::MayLeaveProgram(const QString& Question) {
    if (!HasUnsavedChanges()) return true;
    switch (LX751Dialogs::AskToSave(fWindow, Question)) {
    case LX751Dialogs::TSaveAnswer::Save:
        // As "Opslaan" does: to the open file, or to a name asked for. A cancelled name or a
        // failed write leaves the changes unsaved, and the program stays.
        Save();
        return !HasUnsavedChanges();
    case LX751Dialogs::TSaveAnswer::Discard:
        return true;
    case LX751Dialogs::TSaveAnswer::Cancel:
        break;
    }
    return false;
}

QString TFileController::AskFileToOpen() {
    if (!MayLeaveProgram(TWindowText::tr(kOpenQuestion))) return {};
    return LX751Dialogs::OpenProgramFileName(fWindow, DialogFolder());
}

QString TFileController::AskFileToSave() {
    const QString start = fDocument.FileName().isEmpty() ? DialogFolder() : fDocument.FileName();
    return LX751Dialogs::SaveProgramFileName(fWindow, start);
}

void TFileController::Save() {
    const QString name = fDocument.FileName().isEmpty() ? AskFileToSave() : fDocument.FileName();
    if (!name.isEmpty()) SaveFile(name);
}

void TFileController::OpenFile(const QString& FileName) {
    // The document changes nothing on an error, so a bad file leaves program, list and editor as
    // they were; opened, it has the list and the editor show its first schema.
    TClosedGaps gaps;
    try {
        gaps = fDocument.Open(FileName);
    } catch (const std::exception& e) {
        Rethrow(QT_TRANSLATE_NOOP("TMainForm", "Het bestand kan niet worden gelezen:"), e);
    }
    if (gaps.Any())
        fWindow->statusBar()->showMessage(TWindowText::tr(
            "Lege plaatsen tussen de schema's zijn weggehaald; de schema's erna zijn opgeschoven"));
    else
        fWindow->statusBar()->clearMessage();
    StampOpenFile();
    RememberFile();
}

void TFileController::SaveFile(const QString& FileName) {
    // The file's edit lock, from the check until the save: an edit by lx751ctl calendar either
    // came before the check (and is asked about) or waits until this save is done.
    std::optional<TFileEditLock> lock;
    try {
        lock.emplace(std::filesystem::path(QFile::encodeName(FileName).toStdString()), TLockWait{fLockWait});
    } catch (const EFileError& e) {
        if (e.Value().Kind == TErrorKind::FileInUse)
            Rethrow(QT_TRANSLATE_NOOP("TMainForm", "Het bestand kan niet worden opgeslagen:"), e);
        // No file there yet, or none that can be locked: the save itself says what is wrong.
    }
    if (!MayOverwrite(FileName)) return;
    // The file holds what the user sees, so the editor goes into the current schema first.
    fCommit();
    try {
        fDocument.SaveAs(FileName);
    } catch (const std::exception& e) {
        Rethrow(QT_TRANSLATE_NOOP("TMainForm", "Het bestand kan niet worden opgeslagen:"), e);
    }
    StampOpenFile();
    RememberFile();
    if (fNightly->isChecked()) SaveNightlyCopy();
}

void TFileController::OpenRecentFile(const QString& FileName) {
    if (!QFileInfo(FileName).isFile()) {
        fSettings.RemoveRecentFile(FileName);
        FillRecentFilesMenu();
        LX751Dialogs::Warning(fWindow, TWindowText::tr("Het bestand bestaat niet meer en is uit de lijst met "
                                                       "recente bestanden gehaald:\n%1")
                                           .arg(QDir::toNativeSeparators(FileName)));
        return;
    }
    if (!MayLeaveProgram(TWindowText::tr(kOpenQuestion))) return;
    OpenFile(FileName);
}

void TFileController::FillRecentFilesMenu() {
    fRecentMenu->clear();
    const QStringList files = fSettings.RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1 mijn.lx751": a digit as access key, the whole path as tip.
        QAction* a = fRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName().replace('&', "&&")));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setData(path);
        connect(a, &QAction::triggered, this,
                [this, path] { Guarded(fWindow, [&] { OpenRecentFile(path); }); });
    }
    fRecentMenu->setToolTipsVisible(true);
    fRecentMenu->setEnabled(!files.isEmpty());
}

void TFileController::RememberFile() {
    const QString file = fDocument.FileName();
    fSettings.SetLastFolder(QFileInfo(file).absolutePath());
    fSettings.AddRecentFile(file);
    FillRecentFilesMenu();
}

void TFileController::UpdateCaption() {
    const QString caption = LX751Caption();
    const QString file = fDocument.FileName();
    fWindow->setWindowFilePath(file);
    if (file.isEmpty()) {
        fWindow->setWindowTitle(caption + QStringLiteral("[*]"));
    } else {
        // "[*]" is Qt's place for the modified marker; a file name holding it literally is escaped.
        QString name = QFileInfo(file).fileName();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        fWindow->setWindowTitle(name + QStringLiteral("[*] \u2014 ") + caption);
    }
    fWindow->setWindowModified(fDocument.IsModified());
}

TFileController::TDiskStamp TFileController::StampOf(const QString& FileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) return {};
    // A save by rename gives a new inode; an edit in place a new time of change (in ns).
    return {true, static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino),
            static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

void TFileController::StampOpenFile() {
    fStampedFile = fDocument.FileName();
    fStamp = StampOf(fStampedFile);
}

bool TFileController::MayOverwrite(const QString& FileName) {
    // Only the file read (or written) here can have been changed behind the window's back; a file
    // chosen under another name the save dialog asks about itself, and a removed one holds nothing
    // to lose.
    if (FileName != fStampedFile || !fStamp.Exists) return true;
    const TDiskStamp now = StampOf(FileName);
    if (!now.Exists || now == fStamp) return true;
    return LX751Dialogs::Question(
        fWindow,
        TWindowText::tr("Het bestand is op schijf gewijzigd door een ander programma:\n%1\nOverschrijven?")
            .arg(QDir::toNativeSeparators(FileName)));
}

QString TFileController::DialogFolder() const {
    const QString folder = fSettings.LastFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString TFileController::NightlyProgramPath() {
    // The nightly user service reads ~/.local/share/lx751/program.lx751. The application's data
    // folder would be ~/.local/share/lx751/lx751 (organisation and application are both "lx751",
    // and renaming them would move the remembered settings), so the path is built on the generic
    // data folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lx751/program.lx751");
}

void TFileController::NightlyTriggered(bool On) {
    QString error;
    const QString verb = On ? QStringLiteral("enable") : QStringLiteral("disable");
    if (On) {
        try {
            SaveNightlyCopy();
        } catch (...) {
            fNightly->setChecked(false);
            throw;
        }
    }
    if (!fRunner(QStringLiteral("systemctl"),
                 {QStringLiteral("--user"), verb, QStringLiteral("--now"), kNightlyTimer}, error)) {
        // The check mark says what the timer does.
        fNightly->setChecked(!On);
        LX751Dialogs::Error(
            fWindow, (On ? TWindowText::tr("Het verzenden van elke nacht kan niet worden aangezet:\n%1")
                         : TWindowText::tr("Het verzenden van elke nacht kan niet worden uitgezet:\n%1"))
                         .arg(error));
        return;
    }
    fSettings.SetOption(kNightly, On);
}

void TFileController::SaveNightlyCopy() {
    fCommit();
    const QString path = NightlyProgramPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        SaveLightProgramFile(fDocument.Schemas(), path.toStdString());
    } catch (const std::exception& e) {
        throw std::runtime_error(
            TWindowText::tr("Het programma voor elke nacht kan niet worden opgeslagen:\n%1")
                .arg(ErrorText(e))
                .toStdString());
    }
}
