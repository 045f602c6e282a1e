#pragma once

// The page's action library, which owns every action of the page, and the functions that find the
// library of the page being edited.

#include "CoreActions.h"

class TVEComponent;
class TVEDocument;
class TVisualEditorDev;

// The owning container of all actions of one page (its XML element is "TVLActionLibrary").
class TVLActionLibrary : public TVLActionContainer
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionLibrary(TVLActionContainer* container, const QString& dstCmp);

    // Retargets the actions whose DstCmp is exactly OldName to the component's current Name.
    void ComponentRenamed(const TVEComponent& component, const QString& oldName);
};

// The library of the page shown by Editor, which its root page owns
// (TCoreComponentBase::PageActionLibrary); False, leaving Library as it was, without an editor or
// without a root page that owns one.
bool GetEditorActionLibrary(TVisualEditorDev* editor, TVLActionLibrary*& library);
// The same for the page that is the root of Document.
bool GetDocumentActionLibrary(const TVEDocument* document, TVLActionLibrary*& library);
// The library of the page shown by the main window's editor (TCoreServices::MainEditor); False
// without services or a registered editor.
bool GetActiveActionLibrary(TVLActionLibrary*& library);
