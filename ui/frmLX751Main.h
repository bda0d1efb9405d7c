// The main window: schema list, schema editor, chart / step table, device commands and status.
// TMainForm keeps the window's documented names and wires small controllers that own their state:
// the program document (schemas, file, undo history), the editor binding (EditorBinding), the list
// (SchemaList), the views (ProgramViews), the shown day (DayView), the dimmer (DeviceController)
// and the file (FileController). Its handlers hand over to them in a few lines.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

class QAbstractButton;
class QAction;
class QCloseEvent;
class QMenu;
class THidController;
class TDayView;
class TDeviceController;
class TEditorBinding;
class TFileController;
class TLightSettingsClass;
class TLX751Settings;
class TProgramDocument;
class TProgramViews;
class TSchemaList;
class TWallClock;

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // The window's client size at 96 dpi, as designed.
    static constexpr QSize kDesignSize{1157, 861};

    // The window takes the HID controller for its device module: the real one or a simulated one.
    explicit TMainForm(std::unique_ptr<THidController> HidCtl, QWidget* Parent = nullptr);
    ~TMainForm() override;

    void RefreshSchemaListbox(int32_t NewIndex);
    void SetInterval(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetPeak(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetEvening(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);
    void SetNight(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);

    // Size and place for the first show: the remembered geometry, else the design size (or the
    // screen's available size where that is smaller) centred on the window's screen.
    void PlaceOnScreen();
    // Moves the window inside its screen's available area, and shrinks it where it cannot fit.
    void FitOnScreen();
    // Opens a program file as "Bestand openen..." does, its errors shown as usual (lx751 FILE).
    void OpenFileAtStart(const QString& FileName);

    // The popup menu's sections, in menu order. A later entry is one line:
    // AddToPopupMenu(TPopupSection::Options, action).
    enum class TPopupSection { File, Edit, Schema, Device, Options, Program };
    void AddToPopupMenu(TPopupSection Section, QAction* Action);

  protected:
    void closeEvent(QCloseEvent* Event) override;

  private:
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
    void actUndoExecute();
    void actRedoExecute();
    void actAboutExecute();
    void actFileOpenAccept(const QString& FileName);
    void actFileSaveAsAccept(const QString& FileName);
    void actSendProgramExecute();
    void actSyncDateTimeExecute();
    void actManualExecute();
    void actNatureExecute();
    void actLampsExecute();
    void GetLightParametersFromUI(TLightSettingsClass& L);
    void SetLightParametersOnUI(const TLightSettingsClass& L);
    void RecalcPattern(int32_t Schema);
    void RedrawChart(int32_t Schema);
    void RedrawTable(int32_t Schema);

    // The editor goes into the current schema: one undo step when it changed anything.
    void Commit();
    // Shows the current schema: editor, recalculation, both views.
    void ShowCurrentSchema();
    // The views follow the editor's values as they are, without committing them.
    void LiveRedraw();
    // Plays the shown schema's steps in `Minutes` ("Dag afspelen").
    void PlayDay(int Minutes);
    void UpdateUndoActions();
    // The send is offered while the first schema has a name, the one in its box included.
    void UpdateSendable();

    void SetupNature();
    void BuildPopupMenu();
    // The menu bar, the toolbar with the device commands and the LX751 status.
    void BuildBars();
    // Binds a push button to an action: its caption, state and click.
    void BindButton(QAbstractButton* Button, QAction* Action);
    // Runs `Handler` (a member function or a function) under the default error report.
    template <typename F> void OnTriggered(QAction* Action, F Handler);
    // The frame's size around the client; where `Needed` and it is not known yet, a title bar.
    QSize FrameSize(bool Needed) const;

    std::unique_ptr<Ui::TMainForm> ui;
    std::unique_ptr<THidController> fPendingHidCtl; // until FormCreate opens the dimmer session
    std::unique_ptr<TLX751Settings> fSettings;
    TWallClock* fClock;
    TProgramDocument* fDocument;
    TEditorBinding* fEditor;
    TSchemaList* fList;
    TProgramViews* fViews;
    TDayView* fDayView = nullptr;
    TFileController* fFile = nullptr;
    TDeviceController* fDevice = nullptr;
    QAction* fNature = nullptr; // "Natuur..."
    QMenu* fMainPopupMenu = nullptr;
    std::array<QAction*, 6> fSectionEnds{}; // the separator after each popup section
    int32_t fEditedSchema = -1;
};

// The program's main window while it exists.
extern TMainForm* MainForm;
