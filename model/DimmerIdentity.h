// Who the dimmer is on the USB HID bus, and the texts about it that every front end shows.
// One place, so the device module, the simulated dimmer, the window and lx751ctl never disagree.
#pragma once

#include <cstdint>

inline constexpr char DIMMERPRODUCT[] = "Time Controller"; // the whole product string, same case
inline constexpr uint16_t DIMMERVENDORID = 0x0888;
inline constexpr uint16_t DIMMERPRODUCTID = 0x4000;

// Shown by the window for a mode cut off at its 50th step (lx751ctl says it in English).
inline constexpr char TOOCOMPLEXTEXT[] = "Dit schema is te complex en past niet in de LX751.";
