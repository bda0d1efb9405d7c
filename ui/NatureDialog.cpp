#include "NatureDialog.h"

#include "Dialogs.h"
#include "ui_NatureDialog.h"

#include <QPushButton>

#include <cmath>

namespace {

int32_t ToMicro(double Degrees) {
    return static_cast<int32_t>(std::lround(Degrees * MicroDegrees));
}

double FromMicro(int32_t Micro) {
    return static_cast<double>(Micro) / MicroDegrees;
}

QDate ToQDate(const TDate& d) {
    return QDate(d.Year, d.Month, d.Day);
}

} // namespace

const std::array<TNatureDialog::TPlace, 10>& TNatureDialog::Places() {
    // Town halls, to four decimals: closer than a minute of sunrise.
    static const std::array<TPlace, 10> places{{
        {QT_TR_NOOP("Amsterdam"), 52373100, 4891300},
        {QT_TR_NOOP("Rotterdam"), 51922500, 4479200},
        {QT_TR_NOOP("Den Haag"), 52078200, 4298100},
        {QT_TR_NOOP("Utrecht"), 52090700, 5121400},
        {QT_TR_NOOP("Groningen"), 53219400, 6566500},
        {QT_TR_NOOP("Maastricht"), 50851400, 5691000},
        {QT_TR_NOOP("Brussel"), 50846700, 4352500},
        {QT_TR_NOOP("Antwerpen"), 51219400, 4402500},
        {QT_TR_NOOP("Gent"), 51054300, 3717400},
        {QT_TR_NOOP("Luik"), 50632600, 5579700},
    }};
    return places;
}

TNatureDialog::TNatureDialog(const TNatureSettings& Settings, const QDate& Today, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TNatureDialog>()) {
    ui->setupUi(this);
    ui->deAcclimationStart->setDisplayFormat(DayFormat());
    ui->bbButtons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    ui->bbButtons->button(QDialogButtonBox::Cancel)->setText(tr("Annuleren"));
    connect(ui->bbButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->bbButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const TPlace& p : Places())
        ui->cbPlace->addItem(tr(p.Name));
    ui->cbPlace->addItem(tr("Eigen coördinaten"));

    // A group that is off shows a sensible start for when it is switched on.
    const TSunSetting sun =
        Settings.Sun.value_or(TSunSetting{Places()[0].Latitude, Places()[0].Longitude, 0});
    ui->gbSun->setChecked(Settings.Sun.has_value());
    ui->dsLatitude->setValue(FromMicro(sun.Latitude));
    ui->dsLongitude->setValue(FromMicro(sun.Longitude));
    ui->nbShift->setValue(sun.Shift);
    // "plek": the place's sunrise and sunset on this computer's clock; "eigen": the place's day
    // length around the schema's own midday, its seasons as strong as the strength says.
    ui->cbClock->addItem(tr("plek"));
    ui->cbClock->addItem(tr("eigen"));
    ui->cbClock->setCurrentIndex(sun.Clock == TSunClock::Own ? 1 : 0);
    ui->nbStrength->setValue(sun.Strength);
    ClockChosen();
    connect(ui->cbClock, &QComboBox::currentIndexChanged, this, &TNatureDialog::ClockChosen);
    int place = static_cast<int>(Places().size()); // own coordinates unless they are a listed place
    for (size_t i = 0; i < Places().size(); ++i)
        if (Places()[i].Latitude == sun.Latitude && Places()[i].Longitude == sun.Longitude)
            place = static_cast<int>(i);
    ui->cbPlace->setCurrentIndex(place);
    // Only own coordinates are typed; a listed place fills the boxes itself. Six decimals are the
    // stored micro-degrees, so OK on an untouched place changes nothing.
    const bool own = place == static_cast<int>(Places().size());
    ui->dsLatitude->setEnabled(own);
    ui->dsLongitude->setEnabled(own);
    connect(ui->cbPlace, &QComboBox::currentIndexChanged, this, &TNatureDialog::PlaceChosen);

    const TMoonSetting moon = Settings.Moon.value_or(TMoonSetting{5, 10});
    ui->gbMoon->setChecked(Settings.Moon.has_value());
    ui->nbMoonLamp->setValue(moon.Lamp);
    ui->nbMoonMaximum->setValue(moon.Maximum);

    const TDate today{Today.year(), Today.month(), Today.day()};
    const TAcclimationSetting acclimation = Settings.Acclimation.value_or(TAcclimationSetting{today, 28, 50});
    ui->gbAcclimation->setChecked(Settings.Acclimation.has_value());
    ui->deAcclimationStart->setDate(ToQDate(acclimation.Start));
    ui->nbAcclimationDays->setValue(acclimation.Days);
    ui->nbAcclimationPercent->setValue(acclimation.Percent);
}

TNatureDialog::~TNatureDialog() = default;

void TNatureDialog::PlaceChosen() {
    const int i = ui->cbPlace->currentIndex();
    const bool own = i < 0 || i >= static_cast<int>(Places().size());
    ui->dsLatitude->setEnabled(own);
    ui->dsLongitude->setEnabled(own);
    if (own) return;
    const TPlace& p = Places()[static_cast<size_t>(i)];
    ui->dsLatitude->setValue(FromMicro(p.Latitude));
    ui->dsLongitude->setValue(FromMicro(p.Longitude));
}

void TNatureDialog::ClockChosen() {
    // The strength scales the place's seasons on the own clock only; the place's clock keeps its
    // real times. The box keeps its value, so switching back and forth in the dialogue loses nothing.
    ui->nbStrength->setEnabled(ui->cbClock->currentIndex() == 1);
}

TNatureSettings TNatureDialog::Settings() const {
    TNatureSettings s;
    if (ui->gbSun->isChecked()) {
        TSunSetting sun;
        const int i = ui->cbPlace->currentIndex();
        if (i >= 0 && i < static_cast<int>(Places().size())) {
            sun.Latitude = Places()[static_cast<size_t>(i)].Latitude;
            sun.Longitude = Places()[static_cast<size_t>(i)].Longitude;
        } else {
            sun.Latitude = ToMicro(ui->dsLatitude->value());
            sun.Longitude = ToMicro(ui->dsLongitude->value());
        }
        sun.Shift = ui->nbShift->value();
        // On the place's clock a strength means nothing: full strength, the file as without one.
        sun.Clock = ui->cbClock->currentIndex() == 1 ? TSunClock::Own : TSunClock::Place;
        sun.Strength = sun.Clock == TSunClock::Own ? ui->nbStrength->value() : 100;
        s.Sun = sun;
    }
    if (ui->gbMoon->isChecked()) s.Moon = TMoonSetting{ui->nbMoonLamp->value(), ui->nbMoonMaximum->value()};
    if (ui->gbAcclimation->isChecked()) {
        const QDate d = ui->deAcclimationStart->date();
        s.Acclimation =
            TAcclimationSetting{TDate{d.year(), d.month(), d.day()}, ui->nbAcclimationDays->value(),
                                ui->nbAcclimationPercent->value()};
    }
    return s;
}
