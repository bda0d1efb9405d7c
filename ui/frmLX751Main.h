// The main window: schema list, schema editor, chart / step table, device commands and status.
// TMainForm is the coordinator; the editor binding (MainEditor.cpp), the views (MainViews.cpp)
// and the device side (MainDevice.cpp) live in their own files.
#pragma once

#include "LightSchemas.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QAbstractButton;
class QLineSeries;
class QMenu;
class QTimer;
class THidController;
class TLightSettingsClass;
class TManualForm;
class TAboutForm;

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // The window takes the HID controller for its device module: the real one or a simulated one.
    explicit TMainForm(std::unique_ptr<THidController> HidCtl, QWidget* Parent = nullptr);
    ~TMainForm() override;

    void RefreshSchemaListbox(int32_t NewIndex);
    void SetInterval(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetPeak(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetEvening(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetNight(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);

    // Read-only views for tests and the benchmark.
    Ui::TMainForm& Form() { return *ui; }
    TLightSchemasClass& LightSchemas() { return fLightSchemas; }
    int32_t EditedSchema() const { return fEditedSchema; }
    QMenu* MainPopupMenu() const { return fMainPopupMenu; }
    QLineSeries* Series(int32_t Lamp) const { return fSeries[static_cast<size_t>(Lamp)]; }
    // Where the popup menu went last, in screen coordinates.
    QPoint LastPopupPos() const { return fLastPopupPos; }
    // How often the window looks for a dimmer it may not open (tests shorten it).
    void SetAccessCheckIntervalMs(int Ms);

  protected:
    void closeEvent(QCloseEvent* Event) override;

  private:
    // Window and editor (frmLX751Main.cpp, MainEditor.cpp)
    void FormCreate();
    void FormDestroy();
    bool FormCloseQuery();
    void btnHamburgerDropDownClick();
    void lbSchemasClick();
    void edSchemaNameChange();
    void actAddModeExecute();
    void actMoveModeUpExecute();
    void actMoveModeDownExecute();
    void actDeleteModeExecute();
    void actResetModeExecute();
    void actShowProgramExecute();
    void actShowTableExecute();
    void actFileOpenExecute();
    void actFileSaveAsExecute();
    void actFileOpenAccept(const QString& FileName);
    void actFileSaveAsAccept(const QString& FileName);
    void actAboutExecute();
    void Commit();
    void GetLightParametersFromUI(TLightSettingsClass& L);
    void SetLightParametersOnUI(const TLightSettingsClass& L);

    // Views (MainViews.cpp)
    void SetupChart();
    void SetupTable();
    void RecalcPattern(int32_t Schema);
    void RedrawChart(int32_t Schema);
    void RedrawTable(int32_t Schema);

    // Device side (MainDevice.cpp)
    void LX751Connect(QObject* Sender);
    void LX751Disconnect(QObject* Sender);
    void LX751Busy(QObject* Sender);
    void LX751Idle(QObject* Sender);
    void LX751Succes(QObject* Sender);
    void LX751Failed(QObject* Sender);
    void LX751Progress(QObject* Sender, int32_t Done, int32_t Total);
    void actSendProgramExecute();
    void actSyncDateTimeExecute();
    void actManualExecute();
    void ShowAccessProblem();

    void BindButton(QAbstractButton* Button, QAction* Action);
    template <typename M> void OnTriggered(QAction* Action, M Handler);

    std::unique_ptr<Ui::TMainForm> ui;
    TLightSchemasClass fLightSchemas;
    int32_t fEditedSchema = -1;
    std::unique_ptr<THidController> fPendingHidCtl;
    QMenu* fMainPopupMenu = nullptr;
    std::array<QLineSeries*, 5> fSeries{};
    QPoint fLastPopupPos;
    QTimer* fAccessCheck = nullptr;
};

// The program's main window while it exists.
extern TMainForm* MainForm;
