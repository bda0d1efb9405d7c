#include "frmLX751Main.h"

#include "Controls.h"
#include "DayPlayer.h"
#include "Dialogs.h"
#include "DimmerSession.h"
#include "ErrorReport.h"
#include "HidController.h"
#include "Language.h"
#include "dmLX751.h"
#include "frmAbout.h"
#include "frmGuide.h"
#include "ui_frmLX751Main.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <string>
#include <utility>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(std::unique_ptr<THidController> HidCtl, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TMainForm>()), fDocument(new TProgramDocument(this)),
      fPendingHidCtl(std::move(HidCtl)) {
    InitLX751Resources();
    ui->setupUi(this);
    setWindowIcon(LX751Icon());
    MainForm = this;

    // The progress bar shows during uploads only; the buttons under it keep their place.
    QSizePolicy keep = ui->pbUpload->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ui->pbUpload->setSizePolicy(keep);
    // The play button later switches to "Stop afspelen": room for the longer text from the start.
    const QString playText = ui->btnPlayDay->text();
    ui->btnPlayDay->setText(tr("Stop afspelen"));
    ui->btnPlayDay->setMinimumWidth(ui->btnPlayDay->sizeHint().width());
    ui->btnPlayDay->setText(playText);

    // The name box takes the 7 characters, counted as code points, that the schema keeps and the
    // dimmer shows, so what is typed is what is stored; it is as wide as 8 average characters need.
    ui->edSchemaName->setMaxLength(32767);
    ui->edSchemaName->setFixedWidth(std::max(ui->edSchemaName->minimumWidth(),
                                             ui->edSchemaName->fontMetrics().averageCharWidth() * 8 + 16));
    ui->edSchemaName->setValidator(new TCodePointValidator(kNameLength, ui->edSchemaName));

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
    addActions({ui->actFileOpen, ui->actFileSave, ui->actFileSaveAs, ui->actFileExit, ui->actUndo,
                ui->actRedo, ui->actShowProgram, ui->actShowTable, ui->actSendProgram, ui->actAddMode,
                ui->actMoveModeUp, ui->actMoveModeDown, ui->actDeleteMode, ui->actResetMode,
                ui->actSyncDateTime, ui->actManual, ui->actAbout});

    OnTriggered(ui->actFileOpen, &TMainForm::actFileOpenExecute);
    OnTriggered(ui->actFileSave, &TMainForm::actFileSaveExecute);
    OnTriggered(ui->actFileSaveAs, &TMainForm::actFileSaveAsExecute);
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
    // Edits in the editor that are not committed yet can be undone too.
    // The chart and table follow the editor live, without committing.
    for (QSpinBox* box : ui->pnlSchema->findChildren<QSpinBox*>()) {
        connect(box, &QSpinBox::valueChanged, this, &TMainForm::EditorTouched);
        connect(box, &QSpinBox::valueChanged, this, &TMainForm::ScheduleLiveRedraw);
    }
    for (QTimeEdit* edit : ui->pnlSchema->findChildren<QTimeEdit*>()) {
        connect(edit, &QTimeEdit::timeChanged, this, &TMainForm::EditorTouched);
        connect(edit, &QTimeEdit::timeChanged, this, &TMainForm::ScheduleLiveRedraw);
    }
    connect(fDocument, &TProgramDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(fDocument, &TProgramDocument::fileNameChanged, this, &TMainForm::UpdateCaption);
    connect(fDocument, &TProgramDocument::changed, this, &TMainForm::DocumentChanged);
    // The editor's boxes would take Ctrl+Z for their own text; the program's undo goes first.
    for (QAbstractSpinBox* box : ui->pnlSchema->findChildren<QAbstractSpinBox*>())
        box->installEventFilter(this);
    ui->edSchemaName->installEventFilter(this);

    BuildPopupMenu();
    ui->btnHamburger->setMenu(fMainPopupMenu);
    connect(ui->btnHamburger, &QToolButton::clicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    connect(ui->btnHamburger, &TSplitButton::DropDownClicked, this,
            [this] { Guarded(this, [this] { btnHamburgerDropDownClick(); }); });
    ui->btnHamburger->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->btnHamburger, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { fMainPopupMenu->popup(ui->btnHamburger->mapToGlobal(p)); });

    ConnectSchemaList();
    connect(ui->edSchemaName, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { edSchemaNameChange(); }); });
    // Leaving the name box ends a typing run: the next one is its own undo step.
    connect(ui->edSchemaName, &QLineEdit::editingFinished, this, [this] { ++fNameRun; });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { TrackFocus(Now); });

    UpdateCaption();
    SetupChart();
    SetupOptions();
    SetupPlayDay();
    SetupNature();
    FormCreate();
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

