// The program's error kinds and the checked arithmetic every build uses.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include <sys/types.h>

// An index outside its array.
class ERangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A 32-bit addition, subtraction or absolute value that does not fit.
class EOverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

// What went wrong, as a value: the model fills it where the failure happens and each front end
// words it in its own language (lx751ctl and what() in English, the window in its language).
enum class TErrorKind {
    // Reading a file.
    CannotOpen,     // Path, Errno
    CannotRead,     // Path, Errno
    IsDirectory,    // Path
    NotRegularFile, // Path, FileType
    TooLarge,       // Path, Limit (bytes)
    OutOfMemory,    // Path
    NotUtf8,        // Path, Byte (from 1, counted after the byte-order mark)
    // Changing a file: another program holds its edit lock.
    FileInUse, // Path, Pid (0: unknown), Detail: the holder's program name (may be empty)
    // Saving a file.
    CannotSave,      // Path, Step (Detail: the folder for OpenFolder), Errno
    NoLongerRegular, // Path
    RestoreFailed,   // Path, Errno (the write), RestoreErrno, Detail (where the old contents are)
    // The text of a light program: Line and Column (from 1) always, Path when it came from a file,
    // Slot (0..9) for a schema's member.
    InvalidJson,   // Detail: the parser's own English description
    NulByte,       //
    NotAnInteger,  // Member, Found
    NotText,       // Member, Found
    NotDegrees,    // Member, Found
    NotANumber,    // Member, Found
    NotAChoice,    // Member, Found, Detail: the words expected, ", " between them
    NotAnObject,   // Member, Found
    NotADate,      // Member, Found
    OutsideInt32,  // Member
    OutsideRange,  // Member, Found, Low, High
    BelowMinimum,  // Member, Found, Low
    NoValue,       // Member
    MemberTwice,   // Member
    MissingMember, // Member
    UnknownMember, // Member, Detail: the members expected there, ", " between them
    NotASlot,      // Member
    NotASetting,   // Member
};

// What a file that is not a regular file is.
enum class TFileType { CharacterDevice, BlockDevice, Pipe, Socket, Unknown };
// The type of a file by its st_mode.
TFileType FileTypeOf(mode_t Mode);

// The step of a save that failed; None when the cause alone says it.
enum class TSaveStep {
    None,
    OpenFolder,            // Detail: the folder
    CreateFile,            // the new file in the folder
    SetPermissions,        // the new file's
    Write,                 //
    Flush,                 // the new file to disk
    FlushFolderAfterPlace, // the new file is in place
    ReadForCopy,           // reading the old contents to keep a copy
    CreateCopy,            // the copy beside it
    CopyContents,          //
    FlushCopy,             // the copy's folder
    FlushFolderAfterSave,  // the file is saved
};

// A value as the file holds it, quoted short (at most 40 characters, then "...").
struct TFoundValue {
    enum class TKind { Number, Boolean, String, Null, Object, Array, None };
    TKind Kind = TKind::None;
    std::string Text = {}; // Number, Boolean, String
};

struct TErrorValue {
    TErrorKind Kind = TErrorKind::CannotOpen;
    std::string Path = {};
    int Errno = 0; // the operating system's cause
    int64_t Pid = 0;
    int RestoreErrno = 0;
    TSaveStep Step = TSaveStep::None;
    TFileType FileType = TFileType::Unknown;
    std::uintmax_t Limit = 0;
    std::uintmax_t Byte = 0;
    int64_t Line = 0;
    int64_t Column = 0;
    std::string Member = {}; // a member's name ("DayStart") or its path ("Nature.2.Sun.Latitude")
    TFoundValue Found = {};
    int64_t Low = 0;
    int64_t High = 0;
    int32_t Slot = -1; // the schema's slot, -1 for none
    std::string Detail = {};
};

// "16 MiB", "4 KiB", "100 bytes".
std::string SizeText(std::uintmax_t bytes);

// The English wording of an error value, as lx751ctl prints it.
std::string EnglishErrorText(const TErrorValue& value);

// A failure the model describes by a value; what() gives its English text.
class EValueError : public std::runtime_error {
  public:
    explicit EValueError(TErrorValue value)
        : std::runtime_error(EnglishErrorText(value)), fValue(std::move(value)) {}
    const TErrorValue& Value() const { return fValue; }

  private:
    TErrorValue fValue;
};

// A file that cannot be read or written.
class EFileError : public EValueError {
  public:
    using EValueError::EValueError;
};

// A light program text that is not JSON, or holds a value of the wrong kind.
class EJSONError : public EValueError {
  public:
    using EValueError::EValueError;
};

[[noreturn]] void RaiseOverflow(const char* what, int64_t a, char op, int64_t b);
[[noreturn]] void RaiseRange(const char* what, int64_t index, int64_t low, int64_t high);

inline int32_t CheckedAdd(int32_t a, int32_t b, const char* what) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) RaiseOverflow(what, a, '+', b);
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b, const char* what) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) RaiseOverflow(what, a, '-', b);
    return r;
}

inline int32_t CheckedAbs(int32_t a, const char* what) {
    if (a == INT32_MIN) RaiseOverflow(what, 0, '|', a);
    return a < 0 ? -a : a;
}

inline void CheckIndex(int64_t index, int64_t low, int64_t high, const char* what) {
    if (index < low || index > high) RaiseRange(what, index, low, high);
}
