// The library's files: items' private copies and previews, and saving, exporting and loading it.

#include "CoreLibrary.h"

#include "CoreBitmapUtils.h"
#include "CoreFileAccess.h"
#include "CoreLibrary_Names.h"
#include "CoreProjectLimits.h"
#include "CoreScratchFile.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreXMLDocument.h"
#include "CoreXMLPersistent.h"
#include "VEGraphic.h"
#include "VEScopeGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

using namespace LibraryNames;

namespace {

const QString ImagesFolder = QStringLiteral("images");
const QString FlashFolder = QStringLiteral("flash");
const QString LibraryXMLName = QStringLiteral("library.xml");

QString NoSlash(const QString& subFolder)
{
    return subFolder.endsWith(u'/') ? subFolder.chopped(1) : subFolder;
}

// The picture of the file; raises EVEError when it cannot be opened or read.
TVEGraphic GraphicOfFile(const QString& path)
{
    QFile file;
    QString error;
    if (!OpenRegularFile(file, path, &error))
        throw EVEError("Cannot open the picture \"" + Text(path) + "\": " + Text(error));
    return TVEGraphic::LoadFromDevice(file, path);
}

// The answers about folders while the library moves many files between the same few folders:
// every check walks the whole path, once per file otherwise. Active on its thread while it lives;
// what it holds must not change meanwhile (the library's own folders, made before it starts).
class TFolderChecks
{
public:
    TFolderChecks() : m_Outer(Active) { Active = this; }
    ~TFolderChecks() { Active = m_Outer; }
    TFolderChecks(const TFolderChecks&) = delete;
    TFolderChecks& operator=(const TFolderChecks&) = delete;

    static thread_local TFolderChecks* Active;
    QHash<QString, QString> Canonical;
    QHash<QString, bool> RealSubFolders;

private:
    TFolderChecks* m_Outer;
};

thread_local TFolderChecks* TFolderChecks::Active = nullptr;

// The canonical form of an existing folder given by an absolute or relative path; empty when it
// does not exist.
QString CanonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    TFolderChecks* checks = TFolderChecks::Active;
    if (checks)
        if (const auto found = checks->Canonical.constFind(folder); found != checks->Canonical.cend())
            return found.value();
    const QFileInfo info(folder);
    const QString canonical = info.isDir() ? info.canonicalFilePath() : QString();
    if (checks && !canonical.isEmpty())
        checks->Canonical.insert(folder, canonical);
    return canonical;
}

// True when the sub-folder of Base is a real folder inside it (not a link leading elsewhere).
bool IsRealSubFolder(const QString& canonicalBase, const QString& subFolder)
{
    const QString path = canonicalBase + u'/' + subFolder;
    TFolderChecks* checks = TFolderChecks::Active;
    if (checks)
        if (const auto found = checks->RealSubFolders.constFind(path); found != checks->RealSubFolders.cend())
            return found.value();
    const QFileInfo info(path);
    const bool real = info.isDir() && !info.isSymLink() && info.canonicalFilePath() == path;
    if (checks && real)
        checks->RealSubFolders.insert(path, real);
    return real;
}

// Folder + SubFolder + Name for reading: an existing regular file (not a link) inside Folder;
// empty otherwise.
QString ReadablePathInside(const QString& folder, const QString& subFolder, const QString& name)
{
    const QString base = CanonicalFolder(folder);
    if (base.isEmpty() || !IsPlainFileName(subFolder) || !IsPlainFileName(name) || !IsRealSubFolder(base, subFolder))
        return {};
    // Base and sub-folder are canonical and the name is plain: a file that is no link is its own
    // canonical path.
    const QString path = base + u'/' + subFolder + u'/' + name;
    // One look at the entry itself: a regular file there is no link.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), error);
    return !error && status.type() == std::filesystem::file_type::regular ? path : QString();
}

