// What the program remembers between runs, in one place. The settings live under the
// organisation and application names that InitLX751Application sets once at start; tests run with
// QStandardPaths' test mode on and their own settings folder, so they never see the user's.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

class TLX751Settings {
  public:
    static constexpr int kRecentFileCount = 5;

    TLX751Settings() = default;
    TLX751Settings(const TLX751Settings&) = delete;
    TLX751Settings& operator=(const TLX751Settings&) = delete;

    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& Geometry);
    // The guide window's place and size.
    QByteArray GuideGeometry() const;
    void SetGuideGeometry(const QByteArray& Geometry);

    // The folder of the last opened or saved program; empty when none yet.
    QString LastFolder() const;
    void SetLastFolder(const QString& Folder);

    // Most recent first, at most kRecentFileCount, each path once.
    QStringList RecentFiles() const;
    void AddRecentFile(const QString& Path);
    void RemoveRecentFile(const QString& Path);

    // A program option by name (for example "Options/StepsBestFit"), with its default.
    bool Option(const QString& Key, bool Default) const;
    void SetOption(const QString& Key, bool Value);

    // Writes what is pending to disk.
    void Sync() { fStore.sync(); }

  private:
    void SetRecentFiles(const QStringList& Files);
    QSettings fStore;
};
