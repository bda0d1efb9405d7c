// The one seam for message boxes and file dialogs. The windows call these functions; the GUI
// tests queue the answers beforehand, so the real forms run without anybody at the screen.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace LX751Dialogs {

// Yes/No question; true for Yes.
bool Question(QWidget* Parent, const QString& Text);
void Warning(QWidget* Parent, const QString& Text);
void Error(QWidget* Parent, const QString& Text);

// File dialogs of the light program: empty result when cancelled.
QString OpenProgramFileName(QWidget* Parent);
QString SaveProgramFileName(QWidget* Parent);

// --- For tests ---------------------------------------------------------------------------------
// In test mode no dialog is ever shown: questions take the next queued answer (No when none is
// queued), file dialogs the next queued name (cancel when none), and every message text is logged.
void SetTestMode(bool On);
void SetNextAnswer(bool Yes);
void SetNextFileName(const QString& FileName);
// Texts of the message boxes shown since the last call, oldest first; the log is emptied.
QStringList TakeMessages();

} // namespace LX751Dialogs