// Folder + SubFolder + Name for writing a private copy into the run's persistent folder, which no
// other user may enter (saves and exports write through TFolderWriter): the sub-folder is made when
// missing and must be a real folder inside Folder; a link in the file's place is removed so that
// nothing is written through it. Empty when the path cannot be used.
QString WritablePathInside(const QString& folder, const QString& subFolder, const QString& name)
{
    const QString base = CanonicalFolder(folder);
    if (base.isEmpty() || !IsPlainFileName(subFolder) || !IsPlainFileName(name))
        return {};
    const bool known = TFolderChecks::Active && TFolderChecks::Active->RealSubFolders.contains(base + u'/' + subFolder);
    if (!known)
        QDir(base).mkdir(subFolder);
    if (!IsRealSubFolder(base, subFolder))
        return {};
    const QString path = base + u'/' + subFolder + u'/' + name;
    // One look at the entry itself: nothing, a regular file, or a link (removed).
    std::error_code error;
    const auto status = std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
        return path;
    case std::filesystem::file_type::symlink:
        return QFile::remove(path) ? path : QString();
    default:
        return {};
    }
}

// Copies Source to Target through a part file that replaces Target only when complete; not flushed
// to disk: the persistent folder lives for the run only.
bool CopyFileContents(const QString& source, const QString& target, QString* error)
{
    const auto fail = [error](const QString& message) {
        *error = message;
        return false;
    };
    QFile in;
    QString reason;
    if (!OpenRegularFile(in, source, &reason))
        return fail(reason);
    TScratchFile out(target);
    if (!out.Open())
        return fail(out.ErrorString());
    while (!in.atEnd()) {
        const QByteArray buffer = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            return fail(in.errorString());
        if (out.Write(buffer.constData(), buffer.size()) != buffer.size())
            return fail(out.ErrorString());
    }
    return out.Commit() || fail(out.ErrorString());
}

// The extension (from the last dot) of a file the library is to take; EVLLibraryError when no item
// may have it. Raised before anything changes.
QString ExtentionOfFileToAdd(const QString& fileName)
{
    QString base, ext;
    SplitFileName(fileName, base, ext);
    if (!IsLibraryExtention(ext, false))
        throw EVLLibraryError("The file \"" + Text(ShownName(fileName)) + "\" cannot be added to the library: its "
                              "extension must be a dot followed by 1 to 10 letters or digits. The library is "
                              "unchanged.");
    return ext;
}

} // namespace

// ---- TLibItem ------------------------------------------------------------------------------

void TLibItem::LoadFromFile(const QString& path, bool takeName)
{
    const QFileInfo info(path);
    if (!info.isFile() || !takeName)
        return;
    const QString fileName = info.fileName();
    m_Extention = ExtentionOfFileToAdd(fileName);
    SetUniqueFileName(fileName);
}

QString TLibItem::GetSubFolder(bool) const
{
    return {};
}

QString TLibItem::GetWebReference() const
{
    return LibraryItemWebAddress(GetSubFolder(true), GetFileName(), m_LoadFromURL, m_URL);
}

void TLibItem::MakePrivateCopy(const QString& path, bool move)
{
    const QString subFolder = NoSlash(GetSubFolder(false));
    if (!IsLibraryID(m_ID) || !IsLibraryExtention(m_Extention, false))
        throw EVLLibraryError("The library item \"" + Text(ShownName(GetFileName())) + "\" has an ID or an extension "
                              "that cannot name a file.");
    const QString persistent = GetTempFolder(true);
    const QString target = WritablePathInside(persistent, subFolder, m_ID + m_Extention);
    // The former copy and its path stay until the new copy is complete: a failure loses nothing.
    QString error;
    std::error_code renameError;
    bool copied = false;
    if (target.isEmpty())
        error = QStringLiteral("the folder \"%1\" cannot be used").arg(persistent + subFolder);
    else if (move && (std::filesystem::rename(QFile::encodeName(path).toStdString(),
                                              QFile::encodeName(target).toStdString(), renameError),
                      !renameError))
        copied = true; // a rename writes nothing: another file system needs the copy below
    else
        copied = CopyFileContents(path, target, &error);
    if (!copied)
        throw EVLFileError("The file \"" + Text(path) + "\" could not be copied into the library: " + Text(error));
    m_FileName = target;
}

void TLibItem::LoadNamedCopy(const QString& path, bool takeName)
{
    const QString namePartial = m_NamePartial;
    const QString extention = m_Extention;
    TLibItem::LoadFromFile(path, takeName);
    if (!QFileInfo(path).isFile())
        return;
    try {
        MakePrivateCopy(path);
    } catch (...) {
        m_NamePartial = namePartial;
        m_Extention = extention;
        throw;
    }
}

