/*
 * Small file tools for tests. They write a file after making its folders, read one back, and build
 * random content that repeats for the same seed. They also snapshot a folder tree as a map from
 * relative path to content, so two snapshots compare with one equality check. The PrintTo
 * overloads make gtest print QString and QByteArray values readably in failure messages.
 */
#pragma once

// File helpers shared by the archive and settings-file tests.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

#include "ChildProgram.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& data, std::ostream* out)
{
    *out << data.size() << " bytes";
    // Only data up to 200 bytes is printed in full, so a failed compare of large buffers shows
    // just its size.
    if (data.size() <= 200)
        *out << " \"" << data.toStdString() << '"';
}

inline void WriteTestFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT here returns only from this helper; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

inline QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, just like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    // The same seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(generator.bounded(256));
    return data;
}

// Every file below Folder by relative path, with its content: a picture of the folder's state.
inline QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are marked "<dir>" so an empty folder still shows up, and paths are relative so
        // trees under different roots compare equal.
        files.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).isDir() ? QByteArray("<dir>") : ReadTestFile(path));
    }
    return files;
}

