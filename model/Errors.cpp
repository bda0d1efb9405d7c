/*
 * Turns error values and failed checks into English text. RaiseOverflow and RaiseRange build a
 * message and throw it at once. EnglishErrorText picks the wording by kind: file, lock and save
 * failures are worded in its own switch, while every fault in a light program's values falls
 * through to one "Invalid value at" line built by ValueFaultText. The small helpers in the
 * anonymous namespace word the member, the value found, the file type and the failed save step for
 * those two functions.
 */
#include "Errors.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

// The op '|' marks an absolute value: only b is shown, between bars, and a is ignored (CheckedAbs
// passes 0). For example, CheckedAdd(2147483647, 1, "x") gives "Integer overflow in x: 2147483647
// + 1 does not fit a signed 32-bit integer".
void RaiseOverflow(const char* what, int64_t a, char op, int64_t b) {
    std::string text = "Integer overflow in ";
    text += what;
    text += ": ";
    if (op == '|')
        text += "|" + std::to_string(b) + "|";
    else
        text += std::to_string(a) + " " + op + " " + std::to_string(b);
    text += " does not fit a signed 32-bit integer";
    throw EOverflowError(text);
}

void RaiseRange(const char* what, int64_t index, int64_t low, int64_t high) {
    throw ERangeError("Range check error: " + std::string(what) + " " + std::to_string(index) +
                      " is outside " + std::to_string(low) + ".." + std::to_string(high));
}

namespace {

std::string Quoted(const std::string& member) {
    // A single member by its name in quotes, a path within the settings as it stands.
    return member.find('.') == std::string::npos ? "\"" + member + "\"" : member;
}

// Only strings get quotes, so the number 5 and the string "5" read differently in a message.
std::string FoundText(const TFoundValue& found) {
    using K = TFoundValue::TKind;
    switch (found.Kind) {
    case K::Number:
    case K::Boolean:
        return found.Text;
    case K::String:
        return "\"" + found.Text + "\"";
    case K::Null:
        return "null";
    case K::Object:
        return "an object";
    case K::Array:
        return "an array";
    case K::None:
        break;
    }
    return "no value";
}

// The Unknown wording is made to follow "not a regular file but" in EnglishErrorText.
const char* FileTypeText(TFileType type) {
    switch (type) {
    case TFileType::CharacterDevice:
        return "a character device";
    case TFileType::BlockDevice:
        return "a block device";
    case TFileType::Pipe:
        return "a pipe";
    case TFileType::Socket:
        return "a socket";
    case TFileType::Unknown:
        break;
    }
    return "of an unknown kind";
}

// None gives an empty step, so a CannotSave message shows only the path and the cause. OpenFolder
// is the only step that adds Detail.
std::string StepText(const TErrorValue& v) {
    switch (v.Step) {
    case TSaveStep::None:
        return {};
    case TSaveStep::OpenFolder:
        return "cannot open its folder " + v.Detail;
    case TSaveStep::CreateFile:
        return "cannot create a file in its folder";
    case TSaveStep::SetPermissions:
        return "cannot set its permissions";
    case TSaveStep::Write:
        return "write failed";
    case TSaveStep::Flush:
        return "flush to disk failed";
    case TSaveStep::FlushFolderAfterPlace:
        return "the new file is in place, but flushing its folder to disk failed";
    case TSaveStep::ReadForCopy:
        return "cannot read it to keep a copy of its contents";
    case TSaveStep::CreateCopy:
        return "cannot create a copy of it in its folder";
    case TSaveStep::CopyContents:
        return "cannot copy its contents";
    case TSaveStep::FlushCopy:
        return "cannot flush the copy of its contents to disk";
    case TSaveStep::FlushFolderAfterSave:
        return "the file is saved, but flushing its folder to disk failed";
    }
    return {};
}

// What is wrong with a value in the text, after "Invalid value at ...: ".
std::string ValueFaultText(const TErrorValue& v) {
    const std::string m = Quoted(v.Member);
    const std::string found = FoundText(v.Found);
    switch (v.Kind) {
    case TErrorKind::NotAnInteger:
        return m + " must be an integer, not " + found;
    case TErrorKind::NotText:
        return m + " must be text, not " + found;
    case TErrorKind::NotDegrees:
        return m + " must be a number of degrees, not " + found;
    case TErrorKind::NotANumber:
        return m + " must be a number, not " + found;
    case TErrorKind::NotAChoice:
        return m + " is " + found + ": expected " + v.Detail;
    case TErrorKind::NotAnObject:
        return m + " must be an object, not " + found;
    case TErrorKind::NotADate:
        return m + " is " + found + ", not a date YYYY-MM-DD";
    case TErrorKind::OutsideInt32:
        return m + " is outside the signed 32-bit range -2147483648..2147483647";
    case TErrorKind::OutsideRange:
        return m + " is " + found + ", outside " + std::to_string(v.Low) + ".." + std::to_string(v.High);
    case TErrorKind::BelowMinimum:
        return m + " is " + found + ", below " + std::to_string(v.Low);
    case TErrorKind::NoValue:
        return m + " has no value";
    case TErrorKind::MemberTwice:
        return m + " appears twice";
    case TErrorKind::MissingMember:
        return m + " is missing";
    case TErrorKind::UnknownMember:
        return m + " is unknown: expected " + v.Detail;
    case TErrorKind::NotASlot:
        return m + " is not a slot: a slot index 0..9 or Lamps is expected";
    case TErrorKind::NotASetting:
        return m + " is not a setting: Sun, Moon or Acclimation is expected";
    // All value kinds are listed above. The file and save kinds are worded by EnglishErrorText
    // before it ever calls here.
    default:
        return {};
    }
}

} // namespace