void TLibItem::CheckFile(const QString& path) const
{
    const QFileInfo info(path);
    // Whatever else is there (a FIFO, a device, a folder) is refused by the kind's check, which
    // cannot read it.
    if (!info.exists())
        throw EVLLibraryError("The file \"" + Text(ShownName(info.fileName())) + "\" cannot be added to the library: "
                              "there is no such file. The library is unchanged.");
    ExtentionOfFileToAdd(info.fileName());
    // A save would write the file, and the next open refuse the whole project: the same caps here.
    const auto refuse = [&info](const std::string& reason) {
        throw EVLLibraryError("The file \"" + Text(ShownName(info.fileName())) + "\" cannot be added to the library: "
                              + reason + ", which no project takes back when it is opened. The library is unchanged.");
    };
    const qint64 size = info.size();
    if (size > CoreProjectLimits::MaxFileBytes)
        refuse("it is larger than " + std::to_string(CoreProjectLimits::MaxFileBytes >> 20) + " MiB");
    if (!m_Library)
        return;
    // What a save writes of the library: every local item's file; this item's own is replaced.
    qint64 total = size;
    for (int i = 0; i < m_Library->Count(); ++i) {
        const TLibItem* other = m_Library->GetItem(i);
        if (other != this && !other->LoadFromURL() && !other->FileName().isEmpty())
            total += QFileInfo(other->FileName()).size();
    }
    if (total > CoreProjectLimits::MaxLibraryBytes)
        refuse("the library's files would be larger than " + std::to_string(CoreProjectLimits::MaxLibraryBytes >> 20)
               + " MiB in all");
}

// ---- TLibImage -----------------------------------------------------------------------------

void TLibImage::WaitForPreview() const
{
    m_Previewing.Join();
}

void TLibImage::StartPreviews(const std::vector<TLibImage*>& pictures)
{
    // Decoding is most of an open's time: the pictures side by side, one task each.
    for (TLibImage* picture : pictures) {
        picture->WaitForPreview();
        picture->m_Decoding = picture->m_Previewing
                                  .Start([picture] {
                                      try {
                                          picture->DecodePreview(picture->FileName());
                                      } catch (const std::exception& e) {
                                          return QString::fromStdString(e.what());
                                      }
                                      return QString();
                                  })
                                  .share();
    }
}

QString TLibImage::FinishPreview()
{
    if (!m_Decoding.valid())
        return {};
    const QString message = m_Decoding.get();
    m_Decoding = {};
    return message;
}

void TLibImage::LoadPreview(const QString& file)
{
    WaitForPreview();
    DecodePreview(file);
}

void TLibImage::DecodePreview(const QString& file)
{
    m_Preview.reset();
    // Ignoring case, so that a file named LOGO.PNG gets its preview too.
    if (!CoreBitmapUtils::GraphicClassFromExt(Extention().toLower()))
        return;
    try {
        const TVEGraphic graphic = GraphicOfFile(file);
        auto preview = std::make_unique<TVEBitmap>(graphic.Width(), graphic.Height());
        const bool keepsAlpha = graphic.Kind() == TVEGraphicKind::Gif || graphic.Kind() == TVEGraphicKind::Png;
        if (keepsAlpha && graphic.Image().hasAlphaChannel()) {
            // The alpha that the picture really has, whatever its colour type or palette: a single
            // transparent colour gives 0 and 255, partial transparency every value in between.
            const QImage argb = graphic.Image().convertToFormat(QImage::Format_ARGB32);
            TVEBitmap alphaMap(argb.width(), argb.height());
            for (int y = 0; y < argb.height(); ++y) {
                const TArgb* source = reinterpret_cast<const TArgb*>(argb.constScanLine(y));
                TArgb* map = alphaMap.GetScanLine(y);
                for (int x = 0; x < argb.width(); ++x)
                    map[x] = source[x] & 0xFF000000u;
            }
            preview->AssignWithAlphaMap(graphic, alphaMap);
        } else {
            preview->Assign(graphic);
        }
        m_OriginalWidth = graphic.Width();
        m_OriginalHeight = graphic.Height();
        m_Preview = std::move(preview);
    } catch (const EVEError& e) {
        m_OriginalWidth = 0;
        m_OriginalHeight = 0;
        throw EVLLibraryError("The picture \"" + Text(ShownName(GetFileName())) + "\" of the library cannot be shown "
                              "and is kept without a preview. " + e.what());
    }
}

