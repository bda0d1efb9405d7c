// The light program file on disk: reading refuses what is not a whole regular file, saving never
// leaves a damaged file, a stray temporary file or a file with other owners or links.
#include "FileTestSupport.h"

#include "Errors.h"
#include "LightSchemas.h"
#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

void ExpectMessage(const std::string& message, const std::vector<std::string>& parts) {
    for (const auto& part : parts)
        EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
}

void ExpectSaveFault(const TErrorValue& v, const fs::path& path, TSaveStep step, int err) {
    EXPECT_EQ(v.Kind, TErrorKind::CannotSave);
    EXPECT_EQ(v.Path, path.string());
    EXPECT_EQ(v.Step, step);
    EXPECT_EQ(v.Errno, err);
}

TLightSchemasClass Named(const std::string& name) {
    TLightSchemasClass c;
    c.LightSchema(0)->SetName(name);
    return c;
}

// ---------------------------------------------------------------- reading

struct TReadRow {
    std::string Name;
    std::function<fs::path(const TTempDir&)> Make;
    std::uintmax_t Limit;
    std::vector<std::string> MessageParts;
    TErrorKind Kind;
    int Errno;          // the cause, 0 for none
    TFileType FileType; // for NotRegularFile
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TReadRow& row, std::ostream* os) { *os << row.Name; }
};

class ProgramFileRead : public ::testing::TestWithParam<TReadRow> {};

