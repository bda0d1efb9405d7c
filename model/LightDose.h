// What the lamps give and cost, from what the dimmer plays (PlayedDose), never from the drawing.
// Dimming is taken as linear: a lamp at 40 % draws 40 % of its watts and gives 40 % of its light.
#pragma once

#include "LampSettings.h"
#include "PlayedProgram.h"

#include <optional>

// Energy: the sum over the lamps of watts x level-minutes / 60, in kWh. A lamp without watts
// counts 0.
double DoseKwh(const TLightDose& Dose, const TLampSettings& Lamps);
// The light integral: the sum over the lamps of PPFD x level-minutes x 60 / 10^6, in mol/m² (per day
// for one day: the DLI). Nothing when no lamp has a PPFD; a lamp without one counts 0.
std::optional<double> DoseMolesPerSquareMetre(const TLightDose& Dose, const TLampSettings& Lamps);
// kWh x the price of a kWh; nothing without a price.
std::optional<double> DoseCost(const TLightDose& Dose, const TLampSettings& Lamps);
