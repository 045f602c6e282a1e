#pragma once

// The file choosers of the library windows (the library window, its item dialog and the image
// chooser) and the checked road by which a chosen file becomes a library item's file.

#include <QString>

#include <functional>

class QWidget;
class TLibItem;

// The choosers; each gives the chosen path, or an empty string when cancelled. Empty members: the
// program's own dialogs (WithDefaults). Tests give their own.
struct TLibraryDialogs
{
    // A file to read, among those the filter (Qt's form, ";;" between entries) lets through.
    std::function<QString(QWidget* parent, const QString& filter)> OpenItemFile;
    // A file to write: DefaultSuffix without its dot, FileName proposed, Filter in Qt's form.
    std::function<QString(QWidget* parent, const QString& defaultSuffix, const QString& fileName,
                          const QString& filter)>
        SaveItemFile;

    // The same choosers with every empty member filled by the program's own dialog.
    TLibraryDialogs WithDefaults() const;
};

// The filters of the open choosers: every picture kind first, then each kind; Flash movies.
QString LibraryPictureFilter();
QString LibraryFlashFilter();
// The filter of an exported file: "*.png Files (*.png)" for ".png".
QString LibraryExportFilter(const QString& extention);

// The road of every file the user chooses for a library item: Item.CheckFile(Path) (no file of the
// item's kind is refused before anything changes), then Item.LoadFromFile(Path, true). A failure
// raises and leaves no private copy behind for an item that is not in its library yet.
void LoadLibraryFile(TLibItem& item, const QString& path);

// Copies Source to Target through a temporary file beside Target that replaces it only when
// complete; false with the system's reason otherwise (no temporary file is left).
bool CopyFileReplacing(const QString& source, const QString& target, QString& error);
