#pragma once

// References to actions and events: components never own actions; their events (and the values of
// list components and timers) hold ordered trees of references to actions of the page's library,
// each reference being the action's GUID. The events' references become the bodies of the page's
// event functions.

#include "CoreActions.h"
#include "CoreXMLPersistent.h"
#include "VEUtils.h"
#include "clRTTI.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TScriptGenerator;
class TVLActionID;
class TVLActionLibrary;
class TVLEvent;

// The class description of the reference family, with the virtual constructor Create(Owner).
// Owner is whatever made the reference (a reference container, an event container, a value, the
// action editor); it is recorded, never owned nor used.
using TVLActionIDClassInfo = TrtClassOf<TVLActionID, void*>;
using TVLActionIDClass = const TVLActionIDClassInfo*;

// A list of references: owning when it is a container's list (removing destroys), not owning when a
// caller collects references that stay owned by their containers.
class TVLActionIDList
{
public:
    explicit TVLActionIDList(bool ownsObjects);
    TVLActionIDList(const TVLActionIDList&) = delete;
    TVLActionIDList& operator=(const TVLActionIDList&) = delete;
    ~TVLActionIDList();

    int Count() const { return int(m_Items.size()); }
    TVLActionID* GetItem(int index) const;
    int IndexOf(const TVLActionID* ref) const;
    // An owning list takes references through unique_ptr, a collecting list through plain pointers.
    TVLActionID* Add(std::unique_ptr<TVLActionID> ref);
    void Add(TVLActionID* ref);
    // Index 0 .. Count; another index fails an assertion.
    TVLActionID* Insert(int index, std::unique_ptr<TVLActionID> ref);
    // Takes the reference out, destroying it when the list owns it; nothing when it is absent.
    void Remove(TVLActionID* ref);
    // Moves the reference at From to index To (both 0 .. Count - 1), keeping every reference.
    void Move(int from, int to);
    void Clear();
    // Depth first in list order: a reference naming ID, or the first match inside a nested
    // container; nullptr when none.
    TVLActionID* FindByActionID(const QString& id) const;

private:
    bool m_OwnsObjects;
    std::vector<TVLActionID*> m_Items;
};

// One reference to an action of the page's library, by the action's GUID.
class TVLActionID : public TVEPersistent
{
    VE_PERSISTENT(TVLActionIDClassInfo)

public:
    explicit TVLActionID(void* owner);

    // A shallow copy: the same GUID. Other classes are refused by the persistent base.
    void Assign(const TVEPersistent& source) override;
    // A deep copy: the referenced action is cloned into Library, the library of the page that holds
    // this reference (new GUID), and this reference names the clone; without a library or such an
    // action the GUID stays as it was.
    virtual void CopyFrom(const TVEPersistent& source, TVLActionLibrary* library);
    virtual void ReplaceActionID(const QString& oldID, const QString& newID);
    // The number of references below this one (0 for a plain reference).
    virtual int GetActionCount() const;
    virtual bool IsEqual(const TVLActionID* other) const;
    virtual void LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot);
    // A reference with an empty ActionID writes nothing.
    virtual void SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode);

    const QString& ActionID() const { return m_ActionID; }
    void SetActionID(const QString& value) { VEAssignShared(m_ActionID, value); }
    void* Owner() const { return m_Owner; }

    // The stored properties from Element, the document being in Format (its DocumentFormat, asked
    // once by a caller that reads many). An event's Name is read only WithName (an event container
    // sets the name itself).
    void ReadOwnProperties(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot, TPropFormat format,
                           bool withName);

private:
    QString m_ActionID;
    void* m_Owner;
};

// An ordered list of references (a nested container is itself a reference). Owns its references,
// never the actions.
class TVLActionIDContainer : public TVLActionID
{
    VE_PERSISTENT(TVLActionIDClassInfo)

public:
    explicit TVLActionIDContainer(void* owner);

    // From a container: Description and a same-GUID copy of every reference, in order.
    void Assign(const TVEPersistent& source) override;
    // From a container: Description and a deep copy of every reference (actions cloned into Library).
    void CopyFrom(const TVEPersistent& source, TVLActionLibrary* library) override;
    void ReplaceActionID(const QString& oldID, const QString& newID) override;
    int GetActionCount() const override;
    bool IsEqual(const TVLActionID* other) const override;
    // Own properties, then the references of the child "ActionList", appended after those held.
    void LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot) override;
    void SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode) override;
    // LoadFromXML with the document's format given, for a caller that reads many (asked once); an
    // event's Name is read only WithName.
    void LoadWithFormat(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot, TPropFormat format,
                        bool withName);

    // Appends every reference of the tree to List in pre-order (a nested container before its own).
    virtual void CollectActionIDs(TVLActionIDList& list) const;
    // Prepares the referenced actions of Library (the exported page's) for export; nothing
    // without a rich view or a library.
    virtual void PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library);
    // The statements of the directly referenced actions, in order. An action whose target
    // component the page no longer has is skipped; a missing action fails an assertion.
    virtual void WriteScript(TScriptGenerator& generator, const QString& basePath);

    // Removes every reference, last first; the actions stay in the library.
    void Clear();
    // Deletes the action from DeleteFrom (the library of the page that holds this container) when
    // one is given, then removes Ref when it is one of this container's own references.
    void RemoveActionID(TVLActionID* ref, TVLActionLibrary* deleteFrom = nullptr);
    void RemoveActionIDStr(const QString& id, TVLActionLibrary* deleteFrom = nullptr);
    TVLActionID* FindActionID(const QString& id) const;
    // A new reference of RefClass naming ID, inserted at Index (0 .. count).
    TVLActionID* InsertActionID(TVLActionIDClass refClass, const QString& id, int index);
    bool ContainsActionID(const QString& id) const;

    const TVLActionIDList& ActionList() const { return m_ActionList; }
    TVLActionIDList& ActionList() { return m_ActionList; }
    const QString& Description() const { return m_Description; }
    void SetDescription(const QString& value) { m_Description = value; }

