#include "frmLX751Main.h"

#include "Controls.h"
#include "DayView.h"
#include "DeviceController.h"
#include "Dialogs.h"
#include "EditorBinding.h"
#include "ErrorReport.h"
#include "FileController.h"
#include "HidController.h"
#include "LampsDialog.h"
#include "Language.h"
#include "LightSchemas.h"
#include "NatureDialog.h"
#include "ProgramChart.h"
#include "ProgramDocument.h"
#include "ProgramViews.h"
#include "SchemaList.h"
#include "Settings.h"
#include "WallClock.h"
#include "WindowBars.h"
#include "YearPicture.h"
#include "frmAbout.h"
#include "frmGuide.h"
#include "frmManual.h"
#include "ui_frmLX751Main.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(std::unique_ptr<THidController> HidCtl, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TMainForm>()), fPendingHidCtl(std::move(HidCtl)),
      fSettings(std::make_unique<TLX751Settings>()) {
    InitLX751Resources();
    ui->setupUi(this);
    setWindowIcon(LX751Icon());
    MainForm = this;

    fClock = new TWallClock(this);
    fDocument = new TProgramDocument(this);
    fEditor = new TEditorBinding(ui->pnlEditor, ui->edSchemaName, this);
    fList = new TSchemaList(ui->lbSchemas, this);
    fViews = new TProgramViews({ui->tcModeChart, ui->chkPlayed, ui->lbStepBudget, ui->lbPlayNotice,
                                ui->actStepsAsDesigned, ui->actStepsBestFit},
                               *fClock, *fSettings, this);
    fFile = new TFileController(
        *fDocument, *fSettings, this, [this] { Commit(); }, [this] { return fEditor->Touched(); });

    // Buttons only point to actions, so captions and enabled states show everywhere alike.
    BindButton(ui->btnFileOpen, ui->actFileOpen);
    BindButton(ui->btnFileSaveAs, ui->actFileSaveAs);
    BindButton(ui->btnMoveModeUp, ui->actMoveModeUp);
    BindButton(ui->btnMoveModeDown, ui->actMoveModeDown);
    BindButton(ui->btnAddMode, ui->actAddMode);
    BindButton(ui->btnResetMode, ui->actResetMode);
    BindButton(ui->btnDeleteMode, ui->actDeleteMode);
    BindButton(ui->Button1, ui->actManual);
    BindButton(ui->btnSendProgram, ui->actSendProgram);
    BindButton(ui->btnSyncDateTime, ui->actSyncDateTime);
    BindButton(ui->btnShowProgram, ui->actShowProgram);
    BindButton(ui->btnShowTable, ui->actShowTable);
    // The platform's keys, and Ctrl+Y besides for redo wherever the platform's is another.
    ui->actFileOpen->setShortcuts(QKeySequence::Open);
    ui->actFileSave->setShortcuts(QKeySequence::Save);
    ui->actFileSaveAs->setShortcuts(
        WindowBars::StandardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    ui->actFileExit->setShortcuts(
        WindowBars::StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    ui->actUndo->setShortcuts(QKeySequence::Undo);
    QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redo.contains(key)) redo << key;
    ui->actRedo->setShortcuts(redo);
    // Actions live on the window so their shortcuts work without a menu.
    addActions({ui->actFileOpen, ui->actFileSave, ui->actFileSaveAs, ui->actFileExit, ui->actUndo,
                ui->actRedo, ui->actShowProgram, ui->actShowTable, ui->actSendProgram, ui->actAddMode,
                ui->actMoveModeUp, ui->actMoveModeDown, ui->actDeleteMode, ui->actResetMode,
                ui->actSyncDateTime, ui->actManual, ui->actAbout});

    OnTriggered(ui->actFileOpen, [this] {
        if (const QString name = fFile->AskFileToOpen(); !name.isEmpty()) actFileOpenAccept(name);
    });
    OnTriggered(ui->actFileSave, [this] { fFile->Save(); });
    OnTriggered(ui->actFileSaveAs, [this] {
        if (const QString name = fFile->AskFileToSave(); !name.isEmpty()) actFileSaveAsAccept(name);
    });
    connect(ui->actFileExit, &QAction::triggered, this, &QWidget::close);
    OnTriggered(ui->actUndo, &TMainForm::actUndoExecute);
    OnTriggered(ui->actRedo, &TMainForm::actRedoExecute);
    OnTriggered(ui->actShowProgram, &TMainForm::actShowProgramExecute);
    OnTriggered(ui->actShowTable, &TMainForm::actShowTableExecute);
    OnTriggered(ui->actSendProgram, &TMainForm::actSendProgramExecute);
    OnTriggered(ui->actAddMode, &TMainForm::actAddModeExecute);
    OnTriggered(ui->actMoveModeUp, &TMainForm::actMoveModeUpExecute);
    OnTriggered(ui->actMoveModeDown, &TMainForm::actMoveModeDownExecute);
    OnTriggered(ui->actDeleteMode, &TMainForm::actDeleteModeExecute);
    OnTriggered(ui->actResetMode, &TMainForm::actResetModeExecute);
    OnTriggered(ui->actSyncDateTime, &TMainForm::actSyncDateTimeExecute);
    OnTriggered(ui->actManual, &TMainForm::actManualExecute);
    OnTriggered(ui->actAbout, &TMainForm::actAboutExecute);

    connect(fDocument->UndoStack(), &QUndoStack::canUndoChanged, this, &TMainForm::UpdateUndoActions);
    connect(fDocument->UndoStack(), &QUndoStack::canRedoChanged, this, &TMainForm::UpdateUndoActions);
    connect(fDocument, &TProgramDocument::changed, this, &TMainForm::RefreshSchemaListbox);
    // Edits in the editor that are not committed yet can be undone too, and the chart and the
    // table follow them live, without committing.
    fEditor->RouteUndoKeys(ui->actUndo, ui->actRedo);
    connect(fEditor, &TEditorBinding::touchedChanged, this, &TMainForm::UpdateUndoActions);
    connect(fEditor, &TEditorBinding::edited, this, [this] {
        if (fEditedSchema >= 0) fViews->ScheduleLiveRedraw();
    });
    auto liveRedraw = [this] { Guarded(this, [this] { LiveRedraw(); }); };
    connect(fViews, &TProgramViews::liveRedrawDue, this, liveRedraw);
    connect(fViews, &TProgramViews::stepsChanged, this, liveRedraw);

    BuildPopupMenu();
    ui->btnHamburger->setMenu(fMainPopupMenu);
    connect(ui->btnHamburger, &QToolButton::clicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    connect(ui->btnHamburger, &TSplitButton::DropDownClicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    ui->btnHamburger->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->btnHamburger, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { fMainPopupMenu->popup(ui->btnHamburger->mapToGlobal(p)); });

    connect(fList, &TSchemaList::chosen, this, [this] { Guarded(this, [this] { lbSchemasClick(); }); });
    connect(ui->edSchemaName, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { edSchemaNameChange(); }); });
    // Leaving the name box ends a typing run: the next one is its own undo step.
    connect(ui->edSchemaName, &QLineEdit::editingFinished, fDocument, &TProgramDocument::EndNameRun);

    AddToPopupMenu(TPopupSection::Options, fViews->StepsMenu()->menuAction());
    AddToPopupMenu(TPopupSection::Options, ui->actSyncClockOnConnect);
    SetupNature();
    FormCreate();
    BuildBars();
}

