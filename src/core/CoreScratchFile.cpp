// A file of the run's working folders, written under a ".part" name and renamed once complete.

#include "CoreScratchFile.h"

#include "CoreFileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

TScratchFile::TScratchFile(const QString& path) : m_Path(path), m_File(path + QStringLiteral(".part"))
{
}

TScratchFile::~TScratchFile()
{
    if (!m_Committed) {
        m_File.close();
        m_File.remove();
    }
}

bool TScratchFile::Open()
{
    // Unbuffered: a failed write names its reason (see WriteWhole).
    return m_File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

qint64 TScratchFile::Write(const char* data, qint64 size)
{
    return WriteWhole(m_File, data, size) ? size : -1;
}

bool TScratchFile::Commit()
{
    if (!m_File.isOpen())
        return false;
    m_File.close();
    if (m_File.error() != QFileDevice::NoError)
        return false;
    // rename replaces the target in one step where QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(m_File.fileName()).constData(), QFile::encodeName(m_Path).constData()) != 0) {
        m_Error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_Committed = true;
    return true;
}
