// The light program file on disk: UTF-8 with a byte-order mark, written atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TLightSchemasClass;

// Skips a leading UTF-8 byte-order mark and checks that the rest is valid UTF-8.
// Throws EFileError naming `where` and the byte offset of the first bad byte.
std::string DecodeLightProgramBytes(std::string_view bytes, const std::string& where);

// Reads the whole file; EFileError names the path and the cause.
std::string ReadFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so the target is either the old file or the complete new one. EFileError on failure.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes for a collection: byte-order mark + ToJSON().
std::string LightProgramFileBytes(const TLightSchemasClass& schemas);

// Reads a light program file into `schemas` (unchanged on any error).
void LoadLightProgramFile(TLightSchemasClass& schemas, const std::filesystem::path& path);
// Saves `schemas` atomically.
void SaveLightProgramFile(const TLightSchemasClass& schemas, const std::filesystem::path& path);
