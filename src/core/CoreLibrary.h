#pragma once

// The project's library of pictures and Flash movies. Components and actions keep only the ID of an
// item and look it up in the one global library (GlobalLibrary) whenever they paint or export.
//
// Files of an item (sub-folder "images/" or "flash/"):
//   private copy          persistent run folder + sub-folder + ID + Extention
//   saved project         project folder + sub-folder + ID + Extention
//   exported page         export folder + sub-folder + NamePartial + Extention
//   web reference         URL when LoadFromURL, else sub-folder + NamePartial + Extention
//                         (LibraryItemWebAddress encodes both)
//
// Item fields come from outside (a received project's "library.xml") and become file names, so they
// follow fixed rules: ID in GUID form, Extention of a local item a dot and 1 to 10 ASCII letters or
// digits, NamePartial without path separators, NUL, control characters, "." or ".." and at most
// LibMaxNameBytes bytes in UTF-8. Every path made from an item is also checked to stay inside its base
// folder (links included) before anything is read there or a private copy written; saves and exports
// write through TFolderWriter, which follows no link.

#include "CoreBackgroundWork.h"
#include "CoreServices.h"
#include "VEAssert.h"
#include "VEBitmap.h"
#include "clRTTI.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <vector>

class TVLLibrary;
class TLibItem;

// The class description of library items, with the virtual constructor Create(Library).
using TLibItemClass = TrtClassOf<TLibItem, TVLLibrary*>;

// An item's name or file cannot be used, or its picture cannot be read; the message is for the user.
class EVLLibraryError : public EVEError
{
public:
    using EVEError::EVEError;
};

// Longest NamePartial, in bytes of UTF-8 (file names may have 255 bytes; room is left for the
// extension and for the number that makes a name unique).
constexpr int LibMaxNameBytes = 200;

// The name rules above.
bool IsLibraryID(const QString& id);
bool IsLibraryNamePartial(const QString& namePartial);
bool IsLibraryExtention(const QString& extention, bool loadFromURL);

// A file name made into an allowed NamePartial: forbidden characters become "_", a name of dots only
// becomes underscores, an empty name "Item", and a long one is cut at a character boundary.
QString MakeLibraryNamePartial(const QString& name);

// Base of the library items: an image or a Flash movie known by its GUID; its file name
// (NamePartial + Extention) is unique in its library without regard to case.
class TLibItem : public TVEPersistent
{
    VE_PERSISTENT(TLibItemClass)

public:
    explicit TLibItem(TVLLibrary* library);
    ~TLibItem() override;

    const QString& Extention() const { return m_Extention; }
    void SetExtention(const QString& value) { m_Extention = value; }
    const QString& ID() const { return m_ID; }
    // Tells the library holding it, whose index by ID then no longer holds.
    void SetID(const QString& value);
    TVLLibrary* Library() const { return m_Library; }
    void SetLibrary(TVLLibrary* library) { m_Library = library; }
    bool LoadFromURL() const { return m_LoadFromURL; }
    void SetLoadFromURL(bool value) { m_LoadFromURL = value; }
    const QString& NamePartial() const { return m_NamePartial; }
    void SetNamePartial(const QString& value) { m_NamePartial = value; }
    // Full path of the private copy; empty until a file was loaded.
    const QString& FileName() const { return m_FileName; }
    const QString& URL() const { return m_URL; }
    void SetURL(const QString& value) { m_URL = value; }

    // NamePartial + Extention: the display name and the key in the library.
    QString GetFileName() const;
    // True when the item's ID, NamePartial and Extention follow the name rules.
    bool HasValidFields() const;
    // True when Name may be this item's file name as far as the name rules go (uniqueness aside).
    bool IsAllowedFileName(const QString& name) const;

    // Takes Name (split at its last dot) when it equals the current name, or when it breaks no name
    // rule and no item of the library (this one included) has it ignoring case; false otherwise,
    // changing nothing. An item without a library takes any allowed name.
    bool TrySetFileName(const QString& name);
    // Name, or else the first free of Base2.ext, Base3.ext, ... A name breaking the rules is first
    // made allowed (MakeLibraryNamePartial); an extension that is not allowed raises EVLLibraryError.
    void SetUniqueFileName(const QString& name);

    // Reads the item from a file, when Path is an existing file: with TakeName the file's name becomes
    // the item's (made unique). Images and Flash movies then copy the file to their private copy
    // (raising EVLFileError when that fails, the item then as it was) and images build their preview
    // (raising EVLLibraryError for a picture that cannot be read, after the copy is made: the item is
    // usable without preview). A missing file changes nothing.
    virtual void LoadFromFile(const QString& path, bool takeName);
    // Raises EVLLibraryError, with a message for the user, unless Path is an existing file of this
    // item's kind that LoadFromFile(Path, true) may take: here a file whose extension is allowed,
    // within what an open of a project takes (CoreProjectLimits: the file, and with the other local
    // items' files of the item's library, this item's own left out); a picture must decode, a
    // Flash movie open with a Flash signature. Reads only.
    virtual void CheckFile(const QString& path) const;
    // "images/" or "flash/" (the same for the web: the platform's separator is the slash); empty here.
    virtual QString GetSubFolder(bool forWeb) const;

