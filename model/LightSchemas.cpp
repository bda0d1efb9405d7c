/*
 * Holds the fixed set of schema slots and the program's lamp settings, and edits the run of named
 * slots. Each slot owns a heap record: copying and assignment copy contents into the records,
 * while moving, deleting and repairing swap the owning pointers, so a record can change slot but
 * never its address. Deleting shifts later named slots down, and repair closes gaps left by a
 * file.
 */
#include "LightSchemas.h"

#include "Errors.h"
#include "PlayedProgram.h"

#include <algorithm>
#include <cstddef>

namespace {
bool InRange(int32_t i) {
    return i >= 0 && i < SCHEMACOUNT;
}
} // namespace

TLightSchemasClass::TLightSchemasClass() {
    for (auto& schema : fSchemas)
        schema = std::make_unique<TLightSettingsClass>();
}

// Each record is copied into a fresh allocation, so the copy shares no record with the other.
TLightSchemasClass::TLightSchemasClass(const TLightSchemasClass& other) : fLamps(other.fLamps) {
    for (size_t i = 0; i < fSchemas.size(); ++i)
        fSchemas[i] = std::make_unique<TLightSettingsClass>(*other.fSchemas[i]);
}

TLightSchemasClass& TLightSchemasClass::operator=(const TLightSchemasClass& other) {
    // Contents are assigned, not records replaced: a record keeps its address for life.
    if (this != &other) {
        for (size_t i = 0; i < fSchemas.size(); ++i)
            *fSchemas[i] = *other.fSchemas[i];
        fLamps = other.fLamps;
    }
    return *this;
}

TLightSettingsClass* TLightSchemasClass::GetLightSettingsClass(int32_t i) {
    return InRange(i) ? fSchemas[static_cast<size_t>(i)].get() : nullptr;
}

const TLightSettingsClass* TLightSchemasClass::LightSchema(int32_t i) const {
    return InRange(i) ? fSchemas[static_cast<size_t>(i)].get() : nullptr;
}

bool TLightSchemasClass::GetTooComplex(int32_t i) const {
    // Out of range there is no mode to judge: not too complex.
    return InRange(i) && ModeTooComplex(fSchemas[static_cast<size_t>(i)]->ModeInfo());
}

// Swaps only when this slot and the next are both named; returns the new index, or i when nothing
// moved.
int32_t TLightSchemasClass::MoveSchemaDown(int32_t i) {
    if (InRange(i) && fSchemas[static_cast<size_t>(i)]->IsValid() && i != SCHEMACOUNT - 1) {
        const int32_t next = CheckedAdd(i, 1, "slot index");
        if (fSchemas[static_cast<size_t>(next)]->IsValid()) {
            std::swap(fSchemas[static_cast<size_t>(i)], fSchemas[static_cast<size_t>(next)]);
            return next;
        }
    }
    return i;
}

int32_t TLightSchemasClass::MoveSchemaUp(int32_t i) {
    if (InRange(i) && fSchemas[static_cast<size_t>(i)]->IsValid() && i != 0) {
        const int32_t previous = CheckedSub(i, 1, "slot index");
        std::swap(fSchemas[static_cast<size_t>(previous)], fSchemas[static_cast<size_t>(i)]);
        return previous;
    }
    return i;
}

// Bubbles the slot to the end of the named run and clears it there. With slots 0 to 3 named,
// deleting 1 moves it to 3 and clears it; slot 1 then holds the former slot 2, so 1 is returned.
int32_t TLightSchemasClass::DeleteSchema(int32_t i) {
    int32_t result = i;
    if (!InRange(i)) return result;
    while (i < SCHEMACOUNT - 1 && fSchemas[static_cast<size_t>(i) + 1]->IsValid()) {
        const int32_t moved = MoveSchemaDown(i);
        // A free slot before a named one (a broken run from a file) cannot move: stop there.
        if (moved == i) break;
        i = moved;
    }
    fSchemas[static_cast<size_t>(i)]->SetName({});
    fSchemas[static_cast<size_t>(i)]->SetNature({});
    // Steps back to the nearest named slot at or before i, giving -1 when none is left.
    while (result >= 0 && !fSchemas[static_cast<size_t>(result)]->IsValid())
        --result;
    return result;
}

int32_t TLightSchemasClass::AddNewSchema(const std::string& Name) {
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        auto& schema = *fSchemas[static_cast<size_t>(i)];
        if (!schema.IsValid()) {
            schema.SetDefaults();
            schema.SetName(Name);
            schema.SetNature({});
            return i;
        }
    }
    // When every slot is named, nothing is written and 0 is returned.
    return 0;
}

void TLightSchemasClass::ResetSchema(int32_t i) {
    if (InRange(i)) fSchemas[static_cast<size_t>(i)]->SetDefaults();
}

// Records each named slot's move to its place in the run and the free slots before the last move,
// then stable_partition closes the gaps in order. With slots 0, 2 and 3 named, the moves are 2 to
// 1 and 3 to 2, and slot 1 is free.
TClosedGaps TLightSchemasClass::RepairRun() {
    TClosedGaps gaps;
    int32_t next = 0; // where the next named schema belongs
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        if (!fSchemas[static_cast<size_t>(i)]->IsValid()) continue;
        if (i != next) gaps.Moves.push_back({i, next});
        ++next;
    }
    if (gaps.Moves.empty()) return gaps;
    for (int32_t i = 0; i < gaps.Moves.back().From; ++i)
        if (!fSchemas[static_cast<size_t>(i)]->IsValid()) gaps.FreeSlots.push_back(i);
    std::stable_partition(fSchemas.begin(), fSchemas.end(), [](const auto& s) { return s->IsValid(); });
    return gaps;
}
