#pragma once

// Actions: one DHTML effect each (change a colour, move, show a message, ...) that an exported page
// performs when an event fires. The base class, the owning list and the action container; the
// twenty kinds are in CoreActions_Kinds.h.

#include "CoreRequiredFunctions.h"
#include "CoreXMLPersistent.h"
#include "clRTTI.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QIODevice;
class QPainter;
class QRect;
class TScriptGenerator;
class TVLAction;
class TVLActionContainer;
class TVLActionIDContainer;
class TVLActionIDList;

// The class description of the action family, with the virtual constructor Create(Container, DstCmp).
using TVLActionClassInfo = TrtClassOf<TVLAction, TVLActionContainer*, const QString&>;
// A class reference of the family; compare by pointer for "exactly this class".
using TVLActionClass = const TVLActionClassInfo*;

// The export's shared rich-text view: every rich text is passed through it just before an export so
// that it refers to the one style sheet the page writes. Supplied by the rich-text services.
class TVLReportRichView
{
public:
    virtual ~TVLReportRichView() = default;
    virtual void Clear() = 0;
    // Inserts the rich text held by the stream, read from its current position, at the view's start.
    virtual void InsertStream(QIODevice& stream) = 0;
    // Writes the view's whole content into the stream, in the rich-text stream format.
    virtual void SaveStream(QIODevice& stream) = 0;
};

// The base of every action: target component name, kind name and own GUID; knows the container whose
// list holds it and leaves that list when it is destroyed.
class TVLAction : public TVEPersistent
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    // DstCmp is the target component's Name ("WebPage" for the page, "General Actions" for the kinds
    // without a target); the action gets a new GUID. Container is only recorded here: the container
    // appends the action itself.
    TVLAction(TVLActionContainer* container, const QString& dstCmp);
    ~TVLAction() override;

    // From any action: DstCmp, Event and Name (never ID nor Container); from anything else the
    // persistent base refuses.
    void Assign(const TVEPersistent& source) override;
    // Readies the action for export with the page's shared rich view; only the Text kind needs it.
    virtual void PrepareContent(TVLReportRichView* richView);
    // Adds the action's statements, one AddLine each, inside the event function being written.
    virtual void WriteScript(TScriptGenerator& generator, const QString& basePath) = 0;
    // Adds the helper functions that the statements call.
    virtual void AddRequiredFunctions(TVLRequiredFunctions& functions) const = 0;
    // One element named by the class, its published properties as attributes, under Parent.
    virtual void SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode);
    // Reads the published properties from Element (through their setters).
    virtual void LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot);
    // Draws the action's row in the action editor's list: a small square, the bold title
    // Name - DstCmp and, in grey below it, DetailLine().
    virtual void PaintItem(QPainter& canvas, const QRect& rect);
    // The row's second line showing the parameters; empty for kinds and containers that have none.
    virtual QString DetailLine() const;
    // False for the kinds that act on the page as a whole (GoTo, HistoryBack, HistoryForward,
    // Message): their statements do not depend on a component being there.
    virtual bool HasTarget() const { return true; }

    const QString& DstCmp() const { return m_DstCmp; }
    void SetDstCmp(const QString& value) { m_DstCmp = value; }
    const QString& Event() const { return m_Event; }
    void SetEvent(const QString& value) { m_Event = value; }
    const QString& Name() const { return m_Name; }
    const QString& ID() const { return m_ID; }
    // Keeps the index of the list that holds the action in step.
    void SetID(const QString& value);
    TVLActionContainer* Container() const { return m_Container; }

protected:
    void SetName(const QString& value) { m_Name = value; }

private:
    friend class TVLActionContainer;
    friend class TVLActionList;

    QString m_Event;
    QString m_DstCmp;
    QString m_Name;
    QString m_ID;
    TVLActionContainer* m_Container = nullptr;
    // Given by the list that holds the action (its order of joining).
    quint64 m_ListStamp = 0;
};

// An owning list of actions with an index by ID (a page's export finds every referenced action by
// ID): removing an item destroys it, extracting hands it over.
class TVLActionList
{
public:
    TVLActionList() = default;
    TVLActionList(const TVLActionList&) = delete;
    TVLActionList& operator=(const TVLActionList&) = delete;
    ~TVLActionList();

