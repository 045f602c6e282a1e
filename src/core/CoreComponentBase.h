#pragma once

// The base of every page component kind: what makes a component of the editor's tree a piece of a
// web page (its events with their action references, the action kinds that may target it, its
// visibility as a page-style string, a deep copy with its subtree) and the operations through which
// the export, the property inspector, the action editor and the page files treat every kind alike.

#include "CoreActionID.h"
#include "CoreActionsUtils.h"
#include "CoreComponentLoad.h"
#include "CoreItemDescription.h"
#include "CoreRequiredFunctions.h"
#include "CoreXMLPersistent.h"
#include "VEComponentBase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TScriptGenerator;
class TVLActionLibrary;
class TVLReportRichView;
class TVLValueContainer;

// The entry "--- NONE ---": the form of a field in no form, the group of a radio button in none.
const QString& NoneEntry();

// A page component: a TVEComponent that owns its event container. The base recurses into the
// children of containers (the page and the panel) for every operation; each kind overrides what
// concerns it, calling the base where the recursion is wanted.
//
// A kind: derives from this class (or another kind), declares its published properties with
// VE_PERSISTENT(TVEComponentClassInfo) and TrtClassBuilder, gives GetTypeName, GetDefaultWidth and
// GetDefaultHeight, sets its defaults and SetAllowedActions in its constructor, registers its class
// with RegisterComponentClass (CoreComponents), and overrides CreateEvents, Paint, the writers,
// FillItemDescriptions, Assign (copying its own properties, then calling the base), and when it has
// nested parts of its own LoadFromXML and SaveToXML (calling the base first). Events are created on
// first use, so a constructor never touches Events().
class TCoreComponentBase : public TVEComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    explicit TCoreComponentBase(TVEDocument* document);
    ~TCoreComponentBase() override;

    // From a page component: its events (same action GUIDs), its children (rebuilt through the
    // editor when this component is in the editor's tree, else as detached copies), then ID, Name,
    // Visible and the bounds. Other sources: only the inherited part.
    void Assign(const TVEPersistent& source) override;

    // ---- events

    // Registers the kind's events (AddEventWithDescription); their order is that of the inspector,
    // GetEventNames and the page file. Base: none.
    virtual void CreateEvents();
    // The action editor's confirmed list for an event: the actions taken out of it are deleted from
    // the page's library, then the event's references become a copy of Actions'.
    virtual void SetEventActions(const QString& eventName, const QString& value, const TVLActionIDContainer& actions);
    virtual void ReplaceActionID(const QString& oldID, const QString& newID);
    // The event of that name (exact); for the value list's event, the references of Value
    // (TVLValueContainer::ActionsOfValue).
    virtual TVLActionIDContainer* GetActionsFromEventStr(const QString& eventName, const QString& value);
    // The value list's event with an empty value counts the whole value list.
    virtual int GetEventActionCount(const QString& eventName, const QString& value);
    virtual void CollectActionIDs(TVLActionIDList& list) const;
    // Appends the name of every event in event order.
    virtual void GetEventNames(QStringList& list) const;
    QStringList GetEventNames() const;

    // ---- export

    // The component's element when it is not an instance of one of ExcludedClasses. Base: every
    // child's (containers). BasePath is the exported file's folder (empty in memory); Components
    // every component of the page.
    virtual void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                           const TVEComponentClassArray& excludedClasses);
    // The kind's style rule(s). Base: every child's (containers).
    virtual void WriteCSS(TScriptGenerator& generator);
    // Readies the rich texts that Library's actions referenced here hold: nothing without a view;
    // the events, then every child's.
    virtual void PrepareContent(TVLReportRichView* reportRichView, TVLActionLibrary* library);
    // One function per event with actions (WriteEventFunctions). Base: every child's (containers).
    virtual void WriteScript(TScriptGenerator& generator, const TVEComponentList& components, const QString& basePath);
    // The helpers the kind's own HTML and script call. Base: none.
    virtual void AddRequiredFunctions(TVLRequiredFunctions& functions, const TVEComponentList& components) const;

    // ---- inspector

    // The "Name" row and the Layout rows; kinds add theirs after (or instead) and set the main
    // property name.
    virtual void FillItemDescriptions(TVLItemDescriptionList& list);

    // ---- page files and clipboard

    // Reads properties, events and (containers) the children of "ComponentList", each added
    // through the editor. With LoadID and LoadName the stored ID and Name replace the current
    // ones when the checks that run once the whole tree has been read accept them (see
    // CoreComponentLoad.h). Stored geometry outside the bounds raises EOmniXMLPersistent; the
    // kind's load rules apply before the setters run.
    virtual void LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                             bool loadName);
    // The component's element below Parent with its properties, "ComponentList" (containers) and
    // "TVLEventContainer"; returns the element for kinds that append parts of their own.
    virtual TVLXMLElement SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode);
    // The kind's rules for its own stored properties. Base: none.
    virtual void GetLoadRules(TCoreLoadRules& rules) const;
    // The load checks gave this component a new name in place of OldName (which nothing holds any
    // more); FormFields finds the components of that read that named OldName as their form. The
    // form kind moves its fields here (SetFormFieldName). Base: nothing.
    virtual void RenamedOnLoad(const QString& oldName, TCoreLoadFormFields& formFields);

    // ---- undo seams

    // The value list a values editor edits (list kinds: their values, the timer: its iterations);
    // base: none.
    virtual TVLValueContainer* GetValueContainer();
    // The event through which the value list's references are reached ("OnChange", "OnTimer"):
    // the base then finds, counts, names, collects, renames and readies them beside the registered
    // events. Empty (base): the value list is reached by no event name.
    virtual QString ValueListEventName() const;
    // Replaces the kind's rich text by a copy of Stream and asks for it to be rendered again;
    // false for kinds without rich text (base).
    virtual bool ReplaceRichText(const QByteArray& stream);

    // ---- the page

    // The action library a root page owns (every action of its page); nullptr for other kinds.
    virtual TVLActionLibrary* PageActionLibrary() { return nullptr; }
    // The library of the page that holds this component (its root's), whichever window shows it;
    // nullptr when the root owns none.
    TVLActionLibrary* PageLibrary();
    // True for a component the page starts when it loads (an enabled timer: "<Name>Start()").
    virtual bool StartsOnLoad() const { return false; }

    // ---- forms

    // True for a form: the page writes the forms' elements before every other element.
    virtual bool IsForm() const { return false; }

    // The name of the form a field kind is submitted with (NoneEntry() for none); empty for kinds
    // that are no form field.
    QString FormFieldName() const { return m_FormFieldName.value_or(QString()); }
    // Moves a field to the form of that name; nothing for kinds that are no form field.
    void SetFormFieldName(const QString& formName);
    // The statement with which its form's reset function puts the field back as the page loaded
    // it; empty (base) for kinds that are no form field.
    virtual QString FormResetStatement() const { return QString(); }

    // ---- state

    const TArrayActionsClass& AllowedActions() const;
    const QString& MainPropertyName() const { return m_MainPropertyName; }
    void SetMainPropertyName(const QString& name);
    TVLEventContainer& Events();
    const TVLEventContainer& Events() const;
    // "visible" or "hidden"; writing exactly "hidden" hides, any other text shows.
    QString Visibility() const;
    void SetVisibility(const QString& value);
    int ClientWidth() const;
    int ClientHeight() const;
    // True when this very object is part of the tree of a document an editor shows (not a detached
    // copy).
    bool IsInEditorTree() const;

    // Sets PropName to NewName on every component of Components whose PropName reads OldName.
    static void RenameReferences(const std::vector<TCoreComponentBase*>& components, const QString& propName,
                                 const QString& oldName, const QString& newName);

