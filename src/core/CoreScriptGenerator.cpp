// TScriptGenerator: the one text writer of an exported page's HTML, CSS and JavaScript.

#include "CoreScriptGenerator.h"

#include "CoreFileAccess.h"
#include "CoreUtils.h"

#include <QSaveFile>

TScriptGenerator::TScriptGenerator(const QString& fileName, const QString& indentStr, TScriptMode mode)
    : m_FileName(fileName), m_IndentStr(indentStr), m_Mode(mode)
{
}

// Each new line is preceded by CR LF unless it is the first, so the text never ends with a line
// break; m_FirstLine tells whether the separator is due.
void TScriptGenerator::AddLine(const QString& text)
{
    if (m_FirstLine)
        m_FirstLine = false;
    else
        m_Text += QStringLiteral("\r\n");
    // The indent string is repeated once per level, e.g. level 2 with an indent of two blanks
    // gives four blanks.
    for (int i = 0; i < m_Level; ++i)
        m_Text += m_IndentStr;
    m_Text += text;
}

void TScriptGenerator::AddText(const QString& text, bool addSpace, bool escape)
{
    // The blank is added before escaping, which leaves it as it is.
    QString piece = (addSpace && !text.isEmpty()) ? u' ' + text : text;
    if (escape)
        piece = EscapeText(piece, false);
    m_Text += piece;
}

void TScriptGenerator::AddAttr(const QString& name, const QString& value, bool escape)
{
    // In CSS the value is written as given on its own line, whatever Escape says; in script mode
    // the attribute is dropped without a trace.
    switch (m_Mode) {
    case TScriptMode::smHTML:
        AddText(name + QStringLiteral("=\"") + (escape ? EscapeText(value, false) : value) + u'"', true, false);
        break;
    case TScriptMode::smCSS:
        AddLine(name + QStringLiteral(": ") + value + u';');
        break;
    case TScriptMode::smJavaScript:
        break;
    }
}

void TScriptGenerator::AddAttrIfNotEmpty(const QString& name, const QString& value, bool escape)
{
    // The trimmed value is what gets written, so " red " comes out as red.
    const QString trimmed = TrimBlanks(value);
    if (!trimmed.isEmpty())
        AddAttr(name, trimmed, escape);
}

void TScriptGenerator::BeginBlock(bool writeBrace)
{
    if (writeBrace && m_Mode != TScriptMode::smHTML)
        AddLine(QStringLiteral("{"));
    ++m_Level;
}

void TScriptGenerator::EndBlock(bool writeBrace)
{
    // The level drops before the brace is written, so "}" lines up with its "{".
    --m_Level;
    if (writeBrace && m_Mode != TScriptMode::smHTML)
        AddLine(QStringLiteral("}"));
}

void TScriptGenerator::AddCSSText(const QString& css)
{
    bool replaced = false;
    for (const QString& rawLine : SplitLines(css)) {
        QString line = TrimBlanks(rawLine);
        if (line.isEmpty())
            continue;
        // The rich-text engine's rule for body and tables would restyle the whole page.
        if (!replaced && line.left(11).toUpper() == QStringLiteral("BODY, TABLE")) {
            // The whole line is replaced, whatever follows its first eleven characters in any
            // case, e.g. "Body, Table, TD" becomes "p, a, table, li"; later matching lines stay as
            // they are.
            line = QStringLiteral("p, a, table, li");
            replaced = true;
        }
        // Only a brace standing alone on its line changes the level; "p {" stays one plain line
        // and indents nothing.
        if (line == QStringLiteral("{"))
            BeginBlock(true);
        else if (line == QStringLiteral("}"))
            EndBlock(true);
        else
            AddLine(line);
    }
}

void TScriptGenerator::Clear()
{
    m_Text.clear();
    // The level is left as it is, so a generator cleared inside a block keeps indenting at that
    // depth.
    m_FirstLine = true;
}

void TScriptGenerator::SaveToFile()
{
    if (m_FileName.isEmpty())
        return;
    // QSaveFile replaces the file only once everything is written, so a failed export never
    // leaves a truncated page behind.
    QSaveFile file(m_FileName);
    // Blanks and line breaks at both ends go before the UTF-8 encoding.
    const QByteArray data = TrimBlanks(m_Text).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteWhole(file, data.constData(), data.size())
        || !file.commit()) {
        // The reason is read before cancelWriting, so the message names the step that failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EVLFileError(QStringLiteral("Cannot write the file \"%1\": %2").arg(m_FileName, reason).toStdString());
    }
    // The text is emptied only after a successful commit; after a throw it is still there.
    m_Text.clear();
}
