#pragma once

// A file of the run's working folders, written under a ".part" name and renamed once complete.

#include <QFile>
#include <QString>

// A file of the work or persistent folder, written under a ".part" name and renamed over its own
// name once complete. Unlike QSaveFile it does not flush to disk: these folders are rebuilt by the
// next save or open, and the flush dominated the time of copying many small library files.
class TScratchFile
{
public:
    explicit TScratchFile(const QString& path);
    ~TScratchFile();
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    bool Open();
    qint64 Write(const char* data, qint64 size);
    // Closes the part file and renames it over the path; false (the path untouched) on any failure.
    bool Commit();
    QString ErrorString() const { return m_Error.isEmpty() ? m_File.errorString() : m_Error; }

private:
    QString m_Path;
    QFile m_File;
    QString m_Error;
    bool m_Committed = false;
};
