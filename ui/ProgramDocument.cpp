#include "ProgramDocument.h"

#include "ProgramFile.h"

#include <QFileInfo>
#include <QUndoStack>

#include <utility>

TProgramDocument::TProgramDocument(QObject* Parent) : QObject(Parent), fUndoStack(new QUndoStack(this)) {
    fUndoStack->setUndoLimit(200);
    fSchemas.AddNewSchema(tr("nieuw").toStdString());
    connect(fUndoStack, &QUndoStack::cleanChanged, this,
            [this](bool Clean) { emit modifiedChanged(!Clean); });
}

bool TProgramDocument::IsModified() const {
    return !fUndoStack->isClean();
}

TClosedGaps TProgramDocument::Open(const QString& FileName) {
    // The one way a file comes in, as lx751ctl's: the loader changes nothing on an error, and gaps
    // between named slots are closed (the list needs an unbroken run).
    const TClosedGaps gaps = OpenLightProgramFile(fSchemas, FileName.toStdString());
    // A program just read is the start of its own history.
    fUndoStack->clear();
    SetFileName(FileName);
    emit changed(fSchemas.LightSchema(0)->IsValid() ? 0 : -1);
    return gaps;
}

void TProgramDocument::SaveAs(const QString& FileName) {
    SaveLightProgramFile(fSchemas, FileName.toStdString());
    fUndoStack->setClean();
    SetFileName(FileName);
}

bool TProgramDocument::Record(const TSchemaState& Before, int32_t Edited, const QString& What) {
    TSchemaState after = State(Edited);
    if (after.SameSlots(Before)) return false;
    fUndoStack->push(new TSchemaEditCommand(*this, What, Before, std::move(after)));
    return true;
}

bool TProgramDocument::RecordRename(const TSchemaState& Before, int32_t Edited, int Run) {
    TSchemaState after = State(Edited);
    if (after.SameSlots(Before)) return false;
    fUndoStack->push(new TRenameSchemaCommand(*this, Before, std::move(after), Run));
    return true;
}

void TProgramDocument::Restore(const TSchemaState& State) {
    State.ApplyTo(fSchemas);
    emit changed(State.Edited);
}

void TProgramDocument::SetFileName(const QString& FileName) {
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (path == fFileName) return;
    fFileName = path;
    emit fileNameChanged(fFileName);
}
