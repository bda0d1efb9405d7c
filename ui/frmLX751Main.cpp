#include "frmLX751Main.h"

#include "Anchors.h"
#include "Dialogs.h"
#include "ErrorReport.h"
#include "HidController.h"
#include "ProgramFile.h"
#include "dmLX751.h"
#include "frmAbout.h"
#include "ui_frmLX751Main.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(std::unique_ptr<THidController> HidCtl, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TMainForm>()), fPendingHidCtl(std::move(HidCtl)) {
    InitLX751Resources();
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/lx751/icon.png")));
    MainForm = this;

    // Designed for a client of 1157 x 861 logical pixels; the panels keep their edges on resize.
    const QSize leftDesign(272, 861), rightDesign(885, 861);
    auto* left = new TAnchors(ui->pnlModes, leftDesign);
    for (QWidget* w : {static_cast<QWidget*>(ui->bvlDevice), static_cast<QWidget*>(ui->lbSuccesFailure),
                       static_cast<QWidget*>(ui->pbUpload), static_cast<QWidget*>(ui->Button1),
                       static_cast<QWidget*>(ui->btnSendProgram), static_cast<QWidget*>(ui->btnSyncDateTime)})
        left->Anchor(w, TAnchors::akLeft | TAnchors::akBottom);
    auto* right = new TAnchors(ui->pnlSchema, rightDesign);
    right->Anchor(ui->btnShowProgram, TAnchors::akTop | TAnchors::akRight);
    right->Anchor(ui->btnShowTable, TAnchors::akTop | TAnchors::akRight);
    const int all = TAnchors::akLeft | TAnchors::akTop | TAnchors::akRight | TAnchors::akBottom;
    right->Anchor(ui->tcModeChart, all);
    right->Anchor(ui->sgModeTable, all);
    resize(1157, 861);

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
    // Actions live on the window so their shortcuts work without a menu.
    addActions({ui->actFileOpen, ui->actFileSaveAs, ui->actFileExit, ui->actShowProgram, ui->actShowTable,
                ui->actSendProgram, ui->actAddMode, ui->actMoveModeUp, ui->actMoveModeDown, ui->actDeleteMode,
                ui->actResetMode, ui->actSyncDateTime, ui->actManual, ui->actAbout});

    OnTriggered(ui->actFileOpen, &TMainForm::actFileOpenExecute);
    OnTriggered(ui->actFileSaveAs, &TMainForm::actFileSaveAsExecute);
    connect(ui->actFileExit, &QAction::triggered, this, &QWidget::close);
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

    fMainPopupMenu = new QMenu(this);
    fMainPopupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    fMainPopupMenu->addAction(ui->actFileOpen);
    fMainPopupMenu->addAction(ui->actFileSaveAs);
    fMainPopupMenu->addSeparator();
    QMenu* schema = fMainPopupMenu->addMenu(QStringLiteral("&Schema"));
    schema->addActions(
        {ui->actAddMode, ui->actMoveModeUp, ui->actMoveModeDown, ui->actResetMode, ui->actDeleteMode});
    schema->addSeparator();
    schema->addActions({ui->actShowProgram, ui->actShowTable});
    fMainPopupMenu->addSeparator();
    fMainPopupMenu->addAction(ui->actSyncDateTime);
    fMainPopupMenu->addAction(ui->actSendProgram);
    fMainPopupMenu->addSeparator();
    fMainPopupMenu->addAction(ui->actAbout);
    fMainPopupMenu->addAction(ui->actFileExit);

    ui->btnHamburger->setMenu(fMainPopupMenu);
    connect(ui->btnHamburger, &QToolButton::clicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    connect(ui->btnHamburger, &TSplitButton::DropDownClicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    ui->btnHamburger->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->btnHamburger, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { fMainPopupMenu->popup(ui->btnHamburger->mapToGlobal(p)); });

    connect(ui->lbSchemas, &QListWidget::itemClicked, this,
            [this] { Guarded(this, [this] { lbSchemasClick(); }); });
    connect(ui->edSchemaName, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { edSchemaNameChange(); }); });

    SetupChart();
    SetupTable();
    FormCreate();
}

TMainForm::~TMainForm() {
    FormDestroy();
    if (MainForm == this) MainForm = nullptr;
}

