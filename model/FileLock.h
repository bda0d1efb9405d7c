// Exclusive locks across processes, with flock(2): who holds one, and the lock a program file
// is changed under.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// The process that holds a lock.
struct TLockHolder {
    pid_t Pid = 0;
    std::string Name; // the program's name (/proc/PID/comm), empty where it cannot be read
    friend bool operator==(const TLockHolder&, const TLockHolder&) = default;
};

// Who holds a flock on the file with this device and inode, read from /proc/locks without
// taking the lock; Locked says whether anyone does (a holder may be unknown: a lock taken in
// another PID namespace).
std::optional<TLockHolder> FlockHolder(dev_t Device, ino_t Inode, bool& Locked);
// The same for the file at Path (links followed); nothing and Locked false when it is not there.
std::optional<TLockHolder> FlockHolder(const std::string& Path, bool& Locked);

// "PID 1234 (lx751)", or "another program" when nothing is known. The name is as the process
// gave it: escape it (TerminalText) before it reaches a terminal or a log.
std::string LockHolderText(const std::optional<TLockHolder>& Holder);

// How long to wait for a lock that another process holds (0: refuse at once), and how often
// to look again meanwhile.
struct TLockWait {
    std::chrono::milliseconds Wait{0};
    std::chrono::milliseconds Poll{10};
};

// An exclusive lock on a program file for a read-modify-write, so that two programs changing
// one file at the same time never lose one another's edit: each reads only after it holds the
// lock and saves before it lets go.
//
// The lock is a flock on the file itself, opened read-only (so a file this user may only read
// can still be opened and refused later by the save with its own cause). A save replaces the
// file by a new one (a rename), which leaves a waiter holding the lock of the old file: after
// taking it, the lock checks that the path still names the file it locked, and otherwise starts
// again on the new one. The path's symbolic links are followed, as a save follows them, so two
// links to one file share its lock. The kernel drops the lock when the process ends.
class TFileEditLock {
  public:
    // Takes the lock on the file at Path, waiting up to Wait.Wait for another holder. Throws
    // EFileError: FileInUse (Path, Pid, Detail: the holder's name) when it is still held after
    // the wait; CannotOpen, IsDirectory or NotRegularFile when there is no regular file to lock.
    explicit TFileEditLock(const std::filesystem::path& Path, const TLockWait& Wait = {});
    ~TFileEditLock();
    TFileEditLock(const TFileEditLock&) = delete;
    TFileEditLock& operator=(const TFileEditLock&) = delete;

  private:
    int fFd = -1;
};
