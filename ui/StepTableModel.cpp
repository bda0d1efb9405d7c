/*
 * Keeps a private copy of one mode's steps and presents it to Qt views as a read-only table of
 * eight columns. SetMode updates that copy between the begin and end row signals, in the order the
 * model protocol requires, so attached views adjust their rows rather than resetting. data turns
 * each cell into right-aligned decimal text through Cell.
 */
#include "StepTableModel.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Column 0 is the row number, columns 1 and 2 are the time, and columns 3 to 7 are the lamps. Any
// column beyond 6 falls to L5, so callers keep Column below kColumnCount, as data does through
// checkIndex.
int32_t Cell(const TModeStep& Step, int Row, int Column) {
    switch (Column) {
    case 0:
        return Row + 1; // counted from 1
    case 1:
        return Step.Hour;
    case 2:
        return Step.Minute;
    case 3:
        return Step.L1;
    case 4:
        return Step.L2;
    case 5:
        return Step.L3;
    case 6:
        return Step.L4;
    default:
        return Step.L5;
    }
}

} // namespace

TStepTableModel::TStepTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TStepTableModel::SetMode(const TModeInfo& Mode) {
    const int before = fMode.StepCount;
    // The incoming count is clamped to 0..STEPSPERMODE, so the row signals and the copies never
    // run past the end of the steps array.
    const int after = std::clamp<int>(Mode.StepCount, 0, STEPSPERMODE);
    // Rows are removed first, while the count still matches what the views know. Going from 12
    // steps to 8 removes rows 8..11, and the count becomes 8 between the begin and end calls.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        fMode.StepCount = after;
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    // Rows present in both the old and the new mode are overwritten in place and announced with
    // one dataChanged covering their whole rectangle.
    std::copy_n(Mode.Steps.begin(), kept, fMode.Steps.begin());
    if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, kColumnCount - 1), {Qt::DisplayRole});
    // New rows are filled before endInsertRows, so views read the new values. Going from 8 steps
    // to 12 inserts and fills rows 8..11.
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        std::copy(Mode.Steps.begin() + before, Mode.Steps.begin() + after, fMode.Steps.begin() + before);
        fMode.StepCount = after;
        endInsertRows();
    }
}

int TStepTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : fMode.StepCount;
}

int TStepTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : kColumnCount;
}

QVariant TStepTableModel::data(const QModelIndex& Index, int Role) const {
    // With IndexIsValid, checkIndex rejects invalid indexes and those outside rowCount or
    // columnCount; ParentIsInvalid rejects indexes that have a parent.
    if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    switch (Role) {
    case Qt::DisplayRole:
        return QString::number(
            Cell(fMode.Steps[static_cast<size_t>(Index.row())], Index.row(), Index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TStepTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // QT_TR_NOOP only marks the captions for translation; tr translates them when a header is
    // requested.
    static const std::array<const char*, kColumnCount> captions{
        QT_TR_NOOP("Stap"),   QT_TR_NOOP("Uur"),    QT_TR_NOOP("Minuut"), QT_TR_NOOP("Lamp 1"),
        QT_TR_NOOP("Lamp 2"), QT_TR_NOOP("Lamp 3"), QT_TR_NOOP("Lamp 4"), QT_TR_NOOP("Lamp 5")};
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= kColumnCount)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    return tr(captions[static_cast<size_t>(Section)]);
}

Qt::ItemFlags TStepTableModel::flags(const QModelIndex& Index) const {
    // Shown only: no editing, no selection.
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
