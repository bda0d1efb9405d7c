#include "frmManual.h"

#include "Dialogs.h"
#include "ErrorReport.h"
#include "ProgramChart.h"
#include "ui_frmManual.h"

#include <QFontMetrics>

#include <array>
#include <cstddef>
#include <initializer_list>

TManualForm* ManualForm = nullptr;

TManualForm::TManualForm(QWidget* Owner)
    : QDialog(Owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TManualForm>()) {
    ui->setupUi(this);
    // The window is as large as its contents need, and no larger.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setModal(true);

    // Each lamp's name on its chart colour, in black or white, whichever reads better on it.
    QLabel* const lampLabels[] = {ui->lbLamp1, ui->lbLamp2, ui->lbLamp3, ui->lbLamp4, ui->lbLamp5};
    for (size_t i = 0; i < LampColors().size(); ++i) {
        QLabel* l = lampLabels[i];
        const QColor c = LampColors()[i];
        QPalette p = l->palette();
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::WindowText, 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 140
                                             ? QColor(Qt::white)
                                             : QColor(Qt::black));
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    // The levels keep their width from 0% to 100%, so the sliders never move.
    for (QLabel* l : {ui->lbLevel1, ui->lbLevel2, ui->lbLevel3, ui->lbLevel4, ui->lbLevel5})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2);
    // The error line keeps its room while hidden: the window does not jump when it shows.
    QSizePolicy keep = ui->lbError->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ui->lbError->setSizePolicy(keep);
    QPalette red = ui->lbError->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ui->lbError->setPalette(red);
    for (QSlider* s : {ui->tbLight1, ui->tbLight2, ui->tbLight3, ui->tbLight4, ui->tbLight5})
        connect(s, &QSlider::valueChanged, this, [this] { Guarded(this, [this] { tbLightChange(); }); });
    connect(ui->btnInterval, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnIntervalClick(); }); });
    connect(ui->btnPeak, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btnPeakClick(); }); });
    connect(ui->btnEvening, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnEveningClick(); }); });
    connect(ui->btnNight, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnNightClick(); }); });
    connect(ui->btnStop, &QPushButton::clicked, this, [this] { done(mrAbort); });
}

TManualForm::~TManualForm() = default;

void TManualForm::showEvent(QShowEvent* Event) {
    CentreOnOwner(this);
    QDialog::showEvent(Event);
}

void TManualForm::DoManualChanged(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4,
                                  int32_t L5) {
    if (fOnManualChanged) fOnManualChanged(Sender, L1, L2, L3, L4, L5);
}
void TManualForm::DoSetInterval(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    if (fOnSetInterval) fOnSetInterval(Sender, L1, L2, L3, L4, L5);
}
void TManualForm::DoSetPeak(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    if (fOnSetPeak) fOnSetPeak(Sender, L1, L2, L3, L4, L5);
}
void TManualForm::DoSetEvening(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    if (fOnSetEvening) fOnSetEvening(Sender, L1, L2, L3, L4, L5);
}
void TManualForm::DoSetNight(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    if (fOnSetNight) fOnSetNight(Sender, L1, L2, L3, L4, L5);
}

void TManualForm::Raise(void (TManualForm::*Event)(QObject*, int32_t, int32_t, int32_t, int32_t, int32_t)) {
    (this->*Event)(this, ui->tbLight1->value(), ui->tbLight2->value(), ui->tbLight3->value(),
                   ui->tbLight4->value(), ui->tbLight5->value());
}

void TManualForm::ShowLevels() {
    const std::pair<QSlider*, QLabel*> rows[] = {{ui->tbLight1, ui->lbLevel1},
                                                 {ui->tbLight2, ui->lbLevel2},
                                                 {ui->tbLight3, ui->lbLevel3},
                                                 {ui->tbLight4, ui->lbLevel4},
                                                 {ui->tbLight5, ui->lbLevel5}};
    for (const auto& [slider, label] : rows)
        label->setText(QStringLiteral("%1%").arg(slider->value()));
}

void TManualForm::ShowFailure() {
    fFailed = true;
    ui->lbError->show();
    for (QSlider* s : {ui->tbLight1, ui->tbLight2, ui->tbLight3, ui->tbLight4, ui->tbLight5})
        s->setEnabled(false);
}

void TManualForm::tbLightChange() {
    ShowLevels();
    if (fFailed) return;
    Raise(&TManualForm::DoManualChanged);
}
void TManualForm::btnIntervalClick() {
    Raise(&TManualForm::DoSetInterval);
}
void TManualForm::btnPeakClick() {
    Raise(&TManualForm::DoSetPeak);
}
void TManualForm::btnEveningClick() {
    Raise(&TManualForm::DoSetEvening);
}
void TManualForm::btnNightClick() {
    Raise(&TManualForm::DoSetNight);
}
