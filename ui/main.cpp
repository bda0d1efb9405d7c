// lx751: the light program generator's window.
#include "LX751.h"

int main(int argc, char** argv) {
    return RunLX751(argc, argv);
}
