/*
 * Captures the whole schema collection into a value, writes such a value back, and wraps a before
 * and after pair in undo commands that hand a state to the document's Restore. Capture and ApplyTo
 * walk the same slots and the same field table in the same order, so each value goes back to the
 * slot and field it came from. The edit command's first redo passes false to Restore, while later
 * redos and every undo pass true. The rename command folds the later keystrokes of one run on one
 * slot into itself.
 */
#include "SchemaCommands.h"

#include "ProgramDocument.h"

#include <QCoreApplication>

#include <cstddef>
#include <tuple>
#include <utility>

TSchemaState TSchemaState::Capture(const TLightSchemasClass& Schemas, int32_t Edited) {
    // A slot holds every parameter of the table, so a new row is captured too.
    static_assert(std::tuple_size_v<decltype(TSlot::Values)> == SCHEMAFIELDCOUNT);
    TSchemaState s;
    s.Edited = Edited;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& l = *Schemas.LightSchema(i);
        TSlot& slot = s.Slots[static_cast<size_t>(i)];
        slot.Name = l.Name();
        // Values are read through SchemaIntegerFields() by position, so Values[f] belongs to the
        // field at index f; ApplyTo writes them back by that same index.
        for (size_t f = 0; f < slot.Values.size(); ++f)
            slot.Values[f] = SchemaIntegerFields()[f].Get(l);
        slot.Nature = l.Nature();
    }
    // The lamps belong to the whole program, so they are taken once, outside the slot loop.
    s.Lamps = Schemas.Lamps();
    return s;
}

void TSchemaState::ApplyTo(TLightSchemasClass& Schemas) const {
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        TLightSettingsClass& l = *Schemas.LightSchema(i);
        const TSlot& slot = Slots[static_cast<size_t>(i)];
        l.SetName(slot.Name);
        for (size_t f = 0; f < slot.Values.size(); ++f)
            SchemaIntegerFields()[f].Set(l, slot.Values[f]);
        l.SetNature(slot.Nature);
    }
    Schemas.SetLamps(Lamps);
}

TSchemaEditCommand::TSchemaEditCommand(TProgramDocument& Document, const QString& Text, TSchemaState Before,
                                       TSchemaState After)
    : QUndoCommand(Text), fDocument(Document), fBefore(std::move(Before)), fAfter(std::move(After)) {}

void TSchemaEditCommand::undo() {
    // Undo always passes true, because the window has not shown the Before state on its own.
    fDocument.Restore(fBefore, true);
}

void TSchemaEditCommand::redo() {
    // QUndoStack::push calls redo once straight away; that call passes false and clears fFirst,
    // and each later redo passes true.
    fDocument.Restore(fAfter, !fFirst);
    fFirst = false;
}

TRenameSchemaCommand::TRenameSchemaCommand(TProgramDocument& Document, TSchemaState Before,
                                           TSchemaState After, int Run)
    : TSchemaEditCommand(Document, QCoreApplication::translate("TMainForm", "Naam wijzigen"),
                         std::move(Before), std::move(After)),
      fRun(Run) {}

bool TRenameSchemaCommand::mergeWith(const QUndoCommand* Other) {
    // The static_cast relies on QUndoStack merging only commands with an equal id(), and this
    // class returns id 1.
    const auto* o = static_cast<const TRenameSchemaCommand*>(Other);
    // A different typing run or a different edited slot starts a new step: keystrokes of run 3 on
    // slot 2 merge, but run 4 on slot 2 does not.
    if (o->fRun != fRun || o->fAfter.Edited != fAfter.Edited) return false;
    // fBefore stays as it was and only the newer After is taken, so one undo goes back to the name
    // from before the run's first keystroke.
    fAfter = o->fAfter;
    // Typed back to where it started: the step disappears.
    setObsolete(fAfter.SameSlots(fBefore));
    return true;
}
