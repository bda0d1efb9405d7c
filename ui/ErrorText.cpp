/*
 * Words every model error for the user in the "ErrorText" translation context. ErrorText for a
 * std::exception sends value errors to ErrorText for a TErrorValue, which first handles the file
 * and save kinds and otherwise falls through to the JSON kinds, placed by line and column. For
 * those, ValueFaultText says what is wrong with the member. Smaller helpers supply the pieces: the
 * member and the value found, in quotes where needed, the kind of file, the failed save step, and
 * the operating system's cause for an errno.
 */
#include "ErrorText.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// The texts' translation context "ErrorText"; lupdate finds the texts by their tr() calls.
struct TErrorWords {
    Q_DECLARE_TR_FUNCTIONS(ErrorText)
};

// QString::fromStdString reads the bytes as UTF-8.
QString Str(const std::string& Text) {
    return QString::fromStdString(Text);
}

// A single member by its name in quotes, a path within the settings as it stands.
QString MemberText(const std::string& Member) {
    // Example: a member "Name" is shown as "Name" in quotes, while "Schemas.Day", which has a dot,
    // is shown without them.
    const QString m = Str(Member);
    return Member.find('.') == std::string::npos ? QLatin1Char('"') + m + QLatin1Char('"') : m;
}

QString FoundText(const TFoundValue& Found) {
    using K = TFoundValue::TKind;
    // Numbers and booleans are shown as written, strings in quotes, and objects and lists are only
    // named.
    switch (Found.Kind) {
    case K::Number:
    case K::Boolean:
        return Str(Found.Text);
    case K::String:
        return QLatin1Char('"') + Str(Found.Text) + QLatin1Char('"');
    case K::Null:
        return QStringLiteral("null");
    case K::Object:
        return TErrorWords::tr("een object");
    case K::Array:
        return TErrorWords::tr("een lijst");
    // None leaves the switch, so the text after it covers a missing value and any value the switch
    // does not list.
    case K::None:
        break;
    }
    return TErrorWords::tr("geen waarde");
}

// The text keeps %1 open; ErrorText fills in the path.
QString NotRegularText(const TErrorValue& v) {
    switch (v.FileType) {
    case TFileType::CharacterDevice:
        return TErrorWords::tr("%1 is geen gewoon bestand maar een tekenapparaat");
    case TFileType::BlockDevice:
        return TErrorWords::tr("%1 is geen gewoon bestand maar een blokapparaat");
    case TFileType::Pipe:
        return TErrorWords::tr("%1 is geen gewoon bestand maar een pipe");
    case TFileType::Socket:
        return TErrorWords::tr("%1 is geen gewoon bestand maar een socket");
    case TFileType::Unknown:
        break;
    }
    return TErrorWords::tr("%1 is geen gewoon bestand");
}

// None gives an empty text; only OpenFolder adds its detail, the folder. ErrorText calls this only
// when a step is set.
QString StepText(const TErrorValue& v) {
    switch (v.Step) {
    case TSaveStep::None:
        break;
    case TSaveStep::OpenFolder:
        return TErrorWords::tr("de map %1 kan niet worden geopend").arg(Str(v.Detail));
    case TSaveStep::CreateFile:
        return TErrorWords::tr("er kan geen bestand in de map worden aangemaakt");
    case TSaveStep::SetPermissions:
        return TErrorWords::tr("de rechten kunnen niet worden ingesteld");
    case TSaveStep::Write:
        return TErrorWords::tr("schrijven mislukt");
    case TSaveStep::Flush:
        return TErrorWords::tr("naar de schijf schrijven mislukt");
    case TSaveStep::FlushFolderAfterPlace:
        return TErrorWords::tr(
            "het nieuwe bestand staat op zijn plaats, maar de map naar de schijf schrijven is mislukt");
    case TSaveStep::ReadForCopy:
        return TErrorWords::tr("het kan niet worden gelezen om een kopie van de inhoud te bewaren");
    case TSaveStep::CreateCopy:
        return TErrorWords::tr("er kan geen kopie ervan in de map worden aangemaakt");
    case TSaveStep::CopyContents:
        return TErrorWords::tr("de inhoud kan niet worden gekopieerd");
    case TSaveStep::FlushCopy:
        return TErrorWords::tr("de kopie van de inhoud kan niet naar de schijf worden geschreven");
    case TSaveStep::FlushFolderAfterSave:
        return TErrorWords::tr("het bestand is opgeslagen, maar de map naar de schijf schrijven is mislukt");
    }
    return {};
}

