/*
 * Implements the message boxes and file dialogs behind one shared test state. Each public function
 * first checks Test(): in test mode it logs the text, takes the next queued answer or file name,
 * or both, and opens no window. Otherwise it builds a QMessageBox or QFileDialog with the program
 * caption, runs it modally and maps the result to the simple answer the caller expects.
 * SetTestMode replaces the whole state, so it has to come before any SetNext… call, or those
 * queued answers are lost.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QQueue>
#include <QSpacerItem>
#include <QWidget>

#include <utility>

// Looked up in the "TMainForm" context, so a translation can give its own QDate format; the third
// argument is the note translators see.
QString DayFormat() {
    return QCoreApplication::translate("TMainForm", "dd-MM-yyyy",
                                       "the format of a shown date (QDate::toString)");
}

// Uses the window's current size, so the window must already have its final size when this is
// called. Example: owner frame centred at (500, 400), window 200×100, top-left moved to (400,
// 350). A window without a parent stays where it is.
void CentreOnOwner(QWidget* Window) {
    if (const QWidget* owner = Window->parentWidget())
        Window->move(owner->frameGeometry().center() - QPoint(Window->width() / 2, Window->height() / 2));
}

// The caption is only marked for translation where it is declared; here it is translated at run
// time in the same context.
QString LX751Caption() {
    return QCoreApplication::translate("TMainForm", kLX751Caption);
}

namespace LX751Dialogs {
namespace {

// On decides for every dialog function whether a window opens. Each queue is taken from the front,
// one entry per dialog asked.
struct TTestState {
    bool On = false;
    QQueue<bool> Answers;
    QQueue<TSaveAnswer> SaveAnswers;
    QQueue<QString> FileNames;
    QStringList Messages;
    QString Folder;
    std::function<void(const QString&)> Observer;
};

// A function-local static, built on first use and shared by every function in this file.
TTestState& Test() {
    static TTestState s;
    return s;
}

// A message box is only as wide as its text, and the window system cuts a longer caption short:
// the box makes room for its caption (in a title bar's bold font) and the title bar's buttons.
void MakeRoomForTitle(QMessageBox& Box) {
    // Measured in a bold copy of the box's own font, not in the font the window system really
    // uses.
    QFont font = Box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window icon and three buttons take about six line heights.
    const int width = metrics.horizontalAdvance(Box.windowTitle()) + 6 * metrics.height();
    // The spacer takes a new row across all columns, has zero height and a fixed vertical size, so
    // it only sets a minimum width. A box whose layout is not a grid gets nothing added.
    if (auto* grid = qobject_cast<QGridLayout*>(Box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

// The text is stored before the observer runs, so the observer sees it already in Messages.
void Log(const QString& Text) {
    Test().Messages << Text;
    if (Test().Observer) Test().Observer(Text);
}

// In test mode the box is only logged, so Information, Warning and Error all return at once with
// nothing shown.
void ShowBox(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text) {
    if (Test().On) {
        Log(Text);
        return;
    }
    QMessageBox box(Icon, LX751Caption(), Text, QMessageBox::Ok, Parent);
    MakeRoomForTitle(box);
    box.exec();
}

const char* const kFilter =
    QT_TRANSLATE_NOOP("LX751Dialogs", "lx751 bestanden (*.lx751);;alle bestanden (*)");

QString Tr(const char* Text) {
    return QCoreApplication::translate("LX751Dialogs", Text);
}

// In test mode the folder is kept for LastDialogFolder, and an empty queue gives an empty name, as
// a cancel would.
QString RunFileDialog(QWidget* Parent, const QString& Title, QFileDialog::AcceptMode Mode,
                      const QString& Folder) {
    if (Test().On) {
        Test().Folder = Folder;
        return Test().FileNames.isEmpty() ? QString() : Test().FileNames.dequeue();
    }
    QFileDialog dlg(Parent, Title, Folder);
    dlg.setAcceptMode(Mode);
    // An open only accepts an existing file; a save accepts any name.
    dlg.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setNameFilter(QString());
    // The translated filter is split on ";;" into its entries, so a translation must keep that
    // separator.
    dlg.setNameFilters(Tr(kFilter).split(QStringLiteral(";;")));
    // The suffix is added when a typed name has none.
    dlg.setDefaultSuffix(QStringLiteral("lx751"));
    // The save dialog asks before it overwrites: QFileDialog does so unless told otherwise.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    // A rejected dialog and an accepted one with nothing selected both give an empty name.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

} // namespace

bool Question(QWidget* Parent, const QString& Text) {
    if (Test().On) {
        Log(Text);
        // An empty queue counts as No; the short-circuit means a dequeue happens only when an
        // answer is queued.
        return !Test().Answers.isEmpty() && Test().Answers.dequeue();
    }
    QMessageBox box(QMessageBox::Question, LX751Caption(), Text, QMessageBox::Yes | QMessageBox::No, Parent);
    MakeRoomForTitle(box);
    return box.exec() == QMessageBox::Yes;
}

// Returns the box unshown, for the caller to run or inspect.
std::unique_ptr<QMessageBox> CreateSaveQuestion(QWidget* Parent, const QString& Text, const QString& Detail) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Question, LX751Caption(), Text,
                                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box->setInformativeText(Detail);
    // The words of the question itself with their access keys, whatever the toolkit's translation
    // calls these buttons.
    box->button(QMessageBox::Save)->setText(QCoreApplication::translate("LX751Dialogs", "&Opslaan"));
    box->button(QMessageBox::Discard)->setText(QCoreApplication::translate("LX751Dialogs", "&Niet opslaan"));
    box->button(QMessageBox::Cancel)->setText(QCoreApplication::translate("LX751Dialogs", "&Annuleren"));
    // Enter chooses Save and Escape chooses Cancel.
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    MakeRoomForTitle(*box);
    return box;
}

TSaveAnswer AskToSave(QWidget* Parent, const QString& Text, const QString& Detail) {
    if (Test().On) {
        // The log holds the text and the detail on two lines, the same two parts the real box
        // shows.
        Log(Text + QLatin1Char('\n') + Detail);
        return Test().SaveAnswers.isEmpty() ? TSaveAnswer::Cancel : Test().SaveAnswers.dequeue();
    }
    const std::unique_ptr<QMessageBox> box = CreateSaveQuestion(Parent, Text, Detail);
    // Any other result, such as closing the box from its title bar, counts as Cancel.
    switch (box->exec()) {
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

// The whole state is replaced, so earlier queues, the log, the folder and the observer are all
// dropped, whether test mode goes on or off.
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

void SetMessageObserver(std::function<void(const QString&)> Observer) {
    Test().Observer = std::move(Observer);
}

// The swap leaves an empty list in the state, so each message is returned once.
QStringList TakeMessages() {
    QStringList out;
    out.swap(Test().Messages);
    return out;
}

} // namespace LX751Dialogs
