// The file choosers of the library windows, and the checked road from a chosen file to a library item.

#include "u_LibraryDialogs.h"

#include "CoreLibrary.h"
#include "CoreFileAccess.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

// Returns a copy in which only the empty choosers are replaced by the program's own dialogs; a
// chooser the caller supplied, such as a test's, is kept unchanged.
TLibraryDialogs TLibraryDialogs::WithDefaults() const
{
    TLibraryDialogs result = *this;
    if (!result.OpenItemFile)
        result.OpenItemFile = [](QWidget* parent, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
        };
    if (!result.SaveItemFile)
        result.SaveItemFile = [](QWidget* parent, const QString& defaultSuffix, const QString& fileName,
                                 const QString& filter) {
            QFileDialog dialog(parent);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(defaultSuffix);
            dialog.setNameFilter(filter);
            dialog.selectFile(fileName);
            // A cancelled dialog, or one that returns no file, gives an empty string, which
            // callers treat as a cancel.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return QString();
            return dialog.selectedFiles().constFirst();
        };
    return result;
}

QString LibraryPictureFilter()
{
    return QStringLiteral("All (*.jpg *.jpeg *.gif *.png);;JPEG Image File (*.jpg *.jpeg);;GIF Image File (*.gif);;"
                          "PNG Image File (*.png)");
}

QString LibraryFlashFilter()
{
    return QStringLiteral("Flash File (*.swf)");
}

QString LibraryExportFilter(const QString& extention)
{
    return QStringLiteral("*%1 Files (*%1)").arg(extention);
}

void LoadLibraryFile(TLibItem& item, const QString& path)
{
    item.CheckFile(path);
    // Recorded before loading: the item counts as in its library only when the library's lookup by
    // its ID returns this very object, not merely an item with the same ID.
    const bool inLibrary = item.Library() && item.Library()->FindByID(item.ID()) == &item;
    const QString former = item.FileName();
    try {
        item.LoadFromFile(path, true);
    } catch (...) {
        // If the load changed the item's file name, the new file is removed only for an item
        // outside its library; the exception is then rethrown unchanged to the caller.
        if (!inLibrary && !item.FileName().isEmpty() && item.FileName() != former)
            QFile::remove(item.FileName());
        throw;
    }
}

bool CopyFileReplacing(const QString& source, const QString& target, QString& error)
{
    QFile in;
    if (!OpenRegularFile(in, source, &error))
        return false;
    // QSaveFile writes to a temporary file, and only commit replaces Target; cancelWriting
    // discards the temporary file, so a failed copy leaves Target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // The file is read in chunks of 1 << 20 = 1,048,576 bytes, so memory use stays bounded for
        // any file size.
        const QByteArray buffer = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError || !WriteWhole(out, buffer.constData(), buffer.size())) {
            // A read error is reported first; otherwise the failed write gives the reason.
            error = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}
