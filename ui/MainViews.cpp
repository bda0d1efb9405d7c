// The two views of the current schema: the chart of its pattern and the table of its steps.
#include "frmLX751Main.h"

#include "Dialogs.h"
#include "DimmerIdentity.h"
#include "ui_frmLX751Main.h"

#include <QChart>
#include <QHeaderView>
#include <QLineSeries>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

void TMainForm::SetupChart() {
    const QList<QAbstractSeries*> series = ui->tcModeChart->chart()->series();
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp)
        fSeries[static_cast<size_t>(lamp)] = qobject_cast<QLineSeries*>(series.at(lamp));
    ui->tcModeChart->setRenderHint(QPainter::Antialiasing, false);
}

void TMainForm::SetupTable() {
    QTableWidget* t = ui->sgModeTable;
    t->setColumnCount(8);
    // The header row is the grid's fixed row, so the data rows are the steps alone.
    t->setHorizontalHeaderLabels({QStringLiteral("Stap"), QStringLiteral("Uur"), QStringLiteral("Minuut"),
                                  QStringLiteral("Lamp 1"), QStringLiteral("Lamp 2"),
                                  QStringLiteral("Lamp 3"), QStringLiteral("Lamp 4"),
                                  QStringLiteral("Lamp 5")});
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setDefaultSectionSize(64);
    t->verticalHeader()->setDefaultSectionSize(24);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
}

void TMainForm::RecalcPattern(int32_t Schema) {
    fLightSchemas.LightSchema(Schema)->BuildModeInfo();
    if (fLightSchemas.TooComplex(Schema)) LX751Dialogs::Warning(this, QString::fromUtf8(TOOCOMPLEXTEXT));
}

void TMainForm::RedrawChart(int32_t Schema) {
    const TLightPattern& pattern = fLightSchemas.LightSchema(Schema)->LightPattern();
    // One replace() per series: the chart lays itself out once instead of once per point.
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const auto& levels = pattern[static_cast<size_t>(lamp)];
        QList<QPointF> points;
        points.reserve(MINUTESPERDAY);
        for (int32_t i = 0; i < MINUTESPERDAY; ++i)
            points.append(QPointF(i / 1440.0, levels[static_cast<size_t>(i)]));
        fSeries[static_cast<size_t>(lamp)]->replace(points);
    }
}

void TMainForm::RedrawTable(int32_t Schema) {
    const TModeInfo info = fLightSchemas.LightSchema(Schema)->ModeInfo();
    QTableWidget* t = ui->sgModeTable;
    t->setUpdatesEnabled(false);
    t->setRowCount(info.StepCount);
    auto cell = [t](int row, int col, int value) {
        QTableWidgetItem* item = t->item(row, col);
        if (item == nullptr) {
            item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(row, col, item);
        }
        item->setText(QString::number(value));
    };
    for (int32_t k = 0; k < info.StepCount; ++k) {
        const TModeStep& s = info.Steps.at(static_cast<size_t>(k));
        cell(k, 0, k + 1);
        cell(k, 1, s.Hour);
        cell(k, 2, s.Minute);
        cell(k, 3, s.L1);
        cell(k, 4, s.L2);
        cell(k, 5, s.L3);
        cell(k, 6, s.L4);
        cell(k, 7, s.L5);
    }
    t->setUpdatesEnabled(true);
}
