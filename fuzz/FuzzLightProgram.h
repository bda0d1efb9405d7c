// One fuzz input through the one open function every front end uses (byte-order mark, UTF-8
// check, JSON reader with the calendar settings, slots closed up), then a rewrite, a build of
// every slot, and every slot as the calendar plays it on a few dates. Only the program's own
// errors may come out; anything else (a crash, a sanitizer report, another exception) is a
// finding.
#pragma once

#include "Errors.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <cstdlib>
#include <string_view>

inline void FuzzBuildEverySlot(TLightSchemasClass& schemas) {
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        try {
            schemas.LightSchema(i)->BuildModeInfo();
            (void)schemas.TooComplex(i);
        } catch (const ERangeError&) {
        } catch (const EOverflowError&) {
        }
    }
}

inline void FuzzLightProgramOnce(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TLightSchemasClass schemas;
    try {
        OpenLightProgramBytes(schemas, bytes, "input");
    } catch (const EFileError&) {
        return;
    } catch (const EJSONError&) {
        // A failed open must leave the collection as it was: ten free default slots.
        if (schemas.ToJSON() != TLightSchemasClass().ToJSON()) std::abort();
        return;
    }
    // What was read is written and read back unchanged.
    const std::string written = schemas.ToJSON();
    TLightSchemasClass again;
    again.FromJSON(written);
    if (again.ToJSON() != written) std::abort();
    FuzzBuildEverySlot(schemas);
    if (!HasCalendarSettings(schemas)) return;
    // Midsummer, midwinter, a leap day and the first day of summer time: the sun's edges.
    for (const TDate date :
         {TDate{2026, 6, 21}, TDate{2026, 12, 21}, TDate{2028, 2, 29}, TDate{2027, 3, 28}}) {
        TLightSchemasClass day = ProgramForDate(schemas, date);
        FuzzBuildEverySlot(day);
    }
}