TMainForm::~TMainForm() {
    // The base classes take the controls down after this part of the window is gone; what they
    // signal then (focus moves, editing ends) must not reach its handlers.
    disconnect(qApp, nullptr, this, nullptr);
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    FormDestroy();
    if (MainForm == this) MainForm = nullptr;
}

template <typename F> void TMainForm::OnTriggered(QAction* Action, F Handler) {
    connect(Action, &QAction::triggered, this, [this, Handler] {
        Guarded(this, [this, &Handler] {
            if constexpr (std::is_member_function_pointer_v<F>)
                (this->*Handler)();
            else
                Handler();
        });
    });
}

void TMainForm::BindButton(QAbstractButton* Button, QAction* Action) {
    auto sync = [Button, Action] {
        Button->setText(Action->text());
        Button->setEnabled(Action->isEnabled());
    };
    sync();
    connect(Action, &QAction::changed, Button, sync);
    connect(Button, &QAbstractButton::clicked, Action, [Action] { Action->trigger(); });
}

void TMainForm::BuildPopupMenu() {
    fMainPopupMenu = new QMenu(this);
    fMainPopupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    // Each section ends in a separator; later entries go in before it. The menu hides the
    // separators of empty sections.
    auto endSection = [this](TPopupSection s) {
        fSectionEnds[static_cast<size_t>(s)] = fMainPopupMenu->addSeparator();
    };
    fMainPopupMenu->addAction(ui->actFileOpen);
    fMainPopupMenu->addMenu(fFile->RecentFilesMenu());
    fMainPopupMenu->addAction(ui->actFileSave);
    fMainPopupMenu->addAction(ui->actFileSaveAs);
    endSection(TPopupSection::File);
    fMainPopupMenu->addActions({ui->actUndo, ui->actRedo});
    endSection(TPopupSection::Edit);
    QMenu* schema = fMainPopupMenu->addMenu(tr("&Schema"));
    schema->addActions(
        {ui->actAddMode, ui->actMoveModeUp, ui->actMoveModeDown, ui->actResetMode, ui->actDeleteMode});
    schema->addSeparator();
    schema->addActions({ui->actShowProgram, ui->actShowTable});
    endSection(TPopupSection::Schema);
    fMainPopupMenu->addAction(ui->actSyncDateTime);
    fMainPopupMenu->addAction(ui->actSendProgram);
    endSection(TPopupSection::Device);
    endSection(TPopupSection::Options);
    fMainPopupMenu->addMenu(CreateLanguageMenu(this));
    fMainPopupMenu->addAction(TGuideForm::CreateAction(this));
    fMainPopupMenu->addAction(ui->actAbout);
    fMainPopupMenu->addAction(ui->actFileExit);
    fSectionEnds[static_cast<size_t>(TPopupSection::Program)] = nullptr; // the end of the menu
}

