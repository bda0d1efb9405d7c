// The day the window shows: the "Dag:" row beside the schema's name (the date, "Vandaag", and what the
// calendar settings make of the day: sunrise, sunset, moon, acclimation), the current schema as
// that day plays it, and the program the dimmer gets when it is sent (today's). The dates go
// through the model's rules (SchemasForDate, ProgramForDate); this only shows them.
#pragma once

#include "LampSettings.h"
#include "LightSchemas.h"

#include <QDate>
#include <QObject>

#include <cstdint>

class QAction;
class QBoxLayout;
class QDateEdit;
class QLabel;
class QWidget;
class TProgramDocument;
class TWallClock;

class TDayView : public QObject {
    Q_OBJECT
  public:
    // Puts the "Dag:" row into `Layout` at `Index`, its controls children of `Panel`.
    TDayView(const TProgramDocument& Document, TWallClock& Clock, QWidget* Panel, QBoxLayout* Layout,
             int Index, QObject* Parent = nullptr);

    // `Version` of slot `Slot` (its stored values or the editor's) as it plays on the shown day:
    // itself when it has no calendar settings. The facts line says what the day made of it.
    TLightSettingsClass ShownDay(int32_t Slot, const TLightSettingsClass& Version);
    // The program the dimmer plays every day: today's where any slot has calendar settings
    // (`Day` says which), otherwise the program as stored (`Day` invalid).
    struct TDayProgram {
        TLightSchemasClass Schemas;
        QDate Day;
    };
    TDayProgram ProgramToSend() const;
    // Adds to the facts what `Mode` (the steps the views show for the day) plays: the lit hours,
    // and with `Lamps` set up the kWh and the DLI. Call after ShownDay.
    void ShowDose(const TModeInfo& Mode, const TLampSettings& Lamps);

    // Shows `Day` as a person picking it would (dayChanged follows when it is another day).
    void SetDay(const QDate& Day);
    // The date the "Dag:" box shows.
    QDate ShownDate() const;
    // "Jaar..." for the menu bar; its button shows the same action's click.
    QAction* YearAction() const { return fYear; }

  signals:
    // The user chose another day.
    void dayChanged();
    // "Jaar..." was clicked.
    void yearRequested();

  private:
    const TProgramDocument& fDocument;
    TWallClock& fClock;
    QDateEdit* fDay;
    QLabel* fFacts;
    QAction* fYear;
    QString fNatureFacts; // what the calendar made of the day, for ShowDose to add to
};