// What is wrong with a value in the text; empty for a kind that is no value fault.
QString ValueFaultText(const TErrorValue& v) {
    // Both pieces are built for every kind, including kinds whose text does not use them.
    const QString m = MemberText(v.Member);
    const QString found = FoundText(v.Found);
    switch (v.Kind) {
    case TErrorKind::NotAnInteger:
        return TErrorWords::tr("%1 moet een geheel getal zijn, niet %2").arg(m, found);
    case TErrorKind::NotText:
        return TErrorWords::tr("%1 moet tekst zijn, niet %2").arg(m, found);
    case TErrorKind::NotDegrees:
        return TErrorWords::tr("%1 moet een aantal graden zijn, niet %2").arg(m, found);
    case TErrorKind::NotANumber:
        return TErrorWords::tr("%1 moet een getal zijn, niet %2").arg(m, found);
    case TErrorKind::NotAChoice:
        // Detail lists what would have been accepted.
        return TErrorWords::tr("%1 is %2: verwacht wordt %3").arg(m, found, Str(v.Detail));
    case TErrorKind::NotAnObject:
        return TErrorWords::tr("%1 moet een object zijn, niet %2").arg(m, found);
    case TErrorKind::NotADate:
        return TErrorWords::tr("%1 is %2, geen datum JJJJ-MM-DD").arg(m, found);
    case TErrorKind::OutsideInt32:
        return TErrorWords::tr(
                   "%1 valt buiten het bereik van een 32-bits geheel getal (-2147483648..2147483647)")
            .arg(m);
    case TErrorKind::OutsideRange:
        // Low and High are inserted as plain numbers.
        return TErrorWords::tr("%1 is %2, buiten %3..%4")
            .arg(m, found, QString::number(v.Low), QString::number(v.High));
    case TErrorKind::BelowMinimum:
        return TErrorWords::tr("%1 is %2, kleiner dan %3").arg(m, found, QString::number(v.Low));
    case TErrorKind::NoValue:
        return TErrorWords::tr("%1 heeft geen waarde").arg(m);
    case TErrorKind::MemberTwice:
        return TErrorWords::tr("%1 komt twee keer voor").arg(m);
    case TErrorKind::MissingMember:
        return TErrorWords::tr("%1 ontbreekt").arg(m);
    case TErrorKind::UnknownMember:
        return TErrorWords::tr("%1 is onbekend: verwacht wordt %2").arg(m, Str(v.Detail));
    case TErrorKind::NotASlot:
        return TErrorWords::tr("%1 is geen plaats: een plaatsnummer 0..9 of Lamps wordt verwacht").arg(m);
    case TErrorKind::NotASetting:
        return TErrorWords::tr("%1 is geen instelling: Sun, Moon of Acclimation wordt verwacht").arg(m);
    default:
        return {};
    }
}

} // namespace

// The most common causes are worded here, and EMFILE and ENFILE share one text. Any other errno
// gets the C library's strerror text, read in the local 8-bit encoding and so not translated.
QString OsCauseText(int Errno) {
    switch (Errno) {
    case ENOENT:
        return TErrorWords::tr("het bestand of de map bestaat niet");
    case EACCES:
        return TErrorWords::tr("geen toegang");
    case EPERM:
        return TErrorWords::tr("niet toegestaan");
    case EISDIR:
        return TErrorWords::tr("het is een map");
    case ENOTDIR:
        return TErrorWords::tr("een deel van het pad is geen map");
    case ENOSPC:
        return TErrorWords::tr("de schijf is vol");
    case EDQUOT:
        return TErrorWords::tr("de schijfruimte van deze gebruiker is op");
    case EROFS:
        return TErrorWords::tr("het bestandssysteem is alleen-lezen");
    case EEXIST:
        return TErrorWords::tr("het bestand bestaat al");
    case ELOOP:
        return TErrorWords::tr("te veel symbolische koppelingen na elkaar");
    case EIO:
        return TErrorWords::tr("invoer- of uitvoerfout");
    case ENAMETOOLONG:
        return TErrorWords::tr("de naam is te lang");
    case EFBIG:
        return TErrorWords::tr("het bestand wordt te groot");
    case EBUSY:
        return TErrorWords::tr("het apparaat is bezet");
    case EMFILE:
    case ENFILE:
        return TErrorWords::tr("te veel open bestanden");
    case ENOMEM:
        return TErrorWords::tr("te weinig geheugen");
    case EBADF:
        return TErrorWords::tr("er mag niet in worden geschreven");
    default:
        return QString::fromLocal8Bit(std::strerror(Errno));
    }
}

