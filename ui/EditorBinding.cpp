#include "EditorBinding.h"

#include "Controls.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace {

const char* const kFieldProperty = "schemaField";

QTime TimeOfMinute(int32_t Minute) {
    return QTime(Minute / 60, Minute % 60);
}

} // namespace

TEditorBinding::TEditorBinding(QWidget* Editor, QLineEdit* NameBox, QObject* Parent)
    : QObject(Parent), fNameBox(NameBox) {
    Bind(Editor);
    // The name box takes the characters, counted as code points, that the schema keeps and the
    // dimmer shows, so what is typed is what is stored; it is as wide as 8 average characters need.
    fNameBox->setMaxLength(32767);
    fNameBox->setFixedWidth(
        std::max(fNameBox->minimumWidth(), fNameBox->fontMetrics().averageCharWidth() * 8 + 16));
    fNameBox->setValidator(new TCodePointValidator(kNameLength, fNameBox));
}

void TEditorBinding::Bind(QWidget* Editor) {
    const auto& fields = SchemaIntegerFields();
    fBoxes.resize(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        fBoxes[f].Field = &fields[f];
    auto place = [&](QWidget* Box) -> TBox* {
        const QVariant key = Box->property(kFieldProperty);
        if (!key.isValid()) return nullptr;
        const int f = SchemaFieldIndex(key.toString().toStdString().c_str());
        if (f < 0)
            throw std::logic_error("the editor's box " + Box->objectName().toStdString() +
                                   " names no schema field");
        TBox& b = fBoxes[static_cast<size_t>(f)];
        if (b.Number != nullptr || b.Time != nullptr)
            throw std::logic_error("two of the editor's boxes name " + std::string(b.Field->Key));
        return &b;
    };
    for (QSpinBox* box : Editor->findChildren<QSpinBox*>())
        if (TBox* b = place(box)) {
            b->Number = box;
            box->setRange(b->Field->Min, b->Field->Max);
            connect(box, &QSpinBox::valueChanged, this, &TEditorBinding::UserChanged);
        }
    for (QTimeEdit* box : Editor->findChildren<QTimeEdit*>())
        if (TBox* b = place(box)) {
            b->Time = box;
            // Any time within the first and the last minute of the range.
            box->setTimeRange(TimeOfMinute(b->Field->Min), TimeOfMinute(b->Field->Max).addMSecs(59999));
            connect(box, &QTimeEdit::timeChanged, this, &TEditorBinding::UserChanged);
        }
    for (const TBox& b : fBoxes) {
        if (b.Number == nullptr && b.Time == nullptr)
            throw std::logic_error("the editor has no box for " + std::string(b.Field->Key));
        if ((b.Time != nullptr) != (b.Field->Unit == TSchemaFieldUnit::MinuteOfDay))
            throw std::logic_error("the editor's box for " + std::string(b.Field->Key) +
                                   " is of the wrong kind");
    }
}

void TEditorBinding::Read(TLightSettingsClass& L) const {
    for (const TBox& b : fBoxes) {
        if (b.Time != nullptr) {
            // A text that is not a valid time counts as 00:00; seconds are ignored.
            const QTime t = b.Time->time();
            b.Field->Set(L, t.isValid() ? t.hour() * 60 + t.minute() : 0);
        } else {
            b.Field->Set(L, b.Number->value());
        }
    }
    L.ValidateLightSettings();
}

void TEditorBinding::Show(const TLightSettingsClass& L) {
    const bool wasFilling = fFilling;
    fFilling = true;
    fNameBox->setText(LeftCodePoints(QString::fromStdString(L.Name()), kNameLength));
    for (const TBox& b : fBoxes) {
        const int32_t value = b.Field->Get(L);
        if (b.Time != nullptr) {
            // Evening and night starts may lie on the next day after validation: same time of day.
            const int32_t m = ((value % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
            b.Time->setTime(TimeOfMinute(m));
        } else {
            // A value outside a box's range (possible from a file) is clamped by the box.
            b.Number->setValue(value);
        }
    }
    fFilling = wasFilling;
    Untouch();
}

void TEditorBinding::SetLevels(TSchemaSection Section, const TLevels& Levels) {
    const TSchemaField* first = SchemaIntegerFields().data();
    for (int32_t lamp = 1; lamp <= LAMPCOUNT; ++lamp) {
        const TSchemaField& field = SchemaLevelField(Section, lamp);
        fBoxes[static_cast<size_t>(&field - first)].Number->setValue(Levels[static_cast<size_t>(lamp - 1)]);
    }
}

QString TEditorBinding::Name() const {
    return LeftCodePoints(fNameBox->text(), kNameLength);
}

void TEditorBinding::Untouch() {
    fTouched = false;
    emit touchedChanged();
}

void TEditorBinding::UserChanged() {
    if (fFilling) return;
    if (!fTouched) {
        fTouched = true;
        emit touchedChanged();
    }
    emit edited();
}

void TEditorBinding::RouteUndoKeys(QAction* Undo, QAction* Redo) {
    fUndo = Undo;
    fRedo = Redo;
    for (const TBox& b : fBoxes)
        (b.Time != nullptr ? static_cast<QWidget*>(b.Time) : b.Number)->installEventFilter(this);
    fNameBox->installEventFilter(this);
}

void TEditorBinding::RouteUndoKeysOf(QWidget* Box) {
    Box->installEventFilter(this);
}

bool TEditorBinding::IsUndoKey(const QKeyEvent* Event) const {
    const QKeySequence key(Event->keyCombination());
    for (const QAction* a : {fUndo, fRedo})
        if (a != nullptr && a->shortcuts().contains(key)) return true;
    return false;
}

bool TEditorBinding::eventFilter(QObject* Watched, QEvent* Event) {
    if ((Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) &&
        IsUndoKey(static_cast<QKeyEvent*>(Event))) {
        // Not claimed for the box (left ignored), so the window's shortcut runs; with nothing to
        // undo the key does nothing, rather than undo the box's own text.
        Event->ignore();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
