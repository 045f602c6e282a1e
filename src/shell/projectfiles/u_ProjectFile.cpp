// The project file (".vlp") and the HTML export: the roads that write and read them.

#include "u_ProjectFile.h"

#include "CoreActionID.h"
#include "CoreBackgroundWork.h"
#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreScratchFile.h"
#include "CorePageFile.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "CoreXMLPersistent.h"
#include "VEScopeGuard.h"
#include "VelmoraSettings.h"
#include "VisualEditor.h"
#include "u_ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <future>
#include <memory>
#include <optional>

namespace {

const char* const TrContext = "ProjectFile";

QString Tr(const char* text)
{
    return QCoreApplication::translate(TrContext, text);
}

// Shows the progress window for one road and hides it again on every path.
class TProgressScope
{
public:
    TProgressScope(const void* sender, const char* description)
        : m_Sender(sender), m_Description(description ? Tr(description) : QString())
    {
        if (TCoreServices::Exists())
            Disp_ProgressShow().Fire();
    }
    ~TProgressScope()
    {
        if (!TCoreServices::Exists())
            return;
        try {
            Disp_ProgressHide().Fire();
        } catch (...) {
            // Hiding a window cannot make the road fail after the fact.
        }
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

    void Step(const char* caption, int position, int max)
    {
        if (TCoreServices::Exists())
            Disp_ProgressChange().Fire(m_Sender, m_Description, Tr(caption), position, max);
    }

private:
    const void* m_Sender;
    QString m_Description;
};

QString NoSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString WithSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The work folder, emptied (deleted and made again): what a former save, open or preview left
// there must never reach the next archive or page.
QString EmptyWorkFolder()
{
    const QString work = GetTempFolder(false);
    DeleteTempFolder(false);
    if (QFileInfo::exists(NoSlash(work)) || !QDir().mkpath(work))
        throw EVLFileError(QStringLiteral("The work folder \"%1\" cannot be emptied.")
                               .arg(QDir::toNativeSeparators(NoSlash(work)))
                               .toStdString());
    return work;
}

// The message on the library files a save or an export did not write (Message takes their names),
// then each reason once, one a line. Items without a file of their own (it was missing when the
// project was opened) had nothing to copy and are not among them.
QString UncopiedItems(const QString& message, const std::vector<TLibCopyFailure>& failures)
{
    QStringList names;
    QStringList reasons;
    for (const TLibCopyFailure& failure : failures) {
        names << QStringLiteral("\"%1\"").arg(failure.FileName);
        reasons << failure.Reason;
    }
    reasons.removeDuplicates();
    return message.arg(names.join(QStringLiteral(", "))) + u'\n' + reasons.join(u'\n');
}

void WriteWorkFile(const QString& path, const QByteArray& data)
{
    TScratchFile file(path);
    if (!file.Open() || file.Write(data.constData(), data.size()) != data.size() || !file.Commit())
        throw EVLFileError(QStringLiteral("Could not write the file \"%1\": %2")
                               .arg(QDir::toNativeSeparators(path), file.ErrorString())
                               .toStdString());
}

// The items of the archive's "library.xml" (already in the work folder) as ReadXML gives them,
// with its messages.
struct TListedLibrary
{
    TVLLibrary Library;
    QStringList Messages;
};

// Begins writing the files of the library listed in the archive's "library.xml", each read from
// the entry named by its validated ID and extension; the reader's FinishExtracting waits for them.
// Gives the list, for the library to take instead of reading it again; none when it cannot be
// read (the library step reports that) or there is none.
std::unique_ptr<TListedLibrary> ExtractLibraryFiles(TZipReader& reader, const QString& work)
{
    if (!QFileInfo(work + QLatin1String(ProjectFile::LibraryEntry)).isFile())
        return nullptr;
    auto listed = std::make_unique<TListedLibrary>();
    try {
        listed->Messages = listed->Library.ReadXML(work);
    } catch (const EVEError&) {
        return nullptr;
    }
    for (int i = 0; i < listed->Library.Count(); ++i) {
        const TLibItem* item = listed->Library.GetItem(i);
        if (item->LoadFromURL() || !item->HasValidFields())
            continue;
        const QString subFolder = NoSlash(item->GetSubFolder(false));
        const QString file = item->ID() + item->Extention();
        const QString entry = subFolder + QLatin1Char('/') + file;
        if (reader.HasEntry(entry))
            reader.BeginExtractEntry(entry, work + subFolder, file);
    }
    return listed;
}

} // namespace

QString ProjectFile::ArchiveComment()
{
    return QStringLiteral("Velmora Project File (%1)").arg(QLatin1String(VelmoraSettings::WebSiteUrl));
}

void SaveProjectFile(TVisualEditorDev& editor, const QString& fileName)
{
    TProgressScope progress(&editor, QT_TRANSLATE_NOOP("ProjectFile",
        "Velmora is currently saving to the VLP file you selected. Please wait while the process is running."));

    progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Saving library"), 1, 3);
    const QString work = EmptyWorkFolder();
    TVLLibrary& library = GlobalLibrary();
    std::vector<TLibCopyFailure> uncopied;
    library.Save(work, true, false, &uncopied);
    // An archive without a picture the page uses would lose it for good once it replaced the old one.
    if (!uncopied.empty())
        throw EVEError(UncopiedItems(QStringLiteral("The project was not saved: the file of the library item %1 could "
                                                    "not be copied."),
                                     uncopied)
                           .toStdString());

    progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Saving webpage"), 2, 3);
    TVLXMLDocument doc;
    SavePageDocument(editor, doc);
    // A page past the open's cap would make a project that no open reads: the former one stays.
    doc.SaveToFile(work + QLatin1String(ProjectFile::WebPageEntry), CorePageFile::MaxBytes);

    progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Saving terminating"), 3, 3);
    // Built beside the project and swapped in only when complete.
    CreateZipFromFolder(work, fileName, ProjectFile::ArchiveComment());
}

TProjectOpenResult OpenProjectFile(TVisualEditorDev& editor, const QString& fileName)
{
    TProjectOpenResult result;
    auto fail = [&result](TProjectOpenFailure failure, const QString& message, const QString& detail) {
        result.Failure = failure;
        result.Message = message;
        result.Detail = detail;
        return result;
    };
    // Anything else in its place (a FIFO, a device, a folder) is a file that cannot be read: the
    // archive refuses it.
    if (!QFileInfo::exists(fileName))
        return fail(TProjectOpenFailure::pofNoFile, QString(), QStringLiteral("\"%1\" does not exist").arg(fileName));

    TProgressScope progress(&editor, QT_TRANSLATE_NOOP("ProjectFile",
        "Velmora is currently loading the VLP file you selected. Please wait while the process is running."));

    progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Preparing file to load."), 1, 5);
    QString work;
    try {
        work = EmptyWorkFolder();
    } catch (const EVEError& e) {
        return fail(TProjectOpenFailure::pofWorkFolder, QString::fromUtf8(e.what()), QString());
    }

    progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Uncompressing datas."), 2, 5);
    // The page is read from memory: only the library's files need to be on disk.
    TVLXMLDocument doc;
    // A page that cannot be parsed is reported at its own step, after the archive and the library.
    std::exception_ptr pageFailure;
    std::unique_ptr<TListedLibrary> listed;
    {
        std::optional<TZipReader> reader;
        const auto zipFailure = [&fail](const std::exception_ptr& failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const EZipFormatError& e) {
                return fail(TProjectOpenFailure::pofFileFormat, Tr("Invalid file format."), e.Detail());
            } catch (const EVEError& e) {
                // The archive was fine; the work folder could not take its content.
                return fail(TProjectOpenFailure::pofFileFormat, QString::fromUtf8(e.what()), QString());
            }
        };
        std::optional<TZipStoredEntry> storedPage;
        try {
            // The page entry is read into memory: up to the largest page document.
            TZipLimits limits;
            limits.m_MaxMemoryEntrySize = CorePageFile::MaxBytes;
            reader.emplace(fileName, limits);
            if (reader->HasEntry(QLatin1String(ProjectFile::WebPageEntry)))
                storedPage = reader->ReadStoredEntry(QLatin1String(ProjectFile::WebPageEntry));
            if (reader->HasEntry(QLatin1String(ProjectFile::LibraryEntry)))
                WriteWorkFile(work + QLatin1String(ProjectFile::LibraryEntry),
                              reader->ReadEntry(QLatin1String(ProjectFile::LibraryEntry)));
        } catch (const EVEError&) {
            return zipFailure(std::current_exception());
        }
        // The library's files are begun from a background task, which has the reader to itself
        // until it ends (the work, declared after the reader, joins it before the reader goes);
        // meanwhile the page is inflated and parsed here. The items of the library's list are
        // made on that thread and handed to this one with the list.
        TBackgroundWork background;
        std::future<std::unique_ptr<TListedLibrary>> library = background.Start([&reader, &work] {
            std::unique_ptr<TListedLibrary> listed = ExtractLibraryFiles(*reader, work);
            reader->FinishExtracting();
            return listed;
        });
        QByteArray content;
        try {
            if (storedPage)
                content = std::move(*storedPage).Unpack();
        } catch (const EVEError&) {
            // The page's entry comes first in the archive: its failure is the one reported.
            return zipFailure(std::current_exception());
        }
        const bool hasPage = storedPage.has_value();
        storedPage.reset();
        try {
            if (!hasPage)
                throw EVLXMLError("The project holds no \"WebPage.xml\".");
            doc.LoadFromFileContent(content, work + QLatin1String(ProjectFile::WebPageEntry));
        } catch (const std::exception&) {
            pageFailure = std::current_exception();
        }
        content = QByteArray();
        try {
            listed = library.get();
        } catch (const EVEError&) {
            return zipFailure(std::current_exception());
        }
    }

