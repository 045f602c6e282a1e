#pragma once

// ZIP archives of project files: writing one from a folder, and reading one within size caps.

#include "CoreBackgroundWork.h"
#include "CoreProjectLimits.h"
#include "VEAssert.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <future>
#include <vector>

typedef struct zip zip_t;
typedef struct zip_stat zip_stat_t;

// A ZIP archive operation that failed; what() is the message for the user, Detail() says more.
class EZipError : public EVEError
{
public:
    EZipError(const std::string& message, const QString& detail)
        : EVEError(message), m_Detail(detail) {}
    const QString& Detail() const { return m_Detail; }

private:
    QString m_Detail;
};

// The file is not a usable archive: not a ZIP, damaged, truncated, hostile or beyond the size caps.
class EZipFormatError : public EZipError
{
public:
    explicit EZipFormatError(const QString& detail) : EZipError("Invalid file format.", detail) {}
};

// Size caps that keep a hostile archive from exhausting memory or disk while it is read.
struct TZipLimits
{
    qint64 m_MaxMemoryEntrySize = 64ll << 20;  // one entry read into memory (the XML files)
    qint64 m_MaxEntrySize = CoreProjectLimits::MaxFileBytes;  // one entry extracted to a file
    qint64 m_MaxTotalSize = CoreProjectLimits::MaxReadBytes;  // everything one reader hands out
    // Uncompressed : compressed, for large entries. Deflate gives at most 258 bytes for the 2 bits
    // of its shortest match, 1032:1 before any overhead, so our own saves of very uniform files
    // (a plain white picture) stay below it: only a size no deflate stream can deliver is refused.
    qint64 m_MaxCompressionRatio = 1032;
    qint64 m_RatioCheckFrom = 1ll << 20;       // entries from this size on get the ratio check
};

// Writes an archive of every file below Folder (sub-folders included, entry names relative with
// forward slashes) with the given comment. The archive is built in a temporary file beside Target,
// which replaces Target (or the file a link at Target points to) in one step only when complete;
// on failure Target is untouched and the temporary file is gone. Raises EZipError.
void CreateZipFromFolder(const QString& folder, const QString& target, const QString& comment);

// One entry's bytes as the archive stores them, with what checking them takes.
class TZipStoredEntry
{
public:
    // The content, inflated and checked as ReadEntry checks it; raises EZipFormatError.
    QByteArray Unpack() &&;

private:
    friend class TZipReader;
    QString m_Name;
    QByteArray m_Bytes;
    bool m_Unpacked = false;  // m_Bytes is the content already (an entry only the archive can read)
    quint16 m_Method = 0;
    qint64 m_Declared = 0;
    quint32 m_Crc = 0;
};

// An archive opened read-only in place; hands out named entries only, never as paths of their own.
class TZipReader
{
public:
    explicit TZipReader(const QString& fileName, const TZipLimits& limits = TZipLimits());
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    QString Comment() const { return m_Comment; }
    // Entry names as stored in the archive, in archive order.
    const QStringList& EntryNames() const { return m_EntryNames; }
    // Names are matched case-sensitively; '/' and '\' are the same separator.
    bool HasEntry(const QString& name) const;
    // The entry's content; capped by m_MaxMemoryEntrySize.
    QByteArray ReadEntry(const QString& name);
    // The entry's bytes as stored, under ReadEntry's cap, to be unpacked without the reader (on
    // another thread, or after the reader is handed to one).
    TZipStoredEntry ReadStoredEntry(const QString& name);
    // Writes the entry to Folder/FileName (Folder is created when missing, looked at once per
    // reader; FileName is a bare file name). The file appears only when complete. Capped by
    // m_MaxEntrySize.
    // Written as a scratch file (no flush to disk): for the work folder.
    void ExtractEntry(const QString& name, const QString& folder, const QString& fileName);
    // ExtractEntry with the file of a small entry written on the background pool, so that the
    // next entry is read meanwhile (a large one is written here, after the files begun). Call
    // FinishExtracting before using the files: it waits for them and raises the first failure.
    // A failure here raises after waiting too, the failures of the files begun before it first, as
    // ExtractEntry one after the other would. The destructor waits without raising.
    void BeginExtractEntry(const QString& name, const QString& folder, const QString& fileName);
    void FinishExtracting();

private:
    // The index of a named entry whose declared sizes pass the caps; Stat receives its details.
    quint64 CheckedEntry(const QString& name, qint64 cap, zip_stat_t& stat);
    template <typename Sink>
    void ReadChunks(const QString& name, qint64 cap, Sink&& sink);
    // The entry's bytes as stored (compressed), after the checks of its declared sizes against Cap.
    QByteArray ReadStored(const QString& name, qint64 cap, zip_stat_t& stat);
    QString MadeFolderPath(const QString& folder, const QString& fileName);

    zip_t* m_Zip = nullptr;
    QString m_FileName;
    TZipLimits m_Limits;
    QString m_Comment;
    QStringList m_EntryNames;
    QHash<QString, qint64> m_Index;  // normalised name -> entry index
    qint64 m_TotalRead = 0;
    QSet<QString> m_MadeFolders;
    // Hands the files of m_Batch to the background pool as one task.
    void StartBatch();

    std::vector<std::future<void>> m_Writing;  // files begun by BeginExtractEntry, in order
    std::vector<std::packaged_task<void()>> m_Batch;  // of those, the files not yet handed to the pool
    qint64 m_WritingBytes = 0;
    // Writes the files begun; declared last, so that it joins them before the rest goes. Its tasks
    // touch only what they hold (the bytes and the path), never the archive.
    TBackgroundWork m_Work;
};
