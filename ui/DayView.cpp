#include "DayView.h"

#include "Controls.h"
#include "Dialogs.h"
#include "LightDose.h"
#include "Nature.h"
#include "ProgramDocument.h"
#include "WallClock.h"
#include "WindowText.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <cstddef>

namespace {

TDate ToDate(const QDate& d) {
    return TDate{d.year(), d.month(), d.day()};
}

QString TimeOfDay(int32_t Minute) {
    return QString::fromStdString(MinuteText(Minute));
}

// "7:12": a length in hours and minutes.
QString Duration(int64_t Minutes) {
    return QStringLiteral("%1:%2").arg(Minutes / 60).arg(Minutes % 60, 2, 10, QLatin1Char('0'));
}

// What the settings made of the day, in a few words beside the date.
QString FactsText(const TSlotDayFacts& f) {
    QStringList parts;
    if (f.HasSun) {
        switch (f.SunDay) {
        case TSunDay::Normal:
            // On the keeper's own clock the place's sunrise says nothing; its day length does.
            if (f.Clock == TSunClock::Own)
                parts << TWindowText::tr("eigen klok, dag op de plek %1")
                             .arg(Duration(std::llround(f.PlaceDayLength)));
            else
                parts
                    << TWindowText::tr("zon op %1, onder %2").arg(TimeOfDay(f.Sunrise), TimeOfDay(f.Sunset));
            break;
        case TSunDay::AlwaysUp:
            parts << TWindowText::tr("de zon gaat niet onder");
            break;
        case TSunDay::AlwaysDown:
            parts << TWindowText::tr("de zon komt niet op");
            break;
        case TSunDay::NoSunrise:
            parts << TWindowText::tr("geen zonsopkomst");
            break;
        case TSunDay::NoSunset:
            parts << TWindowText::tr("geen zonsondergang");
            break;
        }
    }
    if (f.ShortNight) parts << TWindowText::tr("korte nacht %1").arg(Duration(f.NightLength));
    if (f.HasMoon) parts << TWindowText::tr("maan %1 % verlicht").arg(std::lround(f.MoonFraction * 100));
    if (f.HasAcclimation && f.AcclimationPercent < 100)
        parts << TWindowText::tr("gewenning %1 %").arg(std::lround(f.AcclimationPercent));
    if (parts.isEmpty()) return {};
    QString text = parts.join(QStringLiteral("; "));
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

TDayView::TDayView(const TProgramDocument& Document, TWallClock& Clock, QWidget* Panel, QBoxLayout* Layout,
                   int Index, QObject* Parent)
    : QObject(Parent), fDocument(Document), fClock(Clock) {
    // "Dag:" above the chart: the shown day, today unless the user picks another.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(16, 0, 0, 0);
    auto* label = new QLabel(TWindowText::tr("&Dag:"), Panel);
    fDay = new QDateEdit(fClock.Now().date(), Panel);
    fDay->setObjectName(QStringLiteral("deDay"));
    fDay->setDisplayFormat(DayFormat());
    fDay->setCalendarPopup(true);
    SelectSectionOnClick(fDay);
    fDay->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
    label->setBuddy(fDay);
    auto* today = new QPushButton(TWindowText::tr("V&andaag"), Panel);
    today->setObjectName(QStringLiteral("btnToday"));
    // The whole year of the schema at a glance, from which a day can be picked.
    auto* year = new QPushButton(TWindowText::tr("&Jaar..."), Panel);
    year->setObjectName(QStringLiteral("btnYear"));
    // Beside it, what the settings make of the day (the sunrise and sunset the chart shows).
    fFacts = new TElideLabel(Panel);
    fFacts->setObjectName(QStringLiteral("lbDayFacts"));
    row->addWidget(label);
    row->addWidget(fDay);
    row->addWidget(today);
    row->addWidget(year);
    row->addSpacing(12);
    row->addWidget(fFacts, 1);
    Layout->insertLayout(Index, row);
    connect(fDay, &QDateEdit::dateChanged, this, &TDayView::dayChanged);
    connect(today, &QPushButton::clicked, this, [this] { fDay->setDate(fClock.Now().date()); });
    fYear = new QAction(year->text(), this);
    fYear->setObjectName(QStringLiteral("actYear"));
    connect(year, &QPushButton::clicked, fYear, &QAction::trigger);
    connect(fYear, &QAction::triggered, this, &TDayView::yearRequested);
}

void TDayView::SetDay(const QDate& Day) {
    fDay->setDate(Day);
}

TLightSettingsClass TDayView::ShownDay(int32_t Slot, const TLightSettingsClass& Version) {
    if (Version.Nature().Empty()) {
        fNatureFacts.clear();
        fFacts->setText(fNatureFacts);
        return Version;
    }
    // The whole program goes in, the version to show in its slot: the day of one slot depends
    // only on its own settings, but SchemasForDate is the one place that knows the rules.
    TLightSchemasClass program = fDocument.Schemas();
    *program.LightSchema(Slot) = Version;
    const TDaySchemas day = SchemasForDate(program, ToDate(fDay->date()));
    fNatureFacts = FactsText(day.Facts[static_cast<size_t>(Slot)]);
    fFacts->setText(fNatureFacts);
    return *day.Schemas.LightSchema(Slot);
}

void TDayView::ShowDose(const TModeInfo& Mode, const TLampSettings& Lamps) {
    // From what the dimmer plays of the shown steps, never from the drawing.
    const TLightDose dose = PlayedDose(Mode);
    const QLocale locale;
    QStringList parts;
    parts << TWindowText::tr("%1 uur licht").arg(Duration(dose.LitMinutes));
    bool watts = false;
    for (const TLampSetting& lamp : Lamps.Lamps)
        watts = watts || lamp.Watts.has_value();
    if (watts) parts << TWindowText::tr("%1 kWh").arg(locale.toString(DoseKwh(dose, Lamps), 'f', 3));
    if (const auto dli = DoseMolesPerSquareMetre(dose, Lamps))
        parts << TWindowText::tr("DLI %1 mol/m²").arg(locale.toString(*dli, 'f', 2));
    const QString text = parts.join(QStringLiteral(", "));
    fFacts->setText(fNatureFacts.isEmpty() ? text : fNatureFacts + QStringLiteral("; ") + text);
}

TDayView::TDayProgram TDayView::ProgramToSend() const {
    const TLightSchemasClass& stored = fDocument.Schemas();
    const QDate today = fClock.Now().date();
    return {ProgramForDate(stored, ToDate(today)), HasCalendarSettings(stored) ? today : QDate()};
}

QDate TDayView::ShownDate() const {
    return fDay->date();
}
