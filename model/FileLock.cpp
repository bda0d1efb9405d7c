#include "FileLock.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ProgramName(pid_t Pid) {
    std::ifstream comm("/proc/" + std::to_string(Pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

// One line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:02:131 0 EOF" ("1: -> FLOCK ..."
// for a process waiting for it).
std::optional<TLockHolder> FlockHolder(dev_t Device, ino_t Inode, bool& Locked) {
    Locked = false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, id;
        long pid = 0;
        if (!(in >> number >> kind)) continue;
        if (kind == "->") in >> kind;
        if (!(in >> mode >> access >> pid >> id) || kind != "FLOCK") continue;
        unsigned maj = 0, min = 0;
        unsigned long long ino = 0;
        if (std::sscanf(id.c_str(), "%x:%x:%llu", &maj, &min, &ino) != 3) continue;
        if (ino != Inode || makedev(maj, min) != Device) continue;
        Locked = true;
        if (pid <= 0) return std::nullopt;
        return TLockHolder{static_cast<pid_t>(pid), ProgramName(static_cast<pid_t>(pid))};
    }
    return std::nullopt;
}

std::optional<TLockHolder> FlockHolder(const std::string& Path, bool& Locked) {
    Locked = false;
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return std::nullopt;
    return FlockHolder(st.st_dev, st.st_ino, Locked);
}

std::string LockHolderText(const std::optional<TLockHolder>& Holder) {
    if (!Holder) return "another program";
    std::string text = "PID " + std::to_string(Holder->Pid);
    if (!Holder->Name.empty()) text += " (" + Holder->Name + ")";
    return text;
}

TFileEditLock::TFileEditLock(const fs::path& Path, const TLockWait& Wait) {
    const auto value = [&](TErrorKind Kind, int Errno = 0) {
        TErrorValue v;
        v.Kind = Kind;
        v.Path = Path.string();
        v.Errno = Errno;
        return v;
    };
    const auto fail = [&](TErrorKind Kind, int Errno = 0) { return EFileError(value(Kind, Errno)); };
    const auto deadline = std::chrono::steady_clock::now() + Wait.Wait;
    for (;;) {
        // Non-blocking: a FIFO put in the file's place must not hold the open for ever.
        const int fd = ::open(Path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throw fail(TErrorKind::CannotOpen, errno);
        struct stat locked {};
        const int statErr = ::fstat(fd, &locked) == 0 ? 0 : errno;
        if (statErr || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            if (statErr) throw fail(TErrorKind::CannotRead, statErr);
            if (S_ISDIR(locked.st_mode)) throw fail(TErrorKind::IsDirectory);
            TErrorValue v = value(TErrorKind::NotRegularFile);
            v.FileType = FileTypeOf(locked.st_mode);
            throw EFileError(std::move(v));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A save by the holder we waited for replaced the file: this lock guards a file
            // nobody reads any more. Lock the one the path names now.
            struct stat now {};
            if (::stat(Path.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
                now.st_ino == locked.st_ino) {
                fFd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int cause = errno;
        ::close(fd);
        if (cause == EINTR) continue;
        // A file system without locks (some network mounts): the edit goes ahead unguarded, as
        // every edit did before there was a lock.
        if (cause != EWOULDBLOCK) return;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            bool held = false;
            const std::optional<TLockHolder> holder = FlockHolder(locked.st_dev, locked.st_ino, held);
            TErrorValue v = value(TErrorKind::FileInUse);
            if (holder) {
                v.Pid = holder->Pid;
                v.Detail = holder->Name;
            }
            throw EFileError(std::move(v));
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(Wait.Poll, left));
    }
}

TFileEditLock::~TFileEditLock() {
    if (fFd >= 0) ::close(fFd); // the only descriptor of this lock: closing it lets go
}
