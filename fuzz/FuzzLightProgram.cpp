/*
 * Hands each fuzzer input to the shared harness, which aborts on findings.
 */
#include "FuzzLightProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzLightProgramOnce(data, size);
    return 0;
}
