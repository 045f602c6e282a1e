// The project's library of pictures and Flash movies: its items, their IDs and file names, lookups.

#include "CoreLibrary.h"

#include "CoreLibrary_Names.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsControl(char32_t c)
{
    // This covers the C0 controls below 0x20, DEL (0x7F) and the C1 range 0x80..0x9F.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

// The longest start of Text (whole code points) whose UTF-8 has at most MaxBytes bytes.
QString CutToUtf8Bytes(const QString& text, int maxBytes)
{
    // Each code point is weighed as UTF-8 and a surrogate pair is never split. For example, "aé€"
    // with MaxBytes 5 counts 1, then 3, then 6, and stops at "aé".
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

const TVEClassRegistry<TLibItemClass>& LibItemClasses()
{
    // The registry is built once on first use, with both item classes registered so
    // LibItemClassFromName can find them.
    static const TVEClassRegistry<TLibItemClass> registry = [] {
        TVEClassRegistry<TLibItemClass> r;
        r.Register<TLibImage>();
        r.Register<TLibFlash>();
        // An open lists the archive's library on a background task (its files are written meanwhile).
        TLibImage::StaticClassInfo().AllowOffMainThread();
        TLibFlash::StaticClassInfo().AllowOffMainThread();
        return r;
    }();
    return registry;
}

} // namespace

namespace LibraryNames {

std::string Text(const QString& s)
{
    // This gives UTF-8 text for the std::string messages of library errors.
    return s.toStdString();
}

void SplitFileName(const QString& name, QString& base, QString& ext)
{
    // The last dot splits the name, and the dot goes to the extension. "photo.small.png" gives
    // "photo.small" and ".png", "README" gives an empty extension, and ".png" gives an empty base.
    const qsizetype dot = name.lastIndexOf(u'.');
    base = dot < 0 ? name : name.left(dot);
    ext = dot < 0 ? QString() : name.mid(dot);
}

QString NumberedName(const QString& base, int number, const QString& ext)
{
    const QString digits = QString::number(number);
    // Digits are appended without a separator and the base is cut to leave room for them. Number
    // 12 on base "photo" with ".png" gives "photo12.png", with the base kept to at most
    // LibMaxNameBytes - 2 bytes.
    return CutToUtf8Bytes(base, LibMaxNameBytes - int(digits.size())) + digits + ext;
}

QString ShownName(const QString& name)
{
    // For messages, control characters become '?', and a name over 80 UTF-16 units keeps its first
    // 80 followed by "...".
    QString shown;
    for (const QChar c : name)
        shown += IsControl(c.unicode()) ? QChar(u'?') : c;
    return shown.size() > 80 ? shown.left(80) + QStringLiteral("...") : shown;
}

} // namespace LibraryNames

using namespace LibraryNames;

// ---- name rules ----------------------------------------------------------------------------

bool IsLibraryID(const QString& id)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (id.size() != 38 || id[0] != u'{' || id[37] != u'}')
        return false;
    // Positions 1 to 36 hold hex digits of either case, with dashes at 9, 14, 19 and 24.
    for (int i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? id[i] != u'-' : !IsHexDigit(id[i]))
            return false;
    }
    return true;
}

bool IsLibraryNamePartial(const QString& namePartial)
{
    // Empty, "." and ".." are refused, as are unpaired surrogates, any control character and
    // either slash. The byte limit applies to the UTF-8 form.
    if (namePartial.isEmpty() || namePartial == QStringLiteral(".") || namePartial == QStringLiteral("..")
        || !namePartial.isValidUtf16())
        return false;
    for (const QChar c : namePartial)
        if (IsControl(c.unicode()) || c == u'/' || c == u'\\')
            return false;
    return namePartial.toUtf8().size() <= LibMaxNameBytes;
}

bool IsLibraryExtention(const QString& extention, bool loadFromURL)
{
    // A URL item's extension may be empty, or up to 16 UTF-16 units of any text without control
    // characters.
    if (loadFromURL) {
        // The end of a web address, shown as part of the item's name only.
        if (extention.size() > 16 || !extention.isValidUtf16())
            return false;
        return std::none_of(extention.begin(), extention.end(), [](QChar c) { return IsControl(c.unicode()); });
    }
    // Otherwise the extension must be a dot followed by 1 to 10 ASCII letters or digits: ".jpeg"
    // passes, while "." and ".tar.gz" do not.
    if (extention.size() < 2 || extention.size() > 11 || extention[0] != u'.')
        return false;
    return std::all_of(extention.begin() + 1, extention.end(), IsAsciiAlnum);
}

