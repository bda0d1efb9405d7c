#include "ProgramFile.h"

#include "Errors.h"
#include "LightSchemas.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// A file descriptor, closed when it goes out of scope.
class TFd {
  public:
    TFd() = default;
    explicit TFd(int fd) : fFd(fd) {}
    TFd(TFd&& other) noexcept : fFd(std::exchange(other.fFd, -1)) {}
    TFd& operator=(TFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fFd = std::exchange(other.fFd, -1);
        }
        return *this;
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Reset(); }

    int Get() const { return fFd; }
    explicit operator bool() const { return fFd >= 0; }
    void Reset() {
        if (fFd >= 0) ::close(fFd);
        fFd = -1;
    }
    // Closes now; 0 or the errno of close (some file systems report a failed write only there).
    int Close() {
        const int result = ::close(std::exchange(fFd, -1));
        return result == 0 ? 0 : errno;
    }

  private:
    int fFd = -1;
};

// Writes all of `bytes` at the descriptor's offset; 0 or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Copies everything from the start of `from` to the start of `to`; 0 or the errno of the failure.
// `copied` receives the number of bytes copied.
int CopyAll(int from, int to, off_t& copied) {
    copied = 0;
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return errno;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int err = WriteAll(to, std::string_view(chunk, static_cast<size_t>(n)))) return err;
        copied += n;
    }
}

std::string RandomTag() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string tag(6, 'x');
    for (char& c : tag)
        c = letters[random() % (sizeof letters - 1)];
    return tag;
}

// A file the save created in the target's folder: removed again unless it was kept.
struct TTempFile {
    int Dir = -1;
    TFd Fd;
    std::string Name; // empty while the file has no name (O_TMPFILE)

    TTempFile() = default;
    TTempFile(TTempFile&&) = default;
    TTempFile& operator=(TTempFile&&) = delete;
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile() {
        if (!Name.empty()) ::unlinkat(Dir, Name.c_str(), 0);
    }
    // The file now has its place (renamed over the target, or kept as the only good copy).
    void Keep() { Name.clear(); }
};

