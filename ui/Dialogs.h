// The one seam for message boxes and file dialogs. The windows call these functions; the GUI
// tests queue the answers beforehand, so the real forms run without anybody at the screen.
#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The program's caption: the main window's title and the title of every message box. The
// application display name stays empty, so the window system shows captions exactly as set.
inline constexpr char kLX751Caption[] = QT_TRANSLATE_NOOP("TMainForm", "LX751 Lichtprogramma generator");
// The caption in the window's language.
QString LX751Caption();
// How the window shows a date: the Dutch day-month-year with dashes, or the translation's own.
QString DayFormat();
// Moves a window that is about to show to the centre of the window that opened it (its parent).
void CentreOnOwner(QWidget* Window);

namespace LX751Dialogs {

// Yes/No question; true for Yes.
bool Question(QWidget* Parent, const QString& Text);
// The question before unsaved changes would be lost, `Text` above `Detail`: Opslaan, Niet opslaan
// or Annuleren (Escape).
enum class TSaveAnswer { Save, Discard, Cancel };
TSaveAnswer AskToSave(QWidget* Parent, const QString& Text, const QString& Detail);
// The box AskToSave shows, not yet shown.
std::unique_ptr<QMessageBox> CreateSaveQuestion(QWidget* Parent, const QString& Text, const QString& Detail);
void Information(QWidget* Parent, const QString& Text);
void Warning(QWidget* Parent, const QString& Text);
void Error(QWidget* Parent, const QString& Text);

// File dialogs of the light program, opened in `Folder` (or at `Folder`'s file for a save):
// empty result when cancelled.
QString OpenProgramFileName(QWidget* Parent, const QString& Folder = {});
QString SaveProgramFileName(QWidget* Parent, const QString& Folder = {});

// --- For tests ---------------------------------------------------------------------------------
// In test mode no dialog is ever shown: questions take the next queued answer (No, or Annuleren,
// when none is queued), file dialogs the next queued name (cancel when none), and every message
// text is logged (a question to save as its text and detail on two lines).
void SetTestMode(bool On);
void SetNextAnswer(bool Yes);
void SetNextSaveAnswer(TSaveAnswer Answer);
void SetNextFileName(const QString& FileName);
// Called with each message text as it is logged: what the window shows at that moment.
void SetMessageObserver(std::function<void(const QString&)> Observer);
// Texts of the message boxes shown since the last call, oldest first; the log is emptied.
QStringList TakeMessages();
// The folder the last file dialog was asked to open in.
QString LastDialogFolder();

} // namespace LX751Dialogs
