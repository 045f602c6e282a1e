#pragma once

// Small services shared by the page model, the actions and the shell, and the run's working folders.

#include "VEAssert.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

class QBuffer;
class QIODevice;

// Small services shared by the page model, the actions and the shell: text trimming and splitting,
// colour strings, escaping for HTML and script strings, Base64, GUIDs and the run's working folders.

// A file could not be created, read or written; the message names the file and the reason.
class EVLFileError : public EVEError
{
public:
    explicit EVLFileError(const std::string& message) : EVEError(message) {}
};

// Removes the characters at or below the blank (controls included) from both ends.
QString TrimBlanks(const QString& text);
// Splits at CR LF, CR or LF; a text ending in a line break gives an empty last line.
QStringList SplitLines(const QString& text);

// Colour values keep red in the low byte, then green, then blue; the high byte is ignored.
QString ColorToHTML(std::uint32_t color);
// Reads characters 2-3, 4-5 and 6-7 as red, green and blue; missing or non-hex digits count 0.
std::uint32_t HTMLToColor(const QString& text);

// ForScript: a backslash before " ' and \, line ends as \n, and "</" and "<!--" broken up so the
// text can never end or disturb the page's script element. Otherwise " < > become entities.
QString EscapeText(const QString& text, bool forScript);
// Free text for an HTML attribute value in double quotes: & < > " ' and line ends as entities.
QString EscapeAttribute(const QString& text);
// Free text as a CSS string in double quotes: " \ < > & and control characters as CSS escapes
// ("\22 "), so the text can neither end the string nor the page's style element; NUL is dropped.
QString CSSString(const QString& text);
// A font-family value from free text: the comma-separated names, each a CSS string except the
// generic families (serif, sans-serif, monospace, cursive, fantasy); empty names and quotes around
// a name are dropped. Empty when no name is left.
QString CSSFontFamily(const QString& text);
// The lines of a text, trimmed, empty ones dropped, script-escaped and joined by single blanks.
QString TextToScriptLine(const QString& text);

// The file-name part of a web address: blank, " ' ( ) \\ % # ? and control characters become
// %XX (UTF-8), so the name survives in a CSS url(...), a script string and an HTML attribute
// and is never read as a query, a fragment or an escape.
QString EncodeURLFileName(const QString& fileName);
// Web address of a library item in an exported page: the item's URL when it is used by its web
// address (blanks, quotes, parentheses and backslashes percent-encoded for the same reasons),
// otherwise the web sub-folder ("images/", "flash/") followed by the encoded file name.
QString LibraryItemWebAddress(const QString& webSubFolder, const QString& fileName, bool loadFromURL,
                              const QString& url);

// Base64 (RFC 4648, padded, no line breaks) of the whole stream, read from its start; empty for
// none. The stream must be open for reading and is left at its end.
QString StreamToBase64(QIODevice* stream);
// Empties the buffer (opening it for reading and writing when closed), decodes the text into it,
// skipping every character outside the Base64 alphabet, and rewinds it.
void Base64ToStream(const QString& text, QBuffer& stream);
// The buffer holds Data, open for reading and writing, at position 0.
void ReplaceBufferData(QBuffer& buffer, const QByteArray& data);
// The same, creating the buffer first when there is none.
void Base64ToStream(const QString& text, std::unique_ptr<QBuffer>& stream);

// A new GUID in registry form: braces and upper-case hex digits grouped 8-4-4-4-12.
QString NewID();

// A name that stays in its folder: not empty, "." or "..", without a slash, backslash or NUL.
bool IsPlainFileName(const QString& name);

// A real folder held by its descriptor, for writing files beside an exported page or into a saved
// project: the folder is opened without following a link at its own name, and every file goes in by
// a plain name relative to it, so nothing written through it can land elsewhere, whatever happens
// to its path meanwhile. Nothing already in it is ever opened: each file is written whole into a
// new part file of its own and then renamed over its name in one step.
class TFolderWriter
{
public:
    // Opens Path, made when missing (its parent must exist). Raises EVLFileError when Path is a
    // link (even to a folder) or no folder.
    explicit TFolderWriter(const QString& path);
    ~TFolderWriter();
    TFolderWriter(const TFolderWriter&) = delete;
    TFolderWriter& operator=(const TFolderWriter&) = delete;

    // Writes what Source gives, up to its end, as the file Name (a plain name: no slash, not "." or
    // ".."). Whatever has that name is replaced as one entry, never followed: a file, or a link of
    // any kind, which is replaced and not written through; a folder is left as it is and the write
    // fails. Durable puts the bytes on disk before they take the name. Raises EVLFileError (the name
    // then as it was) with the file and the reason.
    void WriteFile(const QString& name, QIODevice& source, bool durable) const;
    // Writes Data as the first of NameOf(1), NameOf(2), ... that nothing has (no file, folder or
    // link, even one leading nowhere): the name is claimed by an empty file of ours first, so what
    // was there before always stays. Gives that name.
    QString WriteNumberedFile(const std::function<QString(int)>& nameOf, const QByteArray& data, bool durable) const;

private:
    QString FilePath(const QString& name) const;

    QString m_Path;
    int m_Folder = -1;
};

// Where the run folders may be made; the system's places, or test folders.
struct TRunFolderPlaces
{
    QString TempPath;    // the system temporary path
    QString ExeFolder;   // the executable's folder: fallbacks "Temp" and "TempPersistent"
    QString CacheFolder; // the fallbacks' home when the executable's folder cannot take them

    static TRunFolderPlaces System();
};

// The work folder and the persistent folder of one run, made private (mode 0700) when constructed
// and deleted with everything in them when destroyed. Paths end with a slash.
class TRunFolders
{
public:
    explicit TRunFolders(const TRunFolderPlaces& places);
    ~TRunFolders();
    TRunFolders(const TRunFolders&) = delete;
    TRunFolders& operator=(const TRunFolders&) = delete;

    const QString& RunFolder() const { return m_RunFolder; }
    const QString& WorkFolder() const { return m_WorkFolder; }
    const QString& PersistentFolder() const { return m_PersistentFolder; }
    QString GetTempFolder(bool persistent) const { return persistent ? m_PersistentFolder : m_WorkFolder; }

    // Deletes the work (or persistent) folder itself with its contents; users make it again.
    bool DeleteTempFolder(bool persistent) const;
    // Deletes a real folder with everything in it, silently; refuses empty, relative and root
    // paths, anything outside this run's folders and any path that passes through a link.
    // Links inside the folder are removed, never followed.
    bool DeleteFolder(const QString& path) const;

    bool CreationFailed() const { return !m_FailureMessage.isEmpty(); }
    // The text for the user when a folder could not be made: the paths tried, then those in use.
    const QString& FailureMessage() const { return m_FailureMessage; }

private:
    QString MakeFallback(const QString& subFolder, const QString& id) const;

    TRunFolderPlaces m_Places;
    QString m_RunFolder;
    QString m_WorkFolder;
    QString m_PersistentFolder;
    QString m_PrivateParent; // made by mkdtemp when the shared "Velmora" folder could not be trusted
    bool m_RunFolderMade = false;
    bool m_WorkFolderMade = false;
    bool m_PersistentFolderMade = false;
    QString m_FailureMessage;
};

// The run's folders, through the services of the running program (TCoreServices).
QString GetTempFolder(bool persistent);
bool DeleteTempFolder(bool persistent);
// False, deleting nothing, when no services are running.
bool DeleteFolder(const QString& path);
