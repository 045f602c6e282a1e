#pragma once

// Small page component kinds for the page-model tests and the page XML fuzzer, until the real kinds
// exist: a root page that owns an action library, a leaf with a property of every stored kind and
// the seams of the list and text kinds, a container, and a form whose fields follow its renames.
// TTestPageEditor makes an editor control whose root is a TTestPage and whose page library the
// actions find.

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreItemDescription_Utils.h"
#include "CorePageFile.h"
#include "CoreScriptGenerator.h"
#include "CoreXMLDocument.h"
#include "TestMainEditor.h"
#include "VEBitmap.h"
#include "VisualEditor.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

// The root: a page with two events and the page's action library.
class TTestPage : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TTestPage(TVEDocument* document)
        : TCoreComponentBase(document), m_Library(std::make_unique<TVLActionLibrary>(nullptr, QStringLiteral("nil")))
    {
        m_Name = QStringLiteral("WebPage");
    }

    static QString GetTypeName() { return QStringLiteral("WebPage"); }
    bool IsContainer() const override { return true; }
    void CreateEvents() override
    {
        Events().AddEventWithDescription(&TVLEvent::StaticClassInfo(), QStringLiteral("OnLoad"), EventDescription("OnLoad"));
        Events().AddEventWithDescription(&TVLEvent::StaticClassInfo(), QStringLiteral("OnUnload"),
                                         EventDescription("OnUnload"));
    }

    TVLActionLibrary& Library() { return *m_Library; }
    TVLActionLibrary* PageActionLibrary() override { return m_Library.get(); }
    QString m_Title = QStringLiteral("Untitled Document");

private:
    std::unique_ptr<TVLActionLibrary> m_Library;
};

inline const TVEComponentClassInfo& TTestPage::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TTestPage, TCoreComponentBase>("TTestPage")
        .Property("Title", &TTestPage::m_Title));
    return info;
}

