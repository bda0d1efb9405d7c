// The main window: schema list, schema editor, chart / step table, device commands and status.
// TMainForm binds the widgets to the open program (TProgramDocument: schemas, file, undo history,
// modified state); the editor binding (MainEditor.cpp), the views (MainViews.cpp), the device side
// (MainDevice.cpp), the files and the window's caption (MainFile.cpp) live in their own files.
#pragma once

#include "LightSchemas.h"
#include "ProgramDocument.h"
#include "SchemaCommands.h"
#include "Settings.h"
#include "UploadPlan.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QDateEdit;
class QKeyEvent;
class QAbstractButton;
class QLabel;
class QLineSeries;
class QMenu;
class QTableView;
class QTimer;
class QUndoStack;
class TDayPlayer;
class TDimmerSession;
struct TDialogueOutcome;
enum class TDialogueKind : uint8_t;
class THidController;
class TLightSettingsClass;
class TManualForm;
class TStepTableModel;
class TAboutForm;

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // The window's client size at 96 dpi, as designed.
    static constexpr QSize kDesignSize{1157, 861};
    // A schema name's length in characters (code points), as the dimmer shows it.
    static constexpr int kNameLength = 7;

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

    // The remembered settings (geometry, last folder, recent files, program options).
    TLX751Settings& Settings() { return fSettings; }

    // Read-only views for tests and the benchmark.
    Ui::TMainForm& Form() { return *ui; }
    TProgramDocument& Document() { return *fDocument; }
    TLightSchemasClass& LightSchemas() { return fDocument->Schemas(); }
    int32_t EditedSchema() const { return fEditedSchema; }
    QMenu* MainPopupMenu() const { return fMainPopupMenu; }
    QMenu* RecentFilesMenu() const { return fRecentMenu; }
    QUndoStack* UndoStack() const { return fDocument->UndoStack(); }
    // The open program file; empty when the program has not been opened or saved yet.
    QString FileName() const { return fDocument->FileName(); }
    // Edits since the program was opened, saved or started, committed or still in the editor.
    bool HasUnsavedChanges() const;
    QLineSeries* Series(int32_t Lamp) const { return fSeries[static_cast<size_t>(Lamp)]; }
    // Where the popup menu went last, in screen coordinates.
    QPoint LastPopupPos() const { return fLastPopupPos; }
    // How often the window looks for a dimmer it may not open (tests shorten it).
    void SetAccessCheckIntervalMs(int Ms);

    // The computer's local date and time, for the "nu" line and the clock sent to the dimmer.
    // Tests set a clock of their own; the line is placed at once by the new clock.
    using TClock = std::function<QDateTime()>;
    void SetClock(TClock Now);
    // Moves the "nu" line to the clock's minute; runs at every new minute of the clock.
    QTimer* NowLineTimer() const { return fNowTimer; }
    // The steps of the shown schema and how they play, as the chart, the table, the budget and the
    // notice show them: the editor's values while it is edited, the stored schema otherwise.
    const TSlotPlay& ShownPlay() const { return fShown; }
    QLineSeries* PlayedSeries(int32_t Lamp) const { return fPlayedSeries[static_cast<size_t>(Lamp)]; }
    // The live redraw of the views while the editor is edited comes at most this often (tests 0).
    void SetLiveRedrawIntervalMs(int Ms) { fLiveIntervalMs = Ms; }
    // "Stappen: best passend" is chosen.
    bool StepsBestFit() const;
    // The line in the status bar that says what the last send sent.
    QLabel* SendSummary() const { return fSendSummary; }
    // The player behind "Dag afspelen" (tests give it their own clock), and its durations.
    TDayPlayer& DayPlayer();
    // The dimmer session the window drives (tests shorten its claim watch).
    TDimmerSession& Session() { return *fSession; }
    QMenu* PlayDayMenu() const { return fPlayMenu; }
    // The step table `sgModeTable`, below the chart and hidden until "Tabel verversen". It is made
    // on first use, a view of the shown schema's steps.
    QTableView* ModeTable();

    // A living program (MainNature.cpp): "Natuur...", the shown day, the nightly send.
    // Runs a command (systemctl) and says why it failed; tests give their own.
    using TCommandRunner =
        std::function<bool(const QString& Program, const QStringList& Arguments, QString& Error)>;
    void SetCommandRunner(TCommandRunner Runner);
    QDateEdit* DayEdit() const; // the day the chart, the table and the notice show
    QAction* NatureAction() const;
    QAction* NightlyAction() const;
    // The copy of the program the nightly job sends (~/.local/share/lx751/program.lx751).
    static QString NightlyProgramPath();

  protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // Window and editor (frmLX751Main.cpp, MainEditor.cpp)
    void FormCreate();
    void FormDestroy();
    bool FormCloseQuery();
    // True when the program may be closed or replaced: nothing unsaved, or the user saved it or
    // chose to lose it in answer to `Question`.
    bool MayLeaveProgram(const QString& Question);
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
    void EditorTouched();
    void UpdateUndoActions();
    void actAboutExecute();
    void Commit();
    void GetLightParametersFromUI(TLightSettingsClass& L);
    void SetLightParametersOnUI(const TLightSettingsClass& L);
    void BuildPopupMenu();
    bool IsUndoKey(const QKeyEvent* Event) const; // a shortcut of undo or redo
    // The frame's size around the client; where `Needed` and it is not known yet, a title bar.
    QSize FrameSize(bool Needed) const;
    void ConnectSchemaList();

    // Undo (frmLX751Main.cpp)
    TSchemaState State() const { return fDocument->State(fEditedSchema); }
    // Records the edit just made, named `What`, when the slots differ from `Before`; a rename
    // merges with the keystrokes before it.
    void Record(const TSchemaState& Before, const QString& What);
    void RecordRename(const TSchemaState& Before);
    // The document's schemas changed under the window (open, undo, redo): show them.
    void DocumentChanged(int32_t Show);

    // Files and caption (MainFile.cpp)
    void actFileOpenExecute();
    void actFileSaveExecute();
    void actFileSaveAsExecute();
    void actFileOpenAccept(const QString& FileName);
    void actFileSaveAsAccept(const QString& FileName);
    void OpenRecentFile(const QString& FileName);
    void FillRecentFilesMenu();
    // The open file goes first in the recent files, and its folder is where the dialogs start.
    void RememberFile();
    void UpdateCaption();
    QString DialogFolder() const;

    // Views (MainViews.cpp)
    void SetupChart();
    void SetupTable(QTableView* Table);
    void RecalcPattern(int32_t Schema);
    void RedrawChart(int32_t Schema);
    void RedrawTable(int32_t Schema);
    void DrawChart(const TLightPattern& Pattern);
    void DrawTable(const TModeInfo& Mode);
    void ShowPlayState();
    void ScheduleLiveRedraw();
    void LiveRedraw();
    void UpdateNowLine();

    // Options of the popup menu and the chart (MainOptions.cpp)
    void SetupOptions();
    void StepsOptionChanged();

    // Device side (MainDevice.cpp)
    void CreateSession();
    void LX751Connect(QObject* Sender);
    void LX751Disconnect(QObject* Sender);
    void LX751Busy(QObject* Sender);
    void LX751Idle(QObject* Sender);
    void LX751Succes(QObject* Sender);
    void LX751Failed(QObject* Sender);
    void LX751Progress(QObject* Sender, int32_t Done, int32_t Total);
    void DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome);
    void ShowInUse(bool InUse);
    // The device commands are free: a dimmer held, no dialogue, no other program on it.
    void EnableDeviceCommands();
    void actSendProgramExecute();
    void actSyncDateTimeExecute();
    void actManualExecute();
    enum class TDialogue { None, Send, Clock, ClockOnConnect, Manual, Play };
    void StartDialogue(TDialogue Kind);
    void StartClockSyncOnConnect();
    // "Dag afspelen" (MainPlay.cpp)
    void SetupPlayDay();
    void PlayDay(int Minutes);
    void actPlayDayExecute();
    void ShowPlayAction(bool Playing);
    void ShowSendSummary();
    void ShowAccessProblem();
    // A device command's button gives the focus back to where the user was, unselected.
    void KeepFocusOffDeviceButtons();
    void TrackFocus(QWidget* Now);

    // A living program (MainNature.cpp)
    void SetupNature();
    void actNatureExecute();
    void DayChanged();
    // `Version` (the stored schema or the editor's) as it plays on the shown day: itself when it
    // has no calendar settings.
    TLightSettingsClass& ShownSchema(int32_t Schema, TLightSettingsClass& Version);
    // The program to send: the stored one, or today's when any slot has settings (in `Scratch`).
    TLightSchemasClass& ProgramToSend(TLightSchemasClass& Scratch);
    QDate SentDay() const; // the day of the program last sent; invalid: the stored program
    void MarkNatureSchemas();
    void NightlyTriggered(bool On);
    void RefreshNightlyCopy();
    void SaveNightlyCopy();
    struct TNatureView;
    TNatureView* fNature = nullptr; // a child of the window

    void BindButton(QAbstractButton* Button, QAction* Action);
    template <typename M> void OnTriggered(QAction* Action, M Handler);

    std::unique_ptr<Ui::TMainForm> ui;
    TProgramDocument* fDocument;
    int32_t fEditedSchema = -1;
    std::unique_ptr<THidController> fPendingHidCtl;
    TLX751Settings fSettings;
    QMenu* fMainPopupMenu = nullptr;
    QMenu* fRecentMenu = nullptr;
    std::array<QAction*, 6> fSectionEnds{}; // the separator after each popup section
    std::array<QLineSeries*, 5> fSeries{};
    std::array<QLineSeries*, 5> fPlayedSeries{};
    QTableView* fModeTable = nullptr;      // see ModeTable()
    TStepTableModel* fStepModel = nullptr; // its steps
    TSlotPlay fShown;                      // the shown schema's steps and how they play
    QTimer* fLiveTimer = nullptr;          // the next live redraw
    QElapsedTimer fSinceLive;              // since the last live redraw
    int fLiveIntervalMs = 100;
    TClock fNow;
    QTimer* fNowTimer = nullptr;
    QLabel* fSendSummary = nullptr;
    std::unique_ptr<TDimmerSession> fSession;
    QMenu* fPlayMenu = nullptr;
    // The device dialogue this window started last, until the module reports idle.
    TDialogue fDialogue = TDialogue::None;
    int32_t fSentCount = 0;      // what the running send sends
    int32_t fDeviatingCount = 0; // of which do not play as drawn
    bool fSyncWhenIdle = false;  // a dimmer came: set its clock once no dialogue runs
    QDateTime fClockSent;        // the time the clock dialogue sends
    QPoint fLastPopupPos;
    QTimer* fAccessCheck = nullptr;
    bool fRefreshingList = false; // the program sets the list's row: no lbSchemasClick
    bool fSettingEditor = false;  // the program fills the editor: no edit of the user's
    bool fEditorTouched = false;  // the user changed the editor since it was filled or committed
    int fRowAtPress = -1;         // the list's current row when the mouse went down on it
    int fNameRun = 0;             // typing runs of the name box, so one run is one undo step
    QPointer<QWidget> fLastFocus; // the last focused control outside the device buttons
};

// The program's main window while it exists.
extern TMainForm* MainForm;
