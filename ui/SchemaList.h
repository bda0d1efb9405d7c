// The list of schemas on the left: it shows the named schemas with a small sun beside those with
// calendar settings, and reports when the user chooses a row. Position n is slot n (named schemas
// lead); which slot is current is the window's, not the list's.
#pragma once

#include <QObject>

#include <cstdint>

class QListWidget;
class QString;
class TLightSchemasClass;

class TSchemaList : public QObject {
    Q_OBJECT
  public:
    explicit TSchemaList(QListWidget* List, QObject* Parent = nullptr);

    // Shows the named schemas and selects `Row`, as the program does: no choice of the user's.
    void Fill(const TLightSchemasClass& Schemas, int32_t Row);
    void Clear();
    int32_t CurrentRow() const;
    // The name of the schema at `Row` as it was typed.
    void SetName(int32_t Row, const QString& Name);

  signals:
    // The user chose a row: a click (also on the row already current), the arrow keys, a drag.
    void chosen();

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // The sun beside each schema with calendar settings, and what it follows as the row's tip.
    void MarkCalendars(const TLightSchemasClass& Schemas);

    QListWidget* fList;
    bool fFilling = false; // the program sets the row: no choice of the user's
    int fRowAtPress = -1;  // the current row when the mouse went down on the list
};
