// The undoable edits of the program's schemas: one command named after its kind, and the rename
// that merges keystrokes. Each holds the stored values of all ten slots and the current slot
// before and after, and its redo makes the edit, so undo and redo put back a state that the
// collection really had (named schemas always lead). Only the document makes them.
#pragma once

#include "LightSchemas.h"

#include <QUndoCommand>

#include <array>
#include <cstdint>
#include <string>

class TProgramDocument;

// What an edit can change: every slot's name, parameters and calendar settings, the program's
// lamps, and the slot in the editor.
struct TSchemaState {
    struct TSlot {
        std::string Name;
        std::array<int32_t, 26> Values{};
        TNatureSettings Nature;
        bool operator==(const TSlot&) const = default;
    };
    std::array<TSlot, SCHEMACOUNT> Slots;
    TLampSettings Lamps;
    int32_t Edited = -1;

    static TSchemaState Capture(const TLightSchemasClass& Schemas, int32_t Edited);
    // Writes the slots back into the collection; the derived pattern and steps are rebuilt where
    // they are shown.
    void ApplyTo(TLightSchemasClass& Schemas) const;
    bool SameSlots(const TSchemaState& Other) const { return Slots == Other.Slots && Lamps == Other.Lamps; }
    bool operator==(const TSchemaState&) const = default;
};

// Add, delete, move, reset, calendar settings, and the editor's values going into the schema at a
// commit point.
class TSchemaEditCommand : public QUndoCommand {
  public:
    TSchemaEditCommand(TProgramDocument& Document, const QString& Text, TSchemaState Before,
                       TSchemaState After);
    void undo() override;
    void redo() override;

  protected:
    TProgramDocument& fDocument;
    TSchemaState fBefore;
    TSchemaState fAfter;

  private:
    bool fFirst = true; // the first redo is the edit itself, which the window shows on its own
};

// The name as it is typed: the keystrokes of one typing run on one slot merge into one step.
class TRenameSchemaCommand : public TSchemaEditCommand {
  public:
    TRenameSchemaCommand(TProgramDocument& Document, TSchemaState Before, TSchemaState After, int Run);
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* Other) override;

  private:
    int fRun;
};