// Regular files and directories also give Unknown. The lock in FileLock.cpp tests S_ISREG and
// S_ISDIR before it calls this.
TFileType FileTypeOf(mode_t Mode) {
    if (S_ISCHR(Mode)) return TFileType::CharacterDevice;
    if (S_ISBLK(Mode)) return TFileType::BlockDevice;
    if (S_ISFIFO(Mode)) return TFileType::Pipe;
    if (S_ISSOCK(Mode)) return TFileType::Socket;
    return TFileType::Unknown;
}

// The larger unit is used only for whole multiples: 16777216 gives "16 MiB", 1536 gives "1536
// bytes", and 0 gives "0 bytes".
std::string SizeText(std::uintmax_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string EnglishErrorText(const TErrorValue& v) {
    // The cause is worked out for every kind, but only the kinds that carry Errno put it in their
    // text.
    const std::string cause = std::strerror(v.Errno);
    const std::string place = "line " + std::to_string(v.Line) + ", column " + std::to_string(v.Column);
    // The prefix is empty when the text did not come from a file, so a light program read from
    // elsewhere starts at "Invalid JSON" or "Invalid value".
    const std::string file = v.Path.empty() ? std::string() : v.Path + ": ";
    switch (v.Kind) {
    case TErrorKind::CannotOpen:
        return "Cannot open " + v.Path + ": " + cause;
    case TErrorKind::CannotRead:
        return "Cannot read " + v.Path + ": " + cause;
    case TErrorKind::IsDirectory:
        // IsDirectory carries no Errno, so the system's own wording for EISDIR stands in as the
        // cause.
        return "Cannot read " + v.Path + ": " + std::strerror(EISDIR);
    case TErrorKind::NotRegularFile:
        return "Cannot read " + v.Path + ": not a regular file but " + FileTypeText(v.FileType);
    case TErrorKind::TooLarge:
        return "Cannot read " + v.Path + ": the file is larger than " + SizeText(v.Limit) +
               " (a light program takes about 9 KB)";
    case TErrorKind::OutOfMemory:
        return "Cannot read " + v.Path + ": not enough memory to read it";
    case TErrorKind::NotUtf8:
        return v.Path + ": not valid UTF-8 text (byte " + std::to_string(v.Byte) +
               " after the byte-order mark)";
    case TErrorKind::FileInUse:
        // A Pid of 0 or below means the holder is unknown, for example a lock taken in another PID
        // namespace.
        if (v.Pid <= 0) return v.Path + " is being changed by another program";
        return v.Path + " is being changed by PID " + std::to_string(v.Pid) +
               (v.Detail.empty() ? std::string() : " (" + v.Detail + ")");
    case TErrorKind::CannotSave: {
        const std::string step = StepText(v);
        return "Cannot save " + v.Path + ": " + (step.empty() ? std::string() : step + ": ") + cause;
    }
    case TErrorKind::NoLongerRegular:
        return "Cannot save " + v.Path + ": it is no longer a regular file";
    case TErrorKind::RestoreFailed:
        return "Cannot save " + v.Path + ": write failed: " + cause +
               "; putting its old contents back failed too: " + std::strerror(v.RestoreErrno) +
               "; they are in " + v.Detail;
    case TErrorKind::InvalidJson:
        return file + "Invalid JSON: parse error at " + place + ": " + v.Detail;
    case TErrorKind::NulByte:
        return file + "Invalid JSON: a NUL byte at " + place + " (a light program holds none)";
    default:
        break;
    }
    // Every value kind ends here: the place, then the fault, then the slot when Slot is 0 or more,
    // e.g. "... is missing (slot 3)".
    std::string text = file + "Invalid value at " + place + ": " + ValueFaultText(v);
    if (v.Slot >= 0) text += " (slot " + std::to_string(v.Slot) + ")";
    return text;
}