void TLibImage::LoadFromFile(const QString& path, bool takeName)
{
    LoadNamedCopy(path, takeName);
    if (QFileInfo(path).isFile())
        LoadPreview(FileName());
}

void TLibImage::CheckFile(const QString& path) const
{
    TLibItem::CheckFile(path);
    // By its content, whatever its name says: the whole picture is decoded, as its preview will be.
    try {
        GraphicOfFile(path);
    } catch (const EVEError& e) {
        throw EVLLibraryError("The file \"" + Text(ShownName(QFileInfo(path).fileName())) + "\" cannot be added to "
                              "the library: it is no picture that can be read (" + e.what() + "). "
                              "The library is unchanged.");
    }
}

bool TLibImage::LoadFileWithoutPreview(const QString& path, bool move)
{
    if (!QFileInfo(path).isFile())
        return false;
    MakePrivateCopy(path, move);
    return true;
}

QString TLibImage::GetSubFolder(bool) const
{
    return ImagesFolder + u'/';
}

// ---- TLibFlash -----------------------------------------------------------------------------

void TLibFlash::LoadFromFile(const QString& path, bool takeName)
{
    LoadNamedCopy(path, takeName);
}

void TLibFlash::CheckFile(const QString& path) const
{
    TLibItem::CheckFile(path);
    // Every Flash movie opens with "FWS" (plain), "CWS" (zlib) or "ZWS" (LZMA).
    QFile file;
    const QByteArray signature = OpenRegularFile(file, path) ? file.read(3) : QByteArray();
    if (signature != "FWS" && signature != "CWS" && signature != "ZWS")
        throw EVLLibraryError("The file \"" + Text(ShownName(QFileInfo(path).fileName())) + "\" cannot be added to "
                              "the library: it is no Flash movie. The library is unchanged.");
}

QString TLibFlash::GetSubFolder(bool) const
{
    return FlashFolder + u'/';
}

// ---- TVLLibrary ----------------------------------------------------------------------------

namespace {

// Set on the thread taking a library's files: what it calls of the library must not wait for itself.
thread_local bool TakingFiles = false;

} // namespace

void TVLLibrary::WaitForFiles() const
{
    if (!m_Taking.valid() || TakingFiles)
        return;
    std::future<void> taking = std::move(m_Taking);
    taking.get();
}

bool TVLLibrary::Save(const QString& folder, bool withXML, bool byName, std::vector<TLibCopyFailure>* failures) const
{
    WaitForFiles();
    if (m_Items.empty())
        return true;
    const bool result = CopyFiles(folder, byName, failures);
    if (withXML)
        WriteXML(folder);
    return result;
}

