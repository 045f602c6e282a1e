#pragma once

// TScriptGenerator: the one text writer of an exported page's HTML, CSS and JavaScript.

#include <QString>

#include <cstdint>

class TVLExportContext;

// The language a TScriptGenerator writes; decides how attributes and braces come out.
enum class TScriptMode : std::uint8_t
{
    smCSS = 0,
    smHTML = 1,
    smJavaScript = 2,
};

// The one text writer of exported HTML, CSS and JavaScript: one growing text of CR LF lines with an
// indentation level, saved to its file as UTF-8 or read from memory.
class TScriptGenerator
{
public:
    TScriptGenerator(const QString& fileName, const QString& indentStr, TScriptMode mode);

    const QString& Text() const { return m_Text; }
    void SetText(const QString& text) { m_Text = text; }
    const QString& FileName() const { return m_FileName; }
    bool FirstLine() const { return m_FirstLine; }
    TScriptMode Mode() const { return m_Mode; }
    void SetMode(TScriptMode mode) { m_Mode = mode; }
    int Level() const { return m_Level; }
    // The export this generator writes for (its page's library and names), or nullptr outside one.
    const TVLExportContext* ExportContext() const { return m_ExportContext; }
    void SetExportContext(const TVLExportContext* context) { m_ExportContext = context; }

    // Starts a new line holding text, indented by the current level.
    void AddLine(const QString& text);
    // Appends to the current line: after one blank when addSpace (and text is not empty),
    // HTML-escaped when escape.
    void AddText(const QString& text, bool addSpace = false, bool escape = false);
    // HTML: name="value" after a blank on the current line; CSS: a line "name: value;"; script: nothing.
    void AddAttr(const QString& name, const QString& value, bool escape = false);
    // AddAttr with the trimmed value, or nothing when that is empty.
    void AddAttrIfNotEmpty(const QString& name, const QString& value, bool escape = false);
    // A "{" line (CSS and script only) and one level deeper; HTML only indents.
    void BeginBlock(bool writeBrace = true);
    // One level back, then a "}" line (CSS and script only).
    void EndBlock(bool writeBrace = true);
    // A style sheet made elsewhere, re-indented line by line with braces written by BeginBlock
    // and EndBlock; the first "BODY, TABLE" rule line becomes "p, a, table, li".
    void AddCSSText(const QString& css);
    // Empties the text; the level and the mode stay.
    void Clear();
    // Writes the trimmed text to FileName (nothing when it is empty) and empties it; raises
    // EVLFileError, keeping the text and any former file, when the file cannot be written.
    void SaveToFile();

private:
    QString m_Text;
    QString m_FileName;
    bool m_FirstLine = true;
    QString m_IndentStr;
    TScriptMode m_Mode;
    int m_Level = 0;
    const TVLExportContext* m_ExportContext = nullptr;
};
