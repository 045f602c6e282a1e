#pragma once

// Stand-ins for the page and three placeable kinds until the real ones exist: a page root that owns
// an action library, a Button that writes a little of each language, a Panel container and a
// Timer. Registered under the palette's type names.

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreScriptGenerator.h"
#include "VisualEditor.h"

#include <memory>

class TShellTestPage : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TShellTestPage(TVisualEditorDev* editor)
        : TCoreComponentBase(editor), m_Library(std::make_unique<TVLActionLibrary>(nullptr, QStringLiteral("nil")))
    {
        m_Name = QStringLiteral("WebPage");
    }
    static QString GetTypeName() { return QStringLiteral("WebPage"); }
    bool IsContainer() const override { return true; }
    TVLActionLibrary& Library() { return *m_Library; }

private:
    std::unique_ptr<TVLActionLibrary> m_Library;
};

inline const TVEComponentClassInfo& TShellTestPage::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TShellTestPage, TCoreComponentBase>("TShellTestPage"));
    return info;
}

// Writes its element, its rule and its event functions, and how many components it was given.
class TShellTestButton : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Button"); }
    static int GetDefaultWidth() { return 75; }
    static int GetDefaultHeight() { return 25; }

    void CreateEvents() override
    {
        Events().AddEventWithDescription(&TVLEvent::StaticClassInfo(), QStringLiteral("OnClick"), EventDescription(QStringLiteral("OnClick")));
    }
    void WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override
    {
        if (IsInstanceOfAny(excludedClasses))
            return;
        generator.AddLine(QStringLiteral("<input type=\"button\" id=\"%1\" class=\"Cl%1\"%2>").arg(Name(), EventAttributes()));
        generator.AddLine(QStringLiteral("<!-- %1 components -->").arg(components.Count()));
    }
    void WriteCSS(TScriptGenerator& generator) override
    {
        generator.AddLine(QStringLiteral(".Cl") + Name());
        generator.BeginBlock();
        generator.AddAttr(QStringLiteral("left"), QString::number(Left()) + QStringLiteral("px"));
        generator.EndBlock();
    }
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath) override
    {
        generator.AddLine(QStringLiteral("// %1 components").arg(components.Count()));
        WriteEventFunctions(generator, basePath);
    }
};

inline const TVEComponentClassInfo& TShellTestButton::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TShellTestButton, TCoreComponentBase>("TShellTestButton"));
    return info;
}

class TShellTestPanel : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Panel"); }
    static int GetDefaultWidth() { return 200; }
    static int GetDefaultHeight() { return 150; }
    bool IsContainer() const override { return true; }
};

inline const TVEComponentClassInfo& TShellTestPanel::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TShellTestPanel, TCoreComponentBase>("TShellTestPanel"));
    return info;
}

class TShellTestTimer : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Timer"); }
    static int GetDefaultWidth() { return 28; }
    static int GetDefaultHeight() { return 28; }
};

inline const TVEComponentClassInfo& TShellTestTimer::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TShellTestTimer, TCoreComponentBase>("TShellTestTimer"));
    return info;
}

// Registers the placeable stand-ins once per test program.
inline void RegisterShellTestKinds()
{
    static const bool registered = [] {
        RegisterComponentClass<TShellTestButton>();
        RegisterComponentClass<TShellTestPanel>();
        RegisterComponentClass<TShellTestTimer>();
        return true;
    }();
    (void)registered;
}

// While it lives, the actions find the library of an editor's stand-in page, and the active
// editor is the one set here.
class TShellTestPageScope
{
public:
    TShellTestPageScope()
        : m_Lookup(TVLActionLibraryLookup{
              [](TVisualEditorDev* editor) -> TVLActionLibrary* {
                  auto* page = editor ? dynamic_cast<TShellTestPage*>(editor->Container()) : nullptr;
                  return page ? &page->Library() : nullptr;
              },
              [this] { return m_ActiveEditor; }})
    {
        RegisterShellTestKinds();
    }

    void SetActiveEditor(TVisualEditorDev* editor) { m_ActiveEditor = editor; }

    static std::unique_ptr<TVEComponent> MakePage(TVisualEditorDev& editor)
    {
        return TShellTestPage::StaticClassInfo().Create(&editor);
    }

private:
    TVisualEditorDev* m_ActiveEditor = nullptr;
    TVLActionLibraryLookupScope m_Lookup;
};
