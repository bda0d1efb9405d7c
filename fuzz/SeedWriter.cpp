// Writes the fuzzer's seed corpus with the program's own writer: what the program saves is
// what the reader mostly sees.
#include "LampSettings.h"
#include "LightSchemas.h"
#include "NatureSettings.h"
#include "ProgramFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 64;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    auto save = [&](const char* name, const std::string& bytes) { WriteFileAtomic(dir / name, bytes); };

    TLightSchemasClass fresh;
    fresh.AddNewSchema();
    save("new-program.lx751", LightProgramFileBytes(fresh));
    save("new-program-no-bom.lx751", fresh.ToJSON());
    // The JSON lexer ends the text at a NUL byte; the reader must not take what comes after for
    // nothing.
    save("nul-then-garbage.lx751", LightProgramFileBytes(fresh) + std::string("\0{\"LightSchemas\":[", 18));

    TLightSchemasClass full;
    const char* const names[] = {
        "Dag", "Nacht", "K\xC3\xBCste", "q\"uote", "tab\t", "\xE2\x80\xA8", "lang naam", "7", "", "x"};
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        auto& s = *full.LightSchema(i);
        s.SetName(names[i]);
        int32_t v = i * 97 - 300;
        for (const auto& f : SchemaIntegerFields())
            f.Set(s, v += 37);
    }
    full.LightSchema(1)->SetEveningStart(2520);
    full.LightSchema(2)->SetDayIntervalDuration(0);
    full.LightSchema(2)->SetDayPeakDuration(0);
    save("ten-slots.lx751", LightProgramFileBytes(full));

    // One seed per calendar member, and all of them together, so the fuzzer starts inside each.
    const auto withNature = [&](const char* name, const TNatureSettings& nature) {
        TLightSchemasClass program;
        program.AddNewSchema();
        program.LightSchema(0)->SetNature(nature);
        save(name, LightProgramFileBytes(program));
    };
    const TSunSetting utrecht{52090000, 5120000, 30};
    const TMoonSetting moon{5, 20};
    const TAcclimationSetting acclimation{{2026, 12, 1}, 28, 40};
    withNature("nature-sun.lx751", {utrecht, {}, {}});
    withNature("nature-sun-polar.lx751", {TSunSetting{78220000, 15650000, -1439}, {}, {}});
    withNature("nature-moon.lx751", {{}, moon, {}});
    withNature("nature-acclimation.lx751", {{}, {}, acclimation});
    withNature("nature-all.lx751", {utrecht, moon, acclimation});
    withNature("nature-sun-own-clock.lx751",
               {TSunSetting{-16900000, 145800000, 15, TSunClock::Own, 40}, {}, {}});
    // The program's lamps: decimals, a lamp with only PPFD, one at 0 W, and a price.
    TLightSchemasClass lit;
    lit.AddNewSchema();
    TLampSettings lamps;
    lamps.Lamps[0].Watts = 35500000;
    lamps.Lamps[0].Ppfd = 120000000;
    lamps.Lamps[3].Ppfd = 7250000;
    lamps.Lamps[4].Watts = 0;
    lamps.Price = 287500;
    lit.SetLamps(lamps);
    save("lamps.lx751", LightProgramFileBytes(lit));

    TLightSettingsClass one;
    save("single-schema.json", one.AsJSON());
    save("strings-and-nulls.lx751", "{\"LightSchemas\":[{\"Name\":null,\"DayStart\":\"480\",\"ChangeRate\":"
                                    "null},{\"Name\":12,\"Extra\":{\"a\":[1]},"
                                    "\"DayStart\":\"\"}]}");
    return 0;
}
