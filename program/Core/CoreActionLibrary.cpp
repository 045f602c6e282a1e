/*
 * Keeps one process-wide lookup of the active editor, which TVLActionLibraryLookupScope installs
 * and later restores, and finds the action library of the edited page from it.
 * GetActiveActionLibrary asks that lookup for the editor, and GetEditorActionLibrary goes from the
 * editor to its container page and then to that page's library. Each scope puts back what it
 * replaced, so nested scopes must end in the reverse order of their creation.
 */
#include "CoreActionLibrary.h"

#include "CoreComponentBase.h"
#include "VEComponentBase.h"
#include "VisualEditor.h"

#include <utility>

namespace {

TVLActionLibraryLookup& CurrentLookup()
{
    static TVLActionLibraryLookup lookup;
    return lookup;
}

} // namespace

const TVLActionClassInfo& TVLActionLibrary::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionLibrary, TVLActionContainer>("TVLActionLibrary"));
    return info;
}

TVLActionLibrary::TVLActionLibrary(TVLActionContainer* container, const QString& dstCmp)
    : TVLActionContainer(container, dstCmp)
{
}

void TVLActionLibrary::ComponentRenamed(const TVEComponent& component, const QString& oldName)
{
    for (int i = 0; i < Actions().Count(); ++i) {
        TVLAction* action = Actions().GetItem(i);
        if (action->DstCmp() == oldName)
            action->SetDstCmp(component.Name());
    }
}

TVLActionLibraryLookupScope::TVLActionLibraryLookupScope(TVLActionLibraryLookup lookup)
    : m_Former(std::exchange(CurrentLookup(), std::move(lookup)))
{
}

TVLActionLibraryLookupScope::~TVLActionLibraryLookupScope()
{
    CurrentLookup() = std::move(m_Former);
}

bool GetEditorActionLibrary(TVisualEditorDev* editor, TVLActionLibrary*& library)
{
    // Only a container that is a TCoreComponentBase leads to a library; any other container, or a
    // null editor, gives false.
    auto* page = editor ? dynamic_cast<TCoreComponentBase*>(editor->Container()) : nullptr;
    TVLActionLibrary* found = page ? page->PageActionLibrary() : nullptr;
    if (!found)
        return false;
    library = found;
    return true;
}

bool GetActiveActionLibrary(TVLActionLibrary*& library)
{
    const TVLActionLibraryLookup& lookup = CurrentLookup();
    // An empty ActiveEditor, as before any scope installs one, gives false without being called.
    return lookup.ActiveEditor && GetEditorActionLibrary(lookup.ActiveEditor(), library);
}
