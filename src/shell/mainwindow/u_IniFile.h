#pragma once

// An INI file held in memory, read and written in file order, with the lines it does not understand kept.

#include <QString>
#include <QStringList>

#include <vector>

// An INI file held in memory: sections and keys in file order, found ignoring case, values as
// plain text; lines it does not understand (comments, stray text) are kept and written back as
// they were. Saved atomically.
class TIniFile
{
public:
    TIniFile() = default;
    // Reads FileName when it exists; a missing file gives an empty one. Raises EVEError when the
    // file exists but cannot be read.
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return m_FileName; }
    void SetText(const QString& text);
    QString Text() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a decimal integer reads as the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: any number other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Section names must not hold ']' or line breaks, keys no '=' or line breaks, values no line
    // breaks; a value's outer blanks are not kept. Raises EVEError on a name or value it cannot store.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Written as "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Section names in file order, each once.
    QStringList ReadSections() const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    // Removes the section with its keys (every section of that name, when the file repeats one).
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the file through a temporary file that replaces it when complete; creates the
    // folder when missing. Raises EVEError on failure, leaving the old file as it was.
    void UpdateFile() const;

private:
    struct TLine
    {
        QString m_Text;  // the line as written in the file
        QString m_Key;   // set for "key=value" lines
        QString m_Value;
        bool m_IsEntry = false;
    };
    struct TSection
    {
        QString m_Name;
        QString m_Header;  // the header line as written; empty for the lines before any section
        std::vector<TLine> m_Lines;
    };

    const TSection* FindSection(const QString& section) const;
    TSection* FindSection(const QString& section);
    static const TLine* FindEntry(const TSection& section, const QString& key);

    QString m_FileName;
    std::vector<TSection> m_Sections = std::vector<TSection>(1);  // [0]: the lines before the first header
    bool m_CrLf = false;
};
