// The page document: a page and its action library in one XML document, written and read by one road.

#include "CorePageFile.h"

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreXMLDocument.h"
#include "CoreXMLPersistent.h"
#include "RichTextStream.h"
#include "VEAssert.h"
#include "VisualEditor.h"

// A text the editor accepts must survive a save and an open, and a copy and a paste.
static_assert(CorePageFile::MaxBytes >= 2 * ((RTMaxStreamBytes + 2) / 3 * 4) + (64ll << 20),
              "a page document must hold two rich texts of the largest size as Base64");

namespace {

// Both save and load go through here, so an editor whose root is not a page stops at the assertion
// before anything is written or read.
TCoreComponentBase& PageOf(TVisualEditorDev& editor)
{
    auto* page = dynamic_cast<TCoreComponentBase*>(editor.Container());
    VE_ASSERT(page != nullptr, "The editor's root is not a page component");
    return *page;
}

} // namespace

void SavePageDocument(TVisualEditorDev& editor, TVLXMLDocument& doc)
{
    TCoreComponentBase& page = PageOf(editor);
    TVLXMLElement root = doc.CreateRoot(QLatin1String(CorePageFile::RootElement));
    root.SetAttribute(QStringLiteral("FileVersion"), QLatin1String(CorePageFile::FileVersion));
    page.SaveToXML(doc, root, fmtAttr, 2);
    TVLActionLibrary* library = page.PageActionLibrary();
    if (!library)
        return;
    // The references are gathered from the page's whole tree before the library writes, so the
    // filter sees every action that an event of the page or of any child names.
    TVLActionIDList references(false);
    page.CollectActionIDs(references);
    library->SaveReferencedToXML(doc, root, fmtAttr, 2, references);
}

QStringList LoadPageDocument(TVisualEditorDev& editor, const TVLXMLDocument& doc)
{
    TCoreComponentBase& page = PageOf(editor);
    const TVLXMLElement root = doc.Root();
    TVLActionLibrary* const library = page.PageActionLibrary();
    // The library's element is looked up before anything is cleared, and only when the page has a
    // library; without one it stays a null element and nothing of the library is read.
    const TVLXMLElement libraryElement =
        library ? TVLXMLReader::FindElement(root, QStringLiteral("TVLActionLibrary")) : TVLXMLElement();
    QStringList unknownKinds;
    {
        // The format scope and the load session end with this block, so the session has finished
        // and handed over its unknown kinds before unused actions are purged.
        const TVLDocumentFormatScope format(doc);
        TCoreLoadSession session;
        // Deleting the last child each time keeps the index valid as the list shrinks; the loop
        // ends when the page has no children left.
        while (page.Children().Count() > 0)
            editor.DeleteComponent(page.Children()[page.Children().Count() - 1]->ID(), false);
        // The page's own references are read again from the file, not added to those it holds.
        const TVLEventList& events = page.Events().EventList();
        for (int i = 0; i < events.Count(); ++i)
            events.GetItem(i)->ActionList().Clear();
        if (const TVLXMLElement element = TVLXMLReader::FindElement(root, page.ClassName()))
            page.LoadFromXML(doc, element, false, true, true);
        if (library) {
            library->Actions().Clear();
            if (libraryElement)
                library->LoadFromXML(doc, libraryElement, false);
            // Retargeting runs after both the page and the library have been read, so the actions
            // follow the renames made while either of them loaded.
            session.RetargetActions(*library);
        }
        unknownKinds = session.UnknownKinds();
    }
    PurgeUnusedPageActions(editor);
    return unknownKinds;
}

void PurgeUnusedPageActions(TVisualEditorDev& editor)
{
    // Unlike PageOf, a root that is not a page, or a page without a library, is not an error here:
    // the call does nothing.
    auto* page = dynamic_cast<TCoreComponentBase*>(editor.Container());
    TVLActionLibrary* library = page ? page->PageActionLibrary() : nullptr;
    if (!library)
        return;
    TVLActionIDList references(false);
    page->CollectActionIDs(references);
    library->PurgeUnusedActions(references);
}
