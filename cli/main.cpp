// lx751ctl: the light program generator without a window.
#include "Cli.h"
#include "StandardStreams.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    // A file size limit (ulimit -f) then fails the write, which is reported with its cause,
    // instead of killing the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunLx751ctl(std::vector<std::string>(argv + 1, argv + argc));
}
