#pragma once

// The document an editor control shows and edits: the root of the component tree, the ID index
// over it, the fresh names of a run of additions, the z-order writes held back while the history
// is replayed, and the extent of the root's children. A plain object, no widget: tests and
// benchmarks make one on its own.

#include "VEComponentBase.h"
#include "VEMath.h"
#include "VEScopeGuard.h"
#include "VEUtils.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TVEIDIndex;
class TVEZOrderBatch;

// The edits the components of a document make to its tree themselves (a live component assigned
// from a copy deletes its children and adds copies of the copy's; a checked radio button unchecks
// the other of its group). The editor control that shows the document carries them out, keeping
// its selection, its undo history and its host in step; a document no editor shows has none, and
// its components make no such edits.
class TVEDocumentEditing
{
public:
    // A new component of the class as the topmost child of Parent (the root when Parent is no
    // container), named, at Position with the class's default size, announced to the host.
    virtual TVEComponent& AddComponentAt(TVEComponent& parent, TVEComponentClass componentClass,
                                         const TPoint& position, bool recordUndo) = 0;
    // A new component of the class as the topmost child of Parent, recorded nowhere and not named:
    // Prepare makes it what it is to be (a copy's identity and contents) before the host hears of it.
    virtual TVEComponent& AddPreparedComponent(TVEComponent& parent, TVEComponentClass componentClass,
                                               const std::function<void(TVEComponent&)>& prepare) = 0;
    // Deletes a component of the tree other than the root, with its subtree.
    virtual void DeleteComponent(TVEComponent& component, bool recordUndo) = 0;
    // A change a component's setter made to another component, recorded with the change that
    // caused it when that one is recorded.
    virtual void ImpliedChange(const TVEComponent& component, const QString& propName, const QVariant& oldValue,
                               const QVariant& newValue) = 0;

protected:
    ~TVEDocumentEditing() = default;
};

class TVEDocument
{
public:
    TVEDocument();
    TVEDocument(const TVEDocument&) = delete;
    TVEDocument& operator=(const TVEDocument&) = delete;
    ~TVEDocument();

    // ---- the tree

    TVEComponent* Root() const { return m_Root.get(); }
    // Takes a parentless component as the root, 2147483647 wide and high; the old root goes with
    // its subtree (nullptr: the document is left without one).
    void SetRoot(std::unique_ptr<TVEComponent> root);
    // Hands the root over with its subtree and leaves the document without one.
    std::unique_ptr<TVEComponent> TakeRoot();

    // The editor control showing the document, which carries out its components' own edits; nullptr
    // for a document on its own.
    TVEDocumentEditing* Editing() const { return m_Editing; }
    void SetEditing(TVEDocumentEditing* editing) { m_Editing = editing; }

    // ---- lookups by ID

    // The component of the tree with exactly this ID (the root's own included), or nullptr.
    TVEComponent* Find(const QString& id);
    // Tells the index of a component just added to the tree or given another ID.
    void Filed(TVEComponent& component);
    // Destroys a childless component of the tree, or takes it out whole, keeping the index valid.
    void DestroyLeaf(TVEComponent& component);
    std::unique_ptr<TVEComponent> TakeLeaf(TVEComponent& component);
    // Walks of the tree the index has made so far (a lookup after a change the document was not
    // told of walks it again).
    quint64 IndexRebuilds() const;

    // ---- names

    // While set, the components named through MakeUniqueName take their fresh names from it (a
    // page being read adds thousands in a row); the caller keeps it alive and clears it again.
    TVEFreshNames* FreshNames() const { return m_FreshNames; }
    void SetFreshNames(TVEFreshNames* names) { m_FreshNames = names; }
    void MakeUniqueName(TVEComponent& component);

    // ---- z-order held back during a replay of the history or a paste
    //
    // While DeferZOrders is open (an undo, a redo, a paste), restored components (and pasted ones
    // with their stored places) wait on top of their siblings and z-order writes wait with the
    // others to the same parent's children; Settle puts them all in place in one pass over each
    // parent instead of one shift each (thousands restored, pasted or sent to the back through one
    // container). Settle runs when the outermost scope closes and before anything that reads or
    // changes an order: the document's own changes to the tree and the editor's commands call it;
    // an order read in between is the one before the writes.

    [[nodiscard]] auto DeferZOrders()
    {
        ++m_Deferring;
        return MakeScopeGuard([this] {
            if (--m_Deferring == 0)
                Settle();
        });
    }
    bool Deferring() const { return m_Deferring > 0; }
    // A component just put on top of its siblings (put back, or read with its stored place) takes
    // z-order index ZOrder among them: now, or at Settle.
    void PlaceRestored(TVEComponent& component, int zOrder);
    // As SetZOrder, or held back until Settle while deferring.
    void WriteZOrder(TVEComponent& component, int value);
    // Puts what waits in place; true when anything waited.
    bool Settle();
    // Applies the z-order writes alone, leaving restored components waiting on top: what the
    // editor's host reads when it hears of a change during a replay is the order the steps have
    // written so far. True when any write waited.
    bool ApplyZOrderWrites();
    bool ZOrdersWaiting() const { return !m_Batches.empty() || !m_WaitingPlaces.empty(); }

    // ---- extent

    // The right-most and bottom-most edges of the root's direct children, never below 0; measured
    // again only when a child of the root came, left or changed its bounds since.
    TPoint Size();

private:
    std::unique_ptr<TVEComponent> m_Root;
    std::unique_ptr<TVEIDIndex> m_IDIndex;
    TVEDocumentEditing* m_Editing = nullptr;
    TVEFreshNames* m_FreshNames = nullptr;
    int m_Deferring = 0;
    // Restored components waiting for their z-order place.
    struct TWaitingPlace
    {
        TVEComponent* Parent;
        TVEComponent* Component;
        int ZOrder;
        int SiblingsBefore;
    };
    std::vector<TWaitingPlace> m_WaitingPlaces;
    std::unordered_map<TVEComponent*, std::unique_ptr<TVEZOrderBatch>> m_Batches;
    TPoint m_Size;
    bool m_SizeKnown = false;
};
