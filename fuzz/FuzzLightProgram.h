// One fuzz input through the file opening path: byte-order mark, UTF-8 check, JSON reader,
// then a rewrite and a build of every slot. Only the program's own errors may come out;
// anything else (a crash, a sanitizer report, another exception) is a finding.
#pragma once

#include "Errors.h"
#include "LightSchemas.h"
#include "ProgramFile.h"

#include <cstdlib>
#include <string_view>

inline void FuzzLightProgramOnce(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TLightSchemasClass schemas;
    std::string text;
    try {
        text = DecodeLightProgramBytes(bytes, "input");
        schemas.FromJSON(text);
    } catch (const EFileError&) {
        return;
    } catch (const EJSONError&) {
        // A failed load must leave the collection as it was: ten free default slots.
        if (schemas.ToJSON() != TLightSchemasClass().ToJSON()) std::abort();
        return;
    }
    // What was read is written and read back unchanged.
    const std::string written = schemas.ToJSON();
    TLightSchemasClass again;
    again.FromJSON(written);
    if (again.ToJSON() != written) std::abort();
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        try {
            schemas.LightSchema(i)->BuildModeInfo();
            (void)schemas.TooComplex(i);
        } catch (const ERangeError&) {
        } catch (const EOverflowError&) {
        }
    }
}
