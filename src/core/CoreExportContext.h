#pragma once

// What one page export hands down, through its script generator, to every writer it calls.

#include <QHash>
#include <QString>

#include <vector>

class TCoreComponentBase;
class TVEComponent;
class TVEComponentList;
class TVLAction;
class TVLActionLibrary;

// One export of one page: the page's action library and its components by name (gathered once, so
// that checking every action's target is no walk of the tree).
// Two pages exported one after the other each write against their own context.
class TVLExportContext
{
public:
    TVLExportContext(TVLActionLibrary& library, const TVEComponent& page);
    ~TVLExportContext();
    TVLExportContext(const TVLExportContext&) = delete;
    TVLExportContext& operator=(const TVLExportContext&) = delete;

    // The export under way on this thread (the last context made and not yet gone), or nullptr:
    // what a writer that is handed no script generator reaches.
    static const TVLExportContext* Current();

    TVLActionLibrary& Library() const { return m_Library; }
    // The page's component of exactly that name (the page included), or nullptr.
    const TVEComponent* FindComponent(const QString& name) const;
    // Whether Action's statement goes into the script: an action without a target always; else
    // only when its target exists and its kind allows the action (AllowedActions), since a
    // statement on an element that is gone, or of a kind without that property, would stop the
    // rest of its event function in the browser. The action stays in the file either way, so
    // undoing a deletion brings it back to work.
    bool Exports(const TVLAction& action) const;
    // The components of Components whose FormFieldName is FormName, in their order. Indexed once
    // for the list, since every form of the page asks for its fields.
    const std::vector<TCoreComponentBase*>& FormFields(const QString& formName,
                                                       const TVEComponentList& components) const;

private:
    TVLActionLibrary& m_Library;
    // The first component of each case-folded name in FindByName's order.
    QHash<QString, const TVEComponent*> m_Names;
    // The list the form fields were indexed for, its size then, and the fields by form name.
    mutable const TVEComponentList* m_FieldsOf = nullptr;
    mutable int m_FieldsCount = -1;
    mutable QHash<QString, std::vector<TCoreComponentBase*>> m_Fields;
    const TVLExportContext* m_Outer;
};
