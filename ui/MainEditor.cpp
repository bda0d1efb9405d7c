// The editor: a working copy of the current schema, copied in at the commit points only.
#include "frmLX751Main.h"

#include "Controls.h"
#include "ui_frmLX751Main.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// An unreadable or invalid time counts as midnight (0). Otherwise the result is the minute of the
// day, so 7:30 gives 450.
int32_t MinuteOfDay(const QTimeEdit* Edit) {
    const QTime t = Edit->time();
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

void ShowMinuteOfDay(QTimeEdit* Edit, int32_t Minute) {
    // Evening and night starts may lie on the next day after validation: same time of day.
    int32_t m = Minute % MINUTESPERDAY;
    // C++ `%` keeps the sign of the left operand, so a negative minute needs this lift into range.
    // For example, -30 becomes MINUTESPERDAY - 30, which shows as 23:30.
    if (m < 0) m += MINUTESPERDAY;
    Edit->setTime(QTime(m / 60, m % 60));
}

} // namespace

// Every box is written into L first, and ValidateLightSettings runs once at the end over all of
// them together. LiveRedraw calls this on a scratch copy, so nothing here may touch the document
// itself.
void TMainForm::GetLightParametersFromUI(TLightSettingsClass& L) {
    L.SetDayStart(MinuteOfDay(ui->teStartDay));
    L.SetDayIntervalDuration(ui->nbIntervalDuration->value());
    L.SetDayPeakDuration(ui->nbPeakDuration->value());
    L.SetDayIntervalL1(ui->nbIntervalL1->value());
    L.SetDayIntervalL2(ui->nbIntervalL2->value());
    L.SetDayIntervalL3(ui->nbIntervalL3->value());
    L.SetDayIntervalL4(ui->nbIntervalL4->value());
    L.SetDayIntervalL5(ui->nbIntervalL5->value());
    L.SetDayPeakL1(ui->nbPeakL1->value());
    L.SetDayPeakL2(ui->nbPeakL2->value());
    L.SetDayPeakL3(ui->nbPeakL3->value());
    L.SetDayPeakL4(ui->nbPeakL4->value());
    L.SetDayPeakL5(ui->nbPeakL5->value());
    L.SetEveningStart(MinuteOfDay(ui->teStartEvening));
    L.SetEveningL1(ui->nbEveningL1->value());
    L.SetEveningL2(ui->nbEveningL2->value());
    L.SetEveningL3(ui->nbEveningL3->value());
    L.SetEveningL4(ui->nbeveningL4->value());
    L.SetEveningL5(ui->nbEveningL5->value());
    L.SetNightStart(MinuteOfDay(ui->teStartNight));
    L.SetNightL1(ui->nbNightL1->value());
    L.SetNightL2(ui->nbNightL2->value());
    L.SetNightL3(ui->nbNightL3->value());
    L.SetNightL4(ui->nbNightL4->value());
    L.SetNightL5(ui->nbNightL5->value());
    L.SetChangeRate(ui->nbRateOfChange->value());
    // This comes after all the setters because validation may move the evening and night starts
    // onto the next day. ShowMinuteOfDay folds such starts back to a time of day.
    L.ValidateLightSettings();
}

// Raising fSettingEditor makes ScheduleLiveRedraw return early, so filling the boxes here does not
// start a live redraw.
void TMainForm::SetLightParametersOnUI(const TLightSettingsClass& L) {
    // The name box shows what it would take typed. Storing it back (a longer name from a file is
    // cut here) is part of showing the schema, not an edit of the user's.
    const bool wasSetting = fSettingEditor;
    fSettingEditor = true;
    ui->edSchemaName->setText(LeftCodePoints(QString::fromStdString(L.Name()), kNameLength));
    ShowMinuteOfDay(ui->teStartDay, L.DayStart());
    ShowMinuteOfDay(ui->teStartEvening, L.EveningStart());
    ShowMinuteOfDay(ui->teStartNight, L.NightStart());
    // A value outside a box's range (possible from a file) is clamped by the box.
    ui->nbIntervalDuration->setValue(L.DayIntervalDuration());
    ui->nbPeakDuration->setValue(L.DayPeakDuration());
    ui->nbIntervalL1->setValue(L.DayIntervalL1());
    ui->nbIntervalL2->setValue(L.DayIntervalL2());
    ui->nbIntervalL3->setValue(L.DayIntervalL3());
    ui->nbIntervalL4->setValue(L.DayIntervalL4());
    ui->nbIntervalL5->setValue(L.DayIntervalL5());
    ui->nbPeakL1->setValue(L.DayPeakL1());
    ui->nbPeakL2->setValue(L.DayPeakL2());
    ui->nbPeakL3->setValue(L.DayPeakL3());
    ui->nbPeakL4->setValue(L.DayPeakL4());
    ui->nbPeakL5->setValue(L.DayPeakL5());
    ui->nbEveningL1->setValue(L.EveningL1());
    ui->nbEveningL2->setValue(L.EveningL2());
    ui->nbEveningL3->setValue(L.EveningL3());
    ui->nbeveningL4->setValue(L.EveningL4());
    ui->nbEveningL5->setValue(L.EveningL5());
    ui->nbNightL1->setValue(L.NightL1());
    ui->nbNightL2->setValue(L.NightL2());
    ui->nbNightL3->setValue(L.NightL3());
    ui->nbNightL4->setValue(L.NightL4());
    ui->nbNightL5->setValue(L.NightL5());
    ui->nbRateOfChange->setValue(L.ChangeRate());
    fSettingEditor = wasSetting;
    // A freshly shown schema counts as untouched. UpdateUndoActions then refreshes the undo
    // actions from that state.
    fEditorTouched = false;
    UpdateUndoActions();
}

namespace {
// Box i gets level i, for all five lamps in order. Each value goes through setValue, so the box's
// range applies to it.
void SetRow(std::array<QSpinBox*, 5> Boxes, std::array<int32_t, 5> Levels) {
    for (size_t i = 0; i < Boxes.size(); ++i)
        Boxes[i]->setValue(Levels[i]);
}
} // namespace

// The QObject argument is not used. Unlike SetLightParametersOnUI, this does not raise
// fSettingEditor, so anything watching the boxes sees these values as ordinary edits.
void TMainForm::SetInterval(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    SetRow({ui->nbIntervalL1, ui->nbIntervalL2, ui->nbIntervalL3, ui->nbIntervalL4, ui->nbIntervalL5},
           {L1, L2, L3, L4, L5});
}

void TMainForm::SetPeak(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    SetRow({ui->nbPeakL1, ui->nbPeakL2, ui->nbPeakL3, ui->nbPeakL4, ui->nbPeakL5}, {L1, L2, L3, L4, L5});
}

void TMainForm::SetEvening(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    // The fourth box is nbeveningL4. It is the same box that GetLightParametersFromUI reads for
    // EveningL4 and SetLightParametersOnUI fills.
    SetRow({ui->nbEveningL1, ui->nbEveningL2, ui->nbEveningL3, ui->nbeveningL4, ui->nbEveningL5},
           {L1, L2, L3, L4, L5});
}

// Fills the night row's five boxes the same way as the other rows, leaving the editor's flags
// unchanged.
void TMainForm::SetNight(QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
    SetRow({ui->nbNightL1, ui->nbNightL2, ui->nbNightL3, ui->nbNightL4, ui->nbNightL5}, {L1, L2, L3, L4, L5});
}
