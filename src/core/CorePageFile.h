#pragma once

// The page document: a page and its action library in one XML document, the form of a project's
// "WebPage.xml". The one road that writes and reads it, for the project files, the tests, the
// fuzzer and the benchmarks alike.

#include <QStringList>
#include <QtGlobal>

class TVLXMLDocument;
class TVisualEditorDev;

namespace CorePageFile {
// The document element and the version written on it.
inline constexpr const char* RootElement = "VelmoraFile";
inline constexpr const char* FileVersion = "1.4";
// The largest page document read, from a project or from the clipboard: room for a Text and a Text
// action each holding a rich text of the largest size (as Base64) besides the rest of a page.
inline constexpr qsizetype MaxBytes = 256ll << 20;
} // namespace CorePageFile

// Writes the editor's page into Doc: the root "VelmoraFile" with its FileVersion, the page's element,
// then (when the page has one) its action library's element, holding only the actions a reference
// of the page names: a document never holds an action no event runs, which its next read would
// drop. The page keeps them all.
void SavePageDocument(TVisualEditorDev& editor, TVLXMLDocument& doc);

// Reads Doc into the editor's page, which keeps its identity: its children are deleted and its own
// events emptied, then the page reads the first element of its class name below the root with
// its stored ID and name, the library is emptied and reads the first "TVLActionLibrary", both
// inside one load session so that the actions follow the renames of the load checks, and the
// actions no component refers to are deleted. A missing element reads nothing. A failure raises
// the reader's exception and leaves what was read, which passed the same checks. Returns the
// stored class names of the components left out because this build knows no such kind, each once.
QStringList LoadPageDocument(TVisualEditorDev& editor, const TVLXMLDocument& doc);

// Deletes the actions of the editor's page library that no reference of the page's tree holds.
void PurgeUnusedPageActions(TVisualEditorDev& editor);
