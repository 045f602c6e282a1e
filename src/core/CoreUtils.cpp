// Small services shared by the page model, the actions and the shell, and the run's working folders.

#include "CoreUtils.h"

#include "CoreServices.h"
#include "VEScopeGuard.h"
#include "VEUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ByteToHex(std::uint32_t byte)
{
    // Only the low eight bits count, high nibble first and upper case: 0xAB gives "AB", 0x1AB
    // gives "AB" too.
    static const char digits[] = "0123456789ABCDEF";
    const QChar pair[2] = {QChar(digits[(byte >> 4) & 0xF]), QChar(digits[byte & 0xF])};
    return QString(pair, 2);
}

// Any character that is not a hex digit counts as 0, so "G7" reads as 0x07.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}

// Value of the first two characters as hex digits; 0 for fewer than two.
std::uint32_t HexToByte(QStringView text)
{
    // Short input gives 0 and nothing is read past its end.
    if (text.size() < 2)
        return 0;
    return std::uint32_t(HexDigit(text[0]) * 16 + HexDigit(text[1]));
}

bool IsBase64Char(QChar c)
{
    // The Base64 alphabet with its padding sign; anything else, such as blanks and line breaks, is
    // filtered out by Base64ToStream.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+'
        || u == u'/' || u == u'=';
}

// ---- folders -------------------------------------------------------------------------------

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QByteArray Native(const QString& path)
{
    QString p = path;
    // Trailing slashes are stripped so that the system calls name the last entry itself, while a
    // lone "/" is kept: "/tmp/x//" becomes "/tmp/x".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return QFile::encodeName(p);
}

// Empty and relative bases are refused, so no working folder ever depends on the current
// directory.
bool IsUsableBase(const QString& path) { return !path.isEmpty() && QDir::isAbsolutePath(path); }

// Makes a new folder that only this user may enter; fails when anything already has the name.
bool MakePrivateDir(const QString& path) { return ::mkdir(Native(path).constData(), 0700) == 0; }

