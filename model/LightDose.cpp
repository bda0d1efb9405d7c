/*
 * Turns a played dose into energy, light integral and cost by weighting each lamp's watts or PPFD
 * with its level-minutes; the cost is the energy times the price.
 */
#include "LightDose.h"

#include <cstddef>

namespace {

// The sum over the lamps of value x level-minutes, for the lamps that have the value.
template <typename TValue> double Weighted(const TLightDose& Dose, const TLampSettings& Lamps, TValue value) {
    double sum = 0.0;
    for (size_t n = 0; n < Lamps.Lamps.size(); ++n)
        if (const std::optional<int64_t> v = Lamps.Lamps[n].*value)
            sum += MillionthsValue(*v) * Dose.LevelMinutes(n);
    return sum;
}

} // namespace

double DoseKwh(const TLightDose& Dose, const TLampSettings& Lamps) {
    // Watt-minutes divided by 60 give watt-hours, then by 1000 give kWh: 50 W over 120
    // level-minutes sums to 6000, which is 0.1 kWh.
    return Weighted(Dose, Lamps, &TLampSetting::Watts) / 60.0 / 1000.0;
}

std::optional<double> DoseMolesPerSquareMetre(const TLightDose& Dose, const TLampSettings& Lamps) {
    if (!Lamps.HasPpfd()) return std::nullopt;
    // µmol/m²/s times minutes times 60 s gives µmol/m², and dividing by 10^6 gives mol/m².
    return Weighted(Dose, Lamps, &TLampSetting::Ppfd) * 60.0 / 1e6;
}

std::optional<double> DoseCost(const TLightDose& Dose, const TLampSettings& Lamps) {
    if (!Lamps.Price) return std::nullopt;
    return DoseKwh(Dose, Lamps) * MillionthsValue(*Lamps.Price);
}
