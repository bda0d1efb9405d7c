// lx751ctl serve at rest: a broker of its own on the loopback, serve on the simulated dimmer, and
// then a quiet stretch between two minute updates in which serve should do (almost) nothing:
//   - CPU time over that stretch (/proc/PID/schedstat, all threads, in nanoseconds), per minute;
//   - wake-ups over it (voluntary and involuntary context switches of all threads), per minute;
//   - both over a whole minute from the same start, the minute update and keep-alive included;
//   - its peak resident memory (VmHWM) after the start, the night's work and the stretch.
// Prints bench/run's rows.
#include "BenchTable.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double QUIETSECONDS = 20;

pid_t Spawn(const std::vector<std::string>& Args, const std::string& Out = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& a : Args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Run(const std::vector<std::string>& Args, const std::string& Out = "/dev/null") {
    const pid_t pid = Spawn(Args, Out);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& Path) {
    std::ifstream in(Path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// CPU nanoseconds and context switches of every thread of Pid.
void Usage(pid_t Pid, double& CpuNs, long& Switches) {
    CpuNs = 0;
    Switches = 0;
    const std::string tasks = "/proc/" + std::to_string(Pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string t = tasks + "/" + e->d_name;
        CpuNs += std::strtod(Slurp(t + "/schedstat").c_str(), nullptr);
        std::istringstream status(Slurp(t + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                Switches += std::strtol(line.substr(line.find(':') + 1).c_str(), nullptr, 10);
    }
    closedir(dir);
}

long PeakKiB(pid_t Pid) {
    std::istringstream status(Slurp("/proc/" + std::to_string(Pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double SecondsIntoMinute() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() -
           60.0 * std::floor(std::chrono::duration<double>(now).count() / 60.0);
}

} // namespace

int main() {
    char dirTemplate[] = "/tmp/lx751-serve-bench-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    const int port = 20000 + static_cast<int>(getpid() % 40000);
    {
        std::ofstream conf(dir + "/mosquitto.conf");
        conf << "listener " << port << " 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest none\n";
        if (geteuid() == 0) conf << "user root\n";
    }
    setenv("LX751_SIM_LOCK", (dir + "/sim.lock").c_str(), 1);
    const pid_t broker = Spawn({"mosquitto", "-c", dir + "/mosquitto.conf"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string program = dir + "/program.lx751";
    Run({LX751CTL, "new", program});
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(port);
    const pid_t serve = Spawn({LX751CTL, "serve", program, "--simulate", "--mqtt", url});
    // Up: "online" is retained, and the night's work after the start has sent the program.
    const int online =
        Run({"mosquitto_sub", "-p", std::to_string(port), "-t", "lx751/status", "-C", "1", "-W", "20"});
    for (int i = 0; i < 200; ++i) {
        Run({"mosquitto_sub", "-p", std::to_string(port), "-t", "lx751/program", "-C", "1", "-W", "2"},
            dir + "/program.json");
        if (Slurp(dir + "/program.json").find("\"outcome\":\"done\"") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A quiet stretch that starts just after a minute update and ends before the next one.
    while (SecondsIntoMinute() < 2 || SecondsIntoMinute() > 60 - QUIETSECONDS - 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double cpu0 = 0, cpu1 = 0, cpu2 = 0;
    long sw0 = 0, sw1 = 0, sw2 = 0;
    Usage(serve, cpu0, sw0);
    std::this_thread::sleep_for(std::chrono::duration<double>(QUIETSECONDS));
    Usage(serve, cpu1, sw1);
    // The rest of a whole minute from the same start: the minute update and keep-alive included.
    std::this_thread::sleep_for(std::chrono::duration<double>(60 - QUIETSECONDS));
    Usage(serve, cpu2, sw2);
    const long peak = PeakKiB(serve);
    kill(serve, SIGTERM);
    waitpid(serve, nullptr, 0);
    kill(broker, SIGTERM);
    waitpid(broker, nullptr, 0);
    Run({"rm", "-rf", dir});
    if (online != 0 || peak < 0) {
        std::fprintf(stderr, "serve did not come up (mosquitto_sub: %d)\n", online);
        return 1;
    }
    const double perMinute = 60.0 / QUIETSECONDS;
    const double cpuMs = (cpu1 - cpu0) / 1e6 * perMinute;
    const double wakeups = static_cast<double>(sw1 - sw0) * perMinute;
    PrintRow("serve at rest: CPU per minute between minute updates", Fixed(cpuMs, 2), "ms", "-", "-", "< 5",
             cpuMs < 5);
    PrintRow("serve at rest: wake-ups per minute between minute updates", Fixed(wakeups, 0), "count", "-",
             "-", "<= 10", wakeups <= 10);
    PrintRow("serve at rest: CPU in a whole minute, its update included", Fixed((cpu2 - cpu0) / 1e6, 2), "ms",
             "-", "-", "< 20", (cpu2 - cpu0) / 1e6 < 20);
    PrintRow("serve at rest: wake-ups in a whole minute, its update included",
             Fixed(static_cast<double>(sw2 - sw0), 0), "count", "-", "-", "<= 30", sw2 - sw0 <= 30);
    PrintRow("serve peak memory (VmHWM)", Fixed(static_cast<double>(peak) / 1024.0, 1), "MiB", "-", "-",
             "< 20", peak < 20 * 1024);
    return 0;
}
