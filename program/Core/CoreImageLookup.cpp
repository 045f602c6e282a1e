/*
 * Keeps one process-wide image lookup that scopes swap in and restore, and answers image queries
 * through whichever is installed.
 */
#include "CoreImageLookup.h"

#include "CoreUtils.h"

#include <utility>

namespace {

TVLLibraryImageLookup& CurrentLookup()
{
    static TVLLibraryImageLookup lookup;
    return lookup;
}

} // namespace

// Scopes nest: each keeps the lookup it replaced and restores it when destroyed, so they must end
// in reverse order.
TVLLibraryImageLookupScope::TVLLibraryImageLookupScope(TVLLibraryImageLookup lookup)
    : m_Former(std::exchange(CurrentLookup(), std::move(lookup)))
{
}

TVLLibraryImageLookupScope::~TVLLibraryImageLookupScope()
{
    CurrentLookup() = std::move(m_Former);
}

std::optional<TVLLibraryImageInfo> FindLibraryImage(const QString& id)
{
    if (!CurrentLookup())
        return std::nullopt;
    return CurrentLookup()(id);
}

std::optional<QString> LibraryImageWebAddress(const QString& id)
{
    const std::optional<TVLLibraryImageInfo> image = FindLibraryImage(id);
    if (!image)
        return std::nullopt;
    return LibraryItemWebAddress(QStringLiteral("images/"), image->FileName, image->LoadFromURL, image->URL);
}
