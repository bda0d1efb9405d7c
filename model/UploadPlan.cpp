/*
 * Turns schemas into the modes an upload sends and judges how each one plays against its drawn
 * pattern. AnalyseSlot builds a slot's standard steps and, when asked, weighs the best-fit steps
 * against them. PrepareUpload runs it on every slot, counts the leading named slots as sent, and
 * gathers the too-complex and deviating lists. UploadRequestCount then counts the requests from
 * the finished modes.
 */
#include "UploadPlan.h"

#include "BestFit.h"
#include "Errors.h"

#include <cstddef>
#include <string>
#include <utility>

TSlotPlay AnalyseSlot(TLightSettingsClass& Schema, bool BestFit) {
    // Runs first, because ModeInfo() and LightPattern() are read straight after it.
    Schema.BuildModeInfo();
    TSlotPlay play;
    play.Mode = Schema.ModeInfo();
    play.TooComplex = ModeTooComplex(play.Mode);
    const TLightPattern& pattern = Schema.LightPattern();
    play.StandardDeviation = Deviation(pattern, play.Mode);
    play.StandardNightLight = NightLight(pattern, play.Mode);
    play.PlaysAsDrawn = PlaysAsDrawn(play.TooComplex, play.StandardDeviation, play.StandardNightLight);
    // The Sent fields start as the standard ones, so a slot that returns early reports its
    // standard steps as the steps sent.
    play.SentDeviation = play.StandardDeviation;
    play.SentNightLight = play.StandardNightLight;
    play.SentPlaysAsDrawn = play.PlaysAsDrawn;
    if (!BestFit || play.PlaysAsDrawn) return play;

    TModeInfo fit = BuildBestFitModeInfo(pattern, Schema.Name());
    const TDeviation fitDeviation = Deviation(pattern, fit);
    const TDeviation fitNightLight = NightLight(pattern, fit);
    // TooComplex is passed as false because a best fit is never too complex.
    const bool fitPlaysAsDrawn = PlaysAsDrawn(false, fitDeviation, fitNightLight);
    // The optimum may still lose to steps that are not bound to 00:00 and 23:59 (a cut-off mode
    // whose wrap happens to fit): then the standard steps stay, unless they light a night, which
    // the fit never does.
    if (!fitPlaysAsDrawn && fitDeviation.Max >= play.StandardDeviation.Max &&
        play.StandardNightLight.Max <= NIGHTLIGHTLIMIT)
        return play;
    // Moved, as fit is not read again.
    play.Mode = std::move(fit);
    play.FitUsed = true;
    play.SentDeviation = fitDeviation;
    play.SentNightLight = fitNightLight;
    play.SentPlaysAsDrawn = fitPlaysAsDrawn;
    return play;
}

namespace {

// Throws the same exception type with the slot in front of its text, for example slot 3 "ab":
// followed by the original message. Callers that catch ERangeError or EOverflowError still catch
// it.
template <class TError>
[[noreturn]] void RethrowForSlot(const TError& e, int32_t slot, const std::string& name) {
    throw TError("slot " + std::to_string(slot) + " \"" + name + "\": " + e.what());
}

} // namespace

TUploadPlan PrepareUpload(TLightSchemasClass& Schemas, bool BestFit) {
    TUploadPlan plan;
    // The upload sends the named slots from slot 0 on and stops at the first unnamed one.
    while (plan.SentCount < SCHEMACOUNT && Schemas.LightSchema(plan.SentCount)->IsValid())
        ++plan.SentCount;

    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        TLightSettingsClass& schema = *Schemas.LightSchema(i);
        const auto at = static_cast<size_t>(i);
        try {
            // Unsent slots are still built, so their errors surface and Modes holds their steps,
            // but they never get the best fit.
            plan.Slots[at] = AnalyseSlot(schema, BestFit && i < plan.SentCount);
        } catch (const ERangeError& e) {
            RethrowForSlot(e, i, schema.Name());
        } catch (const EOverflowError& e) {
            RethrowForSlot(e, i, schema.Name());
        }
        const TSlotPlay& slot = plan.Slots[at];
        plan.Modes[at] = slot.Mode;
        if (ModeTooComplex(slot.Mode)) plan.TooComplex.push_back(i);
        // Only sent slots can count as deviating; a slot at or past SentCount never goes out.
        if (i < plan.SentCount && !slot.SentPlaysAsDrawn) plan.Deviating.push_back(i);
    }
    plan.RequestCount = UploadRequestCount(plan.Modes);
    return plan;
}

// Example: slots 0 and 1 are named with 4 and 6 steps and slot 2 is unnamed, giving 2 + (2 + 4) +
// (2 + 6) = 16. Counting stops at the first empty name.
int32_t UploadRequestCount(const TAllModes& Modes) {
    if (Modes[0].Name.empty()) return 0;
    int32_t count = 2;
    for (const TModeInfo& m : Modes) {
        if (m.Name.empty()) break;
        count += 2 + m.StepCount;
    }
    return count;
}