void TMainForm::BuildBars() {
    // The menu bar carries the actions of the popup menu, by subject; both stay. The titles' access
    // keys are letters no button of the window uses, in either language; "Bestand" and "Beeld" have
    // none left (F10 reaches them).
    auto* lamps = findChild<QAction*>(QStringLiteral("actLamps"));
    auto* guide = findChild<QAction*>(QStringLiteral("actGuide"));
    auto* language = findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    WindowBars::BuildMenuBar(
        this, {{QT_TRANSLATE_NOOP("TMainForm", "Bestand"),
                "FileMenu",
                {ui->actFileOpen, fFile->RecentFilesMenu()->menuAction(), ui->actFileSave, ui->actFileSaveAs,
                 nullptr, ui->actFileExit}},
               {QT_TRANSLATE_NOOP("TMainForm", "Bewe&rken"), "EditMenu", {ui->actUndo, ui->actRedo}},
               {QT_TRANSLATE_NOOP("TMainForm", "S&chema"),
                "SchemaMenu",
                {ui->actAddMode, ui->actMoveModeUp, ui->actMoveModeDown, ui->actResetMode, ui->actDeleteMode,
                 nullptr, fNature, lamps, fDayView->YearAction()}},
               {QT_TRANSLATE_NOOP("TMainForm", "&LX751"),
                "DeviceMenu",
                {ui->actSendProgram, ui->actSyncDateTime, ui->actManual, ui->actPlayDay, nullptr,
                 ui->actSyncClockOnConnect, fFile->NightlyAction()}},
               {QT_TRANSLATE_NOOP("TMainForm", "Beeld"),
                "ViewMenu",
                {ui->actShowProgram, ui->actShowTable, nullptr, fViews->ShowPlayedAction(),
                 fViews->StepsMenu()->menuAction()}},
               {QT_TRANSLATE_NOOP("TMainForm", "Hel&p"),
                "HelpMenu",
                {guide, language->menuAction(), nullptr, ui->actAbout}}});
    WindowBars::BuildDeviceToolBar(this, ui->pnlDevice);
    // Laid out at the design size now, so a window shown at that size is laid out once.
    TWrapLabel::SettleAll(this);
}

void TMainForm::AddToPopupMenu(TPopupSection Section, QAction* Action) {
    fMainPopupMenu->insertAction(fSectionEnds[static_cast<size_t>(Section)], Action);
    addAction(Action);
}

