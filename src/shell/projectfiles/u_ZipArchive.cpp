// ZIP archives of project files: writing one from a folder, and reading one within size caps.

#include "u_ZipArchive.h"

#include "CoreFileAccess.h"
#include "CoreScratchFile.h"
#include "VEScopeGuard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

QString LibzipMessage(int code, int detail = 0)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, code, detail);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// An entry whose data does not match its declared size; both readers (libzip's stream here, the
// pool's own unpacking) give the same text.
EZipFormatError SizeFailure(const QString& name, bool more)
{
    return EZipFormatError(QStringLiteral("entry \"%1\" holds %2 data than it declares")
                               .arg(name, more ? QStringLiteral("more") : QStringLiteral("less")));
}

std::string SaveFailure(const QString& target, const QString& reason)
{
    return QStringLiteral("Could not save the file \"%1\": %2").arg(QDir::toNativeSeparators(target), reason).toStdString();
}

// Opens the file for writing unbuffered, for WriteWhole: the message of a failed write names the
// system's reason (a full disk, the file-size limit).
bool OpenUnbuffered(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// The write side of a libzip archive source: the archive goes into a QSaveFile on the target, so
// libzip never opens, truncates or deletes the target itself.
struct TArchiveSink
{
    explicit TArchiveSink(const QString& target) : m_Target(target) { zip_error_init(&m_Error); }
    ~TArchiveSink() { zip_error_fini(&m_Error); }

    zip_int64_t Fail(int code, const QString& reason)
    {
        zip_error_set(&m_Error, code, 0);
        m_Reason = reason;
        return -1;
    }

    zip_int64_t Handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_STAT:
            // "No such file": libzip then starts a new archive and never reads this source.
            zip_error_set(&m_Error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_BEGIN_WRITE:
            m_File = std::make_unique<QSaveFile>(m_Target);
            if (!OpenUnbuffered(*m_File))
                return Fail(ZIP_ER_TMPOPEN, m_File->errorString());
            return 0;
        case ZIP_SOURCE_WRITE:
            if (!WriteWhole(*m_File, static_cast<const char*>(data), qint64(len)))
                return Fail(ZIP_ER_WRITE, m_File->errorString());
            return zip_int64_t(len);
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t offset = zip_source_seek_compute_offset(
                zip_uint64_t(m_File->pos()), zip_uint64_t(m_File->size()), data, len, &m_Error);
            if (offset < 0)
                return -1;
            if (!m_File->seek(offset))
                return Fail(ZIP_ER_SEEK, m_File->errorString());
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return m_File->pos();
        case ZIP_SOURCE_COMMIT_WRITE:
            if (!m_File->commit())
                return Fail(ZIP_ER_WRITE, m_File->errorString());
            m_File.reset();
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Destroying an uncommitted QSaveFile removes its temporary file.
            m_File.reset();
            return 0;
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_Error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            zip_error_set(&m_Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        try {
            return static_cast<TArchiveSink*>(self)->Handle(data, len, cmd);
        } catch (...) {
            zip_error_set(&static_cast<TArchiveSink*>(self)->m_Error, ZIP_ER_MEMORY, 0);
            return -1;
        }
    }

    QString m_Target;
    std::unique_ptr<QSaveFile> m_File;
    zip_error_t m_Error;
    QString m_Reason;
};

// libzip removes an archive that has no entries instead of writing it; an empty folder still
// gives a valid archive: the end-of-central-directory record alone, with the comment.
void WriteEmptyArchive(const QString& target, const QByteArray& comment)
{
    QByteArray record("PK\x05\x06", 4);
    record.append(16, '\0');
    record.append(char(comment.size() & 0xFF));
    record.append(char((comment.size() >> 8) & 0xFF));
    record.append(comment);
    QSaveFile file(target);
    if (!OpenUnbuffered(file) || !WriteWhole(file, record.constData(), record.size()) || !file.commit())
        throw EZipError(SaveFailure(target, file.errorString()), file.errorString());
}

QString NormalisedName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// An entry name that would leave the extraction folder if someone used it as a path.
bool IsUnsafeEntryName(const QString& normalised)
{
    if (normalised.startsWith(QLatin1Char('/')) || normalised.contains(QChar(0)))
        return true;
    if (normalised.size() >= 2 && normalised.at(1) == QLatin1Char(':'))
        return true;
    const QStringList parts = normalised.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

void CreateZipFromFolder(const QString& folder, const QString& target, const QString& comment)
{
    const QByteArray commentBytes = comment.toUtf8();
    VE_ASSERT(commentBytes.size() <= 0xFFFF, "ZIP archive comment too long");

    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw EZipError(SaveFailure(target, QStringLiteral("the folder \"%1\" does not exist").arg(folder)), folder);
    const QDir base(folderInfo.absoluteFilePath());
    const QString targetPath = QFileInfo(target).absoluteFilePath();

    // Files only (links to files included, broken links and special files left out), sorted so
    // that the same folder gives the same archive.
    QStringList names;
    QDirIterator it(base.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).absoluteFilePath() != targetPath)
            names.append(base.relativeFilePath(path));
    }
    names.sort();

    if (names.isEmpty()) {
        WriteEmptyArchive(target, commentBytes);
        return;
    }

    TArchiveSink sink(target);
    zip_error_t error;
    zip_error_init(&error);
    auto errorGuard = MakeScopeGuard([&] { zip_error_fini(&error); });
    zip_source_t* source = zip_source_function_create(&TArchiveSink::Callback, &sink, &error);
    if (!source)
        throw EZipError(SaveFailure(target, QString::fromUtf8(zip_error_strerror(&error))), QString());
    zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(source);
        throw EZipError(SaveFailure(target, QString::fromUtf8(zip_error_strerror(&error))), QString());
    }
    // Discarding also runs when zip_close failed: libzip then keeps the archive open.
    auto archiveGuard = MakeScopeGuard([&] {
        if (archive)
            zip_discard(archive);
    });
    auto fail = [&](const QString& what) {
        // The sink's own reason is the real cause; libzip's text for it would end in "Success",
        // since the failure carries no system error number.
        const QString reason = sink.m_Reason.isEmpty() ? QString::fromUtf8(zip_strerror(archive)) : sink.m_Reason;
        throw EZipError(SaveFailure(target, what.isEmpty() ? reason : what + QStringLiteral(": ") + reason), reason);
    };

    if (zip_set_archive_comment(archive, commentBytes.constData(), zip_uint16_t(commentBytes.size())) < 0)
        fail(QString());
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(base.filePath(name));
        zip_source_t* file = zip_source_file_create(path.constData(), 0, -1, &error);
        if (!file)
            throw EZipError(SaveFailure(target, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_error_strerror(&error)))), name);
        if (zip_file_add(archive, name.toUtf8().constData(), file, ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(file);
            fail(name);
        }
    }
    // The files are read, compressed and written here; the sink commits only at the very end.
    if (zip_close(archive) < 0)
        fail(QString());
    archive = nullptr;
}

