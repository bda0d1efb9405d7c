#include "DimmerClaim.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::string ProgramName(pid_t Pid) {
    std::ifstream comm("/proc/" + std::to_string(Pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The flock on the file's inode, from /proc/locks: "1: FLOCK ADVISORY WRITE 1234 08:02:131 0 EOF".
std::optional<TClaimHolder> LockOwner(const std::string& LockPath, bool& Locked) {
    Locked = false;
    struct stat st {};
    if (::stat(LockPath.c_str(), &st) != 0) return std::nullopt;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, id;
        long pid = 0;
        if (!(in >> number >> kind)) continue;
        if (kind == "->") in >> kind; // a waiter
        if (!(in >> mode >> access >> pid >> id) || kind != "FLOCK") continue;
        unsigned maj = 0, min = 0;
        unsigned long long ino = 0;
        if (std::sscanf(id.c_str(), "%x:%x:%llu", &maj, &min, &ino) != 3) continue;
        if (ino != st.st_ino || makedev(maj, min) != st.st_dev) continue;
        Locked = true;
        if (pid <= 0) return std::nullopt;
        return TClaimHolder{static_cast<pid_t>(pid), ProgramName(static_cast<pid_t>(pid))};
    }
    return std::nullopt;
}

} // namespace

std::string ClaimHolderText(const std::optional<TClaimHolder>& Holder) {
    if (!Holder) return "another program";
    std::string text = "PID " + std::to_string(Holder->Pid);
    if (!Holder->Name.empty()) text += " (" + Holder->Name + ")";
    return text;
}

std::string ClaimLockPath(const std::string& DevicePath) {
    if (DevicePath.rfind("sim:", 0) != 0) return DevicePath;
    if (const char* own = std::getenv("LX751_SIM_LOCK"); own != nullptr && *own != '\0') {
        // "%p" is this process's ID: test processes running side by side each get a dimmer.
        std::string path = own;
        if (const auto at = path.find("%p"); at != std::string::npos)
            path.replace(at, 2, std::to_string(::getpid()));
        return path;
    }
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0')
        return std::string(run) + "/lx751-sim-dimmer.lock";
    return "/tmp/lx751-sim-dimmer-" + std::to_string(::getuid()) + ".lock";
}

bool TDimmerClaim::Take(const std::string& DevicePath) {
    const std::string path = ClaimLockPath(DevicePath);
    if (fFd >= 0 && path == fPath) return true;
    Release();
    fHolder.reset();
    fError.clear();
    const bool simulated = path != DevicePath;
    const int fd = simulated ? ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)
                             : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fError = "cannot open " + path + " to claim the dimmer: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            bool locked = false;
            fHolder = LockOwner(path, locked);
        } else {
            fError = "cannot claim the dimmer at " + path + ": " + std::strerror(cause);
        }
        return false;
    }
    fFd = fd;
    fPath = path;
    return true;
}

void TDimmerClaim::Release() {
    if (fFd < 0) return;
    ::close(fFd); // closing the only descriptor drops the lock
    fFd = -1;
    fPath.clear();
}

std::optional<TClaimHolder> TDimmerClaim::HeldBy(const std::string& DevicePath, bool& Held) {
    return LockOwner(ClaimLockPath(DevicePath), Held);
}
