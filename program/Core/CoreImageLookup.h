#pragma once

// How the image actions learn about a library image without depending on the image library: the
// library installs a lookup, the actions ask it for the image of an ID.

#include <QString>

#include <functional>
#include <optional>

// What an exported page needs of a library image.
struct TVLLibraryImageInfo
{
    QString FileName;          // the item's file name: NamePartial + Extention
    bool LoadFromURL = false;  // used by its web address instead of a copied file
    QString URL;
};

// The image item of that ID; nothing for an unknown ID and for an item that is no image.
using TVLLibraryImageLookup = std::function<std::optional<TVLLibraryImageInfo>(const QString& id)>;

// Installs a lookup and puts the former one back when it ends.
class TVLLibraryImageLookupScope
{
public:
    explicit TVLLibraryImageLookupScope(TVLLibraryImageLookup lookup);
    ~TVLLibraryImageLookupScope();
    TVLLibraryImageLookupScope(const TVLLibraryImageLookupScope&) = delete;
    TVLLibraryImageLookupScope& operator=(const TVLLibraryImageLookupScope&) = delete;

private:
    TVLLibraryImageLookup m_Former;
};

// The image of that ID through the installed lookup; nothing without one.
std::optional<TVLLibraryImageInfo> FindLibraryImage(const QString& id);
// Its address in an exported page (LibraryItemWebAddress with the sub-folder "images/"); nothing
// when there is no such image.
std::optional<QString> LibraryImageWebAddress(const QString& id);
