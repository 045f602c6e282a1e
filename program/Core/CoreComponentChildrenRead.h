#pragma once

// The read of a container's stored children. One after the other in general; for a page with many
// components of the simple kinds, those are made and read on other threads, outside the tree,
// while this thread places every child in stored order, so that the page, the names, the load
// checks and any failure come out as the read one after the other gives them.

#include "CoreComponentLoad.h"
#include "CoreXMLDocument.h"
#include "VEComponentBase.h"

#include <QString>
#include <QStringList>

#include <optional>

class TCoreComponentBase;

// Reads component lists; holds no state between reads but the kinds it may read aside.
class TCoreChildrenRead
{
public:
    // Reads the components of List (a "ComponentList" element) into Container, which Load reads.
    static void Read(TCoreComponentBase& container, const TVLXMLDocument& doc, TVLXMLElement list, bool loadID,
                     bool loadName, TCoreTreeLoad& load);

    // Components of that kind may be read on another thread: their properties are plain values,
    // their read touches nothing shared, and they hold no nested parts of their own. Called when the
    // kind is registered, before any read. Such components may also be destroyed on another thread.
    static void AllowAside(TVEComponentClass componentClass);
    static bool ReadableAside(TVEComponentClass componentClass);
    // The fewest such components among a page's children for other threads to be used (lowered by
    // the tests to compare both reads on small pages); gives the one it replaces.
    static int SetAsideThreshold(int count);

    // The own properties and events of a component made outside the tree, under its kind's rules and
    // event names; Stored and ZOrder receive what its element stored (on any thread).
    static void ReadDetached(TCoreComponentBase& component, const TVLXMLDocument& doc, TVLXMLElement element,
                             const TCoreTreeLoad::TKindRules& rules, const QStringList& events,
                             std::optional<TCoreStoredIdentity>& stored, std::optional<QString>& zOrder);
};
