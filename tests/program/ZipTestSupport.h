#pragma once

// Archives built directly with libzip for the archive and project tests, including names no good
// writer would use and entries of zeros produced while compressing (never held in memory).

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

inline QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The entry names of an archive as Info-ZIP lists them, sorted.
inline QStringList UnzipList(const QString& archive)
{
    QString output;
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}, &output), 0) << output.toStdString();
    return Sorted(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

inline long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Entries for archives built directly with libzip, including names no good writer would use.
struct TTestEntry
{
    QString m_Name;
    QByteArray m_Data;
    qint64 m_Zeros = 0;  // when set, the entry is this many zero bytes, produced while compressing
    zip_int32_t m_Method = ZIP_CM_DEFLATE;
    const char* m_Password = nullptr;  // when set, the entry is encrypted with AES-256
};

struct TZeroStream
{
    zip_uint64_t m_Size = 0;
    zip_uint64_t m_Position = 0;
};

inline zip_int64_t ZeroSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* stream = static_cast<TZeroStream*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        stream->m_Position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t count = std::min(len, stream->m_Size - stream->m_Position);
        std::memset(data, 0, count);
        stream->m_Position += count;
        return zip_int64_t(count);
    }
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, nullptr);
        zip_stat_init(stat);
        stat->size = stream->m_Size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE:
        delete stream;
        return 0;
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_ERROR:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

inline void BuildArchive(const QString& path, const std::vector<TTestEntry>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << code;
    for (const TTestEntry& entry : entries) {
        zip_source_t* source = nullptr;
        if (entry.m_Zeros > 0)
            source = zip_source_function_create(&ZeroSource, new TZeroStream{zip_uint64_t(entry.m_Zeros), 0}, nullptr);
        else
            source = zip_source_buffer(archive, entry.m_Data.constData(), zip_uint64_t(entry.m_Data.size()), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, entry.m_Name.toUtf8().constData(), source, ZIP_FL_ENC_GUESS);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        ASSERT_EQ(zip_set_file_compression(archive, zip_uint64_t(index), entry.m_Method, entry.m_Method == ZIP_CM_STORE ? 0 : 9), 0)
            << zip_strerror(archive);
        if (entry.m_Password)
            ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, entry.m_Password), 0)
                << zip_strerror(archive);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// An archive with one 1 GiB zero-filled entry "WebPage.xml", built once by streaming.
inline const QByteArray& GiBZeroArchive()
{
    static const QByteArray bytes = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zeros.zip"));
        BuildArchive(path, {{QStringLiteral("WebPage.xml"), {}, 1ll << 30}});
        return ReadTestFile(path);
    }();
    return bytes;
}