template <typename M> void TMainForm::OnTriggered(QAction* Action, M Handler) {
    connect(Action, &QAction::triggered, this,
            [this, Handler] { Guarded(this, [this, Handler] { (this->*Handler)(); }); });
}

void TMainForm::Record(const TSchemaState& Before, const QString& What) {
    // Typing a name after this edit is a new undo step.
    if (fDocument->Record(Before, fEditedSchema, What)) ++fNameRun;
}

void TMainForm::RecordRename(const TSchemaState& Before) {
    fDocument->RecordRename(Before, fEditedSchema, fNameRun);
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
    fRecentMenu = fMainPopupMenu->addMenu(tr("&Recente bestanden"));
    fRecentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    connect(fRecentMenu, &QMenu::aboutToShow, this,
            [this] { Guarded(this, [this] { FillRecentFilesMenu(); }); });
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
    FillRecentFilesMenu();
}

void TMainForm::AddToPopupMenu(TPopupSection Section, QAction* Action) {
    fMainPopupMenu->insertAction(fSectionEnds[static_cast<size_t>(Section)], Action);
    addAction(Action);
}

void TMainForm::ConnectSchemaList() {
    // Every change of the current row by the user (click, arrow keys, drag) switches schemas; the
    // program's own refresh does not. A click on the row that is already current switches too,
    // which commits and redraws.
    connect(ui->lbSchemas, &QListWidget::currentRowChanged, this, [this] {
        if (!fRefreshingList) Guarded(this, [this] { lbSchemasClick(); });
    });
    ui->lbSchemas->viewport()->installEventFilter(this);
    connect(ui->lbSchemas, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
        if (ui->lbSchemas->row(Item) == fRowAtPress) Guarded(this, [this] { lbSchemasClick(); });
    });
}

