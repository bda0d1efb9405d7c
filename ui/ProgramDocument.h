// The open light program: the ten schemas, the file they came from or went to, the undo history
// of their edits and whether they differ from the file. The window binds its list, editor, views
// and caption to it; it knows nothing of widgets.
//
// The schemas change only through Edit and Rename, which make the change and record it as one undo
// step together; everyone else reads them as const. (Validate and ShortenName are the two
// exceptions that are no edit of the user's, and say so.)
#pragma once

#include "LightSchemas.h"
#include "SchemaCommands.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QUndoStack;

class TProgramDocument : public QObject {
    Q_OBJECT
  public:
    // A new program: one standard schema, no file, nothing to undo.
    explicit TProgramDocument(QObject* Parent = nullptr);

    const TLightSchemasClass& Schemas() const { return fSchemas; }
    // The absolute path of the open file; empty until the program is opened or saved.
    QString FileName() const { return fFileName; }
    QUndoStack* UndoStack() const { return fUndoStack; }
    // Recorded edits since the program was opened, saved or started (undone back to that point
    // it is unmodified again).
    bool IsModified() const;

    // Replaces the program by the file's. On any error (the model's exception, naming the file and
    // the cause) nothing changes: schemas, file name and history stay as they were.
    TClosedGaps Open(const QString& FileName);
    // Writes the program to the file, which becomes the open one. On an error the program stays
    // modified and keeps its old name.
    void SaveAs(const QString& FileName);

    // One undoable edit, named `Text`: `Change` edits a copy of the schemas and returns the slot
    // the user works on afterwards; `Edited` is that slot before. When any slot differs, the
    // change becomes the program's and one undo step; a change that throws leaves the program as
    // it was. Returns the slot `Change` returned.
    using TChange = std::function<int32_t(TLightSchemasClass&)>;
    int32_t Edit(const QString& Text, int32_t Edited, const TChange& Change);
    // A name as it is typed: the keystrokes of one typing run on one slot are one undo step, and
    // typed back to where the run started the step goes away.
    void Rename(int32_t Slot, const std::string& Name);
    // Ends a typing run (the name box lost the focus): the next keystroke starts a new step.
    void EndNameRun() { ++fNameRun; }

    // Showing a schema cuts a longer name (read from a file) to the `Shown` the editor takes; that
    // is no edit of the user's: not recorded, the program not marked. `Shown` must begin the name.
    void ShortenName(int32_t Slot, const std::string& Shown);
    // Brings the slot's start times to their normal form, as every recalculation always did: the
    // same times of day, so nothing the user sees or the dimmer plays changes, and a commit of the
    // unchanged editor afterwards records nothing. No edit.
    void Validate(int32_t Slot);

    // The schemas with `Edited` as the slot the user works on, for an edit to compare against.
    TSchemaState State(int32_t Edited) const { return TSchemaState::Capture(fSchemas, Edited); }

  signals:
    // The schemas changed other than by an edit the window just made: a file opened, an edit
    // undone or redone. `Show` is the slot to show, -1 when none is named.
    void changed(int32_t Show);
    void fileNameChanged(const QString& FileName);
    void modifiedChanged(bool Modified);

  private:
    friend class TSchemaEditCommand;
    // Puts a recorded state back; `Announce`: as a change the window did not make (undo, redo).
    void Restore(const TSchemaState& State, bool Announce);
    void SetFileName(const QString& FileName);

    TLightSchemasClass fSchemas;
    QString fFileName;
    QUndoStack* fUndoStack;
    int fNameRun = 0; // typing runs of the name, so one run is one undo step
};