bool TVLLibrary::CopyFiles(const QString& folder, bool byName, std::vector<TLibCopyFailure>* failures) const
{
    WaitForFiles();
    bool result = true;
    auto fail = [&result, failures](const TLibItem& item, const QString& reason) {
        result = false;
        // An item without a file has nothing to copy; the user heard of it when it went missing.
        if (failures && !item.FileName().isEmpty())
            failures->push_back({item.GetFileName(), reason});
    };
    QDir().mkpath(folder);
    const QString base = QDir::cleanPath(folder);
    // Each sub-folder is opened, and made, when its first file goes there: no empty "flash" beside a
    // page without movies. The same folder is opened once, and what it cannot take is said once.
    struct TSubFolder
    {
        std::unique_ptr<TFolderWriter> Writer;
        QString Failure;
    };
    std::map<QString, TSubFolder> subFolders;
    for (const auto& item : m_Items) {
        if (item->LoadFromURL())
            continue;
        if (item->FileName().isEmpty() || !item->HasValidFields()) {
            fail(*item, QStringLiteral("Its ID, name or extension cannot name a file."));
            continue;
        }
        const auto [place, added] = subFolders.try_emplace(NoSlash(item->GetSubFolder(false)));
        if (added) {
            try {
                place->second.Writer = std::make_unique<TFolderWriter>(base + u'/' + place->first);
            } catch (const EVLFileError& e) {
                place->second.Failure = QString::fromUtf8(e.what());
            }
        }
        if (!place->second.Writer) {
            fail(*item, place->second.Failure);
            continue;
        }
        QFile source;
        QString reason;
        if (!OpenRegularFile(source, item->FileName(), &reason)) {
            fail(*item, QStringLiteral("Cannot read the file \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(item->FileName()), reason));
            continue;
        }
        const QString name = byName ? item->GetFileName() : item->ID() + item->Extention();
        try {
            // By ID only into a project's work folder; by name beside an exported page, kept on disk.
            place->second.Writer->WriteFile(name, source, byName);
        } catch (const EVLFileError& e) {
            fail(*item, QString::fromUtf8(e.what()));
        }
    }
    return result;
}

void TVLLibrary::WriteXML(const QString& folder) const
{
    WaitForFiles();
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot(QStringLiteral("VelmoraFile"));
    root.SetAttribute(QStringLiteral("FileVersion"), QStringLiteral("1.3"));
    root.SetAttribute(QStringLiteral("PropFormat"), PropFormatName(fmtAttr));
    TVLXMLElement list = root.AppendElement(QStringLiteral("VLLibrary"));
    for (const auto& item : m_Items)
        if (!TVLXMLWriter::Write(*item, doc, list, fmtAttr))
            list.AppendElement(item->ClassName());
    doc.SaveToFile(QDir(folder).filePath(LibraryXMLName));
}

QStringList TVLLibrary::Load(const QString& folder, bool takeFiles)
{
    StartLoad(folder, takeFiles);
    return FinishLoad();
}

void TVLLibrary::StartLoad(const QString& folder, bool takeFiles)
{
    StartReloadFiles(folder, takeFiles, ReadXML(folder));
}

void TVLLibrary::StartLoad(const QString& folder, bool takeFiles, TVLLibrary& read, QStringList messages)
{
    VE_ASSERT(&read != this, "A library cannot take its own items");
    read.WaitForFiles();
    Clear();
    m_Items = std::exchange(read.m_Items, {});
    for (const auto& item : m_Items)
        item->SetLibrary(this);
    read.m_ByID.clear();
    read.m_ByIDStale = false;
    m_ByIDStale = true;
    StartReloadFiles(folder, takeFiles, std::move(messages));
}

QStringList TVLLibrary::FinishLoad()
{
    WaitForFiles();
    for (std::future<void>& deleting : std::exchange(m_Deleting, {}))
        deleting.wait();
    for (const auto& [picture, place] : m_Decoding)
        m_Pending[place] = picture->FinishPreview();
    m_Decoding.clear();
    QStringList messages = std::exchange(m_Pending, {});
    messages.removeAll(QString());
    return messages;
}

QStringList TVLLibrary::ReadXML(const QString& folder)
{
    WaitForFiles();
    const QString path = QDir(folder).filePath(LibraryXMLName);
    if (!QFileInfo(path).isFile())
        return {};
    TVLXMLDocument doc;
    doc.LoadFromFile(path);
    const TVLXMLElement list = TVLXMLReader::FindElement(doc.Root(), QStringLiteral("VLLibrary"));
    if (!list)
        return {};

    Clear();
    QStringList messages;
    QSet<QString> ids;
    QSet<QString> names;          // case-folded file names in use
    QHash<QString, int> nextNumber; // case-folded name asked for -> the number to try next
    auto leftOut = [&messages](const TLibItem& item, const QString& reason) {
        messages += QStringLiteral("The library item \"%1\" was left out: %2.").arg(ShownName(item.GetFileName()), reason);
    };
    for (const TVLXMLElement& element : list.ChildElements()) {
        const TLibItemClass* itemClass = LibItemClassFromName(element.Name());
        if (!itemClass)
            continue;
        std::unique_ptr<TLibItem> item = itemClass->Create(this);
        try {
            TVLXMLReader::Read(*item, doc, element, false);
        } catch (const EVEError& e) {
            leftOut(*item, QStringLiteral("its properties cannot be read (%1)").arg(QString::fromStdString(e.what())));
            continue;
        }
        if (!IsLibraryID(item->ID())) {
            leftOut(*item, QStringLiteral("its ID is not a GUID"));
            continue;
        }
        if (ids.contains(item->ID())) {
            leftOut(*item, QStringLiteral("its ID belongs to another item"));
            continue;
        }
        if (!IsLibraryExtention(item->Extention(), item->LoadFromURL())) {
            leftOut(*item, QStringLiteral("its extension is not allowed"));
            continue;
        }
        const QString asked = item->GetFileName();
        QString name = asked;
        if (!IsLibraryNamePartial(item->NamePartial()) || names.contains(name.toCaseFolded())) {
            const QString base = MakeLibraryNamePartial(item->NamePartial());
            const QString key = (base + item->Extention()).toCaseFolded();
            name = base + item->Extention();
            int number = nextNumber.value(key, 2);
            while (names.contains(name.toCaseFolded()))
                name = NumberedName(base, number++, item->Extention());
            nextNumber.insert(key, number);
            item->SetNamePartial(name.chopped(item->Extention().size()));
            messages += QStringLiteral("The library item \"%1\" was renamed to \"%2\".").arg(ShownName(asked), name);
        }
        ids.insert(item->ID());
        names.insert(name.toCaseFolded());
        Add(std::move(item));
    }
    return messages;
}

QStringList TVLLibrary::ReloadFiles(const QString& folder, bool takeFiles)
{
    StartReloadFiles(folder, takeFiles, {});
    return FinishLoad();
}

void TVLLibrary::StartReloadFiles(const QString& folder, bool takeFiles, QStringList earlier)
{
    // What a former start left pending is finished first; its messages no longer matter.
    FinishLoad();
    m_Pending = std::move(earlier);
    const QString persistent = GetTempFolder(true);
    for (const QString& subFolder : {ImagesFolder, FlashFolder}) {
        // The former copies are moved aside at once and deleted while the load goes on (the new
        // copies may have the same names); where the move fails they are deleted here.
        const QString folder = persistent + subFolder;
        const QFileInfo info(folder);
        if (!info.isDir() || info.isSymLink()) {
            DeleteFolder(folder);
            continue;
        }
        const QString aside = persistent + QStringLiteral("former-") + subFolder + u'-' + NewID();
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(folder).toStdString(), QFile::encodeName(aside).toStdString(), error);
        if (error) {
            DeleteFolder(folder);
            continue;
        }
        m_Deleting.push_back(
            m_Work.Start([&folders = TCoreServices::Instance().Folders(), aside] { folders.DeleteFolder(aside); }));
    }
    // Looking at and moving every file is a system call or more each: done beside what the caller
    // does next (an open builds its page meanwhile).
    m_Taking = m_Work.Start([this, folder, takeFiles] {
        TakingFiles = true;
        auto done = MakeScopeGuard([] { TakingFiles = false; });
        TakeFiles(folder, takeFiles);
    });
}

void TVLLibrary::TakeFiles(const QString& folder, bool takeFiles)
{
    QStringList& messages = m_Pending;
    TFolderChecks checks;
    for (const auto& item : m_Items) {
        if (item->LoadFromURL())
            continue;
        const QString name = item->GetFileName();
        if (!item->HasValidFields()) {
            messages += QStringLiteral("The library item \"%1\" has an ID, a name or an extension that cannot name a "
                                       "file; its file was not read.")
                            .arg(ShownName(name));
            continue;
        }
        const QString source =
            ReadablePathInside(folder, NoSlash(item->GetSubFolder(false)), item->ID() + item->Extention());
        if (source.isEmpty()) {
            messages += QStringLiteral("The file of the library item \"%1\" is missing.").arg(ShownName(name));
            continue;
        }
        try {
            if (auto* picture = dynamic_cast<TLibImage*>(item.get())) {
                if (picture->LoadFileWithoutPreview(source, takeFiles)) {
                    m_Decoding.push_back({picture, messages.size()});
                    messages += QString(); // the place of its preview's message
                }
            } else {
                item->LoadFromFile(source, false);
            }
        } catch (const EVEError& e) {
            messages += QString::fromStdString(e.what());
        }
    }
    // Decoding the previews is most of an open's time: side by side, and beside what the caller does
    // next (an open builds its page meanwhile); each message keeps its item's place.
    std::vector<TLibImage*> pictures;
    pictures.reserve(m_Decoding.size());
    for (const auto& pending : m_Decoding)
        pictures.push_back(pending.first);
    TLibImage::StartPreviews(pictures);
}
