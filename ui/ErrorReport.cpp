/*
 * Turns exceptions into message boxes: ShowDefaultErrorReport words the error, and notify reports
 * whatever escapes event delivery.
 */
#include "ErrorReport.h"

#include "Dialogs.h"
#include "ErrorText.h"

#include <stdexcept>

void ShowDefaultErrorReport(QWidget* Parent, const std::exception_ptr& Error) {
    QString text;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        text = ErrorText(e);
    } catch (...) {
        text = QCoreApplication::translate("ErrorText", "Onbekende fout");
    }
    LX751Dialogs::Error(Parent, text);
}

TLX751Application::TLX751Application(int& argc, char** argv) : QApplication(argc, argv) {}

// An escaped exception is reported over the active window, and the event counts as handled.
bool TLX751Application::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowDefaultErrorReport(activeWindow(), std::current_exception());
        return true;
    }
}
