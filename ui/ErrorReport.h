// The program's default error report: an exception that reaches an event handler ends that
// handler, is shown as a message box with its text, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <utility>

class QWidget;

// Shows the exception now being handled (call from a catch block), a model failure worded in the
// window's language.
void ShowDefaultErrorReport(QWidget* Parent, const std::exception_ptr& Error);

// Runs a handler under the default error report. Every action and widget handler of the windows
// is connected through this, so no exception crosses the Qt event loop.
template <typename F> void Guarded(QWidget* Parent, F&& Handler) {
    try {
        std::forward<F>(Handler)();
    } catch (...) {
        ShowDefaultErrorReport(Parent, std::current_exception());
    }
}

// The application object: a backstop for anything that escapes an event outside those handlers.
class TLX751Application : public QApplication {
  public:
    TLX751Application(int& argc, char** argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};
