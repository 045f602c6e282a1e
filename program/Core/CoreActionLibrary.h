#pragma once

// The page's action library, which owns every action of the page, and the functions that find the
// library of the page being edited.

#include "CoreActions.h"

#include <functional>

class TVEComponent;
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

// Which editor the main window shows, for the actions that work on "the page being edited".
// Installed for the lifetime of a scope (the program's for the whole run).
struct TVLActionLibraryLookup
{
    std::function<TVisualEditorDev*()> ActiveEditor;
};

// Installs a lookup and puts the former one back when it ends.
class TVLActionLibraryLookupScope
{
public:
    explicit TVLActionLibraryLookupScope(TVLActionLibraryLookup lookup);
    ~TVLActionLibraryLookupScope();
    TVLActionLibraryLookupScope(const TVLActionLibraryLookupScope&) = delete;
    TVLActionLibraryLookupScope& operator=(const TVLActionLibraryLookupScope&) = delete;

private:
    TVLActionLibraryLookup m_Former;
};

// The library of the page shown by Editor, which its root page owns
// (TCoreComponentBase::PageActionLibrary); False, leaving Library as it was, without an editor or
// without a root page that owns one.
bool GetEditorActionLibrary(TVisualEditorDev* editor, TVLActionLibrary*& library);
// The library of the page shown by the main window's editor.
bool GetActiveActionLibrary(TVLActionLibrary*& library);