// A leaf that every catalogued action may target, with a property of every stored kind: a keyword (BorderStyle), free text (Caption, FontFamily,
// FormName), an integer with a row (BorderWidth), a set (FontStyle), a Boolean without default
// (Checked), and a count whose setter makes values (Items, clamped on load like a timer's
// iterations). It keeps a value list and a rich-text stream as the list and text kinds will.
class TTestLeaf : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TTestLeaf(TVEDocument* document)
        : TCoreComponentBase(document), m_Values(std::make_unique<TVLValueContainer>(QStringLiteral("Anything")))
    {
        SetAllowedActions(ActionCatalogue());
    }

    static QString GetTypeName() { return QStringLiteral("Leaf"); }
    static int GetDefaultWidth() { return 60; }
    static int GetDefaultHeight() { return 20; }
    static QStringList BorderStyles() { return {QStringLiteral("none"), QStringLiteral("solid"), QStringLiteral("dotted")}; }

    // How many leaves have made their events.
    static inline int EventsMade = 0;

    void CreateEvents() override
    {
        ++EventsMade;
        for (const char* name : {"OnClick", "OnMouseOver"})
            Events().AddEventWithDescription(&TVLEvent::StaticClassInfo(), QString::fromLatin1(name), EventDescription(name));
    }

    void Assign(const TVEPersistent& source) override
    {
        if (const auto* other = dynamic_cast<const TTestLeaf*>(&source)) {
            m_BorderStyle = other->m_BorderStyle;
            m_BorderWidth = other->m_BorderWidth;
            m_Caption = other->m_Caption;
            m_Checked = other->m_Checked;
            m_FontFamily = other->m_FontFamily;
            m_FontStyle = other->m_FontStyle;
            m_FormName = other->m_FormName;
            m_Items = other->m_Items;
            m_Values->Assign(*other->m_Values);
            m_RichText = other->m_RichText;
        }
        TCoreComponentBase::Assign(source);
    }

    void Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y) override
    {
        buffer.FillRect(x, y, VEClampToInt32(qint64(x) + Width()), VEClampToInt32(qint64(y) + Height()), 0xFF336699);
    }

    void WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/, const TVEComponentList& /*components*/,
                   const TVEComponentClassArray& excludedClasses) override
    {
        if (IsInstanceOfAny(excludedClasses))
            return;
        generator.AddLine(QStringLiteral("<span id=\"") + Name() + QLatin1Char('"') + EventAttributes() +
                          QLatin1Char('>') + m_Caption + QStringLiteral("</span>"));
    }
    void WriteCSS(TScriptGenerator& generator) override { generator.AddLine(QStringLiteral(".Cl") + Name()); }
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& /*components*/, const QString& basePath) override
    {
        WriteEventFunctions(generator, basePath);
    }

    void FillItemDescriptions(TVLItemDescriptionList& list) override
    {
        TCoreComponentBase::FillItemDescriptions(list);
        AddBorderRows(list);
        auto& items = list.AddItem<TVLIntegerItemDescription>(QStringLiteral("Items"), QStringLiteral("Attribute"),
                                                              QStringLiteral("Items"), TVLItemEditorKind::Integer, true);
        items.SetMinValue(-1);
        items.SetMaxValue(500);
        SetMainPropertyName(QStringLiteral("Caption"));
    }

    void GetLoadRules(TCoreLoadRules& rules) const override
    {
        rules.Keyword(QStringLiteral("BorderStyle"), BorderStyles(), QStringLiteral("solid"));
        rules.Clamp(QStringLiteral("Items"));
    }

    void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID, bool loadName) override
    {
        TCoreComponentBase::LoadFromXML(doc, element, readRoot, loadID, loadName);
        const TVLXMLElement values = TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer"));
        if (values) {
            m_Values->Values().Clear();
            m_Values->LoadFromXML(doc, values, false);
        }
    }
    TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode) override
    {
        TVLXMLElement own = TCoreComponentBase::SaveToXML(doc, parent, format, mode);
        m_Values->SaveToXML(doc, own, format, mode);
        return own;
    }

    TVLActionIDContainer* GetActionsFromEventStr(const QString& eventName, const QString& value) override
    {
        if (TVLActionIDContainer* event = TCoreComponentBase::GetActionsFromEventStr(eventName, value))
            return event;
        if (eventName != QLatin1String("OnChange"))
            return nullptr;
        if (value.isEmpty())
            return &m_Values->BoundActions();
        TVLValue* found = m_Values->FindValue(value);
        return found ? &found->BoundActions() : nullptr;
    }

    TVLValueContainer* GetValueContainer() override { return m_Values.get(); }
    bool ReplaceRichText(const QByteArray& stream) override
    {
        m_RichText = stream;
        m_RenderRichText = true;
        return true;
    }

    // Like a timer's iteration count: values "Item 1" ... are added or removed to match.
    void SetItems(const QString& value)
    {
        m_Items = value;
        bool ok = false;
        const int count = value.toInt(&ok);
        if (!ok)
            return;
        while (m_Values->Count() > std::max(count, 0))
            m_Values->Values().Delete(m_Values->Count() - 1);
        while (m_Values->Count() < count)
            m_Values->AddValue(QStringLiteral("Item ") + QString::number(m_Values->Count() + 1));
    }

    QString m_BorderStyle = QStringLiteral("solid");
    int m_BorderWidth = 1;
    QString m_Caption;
    bool m_Checked = false;
    QString m_FontFamily;
    TVLFontStyle m_FontStyle;
    QString m_FormName = QStringLiteral("--- NONE ---");
    QString m_Items = QStringLiteral("0");
    std::unique_ptr<TVLValueContainer> m_Values;
    QByteArray m_RichText;
    bool m_RenderRichText = false;
};

