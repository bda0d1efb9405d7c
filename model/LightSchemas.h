// The ten schema slots of one light program.
#pragma once

#include "LampSettings.h"
#include "LightSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What closing the gaps between named slots changed: the free slots that stood before a named
// one, and each named slot that moved (From → To), both in slot order. Empty when nothing moved.
struct TClosedGaps {
    struct TMove {
        int32_t From;
        int32_t To;
    };
    std::vector<int32_t> FreeSlots;
    std::vector<TMove> Moves;
    bool Any() const { return !Moves.empty(); }
};

class TLightSchemasClass {
  public:
    TLightSchemasClass();
    // A deep copy: ten new records with the same contents (used to load into a copy first).
    TLightSchemasClass(const TLightSchemasClass& other);
    TLightSchemasClass& operator=(const TLightSchemasClass& other);

    // The record of slot i, or nullptr when i is outside 0..9.
    TLightSettingsClass* LightSchema(int32_t i) { return GetLightSettingsClass(i); }
    const TLightSettingsClass* LightSchema(int32_t i) const;
    bool TooComplex(int32_t i) const { return GetTooComplex(i); }

    // The program's lamps (watts, PPFD, the price of a kWh): the same for every slot, so they
    // stay where they are when schemas move.
    const TLampSettings& Lamps() const { return fLamps; }
    void SetLamps(TLampSettings v) { fLamps = std::move(v); }

    int32_t MoveSchemaUp(int32_t i);
    int32_t MoveSchemaDown(int32_t i);
    int32_t DeleteSchema(int32_t i);
    // Name: the new schema's name in the front end's language.
    int32_t AddNewSchema(const std::string& Name = "nieuw");
    void ResetSchema(int32_t i);

    // Moves the named schemas to the front, keeping their order, and says what moved. Files
    // written by this program never need it; a hand-edited file may name a slot after a free one.
    TClosedGaps RepairRun();

    std::string AsJSON() const { return ToJSON(); }
    void SetAsJSON(const std::string& S) { FromJSON(S); }
    std::string ToJSON() const;
    // Reads the light program text. All or nothing: on an error the collection is unchanged.
    void FromJSON(const std::string& S);

  private:
    TLightSettingsClass* GetLightSettingsClass(int32_t i);
    bool GetTooComplex(int32_t i) const;

    std::array<std::unique_ptr<TLightSettingsClass>, SCHEMACOUNT> fSchemas;
    TLampSettings fLamps;
};