protected:
    // A field kind's constructor: the component is a form field, in no form.
    void MakeFormField();
    // The kind's list of allowed action kinds (a shared list filled by FillActionClasses).
    void SetAllowedActions(const TArrayActionsClass& actions) { m_AllowedActions = &actions; }

    // True when the component is an instance of one of the classes.
    bool IsInstanceOfAny(const TVEComponentClassArray& classes) const;
    // The page-component children of a container, in child order; none for other components.
    std::vector<TCoreComponentBase*> PageChildren() const;
    // For each event in registration order with at least one reference: a blank, the event name with
    // a lower-case first letter, "=", and "Fn" + Name + event name + "()" in double quotes.
    QString EventAttributes() const;
    // "function Fn<Name><Event>()" with the event's statements, for each event with references.
    void WriteEventFunctions(TScriptGenerator& generator, const QString& basePath);
    // The component's element in a script: getObject("<Name>").
    QString ScriptObject() const;

private:
    friend class TCoreTreeLoad;

    void EnsureEvents() const;
    // Reads the stored events (a "TVLEventContainer" element) into this component's.
    void ReadEvents(const TVLXMLDocument& doc, TVLXMLElement events);
    // The same with the names of the events the kind registers, or nullptr when not known yet.
    void ReadEvents(const TVLXMLDocument& doc, TVLXMLElement events, const QStringList* registered);
    // The names of the events this component's kind registers, learnt from this component's own
    // events when no component of the kind taught them before.
    QStringList RegisteredEvents();
    // GetValueContainer from const members.
    TVLValueContainer* OwnValues() const;
    // A new child of that class read from a component list: through the editor when this
    // component is in its tree, else constructed directly; placed at (0, 0) with the default size.
    TCoreComponentBase& AddLoadedChild(TVEComponentClass componentClass);
    // A new child of that class, made what Prepare makes it (when given) before the editor's host
    // hears of it; through the editor when Live.
    TCoreComponentBase& AddCopiedChild(TVEComponentClass componentClass, bool live,
                                       const std::function<void(TCoreComponentBase&)>& prepare = {});
    void ReadOwnElement(const TVLXMLDocument& doc, TVLXMLElement element, bool loadID, bool loadName,
                        TCoreTreeLoad& load);
    // The read rules of this component's kind in that read, worked out from this component when it
    // is the first of its kind the read meets.
    const TCoreTreeLoad::TKindRules& KindRules(TCoreTreeLoad& load);
    // Reads the component's own properties from Element under its kind's rules, and gives what it
    // stored as ID and Name (the checks apply them). Root: the component reads as its tree's root
    // (no size bounds).
    TCoreStoredIdentity ReadOwnProperties(const TVLXMLDocument& doc, TVLXMLElement element,
                                          const TCoreTreeLoad::TKindRules& kind, bool root);
    // Reads the components of List (a "ComponentList" element) into this container, one after the
    // other in stored order; a kind no build knows is noted for the load session and left out.
    void ReadChildren(const TVLXMLDocument& doc, TVLXMLElement list, bool loadID, bool loadName);

    const TArrayActionsClass* m_AllowedActions = nullptr;
    QString m_MainPropertyName;
    // The form of a field kind (the six kinds submitted with a form); none for other kinds.
    std::optional<QString> m_FormFieldName;
    // The events are made when first asked for (Events()), in one of three states:
    // - unmade: m_EventsCreated false and m_Events empty; a new component, and one whose stored
    //   events name no action (ReadEvents leaves them so).
    // - blanked: m_EventsCreated false and m_Events still holding events that an Assign from an
    //   unmade copy of the same kind stood down; they hold nothing that counts and are destroyed
    //   when the events are next asked for (or with the component).
    // - made: m_EventsCreated true and m_Events holding the kind's events (CreateEvents), with
    //   whatever was read or assigned into them.
    // Unmade and blanked become made at the first Events() (blanked ones first emptied); made
    // becomes blanked through that Assign, and nothing else turns made events back. Readers that
    // must not make them (ReplaceActionID, CollectActionIDs) look at m_EventsCreated first: unmade
    // and blanked events hold no action reference.
    std::unique_ptr<TVLEventContainer> m_Events;
    mutable bool m_EventsCreated = false;
};
