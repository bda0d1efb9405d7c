/*
 * Builds the manual control dialog and turns its widget signals into the five callbacks. Each lamp
 * row pairs a slider with a number box, and the slider holds the level. A slider move copies the
 * level into its box and, unless a failure was shown, raises the manual-changed callback with all
 * five positions. The four buttons raise their own callback with the same positions. SetLevels and
 * ShowFailure are called from outside and change the sliders without raising anything.
 */
#include "frmManual.h"

#include "Dialogs.h"
#include "ErrorReport.h"
#include "ProgramChart.h"
#include "ui_frmManual.h"

#include <QSignalBlocker>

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
        // Text colour comes from the weighted luminance 0.299 R + 0.587 G + 0.114 B. Pure blue
        // (0,0,255) gives about 29, under 140, so its text is white. Yellow (255,255,0) gives
        // about 226, so its text is black.
        p.setColor(QPalette::WindowText, 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 140
                                             ? QColor(Qt::white)
                                             : QColor(Qt::black));
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    // The error line keeps its room while hidden: the window does not jump when it shows.
    QSizePolicy keep = ui->lbError->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ui->lbError->setSizePolicy(keep);
    QPalette red = ui->lbError->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ui->lbError->setPalette(red);
    for (const auto& [slider, box] : Rows()) {
        connect(slider, &QSlider::valueChanged, this, [this] { Guarded(this, [this] { tbLightChange(); }); });
        // A typed level moves its slider, which sends it; taken when typed in full (Enter, Tab).
        QSlider* s = slider;
        // The box only moves the slider. The slider's own valueChanged then does the raising, so
        // both ways of changing a level reach tbLightChange by one path. The slider is the
        // connection's context, so the link ends with the slider.
        connect(box, &QSpinBox::valueChanged, s, &QSlider::setValue);
    }
    connect(ui->btnInterval, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnIntervalClick(); }); });
    connect(ui->btnPeak, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btnPeakClick(); }); });
    connect(ui->btnEvening, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnEveningClick(); }); });
    connect(ui->btnNight, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { btnNightClick(); }); });
    // Closes the dialog with mrAbort as its result. This works in failure mode too, because the
    // button is never disabled.
    connect(ui->btnStop, &QPushButton::clicked, this, [this] { done(mrAbort); });
}

TManualForm::~TManualForm() = default;

void TManualForm::showEvent(QShowEvent* Event) {
    CentreOnOwner(this);
    QDialog::showEvent(Event);
}

void TManualForm::DoManualChanged(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4,
                                  int32_t L5) {
    // Each Do method calls its callback only when one is set. An unset callback makes the event do
    // nothing.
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
    const TLevels l = Levels();
    (this->*Event)(this, l[0], l[1], l[2], l[3], l[4]);
}

std::array<std::pair<QSlider*, QSpinBox*>, LAMPCOUNT> TManualForm::Rows() const {
    return {{{ui->tbLight1, ui->nbLevel1},
             {ui->tbLight2, ui->nbLevel2},
             {ui->tbLight3, ui->nbLevel3},
             {ui->tbLight4, ui->nbLevel4},
             {ui->tbLight5, ui->nbLevel5}}};
}

void TManualForm::SetLevels(const TLevels& Levels) {
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Blocking the slider keeps setValue from reaching tbLightChange, so nothing is raised.
        // ShowLevels then brings all five boxes in line at once.
        const QSignalBlocker quiet(rows[i].first);
        rows[i].first->setValue(Levels[i]);
    }
    ShowLevels();
}

TLevels TManualForm::Levels() const {
    TLevels levels{};
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        levels[i] = rows[i].first->value();
    return levels;
}

void TManualForm::ShowLevels() {
    for (const auto& [slider, box] : Rows()) {
        // Blocking the box keeps its valueChanged from feeding the value back into the slider.
        const QSignalBlocker quiet(box);
        box->setValue(slider->value());
    }
}

void TManualForm::ShowFailure() {
    // Nothing here resets the flag, so for the rest of this window's life slider changes only
    // update the boxes.
    fFailed = true;
    ui->lbError->show();
    for (const auto& [slider, box] : Rows()) {
        slider->setEnabled(false);
        box->setEnabled(false);
    }
}

void TManualForm::tbLightChange() {
    ShowLevels();
    // The boxes still follow the slider before the failure check, so the shown number matches the
    // slider even after a failure.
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
