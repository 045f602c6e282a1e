// The page's action library, which owns every action of the page, and the lookups that find it.

#include "CoreActionLibrary.h"

#include "CoreComponentBase.h"
#include "CoreServices.h"
#include "VEComponentBase.h"
#include "VisualEditor.h"


// Built once, on the first call, as a function-local static; it records the class name
// "TVLActionLibrary" with TVLActionContainer as the parent class.
const TVLActionClassInfo& TVLActionLibrary::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionLibrary, TVLActionContainer>("TVLActionLibrary"));
    return info;
}

TVLActionLibrary::TVLActionLibrary(TVLActionContainer* container, const QString& dstCmp)
    : TVLActionContainer(container, dstCmp)
{
}

// Only actions whose DstCmp equals OldName exactly are retargeted to the component's current name;
// actions naming other components keep theirs.
void TVLActionLibrary::ComponentRenamed(const TVEComponent& component, const QString& oldName)
{
    for (int i = 0; i < Actions().Count(); ++i) {
        TVLAction* action = Actions().GetItem(i);
        if (action->DstCmp() == oldName)
            action->SetDstCmp(component.Name());
    }
}

bool GetEditorActionLibrary(TVisualEditorDev* editor, TVLActionLibrary*& library)
{
    return GetDocumentActionLibrary(editor ? &editor->Document() : nullptr, library);
}

// Library is written only on success; a null document, a root that is not a TCoreComponentBase or
// a page without a library returns false and leaves Library as it was.
bool GetDocumentActionLibrary(const TVEDocument* document, TVLActionLibrary*& library)
{
    auto* page = document ? dynamic_cast<TCoreComponentBase*>(document->Root()) : nullptr;
    TVLActionLibrary* found = page ? page->PageActionLibrary() : nullptr;
    if (!found)
        return false;
    library = found;
    return true;
}

bool GetActiveActionLibrary(TVLActionLibrary*& library)
{
    // Short-circuits to false when the services do not exist, so Instance() is never reached then.
    return TCoreServices::Exists() && GetEditorActionLibrary(TCoreServices::Instance().MainEditor(), library);
}