TZipReader::TZipReader(const QString& fileName, const TZipLimits& limits)
    : m_FileName(fileName), m_Limits(limits)
{
    // Opened here, so that libzip reads the very file that was checked.
    QString reason;
    const int fd = OpenRegularFileDescriptor(fileName, &reason);
    if (fd < 0)
        throw EZipFormatError(QStringLiteral("\"%1\": %2").arg(fileName, reason));
    auto closeFile = MakeScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size == 0)
        throw EZipFormatError(QStringLiteral("\"%1\" is empty").arg(fileName));

    int code = 0;
    m_Zip = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_Zip)
        throw EZipFormatError(LibzipMessage(code));
    // The archive owns the descriptor now.
    closeFile.Dismiss();
    auto closeGuard = MakeScopeGuard([this] {
        zip_discard(m_Zip);
        m_Zip = nullptr;
    });

    int commentLength = 0;
    if (const char* comment = zip_get_archive_comment(m_Zip, &commentLength, ZIP_FL_ENC_GUESS))
        m_Comment = QString::fromUtf8(comment, commentLength);

    const zip_int64_t count = zip_get_num_entries(m_Zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(m_Zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            throw EZipFormatError(QString::fromUtf8(zip_strerror(m_Zip)));
        const QString name = QString::fromUtf8(raw);
        const QString normalised = NormalisedName(name);
        if (IsUnsafeEntryName(normalised))
            throw EZipFormatError(QStringLiteral("unsafe entry name \"%1\"").arg(name));
        m_EntryNames.append(name);
        // With duplicate names the first one counts, as in every common unzip tool.
        if (!m_Index.contains(normalised))
            m_Index.insert(normalised, i);
    }
    closeGuard.Dismiss();
}

