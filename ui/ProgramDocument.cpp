#include "ProgramDocument.h"

#include "ProgramFile.h"

#include <QFileInfo>
#include <QUndoStack>

#include <stdexcept>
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
    ++fNameRun;
    SetFileName(FileName);
    emit changed(fSchemas.LightSchema(0)->IsValid() ? 0 : -1);
    return gaps;
}

void TProgramDocument::SaveAs(const QString& FileName) {
    SaveLightProgramFile(fSchemas, FileName.toStdString());
    fUndoStack->setClean();
    SetFileName(FileName);
}

int32_t TProgramDocument::Edit(const QString& Text, int32_t Edited, const TChange& Change) {
    TLightSchemasClass edited = fSchemas;
    const int32_t show = Change(edited);
    TSchemaState before = State(Edited);
    TSchemaState after = TSchemaState::Capture(edited, show);
    if (after.SameSlots(before)) return show;
    // The command's redo makes the edit.
    fUndoStack->push(new TSchemaEditCommand(*this, Text, std::move(before), std::move(after)));
    // Typing a name after this edit is a new undo step.
    ++fNameRun;
    return show;
}

void TProgramDocument::Rename(int32_t Slot, const std::string& Name) {
    TSchemaState before = State(Slot);
    TSchemaState after = before;
    after.Slots.at(static_cast<size_t>(Slot)).Name = Name;
    if (after.SameSlots(before)) return;
    fUndoStack->push(new TRenameSchemaCommand(*this, std::move(before), std::move(after), fNameRun));
}

void TProgramDocument::ShortenName(int32_t Slot, const std::string& Shown) {
    TLightSettingsClass& schema = *fSchemas.LightSchema(Slot);
    if (schema.Name().rfind(Shown, 0) != 0) throw std::logic_error("a shortened name must begin the name");
    schema.SetName(Shown);
}

void TProgramDocument::Validate(int32_t Slot) {
    fSchemas.LightSchema(Slot)->ValidateLightSettings();
}

void TProgramDocument::Restore(const TSchemaState& State, bool Announce) {
    State.ApplyTo(fSchemas);
    if (!Announce) return;
    ++fNameRun;
    emit changed(State.Edited);
}

void TProgramDocument::SetFileName(const QString& FileName) {
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (path == fFileName) return;
    fFileName = path;
    emit fileNameChanged(fFileName);
}
