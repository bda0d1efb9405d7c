#include "Dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QQueue>
#include <QWidget>

QString DayFormat() {
    return QCoreApplication::translate("TMainForm", "dd-MM-yyyy",
                                       "the format of a shown date (QDate::toString)");
}

void CentreOnOwner(QWidget* Window) {
    if (const QWidget* owner = Window->parentWidget())
        Window->move(owner->frameGeometry().center() - QPoint(Window->width() / 2, Window->height() / 2));
}

QString LX751Caption() {
    return QCoreApplication::translate("TMainForm", kLX751Caption);
}

namespace LX751Dialogs {
namespace {

struct TTestState {
    bool On = false;
    QQueue<bool> Answers;
    QQueue<TSaveAnswer> SaveAnswers;
    QQueue<QString> FileNames;
    QStringList Messages;
    QString Folder;
};

TTestState& Test() {
    static TTestState s;
    return s;
}

void ShowBox(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text) {
    if (Test().On) {
        Test().Messages << Text;
        return;
    }
    QMessageBox box(Icon, LX751Caption(), Text, QMessageBox::Ok, Parent);
    box.exec();
}

const char* const kFilter =
    QT_TRANSLATE_NOOP("LX751Dialogs", "lx751 bestanden (*.lx751);;alle bestanden (*)");

QString Tr(const char* Text) {
    return QCoreApplication::translate("LX751Dialogs", Text);
}

QString RunFileDialog(QWidget* Parent, const QString& Title, QFileDialog::AcceptMode Mode,
                      const QString& Folder) {
    if (Test().On) {
        Test().Folder = Folder;
        return Test().FileNames.isEmpty() ? QString() : Test().FileNames.dequeue();
    }
    QFileDialog dlg(Parent, Title, Folder);
    dlg.setAcceptMode(Mode);
    dlg.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setNameFilter(QString());
    dlg.setNameFilters(Tr(kFilter).split(QStringLiteral(";;")));
    dlg.setDefaultSuffix(QStringLiteral("lx751"));
    // The save dialog asks before it overwrites: QFileDialog does so unless told otherwise.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

} // namespace

bool Question(QWidget* Parent, const QString& Text) {
    if (Test().On) {
        Test().Messages << Text;
        return !Test().Answers.isEmpty() && Test().Answers.dequeue();
    }
    QMessageBox box(QMessageBox::Question, LX751Caption(), Text, QMessageBox::Yes | QMessageBox::No, Parent);
    return box.exec() == QMessageBox::Yes;
}

TSaveAnswer AskToSave(QWidget* Parent, const QString& Text) {
    if (Test().On) {
        Test().Messages << Text;
        return Test().SaveAnswers.isEmpty() ? TSaveAnswer::Cancel : Test().SaveAnswers.dequeue();
    }
    QMessageBox box(QMessageBox::Question, LX751Caption(), Text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    // The words of the question itself, whatever the toolkit's translation calls these buttons.
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("LX751Dialogs", "Opslaan"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("LX751Dialogs", "Niet opslaan"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("LX751Dialogs", "Annuleren"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TSaveAnswer::Save;
    case QMessageBox::Discard:
        return TSaveAnswer::Discard;
    default:
        return TSaveAnswer::Cancel;
    }
}

void Information(QWidget* Parent, const QString& Text) {
    ShowBox(Parent, QMessageBox::Information, Text);
}

void Warning(QWidget* Parent, const QString& Text) {
    ShowBox(Parent, QMessageBox::Warning, Text);
}

void Error(QWidget* Parent, const QString& Text) {
    ShowBox(Parent, QMessageBox::Critical, Text);
}

QString OpenProgramFileName(QWidget* Parent, const QString& Folder) {
    return RunFileDialog(Parent, QCoreApplication::translate("LX751Dialogs", "Open een lichtprogramma"),
                         QFileDialog::AcceptOpen, Folder);
}

QString SaveProgramFileName(QWidget* Parent, const QString& Folder) {
    return RunFileDialog(Parent, QCoreApplication::translate("LX751Dialogs", "Bewaar een lichtprogramma"),
                         QFileDialog::AcceptSave, Folder);
}

void SetTestMode(bool On) {
    Test() = TTestState{};
    Test().On = On;
}

void SetNextAnswer(bool Yes) {
    Test().Answers.enqueue(Yes);
}

void SetNextSaveAnswer(TSaveAnswer Answer) {
    Test().SaveAnswers.enqueue(Answer);
}

void SetNextFileName(const QString& FileName) {
    Test().FileNames.enqueue(FileName);
}

QString LastDialogFolder() {
    return Test().Folder;
}

QStringList TakeMessages() {
    QStringList out;
    out.swap(Test().Messages);
    return out;
}

} // namespace LX751Dialogs