template <typename M> void TMainForm::OnTriggered(QAction* Action, M Handler) {
    connect(Action, &QAction::triggered, this,
            [this, Handler] { Guarded(this, [this, Handler] { (this->*Handler)(); }); });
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

void TMainForm::FormCreate() {
    ui->lbSchemas->clear();
    RefreshSchemaListbox(-1);
    LX751Module = new TLX751Module(std::move(fPendingHidCtl));
    LX751Module->SetOnLX751Connect([this](QObject* s) { Guarded(this, [&] { LX751Connect(s); }); });
    LX751Module->SetOnLX751Disconnect([this](QObject* s) { Guarded(this, [&] { LX751Disconnect(s); }); });
    LX751Module->SetOnLX751Busy([this](QObject* s) { Guarded(this, [&] { LX751Busy(s); }); });
    LX751Module->SetOnLX751Idle([this](QObject* s) { Guarded(this, [&] { LX751Idle(s); }); });
    LX751Module->SetOnLX751Succes([this](QObject* s) { Guarded(this, [&] { LX751Succes(s); }); });
    LX751Module->SetOnLX751Failed([this](QObject* s) { Guarded(this, [&] { LX751Failed(s); }); });
    LX751Module->SetOnLX751Progress([this](QObject* s, int32_t Done, int32_t Total) {
        Guarded(this, [&] { LX751Progress(s, Done, Total); });
    });
    actAddModeExecute();

    // A dimmer that is present but may not be opened raises no event: look for one now and then.
    fAccessCheck = new QTimer(this);
    fAccessCheck->setInterval(1000);
    connect(fAccessCheck, &QTimer::timeout, this, [this] { Guarded(this, [this] { ShowAccessProblem(); }); });
    fAccessCheck->start();
}

void TMainForm::SetAccessCheckIntervalMs(int Ms) {
    fAccessCheck->setInterval(Ms);
}

void TMainForm::FormDestroy() {
    delete LX751Module;
    LX751Module = nullptr;
}

bool TMainForm::FormCloseQuery() {
    // Qt shows a carriage return as nothing; a line feed gives the intended second line.
    return LX751Dialogs::Question(this,
                                  QStringLiteral("Afsluiten?\n(Niet opgeslagen wijzigingen gaan verloren)"));
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool ok = false;
    Guarded(this, [&] { ok = FormCloseQuery(); });
    if (ok)
        Event->accept();
    else
        Event->ignore();
}

void TMainForm::btnHamburgerDropDownClick() {
    fLastPopupPos = ui->btnHamburger->mapToGlobal(QPoint(0, 0));
    fMainPopupMenu->popup(fLastPopupPos);
}

void TMainForm::RefreshSchemaListbox(int32_t NewIndex) {
    fEditedSchema = NewIndex;
    ui->pnlSchema->setEnabled(NewIndex >= 0);
    ui->lbSchemas->clear();
    if (NewIndex < 0) return;
    const int rowHeight = 21;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const std::string& name = fLightSchemas.LightSchema(i)->Name();
        if (name.empty()) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(name), ui->lbSchemas);
        item->setSizeHint(QSize(0, rowHeight));
    }
    // setCurrentRow emits no itemClicked, so the editor is not committed into the new schema.
    ui->lbSchemas->setCurrentRow(fEditedSchema);
    SetLightParametersOnUI(*fLightSchemas.LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::lbSchemasClick() {
    const int32_t row = ui->lbSchemas->currentRow();
    if (row < 0 || fLightSchemas.LightSchema(row) == nullptr) return;
    Commit();
    fEditedSchema = row;
    SetLightParametersOnUI(*fLightSchemas.LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::edSchemaNameChange() {
    if (fEditedSchema < 0) return;
    const QString name = ui->edSchemaName->text().left(7);
    if (name.isEmpty()) return;
    fLightSchemas.LightSchema(fEditedSchema)->SetName(name.toStdString());
    if (QListWidgetItem* item = ui->lbSchemas->item(fEditedSchema)) item->setText(name);
}

void TMainForm::Commit() {
    if (fEditedSchema >= 0) GetLightParametersFromUI(*fLightSchemas.LightSchema(fEditedSchema));
}

void TMainForm::actAddModeExecute() {
    Commit();
    RefreshSchemaListbox(fLightSchemas.AddNewSchema());
}

void TMainForm::actMoveModeUpExecute() {
    Commit();
    RefreshSchemaListbox(fLightSchemas.MoveSchemaUp(fEditedSchema));
}

void TMainForm::actMoveModeDownExecute() {
    Commit();
    RefreshSchemaListbox(fLightSchemas.MoveSchemaDown(fEditedSchema));
}

void TMainForm::actDeleteModeExecute() {
    RefreshSchemaListbox(fLightSchemas.DeleteSchema(fEditedSchema));
}

void TMainForm::actResetModeExecute() {
    if (fEditedSchema < 0) return;
    fLightSchemas.ResetSchema(fEditedSchema);
    SetLightParametersOnUI(*fLightSchemas.LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::actShowProgramExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    ui->tcModeChart->show();
    ui->sgModeTable->hide();
}

void TMainForm::actShowTableExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawTable(fEditedSchema);
    ui->sgModeTable->show();
    ui->tcModeChart->hide();
}

void TMainForm::actFileOpenExecute() {
    const QString name = LX751Dialogs::OpenProgramFileName(this);
    if (!name.isEmpty()) actFileOpenAccept(name);
}

void TMainForm::actFileSaveAsExecute() {
    const QString name = LX751Dialogs::SaveProgramFileName(this);
    if (!name.isEmpty()) actFileSaveAsAccept(name);
}

void TMainForm::actFileOpenAccept(const QString& FileName) {
    // The loader changes nothing on an error, so a bad file leaves collection, list and editor as
    // they were. A hand-edited file may name a slot after a free one: the list needs an unbroken run.
    LoadLightProgramFile(fLightSchemas, FileName.toStdString());
    fLightSchemas.RepairRun();
    fEditedSchema = fLightSchemas.LightSchema(0)->IsValid() ? 0 : -1;
    RefreshSchemaListbox(fEditedSchema);
}

void TMainForm::actFileSaveAsAccept(const QString& FileName) {
    // The file holds what the user sees, so the editor goes into the current schema first.
    Commit();
    SaveLightProgramFile(fLightSchemas, FileName.toStdString());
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