TZipReader::~TZipReader()
{
    try {
        StartBatch();
    } catch (...) {
        // Files never handed over are not written; their futures report a broken promise.
    }
    m_Work.Join();
    if (m_Zip)
        zip_discard(m_Zip);
}

bool TZipReader::HasEntry(const QString& name) const
{
    return m_Index.contains(NormalisedName(name));
}

quint64 TZipReader::CheckedEntry(const QString& name, qint64 cap, zip_stat_t& stat)
{
    const auto found = m_Index.constFind(NormalisedName(name));
    if (found == m_Index.cend())
        throw EZipError(QStringLiteral("The archive has no entry \"%1\".").arg(name).toStdString(), name);
    const zip_uint64_t index = zip_uint64_t(found.value());

    zip_stat_init(&stat);
    if (zip_stat_index(m_Zip, index, 0, &stat) < 0)
        throw EZipFormatError(QString::fromUtf8(zip_strerror(m_Zip)));
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        throw EZipFormatError(QStringLiteral("entry \"%1\" has no size").arg(name));
    // Checked against the declared sizes first, then against what really comes out.
    if (stat.size > zip_uint64_t(cap))
        throw EZipFormatError(QStringLiteral("entry \"%1\" is larger than %2 bytes").arg(name).arg(cap));
    const qint64 declared = qint64(stat.size);
    if (declared > m_Limits.m_MaxTotalSize - m_TotalRead)
        throw EZipFormatError(QStringLiteral("the archive holds more than %1 bytes").arg(m_Limits.m_MaxTotalSize));
    if (declared >= m_Limits.m_RatioCheckFrom
        && (stat.comp_size == 0 || stat.size / stat.comp_size > zip_uint64_t(m_Limits.m_MaxCompressionRatio)))
        throw EZipFormatError(QStringLiteral("entry \"%1\" is compressed beyond %2:1").arg(name).arg(m_Limits.m_MaxCompressionRatio));
    return index;
}

template <typename Sink>
void TZipReader::ReadChunks(const QString& name, qint64 cap, Sink&& sink)
{
    zip_stat_t stat;
    const zip_uint64_t index = CheckedEntry(name, cap, stat);
    const qint64 declared = qint64(stat.size);

    zip_file_t* file = zip_fopen_index(m_Zip, index, 0);
    if (!file)
        throw EZipFormatError(QStringLiteral("entry \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_Zip))));
    auto closeGuard = MakeScopeGuard([file] { zip_fclose(file); });

    std::vector<char> buffer(ChunkSize);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0)
            throw EZipFormatError(QStringLiteral("entry \"%1\": %2").arg(name, QString::fromUtf8(zip_file_strerror(file))));
        if (got == 0)
            break;
        total += got;
        if (total > declared)
            throw SizeFailure(name, true);
        sink(buffer.data(), qint64(got));
    }
    if (total != declared)
        throw SizeFailure(name, false);
    m_TotalRead += total;
}

