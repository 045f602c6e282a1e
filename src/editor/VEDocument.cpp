// The document an editor control shows and edits: the component tree's root, its ID index, its extent.

#include "VEDocument.h"

#include "VEAssert.h"
#include "VEIDIndex.h"
#include "VEZOrderBatch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

TVEDocument::TVEDocument() : m_IDIndex(std::make_unique<TVEIDIndex>())
{
}

TVEDocument::~TVEDocument()
{
    // The tree asks for no waiting z-order on its way.
    m_Batches.clear();
    m_WaitingPlaces.clear();
    SetRoot(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The tree

void TVEDocument::SetRoot(std::unique_ptr<TVEComponent> root)
{
    VE_ASSERT(!root || root->IsRoot(), "The root container cannot have a parent");
    m_Batches.clear();
    m_WaitingPlaces.clear();
    m_IDIndex->Invalidate();
    m_SizeKnown = false;
    if (m_Root)
        m_Root->m_Document = nullptr;
    m_Root = std::move(root);
    if (!m_Root)
        return;
    m_Root->m_Document = this;
    m_Root->SetWidth(std::numeric_limits<int>::max());
    m_Root->SetHeight(std::numeric_limits<int>::max());
}

std::unique_ptr<TVEComponent> TVEDocument::TakeRoot()
{
    Settle();
    m_IDIndex->Invalidate();
    m_SizeKnown = false;
    if (m_Root)
        m_Root->m_Document = nullptr;
    return std::move(m_Root);
}

// ---------------------------------------------------------------------------------------------
// Lookups by ID

TVEComponent* TVEDocument::Find(const QString& id)
{
    return m_IDIndex->Find(m_Root.get(), id);
}

void TVEDocument::Filed(TVEComponent& component)
{
    m_IDIndex->Insert(component);
}

void TVEDocument::DestroyLeaf(TVEComponent& component)
{
    TVEComponent* parent = component.Parent();
    VE_ASSERT(parent != nullptr, "Internal Error: top-most container can't be deleted.");
    m_IDIndex->Destroying(component, [&] { parent->RemoveChild(&component); });
}

std::unique_ptr<TVEComponent> TVEDocument::TakeLeaf(TVEComponent& component)
{
    VE_ASSERT(component.Parent() != nullptr && component.Children().IsEmpty(), "Only a leaf of the tree is taken out");
    TVEComponent* parent = component.Parent();
    std::unique_ptr<TVEComponent> owned;
    m_IDIndex->Destroying(component, [&] { owned = parent->TakeChild(component); });
    return owned;
}

quint64 TVEDocument::IndexRebuilds() const
{
    return m_IDIndex->Rebuilds();
}

// ---------------------------------------------------------------------------------------------
// Names

void TVEDocument::MakeUniqueName(TVEComponent& component)
{
    if (m_FreshNames)
        m_FreshNames->MakeUniqueName(component);
    else
        component.MakeUniqueName();
}

// ---------------------------------------------------------------------------------------------
// Z-order held back during a replay

namespace {

// Slots 0 .. N-1, each free or taken; finds the k-th free one in logarithmic time.
class TFreeSlots
{
public:
    explicit TFreeSlots(int count) : m_Tree(size_t(count) + 1, 0)
    {
        for (int i = 1; i <= count; ++i) {
            m_Tree[size_t(i)] += 1;
            const int up = i + (i & -i);
            if (up <= count)
                m_Tree[size_t(up)] += m_Tree[size_t(i)];
        }
        m_Top = 1;
        while (m_Top * 2 <= count)
            m_Top *= 2;
    }

    // Takes the free slot with K free slots before it (0-based) and returns its index.
    int TakeNth(int k)
    {
        int position = 0;
        for (int step = m_Top; step > 0; step /= 2) {
            const int next = position + step;
            if (next < int(m_Tree.size()) && m_Tree[size_t(next)] <= k) {
                position = next;
                k -= m_Tree[size_t(next)];
            }
        }
        // Position is the last slot (1-based) with at most K free at or before it; the next is ours.
        for (int i = position + 1; i < int(m_Tree.size()); i += i & -i)
            m_Tree[size_t(i)] -= 1;
        return position;
    }

private:
    std::vector<int> m_Tree;
    int m_Top = 1;
};

} // namespace

void TVEDocument::PlaceRestored(TVEComponent& component, int zOrder)
{
    const int siblingsBefore = component.Parent()->Children().Count() - 1;
    if (Deferring())
        m_WaitingPlaces.push_back({component.Parent(), &component, zOrder, siblingsBefore});
    // Added on top: only a lower index moves it.
    else if (zOrder < siblingsBefore)
        component.SetZOrder(zOrder);
}

void TVEDocument::WriteZOrder(TVEComponent& component, int value)
{
    TVEComponent* parent = component.Parent();
    if (!Deferring() || !parent) {
        component.SetZOrder(value);
        return;
    }
    // Restorations waiting before this write take their places first.
    if (!m_WaitingPlaces.empty())
        Settle();
    std::unique_ptr<TVEZOrderBatch>& batch = m_Batches[parent];
    if (!batch) {
        std::vector<TVEComponent*> children;
        children.reserve(size_t(parent->Children().Count()));
        for (TVEComponent* child : parent->Children())
            children.push_back(child);
        batch = std::make_unique<TVEZOrderBatch>(children);
    }
    batch->Move(&component, value);
}

bool TVEDocument::ApplyZOrderWrites()
{
    if (m_Batches.empty())
        return false;
    auto batches = std::move(m_Batches);
    m_Batches.clear();
    for (auto& [parent, batch] : batches) {
        std::vector<TVEComponent*> order = batch->Order();
        const TVEComponentList& children = parent->Children();
        if (int(order.size()) != children.Count()) {
            // Children added since the writes keep their places after the others.
            const QSet<const TVEComponent*> known(order.begin(), order.end());
            for (TVEComponent* child : children)
                if (!known.contains(child))
                    order.push_back(child);
        }
        parent->ArrangeChildren(order);
    }
    return true;
}

bool TVEDocument::Settle()
{
    const bool flushed = ApplyZOrderWrites();
    if (m_WaitingPlaces.empty())
        return flushed;
    std::vector<TWaitingPlace> waiting;
    waiting.swap(m_WaitingPlaces);
    // Each parent's restorations in their order.
    std::vector<TVEComponent*> parents;
    QHash<TVEComponent*, std::vector<const TWaitingPlace*>> byParent;
    for (const TWaitingPlace& place : waiting) {
        auto& list = byParent[place.Parent];
        if (list.empty())
            parents.push_back(place.Parent);
        list.push_back(&place);
    }
    for (TVEComponent* parent : parents) {
        const std::vector<const TWaitingPlace*>& places = byParent[parent];
        // Each one asked for the top as it was when it came back (the children of a container put
        // back whole, in their order): each sits where it came, and the order is already right.
        if (std::all_of(places.begin(), places.end(), [](const TWaitingPlace* place) {
                return place->ZOrder >= place->SiblingsBefore;
            }))
            continue;
        const TVEComponentList& children = parent->Children();
        const int count = children.Count();
        // Restoring R components one after the other, each inserted at its index among the
        // siblings it had then, ends as this: the last one sits at its index, the one before it at
        // its index among the slots the later ones left, and so on; the others keep their order.
        std::vector<TVEComponent*> order(size_t(count), nullptr);
        QSet<const TVEComponent*> restored;
        TFreeSlots free(count);
        for (auto it = places.rbegin(); it != places.rend(); ++it) {
            const TWaitingPlace& place = **it;
            const int index = std::clamp(place.ZOrder, 0, place.SiblingsBefore);
            order[size_t(free.TakeNth(index))] = place.Component;
            restored.insert(place.Component);
        }
        size_t slot = 0;
        for (TVEComponent* child : children) {
            if (restored.contains(child))
                continue;
            while (order[slot])
                ++slot;
            order[slot] = child;
        }
        parent->ArrangeChildren(order);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Extent

TPoint TVEDocument::Size()
{
    if (!m_Root)
        return {0, 0};
    // Taken whether or not the size is known, so that a change from now on is seen.
    const bool moved = m_Root->TakeChildrenMoved();
    if (moved || !m_SizeKnown) {
        qint64 x = 0;
        qint64 y = 0;
        for (const TVEComponent* c : m_Root->Children()) {
            x = std::max(x, qint64(c->Left()) + c->Width());
            y = std::max(y, qint64(c->Top()) + c->Height());
        }
        m_Size = {VEClampToInt32(x), VEClampToInt32(y)};
        m_SizeKnown = true;
    }
    return m_Size;
}