QString MakeLibraryNamePartial(const QString& name)
{
    QString result;
    result.reserve(name.size());
    // Valid surrogate pairs are copied whole; lone surrogates, control characters and slashes each
    // become '_'.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            result += c;
            result += name[++i];
        } else if (c.isSurrogate() || IsControl(c.unicode()) || c == u'/' || c == u'\\') {
            result += u'_';
        } else {
            result += c;
        }
    }
    // An empty result gives "Item", a name of dots only such as ".." gives "__", and the result is
    // cut to the byte limit on whole code points.
    if (result.isEmpty())
        return QStringLiteral("Item");
    if (std::all_of(result.begin(), result.end(), [](QChar c) { return c == u'.'; }))
        result.fill(u'_');
    return CutToUtf8Bytes(result, LibMaxNameBytes);
}

// ---- TLibItem ------------------------------------------------------------------------------

const TLibItemClass& TLibItem::StaticClassInfo()
{
    // ID is written through SetID so that a change reaches the owning library, and LoadFromURL
    // defaults to false.
    static const TLibItemClass info(TrtClassBuilder<TLibItem, TVEPersistent>("TLibItem")
        .Property("Extention", &TLibItem::m_Extention)
        .Property("ID", &TLibItem::m_ID, &TLibItem::SetID)
        .Property("LoadFromURL", &TLibItem::m_LoadFromURL).Default(false)
        .Property("NamePartial", &TLibItem::m_NamePartial)
        .Property("URL", &TLibItem::m_URL));
    return info;
}

TLibItem::TLibItem(TVLLibrary* library) : m_ID(NewID()), m_Library(library)
{
}

void TLibItem::SetID(const QString& value)
{
    // Setting the same ID reports nothing; a different one is reported only when the item belongs
    // to a library.
    if (value == m_ID)
        return;
    m_ID = value;
    if (m_Library)
        m_Library->ItemIDChanged();
}

TLibItem::~TLibItem() = default;

QString TLibItem::GetFileName() const
{
    // The extension keeps its dot, so "logo" and ".png" give "logo.png".
    return m_NamePartial + m_Extention;
}

bool TLibItem::HasValidFields() const
{
    return IsLibraryID(m_ID) && IsLibraryNamePartial(m_NamePartial) && IsLibraryExtention(m_Extention, m_LoadFromURL);
}

bool TLibItem::IsAllowedFileName(const QString& name) const
{
    QString base, ext;
    SplitFileName(name, base, ext);
    return IsLibraryNamePartial(base) && IsLibraryExtention(ext, m_LoadFromURL);
}

bool TLibItem::TrySetFileName(const QString& name)
{
    // The item's current name returns early because IsFileNameFree compares against every item,
    // this one included, and would call it taken.
    if (name == GetFileName())
        return true;
    if (!IsAllowedFileName(name))
        return false;
    if (m_Library && !m_Library->IsFileNameFree(name))
        return false;
    SplitFileName(name, m_NamePartial, m_Extention);
    return true;
}

void TLibItem::SetUniqueFileName(const QString& name)
{
    if (TrySetFileName(name))
        return;
    QString base, ext;
    SplitFileName(name, base, ext);
    // Only the extension cannot be repaired, so it alone throws; the base is made allowed next.
    if (!IsLibraryExtention(ext, m_LoadFromURL))
        throw EVLLibraryError("The name \"" + Text(ShownName(name)) + "\" cannot be used in the library: its extension "
                              "must be a dot followed by 1 to 10 letters or digits.");
    const QString allowed = MakeLibraryNamePartial(base);
    // The repaired base is tried alone only when it differs from the base, since that was tried
    // first; then numbers follow from 2. A taken "a/b.png" tries "a_b.png", then "a_b2.png",
    // "a_b3.png" and so on until one is free.
    if (allowed != base && TrySetFileName(allowed + ext))
        return;
    for (int number = 2;; ++number)
        if (TrySetFileName(NumberedName(allowed, number, ext)))
            return;
}

// ---- TLibImage -----------------------------------------------------------------------------

const TLibItemClass& TLibImage::StaticClassInfo()
{
    static const TLibItemClass info(TrtClassBuilder<TLibImage, TLibItem>("TLibImage")
        .ReadOnly("OriginalHeight", &TLibImage::m_OriginalHeight)
        .ReadOnly("OriginalWidth", &TLibImage::m_OriginalWidth));
    return info;
}

TLibImage::TLibImage(TVLLibrary* library) : TLibItem(library)
{
}

// The destructor waits for the preview decoding, which uses this item, before its members are
// freed.
TLibImage::~TLibImage()
{
    // The decoding works on this item.
    WaitForPreview();
}

// ---- TLibFlash -----------------------------------------------------------------------------

