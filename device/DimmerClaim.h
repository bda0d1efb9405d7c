// One dimmer, one program: an exclusive claim across processes, taken before a dialogue and
// given back when it ends.
//
// The claim is flock(LOCK_EX | LOCK_NB) on the dimmer's hidraw node, opened read-only just for
// the lock; the kernel drops it when the process dies, so a crash leaves nothing stale. The
// simulated dimmer takes part through a lock file of its own (LX751_SIM_LOCK, where %p stands
// for the process ID, else
// lx751-sim-dimmer.lock in $XDG_RUNTIME_DIR, else in /tmp with the user's ID).
//
// The simulated dimmer's lock file is opened without following a link and without blocking, and
// only a regular file is taken: a name in /tmp can be put there by anyone, as a FIFO (whose open
// would wait for a writer for ever) or a link to somebody's file.
//
// Who holds it is read from /proc/locks (the lock's PID for the node's inode) and
// /proc/PID/comm: no file of ours to write, none that can go stale, and it can be looked up
// without taking the lock, so a window watching the dimmer never gets in another's way.
#pragma once

#include "FileLock.h"

#include <optional>
#include <string>
#include <sys/types.h>

using TClaimHolder = TLockHolder;

// "PID 1234 (lx751)", or "another program" when nothing is known (LockHolderText).
std::string ClaimHolderText(const std::optional<TClaimHolder>& Holder);

// The file locked for the dimmer at Path: the node itself, or the simulated dimmer's lock file.
std::string ClaimLockPath(const std::string& DevicePath);

class TDimmerClaim {
  public:
    TDimmerClaim() = default;
    ~TDimmerClaim() { Release(); }
    TDimmerClaim(const TDimmerClaim&) = delete;
    TDimmerClaim& operator=(const TDimmerClaim&) = delete;

    // Takes the claim on DevicePath (at once or not at all). True when it is held now (also when
    // it was already held by us). False when another holds it (Holder() says who) or the node
    // cannot be opened or is not what it should be (Error() says why, naming the path as given).
    bool Take(const std::string& DevicePath);
    void Release();
    bool Held() const { return fFd >= 0; }
    const std::optional<TClaimHolder>& Holder() const { return fHolder; }
    const std::string& Error() const { return fError; }

    // Who else holds the claim on DevicePath now, without taking it; nothing when it is free.
    static std::optional<TClaimHolder> HeldBy(const std::string& DevicePath, bool& Held);

  private:
    int fFd = -1;
    std::string fPath;
    std::optional<TClaimHolder> fHolder;
    std::string fError;
};
