// The schema editor's boxes bound to a schema record through the field table (model/SchemaFields):
// each box names its field in its "schemaField" property (the field's file key), takes its range
// from the field's row, and reads and writes that field; a row's section and lamp say which boxes
// a period's five levels go to. The editor is a working copy: it is read into the schema at the
// window's commit points only.
#pragma once

#include "ModeTypes.h"
#include "SchemaFields.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QKeyEvent;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class QWidget;

class TEditorBinding : public QObject {
    Q_OBJECT
  public:
    // A schema name's length in characters (code points), as the dimmer shows it.
    static constexpr int kNameLength = 7;

    // Binds every box below `Editor` that names a field, and the name box. Throws std::logic_error
    // when a field has no box or two, or a box names no field: the form and the table disagree.
    TEditorBinding(QWidget* Editor, QLineEdit* NameBox, QObject* Parent = nullptr);

    // Every field from its box, in the table's order, then the record's validation: what a commit
    // stores. The name is not read (it is stored while it is typed).
    void Read(TLightSettingsClass& L) const;
    // Shows `L`: its name as the box takes it (at most kNameLength characters) and every field. The
    // program fills the editor here: nothing the boxes report meanwhile is an edit of the user's.
    void Show(const TLightSettingsClass& L);
    // The five levels of a period with levels (Interval, Peak, Evening, Night) into its boxes.
    void SetLevels(TSchemaSection Section, const TLevels& Levels);

    // The name box's text as a schema keeps it: its first kNameLength characters.
    QString Name() const;
    // The program is filling the editor now (Show runs).
    bool Filling() const { return fFilling; }
    // The user changed a box since the editor was last filled or committed.
    bool Touched() const { return fTouched; }
    // The editor has gone into the schema: its values are no longer the user's alone.
    void Untouch();

    // Ctrl+Z and Ctrl+Shift+Z in a box go to these actions, never to the box's own text undo.
    void RouteUndoKeys(QAction* Undo, QAction* Redo);
    // The same for another box of the window that would take the keys for its own text.
    void RouteUndoKeysOf(QWidget* Box);

  signals:
    // The user changed a value (not the name): the views may follow.
    void edited();
    // Touched() changed.
    void touchedChanged();

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    struct TBox {
        const TSchemaField* Field;
        QSpinBox* Number = nullptr; // a count or a level
        QTimeEdit* Time = nullptr;  // a minute of the day
    };
    void Bind(QWidget* Editor);
    void UserChanged();
    bool IsUndoKey(const QKeyEvent* Event) const;

    std::vector<TBox> fBoxes; // in the table's order
    QLineEdit* fNameBox;
    QAction* fUndo = nullptr;
    QAction* fRedo = nullptr;
    bool fFilling = false;
    bool fTouched = false;
};
