#pragma once

// The program's kinds for the shell's tests, and a Probe that shows which components the code
// viewer hands to a component's writers.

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

// The program's kinds, then the probe; once.
inline void RegisterShellTestKinds()
{
    static const bool registered = [] {
        RegisterComponentKinds();
        RegisterComponentClass<TShellTestProbe>();
        return true;
    }();
    (void)registered;
}