void TMainForm::SetupNature() {
    fNature = new QAction(tr("Nat&uur..."), this);
    fNature->setObjectName(QStringLiteral("actNature"));
    fNature->setToolTip(tr("Het schema de zon, de maan of een gewenning laten volgen"));
    OnTriggered(fNature, &TMainForm::actNatureExecute);
    AddToPopupMenu(TPopupSection::Schema, fNature);
    // The lamps belong to the program, not to a schema: one entry beside "Natuur...".
    auto* lamps = new QAction(tr("&Lampen..."), this);
    lamps->setObjectName(QStringLiteral("actLamps"));
    lamps->setToolTip(tr("Het vermogen en het licht van de lampen en de prijs van een kWh"));
    OnTriggered(lamps, &TMainForm::actLampsExecute);
    AddToPopupMenu(TPopupSection::Schema, lamps);
    // Below the rate of change: a setting of the schema like the editor's.
    auto* button = new QPushButton(ui->pnlEditor);
    button->setObjectName(QStringLiteral("btnNature"));
    ui->layEditor->addWidget(button, 5, 8, 1, 2);
    BindButton(button, fNature);

    // Beside the name: which schema and which day the editor and the chart show.
    fDayView = new TDayView(*fDocument, *fClock, ui->pnlEditor, ui->layTop, ui->layTop->count(), this);
    // The editor's values as they are, on the new day; nothing is committed.
    fViews->SetShownDate(fDayView->ShownDate());
    connect(fDayView, &TDayView::dayChanged, this, [this] {
        Guarded(this, [this] {
            fViews->SetShownDate(fDayView->ShownDate());
            LiveRedraw();
        });
    });
    // Ctrl+Z in the date box undoes the last edit of the program, as everywhere in the window.
    fEditor->RouteUndoKeysOf(findChild<QDateEdit*>(QStringLiteral("deDay")));
    // "Jaar...": the edited schema's year, as the window shows its steps; a day clicked there
    // becomes the shown day.
    auto* year = new TYearView(this);
    connect(fDayView, &TDayView::yearRequested, this, [this, year] {
        Guarded(this, [this, year] {
            if (fEditedSchema < 0) return;
            Commit();
            year->Show(*fDocument->Schemas().LightSchema(fEditedSchema), fDocument->Schemas().Lamps(),
                       fDayView->ShownDate().year(), fViews->StepsBestFit());
        });
    });
    connect(year, &TYearView::dayChosen, fDayView, &TDayView::SetDay);
    AddToPopupMenu(TPopupSection::Options, fFile->NightlyAction());
}

void TMainForm::FormCreate() {
    fDevice = new TDeviceController(std::move(fPendingHidCtl),
                                    {ui->lbLX751Connect,
                                     ui->shpLX751Indicator,
                                     ui->lbSuccesFailure,
                                     ui->pbUpload,
                                     ui->actSendProgram,
                                     ui->actSyncDateTime,
                                     ui->actManual,
                                     ui->actPlayDay,
                                     ui->actSyncClockOnConnect,
                                     ui->btnPlayDay,
                                     {ui->btnSendProgram, ui->btnSyncDateTime, ui->Button1},
                                     ui->lbSchemas},
                                    *fClock, *fSettings, this);
    AddToPopupMenu(TPopupSection::Device, ui->actPlayDay);
    connect(fDevice, &TDeviceController::playRequested, this,
            [this](int Minutes) { Guarded(this, [&] { PlayDay(Minutes); }); });
    connect(fDevice, &TDeviceController::playPosition, ui->tcModeChart, &TChartView::SetPlayCursor);
    // The new program's one schema. (The list and the editor start empty; emptying them first
    // would disable the whole editor only to enable it again.)
    RefreshSchemaListbox(0);
}

void TMainForm::FormDestroy() {
    // The dimmer goes first (a play still running stops before its module goes), then the
    // controllers, while the controls they point to are still there.
    delete fDevice;
    fDevice = nullptr;
    delete fFile;
    delete fDayView;
    delete fViews;
    delete fList;
    delete fEditor;
}

bool TMainForm::FormCloseQuery() {
    // Asked only with unsaved changes, and as a question to save them: a box that asks "quit?"
    // cannot be answered with "save".
    return fFile->MayLeaveProgram();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool ok = false;
    Guarded(this, [&] { ok = FormCloseQuery(); });
    if (!ok) {
        Event->ignore();
        return;
    }
    fSettings->SetWindowGeometry(saveGeometry());
    fSettings->Sync();
    Event->accept();
}