protected:
    // Assign from a container known to be one (and not this one).
    void AssignContainer(const TVLActionIDContainer& other);

private:
    // When Others holds the same kinds of references in the same order, assigns each to the one
    // held at its place and returns true; otherwise changes nothing and returns false.
    bool AssignInPlace(const TVLActionIDList& others);

    TVLActionIDList m_ActionList{true};
    QString m_Description;
};

// A named event of a component ("OnClick") with its references.
class TVLEvent : public TVLActionIDContainer
{
    VE_PERSISTENT(TVLActionIDClassInfo)

public:
    explicit TVLEvent(void* owner);

    void Assign(const TVEPersistent& source) override;
    // Assign from another event, without asking for its class.
    void AssignEvent(const TVLEvent& other);
    // Equal only to an event of the same Name (exact) with equal references.
    bool IsEqual(const TVLActionID* other) const override;

    const QString& Name() const { return m_Name; }
    void SetName(const QString& value) { m_Name = value; }

private:
    QString m_Name;
};

// The class description of event containers (no published properties).
using TVLEventContainerClassInfo = TrtClassInfo;

// An owning list of events.
class TVLEventList
{
public:
    TVLEventList() = default;
    TVLEventList(const TVLEventList&) = delete;
    TVLEventList& operator=(const TVLEventList&) = delete;

    int Count() const { return int(m_Items.size()); }
    TVLEvent* GetItem(int index) const;
    TVLEvent* Add(std::unique_ptr<TVLEvent> event);
    void Clear() { m_Items.clear(); }

private:
    std::vector<std::unique_ptr<TVLEvent>> m_Items;
};

// The known events, in the order of EventNames().
enum class TKnownEvent
{
    OnBlur,
    OnChange,
    OnClick,
    OnDblClick,
    OnFocus,
    OnLoad,
    OnMouseOut,
    OnMouseOver,
    OnReset,
    OnResize,
    OnSubmit,
    OnTimer,
    OnUnload,
};

// The events a component registers, in registration order; owned by the component.
class TVLEventContainer : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    TVLEventContainer() = default;

    // Fills only registered events: an event name in the file that is not registered fails an
    // assertion; events not mentioned keep their references.
    virtual void LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot);
    virtual void SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode);
    // From an event container: a same-GUID copy of every event.
    void Assign(const TVEPersistent& source) override;

    TVLEvent* AddEvent(TVLActionIDClass eventClass, const QString& name);
    TVLEvent* AddEventWithDescription(TVLActionIDClass eventClass, const QString& name, const QString& description);
    // A plain event of a known name with its description (EventDescription), the name and the
    // description shared with every component's events: the registration every component repeats.
    TVLEvent* AddKnownEvent(TKnownEvent known);
    void ReplaceActionID(const QString& oldID, const QString& newID);
    void CollectActionIDs(TVLActionIDList& list) const;
    void PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library);
    // The first event of that Name (exact), or nullptr.
    TVLEvent* FindEvent(const QString& name) const;

    const TVLEventList& EventList() const { return m_EventList; }

    // The stored events from First (a child of an "EventList" element) on, read as LoadFromXML reads
    // them from a document of that format.
    void LoadEvents(const TVLXMLDocument& document, TVLXMLElement first, bool readRoot, TPropFormat format);
    // Of List (an "EventList" element in the attribute form) read into fresh events of a kind that
    // registers Registered, the first stored event that would change them: one that is not among
    // those or that names an action. The events before it need not be read, and none need be made
    // when there is no such event.
    static TVLXMLElement FirstStoringEvent(TVLXMLElement list, const QStringList& registered);

private:
    // The first event named by Element's Name attribute, or none (nor when it has none). Next: the
    // place after the event found last, tried first and moved past the one found.
    TVLEvent* FindEventStored(TVLXMLElement element, int& next) const;
    TVLEventList m_EventList;
};

// "TVLActionID" and "TVLActionIDContainer", exactly; nullptr for any other name.
TVLActionIDClass FindActionIDClass(const QString& className);
// "TVLEvent", exactly; nullptr for any other name.
TVLActionIDClass FindEventClass(const QString& className);

// The thirteen event names, in alphabetical order ("OnBlur" ... "OnUnload").
const QStringList& EventNames();
// The name of a known event ("OnClick"), the one EventNames() holds.
const QString& KnownEventName(TKnownEvent event);
// The translated description of a known event name ("Occurs when the component has been clicked"),
// empty for another name.
QString EventDescription(const QString& eventName);

// The event function of one event of a component, when the event holds at least one reference:
// "function Fn" + ComponentName + event name + "()", a block with the event's statements.
void WriteEventFunction(TScriptGenerator& generator, const QString& componentName, TVLEvent& event,
                        const QString& basePath);
