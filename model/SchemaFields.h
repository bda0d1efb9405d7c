// The 26 integer parameters of a schema in file order: the one table that the record's defaults,
// the file reader and writer, the undo capture and the tests walk. A new parameter is one row in
// SchemaFields.cpp (and its member in TLightSettingsClass).
#pragma once

#include "LightSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>

// What a value counts; it also tells the minute-of-day fields, which validation normalises, from
// the rest, which the record keeps as they are.
enum class TSchemaFieldUnit { MinuteOfDay, Minutes, Percent, PercentPerMinute };

// The part of the day a value belongs to, as the editor's rows show them.
enum class TSchemaSection { Day, Interval, Peak, Evening, Night, Change };

struct TSchemaField {
    const char* Key; // as written in the program file
    int32_t TLightSettingsClass::*Field;
    TSchemaFieldUnit Unit;
    int32_t Min, Max; // what the editor can produce; a file may hold any 32-bit value
    int32_t Default;
    TSchemaSection Section;
    int32_t Lamp; // 1..5 for a lamp's level, 0 for the other values

    int32_t Get(const TLightSettingsClass& s) const { return s.*Field; }
    void Set(TLightSettingsClass& s, int32_t v) const { s.*Field = v; }
};

const std::array<TSchemaField, SCHEMAFIELDCOUNT>& SchemaIntegerFields();

// The row of a file key (compared exactly, case included), or -1.
int SchemaFieldIndex(const char* Key);

// The row of a section's value that is no lamp's level (Day: the day start, Interval and Peak:
// their lengths, Evening and Night: their starts, Change: the rate).
const TSchemaField& SchemaSectionField(TSchemaSection Section);
// The row of lamp `Lamp` (1..5) in a section with levels (Interval, Peak, Evening, Night).
const TSchemaField& SchemaLevelField(TSchemaSection Section, int32_t Lamp);
// The five levels of a section with levels.
TLevels SectionLevels(const TLightSettingsClass& s, TSchemaSection Section);
void SetSectionLevels(TLightSettingsClass& s, TSchemaSection Section, const TLevels& Levels);
