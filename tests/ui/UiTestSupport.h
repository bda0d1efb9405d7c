// Shared fixture of the GUI tests: the real main window on a simulated dimmer.
#pragma once

#include "Dialogs.h"
#include "ProgramChart.h"
#include "SimulatedController.h"
#include "dmLX751.h"
#include "frmLX751Main.h"
#include "ui_frmLX751Main.h"

#include <QApplication>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>

// Readable QStrings in the messages of failing tests.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A window's caption as the window system gets it: with Qt's modified marker drawn in and
// nothing appended (the platform would append a non-empty application display name).
inline QString ShownTitle(QWidget* Window) {
    Window->winId(); // the platform window exists from here on
    return Window->windowHandle() != nullptr ? Window->windowHandle()->title() : QString();
}

class TMainFormTest : public ::testing::Test {
  protected:
    // The dimmer starts unplugged: tests plug it in when they need it. Nothing is remembered from
    // an earlier test.
    void SetUp() override {
        QSettings().clear();
        Create(false);
    }
    void TearDown() override {
        Form.reset();
        LX751Dialogs::SetTestMode(true);
    }

    void Create(bool Plugged, TDimmerFaults Faults = {}) {
        LX751Dialogs::SetTestMode(true);
        auto ctl = std::make_unique<TSimulatedController>(std::move(Faults), Plugged);
        Sim = ctl.get();
        Form = std::make_unique<TMainForm>(std::move(ctl));
        Form->show();
        // The module's first device check arrives through the event loop.
        QCoreApplication::processEvents();
        U = &Form->Form();
    }

    // Plugs the dimmer in and waits until the window shows it.
    void Plug() {
        Sim->SetDimmerPlugged(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return U->actSendProgram->isEnabled(); }, 30000));
    }

    // Waits for the device dialogue to end (the commands come back or stay off for good). Generous:
    // it returns as soon as the dialogue ends, and an upload under the sanitizers on a loaded
    // machine can take seconds.
    bool WaitFor(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 30000); }

    // Runs `WhileOpen` on the modal window that `Open` brings up, then lets `Open` return.
    static void WithModal(const std::function<void()>& Open, const std::function<void(QWidget*)>& WhileOpen) {
        QTimer::singleShot(0, [WhileOpen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                ADD_FAILURE() << "no modal window is open";
                return;
            }
            WhileOpen(modal);
            // Never leave a test hanging in a modal loop.
            if (QApplication::activeModalWidget() == modal) modal->close();
        });
        Open();
    }

    // A user's click on list position Row.
    void ClickItem(int Row) {
        QListWidgetItem* item = U->lbSchemas->item(Row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(U->lbSchemas->viewport(), Qt::LeftButton, {},
                          U->lbSchemas->visualItemRect(item).center());
    }

    // The step table as it shows: its rows and a cell's text.
    int TableRows() const { return Form->ModeTable()->model()->rowCount(); }
    QString TableText(int Row, int Column) const {
        return Form->ModeTable()->model()->index(Row, Column).data().toString();
    }

    QStringList ListItems() const {
        QStringList out;
        for (int i = 0; i < U->lbSchemas->count(); ++i)
            out << U->lbSchemas->item(i)->text();
        return out;
    }

    std::unique_ptr<TMainForm> Form;
    TSimulatedController* Sim = nullptr;
    Ui::TMainForm* U = nullptr;
};