    // The address an exported page uses (LibraryItemWebAddress): URL when LoadFromURL, else the
    // web sub-folder and the file name, percent-encoded.
    QString GetWebReference() const;

protected:
    // Copies Path to the private copy (persistent folder + sub-folder + ID + Extention); with Move the
    // file is renamed there when it can be (Path then is gone), and copied otherwise.
    void MakePrivateCopy(const QString& path, bool move = false);
    // TLibItem::LoadFromFile, then MakePrivateCopy for an existing file; when the copy fails the
    // name and extension are given back.
    void LoadNamedCopy(const QString& path, bool takeName);

private:
    QString m_Extention;
    QString m_ID;
    TVLLibrary* m_Library = nullptr;
    bool m_LoadFromURL = false;
    QString m_NamePartial;
    QString m_FileName;
    QString m_URL;
};

// A picture of the library with its size and its preview for the design surface.
class TLibImage : public TLibItem
{
    VE_PERSISTENT(TLibItemClass)

public:
    explicit TLibImage(TVLLibrary* library);
    ~TLibImage() override;

    // These three wait for a preview that StartPreviews began.
    int OriginalHeight() const { WaitForPreview(); return m_OriginalHeight; }
    int OriginalWidth() const { WaitForPreview(); return m_OriginalWidth; }
    // The preview, or nullptr when no picture was read.
    TVEBitmap* GetPreview() const { WaitForPreview(); return m_Preview.get(); }

    // Rebuilds the preview and the size from a picture file when Extention names a picture kind
    // (".bmp", ".gif", ".jpg", ".jpeg", ".png", any case); otherwise nothing changes. A picture that
    // cannot be read leaves no preview and the sizes 0, and raises EVLLibraryError naming the item.
    void LoadPreview(const QString& file);
    // LoadPreview(FileName()) for each picture on the shared thread pool, one task each, so that the
    // caller goes on meanwhile.
    static void StartPreviews(const std::vector<TLibImage*>& pictures);
    // Waits for the preview StartPreviews began and gives the message LoadPreview raised (empty when the
    // picture was read, and when none was started).
    QString FinishPreview();

    void LoadFromFile(const QString& path, bool takeName) override;
    void CheckFile(const QString& path) const override;
    // LoadFromFile(Path, false) without the preview; true when the file was copied (with Move renamed
    // when it can be), and the caller then makes the preview with LoadPreview(FileName()).
    bool LoadFileWithoutPreview(const QString& path, bool move = false);
    QString GetSubFolder(bool forWeb) const override;

private:
    void DecodePreview(const QString& file);
    void WaitForPreview() const;

    int m_OriginalHeight = 0;
    int m_OriginalWidth = 0;
    std::unique_ptr<TVEBitmap> m_Preview;
    // The decoding StartPreviews began, giving its message; invalid when none is pending.
    mutable std::shared_future<QString> m_Decoding;
    // Runs that decoding, which works on this item (its preview and size) until it ends.
    mutable TBackgroundWork m_Previewing;
};

// A Flash movie of the library; its Extention is ".swf" from creation.
class TLibFlash : public TLibItem
{
    VE_PERSISTENT(TLibItemClass)

public:
    explicit TLibFlash(TVLLibrary* library);

    void LoadFromFile(const QString& path, bool takeName) override;
    void CheckFile(const QString& path) const override;
    QString GetSubFolder(bool forWeb) const override;
};

// A library file that a save or an export did not write: the item's file name, and why, for the user.
struct TLibCopyFailure
{
    QString FileName;
    QString Reason;
};

// TLibFlash for "TLibFlash", TLibImage for "TLibImage", nullptr for any other name (exact comparison).
const TLibItemClass* LibItemClassFromName(const QString& name);

// The project's library: owns its items in list order (removing one frees it), copies their files
// into a project or beside an exported page and keeps "library.xml". Lookups are linear in list order.
// The library announces nothing itself: whoever changes the item list fires TDisp_LibListUpdated.
class TVLLibrary
{
public:
    TVLLibrary();
    ~TVLLibrary();
    TVLLibrary(const TVLLibrary&) = delete;
    TVLLibrary& operator=(const TVLLibrary&) = delete;

    int Count() const
    {
        WaitForFiles();
        return int(m_Items.size());
    }
    TLibItem* GetItem(int index) const;
    // Appends the item and makes this library its library; returns it.
    TLibItem* Add(std::unique_ptr<TLibItem> item);
    // Removes and frees the item; nothing for an item of another library.
    void Remove(TLibItem* item);
    void Clear();

