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
        if (entry.m_Password) {
            ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, entry.m_Password), 0)
                << zip_strerror(archive);
        }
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

// Fields of an archive's entry headers, patched in place to make damaged archives.

inline quint32 ReadLE32(const QByteArray& data, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(data[at + i]);
    return value;
}

inline void WriteLE32(QByteArray& data, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline quint16 ReadLE16(const QByteArray& data, qsizetype at)
{
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

// Offsets of fields in an entry's local header; in its central header each sits two bytes further.
constexpr int CrcField = 14;
constexpr int StoredSizeField = 18;
constexpr int SizeField = 22;

// Where the local and the central header of entry Entry (archive order) start.
inline std::pair<qsizetype, qsizetype> EntryHeaders(const QByteArray& archive, int entry)
{
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    qsizetype central = qsizetype(ReadLE32(archive, end + 16));
    for (int i = 0; i < entry; ++i)
        central += 46 + ReadLE16(archive, central + 28) + ReadLE16(archive, central + 30) + ReadLE16(archive, central + 32);
    EXPECT_EQ(archive.mid(central, 4), QByteArray("PK\x01\x02", 4));
    const qsizetype local = qsizetype(ReadLE32(archive, central + 42));
    EXPECT_EQ(archive.mid(local, 4), QByteArray("PK\x03\x04", 4));
    return {local, central};
}

// Sets a field of an entry in both of its headers, so that the archive stays consistent.
inline QByteArray WithEntryField(QByteArray archive, int entry, int field, quint32 value)
{
    const auto [local, central] = EntryHeaders(archive, entry);
    WriteLE32(archive, local + field, value);
    WriteLE32(archive, central + field + 2, value);
    return archive;
}

inline quint32 EntryField(const QByteArray& archive, int entry, int field)
{
    return ReadLE32(archive, EntryHeaders(archive, entry).first + field);
}

// Makes the only entry of an archive declare a false uncompressed size, in both of its headers.
inline QByteArray WithDeclaredSize(QByteArray archive, quint32 size)
{
    return WithEntryField(std::move(archive), 0, SizeField, size);
}

inline QByteArray WithDamagedCrc(QByteArray archive, int entry)
{
    return WithEntryField(archive, entry, CrcField, EntryField(archive, entry, CrcField) ^ 0x00010000u);
}
