#pragma once

// The help folder of the repository as the build copies it beside the program, and small help
// folders written by a test.

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#ifndef VELMORA_HELP_FOLDER
#error "VELMORA_HELP_FOLDER names the help folder copied beside the program"
#endif
#ifndef VELMORA_HELP_SOURCE
#error "VELMORA_HELP_SOURCE names the repository's help folder"
#endif

inline QString BuiltHelpFolder()
{
    return QStringLiteral(VELMORA_HELP_FOLDER);
}

inline QString SourceHelpFolder()
{
    return QStringLiteral(VELMORA_HELP_SOURCE);
}

// Copies the built help folder into Folder/help, as the program finds it beside its executable.
inline void CopyHelpInto(const QString& folder)
{
    const QDir from(BuiltHelpFolder());
    ASSERT_TRUE(from.exists(QStringLiteral("contents.xml"))) << BuiltHelpFolder().toStdString();
    QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(folder).filePath(QStringLiteral("help/") + from.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// A page whose <title> is Title.
inline QByteArray HelpPage(const QString& title, const QByteArray& body = {})
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8() + "</title></head><body><h1>"
           + title.toUtf8() + "</h1>" + body + "</body></html>";
}
