// The light program file on disk: UTF-8 with a byte-order mark, read whole or not at all, and saved
// so that a failure never leaves a damaged or half-written file.
#pragma once

#include "LightSchemas.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The largest file the reader takes. A light program is about 9 KB; the limit keeps a wrong path
// (a disk image, a log, a file that keeps growing) from filling the memory.
inline constexpr std::uintmax_t MaxLightProgramFileBytes = 16u * 1024u * 1024u;

// Skips a leading UTF-8 byte-order mark and checks that the rest is valid UTF-8.
// Throws EFileError naming `where` and the byte offset of the first bad byte.
std::string DecodeLightProgramBytes(std::string_view bytes, const std::string& where);

// Reads every byte of the regular file at `path`, NUL bytes included. EFileError names the path
// and the cause when it cannot be opened, is not a regular file (a folder, a device, a pipe),
// holds more than `limit` bytes, a read fails, or memory runs out: never a partial text.
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t limit = MaxLightProgramFileBytes);

// How WriteFileAtomic may go about a save; the program always uses the defaults, tests force the
// fallback a file system without unnamed temporary files gets.
struct TSaveOptions {
    bool UnnamedTemporary = true; // O_TMPFILE where the file system supports it
};

// Saves `bytes` as `path`; on any error EFileError names the path and the cause, and the target
// is as it was.
// - A symbolic link stays a link: the file it points to is saved, and created when it does not
//   exist (as a shell redirect does); a link into a missing folder fails naming that folder.
// - A path naming an open descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N)
//   is written through that descriptor at its position, whatever it points to: a log opened
//   with >> is appended to, never replaced.
// - A regular file is replaced by a complete new one (a temporary file in the same folder,
//   flushed, renamed over it, the folder flushed), keeping its mode, owner and group.
// - When a rename could not keep it as it is (more than one hard link, an owner or group this
//   user cannot give a new file), the file is written in place after a copy of its old contents
//   beside it ("NAME~XXXXXX"), which is put back if the write fails and removed afterwards.
// - A target this user could not write in place is refused ("Permission denied"), as a shell
//   redirect would refuse it; a device or a pipe (/dev/null, a FIFO) is written directly.
// - The temporary name fits any valid target name; no temporary file stays behind on an error.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const TSaveOptions& options = {});

// Whether saving to `path` would replace an existing regular file (links followed); a device,
// a pipe or an open descriptor is written, not replaced. For a "new" that must not overwrite.
bool SaveReplacesAFile(const std::filesystem::path& path);

// The file's bytes for a collection: byte-order mark + ToJSON().
std::string LightProgramFileBytes(const TLightSchemasClass& schemas);

// Reads a light program file into `schemas` (unchanged on any error). EFileError for a file that
// cannot be read or is not UTF-8, EJSONError for one that is not a light program; both name the path.
void LoadLightProgramFile(TLightSchemasClass& schemas, const std::filesystem::path& path);
// Opens a light program the one way every front end does: LoadLightProgramFile, then the named
// slots closed up into one unbroken run from slot 0 (RepairRun), so the window, the listings and
// the upload all see the same slots. Returns what moved, for the front end to tell the user.
TClosedGaps OpenLightProgramFile(TLightSchemasClass& schemas, const std::filesystem::path& path);
// The same open for bytes already read (named `where` in errors), such as a fuzzer's input.
TClosedGaps OpenLightProgramBytes(TLightSchemasClass& schemas, std::string_view bytes,
                                  const std::string& where);
// Saves `schemas` with WriteFileAtomic.
void SaveLightProgramFile(const TLightSchemasClass& schemas, const std::filesystem::path& path);
