// An INI file held in memory, read and written in file order, with the lines it does not understand kept.

#include "u_IniFile.h"

#include "CoreFileAccess.h"
#include "VEAssert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <iterator>

namespace {

// Far beyond any settings file; keeps a damaged or wrong file from being read whole.
constexpr qint64 MaxFileSize = 16ll << 20;

// Section and key names match ignoring case, so a file written with "LAYOUT" is found by a read of
// "Layout".
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// A file that is not there leaves only the empty leading section, so every read gives its default
// and UpdateFile later creates the file.
TIniFile::TIniFile(const QString& fileName)
    : m_FileName(fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, fileName, &reason))
        throw EVEError(QStringLiteral("Could not read the file \"%1\": %2").arg(Native(fileName), reason).toStdString());
    // The size is checked before reading and again on the bytes read, because the file can grow in
    // between; asking for MaxFileSize + 1 bytes is enough to tell an oversized file apart.
    if (file.size() > MaxFileSize)
        throw EVEError(QStringLiteral("The file \"%1\" is too large to be a settings file.").arg(Native(fileName)).toStdString());
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        throw EVEError(QStringLiteral("The file \"%1\" is too large to be a settings file.").arg(Native(fileName)).toStdString());
    SetText(QString::fromUtf8(data));
}

void TIniFile::SetText(const QString& text)
{
    // Everything parsed before is dropped; entry 0 always holds the lines before the first header,
    // which is why the section searches start at index 1.
    m_Sections.clear();
    m_Sections.push_back(TSection());
    m_CrLf = false;

    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and ""; the empty last piece comes from the final line
    // break, which Text adds back, so such a file is written out unchanged.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A byte-order mark would otherwise become part of the first key or header; it is not written
    // back.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    // The first line alone decides the line ending, and Text writes every line with it.
    if (!lines.isEmpty() && lines.first().endsWith(QLatin1Char('\r')))
        m_CrLf = true;

    for (QString& line : lines) {
        // The '\r' is cut from each line, so a file with mixed endings still parses.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // close > 0 means the ']' is not the first character; for "[Grid] ; note" the name is
        // "Grid" and the text after ']' survives only in m_Header.
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            TSection section;
            section.m_Name = trimmed.mid(1, close - 1).trimmed();
            section.m_Header = line;
            m_Sections.push_back(std::move(section));
            continue;
        }
        TLine entry;
        entry.m_Text = line;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // Comments, lines without '=' and lines such as "=x" (equals is 0) stay as plain text; "
        // Snap = 1 " gives key "Snap" and value "1".
        if (equals > 0 && !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))) {
            entry.m_Key = trimmed.left(equals).trimmed();
            entry.m_Value = trimmed.mid(equals + 1).trimmed();
            entry.m_IsEntry = !entry.m_Key.isEmpty();
        }
        m_Sections.back().m_Lines.push_back(std::move(entry));
    }
}

QString TIniFile::Text() const
{
    const QString eol = m_CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString result;
    for (size_t i = 0; i < m_Sections.size(); ++i) {
        const TSection& section = m_Sections[i];
        // Section 0 has no header line, so its lines come first with nothing above them.
        if (i > 0)
            result += section.m_Header + eol;
        for (const TLine& line : section.m_Lines)
            result += line.m_Text + eol;
    }
    return result;
}

const TIniFile::TSection* TIniFile::FindSection(const QString& section) const
{
    // The first section of a repeated name wins, so reads and writes use it while EraseSection
    // removes them all.
    for (size_t i = 1; i < m_Sections.size(); ++i)
        if (SameName(m_Sections[i].m_Name, section))
            return &m_Sections[i];
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const QString& section)
{
    // Reuses the const search; the const_cast only removes the const that the call itself added,
    // since this object is not const.
    return const_cast<TSection*>(static_cast<const TIniFile*>(this)->FindSection(section));
}

