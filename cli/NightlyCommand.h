// The night's work as lx751ctl nightly does it, for the commands that do it too (serve).
#pragma once

#include "NatureSettings.h"
#include "UploadPlan.h"

#include <optional>
#include <string>

class TLightSchemasClass;

// Only a file that is not there means "no program yet"; any other failure to reach it is an error.
bool ProgramFileMissing(const std::string& Path);

// The schemas of Program (read from Path) as they play on Date, as an upload; with Say, the date
// and each slot sent with its day, evening and night start, sun, moon and acclimation go to standard
// output and the slots too complex or not played as drawn to standard error. Nothing, with the
// cause in Why, when they cannot be built or slot 0 is free.
std::optional<TUploadPlan> PlanNight(const TLightSchemasClass& Program, const TDate& Date,
                                     const std::string& Path, bool Fit, bool Say, std::string& Why);
