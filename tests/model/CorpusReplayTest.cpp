// Replays the fuzzer's seed corpus (and anything it found and we kept) as an ordinary test.
#include "../../fuzz/FuzzLightProgram.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

TEST(FuzzCorpus, EveryInputPassesTheOpeningPath) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LX751_FUZZ_CORPUS)) {
        const std::string bytes = ReadFileBytes(entry.path());
        SCOPED_TRACE(entry.path().string());
        FuzzLightProgramOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GE(count, 5u);
}
