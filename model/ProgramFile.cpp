#include "ProgramFile.h"

#include "Errors.h"
#include "LightSchemas.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points above
// U+10FFFF included), or npos.
size_t FirstInvalidUtf8(std::string_view s) {
    size_t k = 0;
    while (k < s.size()) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < 0x80) {
            ++k;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c == 0xE0)
            len = 3, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC)
            len = 3;
        else if (c == 0xED)
            len = 3, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF)
            len = 3;
        else if (c == 0xF0)
            len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            len = 4;
        else if (c == 0xF4)
            len = 4, hi = 0x8F;
        else
            return k;
        if (k + len > s.size()) return k;
        const auto second = static_cast<unsigned char>(s[k + 1]);
        if (second < lo || second > hi) return k;
        for (size_t j = 2; j < len; ++j)
            if ((static_cast<unsigned char>(s[k + j]) & 0xC0) != 0x80) return k;
        k += len;
    }
    return std::string_view::npos;
}

std::string Cause() {
    return std::strerror(errno);
}

} // namespace

std::string DecodeLightProgramBytes(std::string_view bytes, const std::string& where) {
    if (bytes.substr(0, BOM.size()) == BOM) bytes.remove_prefix(BOM.size());
    if (const size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
        throw EFileError(where + ": not valid UTF-8 text (byte " + std::to_string(bad + 1) +
                         " after the byte-order mark)");
    }
    return std::string(bytes);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Cannot open " + path.string() + ": " + Cause());
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw EFileError("Cannot read " + path.string() + ": " + Cause());
    return std::move(content).str();
}

void WriteFileAtomic(const std::filesystem::path& requested, std::string_view bytes) {
    std::error_code ec;
    // Write through a symbolic link to its file, so the link stays a link.
    std::filesystem::path path = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        path = std::filesystem::weakly_canonical(requested, ec);
        if (ec) path = requested;
    }
    const std::string shown = requested.string();
#ifndef _WIN32
    std::string tmpl = (path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path()) /
                       ("." + path.filename().string() + ".XXXXXX");
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) throw EFileError("Cannot save " + shown + ": cannot create a file in its folder: " + Cause());
    auto fail = [&](const std::string& what) {
        const std::string cause = Cause();
        ::close(fd);
        ::unlink(tmpl.c_str());
        throw EFileError("Cannot save " + shown + ": " + what + ": " + cause);
    };
    // Keep the permissions of the file we replace; a new file gets the usual 0666 less umask.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) fail("cannot set its permissions");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write failed");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail("flush to disk failed");
    if (::close(fd) != 0) {
        const std::string cause = Cause();
        ::unlink(tmpl.c_str());
        throw EFileError("Cannot save " + shown + ": " + cause);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        const std::string cause = Cause();
        ::unlink(tmpl.c_str());
        throw EFileError("Cannot save " + shown + ": " + cause);
    }
#else
    const std::filesystem::path tmp = path.parent_path() / ("~" + path.filename().string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw EFileError("Cannot save " + shown + ": cannot create a file in its folder");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            throw EFileError("Cannot save " + shown + ": write failed");
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw EFileError("Cannot save " + shown + ": " + ec.message());
    }
#endif
}

std::string LightProgramFileBytes(const TLightSchemasClass& schemas) {
    return std::string(BOM) + schemas.ToJSON();
}

void LoadLightProgramFile(TLightSchemasClass& schemas, const std::filesystem::path& path) {
    const std::string text = DecodeLightProgramBytes(ReadFileBytes(path), path.string());
    try {
        schemas.FromJSON(text);
    } catch (const EJSONError& e) {
        throw EJSONError(path.string() + ": " + e.what());
    }
}

void SaveLightProgramFile(const TLightSchemasClass& schemas, const std::filesystem::path& path) {
    WriteFileAtomic(path, LightProgramFileBytes(schemas));
}
