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

// How the libraries of the edited pages are reached: the page unit tells which library belongs to
// an editor's page, the main window which editor it shows. Installed for the lifetime of a scope.
struct TVLActionLibraryLookup
{
    std::function<TVLActionLibrary*(TVisualEditorDev* editor)> EditorLibrary;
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

// The library of the page shown by Editor; False, leaving Library as it was, without an editor
// (or without a page library for it).
bool GetEditorActionLibrary(TVisualEditorDev* editor, TVLActionLibrary*& library);
// The library of the page shown by the main window's editor.
bool GetActiveActionLibrary(TVLActionLibrary*& library);
