#pragma once

// The program's page and kinds for the shell's tests, and stand-ins for the palette kinds that do
// not exist yet: a Panel container and a Timer (registered only while no real kind has their type
// name), and a Probe that shows which components the code viewer hands to a component's writers.

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreScriptGenerator.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <memory>

// Writes how many components it was given, in each language.
class TShellTestProbe : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Probe"); }
    static int GetDefaultWidth() { return 40; }
    static int GetDefaultHeight() { return 20; }

    void WriteHTML(TScriptGenerator& generator, const QString& /*basePath*/, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override
    {
        if (!IsInstanceOfAny(excludedClasses))
            generator.AddLine(QStringLiteral("<!-- %1 components -->").arg(components.Count()));
    }
    void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& /*basePath*/) override
    {
        generator.AddLine(QStringLiteral("// %1 components").arg(components.Count()));
    }
};

inline const TVEComponentClassInfo& TShellTestProbe::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TShellTestProbe, TCoreComponentBase>("TShellTestProbe"));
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

// The program's kinds, then the stand-ins for the palette names no kind holds yet; once.
inline void RegisterShellTestKinds()
{
    static const bool registered = [] {
        RegisterComponentKinds();
        RegisterComponentClass<TShellTestProbe>();
        if (!ComponentClassFromTypeName(TShellTestPanel::GetTypeName()))
            RegisterComponentClass<TShellTestPanel>();
        if (!ComponentClassFromTypeName(TShellTestTimer::GetTypeName()))
            RegisterComponentClass<TShellTestTimer>();
        return true;
    }();
    (void)registered;
}

// While it lives, the actions find the library of an editor's web page as in the program, and the
// active editor is the one set here.
class TShellTestPageScope
{
public:
    TShellTestPageScope() : m_Lookup(TVLActionLibraryLookup{[this] { return m_ActiveEditor; }})
    {
        RegisterShellTestKinds();
    }

    void SetActiveEditor(TVisualEditorDev* editor) { m_ActiveEditor = editor; }

private:
    TVisualEditorDev* m_ActiveEditor = nullptr;
    TVLActionLibraryLookupScope m_Lookup;
};