    {
        auto update = editor.UpdateGuard();
        // Whatever became of the library, its listeners (the page's background, the library
        // window) look at it again.
        auto announce = MakeScopeGuard([] {
            if (TCoreServices::Exists())
                Disp_LibListUpdated().Fire(nullptr);
        });

        progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Loading library datas."), 3, 5);
        TVLLibrary& library = GlobalLibrary();
        try {
            library.Clear();
            // The work folder is emptied below: its files are moved, not copied. The previews are
            // decoded while the page is built.
            if (listed)
                library.StartLoad(work, true, listed->Library, std::move(listed->Messages));
            else
                library.StartLoad(work, true);
        } catch (const std::exception& e) {
            library.FinishLoad();
            return fail(TProjectOpenFailure::pofLibrary, Tr("An error has occured while loading the Library."),
                        QString::fromUtf8(e.what()));
        }
        // The library's notes come first, whatever becomes of the page.
        auto finishLibrary = [&result, &library] { result.Warnings = library.FinishLoad() + result.Warnings; };

        progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Loading webpage datas."), 4, 5);
        try {
            if (pageFailure)
                std::rethrow_exception(pageFailure);
            const QStringList unknownKinds = LoadPageDocument(editor, doc);
            // What the next save would drop without a word: the user hears of it now.
            if (!unknownKinds.isEmpty())
                result.Warnings += Tr("Components of a kind this version does not know were left out of the page: %1.")
                                       .arg(unknownKinds.join(QStringLiteral(", ")));
        } catch (const std::exception& e) {
            finishLibrary();
            return fail(TProjectOpenFailure::pofWebPage, Tr("Invalid WebPage File."), QString::fromUtf8(e.what()));
        }
        finishLibrary();
        // Such a text is kept byte for byte (a save writes it back) and shows as empty.
        for (const QString& name : UnreadableRichTexts(*editor.Container()))
            result.Warnings << Tr("The text of %1 cannot be read: it is damaged, too large, or written by a newer "
                                  "version or another program. It is kept unchanged and shown empty.")
                                   .arg(name);

        progress.Step(QT_TRANSLATE_NOOP("ProjectFile", "Loading is terminating."), 5, 5);
        DeleteTempFolder(false);
    }
    return result;
}

void ExportHTMLFile(TVisualEditorDev& editor, const QString& fileName)
{
    auto* page = dynamic_cast<TVEComponentWebPage*>(editor.Container());
    VE_ASSERT(page != nullptr, "Only a web page can be exported");
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    // One missing level is made; a deeper missing path is more likely a mistake.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw EVEError(Tr("Error exporting HTML File - Cannot create directory").toStdString());

    // The page reports its own steps.
    TProgressScope progress(&editor, nullptr);
    TVLLibrary& library = GlobalLibrary();
    std::vector<TLibCopyFailure> uncopied;
    library.Save(WithSlash(folder), false, true, &uncopied);
    ExportPage(*page, target.absoluteFilePath());
    if (!uncopied.empty())
        throw EVEError(UncopiedItems(QStringLiteral("The page was exported, but the file of the library item %1 could "
                                                    "not be copied beside it."),
                                     uncopied)
                           .toStdString());
}
