/*
 * Takes and releases the cross-process dimmer claim with a non-blocking flock on a descriptor
 * opened only for that purpose, and says who else holds it. ClaimLockPath maps a device path to
 * the file that is locked. Take opens, checks and locks that file in a single attempt and keeps
 * the descriptor in fFd until Release closes it. HeldBy looks up the current holder without taking
 * the lock.
 */
#include "DimmerClaim.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ClaimHolderText(const std::optional<TClaimHolder>& Holder) {
    return LockHolderText(Holder);
}

std::string ClaimLockPath(const std::string& DevicePath) {
    // Only a path beginning with "sim:" gets a lock file of its own; any other path is itself the
    // file that is locked.
    if (DevicePath.rfind("sim:", 0) != 0) return DevicePath;
    if (const char* own = std::getenv("LX751_SIM_LOCK"); own != nullptr && *own != '\0') {
        // "%p" is this process's ID: test processes running side by side each get a dimmer.
        std::string path = own;
        // Only the first "%p" is replaced, e.g. "/run/x-%p.lock" in process 4321 becomes
        // "/run/x-4321.lock".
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
    // If the same file is already held, nothing is reopened. A different path drops the old claim
    // first, and the holder and error of the last attempt are cleared.
    if (fFd >= 0 && path == fPath) return true;
    Release();
    fHolder.reset();
    fError.clear();
    // A lock path that differs from DevicePath marks the simulated dimmer: its file may be created
    // with mode 0600 and must pass the regular-file check below.
    const bool simulated = path != DevicePath;
    const int fd = simulated
                       ? ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)
                       : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        // O_NOFOLLOW's refusal of a link reads "Too many levels of symbolic links": say what it is.
        fError = "cannot open " + path + " to claim the dimmer: " +
                 (simulated && cause == ELOOP ? std::string("it is a symbolic link") : std::strerror(cause));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fError = "cannot claim the dimmer at " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (simulated && !S_ISREG(st.st_mode)) {
        ::close(fd);
        fError = "cannot claim the dimmer at " + path + ": it is not a regular file";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        // EWOULDBLOCK means another process holds the lock. The holder is looked up by device and
        // inode, and Error stays empty, which is how callers tell "in use" apart from a failure.
        if (cause == EWOULDBLOCK) {
            bool locked = false;
            fHolder = FlockHolder(st.st_dev, st.st_ino, locked);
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

// Resolves the same lock path as Take, so a sim: path is looked up in its lock file and not in the
// path as given.
std::optional<TClaimHolder> TDimmerClaim::HeldBy(const std::string& DevicePath, bool& Held) {
    return FlockHolder(ClaimLockPath(DevicePath), Held);
}
