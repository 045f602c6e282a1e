#pragma once

// The project file (".vlp": a ZIP archive of the page XML, the library XML and the library's files)
// and the HTML export: the roads that write and read them through the run's work folder. No windows:
// progress goes through the progress dispatchers (when the run's services exist) and failures come
// back as exceptions or as a result for the caller to show.
//
// Archive entries: "WebPage.xml" always, "library.xml" with the library, one "images/" + ID +
// extension per library image and one "flash/" + ID + ".swf" per Flash movie. Entries are written
// with forward slashes and read with either slash; only these names are ever read, and only
// through names built from the library's validated IDs and extensions.

#include <QString>
#include <QStringList>

class TVisualEditorDev;

namespace ProjectFile {
inline constexpr const char* WebPageEntry = "WebPage.xml";
inline constexpr const char* LibraryEntry = "library.xml";
// "Velmora Project File (" + the product's web address + ")".
QString ArchiveComment();
} // namespace ProjectFile

// The step of the open road that failed: no such file (nothing to tell), the work folder, the
// archive, the library, the page.
enum class TProjectOpenFailure : quint8 { pofNone, pofNoFile, pofWorkFolder, pofFileFormat, pofLibrary, pofWebPage };

// What an open did: the failed step with its message for the user, and the library's notes (items
// renamed or left out, files missing or unreadable), which do not stop the open.
struct TProjectOpenResult
{
    TProjectOpenFailure Failure = TProjectOpenFailure::pofNone;
    QString Message;
    QString Detail;
    QStringList Warnings;

    bool Succeeded() const { return Failure == TProjectOpenFailure::pofNone; }
};

// The save road: empties the work folder, copies the library's files and "library.xml" into it,
// writes "WebPage.xml" (the page, then its action library), then archives the folder beside
// FileName and replaces FileName (or the file a link there points to) in one step. Raises EVEError
// with the message for the user on any failure, a library file that cannot be copied included;
// FileName then keeps its former content and no stray file remains. The file holds only the
// actions the page refers to, while the page keeps all of them.
void SaveProjectFile(TVisualEditorDev& editor, const QString& fileName);

// The open road into the editor's (new) page: empties the work folder, reads the entries the load
// needs from the archive opened read-only in place, loads the library, then the page and its
// action library inside an update bracket, and ends by emptying the work folder and deleting the
// unreferenced actions. A missing file does nothing (a failure with no message). The archive is
// never changed.
TProjectOpenResult OpenProjectFile(TVisualEditorDev& editor, const QString& fileName);

// The HTML export: FileName's folder is made when missing (that one level; EVEError "Error
// exporting HTML File - Cannot create directory" otherwise), the library's files are copied beside
// it under their names, then the page writes the document (all or nothing). A library file that
// cannot be copied raises EVEError naming it, after the page is written.
void ExportHTMLFile(TVisualEditorDev& editor, const QString& fileName);