const TLibItemClass& TLibFlash::StaticClassInfo()
{
    static const TLibItemClass info(TrtClassBuilder<TLibFlash, TLibItem>("TLibFlash"));
    return info;
}

TLibFlash::TLibFlash(TVLLibrary* library) : TLibItem(library)
{
    SetExtention(QStringLiteral(".swf"));
}

const TLibItemClass* LibItemClassFromName(const QString& name)
{
    return LibItemClasses().Find(name);
}

// ---- TVLLibrary ----------------------------------------------------------------------------

TVLLibrary::TVLLibrary() = default;

// Background work on this library is joined before its items are freed.
TVLLibrary::~TVLLibrary()
{
    // Taking the files works on this library.
    m_Work.Join();
}

TLibItem* TVLLibrary::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Library item index out of range: " + std::to_string(index));
    return m_Items[size_t(index)].get();
}

TLibItem* TVLLibrary::Add(std::unique_ptr<TLibItem> item)
{
    VE_ASSERT(item != nullptr, "No library item to add");
    // As in the other item methods here except GetItem, WaitForFiles runs before the items are
    // touched.
    WaitForFiles();
    // The back pointer lets SetID and TrySetFileName consult this library.
    item->SetLibrary(this);
    m_Items.push_back(std::move(item));
    TLibItem* added = m_Items.back().get();
    // A stale index is left for FindByID to rebuild; otherwise the first item of an ID keeps the
    // slot, as the rebuild also does.
    if (!m_ByIDStale && !m_ByID.contains(added->ID()))
        m_ByID.insert(added->ID(), added);
    return added;
}

void TVLLibrary::Remove(TLibItem* item)
{
    WaitForFiles();
    const auto it = std::find_if(m_Items.begin(), m_Items.end(), [item](const auto& p) { return p.get() == item; });
    if (it == m_Items.end())
        return;
    // Pending decodes of the item are dropped before it is freed.
    std::erase_if(m_Decoding, [item](const auto& pending) { return pending.first == item; });
    // The ID is copied first, since erase frees the item.
    const QString id = item->ID();
    const bool indexed = !m_ByIDStale && m_ByID.value(id) == item;
    m_Items.erase(it);
    if (indexed) {
        // The next item of that ID, if any (only a damaged library holds two), takes its place.
        m_ByID.remove(id);
        const auto next = std::find_if(m_Items.begin(), m_Items.end(), [&id](const auto& p) { return p->ID() == id; });
        if (next != m_Items.end())
            m_ByID.insert(id, next->get());
    }
}

void TVLLibrary::Clear()
{
    WaitForFiles();
    m_Items.clear();
    m_ByID.clear();
    m_ByIDStale = false;
    m_Pending.clear();
    m_Decoding.clear();
}

TLibItem* TVLLibrary::FindByID(const QString& id) const
{
    WaitForFiles();
    // The mutable index is rebuilt lazily in list order, with the first item of a duplicated ID
    // winning.
    if (m_ByIDStale) {
        m_ByID.clear();
        for (const auto& item : m_Items)
            if (!m_ByID.contains(item->ID()))
                m_ByID.insert(item->ID(), item.get());
        m_ByIDStale = false;
    }
    return m_ByID.value(id, nullptr);
}

TLibItem* TVLLibrary::FindByFileName(const QString& name) const
{
    // Matching here is exact and case-sensitive, unlike IsFileNameFree. With "logo.png" present,
    // "Logo.PNG" is not found, yet it is not free either.
    WaitForFiles();
    for (const auto& item : m_Items)
        if (item->GetFileName() == name)
            return item.get();
    return nullptr;
}

bool TVLLibrary::IsFileNameFree(const QString& name) const
{
    WaitForFiles();
    return std::none_of(m_Items.begin(), m_Items.end(), [&name](const auto& item) {
        return item->GetFileName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

void TVLLibrary::Filter(const TLibItemClass* itemClass, std::vector<TLibItem*>& dest) const
{
    WaitForFiles();
    dest.clear();
    for (const auto& item : m_Items)
        if (!itemClass || item->ClassInfo().InheritsFrom(*itemClass))
            dest.push_back(item.get());
}

void TVLLibrary::SortByFileName()
{
    WaitForFiles();
    // QString's < compares UTF-16 units, so case matters and "Z.png" sorts before "a.png".
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const auto& a, const auto& b) { return a->GetFileName() < b->GetFileName(); });
    // Reordering changes which duplicate of an ID comes first, so the index is rebuilt on the next
    // lookup.
    m_ByIDStale = true;
}

TVLLibrary& GlobalLibrary()
{
    return TCoreServices::Instance().Library();
}

