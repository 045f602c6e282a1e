#pragma once

// Shared by the action tests: an active library for a scope, a stand-in for the rich-text view,
// and XML round trips through a document made like the page file.

#include "CoreActionLibrary.h"
#include "CoreActions.h"
#include "CoreComponentBase.h"
#include "CoreXMLPersistent.h"
#include "TestMainEditor.h"
#include "VisualEditor.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <memory>

// Makes Library the library of the main window's page for the scope: an editor whose root page
// owns no library of its own but answers with Library.
class TActiveLibraryScope
{
public:
    explicit TActiveLibraryScope(TVLActionLibrary* library) : m_Editor(std::make_unique<TVisualEditorDev>())
    {
        m_Editor->OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TCoreComponentBase::StaticClassInfo();
        };
        m_Editor->OnCreateContainer = [library](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TLibraryPage>(&editor.Document(), library);
        };
        m_Editor->EnsureContainer();
        TVisualEditorDev* editor = m_Editor.get();
        m_Scope = std::make_unique<TTestMainEditor>(editor);
    }
    ~TActiveLibraryScope()
    {
        m_Scope.reset();
        m_Editor.reset();
    }

    TVisualEditorDev* Editor() const { return m_Editor.get(); }

private:
    class TLibraryPage : public TCoreComponentBase
    {
    public:
        TLibraryPage(TVEDocument* document, TVLActionLibrary* library) : TCoreComponentBase(document), m_Library(library)
        {
        }
        bool IsContainer() const override { return true; }
        TVLActionLibrary* PageActionLibrary() override { return m_Library; }

    private:
        TVLActionLibrary* m_Library;
    };

    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<TTestMainEditor> m_Scope;
};

// Keeps what was inserted and hands it back prefixed, recording the calls.
class TFakeRichView : public TVLReportRichView
{
public:
    void Clear() override
    {
        m_Content.clear();
        m_Calls.append(QStringLiteral("Clear"));
    }
    void InsertStream(QIODevice& stream) override
    {
        m_Content = stream.readAll() + m_Content;
        m_Calls.append(QStringLiteral("Insert"));
    }
    void SaveStream(QIODevice& stream) override
    {
        stream.write("prepared:" + m_Content);
        m_Calls.append(QStringLiteral("Save"));
    }

    QStringList m_Calls;
    QByteArray m_Content;
};

// A document like the page file: root "VelmoraFile" in the attribute form.
inline TVLXMLElement NewPageDocument(TVLXMLDocument& document)
{
    TVLXMLElement root = document.CreateRoot(QStringLiteral("VelmoraFile"));
    root.SetAttribute(QStringLiteral("FileVersion"), QStringLiteral("1.4"));
    root.SetAttribute(QStringLiteral("PropFormat"), QStringLiteral("attr"));
    return root;
}
