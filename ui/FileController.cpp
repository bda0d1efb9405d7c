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
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStatusBar>

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcFile, "lx751.file", QtInfoMsg)

namespace {

const QString kNightly = QStringLiteral("Options/NightlyProgram");
const QString kNightlyTimer = QStringLiteral("lx751-nightly.timer");

// A file error with the first line that says what failed, above the precise cause.
[[noreturn]] void Rethrow(const char* What, const std::exception& Cause) {
    throw std::runtime_error((TWindowText::tr(What) + QLatin1Char('\n') + ErrorText(Cause)).toStdString());
}

TFileController::TCommandResult RunCommand(const QString& Program, const QStringList& Arguments) {
    QProcess process;
    // The causes are told apart by systemctl's own words, so those stay untranslated.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(Program, Arguments);
    if (!process.waitForStarted(10000))
        return {TFileController::TCommandResult::NotStarted, 0, process.errorString()};
    if (!process.waitForFinished(30000)) {
        process.kill();
        return {TFileController::TCommandResult::NoAnswer, 0, {}};
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
    return {TFileController::TCommandResult::Failed, process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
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

bool TFileController::MayLeaveProgram() {
    if (!HasUnsavedChanges()) return true;
    const QString file = fDocument.FileName();
    const QString question =
        file.isEmpty() ? TWindowText::tr("Wijzigingen in het nieuwe programma opslaan?")
                       : TWindowText::tr("Wijzigingen in %1 opslaan?").arg(QFileInfo(file).fileName());
    switch (LX751Dialogs::AskToSave(fWindow, question,
                                    TWindowText::tr("Zonder opslaan gaan de wijzigingen verloren."))) {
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
    if (!MayLeaveProgram()) return {};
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
    if (!MayLeaveProgram()) return;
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
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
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
    const QString verb = On ? QStringLiteral("enable") : QStringLiteral("disable");
    if (On) {
        try {
            SaveNightlyCopy();
        } catch (...) {
            fNightly->setChecked(false);
            throw;
        }
    }
    const QStringList arguments{QStringLiteral("--user"), verb, QStringLiteral("--now"), kNightlyTimer};
    const TCommandResult result = fRunner(QStringLiteral("systemctl"), arguments);
    if (result.Kind != TCommandResult::Done) {
        // The user reads what failed in words; the command's own text is for the log.
        qCWarning(lcFile).noquote() << "systemctl" << arguments.join(QLatin1Char(' ')) << "failed, exit code"
                                    << result.ExitCode << ":" << result.Said;
        // The check mark says what the timer does.
        fNightly->setChecked(!On);
        LX751Dialogs::Error(
            fWindow, (On ? TWindowText::tr("Het verzenden van elke nacht kan niet worden aangezet:\n%1")
                         : TWindowText::tr("Het verzenden van elke nacht kan niet worden uitgezet:\n%1"))
                         .arg(NightlyFailure(result)));
        return;
    }
    fSettings.SetOption(kNightly, On);
}

QString TFileController::NightlyFailure(const TCommandResult& Result) {
    switch (Result.Kind) {
    case TCommandResult::Done:
        return {};
    case TCommandResult::NotStarted:
        return TWindowText::tr("systemctl is niet gevonden; de nachtelijke taak heeft systemd nodig.");
    case TCommandResult::NoAnswer:
        return TWindowText::tr("systemd antwoordt niet; probeer het later opnieuw.");
    case TCommandResult::Failed:
        break;
    }
    // "Unit file lx751-nightly.timer does not exist." (enable), "Unit lx751-nightly.timer not
    // loaded." or "... not found." (disable): the units come with the package.
    const QString& said = Result.Said;
    if (said.contains(QLatin1String("does not exist")) || said.contains(QLatin1String("not found")) ||
        said.contains(QLatin1String("not loaded")))
        return TWindowText::tr("De nachtelijke taak is niet geïnstalleerd; installeer het pakket lx751-cli.");
    // "Failed to connect to bus": no systemd user manager for this login (su, ssh, a container).
    if (said.contains(QLatin1String("bus"), Qt::CaseInsensitive))
        return TWindowText::tr(
            "systemd van deze gebruiker is niet bereikbaar; meld u opnieuw aan op de computer "
            "zelf.");
    return TWindowText::tr("systemctl meldt een fout (code %1).").arg(Result.ExitCode);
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