inline const TVEComponentClassInfo& TTestLeaf::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TTestLeaf, TCoreComponentBase>("TTestLeaf")
        .Property("BorderStyle", &TTestLeaf::m_BorderStyle)
        .Property("BorderWidth", &TTestLeaf::m_BorderWidth)
        .Property("Caption", &TTestLeaf::m_Caption)
        .Property("Checked", &TTestLeaf::m_Checked)
        .Property("FontFamily", &TTestLeaf::m_FontFamily)
        .Property("FontStyle", &TTestLeaf::m_FontStyle)
        .Property("FormName", &TTestLeaf::m_FormName)
        .Property("Items", &TTestLeaf::m_Items, &TTestLeaf::SetItems));
    return info;
}

// A container whose children are placed inside its bounds.
class TTestPanel : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TTestPanel(TVEDocument* document) : TCoreComponentBase(document) { SetAllowedActions(ActionCatalogue()); }

    static QString GetTypeName() { return QStringLiteral("Box"); }
    static int GetDefaultWidth() { return 200; }
    static int GetDefaultHeight() { return 150; }

    bool IsContainer() const override { return true; }
    void CreateEvents() override
    {
        Events().AddEventWithDescription(&TVLEvent::StaticClassInfo(), QStringLiteral("OnClick"), EventDescription("OnClick"));
    }
};

inline const TVEComponentClassInfo& TTestPanel::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TTestPanel, TCoreComponentBase>("TTestPanel"));
    return info;
}

// A form: renamed by the load checks, it takes the fields that named it along.
class TTestForm : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;

    static QString GetTypeName() { return QStringLiteral("Form"); }

    void RenamedOnLoad(const QString& oldName, TCoreLoadFormFields& formFields) override
    {
        RenameReferences(formFields.Loaded(), QStringLiteral("FormName"), oldName, Name());
    }
};

inline const TVEComponentClassInfo& TTestForm::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TTestForm, TCoreComponentBase>("TTestForm"));
    return info;
}

// Registers the placeable test kinds once.
inline void RegisterTestKinds()
{
    RegisterComponentClass<TTestLeaf>();
    RegisterComponentClass<TTestPanel>();
    RegisterComponentClass<TTestForm>();
}

// An editor control whose root is a TTestPage, shown as the main window's editor (its library the
// active one) while it lives.
class TTestPageEditor
{
public:
    TTestPageEditor()
    {
        RegisterTestKinds();
        m_Editor = std::make_unique<TVisualEditorDev>();
        m_Editor->Grid().SetVisible(false);
        m_Editor->OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TTestPage::StaticClassInfo();
        };
        m_Editor->OnCreateContainer = [](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TTestPage>(&editor.Document());
        };
        m_Editor->EnsureContainer();
        TVisualEditorDev* editor = m_Editor.get();
        m_Scope = std::make_unique<TTestMainEditor>(editor);
    }
    ~TTestPageEditor()
    {
        m_Scope.reset();
        m_Editor.reset();
    }

    TVisualEditorDev& Editor() { return *m_Editor; }
    TTestPage& Page() { return static_cast<TTestPage&>(*m_Editor->Container()); }
    TVLActionLibrary& Library() { return Page().Library(); }

    // A new empty page (the former one is destroyed with its library).
    void NewPage() { m_Editor->NewFile(); }

    template <typename T>
    T& Add(const QString& parentID = QStringLiteral("0"), int left = 0, int top = 0)
    {
        const QString id = m_Editor->AddComponentAt(parentID, &T::StaticClassInfo(), {left, top}, false);
        return dynamic_cast<T&>(m_Editor->GetComponentByID(id));
    }

    // The page file's document, as the project save writes it.
    void Save(TVLXMLDocument& doc) { SavePageDocument(*m_Editor, doc); }
    QByteArray SaveBytes()
    {
        TVLXMLDocument doc;
        Save(doc);
        return doc.SaveToBytes();
    }

    // Reads a page file's document into a new page as the project load does.
    void Load(const TVLXMLDocument& doc)
    {
        NewPage();
        LoadPageDocument(*m_Editor, doc);
    }
    void LoadBytes(const QByteArray& data)
    {
        TVLXMLDocument doc;
        doc.LoadFromBytes(data);
        Load(doc);
    }

private:
    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<TTestMainEditor> m_Scope;
};