QByteArray TZipReader::ReadEntry(const QString& name)
{
    QByteArray result;
    // Room for the declared size at once (the read still checks it against the cap and the data).
    if (const auto found = m_Index.constFind(NormalisedName(name)); found != m_Index.cend()) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_Zip, zip_uint64_t(found.value()), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
            && stat.size <= zip_uint64_t(m_Limits.m_MaxMemoryEntrySize))
            result.reserve(qsizetype(stat.size));
    }
    ReadChunks(name, m_Limits.m_MaxMemoryEntrySize, [&](const char* data, qint64 size) { result.append(data, size); });
    return result;
}

QString TZipReader::MadeFolderPath(const QString& folder, const QString& fileName)
{
    VE_ASSERT(IsBareFileName(fileName), "ExtractEntry needs a bare file name");
    // Entries mostly go to a few folders: each is made (or found) once per reader.
    if (!m_MadeFolders.contains(folder)) {
        if (!QDir().mkpath(folder))
            throw EZipError(QStringLiteral("Could not create the folder \"%1\".").arg(QDir::toNativeSeparators(folder)).toStdString(), folder);
        m_MadeFolders.insert(folder);
    }
    return QDir(folder).filePath(fileName);
}

namespace {

EZipError WriteFailure(const QString& path, const TScratchFile& out)
{
    return EZipError(QStringLiteral("Could not write the file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), out.ErrorString())
                         .toStdString(),
                     out.ErrorString());
}

// Entries up to this size are read into memory and written on the thread pool, with at most
// WritingBudget bytes waiting at a time.
constexpr qint64 PooledEntrySize = 4ll << 20;
constexpr qint64 WritingBudget = 32ll << 20;
// Files written by one pool task: waking a pooled thread costs about as much as writing a small file.
constexpr size_t FilesPerTask = 6;

// An entry that can be unpacked from its stored bytes without the archive: stored or deflated, not
// encrypted, with a known checksum.
bool IsUnpackable(const zip_stat_t& stat)
{
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD
                                | ZIP_STAT_ENCRYPTION_METHOD;
    return (stat.valid & needed) == needed && stat.encryption_method == ZIP_EM_NONE
           && (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
}

// A pooled entry that the pool can unpack itself: no more stored bytes than a pooled entry holds.
bool IsUnpackedOnPool(const zip_stat_t& stat)
{
    return IsUnpackable(stat) && stat.size <= zip_uint64_t(PooledEntrySize)
           && stat.comp_size <= zip_uint64_t(PooledEntrySize);
}

EZipFormatError EntryFailure(const QString& name, int code, int detail = 0)
{
    return EZipFormatError(QStringLiteral("entry \"%1\": %2").arg(name, LibzipMessage(code, detail)));
}

// The content of a deflated entry as zlib inflates it, with its checksum: the road of an entry
// that libdeflate refused, whose failure is told as libzip would tell it.
QByteArray InflatedWithZlib(const QString& name, const QByteArray& stored, qint64 declared, uLong& sum)
{
    // One byte of room beyond the declared size tells a longer entry without inflating it all.
    QByteArray data(qsizetype(declared) + 1, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw EntryFailure(name, ZIP_ER_MEMORY);
    auto endGuard = MakeScopeGuard([&stream] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    stream.avail_in = uInt(stored.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = uInt(data.size());
    const int result = inflate(&stream, Z_FINISH);
    if (qint64(stream.total_out) > declared)
        throw SizeFailure(name, true);
    // A stream that stops early gives what it holds, as libzip's own reading does; the checks
    // after it refuse it.
    if (result != Z_STREAM_END && !(result == Z_BUF_ERROR && stream.avail_in == 0))
        throw EntryFailure(name, ZIP_ER_ZLIB, result);
    data.truncate(qsizetype(stream.total_out));
    sum = crc32_z(0, reinterpret_cast<const Bytef*>(data.constData()), z_size_t(data.size()));
    return data;
}

// The content of an entry from its stored bytes, with the checks libzip makes when it reads the
// entry itself (the checksum) and those of the reader (the declared size).
QByteArray UnpackedEntry(const QString& name, QByteArray stored, zip_uint16_t method, qint64 declared, quint32 crc)
{
    QByteArray data;
    uLong sum = 0;
    if (method == ZIP_CM_STORE) {
        data = std::move(stored);
        sum = libdeflate_crc32(0, data.constData(), size_t(data.size()));
    } else {
        // One decompressor per thread: it is reused for every entry and must not be shared.
        thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        size_t produced = 0;
        // One byte of room beyond the declared size tells a longer entry.
        data = QByteArray(qsizetype(declared) + 1, Qt::Uninitialized);
        if (decompressor
            && libdeflate_deflate_decompress(decompressor.get(), stored.constData(), size_t(stored.size()), data.data(),
                                             size_t(data.size()), &produced)
                   == LIBDEFLATE_SUCCESS) {
            data.truncate(qsizetype(produced));
            sum = libdeflate_crc32(0, data.constData(), produced);
        } else {
            data = InflatedWithZlib(name, stored, declared, sum);
        }
    }
    // In the order of reading entry by entry: too much data shows while reading, the checksum at
    // the end of the data, too little after it.
    if (data.size() > declared)
        throw SizeFailure(name, true);
    if (sum != crc)
        throw EntryFailure(name, ZIP_ER_CRC);
    if (data.size() < declared)
        throw SizeFailure(name, false);
    return data;
}

void WriteScratchFile(const QString& path, const QByteArray& data)
{
    TScratchFile out(path);
    if (!out.Open() || out.Write(data.constData(), data.size()) != data.size() || !out.Commit())
        throw WriteFailure(path, out);
}

} // namespace

void TZipReader::ExtractEntry(const QString& name, const QString& folder, const QString& fileName)
{
    const QString path = MadeFolderPath(folder, fileName);
    // Entries go into the work folder only, which needs no flush to disk.
    TScratchFile out(path);
    if (!out.Open())
        throw WriteFailure(path, out);
    ReadChunks(name, m_Limits.m_MaxEntrySize, [&](const char* data, qint64 size) {
        if (out.Write(data, size) != size)
            throw WriteFailure(path, out);
    });
    if (!out.Commit())
        throw WriteFailure(path, out);
}

QByteArray TZipReader::ReadStored(const QString& name, qint64 cap, zip_stat_t& stat)
{
    const zip_uint64_t index = CheckedEntry(name, cap, stat);
    zip_file_t* file = zip_fopen_index(m_Zip, index, ZIP_FL_COMPRESSED);
    if (!file)
        throw EZipFormatError(QStringLiteral("entry \"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_Zip))));
    auto closeGuard = MakeScopeGuard([file] { zip_fclose(file); });
    QByteArray stored(qsizetype(stat.comp_size), Qt::Uninitialized);
    qint64 total = 0;
    while (total < stored.size()) {
        const zip_int64_t got = zip_fread(file, stored.data() + total, zip_uint64_t(stored.size() - total));
        if (got < 0)
            throw EZipFormatError(QStringLiteral("entry \"%1\": %2").arg(name, QString::fromUtf8(zip_file_strerror(file))));
        if (got == 0)
            break;
        total += got;
    }
    // A short read is left to the unpacking, which then finds the data short or invalid.
    stored.truncate(qsizetype(total));
    // The unpacking checks that the entry really holds this much before any file is written.
    m_TotalRead += qint64(stat.size);
    return stored;
}

TZipStoredEntry TZipReader::ReadStoredEntry(const QString& name)
{
    TZipStoredEntry entry;
    entry.m_Name = name;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const auto found = m_Index.constFind(NormalisedName(name));
    if (found == m_Index.cend() || zip_stat_index(m_Zip, zip_uint64_t(found.value()), 0, &stat) != 0
        || !IsUnpackable(stat)) {
        // Only the archive can read it (or it is missing, and ReadEntry says so).
        entry.m_Bytes = ReadEntry(name);
        entry.m_Unpacked = true;
        return entry;
    }
    entry.m_Bytes = ReadStored(name, m_Limits.m_MaxMemoryEntrySize, stat);
    entry.m_Method = stat.comp_method;
    entry.m_Declared = qint64(stat.size);
    entry.m_Crc = quint32(stat.crc);
    return entry;
}

QByteArray TZipStoredEntry::Unpack() &&
{
    if (m_Unpacked)
        return std::move(m_Bytes);
    return UnpackedEntry(m_Name, std::move(m_Bytes), m_Method, m_Declared, m_Crc);
}

void TZipReader::BeginExtractEntry(const QString& name, const QString& folder, const QString& fileName)
{
    std::packaged_task<void()> task;
    qint64 held = 0;
    try {
        QString path = MadeFolderPath(folder, fileName);
        zip_stat_t stat;
        zip_stat_init(&stat);
        const auto found = m_Index.constFind(NormalisedName(name));
        const bool small = found != m_Index.cend() && zip_stat_index(m_Zip, zip_uint64_t(found.value()), 0, &stat) == 0
                           && (stat.valid & ZIP_STAT_SIZE) && stat.size <= zip_uint64_t(PooledEntrySize);
        // Inflating on the pool holds the stored bytes and the content at once.
        const bool unpackedOnPool = small && IsUnpackedOnPool(stat);
        held = qint64(stat.size) + (unpackedOnPool && stat.comp_method == ZIP_CM_DEFLATE ? qint64(stat.comp_size) : 0);
        if (!small || m_WritingBytes + held > WritingBudget)
            FinishExtracting();
        if (!small) {
            ExtractEntry(name, folder, fileName);
            return;
        }
        if (unpackedOnPool) {
            // Inflating and the checksum are most of the reading time: this thread only fetches the bytes.
            QByteArray stored = ReadStored(name, m_Limits.m_MaxEntrySize, stat);
            task = std::packaged_task<void()>([name, path = std::move(path), stored = std::move(stored),
                                               method = stat.comp_method, declared = qint64(stat.size),
                                               crc = quint32(stat.crc)]() mutable {
                WriteScratchFile(path, UnpackedEntry(name, std::move(stored), method, declared, crc));
            });
        } else {
            QByteArray data;
            data.reserve(qsizetype(stat.size));
            ReadChunks(name, m_Limits.m_MaxEntrySize, [&](const char* chunk, qint64 size) { data.append(chunk, size); });
            held = data.size();
            task = std::packaged_task<void()>([path = std::move(path), data = std::move(data)] { WriteScratchFile(path, data); });
        }
    } catch (...) {
        FinishExtracting();
        throw;
    }
    m_WritingBytes += held;
    m_Writing.push_back(task.get_future());
    m_Batch.push_back(std::move(task));
    if (m_Batch.size() >= FilesPerTask)
        StartBatch();
}

void TZipReader::StartBatch()
{
    if (m_Batch.empty())
        return;
    auto batch = std::make_shared<std::vector<std::packaged_task<void()>>>(std::exchange(m_Batch, {}));
    // Each file's failure stays in its own future.
    (void)m_Work.Start([batch] {
        for (std::packaged_task<void()>& file : *batch)
            file();
    });
}

void TZipReader::FinishExtracting()
{
    StartBatch();
    std::vector<std::future<void>> writing = std::exchange(m_Writing, {});
    m_WritingBytes = 0;
    m_Work.Join();
    for (std::future<void>& file : writing)
        file.get();
}
