/*
 * Indexes a page's components by case-folded name once, so exported actions can find their target
 * component without walking the tree.
 */
#include "CoreExportContext.h"

#include "CoreActions.h"
#include "VEComponentBase.h"

namespace {

// Children before their parent, as FindByName matches; the first of a name wins.
void IndexNames(const TVEComponent& component, QHash<QString, const TVEComponent*>& names)
{
    for (const TVEComponent* child : component.Children())
        IndexNames(*child, names);
    const QString key = component.Name().toCaseFolded();
    if (!names.contains(key))
        names.insert(key, &component);
}

} // namespace

TVLExportContext::TVLExportContext(TVLActionLibrary& library, const TVEComponent& page, const QString& basePath)
    : m_Library(library), m_BasePath(basePath)
{
    IndexNames(page, m_Names);
}

const TVEComponent* TVLExportContext::FindComponent(const QString& name) const
{
    // The case-folded index narrows the search; a hit counts only if its name matches exactly, so
    // a name in a different case gives nothing.
    const TVEComponent* found = m_Names.value(name.toCaseFolded());
    return found && found->Name() == name ? found : nullptr;
}

bool TVLExportContext::Exports(const TVLAction& action) const
{
    // Actions without a target always export.
    return !action.HasTarget() || FindComponent(action.DstCmp()) != nullptr;
}