TEST_P(ProgramFileRead, RefusesWhatIsNotAWholeRegularFile) {
    const TReadRow& row = GetParam();
    TTempDir dir;
    const fs::path path = row.Make(dir);
    try {
        (void)ReadFileBytes(path, row.Limit);
        ADD_FAILURE() << "read " << path;
    } catch (const EFileError& e) {
        ExpectMessage(e.what(), row.MessageParts);
        ExpectMessage(e.what(), {path.string()});
        const TErrorValue& v = e.Value();
        EXPECT_EQ(v.Kind, row.Kind);
        EXPECT_EQ(v.Path, path.string());
        EXPECT_EQ(v.Errno, row.Errno);
        if (v.Kind == TErrorKind::NotRegularFile) {
            EXPECT_EQ(v.FileType, row.FileType);
        }
        if (v.Kind == TErrorKind::TooLarge) {
            EXPECT_EQ(v.Limit, row.Limit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramFileRead,
    ::testing::Values(TReadRow{"Missing",
                               [](const TTempDir& d) { return d / "missing.lx751"; },
                               MaxLightProgramFileBytes,
                               {"Cannot open", std::strerror(ENOENT)},
                               TErrorKind::CannotOpen,
                               ENOENT,
                               TFileType::Unknown},
                      TReadRow{"Folder",
                               [](const TTempDir& d) {
                                   fs::create_directory(d / "folder.lx751");
                                   return d / "folder.lx751";
                               },
                               MaxLightProgramFileBytes,
                               {"Cannot read", std::strerror(EISDIR)},
                               TErrorKind::IsDirectory,
                               0,
                               TFileType::Unknown},
                      // Opening a pipe must not wait for a writer.
                      TReadRow{"Pipe",
                               [](const TTempDir& d) {
                                   EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
                                   return d / "fifo";
                               },
                               MaxLightProgramFileBytes,
                               {"not a regular file but a pipe"},
                               TErrorKind::NotRegularFile,
                               0,
                               TFileType::Pipe},
                      TReadRow{"EndlessDevice",
                               [](const TTempDir&) { return fs::path("/dev/zero"); },
                               MaxLightProgramFileBytes,
                               {"not a regular file but a character device"},
                               TErrorKind::NotRegularFile,
                               0,
                               TFileType::CharacterDevice},
                      // A regular file whose read fails: the error, never the bytes before it as a program.
                      TReadRow{"ReadFails",
                               [](const TTempDir&) { return fs::path("/proc/self/mem"); },
                               MaxLightProgramFileBytes,
                               {"Cannot read", std::strerror(EIO)},
                               TErrorKind::CannotRead,
                               EIO,
                               TFileType::Unknown},
                      // Sparse: the size says it all, nothing is read.
                      TReadRow{"LargerThanTheLimit",
                               [](const TTempDir& d) {
                                   WriteBytes(d / "big.lx751", "{}");
                                   fs::resize_file(d / "big.lx751", MaxLightProgramFileBytes + 1);
                                   return d / "big.lx751";
                               },
                               MaxLightProgramFileBytes,
                               {"larger than 16 MiB"},
                               TErrorKind::TooLarge,
                               0,
                               TFileType::Unknown},
                      // Its size says 0; the limit holds for what is really there.
                      TReadRow{"SizeThatLies",
                               [](const TTempDir&) { return fs::path("/proc/self/maps"); },
                               16,
                               {"larger than 16 bytes"},
                               TErrorKind::TooLarge,
                               0,
                               TFileType::Unknown}),
    RowName<TReadRow>);

TEST(ProgramFileRead, ReadsEveryByteUpToTheLimitNulBytesIncluded) {
    TTempDir dir;
    const std::string bytes("{\0}\xFF\r\n\0", 7);
    WriteBytes(dir / "p.lx751", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "p.lx751", bytes.size()), bytes);
    EXPECT_THROW(ReadFileBytes(dir / "p.lx751", bytes.size() - 1), EFileError);
}

TEST(ProgramFileRead, AFileThatCannotBeReadChangesNothing) {
    TTempDir dir;
    fs::create_directory(dir / "folder.lx751");
    TLightSchemasClass c = Named("keep");
    EXPECT_THROW(LoadLightProgramFile(c, dir / "folder.lx751"), EFileError);
    EXPECT_EQ(c.ToJSON(), Named("keep").ToJSON());
}

// ---------------------------------------------------------------- saving: the replacing path

const std::string NewBytes = LightProgramFileBytes(Named("nieuw")); // about 9 KB

struct TSaveRow {
    std::string Name;
    TSaveOptions Options;
    // gtest shows a failing row by its name, not its bytes
    friend void PrintTo(const TSaveRow& row, std::ostream* os) { *os << row.Name; }
};

class ProgramFileSave : public ::testing::TestWithParam<TSaveRow> {
  protected:
    void Save(const fs::path& path, const std::string& bytes) {
        WriteFileAtomic(path, bytes, GetParam().Options);
    }
    TTempDir fDir;
};

TEST_P(ProgramFileSave, ReplacesTheWholeFileKeepingModeOwnerAndGroup) {
    const fs::path p = fDir / "p.lx751";
    WriteBytes(p, "old");
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    // Only root can give a file another owner; otherwise the user's own owner and group are kept.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), 4321, 4322), 0);
    }
    const struct stat before = StatOf(p);
    Save(p, NewBytes);
    const struct stat after = StatOf(p);
    EXPECT_EQ(ReadBytes(p), NewBytes);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(fDir.Names(), std::vector<std::string>{"p.lx751"});
}

TEST_P(ProgramFileSave, CreatesANewFileWithTheUsualMode) {
    const mode_t mask = ::umask(027);
    Save(fDir / "p.lx751", NewBytes);
    ::umask(mask);
    EXPECT_EQ(ReadBytes(fDir / "p.lx751"), NewBytes);
    EXPECT_EQ(StatOf(fDir / "p.lx751").st_mode & 07777, 0640u);
    EXPECT_EQ(fDir.Names(), std::vector<std::string>{"p.lx751"});
}

TEST_P(ProgramFileSave, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path p = fDir / "p.lx751";
    WriteBytes(p, "old contents");
    try {
        TFileSizeLimit limit(4096);
        Save(p, NewBytes);
        ADD_FAILURE() << "saved past the limit";
    } catch (const EFileError& e) {
        ExpectMessage(e.what(), {"Cannot save " + p.string(), std::strerror(EFBIG)});
        ExpectSaveFault(e.Value(), p, TSaveStep::Write, EFBIG);
    }
    EXPECT_EQ(ReadBytes(p), "old contents");
    EXPECT_EQ(fDir.Names(), std::vector<std::string>{"p.lx751"});
}

TEST_P(ProgramFileSave, FitsTheLongestFileNames) {
    for (const size_t length : {250u, 255u}) {
        const std::string name = std::string(length - 6, 'n') + ".lx751";
        Save(fDir / name, "first");
        Save(fDir / name, NewBytes);
        EXPECT_EQ(ReadBytes(fDir / name), NewBytes) << length;
        EXPECT_EQ(fDir.Names(), std::vector<std::string>{name});
        fs::remove(fDir / name);
    }
}

TEST_P(ProgramFileSave, SavesTheFileALinkPointsToAndKeepsTheLink) {
    WriteBytes(fDir / "p.lx751", "old");
    fs::create_symlink(fDir / "p.lx751", fDir / "link.lx751");
    Save(fDir / "link.lx751", NewBytes);
    EXPECT_TRUE(fs::is_symlink(fDir / "link.lx751"));
    EXPECT_EQ(ReadBytes(fDir / "p.lx751"), NewBytes);
    EXPECT_EQ(fDir.Names(), (std::vector<std::string>{"link.lx751", "p.lx751"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFileSave,
                         ::testing::Values(TSaveRow{"UnnamedTemporary", {true}},
                                           TSaveRow{"NamedTemporary", {false}}),
                         RowName<TSaveRow>);

// A save killed half-way (here by the file size signal, at a known byte) leaves the old file and,
// as its temporary file has no name yet, nothing else. (A named temporary file, the fallback where
// the file system has no O_TMPFILE, would stay behind.)
TEST(ProgramFileSaveKilled, LeavesTheOldFileAndNothingElse) {
    TTempDir dir;
    const fs::path p = dir / "p.lx751";
    WriteBytes(p, "old contents");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomic(p, NewBytes);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed: " << status;
    EXPECT_EQ(ReadBytes(p), "old contents");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"p.lx751"});
}

// ---------------------------------------------------------------- saving: refusals, in place, devices

// What an ordinary user's step reports when the scratch folder is out of its reach (TMPDIR under
// /root, say): then the test proves nothing and is skipped.
const std::string NoFolderAccess = "no access to the scratch folder";

TEST(ProgramFileSaveRefuses, AFolderOrAMissingFolder) {
    TTempDir dir;
    fs::create_directory(dir / "folder.lx751");
    try {
        SaveLightProgramFile(Named("x"), dir / "folder.lx751");
        ADD_FAILURE() << "saved over a folder";
    } catch (const EFileError& e) {
        ExpectMessage(e.what(), {(dir / "folder.lx751").string(), std::strerror(EISDIR)});
        ExpectSaveFault(e.Value(), dir / "folder.lx751", TSaveStep::None, EISDIR);
    }
    EXPECT_TRUE(fs::is_empty(dir / "folder.lx751"));
    try {
        SaveLightProgramFile(Named("x"), dir / "no-such-folder" / "p.lx751");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFileError& e) {
        ExpectMessage(e.what(), {"no-such-folder", std::strerror(ENOENT)});
        ExpectSaveFault(e.Value(), dir / "no-such-folder" / "p.lx751", TSaveStep::OpenFolder, ENOENT);
        EXPECT_EQ(e.Value().Detail, (dir / "no-such-folder").string());
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder.lx751"});
}

// Root may write any file, so the refusal is checked as an ordinary user (nobody, when the tests
// run as root): in a folder where that user may create files, a 0444 file of that user's own is
// refused as a shell redirect refuses it, not replaced by a rename.
TEST(ProgramFileSaveRefuses, AFileTheUserMayNotWriteWithPermissionDenied) {
    TTempDir dir;
    const fs::path p = dir / "ro.lx751";
    WriteBytes(p, "old");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), NobodyUid, NobodyGid), 0);
    }
    const auto report = AsOrdinaryUser([&]() -> std::string {
        if (::access(dir.Path().c_str(), W_OK | X_OK) != 0) return NoFolderAccess;
        try {
            SaveLightProgramFile(Named("x"), p);
            return "saved";
        } catch (const std::exception& e) {
            return e.what();
        }
    });
    if (!report || *report == NoFolderAccess)
        GTEST_SKIP() << "cannot act as an ordinary user in a folder of its own here";
    EXPECT_EQ(*report, "Cannot save " + p.string() + ": " + std::strerror(EACCES));
    EXPECT_EQ(ReadBytes(p), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro.lx751"});
}