void TMainForm::PlaceOnScreen() {
    if (restoreGeometry(fSettings->WindowGeometry())) {
        // Remembered on another screen or at another scale it may not fit this one.
        FitOnScreen();
        return;
    }
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(kDesignSize);
        return;
    }
    const QRect avail = screen->availableGeometry();
    const QSize frame = FrameSize(avail.height() < kDesignSize.height() + 40);
    QSize client = kDesignSize.boundedTo(avail.size() - frame);
    // Only a screen smaller than the design needs the minimum (whose layout pass costs start-up
    // time); the layout keeps the window at least that large anyway.
    if (client != kDesignSize) client = client.expandedTo(minimumSizeHint());
    // Laid out before it shows, at the size it gets; at the size it has, it already is (the
    // constructor lays it out at the design size).
    if (size() != client) {
        resize(client);
        TWrapLabel::SettleAll(this);
    }
    const QSize outer = client + frame;
    move(avail.topLeft() + QPoint(std::max(0, (avail.width() - outer.width()) / 2),
                                  std::max(0, (avail.height() - outer.height()) / 2)));
}

QSize TMainForm::FrameSize(bool Needed) const {
    // The frame around the client (title bar, borders) is known once the window has been framed;
    // before that, a usual title bar is assumed where it matters.
    const QSize frame = frameGeometry().size() - size();
    return frame.height() > 0 || !Needed ? frame : QSize(0, 32);
}

void TMainForm::FitOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr)
        screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect avail = screen->availableGeometry();
    const QSize frame = FrameSize(true);
    // Shrunk only where it cannot fit; the layout keeps its minimum, which fits a small laptop.
    resize(size().boundedTo(avail.size() - frame));
    const QSize outer = size() + frame;
    const QPoint at = frameGeometry().topLeft();
    move(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width())),
         std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height())));
}

void TMainForm::btnHamburgerDropDownClick() {
    fMainPopupMenu->popup(ui->btnHamburger->mapToGlobal(QPoint(0, 0)));
}

void TMainForm::RefreshSchemaListbox(int32_t NewIndex) {
    fEditedSchema = NewIndex;
    ui->pnlSchema->setEnabled(NewIndex >= 0);
    // The dimmer holds ten: an eleventh is not offered.
    int32_t named = 0;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass* schema = fDocument->Schemas().LightSchema(i);
        named += schema != nullptr && schema->IsValid() ? 1 : 0;
    }
    ui->actAddMode->setEnabled(named < SCHEMACOUNT);
    if (NewIndex < 0) {
        fList->Clear();
        // Nothing left to edit: edits of a schema that is gone are nothing to undo.
        fEditor->Untouch();
        UpdateSendable();
        return;
    }
    // Selected by the program: the editor, which still shows the previous schema, is not committed.
    fList->Fill(fDocument->Schemas(), NewIndex);
    ShowCurrentSchema();
    UpdateSendable();
}

