// Helpers for the tests that read and save files: a scratch folder, a write that fails after N
// bytes, and a way to run a step without root's power over file modes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
class TTempDir {
  public:
    TTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lx751-test-") + std::to_string(::getpid()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        fPath = fs::temp_directory_path() / name;
        fs::remove_all(fPath);
        fs::create_directories(fPath);
    }
    ~TTempDir() {
        std::error_code ec;
        fs::remove_all(fPath, ec);
    }
    const fs::path& Path() const { return fPath; }
    fs::path operator/(const std::string& name) const { return fPath / name; }
    // The names in the folder, so a test can see that nothing was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fPath))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path fPath;
};

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << p;
}

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline struct stat StatOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

// While it lives, every write of this process past `bytes` into a file fails with EFBIG: the
// operating system's own "fails after N bytes", the way a full disk fails a save part-way.
class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes) {
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &fOld);
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  private:
    rlimit fOld{};
    void (*fOldHandler)(int) = nullptr;
};

// The user the permission tests act as when they run as root: root may write any file whatever
// its mode, so a refusal can only be seen as somebody else.
inline constexpr uid_t NobodyUid = 65534;
inline constexpr gid_t NobodyGid = 65534;

// Runs `body` as an ordinary user and returns what it reports. As root it runs in a child
// process that has become NobodyUid/NobodyGid; otherwise it runs here, as the user already is one.
// nullopt when the child could not give up root (the caller skips its test then).
inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGid) != 0 || ::setuid(NobodyUid) != 0) ::_exit(3);
        const std::string report = body();
        const ssize_t written = ::write(pipeFds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string report;
    char chunk[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0)
        report.append(chunk, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report;
}
