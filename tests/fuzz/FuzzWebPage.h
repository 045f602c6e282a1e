#pragma once

// What the libFuzzer targets share: a web page editor of the program's kinds, the stop on a broken
// invariant, the soundness check of a component tree, the page's signature, the check of its export
// and the program's start-up.

#include "CoreActionID.h"
#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CorePageFile.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "ExportRawText.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Printed before every broken invariant: the target's own name.
inline const char* FuzzTargetName = "fuzzer";

[[noreturn]] inline void FuzzBroken(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "%s: %s %s\n", FuzzTargetName, what, qPrintable(detail));
    std::abort();
}

// An editor control whose root is the program's web page, its library found through the editor,
// loaded and saved like TTestPageEditor.
class TWebPageEditor
{
public:
    TWebPageEditor()
    {
        m_Editor.Grid().SetVisible(false);
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&editor.Document());
        };
        m_Editor.EnsureContainer();
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }
    TVisualEditorDev& Editor() { return m_Editor; }

    QByteArray SaveBytes()
    {
        TVLXMLDocument doc;
        SavePageDocument(m_Editor, doc);
        return doc.SaveToBytes();
    }
    void Load(const TVLXMLDocument& doc)
    {
        m_Editor.NewFile();
        LoadPageDocument(m_Editor, doc);
    }
    void LoadBytes(const QByteArray& data)
    {
        TVLXMLDocument doc;
        doc.LoadFromBytes(data);
        Load(doc);
    }

private:
    TVisualEditorDev m_Editor;
};

// Every component of the tree under Component has an ID of GUID form and a valid name, neither
// held twice, and a place and size within the bounds a read enforces.
inline void FuzzCheckTree(TVEComponent& component, QSet<QString>& ids, QSet<QString>& names)
{
    if (!IsComponentIDForm(component.ID()) || ids.contains(component.ID()))
        FuzzBroken("bad or repeated ID", component.ID());
    ids.insert(component.ID());
    if (!IsValidComponentName(component.Name()) || names.contains(component.Name().toCaseFolded()))
        FuzzBroken("bad or repeated name", component.Name());
    names.insert(component.Name().toCaseFolded());
    if (!component.IsRoot()) {
        if (component.Width() < 0 || component.Width() > VLMaxComponentSize || component.Height() < 0 ||
            component.Height() > VLMaxComponentSize)
            FuzzBroken("size out of bounds", component.Name());
        if (component.Left() < -VLMaxComponentPosition || component.Left() > VLMaxComponentPosition ||
            component.Top() < -VLMaxComponentPosition || component.Top() > VLMaxComponentPosition)
            FuzzBroken("position out of bounds", component.Name());
    }
    for (TVEComponent* child : component.Children())
        FuzzCheckTree(*child, ids, names);
}

// The page as the user sees it: every component's kind, identity, name, place, order, parent and
// action references, in tree order. The library is left out: Undo does not take adopted actions
// back out of it.
inline QString FuzzPageSignature(TVEComponent& component)
{
    QString text;
    {
        QTextStream out(&text);
        out << component.ClassName() << ' ' << component.ID() << ' ' << component.Name() << ' ' << component.Left()
            << ' ' << component.Top() << ' ' << component.Width() << ' ' << component.Height() << ' '
            << component.GetZOrder() << ' ' << (component.Parent() ? component.Parent()->ID() : QString()) << '\n';
        if (auto* page = dynamic_cast<TCoreComponentBase*>(&component)) {
            TVLActionIDList refs(false);
            page->CollectActionIDs(refs);
            for (int i = 0; i < refs.Count(); ++i)
                out << "  -> " << refs.GetItem(i)->ActionID() << '\n';
        }
    }
    for (TVEComponent* child : component.Children())
        text += FuzzPageSignature(*child);
    return text;
}

// The page's export, read as a browser reads its raw-text elements and its tags: no raw-text element
// may end early or stay open, no tag or attribute may be one the export does not write. An export
// the page refuses (EVEError) is no fault.
inline void FuzzCheckExport(TWebPageEditor& page, const QString& basePath)
{
    QString html;
    try {
        html = PageExportText(page.Page(), basePath);
    } catch (const EVEError&) {
        return;
    }
    const QString fault = ExportRawText::RawTextFault(html);
    if (!fault.isEmpty())
        FuzzBroken("the export's raw-text elements:", fault);
    const QString tagFault = ExportRawText::TagFault(html);
    if (!tagFault.isEmpty())
        FuzzBroken("the export's tags:", tagFault);
}

// The program's side of a target that edits a web page: the application, the program's kinds, the
// run's services on a folder of their own and a web page editor whose actions they find. Made once
// and never destroyed: tearing Qt down among the static destructors at exit crashes.
struct TFuzzProgram
{
    QApplication* App = nullptr;
    QTemporaryDir* RunFolder = nullptr;
    TCoreServices* Services = nullptr;
    TWebPageEditor* WebPage = nullptr;
};

inline TFuzzProgram FuzzStartProgram(int* argc, char*** argv, const char* name)
{
    FuzzTargetName = name;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TFuzzProgram program;
    program.App = new QApplication(*argc, *argv);
    RegisterComponentKinds();
    program.RunFolder = new QTemporaryDir;
    const QString folder = program.RunFolder->path();
    program.Services = new TCoreServices(TRunFolderPlaces{folder, folder, folder});
    program.WebPage = new TWebPageEditor;
    program.Services->RegisterMainEditor(&program.WebPage->Editor());
    return program;
}

// The steps Undo can take back.
inline int FuzzUndoCount(TVisualEditorDev& editor)
{
    return editor.UndoRedo().UndoStack().Count();
}