TEST(ProgramFileSaveInPlace, KeepsHardLinksTogether) {
    TTempDir dir;
    WriteBytes(dir / "a.lx751", "old");
    fs::create_hard_link(dir / "a.lx751", dir / "b.lx751");
    const ino_t inode = StatOf(dir / "a.lx751").st_ino;
    WriteFileAtomic(dir / "a.lx751", NewBytes);
    EXPECT_EQ(ReadBytes(dir / "b.lx751"), NewBytes);
    EXPECT_EQ(StatOf(dir / "a.lx751").st_ino, inode);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.lx751", "b.lx751"})) << "the copy is removed";
    // Shorter contents cut the file to their length.
    WriteFileAtomic(dir / "a.lx751", "short");
    EXPECT_EQ(ReadBytes(dir / "b.lx751"), "short");
}

TEST(ProgramFileSaveInPlace, PutsTheOldContentsBackWhenTheWriteFails) {
    TTempDir dir;
    const std::string old(300, 'o');
    WriteBytes(dir / "a.lx751", old);
    fs::create_hard_link(dir / "a.lx751", dir / "b.lx751");
    try {
        TFileSizeLimit limit(4096); // the copy (300 bytes) fits, the new contents do not
        WriteFileAtomic(dir / "a.lx751", NewBytes);
        ADD_FAILURE() << "saved past the limit";
    } catch (const EFileError& e) {
        ExpectMessage(e.what(), {"Cannot save " + (dir / "a.lx751").string(), std::strerror(EFBIG)});
        ExpectSaveFault(e.Value(), dir / "a.lx751", TSaveStep::Write, EFBIG);
    }
    EXPECT_EQ(ReadBytes(dir / "a.lx751"), old);
    EXPECT_EQ(StatOf(dir / "b.lx751").st_nlink, 2u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.lx751", "b.lx751"}));
}

// A user who may write a file but cannot give a new file its group (not a member) would lose the
// group with a rename: the file is written in place instead.
TEST(ProgramFileSaveInPlace, KeepsAGroupTheUserCannotGive) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can set up a file in a group its writer is not in";
    TTempDir dir;
    const fs::path p = dir / "shared.lx751";
    WriteBytes(p, "old");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chown(p.c_str(), NobodyUid, 0), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0660), 0);
    const ino_t inode = StatOf(p).st_ino;
    const auto report = AsOrdinaryUser([&]() -> std::string {
        if (::access(dir.Path().c_str(), W_OK | X_OK) != 0) return NoFolderAccess;
        try {
            WriteFileAtomic(p, NewBytes);
            return "saved";
        } catch (const std::exception& e) {
            return e.what();
        }
    });
    if (!report || *report == NoFolderAccess)
        GTEST_SKIP() << "cannot act as an ordinary user in a folder of its own here";
    EXPECT_EQ(*report, "saved");
    const struct stat after = StatOf(p);
    EXPECT_EQ(ReadBytes(p), NewBytes);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shared.lx751"});
}

// A device has nothing to replace: a rename over it would put a regular file in its place.
TEST(ProgramFileSaveDevice, IsWrittenNotReplaced) {
    TTempDir dir;
    const fs::path null = dir / "null";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    if (const int fd = ::open(null.c_str(), O_WRONLY); fd < 0)
        GTEST_SKIP() << "devices cannot be opened here (nodev): " << std::strerror(errno);
    else
        ::close(fd);
    WriteFileAtomic(null, NewBytes);
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"null"});
}

} // namespace
