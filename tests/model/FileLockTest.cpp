// The edit lock of a program file: a second editor is refused (or waits), is told who holds it,
// and after a save that replaced the file it locks the new file, not the one nobody reads.
#include "FileLock.h"
#include "Errors.h"
#include "FileTestSupport.h"
#include "LightSchemas.h"
#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Another editor's lock: a descriptor of its own (flock locks belong to the open file, so one
// process can play both sides).
class TOtherEditor {
  public:
    explicit TOtherEditor(const fs::path& Path) : fFd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fFd, 0) << Path;
        EXPECT_EQ(::flock(fFd, LOCK_EX | LOCK_NB), 0) << Path;
    }
    ~TOtherEditor() { LetGo(); }
    void LetGo() {
        if (fFd >= 0) ::close(fFd);
        fFd = -1;
    }

  private:
    int fFd;
};

// Whether another editor could take the lock of the file the path names now.
bool LockedNow(const fs::path& Path) {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << Path;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

std::string OwnName() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TLightSchemasClass Program(const char* Name) {
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    schemas.LightSchema(0)->SetName(Name);
    return schemas;
}

TEST(FileEditLock, IsRefusedWhileAnotherHoldsItNamingTheHolder) {
    const TTempDir dir;
    const fs::path file = dir / "p.lx751";
    SaveLightProgramFile(Program("a"), file);
    TOtherEditor other(file);
    try {
        TFileEditLock lock(file, {20ms, 5ms});
        FAIL() << "locked a file another editor holds";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Value().Kind, TErrorKind::FileInUse);
        EXPECT_EQ(e.Value().Pid, ::getpid());
        EXPECT_EQ(e.Value().Detail, OwnName());
        EXPECT_EQ(std::string(e.what()), file.string() + " is being changed by PID " +
                                             std::to_string(::getpid()) + " (" + OwnName() + ")");
    }
    other.LetGo();
    {
        const TFileEditLock lock(file);
        EXPECT_TRUE(LockedNow(file));
    }
    EXPECT_FALSE(LockedNow(file)) << "the lock outlived its object";
}

TEST(FileEditLock, WaitsForTheHolderToLetGo) {
    const TTempDir dir;
    const fs::path file = dir / "p.lx751";
    SaveLightProgramFile(Program("a"), file);
    auto other = std::make_unique<TOtherEditor>(file);
    auto waiter = std::async(std::launch::async, [&] {
        return std::make_unique<TFileEditLock>(file, TLockWait{10s, 2ms});
    });
    EXPECT_EQ(waiter.wait_for(30ms), std::future_status::timeout) << "did not wait for the holder";
    other.reset();
    ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready);
    const auto lock = waiter.get();
    EXPECT_TRUE(LockedNow(file));
}

// The holder saves (a new file renamed over the old one) and lets go. A lock of the old file
// guards nothing any more: the waiter must end up holding the new file's, or a third editor
// would lock the new file beside it and both would write.
TEST(FileEditLock, AfterASaveReplacedTheFileLocksTheNewOne) {
    const TTempDir dir;
    const fs::path file = dir / "p.lx751";
    SaveLightProgramFile(Program("a"), file);
    const ino_t before = StatOf(file).st_ino;
    auto other = std::make_unique<TOtherEditor>(file);
    auto waiter = std::async(std::launch::async, [&] {
        return std::make_unique<TFileEditLock>(file, TLockWait{10s, 2ms});
    });
    EXPECT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
    SaveLightProgramFile(Program("b"), file);
    ASSERT_NE(StatOf(file).st_ino, before) << "the save did not replace the file";
    other.reset();
    ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready);
    const auto lock = waiter.get();
    EXPECT_TRUE(LockedNow(file));
}

// Links are followed as a save follows them: two names of one file share its lock.
TEST(FileEditLock, ALinkSharesTheLockOfItsFile) {
    const TTempDir dir;
    const fs::path file = dir / "p.lx751";
    SaveLightProgramFile(Program("a"), file);
    fs::create_symlink("p.lx751", dir / "link.lx751");
    const TFileEditLock lock(dir / "link.lx751");
    EXPECT_TRUE(LockedNow(file));
    EXPECT_THROW(TFileEditLock(file, {}), EFileError);
}

struct TNoFileRow {
    const char* Name;
    const char* Path; // in the scratch folder unless absolute
    TErrorKind Kind;
    TFileType Type = TFileType::Unknown;
    friend void PrintTo(const TNoFileRow& Row, std::ostream* Os) { *Os << Row.Name; }
};

class FileEditLockWithoutAFile : public ::testing::TestWithParam<TNoFileRow> {};

// Nothing to lock is said as the reader says it, at once: a FIFO in the file's place does not
// hold the open until a writer comes.
TEST_P(FileEditLockWithoutAFile, IsRefusedWithTheCause) {
    const TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    const fs::path path = GetParam().Path[0] == '/' ? fs::path(GetParam().Path) : dir / GetParam().Path;
    try {
        TFileEditLock lock(path);
        FAIL() << "locked " << path;
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Value().Kind, GetParam().Kind);
        EXPECT_EQ(e.Value().FileType, GetParam().Type);
        EXPECT_EQ(e.Value().Path, path.string());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FileEditLockWithoutAFile,
                         ::testing::Values(TNoFileRow{"Missing", "missing.lx751", TErrorKind::CannotOpen},
                                           TNoFileRow{"Folder", "folder", TErrorKind::IsDirectory},
                                           TNoFileRow{"Fifo", "fifo", TErrorKind::NotRegularFile,
                                                      TFileType::Pipe},
                                           TNoFileRow{"Device", "/dev/null", TErrorKind::NotRegularFile,
                                                      TFileType::CharacterDevice}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
