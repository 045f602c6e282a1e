#pragma once

// Shared by the action tests: an active library for a scope, a stand-in for the rich-text view,
// and XML round trips through a document made like the page file.

#include "CoreActionLibrary.h"
#include "CoreActions.h"
#include "CoreXMLPersistent.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// Makes Library the library of the main window's page for the scope (the editor is a stand-in
// that is never dereferenced).
class TActiveLibraryScope
{
public:
    explicit TActiveLibraryScope(TVLActionLibrary* library)
        : m_Scope(TVLActionLibraryLookup{[library](TVisualEditorDev*) { return library; },
                                         [] { return FakeEditor(); }})
    {
    }

    static TVisualEditorDev* FakeEditor()
    {
        static char editor;
        return reinterpret_cast<TVisualEditorDev*>(&editor);
    }

private:
    TVLActionLibraryLookupScope m_Scope;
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