bool TMainForm::IsUndoKey(const QKeyEvent* Event) const {
    const QKeySequence key(Event->keyCombination());
    for (const QAction* a : {ui->actUndo, ui->actRedo})
        if (a->shortcuts().contains(key)) return true;
    return false;
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    if ((Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) &&
        IsUndoKey(static_cast<QKeyEvent*>(Event))) {
        // Not claimed for the box (left ignored), so the window's shortcut runs; with nothing to
        // undo the key does nothing, rather than undo the box's own text.
        Event->ignore();
        return true;
    }
    if (Watched == ui->lbSchemas->viewport() && Event->type() == QEvent::MouseButtonPress)
        fRowAtPress = ui->lbSchemas->currentRow();
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::FormCreate() {
    // The list and the editor start empty; the schema added below fills and enables them. (Emptying
    // them first would disable the whole editor only to enable it again.)
    CreateSession();
    // The new program's one schema.
    RefreshSchemaListbox(0);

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
    // A play still running stops before its module goes (the session sees to that).
    LX751Module = nullptr;
    if (fSession) disconnect(fSession.get(), nullptr, this, nullptr);
    fSession.reset();
}

bool TMainForm::FormCloseQuery() {
    // Qt shows a carriage return as nothing; a line feed gives the intended second line.
    return MayLeaveProgram(tr("Afsluiten?\n(Niet opgeslagen wijzigingen gaan verloren)"));
}

bool TMainForm::HasUnsavedChanges() const {
    return fEditorTouched || fDocument->IsModified();
}

bool TMainForm::MayLeaveProgram(const QString& Question) {
    if (!HasUnsavedChanges()) return true;
    switch (LX751Dialogs::AskToSave(this, Question)) {
    case LX751Dialogs::TSaveAnswer::Save:
        // As "Opslaan" does: to the open file, or to a name asked for. A cancelled name or a
        // failed write leaves the changes unsaved, and the program stays.
        actFileSaveExecute();
        return !HasUnsavedChanges();
    case LX751Dialogs::TSaveAnswer::Discard:
        return true;
    case LX751Dialogs::TSaveAnswer::Cancel:
        break;
    }
    return false;
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool ok = false;
    Guarded(this, [&] { ok = FormCloseQuery(); });
    if (!ok) {
        Event->ignore();
        return;
    }
    fSettings.SetWindowGeometry(saveGeometry());
    fSettings.Sync();
    Event->accept();
}

void TMainForm::PlaceOnScreen() {
    if (restoreGeometry(fSettings.WindowGeometry())) {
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
    resize(client);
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
    fLastPopupPos = ui->btnHamburger->mapToGlobal(QPoint(0, 0));
    fMainPopupMenu->popup(fLastPopupPos);
}

void TMainForm::RefreshSchemaListbox(int32_t NewIndex) {
    fEditedSchema = NewIndex;
    ui->pnlSchema->setEnabled(NewIndex >= 0);
    fRefreshingList = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{fRefreshingList};
    ui->lbSchemas->clear();
    if (NewIndex < 0) {
        // Nothing left to edit: edits of a schema that is gone are nothing to undo.
        fEditorTouched = false;
        UpdateUndoActions();
        return;
    }
    const int rowHeight = std::max(21, ui->lbSchemas->fontMetrics().height() + 4);
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const std::string& name = fDocument->Schemas().LightSchema(i)->Name();
        if (name.empty()) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(name), ui->lbSchemas);
        item->setSizeHint(QSize(0, rowHeight));
    }
    MarkNatureSchemas();
    // Selected by the program: the editor, which still shows the previous schema, is not committed.
    ui->lbSchemas->setCurrentRow(fEditedSchema);
    SetLightParametersOnUI(*fDocument->Schemas().LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::lbSchemasClick() {
    const int32_t row = ui->lbSchemas->currentRow();
    if (row < 0 || fDocument->Schemas().LightSchema(row) == nullptr) return;
    Commit();
    fEditedSchema = row;
    SetLightParametersOnUI(*fDocument->Schemas().LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
}

void TMainForm::edSchemaNameChange() {
    if (fEditedSchema < 0) return;
    // Seven characters, counted as code points: a character is never cut in half.
    const QString name = LeftCodePoints(ui->edSchemaName->text(), kNameLength);
    if (name.isEmpty()) return;
    const TSchemaState before = State();
    fDocument->Schemas().LightSchema(fEditedSchema)->SetName(name.toStdString());
    if (QListWidgetItem* item = ui->lbSchemas->item(fEditedSchema)) item->setText(name);
    // Filled in by the program (a schema shown, an edit undone) it is no edit of its own.
    if (!fSettingEditor) RecordRename(before);
}

void TMainForm::Commit() {
    if (fEditedSchema < 0) return;
    const TSchemaState before = State();
    GetLightParametersFromUI(*fDocument->Schemas().LightSchema(fEditedSchema));
    fEditorTouched = false;
    Record(before, tr("Schema wijzigen"));
    UpdateUndoActions();
}

void TMainForm::DocumentChanged(int32_t Show) {
    ++fNameRun;
    RefreshSchemaListbox(Show);
}

void TMainForm::EditorTouched() {
    if (fSettingEditor || fEditorTouched) return;
    fEditorTouched = true;
    UpdateUndoActions();
}

void TMainForm::UpdateUndoActions() {
    ui->actUndo->setEnabled(fDocument->UndoStack()->canUndo() || fEditorTouched);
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
    const TSchemaState before = State();
    RefreshSchemaListbox(fDocument->Schemas().AddNewSchema(tr("nieuw").toStdString()));
    Record(before, tr("Schema toevoegen"));
}

void TMainForm::actMoveModeUpExecute() {
    Commit();
    const TSchemaState before = State();
    RefreshSchemaListbox(fDocument->Schemas().MoveSchemaUp(fEditedSchema));
    Record(before, tr("Schema verplaatsen"));
}

void TMainForm::actMoveModeDownExecute() {
    Commit();
    const TSchemaState before = State();
    RefreshSchemaListbox(fDocument->Schemas().MoveSchemaDown(fEditedSchema));
    Record(before, tr("Schema verplaatsen"));
}

void TMainForm::actDeleteModeExecute() {
    const TSchemaState before = State();
    RefreshSchemaListbox(fDocument->Schemas().DeleteSchema(fEditedSchema));
    Record(before, tr("Schema verwijderen"));
}

void TMainForm::actResetModeExecute() {
    if (fEditedSchema < 0) return;
    const TSchemaState before = State();
    fDocument->Schemas().ResetSchema(fEditedSchema);
    SetLightParametersOnUI(*fDocument->Schemas().LightSchema(fEditedSchema));
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    RedrawTable(fEditedSchema);
    Record(before, tr("Standaard waarden"));
}

void TMainForm::actShowProgramExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawChart(fEditedSchema);
    // Hide first: for a moment with both shown the layout would ask for both heights, and the
    // window would grow to the screen's height and stay there.
    if (fModeTable != nullptr) fModeTable->hide();
    ui->tcModeChart->show();
}

void TMainForm::actShowTableExecute() {
    if (fEditedSchema < 0) return;
    Commit();
    RecalcPattern(fEditedSchema);
    RedrawTable(fEditedSchema);
    QTableView* table = ModeTable();
    table->horizontalHeader()->show();
    ui->tcModeChart->hide(); // first, as above
    table->show();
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
