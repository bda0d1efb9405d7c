// lx751: the light program generator's window.
#include "LX751.h"
#include "StandardStreams.h"

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    return RunLX751(argc, argv);
}
