// Shared fixture of the GUI tests: the real main window on a simulated dimmer, driven through its
// controls as a person drives it. The controls are found by their names, as the form gives them;
// where a test needs a seam (a clock, a shorter time-out) or reads the program the window edits,
// it finds the window's controller or document by its type.
#pragma once

#include "Controls.h"
#include "DeviceController.h"
#include "Dialogs.h"
#include "FileController.h"
#include "ProgramChart.h"
#include "ProgramDocument.h"
#include "ProgramFile.h"
#include "ProgramViews.h"
#include "Settings.h"
#include "SimulatedController.h"
#include "WallClock.h"
#include "dmLX751.h"
#include "frmLX751Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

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

// The main window's controls by the names the form gives them.
// clang-format off
#define LX751_MAIN_CONTROLS(X) \
    X(QLineEdit, edSchemaName) \
    X(QListWidget, lbSchemas) \
    X(QWidget, pnlSchema) \
    X(TChartView, tcModeChart) \
    X(TTimeEdit, teStartDay) \
    X(TTimeEdit, teStartEvening) \
    X(TTimeEdit, teStartNight) \
    X(QSpinBox, nbIntervalL1) \
    X(QSpinBox, nbIntervalL2) \
    X(QSpinBox, nbIntervalL3) \
    X(QSpinBox, nbIntervalL4) \
    X(QSpinBox, nbIntervalL5) \
    X(QSpinBox, nbIntervalDuration) \
    X(QSpinBox, nbPeakL1) \
    X(QSpinBox, nbPeakL2) \
    X(QSpinBox, nbPeakL3) \
    X(QSpinBox, nbPeakL4) \
    X(QSpinBox, nbPeakL5) \
    X(QSpinBox, nbPeakDuration) \
    X(QSpinBox, nbEveningL1) \
    X(QSpinBox, nbEveningL2) \
    X(QSpinBox, nbEveningL3) \
    X(QSpinBox, nbeveningL4) \
    X(QSpinBox, nbEveningL5) \
    X(QSpinBox, nbNightL1) \
    X(QSpinBox, nbNightL2) \
    X(QSpinBox, nbNightL3) \
    X(QSpinBox, nbNightL4) \
    X(QSpinBox, nbNightL5) \
    X(QSpinBox, nbRateOfChange) \
    X(QCheckBox, chkPlayed) \
    X(TWrapLabel, lbStepBudget) \
    X(TWrapLabel, lbPlayNotice) \
    X(QToolButton, btnPlayDay) \
    X(QLabel, lbLX751Connect) \
    X(TShape, shpLX751Indicator) \
    X(QLabel, lbSuccesFailure) \
    X(QProgressBar, pbUpload) \
    X(TSplitButton, btnHamburger) \
    X(QPushButton, btnSendProgram) \
    X(QPushButton, btnSyncDateTime) \
    X(QPushButton, Button1) \
    X(QAction, actFileOpen) \
    X(QAction, actFileSave) \
    X(QAction, actFileSaveAs) \
    X(QAction, actFileExit) \
    X(QAction, actUndo) \
    X(QAction, actRedo) \
    X(QAction, actShowProgram) \
    X(QAction, actShowTable) \
    X(QAction, actSendProgram) \
    X(QAction, actAddMode) \
    X(QAction, actMoveModeUp) \
    X(QAction, actMoveModeDown) \
    X(QAction, actDeleteMode) \
    X(QAction, actResetMode) \
    X(QAction, actSyncDateTime) \
    X(QAction, actManual) \
    X(QAction, actAbout) \
    X(QAction, actPlayDay) \
    X(QAction, actStepsAsDesigned) \
    X(QAction, actStepsBestFit) \
    X(QAction, actSyncClockOnConnect)
// clang-format on

struct TMainControls {
#define LX751_DECLARE(Type, Name) Type* Name = nullptr;
    LX751_MAIN_CONTROLS(LX751_DECLARE)
#undef LX751_DECLARE
    explicit TMainControls(QWidget* Window) {
#define LX751_FIND(Type, Name) Name = Find<Type>(Window, #Name);
        LX751_MAIN_CONTROLS(LX751_FIND)
#undef LX751_FIND
    }
    template <typename T> static T* Find(QWidget* Window, const char* Name) {
        T* found = Window->findChild<T*>(QString::fromLatin1(Name));
        if (found == nullptr) throw std::logic_error(std::string("the window has no ") + Name);
        return found;
    }
};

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
        Controls = std::make_unique<TMainControls>(Form.get());
        U = Controls.get();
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

    // The window's controller or document of type C.
    template <typename C> C& Controller() const {
        C* found = Form->findChild<C*>();
        if (found == nullptr) throw std::logic_error("the window has no such controller");
        return *found;
    }
    // The program the window edits, as stored.
    TProgramDocument& Doc() const { return Controller<TProgramDocument>(); }
    const TLightSchemasClass& Schemas() const { return Doc().Schemas(); }
    // A stored schema with its pattern and steps built, as the views build it.
    TLightSettingsClass Built(int32_t Slot) const {
        TLightSettingsClass s = *Schemas().LightSchema(Slot);
        s.BuildModeInfo();
        return s;
    }
    // The slot the editor shows: the list's current row (-1 with an empty list).
    int32_t CurrentRow() const { return U->lbSchemas->currentRow(); }
    // Opens `Program` as a user opens a file (a file of the test's own).
    void OpenProgram(const TLightSchemasClass& Program);

    // The chart's lines: the pattern of lamp `Lamp` (0..4), and what the dimmer plays of it.
    QLineSeries* Series(int32_t Lamp) const {
        return qobject_cast<QLineSeries*>(U->tcModeChart->chart()->series().at(Lamp));
    }
    QLineSeries* PlayedSeries(int32_t Lamp) const { return Series(LAMPCOUNT + Lamp); }
    // The step table (made on first use, as the window makes it).
    QTableView* ModeTable() const { return Controller<TProgramViews>().ModeTable(); }
    // A menu or another object the window makes in code, by name.
    template <typename T = QMenu> T* Named(const char* Name) const {
        return TMainControls::Find<T>(Form.get(), Name);
    }
    QLabel* SendSummary() const { return Named<QLabel>("lbSendSummary"); }

    // The step table as it shows: its rows and a cell's text.
    int TableRows() const { return ModeTable()->model()->rowCount(); }
    QString TableText(int Row, int Column) const {
        return ModeTable()->model()->index(Row, Column).data().toString();
    }

    QStringList ListItems() const {
        QStringList out;
        for (int i = 0; i < U->lbSchemas->count(); ++i)
            out << U->lbSchemas->item(i)->text();
        return out;
    }

    std::unique_ptr<TMainForm> Form;
    TSimulatedController* Sim = nullptr;
    std::unique_ptr<TMainControls> Controls;
    TMainControls* U = nullptr;
    QTemporaryDir ProgramDir; // the files OpenProgram writes
};

inline void TMainFormTest::OpenProgram(const TLightSchemasClass& Program) {
    static int count = 0;
    const QString path = ProgramDir.filePath(QStringLiteral("program%1.lx751").arg(++count));
    SaveLightProgramFile(Program, path.toStdString());
    LX751Dialogs::SetNextFileName(path);
    U->actFileOpen->trigger();
    ASSERT_EQ(Doc().FileName(), path);
}
