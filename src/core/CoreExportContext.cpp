// What one page export hands down to every writer it calls: its components and their form fields.

#include "CoreExportContext.h"

#include "CoreActions.h"
#include "CoreActionsUtils.h"
#include "CoreComponentBase.h"
#include "VEComponentBase.h"

#include <algorithm>

namespace {

// Children before their parent, as FindByName matches; the first of a name wins.
void IndexNames(const TVEComponent& component, QHash<QString, const TVEComponent*>& names)
{
    // Children are indexed before their parent, so when a child and its parent share a name the
    // child wins.
    for (const TVEComponent* child : component.Children())
        IndexNames(*child, names);
    // Names are keyed case-folded; FindComponent then insists on the exact spelling.
    const QString key = component.Name().toCaseFolded();
    if (!names.contains(key))
        names.insert(key, &component);
}

const TVLExportContext*& CurrentContext()
{
    // The pointer is thread-local, so each thread keeps its own chain of contexts.
    thread_local const TVLExportContext* current = nullptr;
    return current;
}

} // namespace

TVLExportContext::TVLExportContext(TVLActionLibrary& library, const TVEComponent& page)
    : m_Library(library), m_Outer(CurrentContext())
{
    IndexNames(page, m_Names);
    // This context becomes current only once its names are indexed.
    CurrentContext() = this;
}

TVLExportContext::~TVLExportContext()
{
    CurrentContext() = m_Outer;
}

const TVLExportContext* TVLExportContext::Current()
{
    return CurrentContext();
}

const std::vector<TCoreComponentBase*>& TVLExportContext::FormFields(const QString& formName,
                                                                     const TVEComponentList& components) const
{
    // The index is rebuilt when asked for a different list or when the same list's count has
    // changed. Otherwise all forms share one pass.
    if (m_FieldsOf != &components || m_FieldsCount != components.Count()) {
        m_Fields.clear();
        for (TVEComponent* component : components)
            if (auto* field = dynamic_cast<TCoreComponentBase*>(component))
                m_Fields[field->FormFieldName()].push_back(field);
        m_FieldsOf = &components;
        m_FieldsCount = components.Count();
    }
    // A static empty vector lets a form with no fields still get back a reference.
    static const std::vector<TCoreComponentBase*> none;
    const auto found = m_Fields.constFind(formName);
    return found == m_Fields.cend() ? none : found.value();
}

const TVEComponent* TVLExportContext::FindComponent(const QString& name) const
{
    const TVEComponent* found = m_Names.value(name.toCaseFolded());
    // For example, "edit1" finds "Edit1" under the case-folded key, but nullptr is returned
    // because the spelling differs.
    return found && found->Name() == name ? found : nullptr;
}

bool TVLExportContext::Exports(const TVLAction& action) const
{
    // An action without a target is always written.
    if (!action.HasTarget())
        return true;
    const auto* target = dynamic_cast<const TCoreComponentBase*>(FindComponent(action.DstCmp()));
    if (!target)
        return false;
    const TArrayActionsClass& allowed = target->AllowedActions();
    // Kinds are compared by the identity of their class info, so only an action class listed in
    // the target's AllowedActions passes.
    return std::any_of(allowed.begin(), allowed.end(),
                       [&action](const TRecActionClass& entry) { return entry.ActionClass == &action.ClassInfo(); });
}