// The descriptor a path names when it is one of this process's open descriptors (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N ...). Opening such a path opens the file again, from its start and
// without the descriptor's O_APPEND, and a rename would replace whatever it points to: a save
// writes through the descriptor itself, as a shell redirect does.
std::optional<int> DescriptorNamedBy(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    const std::string p = absolute.lexically_normal().string();
    if (p == "/dev/stdin") return 0;
    if (p == "/dev/stdout") return 1;
    if (p == "/dev/stderr") return 2;
    for (const std::string& prefix :
         {std::string("/dev/fd/"), std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"),
          "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (p.rfind(prefix, 0) != 0) continue;
        const std::string number = p.substr(prefix.size());
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(number);
    }
    return std::nullopt;
}

// Where a save of `requested` goes: symbolic links followed one by one, as open() follows them,
// to the file they end at (which may not exist yet: a redirect creates it), or to the first path
// on the way that names an open descriptor. Fails with the errno of a link that cannot be read
// or of a loop.
struct TSaveTarget {
    fs::path Path;
    std::optional<int> Descriptor;
};

TSaveTarget FollowLinks(const fs::path& requested, int& err) {
    err = 0;
    TSaveTarget target{requested, std::nullopt};
    for (int hop = 0;; ++hop) {
        if ((target.Descriptor = DescriptorNamedBy(target.Path))) return target;
        struct stat st {};
        if (::lstat(target.Path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        if (hop == 40) { // the kernel's own limit
            err = ELOOP;
            return target;
        }
        std::error_code ec;
        const fs::path to = fs::read_symlink(target.Path, ec);
        if (ec) {
            err = ec.value();
            return target;
        }
        target.Path = to.is_absolute() ? to : target.Path.parent_path() / to;
    }
}

// One save: where it goes and the steps of the two ways of saving.
class TSave {
  public:
    TSave(const fs::path& requested, std::string_view bytes, const TSaveOptions& options)
        : fShown(requested.string()), fBytes(bytes), fOptions(options) {}

    void Run();

  private:
    [[noreturn]] void Fail(TSaveStep step, int err, std::string detail = {}) const {
        TErrorValue v;
        v.Kind = TErrorKind::CannotSave;
        v.Path = fShown;
        v.Step = step;
        v.Errno = err;
        v.Detail = std::move(detail);
        throw EFileError(std::move(v));
    }
    bool Replace(const struct stat* old);
    void WriteInPlace(int fd);
    void WriteDirectly();
    void WriteToDescriptor(int fd);
    TTempFile CreateTemp(mode_t mode);
    TTempFile CreateNamed(const char* prefix, mode_t mode, int flags, TSaveStep step);
    bool GiveName(TTempFile& temp);
    std::string TempName(const char* prefix) const;
    void SyncFolder(TSaveStep step);

    std::string fShown; // the path as the caller gave it
    fs::path fTarget;   // symbolic links followed
    std::string_view fBytes;
    TSaveOptions fOptions;
    TFd fDir;          // the target's folder
    std::string fName; // the target's name in it
    long fNameMax = 255;
};

void TSave::Run() {
    if (fShown.empty()) Fail(TSaveStep::None, ENOENT);
    int err = 0;
    const TSaveTarget resolved = FollowLinks(fShown, err);
    if (err) Fail(TSaveStep::None, err);
    if (resolved.Descriptor) {
        WriteToDescriptor(*resolved.Descriptor);
        return;
    }
    fTarget = resolved.Path;
    fName = fTarget.filename().string();
    struct stat st {};
    const bool exists = ::stat(fTarget.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(TSaveStep::None, errno);
    if (fName.empty() || (exists && S_ISDIR(st.st_mode))) Fail(TSaveStep::None, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        WriteDirectly();
        return;
    }
    const fs::path folder = fTarget.has_parent_path() ? fTarget.parent_path() : fs::path(".");
    fDir = TFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fDir) Fail(TSaveStep::OpenFolder, errno, folder.string());
    if (const long max = ::fpathconf(fDir.Get(), _PC_NAME_MAX); max >= 14) fNameMax = max;
    if (!exists) {
        Replace(nullptr);
        return;
    }
    // Open it for writing as a shell redirect would, so a file this user may not write (0444, not
    // the owner) is refused with the same "Permission denied" instead of being replaced.
    TFd target(::openat(fDir.Get(), fName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!target) Fail(TSaveStep::None, errno);
    if (::fstat(target.Get(), &st) != 0) Fail(TSaveStep::None, errno);
    if (!S_ISREG(st.st_mode)) {
        TErrorValue v;
        v.Kind = TErrorKind::NoLongerRegular;
        v.Path = fShown;
        throw EFileError(std::move(v));
    }
    // A rename would split hard links or give the file a new owner or group: write in place then.
    if (st.st_nlink > 1 || !Replace(&st)) WriteInPlace(target.Get());
}

// Replaces the target by a new file; false, with nothing changed, when the new file cannot have
// the old one's owner and group.
bool TSave::Replace(const struct stat* old) {
    TTempFile temp = CreateTemp(old ? 0600 : 0666);
    if (old) {
        struct stat now {};
        if (::fstat(temp.Fd.Get(), &now) != 0) Fail(TSaveStep::CreateFile, errno);
        if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
            ::fchown(temp.Fd.Get(), old->st_uid, old->st_gid) != 0)
            return false;
        // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
        if (::fchmod(temp.Fd.Get(), old->st_mode & 07777) != 0) Fail(TSaveStep::SetPermissions, errno);
    }
    if (const int err = WriteAll(temp.Fd.Get(), fBytes)) Fail(TSaveStep::Write, err);
    if (::fsync(temp.Fd.Get()) != 0) Fail(TSaveStep::Flush, errno);
    if (temp.Name.empty() && !GiveName(temp)) {
        // No way to link it (no /proc): do it again with a named temporary file.
        fOptions.UnnamedTemporary = false;
        return Replace(old);
    }
    if (const int err = temp.Fd.Close()) Fail(TSaveStep::Write, err);
    if (::renameat(fDir.Get(), temp.Name.c_str(), fDir.Get(), fName.c_str()) != 0)
        Fail(TSaveStep::None, errno);
    temp.Keep();
    SyncFolder(TSaveStep::FlushFolderAfterPlace);
    return true;
}

// Writes the new bytes into the target itself, keeping its inode (links, owner, group, mode).
// A copy of the old contents beside it, flushed first, puts it back when the write fails and
// is the way back after a crash; it is removed when the save is complete.
void TSave::WriteInPlace(int fd) {
    TFd source(::openat(fDir.Get(), fName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!source) Fail(TSaveStep::ReadForCopy, errno);
    TTempFile backup = CreateNamed("", 0600, O_RDWR, TSaveStep::CreateCopy);
    off_t oldSize = 0;
    if (const int err = CopyAll(source.Get(), backup.Fd.Get(), oldSize)) Fail(TSaveStep::CopyContents, err);
    if (::fsync(backup.Fd.Get()) != 0) Fail(TSaveStep::CopyContents, errno);
    SyncFolder(TSaveStep::FlushCopy);

    int err = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
    if (!err) err = WriteAll(fd, fBytes);
    if (!err && ::ftruncate(fd, static_cast<off_t>(fBytes.size())) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (!err) {
        ::unlinkat(fDir.Get(), backup.Name.c_str(), 0);
        backup.Keep();
        SyncFolder(TSaveStep::FlushFolderAfterSave);
        return;
    }
    // Put the old contents back; only if that fails too, the copy stays as the one good version.
    off_t restored = 0;
    int restoreErr = CopyAll(backup.Fd.Get(), fd, restored);
    if (!restoreErr && ::ftruncate(fd, oldSize) != 0) restoreErr = errno;
    if (!restoreErr && ::fsync(fd) != 0) restoreErr = errno;
    if (!restoreErr) Fail(TSaveStep::Write, err);
    const std::string kept = (fTarget.parent_path() / backup.Name).string();
    backup.Keep();
    TErrorValue v;
    v.Kind = TErrorKind::RestoreFailed;
    v.Path = fShown;
    v.Errno = err;
    v.RestoreErrno = restoreErr;
    v.Detail = kept;
    throw EFileError(std::move(v));
}

// A device or a pipe (/dev/null, /dev/stdout) has nothing to replace: write into it like a redirect.
void TSave::WriteDirectly() {
    TFd fd(::open(fTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd) Fail(TSaveStep::None, errno);
    if (const int err = WriteAll(fd.Get(), fBytes)) Fail(TSaveStep::Write, err);
    if (const int err = fd.Close()) Fail(TSaveStep::Write, err);
}

// Writes at the descriptor's position, with its own flags (O_APPEND stays appending); the
// descriptor itself stays open for its owner.
void TSave::WriteToDescriptor(int fd) {
    TFd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
    if (!copy) Fail(TSaveStep::None, errno);
    if ((::fcntl(copy.Get(), F_GETFL) & O_ACCMODE) == O_RDONLY) Fail(TSaveStep::None, EBADF);
    if (const int err = WriteAll(copy.Get(), fBytes)) Fail(TSaveStep::Write, err);
    if (const int err = copy.Close()) Fail(TSaveStep::Write, err);
}

TTempFile TSave::CreateTemp(mode_t mode) {
    if (fOptions.UnnamedTemporary) {
        // Unnamed until it is complete, so a save that is killed leaves nothing behind.
        TTempFile temp;
        temp.Dir = fDir.Get();
        temp.Fd = TFd(::openat(fDir.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (temp.Fd) return temp;
        fOptions.UnnamedTemporary = false; // not supported here (or not allowed: the next try says)
    }
    return CreateNamed(".", mode, O_WRONLY, TSaveStep::CreateFile);
}

TTempFile TSave::CreateNamed(const char* prefix, mode_t mode, int flags, TSaveStep step) {
    TTempFile temp;
    temp.Dir = fDir.Get();
    for (int attempt = 0;; ++attempt) {
        const std::string name = TempName(prefix);
        temp.Fd =
            TFd(::openat(fDir.Get(), name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (temp.Fd) {
            temp.Name = name;
            return temp;
        }
        if (errno != EEXIST || attempt == 99) Fail(step, errno);
    }
}

// Links a complete unnamed temporary file into the folder under a temporary name, for the
// rename; false when it cannot be linked.
bool TSave::GiveName(TTempFile& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(temp.Fd.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TempName(".");
        if (::linkat(AT_FDCWD, self.c_str(), fDir.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && ::linkat(temp.Fd.Get(), "", fDir.Get(), name.c_str(), AT_EMPTY_PATH) == 0)) {
            temp.Name = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// "[prefix]NAME~XXXXXX", the name cut (at a character boundary) so the whole fits the folder's
// longest file name.
std::string TSave::TempName(const char* prefix) const {
    const std::string tag = std::string(1, '~').append(RandomTag());
    const size_t room = static_cast<size_t>(fNameMax) - std::strlen(prefix) - tag.size();
    size_t cut = std::min(room, fName.size());
    while (cut > 0 && cut < fName.size() && (static_cast<unsigned char>(fName[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(prefix).append(fName, 0, cut).append(tag);
}

void TSave::SyncFolder(TSaveStep step) {
    // Some file systems cannot flush a folder (EINVAL); there is nothing more to do on them.
    if (::fsync(fDir.Get()) != 0 && errno != EINVAL) Fail(step, errno);
}

} // namespace

std::string DecodeLightProgramBytes(std::string_view bytes, const std::string& where) {
    if (bytes.substr(0, BOM.size()) == BOM) bytes.remove_prefix(BOM.size());
    if (const size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
        TErrorValue v;
        v.Kind = TErrorKind::NotUtf8;
        v.Path = where;
        v.Byte = bad + 1;
        throw EFileError(std::move(v));
    }
    return std::string(bytes);
}

std::string ReadFileBytes(const fs::path& path, std::uintmax_t limit) {
    const auto fail = [&](TErrorKind kind, int err = 0, TFileType type = TFileType::Unknown) {
        TErrorValue v;
        v.Kind = kind;
        v.Path = path.string();
        v.Errno = err;
        v.FileType = type;
        v.Limit = limit;
        return EFileError(std::move(v));
    };
    // Without O_NONBLOCK a pipe with no writer would hold the open for ever; it is refused below.
    TFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) throw fail(TErrorKind::CannotOpen, errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw fail(TErrorKind::CannotRead, errno);
    if (S_ISDIR(st.st_mode)) throw fail(TErrorKind::IsDirectory);
    if (!S_ISREG(st.st_mode)) throw fail(TErrorKind::NotRegularFile, 0, FileTypeOf(st.st_mode));
    const auto tooLarge = [&] { throw fail(TErrorKind::TooLarge); };
    if (static_cast<std::uintmax_t>(st.st_size) > limit) tooLarge();
    try {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(st.st_size));
        // The size can be wrong (files in /proc say 0) or change while we read: read to the end,
        // but never more than the limit.
        char chunk[65536];
        for (;;) {
            const auto want =
                static_cast<size_t>(std::min<std::uintmax_t>(sizeof chunk, limit - bytes.size() + 1));
            const ssize_t n = ::read(fd.Get(), chunk, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw fail(TErrorKind::CannotRead, errno);
            if (n == 0) return bytes;
            bytes.append(chunk, static_cast<size_t>(n));
            if (bytes.size() > limit) tooLarge();
        }
    } catch (const std::bad_alloc&) {
        throw fail(TErrorKind::OutOfMemory);
    }
    return {};
}

bool SaveReplacesAFile(const fs::path& path) {
    int err = 0;
    const TSaveTarget target = FollowLinks(path, err);
    struct stat st {};
    return err == 0 && !target.Descriptor && ::stat(target.Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WriteFileAtomic(const fs::path& path, std::string_view bytes, const TSaveOptions& options) {
    TSave(path, bytes, options).Run();
}

std::string LightProgramFileBytes(const TLightSchemasClass& schemas) {
    return std::string(BOM) + schemas.ToJSON();
}

namespace {

// Reads `bytes` (a file's, named `where` in errors) into `schemas`, unchanged on any error.
// `bytes` is called only inside the try, so a failed read or allocation is an error of `where`.
template <class TBytes>
void LoadLightProgram(TLightSchemasClass& schemas, const std::string& where, TBytes bytes) {
    try {
        const std::string text = DecodeLightProgramBytes(bytes(), where);
        try {
            schemas.FromJSON(text);
        } catch (const EJSONError& e) {
            TErrorValue v = e.Value();
            v.Path = where;
            throw EJSONError(std::move(v));
        }
    } catch (const std::bad_alloc&) {
        TErrorValue v;
        v.Kind = TErrorKind::OutOfMemory;
        v.Path = where;
        throw EFileError(std::move(v));
    }
}

} // namespace

void LoadLightProgramFile(TLightSchemasClass& schemas, const fs::path& path) {
    LoadLightProgram(schemas, path.string(), [&] { return ReadFileBytes(path); });
}

TClosedGaps OpenLightProgramFile(TLightSchemasClass& schemas, const fs::path& path) {
    LoadLightProgramFile(schemas, path);
    return schemas.RepairRun();
}

TClosedGaps OpenLightProgramBytes(TLightSchemasClass& schemas, std::string_view bytes,
                                  const std::string& where) {
    LoadLightProgram(schemas, where, [&] { return bytes; });
    return schemas.RepairRun();
}

void SaveLightProgramFile(const TLightSchemasClass& schemas, const fs::path& path) {
    WriteFileAtomic(path, LightProgramFileBytes(schemas));
}
