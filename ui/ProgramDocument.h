// The open light program: the ten schemas, the file they came from or went to, the undo history
// of their edits and whether they differ from the file. The window binds its list, editor, views
// and caption to it; it knows nothing of widgets.
#pragma once

#include "LightSchemas.h"
#include "SchemaCommands.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QUndoStack;

class TProgramDocument : public QObject {
    Q_OBJECT
  public:
    // A new program: one standard schema, no file, nothing to undo.
    explicit TProgramDocument(QObject* Parent = nullptr);

    TLightSchemasClass& Schemas() { return fSchemas; }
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

    // The schemas with `Edited` as the slot the user works on, for an edit to compare against.
    TSchemaState State(int32_t Edited) const { return TSchemaState::Capture(fSchemas, Edited); }
    // Records the edit just made to Schemas(), named `What`, when the slots differ from `Before`;
    // true when it was recorded.
    bool Record(const TSchemaState& Before, int32_t Edited, const QString& What);
    // A rename as it is typed: the keystrokes of one typing run (`Run`) merge into one step.
    bool RecordRename(const TSchemaState& Before, int32_t Edited, int Run);
    // Puts a recorded state back (undo, redo).
    void Restore(const TSchemaState& State);

  signals:
    // The schemas changed other than by the edit being recorded: a file opened, an edit undone or
    // redone. `Show` is the slot to show, -1 when none is named.
    void changed(int32_t Show);
    void fileNameChanged(const QString& FileName);
    void modifiedChanged(bool Modified);

  private:
    void SetFileName(const QString& FileName);

    TLightSchemasClass fSchemas;
    QString fFileName;
    QUndoStack* fUndoStack;
};