    int Count() const { return int(m_Items.size()); }
    TVLAction* GetItem(int index) const;
    TVLAction* Add(std::unique_ptr<TVLAction> action);
    int IndexOf(const TVLAction* action) const;
    // Takes the action out without destroying it; empty when it is not in the list.
    std::unique_ptr<TVLAction> Extract(TVLAction* action);
    // Takes the action out and destroys it; nothing when it is not in the list.
    void Remove(TVLAction* action);
    // The first action whose ID equals ID exactly, or nullptr.
    TVLAction* FindByID(const QString& id) const;
    void DeleteByID(const QString& id);
    // Destroys every action, last first.
    void Clear();
    // Room for Count actions in the list and its index.
    void Reserve(int count);
    // Keeps every action of ID (all of them when several share it) from the next RemoveUnkept.
    void Keep(const QString& id);
    // Destroys every action that Keep did not name since the last call, the others keeping their
    // order; returns how many went.
    int RemoveUnkept();

private:
    friend class TVLAction;

    // Moves a listed action from OldID to its current ID in the index; nothing for another action.
    void IDChanged(TVLAction* action, const QString& oldID);
    bool IsListed(const TVLAction* action) const;
    // The index's key for ID: its hash, seeded for the run, so that a file cannot choose IDs
    // that meet.
    static size_t IDKey(const QString& id);
    // Whether Same, the actions of one key in list order, holds Action; many may share an ID in a
    // received file.
    static bool Holds(const QVarLengthArray<TVLAction*, 1>& same, const TVLAction* action);
    // The action's index by a scan of the items, without asking the index.
    int Position(const TVLAction* action) const;
    void Unindex(const TVLAction* action);

    std::vector<std::unique_ptr<TVLAction>> m_Items;
    // The actions of each ID's key in list order; more than one when a file held the same ID twice
    // (or, hardly ever, two IDs have one key: a search compares the IDs). Keyed by number, so that
    // emptying it reads no ID's text.
    using TIndex = QHash<size_t, QVarLengthArray<TVLAction*, 1>>;
    TIndex m_ByID;
    // Stamps the actions in the order they join the list; since the list only appends, comparing
    // stamps compares list positions without a scan.
    quint64 m_NextStamp = 0;
    // What Keep named since the last RemoveUnkept.
    std::unordered_set<const TVLAction*> m_Kept;
};

// An action that owns a list of actions: the page's library and the clipboard's container. Its own
// script is empty; its XML element holds one element per action.
class TVLActionContainer : public TVLAction
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    TVLActionContainer(TVLActionContainer* container, const QString& dstCmp);
    ~TVLActionContainer() override;

    // From another container: every action is replaced by a copy (new IDs) of the source's actions
    // of the catalogued kinds, in order; then the common fields.
    void Assign(const TVEPersistent& source) override;
    void PrepareContent(TVLReportRichView* richView) override;
    void WriteScript(TScriptGenerator& generator, const QString& basePath) override;
    // The union of the needs of every action held, used or not.
    void AddRequiredFunctions(TVLRequiredFunctions& functions) const override;
    void SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode) override;
    // Own properties first (the stored ID replaces the current one), then one new action per child
    // element named by a catalogued kind, appended after the actions already held.
    void LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot) override;

    TVLActionList& Actions() { return *m_Actions; }
    const TVLActionList& Actions() const { return *m_Actions; }

    // A new action of the class, made for this container with that target, appended and returned.
    TVLAction* AddAction(TVLActionClass actionClass, const QString& dstCmp);
    template <typename T>
    T* AddAction(const QString& dstCmp)
    {
        return static_cast<T*>(AddAction(&T::StaticClassInfo(), dstCmp));
    }
    // Moves the action from the container that holds it into this one; an action without a container
    // is left alone. Returns the action.
    TVLAction* AdoptAction(TVLAction* action);
    void RemoveAction(TVLAction* action);
    TVLAction* FindAction(const QString& id) const;
    void DeleteAction(const QString& id);
    // Deletes the actions that OldRefs' direct references name and NewRefs no longer contains.
    void PurgeRemovedActions(const TVLActionIDContainer& newRefs, const TVLActionIDContainer& oldRefs);
    // Deletes every action that no reference in Refs (nested containers included) names.
    void PurgeUnusedActions(const TVLActionIDList& refs);
    // SaveToXML with only the actions a reference in Refs names: the purge of unused actions
    // applied to the written copy, the container itself left as it is.
    void SaveReferencedToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 mode,
                             const TVLActionIDList& refs);

private:
    // LoadFromXML in parts: the actions are all read, before any joins the list (sized once).
    static std::vector<std::unique_ptr<TVLAction>> ReadActions(const TVLXMLDocument& document, TVLXMLElement element,
                                                               bool readRoot);
    void LoadOwnFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot);
    void AppendActions(std::vector<std::unique_ptr<TVLAction>> actions);

    std::unique_ptr<TVLActionList> m_Actions;
};