const TIniFile::TLine* TIniFile::FindEntry(const TSection& section, const QString& key)
{
    // The first matching entry wins; later duplicates of a key are never read or rewritten.
    for (const TLine& line : section.m_Lines)
        if (line.m_IsEntry && SameName(line.m_Key, key))
            return &line;
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const TSection* found = FindSection(section);
    const TLine* entry = found ? FindEntry(*found, key) : nullptr;
    return entry ? entry->m_Value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // An absent key gives an empty string, which fails toInt, so the default comes back; "12abc"
    // fails in the same way.
    const int value = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // "2" reads as true, "0" as false, and "yes" as the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Parsed names are trimmed and end at the first ']', so these names would read back as
    // something else.
    if (section.contains(QLatin1Char(']')) || HasLineBreak(section) || section != section.trimmed())
        throw EVEError(QStringLiteral("\"%1\" cannot be stored as a section name.").arg(section).toStdString());
    const QString trimmedKey = key.trimmed();
    // A key starting with '[' would parse as a header, one starting with ';' or '#' as a comment,
    // and an '=' would split it.
    if (trimmedKey.isEmpty() || trimmedKey != key || key.contains(QLatin1Char('=')) || HasLineBreak(key)
        || key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        throw EVEError(QStringLiteral("\"%1\" cannot be stored as a key name.").arg(key).toStdString());
    if (HasLineBreak(value))
        throw EVEError(QStringLiteral("The value of \"%1\" cannot hold a line break.").arg(key).toStdString());
    // Parsed values are trimmed, so storing the trimmed value keeps memory equal to what a reread
    // gives.
    const QString stored = value.trimmed();

    TSection* target = FindSection(section);
    if (!target) {
        TSection& last = m_Sections.back();
        // hasContent is false only while the file holds neither a header nor any line.
        const bool hasContent = m_Sections.size() > 1 || !last.m_Lines.empty();
        // A new section goes at the end, after a blank separator unless the last line is already
        // blank: after "Snap=1" a blank line is added first.
        if (hasContent && (last.m_Lines.empty() || !last.m_Lines.back().m_Text.trimmed().isEmpty()))
            last.m_Lines.push_back(TLine());
        TSection added;
        added.m_Name = section;
        added.m_Header = QLatin1Char('[') + section + QLatin1Char(']');
        m_Sections.push_back(std::move(added));
        // The pointer is taken after push_back, because push_back may move the sections.
        target = &m_Sections.back();
    }
    for (TLine& line : target->m_Lines) {
        if (line.m_IsEntry && SameName(line.m_Key, key)) {
            line.m_Value = stored;
            // The line is rebuilt with the key as first spelled and no indentation, so text the
            // old line held around the entry is lost.
            line.m_Text = line.m_Key + QLatin1Char('=') + stored;
            return;
        }
    }
    // A new key goes after the section's last non-blank line, so blank separators stay last.
    auto position = target->m_Lines.end();
    // With lines "A=1", "", "" the new key lands right after "A=1".
    while (position != target->m_Lines.begin() && std::prev(position)->m_Text.trimmed().isEmpty())
        --position;
    TLine line;
    line.m_Key = key;
    line.m_Value = stored;
    line.m_Text = key + QLatin1Char('=') + stored;
    line.m_IsEntry = true;
    target->m_Lines.insert(position, std::move(line));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const TSection* found = FindSection(section);
    return found && FindEntry(*found, key);
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (size_t i = 1; i < m_Sections.size(); ++i)
        if (!names.contains(m_Sections[i].m_Name, Qt::CaseInsensitive))
            names.append(m_Sections[i].m_Name);
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* found = FindSection(section))
        for (const TLine& line : found->m_Lines)
            if (line.m_IsEntry && !keys.contains(line.m_Key, Qt::CaseInsensitive))
                keys.append(line.m_Key);
    return keys;
}

void TIniFile::EraseSection(const QString& section)
{
    // Walking from the back means an erase never shifts an index still to be visited; index 0, the
    // leading lines, is never erased.
    for (size_t i = m_Sections.size() - 1; i >= 1; --i)
        if (SameName(m_Sections[i].m_Name, section))
            m_Sections.erase(m_Sections.begin() + std::ptrdiff_t(i));
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (TSection* found = FindSection(section))
        std::erase_if(found->m_Lines, [&](const TLine& line) { return line.m_IsEntry && SameName(line.m_Key, key); });
}

void TIniFile::UpdateFile() const
{
    // An object made by the default constructor has no file to write.
    VE_ASSERT(!m_FileName.isEmpty(), "TIniFile::UpdateFile without a file name");
    const QString folder = QFileInfo(m_FileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw EVEError(QStringLiteral("Could not create the folder \"%1\".").arg(Native(folder)).toStdString());
    // QSaveFile writes to a temporary file and replaces the target only on commit; an uncommitted
    // temporary file is discarded, so a failure leaves the old file as it was.
    QSaveFile file(m_FileName);
    const QByteArray data = Text().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteWhole(file, data.constData(), data.size())
        || !file.commit())
        throw EVEError(QStringLiteral("Could not save the file \"%1\": %2").arg(Native(m_FileName), file.errorString()).toStdString());
}