void TMainForm::ShowCurrentSchema() {
    SetLightParametersOnUI(*fDocument->Schemas().LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::lbSchemasClick() {
    const int32_t row = fList->CurrentRow();
    if (row < 0 || fDocument->Schemas().LightSchema(row) == nullptr) return;
    Commit();
    fEditedSchema = row;
    ShowCurrentSchema();
}

void TMainForm::edSchemaNameChange() {
    if (fEditedSchema < 0) return;
    UpdateSendable();
    const QString name = fEditor->Name();
    if (name.isEmpty()) return;
    // Filled in by the program (a schema shown, an edit undone) it is no edit of its own.
    if (fEditor->Filling())
        fDocument->ShortenName(fEditedSchema, name.toStdString());
    else
        fDocument->Rename(fEditedSchema, name.toStdString());
    fList->SetName(fEditedSchema, name);
}

void TMainForm::UpdateSendable() {
    if (fDevice == nullptr) return;
    const TLightSettingsClass* first = fDocument->Schemas().LightSchema(0);
    fDevice->SetSendable(first != nullptr && first->IsValid() &&
                         (fEditedSchema != 0 || !fEditor->Name().isEmpty()));
}

void TMainForm::GetLightParametersFromUI(TLightSettingsClass& L) {
    fEditor->Read(L);
}

void TMainForm::SetLightParametersOnUI(const TLightSettingsClass& L) {
    fEditor->Show(L);
}

void TMainForm::Commit() {
    if (fEditedSchema < 0) return;
    const int32_t slot = fEditedSchema;
    fDocument->Edit(tr("Schema wijzigen"), slot, [&](TLightSchemasClass& S) {
        GetLightParametersFromUI(*S.LightSchema(slot));
        return slot;
    });
    fEditor->Untouch();
}

void TMainForm::UpdateUndoActions() {
    ui->actUndo->setEnabled(fDocument->UndoStack()->canUndo() || fEditor->Touched());
    ui->actRedo->setEnabled(fDocument->UndoStack()->canRedo());
}

void TMainForm::actUndoExecute() {
    // Edits not yet committed become a step of their own first, so undo takes them back and
    // redo brings them again.
    Commit();
    fDocument->UndoStack()->undo();
}

void TMainForm::actRedoExecute() {
    Commit(); // new edits in the editor end what there was to redo, as any other edit does
    fDocument->UndoStack()->redo();
}

void TMainForm::actAddModeExecute() {
    Commit();
    RefreshSchemaListbox(fDocument->Edit(tr("Schema toevoegen"), fEditedSchema, [](TLightSchemasClass& S) {
        return S.AddNewSchema(tr("nieuw").toStdString());
    }));
}

void TMainForm::actMoveModeUpExecute() {
    Commit();
    const int32_t slot = fEditedSchema;
    RefreshSchemaListbox(fDocument->Edit(tr("Schema verplaatsen"), slot,
                                         [slot](TLightSchemasClass& S) { return S.MoveSchemaUp(slot); }));
}

void TMainForm::actMoveModeDownExecute() {
    Commit();
    const int32_t slot = fEditedSchema;
    RefreshSchemaListbox(fDocument->Edit(tr("Schema verplaatsen"), slot,
                                         [slot](TLightSchemasClass& S) { return S.MoveSchemaDown(slot); }));
}

void TMainForm::actDeleteModeExecute() {
    const int32_t slot = fEditedSchema;
    RefreshSchemaListbox(fDocument->Edit(tr("Schema verwijderen"), slot,
                                         [slot](TLightSchemasClass& S) { return S.DeleteSchema(slot); }));
}

void TMainForm::actResetModeExecute() {
    if (fEditedSchema < 0) return;
    const int32_t slot = fEditedSchema;
    fDocument->Edit(tr("Standaardwaarden"), slot, [slot](TLightSchemasClass& S) {
        S.ResetSchema(slot);
        return slot;
    });
    ShowCurrentSchema();
}

void TMainForm::actShowProgramExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    fViews->ShowChart();
}

void TMainForm::actShowTableExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawTable(fEditedSchema);
    fViews->ShowTable();
}

void TMainForm::RecalcPattern(int32_t Schema) {
    // The stored times in their normal form, as every recalculation leaves them; the views build
    // the schema as the shown day plays it.
    fDocument->Validate(Schema);
    fViews->Recalc(fDayView->ShownDay(Schema, *fDocument->Schemas().LightSchema(Schema)));
    fDayView->ShowDose(fViews->Shown().Mode, fDocument->Schemas().Lamps());
}

void TMainForm::RedrawChart(int32_t) {
    fViews->RedrawChart();
}

void TMainForm::RedrawTable(int32_t) {
    fViews->RedrawTable();
}

void TMainForm::LiveRedraw() {
    if (fEditedSchema < 0) return;
    // A scratch copy takes the editor's values as a commit would; the schema itself, the undo
    // history and the modified marker stay as they are, and no warning box interrupts the typing.
    TLightSettingsClass scratch = *fDocument->Schemas().LightSchema(fEditedSchema);
    GetLightParametersFromUI(scratch);
    fViews->ShowLive(fDayView->ShownDay(fEditedSchema, scratch));
    fDayView->ShowDose(fViews->Shown().Mode, fDocument->Schemas().Lamps());
}

