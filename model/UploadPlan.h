// What the window's send, lx751ctl upload and lx751ctl check need before anything goes to the
// dimmer: each slot's mode, whether it plays as drawn, and what an upload will send.
#pragma once

#include "LightSchemas.h"
#include "ModeTypes.h"
#include "PlayedProgram.h"

#include <array>
#include <cstdint>
#include <vector>

// One slot after its build.
struct TSlotPlay {
    TModeInfo Mode;                // the steps to show and send: the standard steps, or the best fit
    bool FitUsed = false;          // Mode is the best fit
    bool TooComplex = false;       // the standard steps are too complex
    TDeviation StandardDeviation;  // how far the standard steps play from the pattern
    TDeviation StandardNightLight; // how bright the standard steps play in the pattern's nights
    bool PlaysAsDrawn = false;     // the standard steps play as drawn
    TDeviation SentDeviation;      // how far Mode plays from the pattern
    TDeviation SentNightLight;     // how bright Mode plays in the pattern's nights
    bool SentPlaysAsDrawn = false; // Mode plays as drawn (a best fit is never too complex)
};

// Runs Schema.BuildModeInfo() (which leaves the standard steps in Schema.ModeInfo()) and judges
// them. With BestFit, a schema whose standard steps do not play as drawn gets the best-fit steps
// (BuildBestFitModeInfo) in Mode instead, unless the fit plays no closer (it does not play as drawn
// either, is not nearer, and the standard steps keep the nights dark); a schema that plays as drawn
// keeps its standard steps byte for byte.
// Build errors propagate (ERangeError, EOverflowError).
TSlotPlay AnalyseSlot(TLightSettingsClass& Schema, bool BestFit);

// An upload of a whole collection.
struct TUploadPlan {
    TAllModes Modes;                          // for SendAllModes: Slots[i].Mode for every slot
    std::array<TSlotPlay, SCHEMACOUNT> Slots; // every slot, named or not
    std::vector<int32_t> TooComplex;          // slots whose mode in Modes is too complex, ascending
    std::vector<int32_t> Deviating;           // sent slots whose mode does not play as drawn, ascending
    int32_t SentCount = 0;    // slots sent: the named ones from slot 0 up to the first unnamed
    int32_t RequestCount = 0; // UploadRequestCount(Modes)
};

// The requests an upload of Modes takes, as the dimmer's upload dialogue sends them: clear all
// modes and end of the upload, and for each named mode from slot 0 up to the first unnamed one its
// mode start, its steps and its end of steps. 0 when slot 0 is unnamed: nothing is sent.
int32_t UploadRequestCount(const TAllModes& Modes);

// Builds all ten slots, as the send always did; BestFit (see AnalyseSlot) applies to the slots
// that are sent. A build error in any slot propagates with the slot's number and name in front of
// its text, and nothing should then be sent.
TUploadPlan PrepareUpload(TLightSchemasClass& Schemas, bool BestFit = false);
