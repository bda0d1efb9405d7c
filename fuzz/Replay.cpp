// Runs each file named on the command line through the fuzzer's harness once: the tests replay
// the seed corpus with it, and a finding of fuzz/run can be replayed under a debugger.
#include "FuzzLightProgram.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string bytes = ReadFileBytes(argv[i]);
        FuzzLightProgramOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::printf("%s\n", argv[i]);
    }
    return 0;
}
