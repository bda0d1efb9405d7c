/*
 * Reads and writes the remembered window places, the last folder, the recent files and named
 * options through one QSettings, each under a fixed key. The recent list is cleaned on every read
 * and rebuilt on every add or removal. An empty recent list removes its key rather than storing an
 * empty value.
 */
#include "Settings.h"

#include <QDir>

namespace {
const QString kGeometry = QStringLiteral("MainWindow/Geometry");
const QString kGuideGeometry = QStringLiteral("GuideWindow/Geometry");
const QString kLastFolder = QStringLiteral("Files/LastFolder");
const QString kRecent = QStringLiteral("Files/Recent");
} // namespace

QByteArray TLX751Settings::WindowGeometry() const {
    // An absent key gives an empty QByteArray.
    return fStore.value(kGeometry).toByteArray();
}

void TLX751Settings::SetWindowGeometry(const QByteArray& Geometry) {
    fStore.setValue(kGeometry, Geometry);
}

QByteArray TLX751Settings::GuideGeometry() const {
    return fStore.value(kGuideGeometry).toByteArray();
}

void TLX751Settings::SetGuideGeometry(const QByteArray& Geometry) {
    fStore.setValue(kGuideGeometry, Geometry);
}

QString TLX751Settings::LastFolder() const {
    return fStore.value(kLastFolder).toString();
}

void TLX751Settings::SetLastFolder(const QString& Folder) {
    fStore.setValue(kLastFolder, Folder);
}

QStringList TLX751Settings::RecentFiles() const {
    // Cleaning on read drops empty entries, keeps the first of any duplicates and cuts the list to
    // kRecentFileCount. For example, [a, "", b, a, c, d, e, f] becomes [a, b, c, d, e].
    QStringList files = fStore.value(kRecent).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kRecentFileCount);
}

void TLX751Settings::AddRecentFile(const QString& Path) {
    // Cleaning the path first makes "x/./p" and "x/p" one entry, and a path that is already listed
    // moves to the front rather than appearing twice.
    const QString path = QDir::cleanPath(Path);
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    SetRecentFiles(files.mid(0, kRecentFileCount));
}

void TLX751Settings::RemoveRecentFile(const QString& Path) {
    QStringList files = RecentFiles();
    // The path is cleaned as in AddRecentFile, so it matches the stored form.
    files.removeAll(QDir::cleanPath(Path));
    SetRecentFiles(files);
}

void TLX751Settings::SetRecentFiles(const QStringList& Files) {
    if (Files.isEmpty())
        fStore.remove(kRecent);
    else
        fStore.setValue(kRecent, Files);
}

bool TLX751Settings::Option(const QString& Key, bool Default) const {
    // Default is used only when the key is absent.
    return fStore.value(Key, Default).toBool();
}

void TLX751Settings::SetOption(const QString& Key, bool Value) {
    fStore.setValue(Key, Value);
}
