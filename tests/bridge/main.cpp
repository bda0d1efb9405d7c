/*
 * Runs the tests through RunTestsWithOwnSimLock, passing the command line and the suite name
 * "bridge".
 */
#include "../OwnSimLockMain.h"

int main(int argc, char** argv) {
    return RunTestsWithOwnSimLock(argc, argv, "bridge");
}