QString ErrorText(const TErrorValue& v) {
    const QString path = Str(v.Path);
    // The cause is worded for every kind, even where the text does not use it.
    const QString cause = OsCauseText(v.Errno);
    switch (v.Kind) {
    case TErrorKind::CannotOpen:
        return TErrorWords::tr("%1 kan niet worden geopend: %2").arg(path, cause);
    case TErrorKind::CannotRead:
        return TErrorWords::tr("%1 kan niet worden gelezen: %2").arg(path, cause);
    case TErrorKind::IsDirectory:
        return TErrorWords::tr("%1 is een map").arg(path);
    case TErrorKind::FileInUse:
        // A Pid of zero or less gives no process number; with a Pid, a non-empty Detail follows it
        // in parentheses.
        if (v.Pid <= 0) return TErrorWords::tr("%1 wordt gewijzigd door een ander programma").arg(path);
        if (v.Detail.empty())
            return TErrorWords::tr("%1 wordt gewijzigd door PID %2").arg(path, QString::number(v.Pid));
        return TErrorWords::tr("%1 wordt gewijzigd door PID %2 (%3)")
            .arg(path, QString::number(v.Pid), Str(v.Detail));
    case TErrorKind::NotRegularFile:
        return NotRegularText(v).arg(path);
    case TErrorKind::TooLarge:
        return TErrorWords::tr("%1 is groter dan %2 (een lichtprogramma is ongeveer 9 KB)")
            .arg(path, Str(SizeText(v.Limit)));
    case TErrorKind::OutOfMemory:
        return TErrorWords::tr("Er is te weinig geheugen om %1 te lezen").arg(path);
    case TErrorKind::NotUtf8:
        return TErrorWords::tr("%1 is geen geldige UTF-8-tekst (byte %2, de byte-order mark niet meegeteld)")
            .arg(path, QString::number(v.Byte));
    case TErrorKind::CannotSave:
        // Without a step the cause follows the path directly; with a step, the step's text comes
        // between them.
        if (v.Step == TSaveStep::None)
            return TErrorWords::tr("%1 kan niet worden opgeslagen: %2").arg(path, cause);
        return TErrorWords::tr("%1 kan niet worden opgeslagen: %2: %3").arg(path, StepText(v), cause);
    case TErrorKind::NoLongerRegular:
        return TErrorWords::tr("%1 kan niet worden opgeslagen: het is geen gewoon bestand meer").arg(path);
    case TErrorKind::RestoreFailed:
        // Errno is the cause of the failed write and RestoreErrno that of the failed restore;
        // Detail says where the old contents are.
        return TErrorWords::tr(
                   "%1 kan niet worden opgeslagen: schrijven mislukt: %2; de oude inhoud terugzetten is "
                   "ook mislukt: %3; die staat in %4")
            .arg(path, cause, OsCauseText(v.RestoreErrno), Str(v.Detail));
    // Every other kind falls through to the texts placed by line and column.
    default:
        break;
    }
    const QString line = QString::number(v.Line);
    const QString column = QString::number(v.Column);
    QString text;
    // Checked in order: JSON syntax, then a NUL byte, then a value fault for every remaining kind.
    if (v.Kind == TErrorKind::InvalidJson) {
        text = TErrorWords::tr("Ongeldige JSON op regel %1, kolom %2").arg(line, column);
    } else if (v.Kind == TErrorKind::NulByte) {
        text = TErrorWords::tr(
                   "Ongeldige JSON: een NUL-byte op regel %1, kolom %2 (een lichtprogramma bevat er geen)")
                   .arg(line, column);
    } else {
        // A kind that ValueFaultText does not know leaves the text after the colon empty.
        text = TErrorWords::tr("Ongeldige waarde op regel %1, kolom %2: %3")
                   .arg(line, column, ValueFaultText(v));
        // A negative Slot means the value belongs to no place, so no place number is added.
        if (v.Slot >= 0) text = TErrorWords::tr("%1 (plaats %2)").arg(text, QString::number(v.Slot));
    }
    // The file first, as every file error starts with it.
    return path.isEmpty() ? text : path + QStringLiteral(": ") + text;
}

QString ErrorText(const std::exception& Error) {
    // Only EValueError carries a TErrorValue; every other exception is worded from its class and
    // its what() text.
    if (const auto* e = dynamic_cast<const EValueError*>(&Error)) return ErrorText(e->Value());
    // The checks of the program's own arithmetic: a head in the window's language, the technical
    // detail as the model gives it.
    const QString detail = QString::fromUtf8(Error.what());
    if (dynamic_cast<const EOverflowError*>(&Error))
        return TErrorWords::tr("Rekenfout: een uitkomst past niet in een 32-bits getal (%1)").arg(detail);
    if (dynamic_cast<const ERangeError*>(&Error))
        return TErrorWords::tr("Bereikfout: een index ligt buiten zijn bereik (%1)").arg(detail);
    // For a failed allocation the what() text is dropped and only the translated message is shown.
    if (dynamic_cast<const std::bad_alloc*>(&Error)) return TErrorWords::tr("Er is niet genoeg geheugen");
    // Any other exception is shown with its what() text alone, with no head in the window's
    // language.
    return detail;
}
