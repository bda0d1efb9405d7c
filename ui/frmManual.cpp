#include "frmManual.h"

#include "ErrorReport.h"
#include "ui_frmManual.h"

TManualForm* ManualForm = nullptr;

TManualForm::TManualForm(QWidget* Owner)
    : QDialog(Owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TManualForm>()) {
    ui->setupUi(this);
    setFixedSize(639, 207);
    setModal(true);
    // The caption over the take-over buttons must fit its box whatever font the desktop has.
    QFont f = ui->Label1->font();
    while (f.pointSizeF() > 6 &&
           QFontMetrics(f).horizontalAdvance(ui->Label1->text()) > ui->Label1->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        ui->Label1->setFont(f);
    }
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
    // Centred on the window that opened it.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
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

void TManualForm::tbLightChange() {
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