    // The first item with exactly that ID, or nullptr.
    TLibItem* FindByID(const QString& id) const;
    // The first item whose file name is exactly Name, or nullptr.
    TLibItem* FindByFileName(const QString& name) const;
    // False when any item's file name equals Name without regard to case.
    bool IsFileNameFree(const QString& name) const;
    // Dest := the items of ItemClass or a class derived from it (every item for nullptr), in order.
    void Filter(const TLibItemClass* itemClass, std::vector<TLibItem*>& dest) const;
    // Sorts the items by file name in plain character order (case-sensitive).
    void SortByFileName();

    // Copies the files into Folder (CopyFiles) and, WithXML, writes "library.xml" there; true when
    // every file was copied. An empty library writes nothing and gives true. A failed write of
    // "library.xml" raises EVLFileError.
    bool Save(const QString& folder, bool withXML, bool byName, std::vector<TLibCopyFailure>* failures = nullptr) const;
    // Makes Folder's "images" and "flash" sub-folders and copies each local item's private copy there,
    // named ByName NamePartial + Extention, otherwise ID + Extention; every failure lowers the result
    // and the copying goes on. Items used by their URL have nothing to copy. Nothing is written
    // through a link (TFolderWriter): a sub-folder that is a link or no folder takes no file, and a
    // link in a file's place is replaced by the file; a folder there stays and the file is not
    // written. Failures, when given, receives each item with a file that was not written.
    bool CopyFiles(const QString& folder, bool byName, std::vector<TLibCopyFailure>* failures = nullptr) const;
    // Writes Folder + "library.xml" (EVLFileError when it cannot be written).
    void WriteXML(const QString& folder) const;

    // ReadXML, then ReloadFiles. Returns what the user is to be told: items skipped or renamed,
    // files missing, pictures that cannot be read. A file that is not XML raises EVLXMLError and
    // leaves the library as it was. With TakeFiles the files are moved out of Folder where they can
    // be (for a scratch folder that is emptied afterwards anyway).
    QStringList Load(const QString& folder, bool takeFiles = false);
    // Load, but the items' files are still being taken and the previews decoded on the shared thread
    // pool when it returns (every other member waits for the files; a picture's accessors wait for
    // its own preview); FinishLoad waits for them all and returns Load's messages. Clear and Remove
    // drop what is pending of the items they free.
    void StartLoad(const QString& folder, bool takeFiles);
    // StartLoad with the items Read already took from Folder's "library.xml" (Messages being what
    // its ReadXML returned): they move here instead of being read again. Read is left empty.
    void StartLoad(const QString& folder, bool takeFiles, TVLLibrary& read, QStringList messages);
    QStringList FinishLoad();
    // Replaces the items by those of Folder + "library.xml" when it exists and has a "VLLibrary"
    // element; an item breaking the name rules or repeating an ID is skipped, one whose name is taken
    // (ignoring case) or not allowed is renamed.
    QStringList ReadXML(const QString& folder);
    // Deletes the persistent folder's "images" and "flash" sub-folders, then reads every local item
    // again from Folder + sub-folder + ID + Extention (a fresh private copy and preview each).
    QStringList ReloadFiles(const QString& folder, bool takeFiles = false);

private:
    // ReloadFiles up to the decoding of the previews, which it starts; its messages go to m_Pending
    // after Earlier. The items' files are taken on the shared thread pool (TakeFiles) while the caller
    // goes on; every member waits for that first, so nothing sees an item whose file is being taken.
    void StartReloadFiles(const QString& folder, bool takeFiles, QStringList earlier);
    void TakeFiles(const QString& folder, bool takeFiles);
    // Waits for TakeFiles and rethrows what it raised; at once on the thread running it.
    void WaitForFiles() const;

    friend class TLibItem;
    // An item of this library changed its ID.
    void ItemIDChanged() { m_ByIDStale = true; }

    std::vector<std::unique_ptr<TLibItem>> m_Items;
    // The first item of each ID in list order, made again after a sort or an ID change: each image
    // and panel finds its picture by ID when painted and exported.
    mutable QHash<QString, TLibItem*> m_ByID;
    mutable bool m_ByIDStale = false;
    // The messages of a load not yet finished, with an empty place for each picture being decoded.
    QStringList m_Pending;
    std::vector<std::pair<TLibImage*, qsizetype>> m_Decoding;
    // The former private copies, being deleted in the background (waited for by FinishLoad).
    std::vector<std::future<void>> m_Deleting;
    mutable std::future<void> m_Taking;
    // Deletes those copies and takes the files (which works on this library); declared last.
    TBackgroundWork m_Work;
};

// The running program's library, owned by TCoreServices (which must exist).
TVLLibrary& GlobalLibrary();

// The item of that ID in the running program's library when it is a T; null for an empty or unknown
// ID, for an item of another kind, and when no services run.
template <typename T>
const T* FindLibraryItem(const QString& id)
{
    if (id.isEmpty() || !TCoreServices::Exists())
        return nullptr;
    return dynamic_cast<const T*>(GlobalLibrary().FindByID(id));
}
