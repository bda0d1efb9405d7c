// The program file of the main window: open, save, save as, recent files, and the caption that
// names the open file.
#include "frmLX751Main.h"

#include "Dialogs.h"
#include "ErrorReport.h"
#include "ErrorText.h"
#include "ui_frmLX751Main.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

// A file error with the first line that says what failed, above the precise cause.
[[noreturn]] void Rethrow(const char* What, const std::exception& Cause) {
    throw std::runtime_error(
        (QCoreApplication::translate("TMainForm", What) + QLatin1Char('\n') + ErrorText(Cause))
            .toStdString());
}

} // namespace

namespace {
const char* const kOpenQuestion =
    QT_TRANSLATE_NOOP("TMainForm", "Wijzigingen opslaan?\n(Niet opgeslagen wijzigingen gaan verloren)");
} // namespace

void TMainForm::actFileOpenExecute() {
    if (!MayLeaveProgram(tr(kOpenQuestion))) return;
    const QString name = LX751Dialogs::OpenProgramFileName(this, DialogFolder());
    if (!name.isEmpty()) actFileOpenAccept(name);
}

void TMainForm::OpenFileAtStart(const QString& FileName) {
    Guarded(this, [&] { actFileOpenAccept(FileName); });
}

void TMainForm::actFileSaveExecute() {
    if (fDocument->FileName().isEmpty())
        actFileSaveAsExecute();
    else
        actFileSaveAsAccept(fDocument->FileName());
}

void TMainForm::actFileSaveAsExecute() {
    const QString start = fDocument->FileName().isEmpty() ? DialogFolder() : fDocument->FileName();
    const QString name = LX751Dialogs::SaveProgramFileName(this, start);
    if (!name.isEmpty()) actFileSaveAsAccept(name);
}

void TMainForm::actFileOpenAccept(const QString& FileName) {
    // The document changes nothing on an error, so a bad file leaves program, list and editor as
    // they were; opened, it has the list and the editor show its first schema.
    TClosedGaps gaps;
    try {
        gaps = fDocument->Open(FileName);
    } catch (const std::exception& e) {
        Rethrow(QT_TRANSLATE_NOOP("TMainForm", "Het bestand kan niet worden gelezen:"), e);
    }
    if (gaps.Any())
        statusBar()->showMessage(
            tr("Lege plaatsen tussen de schema's zijn weggehaald; de schema's erna zijn opgeschoven"));
    else
        statusBar()->clearMessage();
    RememberFile();
}

void TMainForm::actFileSaveAsAccept(const QString& FileName) {
    // The file holds what the user sees, so the editor goes into the current schema first.
    Commit();
    try {
        fDocument->SaveAs(FileName);
    } catch (const std::exception& e) {
        Rethrow(QT_TRANSLATE_NOOP("TMainForm", "Het bestand kan niet worden opgeslagen:"), e);
    }
    RememberFile();
    RefreshNightlyCopy();
}

void TMainForm::OpenRecentFile(const QString& FileName) {
    if (!QFileInfo(FileName).isFile()) {
        fSettings.RemoveRecentFile(FileName);
        FillRecentFilesMenu();
        LX751Dialogs::Warning(this, tr("Het bestand bestaat niet meer en is uit de lijst met "
                                       "recente bestanden gehaald:\n%1")
                                        .arg(QDir::toNativeSeparators(FileName)));
        return;
    }
    if (!MayLeaveProgram(tr(kOpenQuestion))) return;
    actFileOpenAccept(FileName);
}

void TMainForm::FillRecentFilesMenu() {
    fRecentMenu->clear();
    const QStringList files = fSettings.RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1 mijn.lx751": a digit as access key, the whole path as tip.
        QAction* a = fRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName().replace('&', "&&")));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] { Guarded(this, [&] { OpenRecentFile(path); }); });
    }
    fRecentMenu->setToolTipsVisible(true);
    fRecentMenu->setEnabled(!files.isEmpty());
}

void TMainForm::RememberFile() {
    const QString file = fDocument->FileName();
    fSettings.SetLastFolder(QFileInfo(file).absolutePath());
    fSettings.AddRecentFile(file);
    FillRecentFilesMenu();
}

void TMainForm::UpdateCaption() {
    const QString caption = LX751Caption();
    const QString file = fDocument->FileName();
    setWindowFilePath(file);
    if (file.isEmpty()) {
        setWindowTitle(caption + QStringLiteral("[*]"));
    } else {
        // "[*]" is Qt's place for the modified marker; a file name holding it literally is escaped.
        QString name = QFileInfo(file).fileName();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(name + QStringLiteral("[*] \u2014 ") + caption);
    }
    setWindowModified(fDocument->IsModified());
}

QString TMainForm::DialogFolder() const {
    const QString folder = fSettings.LastFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
