// The steps of one mode as a table: step number, hour, minute and the five lamp levels, one row a
// step, as plain decimal text.
#pragma once

#include "ModeTypes.h"

#include <QAbstractTableModel>

class TStepTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumnCount = 8;

    explicit TStepTableModel(QObject* Parent = nullptr);

    // Shows `Mode`'s steps: rows that stay are changed in place, the others come or go, so a view
    // keeps its scroll position and repaints what changed.
    void SetMode(const TModeInfo& Mode);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

  private:
    TModeInfo fMode;
};