// A real directory (not a link) owned by this user that nobody else may write into.
bool IsPrivateDir(const QString& path)
{
    // lstat does not follow links, so a link to a directory fails S_ISDIR; the owner must be this
    // user and the group and other write bits must be clear.
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folder when missing; either way it must then be a private directory of this user.
bool EnsurePrivateParent(const QString& path)
{
    // An existing folder is accepted and then checked, so a private one left by an earlier run of
    // this user is reused, while one of another user, a link or a writable one is refused.
    if (::mkdir(Native(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateDir(path);
}

// Removes the real directory `name` in dirFd with all its contents; links are removed, never followed.
bool RemoveTreeAt(int dirFd, const QByteArray& name)
{
    // With O_NOFOLLOW a link named Name makes openat fail, so the removal fails instead of
    // entering the folder the link leads to.
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Collect first: removing entries while reading the directory may skip some.
    std::vector<QByteArray> names;
    // Names are gathered in a first pass; the entries are only removed after the listing is
    // complete.
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    bool ok = true;
    for (const QByteArray& entryName : names) {
        struct stat st {};
        // An entry gone between listing and stat (ENOENT) is no failure; any other stat error is.
        if (::fstatat(fd, entryName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        // Folders recurse with their own descriptor; everything else, links included, is unlinked
        // as an entry.
        const bool removed = S_ISDIR(st.st_mode) ? RemoveTreeAt(fd, entryName)
                                                 : ::unlinkat(fd, entryName.constData(), 0) == 0;
        // One failure makes the result false, but the remaining entries are still removed.
        ok = removed && ok;
    }
    ::closedir(dir);
    // The folder itself goes last; if an entry remains the AT_REMOVEDIR unlink fails and so does
    // the result.
    return ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) == 0 && ok;
}

// Removes root/relative (root itself when relative is empty), opening every level below root
// without following links, so a link planted on the way makes the deletion fail.
bool RemoveBelow(const QString& root, const QString& relative)
{
    // Empty parts are skipped, so "a//b/" walks "a" then removes "b".
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        const QFileInfo info(root);
        // Root itself is removed through its parent, which is opened following links; RemoveTreeAt
        // still refuses root when root is a link.
        const int parentFd = ::open(Native(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parentFd < 0)
            return false;
        const bool ok = RemoveTreeAt(parentFd, QFile::encodeName(info.fileName()));
        ::close(parentFd);
        return ok;
    }
    int fd = ::open(Native(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Every part but the last is opened in turn, each descriptor closed once the next is open; a
    // failed open leaves -1 and ends the walk. For "a/b/c": root, then a, then b, where c is
    // removed.
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const bool ok = RemoveTreeAt(fd, QFile::encodeName(parts.last()));
    ::close(fd);
    return ok;
}

} // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every character up to the blank counts as blank, control characters and line breaks
    // included; blanks beyond ASCII are kept.
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR, LF and CR LF each end one line.
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    // The last piece is always added, so "a\r\nb\n" gives "a", "b" and "", and an empty text gives
    // one empty line.
    lines.append(current);
    return lines;
}

QString ColorToHTML(std::uint32_t color)
{
    // Colours hold red in the low byte: 0x00332211 gives "#112233".
    return u'#' + ByteToHex(color & 0xFF) + ByteToHex((color >> 8) & 0xFF) + ByteToHex((color >> 16) & 0xFF);
}

std::uint32_t HTMLToColor(const QString& text)
{
    // Views, not copies: every colour of every component read passes here.
    const QStringView view(text);
    // Offsets 1, 3 and 5 skip the leading sign; a short text gives empty views, which read as 0.
    // "#112233" gives 0x11 + 0x22*256 + 0x33*65536 = 0x332211.
    const std::uint32_t red = HexToByte(view.mid(1, 2));
    const std::uint32_t green = HexToByte(view.mid(3, 2));
    const std::uint32_t blue = HexToByte(view.mid(5, 2));
    return red + green * 256 + blue * 65536;
}

QString EscapeText(const QString& text, bool forScript)
{
    QString result;
    result.reserve(text.size() + text.size() / 8 + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // For HTML only the double quote and the angle brackets are replaced.
        if (!forScript) {
            if (c == u'"')
                result += QStringLiteral("&quot;");
            else if (c == u'<')
                result += QStringLiteral("&lt;");
            else if (c == u'>')
                result += QStringLiteral("&gt;");
            else
                result += c;
            continue;
        }
        // For script the result is meant for the inside of a quoted string: quotes and backslash
        // get a backslash before them.
        if (c == u'"' || c == u'\'' || c == u'\\') {
            result += u'\\';
            result += c;
        } else if (c == u'\r' || c == u'\n') {
            // Each line break, with CR LF counting as one, becomes the two characters \n.
            result += QStringLiteral("\\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'/') {
            // "</script" inside a string would end the page's script element.
            result += QStringLiteral("<\\/");
            // The "/" has already been written as part of "<\/", so it is skipped.
            ++i;
        } else if (c == u'<' && QStringView(text).mid(i, 4) == u"<!--") {
            // "<!--" followed by "<script" would keep the element open past its end tag.
            result += QStringLiteral("<\\!--");
            // Together with the loop's own step this skips the whole "<!--".
            i += 3;
        } else {
            result += c;
        }
    }
    return result;
}

QString EscapeAttribute(const QString& text)
{
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': result += QLatin1String("&amp;"); break;
        case u'<': result += QLatin1String("&lt;"); break;
        case u'>': result += QLatin1String("&gt;"); break;
        case u'"': result += QLatin1String("&quot;"); break;
        case u'\'': result += QLatin1String("&#39;"); break;
        case u'\r': result += QLatin1String("&#13;"); break;
        case u'\n': result += QLatin1String("&#10;"); break;
        default: result += c;
        }
    }
    return result;
}

QString CSSString(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    result += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // NUL characters are dropped.
        if (u == 0)
            continue;
        if (u < 0x20 || u == 0x7F || u == u'"' || u == u'\\' || u == u'<' || u == u'>' || u == u'&')
            result += QLatin1Char('\\') + QString::number(u, 16).toUpper() + QLatin1Char(' ');
        else
            result += c;
    }
    result += QLatin1Char('"');
    return result;
}

QString CSSFontFamily(const QString& text)
{
    static const QStringList generic = {QStringLiteral("serif"), QStringLiteral("sans-serif"),
                                        QStringLiteral("monospace"), QStringLiteral("cursive"),
                                        QStringLiteral("fantasy")};
    QStringList families;
    for (const QString& part : text.split(QLatin1Char(','))) {
        QString name = TrimBlanks(part);
        // One pair of matching quotes around a name is removed, e.g. 'Times New Roman' becomes
        // Times New Roman, which is then quoted again by CSSString.
        if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') && name.back() == name.front())
            name = TrimBlanks(name.mid(1, name.size() - 2));
        if (name.isEmpty())
            continue;
        const QString lower = name.toLower();
        // Generic families go lower-case and unquoted, since a quoted one would name a font:
        // "Arial, SANS-SERIF" gives "Arial" in quotes, then sans-serif.
        families << (generic.contains(lower) ? lower : CSSString(name));
    }
    return families.join(QStringLiteral(", "));
}

QString TextToScriptLine(const QString& text)
{
    QStringList parts;
    // Blank lines vanish and the rest are trimmed, escaped and joined by blanks: "a\n\n b " gives
    // "a b".
    for (const QString& line : SplitLines(text)) {
        const QString trimmed = TrimBlanks(line);
        if (!trimmed.isEmpty())
            parts.append(EscapeText(trimmed, true));
    }
    return parts.join(u' ');
}

namespace {

QString PercentEncode(const QString& text, const char* special)
{
    static const char digits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Kept as they are: everything from 0x80 up and printable ASCII not in Special; control
        // characters, DEL and the special ones become %XX, e.g. a blank becomes %20.
        if (u >= 0x80 || (u >= 0x20 && u != 0x7F && !std::strchr(special, char(u)))) {
            result += c;
            continue;
        }
        result += u'%';
        result += QChar(digits[u >> 4]);
        result += QChar(digits[u & 0xF]);
    }
    return result;
}

} // namespace

QString EncodeURLFileName(const QString& fileName)
{
    // Besides the blank, quotes, parentheses and backslash, %, # and ? are encoded, so a file name
    // is never read as an escape, fragment or query.
    return PercentEncode(fileName, " \"'()\\%#?");
}

QString LibraryItemWebAddress(const QString& webSubFolder, const QString& fileName, bool loadFromURL,
                              const QString& url)
{
    // A typed address keeps its % # ? (they mean something there); what would end a CSS url(...)
    // or a string is encoded, and so are < and > (the browser sends them encoded anyway), so that
    // no address can end the style element holding it.
    if (loadFromURL)
        return PercentEncode(url, " \"'()\\<>");
    // The sub-folder is used as given; only the file name is encoded.
    return webSubFolder + EncodeURLFileName(fileName);
}

QString StreamToBase64(QIODevice* stream)
{
    if (!stream)
        return {};
    VE_ASSERT(stream->isOpen() && stream->isReadable(), "The stream must be open for reading");
    // A sequential device cannot seek and is read from where it stands.
    if (!stream->isSequential())
        stream->seek(0);
    return QString::fromLatin1(stream->readAll().toBase64());
}

void ReplaceBufferData(QBuffer& buffer, const QByteArray& data)
{
    // QBuffer ignores setData while it is open, so it is closed first.
    if (buffer.isOpen())
        buffer.close();
    buffer.setData(data);
    // Reopened read-write at position 0, ready to be read from the start.
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(0);
}

void Base64ToStream(const QString& text, QBuffer& stream)
{
    QByteArray clean;
    clean.reserve(text.size());
    // Characters outside the alphabet are dropped first, so Base64 broken into lines decodes
    // whole.
    for (const QChar c : text)
        if (IsBase64Char(c))
            clean.append(char(c.unicode()));
    ReplaceBufferData(stream, QByteArray::fromBase64(clean));
}

void Base64ToStream(const QString& text, std::unique_ptr<QBuffer>& stream)
{
    // A null pointer gets a new buffer, which the caller then owns.
    if (!stream)
        stream = std::make_unique<QBuffer>();
    Base64ToStream(text, *stream);
}

QString NewID()
{
    return NewGUIDString();
}

// ---- writing into a folder by its descriptor ------------------------------------------------

namespace {

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void FailWriting(const QString& path, const QString& reason)
{
    throw EVLFileError(
        QStringLiteral("Cannot write the file \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// Writes all of Data into the file; 0 or the error.
int WriteAll(int fd, const char* data, qint64 size)
{
    for (qint64 written = 0; written < size;) {
        // Partial writes continue from where they stopped, EINTR is retried, and a write of zero
        // bytes is reported as EIO so the loop cannot spin.
        const ssize_t count = ::write(fd, data + written, size_t(size - written));
        if (count > 0)
            written += count;
        else if (count == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

bool IsPlainFileName(const QString& name)
{
    // A name of one entry in the folder: not empty, not "." or "..", no separators and no NUL.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

TFolderWriter::TFolderWriter(const QString& path) : m_Path(path)
{
    const QByteArray folder = Native(path);
    // The folder is made with 0777 (narrowed by the umask), or an existing one is used; O_NOFOLLOW
    // then refuses a link in its place.
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        throw EVLFileError(QStringLiteral("Cannot create the folder \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(path), ErrorText(errno))
                               .toStdString());
    m_Folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_Folder < 0)
        throw EVLFileError(QStringLiteral("Cannot write into \"%1\": it is a link or no folder; nothing was written "
                                          "through it.")
                               .arg(QDir::toNativeSeparators(path))
                               .toStdString());
}

TFolderWriter::~TFolderWriter()
{
    ::close(m_Folder);
}

QString TFolderWriter::FilePath(const QString& name) const
{
    return QDir::cleanPath(m_Path) + u'/' + name;
}

void TFolderWriter::WriteFile(const QString& name, QIODevice& source, bool durable) const
{
    if (!IsPlainFileName(name))
        FailWriting(FilePath(name), QStringLiteral("it is no plain file name"));
    // Hidden, and short whatever the name: a long name must not make its part file's too long.
    const QByteArray part = QFile::encodeName(u'.' + NewID() + QStringLiteral(".part"));
    // O_CREAT with O_EXCL and O_NOFOLLOW makes a new part file and never opens an existing file or
    // a link.
    const int fd = ::openat(m_Folder, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        FailWriting(FilePath(name), ErrorText(errno));
    // On every exit before Dismiss, the throws of FailWriting included, the part file is deleted.
    auto removePart = MakeScopeGuard([this, &part] { ::unlinkat(m_Folder, part.constData(), 0); });

    QString reason;
    // The source is copied in chunks of 1 MiB.
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        // A read of 0 ends the copy; a negative count is a read error and stops it.
        const qint64 count = source.read(buffer.data(), qint64(buffer.size()));
        if (count == 0)
            break;
        if (count < 0) {
            reason = QStringLiteral("its source cannot be read (%1)").arg(source.errorString());
            break;
        }
        if (const int error = WriteAll(fd, buffer.data(), count)) {
            reason = ErrorText(error);
            break;
        }
    }
    // fsync only when asked for and nothing has failed; close is always done, and its error is
    // reported only when nothing failed before.
    if (reason.isEmpty() && durable && ::fsync(fd) != 0)
        reason = ErrorText(errno);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = ErrorText(errno);
    if (!reason.isEmpty())
        FailWriting(FilePath(name), reason);
    // The rename replaces the entry itself: a link there goes, and nothing is written where it led.
    if (::renameat(m_Folder, part.constData(), m_Folder, QFile::encodeName(name).constData()) != 0) {
        // errno is saved before the message is built.
        const int error = errno;
        FailWriting(FilePath(name), error == EISDIR ? QStringLiteral("a folder has that name and is left as it is")
                                                    : ErrorText(error));
    }
    // After the rename the part file no longer exists, so the guard must not run.
    removePart.Dismiss();
}

QString TFolderWriter::WriteNumberedFile(const std::function<QString(int)>& nameOf, const QByteArray& data,
                                         bool durable) const
{
    // O_EXCL makes a file only where there is nothing at all, not even a link leading nowhere.
    QString name;
    QByteArray claimed;
    // Numbers are tried from 1 upward until a name is free, e.g. page1, then page2 when page1 is
    // taken.
    for (int n = 1;; ++n) {
        name = nameOf(n);
        if (!IsPlainFileName(name))
            FailWriting(FilePath(name), QStringLiteral("it is no plain file name"));
        claimed = QFile::encodeName(name);
        // An empty file claims the name, so another writer cannot take it.
        const int fd = ::openat(m_Folder, claimed.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        if (errno != EEXIST)
            FailWriting(FilePath(name), ErrorText(errno));
    }
    // If WriteFile throws, the empty claim is deleted; on success the rename has already replaced
    // it.
    auto releaseClaim = MakeScopeGuard([this, &claimed] { ::unlinkat(m_Folder, claimed.constData(), 0); });
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    // WriteFile's rename replaces the empty claimed file with the finished one.
    WriteFile(name, source, durable);
    releaseClaim.Dismiss();
    return name;
}

// ---- run folders ----------------------------------------------------------------------------

TRunFolderPlaces TRunFolderPlaces::System()
{
    // Three places: the system temp folder, the executable's folder and a named folder below the
    // user's cache folder.
    return {QDir::tempPath(), QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Velmora")};
}

TRunFolders::TRunFolders(const TRunFolderPlaces& places) : m_Places(places)
{
    // One ID per run names the run folder and both fallbacks.
    const QString id = NewID();
    if (IsUsableBase(places.TempPath)) {
        const QString temp = WithSlash(places.TempPath);
        QString parent = temp + QStringLiteral("Velmora/");
        // The shared name can be taken first or replaced by a link by another user: fall back
        // on a fresh folder that only this run knows.
        if (!EnsurePrivateParent(parent)) {
            QByteArray pattern = Native(temp + QStringLiteral("Velmora-XXXXXX"));
            // mkdtemp replaces the X's with a unique suffix and makes the folder with mode 0700;
            // only when it succeeds does the run use that private parent.
            if (::mkdtemp(pattern.data())) {
                m_PrivateParent = WithSlash(QFile::decodeName(pattern));
                parent = m_PrivateParent;
            }
        }
        m_RunFolder = parent + id + u'/';
        // Fails when anything already has that name; the fallbacks below then take over.
        m_RunFolderMade = MakePrivateDir(m_RunFolder);
    } else {
        // Without a usable temp base the run folder is only a relative name, never made, so the
        // fallbacks are used.
        m_RunFolder = QStringLiteral("Velmora/") + id + u'/';
    }

    const QString firstWork = m_RunFolder + QStringLiteral("Velmora/");
    const QString firstPersistent = m_RunFolder + QStringLiteral("VelmoraPersistent/");

    m_WorkFolder = firstWork;
    // The work folder is made inside the run folder only when that exists.
    m_WorkFolderMade = m_RunFolderMade && MakePrivateDir(firstWork);
    if (!m_WorkFolderMade) {
        m_WorkFolder = MakeFallback(QStringLiteral("Temp"), id);
        m_WorkFolderMade = IsPrivateDir(m_WorkFolder);
    }
    m_PersistentFolder = firstPersistent;
    m_PersistentFolderMade = m_RunFolderMade && MakePrivateDir(firstPersistent);
    if (!m_PersistentFolderMade) {
        m_PersistentFolder = MakeFallback(QStringLiteral("TempPersistent"), id);
        m_PersistentFolderMade = IsPrivateDir(m_PersistentFolder);
    }

    if (!m_WorkFolderMade || !m_PersistentFolderMade) {
        // The message lists the two first choices and the two paths tried last.
        m_FailureMessage = QStringLiteral("Velmora hasn't been able to create temporary directories on your "
                                          "system. Velmora tried:")
            + u'\n' + firstWork + u'\n' + firstPersistent + u'\n' + m_WorkFolder + u'\n' + m_PersistentFolder;
    }
}

// The fallback beside the executable, else in the user's cache folder, with a folder of its own
// per run so that two running copies never touch each other's files. Returns the last path tried.
QString TRunFolders::MakeFallback(const QString& subFolder, const QString& id) const
{
    // Set before the loop, so a path is returned even when neither base is usable.
    QString lastTried = WithSlash(m_Places.ExeFolder) + subFolder + u'/' + id + u'/';
    const QString* bases[] = {&m_Places.ExeFolder, &m_Places.CacheFolder};
    for (const QString* basePtr : bases) {
        const QString& base = *basePtr;
        if (!IsUsableBase(base))
            continue;
        if (basePtr == &m_Places.CacheFolder)
            QDir().mkpath(base);
        const QString parent = WithSlash(base) + subFolder + u'/';
        lastTried = parent + id + u'/';
        // The shared sub-folder must be private to this user, and the run's own folder below it
        // must be new.
        if (EnsurePrivateParent(parent) && MakePrivateDir(lastTried))
            return lastTried;
    }
    return lastTried;
}

TRunFolders::~TRunFolders()
{
    // Failures are ignored: nothing can be done about them while the program ends.
    if (m_RunFolderMade)
        RemoveBelow(QDir::cleanPath(m_RunFolder), {});
    if (!m_PrivateParent.isEmpty())
        RemoveBelow(QDir::cleanPath(m_PrivateParent), {});
    // Fallback folders lie outside the run folder and are removed on their own; the prefix test
    // keeps the run's inner folders from being removed twice.
    if (m_WorkFolderMade && !m_WorkFolder.startsWith(m_RunFolder))
        RemoveBelow(QDir::cleanPath(m_WorkFolder), {});
    if (m_PersistentFolderMade && !m_PersistentFolder.startsWith(m_RunFolder))
        RemoveBelow(QDir::cleanPath(m_PersistentFolder), {});
}

bool TRunFolders::DeleteTempFolder(bool persistent) const
{
    return DeleteFolder(GetTempFolder(persistent));
}

bool TRunFolders::DeleteFolder(const QString& path) const
{
    // An empty path would mean the current directory, a relative one depends on it.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    // The filesystem root is refused.
    if (clean == QStringLiteral("/"))
        return false;
    const std::pair<bool, const QString*> roots[] = {
        {m_RunFolderMade, &m_RunFolder}, {m_WorkFolderMade, &m_WorkFolder}, {m_PersistentFolderMade, &m_PersistentFolder}};
    // Only paths equal to or below a folder this run made can be deleted; e.g. with the work
    // folder /tmp/r/w, "/tmp/r/w/a/b" removes a/b below it, following no link.
    for (const auto& [made, folder] : roots) {
        if (!made)
            continue;
        const QString root = QDir::cleanPath(*folder);
        if (clean == root)
            return RemoveBelow(root, {});
        // The slash keeps "/tmp/r/w2" from counting as inside "/tmp/r/w".
        if (clean.startsWith(root + u'/'))
            return RemoveBelow(root, clean.mid(root.size() + 1));
    }
    return false;
}

QString GetTempFolder(bool persistent)
{
    // Asserts when the services do not exist, while the two functions below then return false.
    return TCoreServices::Instance().Folders().GetTempFolder(persistent);
}

bool DeleteTempFolder(bool persistent)
{
    return TCoreServices::Exists() && TCoreServices::Instance().Folders().DeleteTempFolder(persistent);
}

bool DeleteFolder(const QString& path)
{
    return TCoreServices::Exists() && TCoreServices::Instance().Folders().DeleteFolder(path);
}