void TMainForm::actNatureExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    const int32_t slot = fEditedSchema;
    const TLightSettingsClass& schema = *fDocument->Schemas().LightSchema(slot);
    TNatureDialog dialog(schema.Nature(), fClock->Now().date(), this);
    dialog.setWindowTitle(tr("Natuur: %1").arg(QString::fromStdString(schema.Name())));
    if (dialog.exec() != QDialog::Accepted) return;
    const TNatureSettings settings = dialog.Settings();
    fDocument->Edit(tr("Natuur"), slot, [&](TLightSchemasClass& S) {
        S.LightSchema(slot)->SetNature(settings);
        return slot;
    });
    RefreshSchemaListbox(slot);
}

void TMainForm::actLampsExecute() {
    Commit();
    TLampsDialog dialog(fDocument->Schemas().Lamps(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const TLampSettings lamps = dialog.Settings();
    fDocument->Edit(tr("Lampen"), fEditedSchema, [&](TLightSchemasClass& S) {
        S.SetLamps(lamps);
        return fEditedSchema;
    });
    // The facts line's kWh and DLI follow the lamps.
    if (fEditedSchema >= 0) LiveRedraw();
}

void TMainForm::SetInterval(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    fEditor->SetLevels(TSchemaSection::Interval, {L1, L2, L3, L4, L5});
}

void TMainForm::SetPeak(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    fEditor->SetLevels(TSchemaSection::Peak, {L1, L2, L3, L4, L5});
}

void TMainForm::SetEvening(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    fEditor->SetLevels(TSchemaSection::Evening, {L1, L2, L3, L4, L5});
}

void TMainForm::SetNight(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    fEditor->SetLevels(TSchemaSection::Night, {L1, L2, L3, L4, L5});
}

void TMainForm::actFileOpenAccept(const QString& FileName) {
    fFile->OpenFile(FileName);
}

void TMainForm::OpenFileAtStart(const QString& FileName) {
    Guarded(this, [&] { actFileOpenAccept(FileName); });
}

void TMainForm::actFileSaveAsAccept(const QString& FileName) {
    fFile->SaveFile(FileName);
}

void TMainForm::actSendProgramExecute() {
    fDevice->PrepareSend();
    // The dimmer gets what the user sees: the editor goes into the current schema first.
    Commit();
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        fDocument->Validate(i);
    TDayView::TDayProgram program = fDayView->ProgramToSend();
    fDevice->Send(std::move(program.Schemas), fViews->StepsBestFit(), program.Day);
}

void TMainForm::actSyncDateTimeExecute() {
    fDevice->SyncClock();
}

void TMainForm::actManualExecute() {
    auto manual = std::make_unique<TManualForm>(this);
    ManualForm = manual.get();
    using TSetRow = void (TMainForm::*)(QObject*, int32_t, int32_t, int32_t, int32_t, int32_t);
    auto toRow = [this](TSetRow Set) {
        return [this, Set](QObject* S, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
            (this->*Set)(S, L1, L2, L3, L4, L5);
        };
    };
    manual->SetOnManualChanged([this](QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        fDevice->ManualChanged({L1, L2, L3, L4, L5});
    });
    manual->SetOnSetInterval(toRow(&TMainForm::SetInterval));
    manual->SetOnSetPeak(toRow(&TMainForm::SetPeak));
    manual->SetOnSetEvening(toRow(&TMainForm::SetEvening));
    manual->SetOnSetNight(toRow(&TMainForm::SetNight));
    // Whatever ends the modal run, the window is freed and manual mode is asked to end.
    struct TCleanup {
        std::unique_ptr<TManualForm>& Form;
        TDeviceController* Device;
        ~TCleanup() {
            Form.reset();
            ManualForm = nullptr;
            Device->StopManual();
        }
    } cleanup{manual, fDevice};
    // The lamps stay as they are: the sliders start at what the schema plays now, and the first
    // step sends that.
    const TLevels now = fViews->PlayedNow();
    manual->SetLevels(now);
    fDevice->ManualChanged(now);
    fDevice->StartManual();
    manual->exec();
}

void TMainForm::PlayDay(int Minutes) {
    // What the views show: the editor's values as they are, with the best fit when it is chosen.
    if (fEditedSchema >= 0) fDevice->Play(fViews->Settled().Mode, Minutes);
}

void TMainForm::actAboutExecute() {
    // Freed when it closes, also when an error ends the modal run.
    std::unique_ptr<TAboutForm> about = std::make_unique<TAboutForm>(this);
    AboutForm = about.get();
    struct TReset {
        ~TReset() { AboutForm = nullptr; }
    } reset;
    about->exec();
}
