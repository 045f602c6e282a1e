// The component tree: TVEComponent, the base of everything on the design surface, its list and class.

#include "VEComponentBase.h"

#include "VEAssert.h"
#include "VEDocument.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <vector>

const std::array<QString, 4>& TVEComponentClassInfo::PlaceNames()
{
    // Built once, on the first call. Index 0 is Left, 1 Top, 2 Width and 3 Height, and
    // PlaceProperties keeps the same order.
    static const std::array<QString, 4> names = {QStringLiteral("Left"), QStringLiteral("Top"),
                                                 QStringLiteral("Width"), QStringLiteral("Height")};
    return names;
}

const std::array<const TrtPropInfo*, 4>& TVEComponentClassInfo::PlaceProperties() const
{
    // The lookup runs once per class info, on the first call from any thread. Later calls return
    // the cached array without searching. Each slot holds what FindProperty gives for the name at
    // the same index of PlaceNames.
    std::call_once(m_PlacesFound, [this] {
        for (size_t i = 0; i < m_PlaceProperties.size(); ++i)
            m_PlaceProperties[i] = FindProperty(PlaceNames()[i]);
    });
    return m_PlaceProperties;
}

namespace {

// Every clamp of the tree tests the minimum first, so a maximum below the minimum wins.
qint64 ClampValue(qint64 value, qint64 minimum, qint64 maximum)
{
    // With minimum 0 and maximum -3, a value of 5 gives -3 and a value of -1 gives 0.
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVEComponentList

void TVEComponentList::TDeleter::operator()(TVEComponent* component) const
{
    // Each entry carries its own flag. Erasing an entry of a non-owning list, or destroying that
    // list, leaves the component alive.
    if (m_Owns)
        delete component;
}

TVEComponentList::TVEComponentList(bool ownsObjects) : m_OwnsObjects(ownsObjects)
{
}

TVEComponentList::~TVEComponentList()
{
    Clear();
}

TVEComponent* TVEComponentList::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Component list index out of range");
    // Below the first hole, positions are the same with or without holes, so only an index at or
    // above it needs the empty entries removed first.
    if (m_Holes > 0 && index >= m_FirstHole)
        Compact();
    return m_Items[size_t(index)].get();
}

void TVEComponentList::Compact() const
{
    // Holes exist only in owning lists, and m_FirstHole is always the lowest one. Entries below it
    // keep their places, and entries from it up shift down, so the numbered prefix can reach no
    // further than m_FirstHole.
    if (m_Holes == 0)
        return;
    const auto first = m_Items.begin() + m_FirstHole;
    m_Items.erase(std::remove_if(first, m_Items.end(), [](const TItem& item) { return !item; }), m_Items.end());
    m_Holes = 0;
    m_IndexedUpTo = std::min(m_IndexedUpTo, m_FirstHole);
}

int TVEComponentList::Add(std::unique_ptr<TVEComponent> component)
{
    // Insert compacts first, so the new item's index is its real position in m_Items.
    Insert(Count(), std::move(component));
    return Count() - 1;
}

int TVEComponentList::Add(TVEComponent* component)
{
    Insert(Count(), component);
    return Count() - 1;
}

void TVEComponentList::Insert(int index, std::unique_ptr<TVEComponent> component)
{
    VE_ASSERT(m_OwnsObjects, "A list that does not own its components takes them by pointer");
    VE_ASSERT(component != nullptr, "A component list cannot hold an empty entry");
    VE_ASSERT(index >= 0 && index <= Count(), "Component list index out of range");
    Compact();
    TVEComponent* raw = component.release();
    // The owning deleter makes the list delete the component when its entry is erased or the list
    // is cleared.
    m_Items.insert(m_Items.begin() + index, TItem(raw, TDeleter{true}));
    // The new entry's own index is right at once. The entries after it are stale, so the numbered
    // prefix shrinks: with 10 entries all numbered, an insert at 3 leaves 3 numbered, while an
    // append at 10 leaves all 11.
    raw->m_ListIndex = index;
    // Those after it moved up by one; an append keeps every index.
    if (m_IndexedUpTo >= index)
        m_IndexedUpTo = index == Count() - 1 ? Count() : index;
}

void TVEComponentList::Insert(int index, TVEComponent* component)
{
    VE_ASSERT(!m_OwnsObjects, "An owning component list takes its components through unique_ptr");
    VE_ASSERT(component != nullptr, "A component list cannot hold an empty entry");
    VE_ASSERT(index >= 0 && index <= Count(), "Component list index out of range");
    // A non-owning list never reads m_ListIndex, because IndexOf searches it linearly, and it
    // never holds holes. So no compaction or numbering is needed.
    m_Items.insert(m_Items.begin() + index, TItem(component, TDeleter{false}));
}

std::unique_ptr<TVEComponent> TVEComponentList::Extract(TVEComponent* component)
{
    const int index = IndexOf(component);
    if (index < 0)
        return nullptr;
    // Far below the top, and below any hole left before, the entry is left empty instead of every
    // one above it moving down: deleting a selection scattered through many siblings from the top
    // down then moves each of them once, not once per deletion below it.
    constexpr int HoleFrom = 64;
    // With 100 entries, extracting index 30 (70 above it) leaves a hole, while index 40 (60 above
    // it) is erased and the rest move.
    if (m_OwnsObjects && int(m_Items.size()) - index > HoleFrom) {
        // release leaves an empty unique_ptr in the slot, and that empty slot is the hole.
        TVEComponent* raw = m_Items[size_t(index)].release();
        ++m_Holes;
        // IndexOf compacts before returning any index at or above m_FirstHole. So a hole made
        // while others exist always lies below them, and m_FirstHole stays the lowest.
        m_FirstHole = index;
        m_IndexedUpTo = std::min(m_IndexedUpTo, index);
        raw->m_ListIndex = -1;
        return std::unique_ptr<TVEComponent>(raw);
    }
    // A non-owning list only detaches the entry. It returns null even when the component was
    // found, because it never owned it.
    Compact();
    TItem item = std::move(m_Items[size_t(index)]);
    m_Items.erase(m_Items.begin() + index);
    m_IndexedUpTo = std::min(m_IndexedUpTo, index);
    TVEComponent* raw = item.release();
    if (!m_OwnsObjects)
        return nullptr;
    raw->m_ListIndex = -1;
    return std::unique_ptr<TVEComponent>(raw);
}

void TVEComponentList::Remove(TVEComponent* component)
{
    const int index = IndexOf(component);
    if (index >= 0)
        Delete(index);
}

void TVEComponentList::Delete(int index)
{
    VE_ASSERT(index >= 0 && index < Count(), "Component list index out of range");
    Compact();
    // Out of the list first, so that the list is consistent while the component is destroyed.
    TItem item = std::move(m_Items[size_t(index)]);
    m_Items.erase(m_Items.begin() + index);
    m_IndexedUpTo = std::min(m_IndexedUpTo, index);
    // The entry is still alive here. Its deleter runs when item leaves scope, after this line.
    if (m_OwnsObjects && item)
        item->m_ListIndex = -1;
}

void TVEComponentList::Clear()
{
    // Swapping first empties the list before any component is destroyed, so anything that reaches
    // it during a destructor sees no entries. The components are then destroyed from the last one
    // back.
    std::vector<TItem> items;
    items.swap(m_Items);
    m_IndexedUpTo = 0;
    m_Holes = 0;
    while (!items.empty())
        items.pop_back();
}

void TVEComponentList::Move(int from, int to)
{
    VE_ASSERT(from >= 0 && from < Count() && to >= 0 && to < Count(), "Component list index out of range");
    if (from == to)
        return;
    Compact();
    // Forward moves shift the ones between down, backward moves shift them up. [a,b,c,d] with 1→3
    // becomes [a,c,d,b]; with 3→1 it becomes [a,d,b,c].
    if (from < to)
        std::rotate(m_Items.begin() + from, m_Items.begin() + from + 1, m_Items.begin() + to + 1);
    else if (from > to)
        std::rotate(m_Items.begin() + to, m_Items.begin() + from, m_Items.begin() + from + 1);
    // Every entry between from and to changed place, so the numbered prefix ends at the lower of
    // the two.
    m_IndexedUpTo = std::min(m_IndexedUpTo, std::min(from, to));
    // The moved item is the one asked for next (its new z-order is read back); the ones it
    // passed are numbered when one of them is asked for.
    if (m_OwnsObjects)
        m_Items[size_t(to)]->m_ListIndex = to;
}

void TVEComponentList::Arrange(const std::vector<TVEComponent*>& order)
{
    VE_ASSERT(int(order.size()) == Count(), "An arrangement must hold every item once");
    Compact();
    // Every index is known before the items move out.
    if (m_OwnsObjects && m_IndexedUpTo < Count())
        NumberFrom(m_IndexedUpTo);
    std::vector<TItem> arranged;
    arranged.reserve(order.size());
    for (TVEComponent* c : order) {
        const int index = IndexOf(c);
        // A duplicate in order finds its entry already moved out (empty) and fails the assertion,
        // as does a component not in the list.
        VE_ASSERT(index >= 0 && m_Items[size_t(index)], "An arrangement must hold every item once");
        arranged.push_back(std::move(m_Items[size_t(index)]));
    }
    m_Items.swap(arranged);
    m_IndexedUpTo = 0;
    // Every entry changed place, so all of them are renumbered.
    if (m_OwnsObjects)
        NumberFrom(0);
}

void TVEComponentList::NumberFrom(int index) const
{
    // Numbers every entry from Index to the end and marks the whole list as numbered. Each entry
    // must be non-empty here.
    for (int i = index; i < Count(); ++i)
        m_Items[size_t(i)]->m_ListIndex = i;
    m_IndexedUpTo = Count();
}

int TVEComponentList::IndexOf(const TVEComponent* component) const
{
    if (m_OwnsObjects && component) {
        // An owning list trusts the component's own index when the entry at that index is this
        // component.
        const int hint = component->m_ListIndex;
        const auto holds = [this, component](int i) {
            return i >= 0 && i < int(m_Items.size()) && m_Items[size_t(i)].get() == component;
        };
        // Below the holes an entry's place is its index; above them it is not yet.
        if (holds(hint) && (m_Holes == 0 || hint < m_FirstHole))
            return hint;
        // When everything is already numbered and the hint failed, the component is not in this
        // list, so it returns -1 without searching.
        Compact();
        if (m_IndexedUpTo < Count()) {
            NumberFrom(m_IndexedUpTo);
            if (holds(component->m_ListIndex))
                return component->m_ListIndex;
        }
        return -1;
    }
    // From the top: what was added last (a paste, the steps an undo takes back) is met first.
    for (size_t i = m_Items.size(); i-- > 0;) {
        if (m_Items[i].get() == component)
            return int(i);
    }
    return -1;
}

TVEComponent* TVEComponentList::FindByName(const QString& name) const
{
    // Compaction first, so every entry dereferenced below is non-empty. Names are compared exactly
    // with ==, and the lowest matching entry is returned.
    Compact();
    for (const TItem& item : m_Items) {
        if (item->Name() == name)
            return item.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TVEComponent

const TVEComponentClassInfo& TVEComponent::StaticClassInfo()
{
    // Built once on first use. ZOrder has no field: it reads GetZOrder and writes SetZOrder. Width
    // and Height have no default.
    static const TVEComponentClassInfo info(TrtClassBuilder<TVEComponent, TVEPersistent>("TVEComponent")
        .Property("ID", &TVEComponent::m_ID, &TVEComponent::SetIDChecked)
        .Property("Name", &TVEComponent::m_Name, &TVEComponent::SetName)
        .Property("Visible", &TVEComponent::m_Visible).Default(true)
        .Property("Width", &TVEComponent::m_Width, &TVEComponent::SetWidth)
        .Property("Height", &TVEComponent::m_Height, &TVEComponent::SetHeight)
        .Property("Left", &TVEComponent::m_Left, &TVEComponent::SetLeft).Default(0)
        .Property("Top", &TVEComponent::m_Top, &TVEComponent::SetTop).Default(0)
        .Property("ZOrder", &TVEComponent::GetZOrder, &TVEComponent::SetZOrder));
    return info;
}

// Every new component gets a fresh ID from NewGUIDString.
TVEComponent::TVEComponent(TVEDocument* document) : m_OwnerDocument(document), m_ID(NewGUIDString())
{
}

TVEComponent::~TVEComponent()
{
    // The children go while this component is still whole.
    ClearChildren();
    // A component that TakeChild took out was counted then. AddChild clears the flag, so one that
    // is added again is counted once more when destroyed.
    if (!m_TakenOut)
        ++s_DestroyedCount;
}

QString TVEComponent::GetTypeName()
{
    return QStringLiteral("base component");
}

int TVEComponent::GetDefaultWidth()
{
    return 80;
}

int TVEComponent::GetDefaultHeight()
{
    return 50;
}

void TVEComponent::Assign(const TVEPersistent& source)
{
    // When VEAssignSource gives no component view of the source, the base class handles the
    // assignment.
    const auto* other = VEAssignSource(source, *this);
    if (!other) {
        TVEPersistent::Assign(source);
        return;
    }
    VEAssignShared(m_ID, other->m_ID);
    VEAssignShared(m_Name, other->m_Name);
    m_Visible = other->m_Visible;
    // The bounds bypass the setters, so the copy is not clamped to this component's parent.
    WriteBounds(other->m_Left, other->m_Top, other->m_Width, other->m_Height);
}

void TVEComponent::WriteBounds(int left, int top, int width, int height)
{
    // Every bounds change goes through here, so the parent learns that a child moved. No values
    // are checked.
    if (m_Parent)
        m_Parent->m_ChildrenMoved = true;
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
}

bool TVEComponent::HasConstrainingParent() const
{
    // Children of the root are never constrained.
    return m_Parent && !m_Parent->IsRoot();
}

TVERect TVEComponent::GetChildrenBounds() const
{
    TVERect result;
    for (const TVEComponent* child : m_Children) {
        const TVERect b = child->GetBoundsRect();
        // Children with empty bounds do not widen the union. An empty union is replaced by a
        // default rectangle.
        if (b.IsEmpty())
            continue;
        result.Left = std::min(result.Left, b.Left);
        result.Top = std::min(result.Top, b.Top);
        result.Right = std::max(result.Right, b.Right);
        result.Bottom = std::max(result.Bottom, b.Bottom);
    }
    if (result.IsEmpty())
        result = TVERect();
    return result;
}

TVERect TVEComponent::GetClientArea() const
{
    return GetAbsoluteBounds();
}

TVEComponent* TVEComponent::GetRoot()
{
    TVEComponent* c = this;
    while (c->m_Parent)
        c = c->m_Parent;
    return c;
}

const TVEComponent* TVEComponent::GetRoot() const
{
    const TVEComponent* c = this;
    while (c->m_Parent)
        c = c->m_Parent;
    return c;
}

void TVEComponent::Paint(TVEBitmap& /*buffer*/, const TVERect& /*viewRect*/, int /*x*/, int /*y*/)
{
}

void TVEComponent::SetBounds(const TVERect& r)
{
    const int givenLeft = VEClampToInt32(r.Left);
    const int givenTop = VEClampToInt32(r.Top);
    const int givenWidth = VEClampToInt32(r.Width());
    const int givenHeight = VEClampToInt32(r.Height());
    // Example inside a parent client area of 100×50: left -10, top 40, width 120, height 20
    // becomes width 100 (capped), height 20, left 0 (min(max(-10,0), 100-100)) and top 30 (min(40,
    // 50-20)).
    if (!HasConstrainingParent() || NoConstraints()) {
        WriteBounds(givenLeft, givenTop, givenWidth, givenHeight);
        return;
    }
    const TVERect area = m_Parent->GetClientArea();
    const qint64 w = area.Width();
    const qint64 h = area.Height();
    const qint64 width = std::min<qint64>(givenWidth, w);
    const qint64 height = std::min<qint64>(givenHeight, h);
    const qint64 left = std::min(std::max<qint64>(givenLeft, 0), w - width);
    const qint64 top = std::min(std::max<qint64>(givenTop, 0), h - height);
    WriteBounds(VEClampToInt32(left), VEClampToInt32(top), VEClampToInt32(width), VEClampToInt32(height));
}

void TVEComponent::SetLeft(int value)
{
    if (value == m_Left)
        return;
    int left = value;
    // Left stays within 0 to the client width minus the component's width. With a client width of
    // 200 and a width of 50, a value of 180 becomes 150.
    if (HasConstrainingParent() && !NoConstraints())
        left = VEClampToInt32(ClampValue(value, 0, m_Parent->GetClientArea().AtOrigin().Right - m_Width));
    WriteBounds(left, m_Top, m_Width, m_Height);
}

void TVEComponent::SetTop(int value)
{
    if (value == m_Top)
        return;
    int top = value;
    if (HasConstrainingParent() && !NoConstraints())
        top = VEClampToInt32(ClampValue(value, 0, m_Parent->GetClientArea().AtOrigin().Bottom - m_Height));
    WriteBounds(m_Left, top, m_Width, m_Height);
}

void TVEComponent::SetWidth(int value)
{
    if (value == m_Width)
        return;
    qint64 v = value;
    // The parent's cap is applied first and the children's extent last, so a container never
    // shrinks below its children. For example, with bounds 100 wide and a client area 90 wide, the
    // frame is 10, and children spanning 120 keep the width at least 130.
    if (!NoConstraints()) {
        if (HasConstrainingParent())
            v = ClampValue(v, 0, m_Parent->GetClientArea().Width() - m_Left);
        if (IsContainer()) {
            const qint64 frame = GetBoundsRect().Width() - GetClientArea().Width();
            v = std::max(v, GetChildrenBounds().Width() + frame);
        }
    }
    WriteBounds(m_Left, m_Top, VEClampToInt32(v), m_Height);
}

void TVEComponent::SetHeight(int value)
{
    if (value == m_Height)
        return;
    // Heights follow the same steps as SetWidth: the parent's cap, then the container's children
    // plus its frame.
    qint64 v = value;
    if (!NoConstraints()) {
        if (HasConstrainingParent())
            v = ClampValue(v, 0, m_Parent->GetClientArea().Height() - m_Top);
        if (IsContainer()) {
            const qint64 frame = GetBoundsRect().Height() - GetClientArea().Height();
            v = std::max(v, GetChildrenBounds().Height() + frame);
        }
    }
    WriteBounds(m_Left, m_Top, m_Width, VEClampToInt32(v));
}

void TVEComponent::SetState(TVEComponentStates value)
{
    m_State = value;
}

void TVEComponent::SetZOrder(int value)
{
    // The root has no siblings, so it has no z-order to change.
    if (!m_Parent)
        return;
    // The document's waiting z-orders are settled first, so the siblings' positions are current
    // before one moves.
    SettleOrder();
    TVEComponentList& siblings = m_Parent->ChangeChildren();
    // With 5 siblings, a value of 9 becomes 4 and a value of -2 becomes 0.
    const int target = int(ClampValue(value, 0, siblings.Count() - 1));
    siblings.Move(siblings.IndexOf(this), target);
}

int TVEComponent::GetZOrder() const
{
    // The children list keeps each child's index: a save or copy of every sibling asks each one in
    // turn without a search.
    if (!m_Parent)
        return 0;
    // The root answers 0.
    return m_Parent->m_Children.IndexOf(this);
}

void TVEComponent::SettleOrder()
{
    TVEDocument* document = Document();
    // A component without a document settles nothing.
    if (document && document->ZOrdersWaiting())
        document->Settle();
}

void TVEComponent::GetChildren(TVEComponentList& list, bool recursive)
{
    // Non-root components put themselves first, and the root never appears. Add by pointer asserts
    // that List is non-owning.
    if (m_Parent)
        list.Add(this);
    for (TVEComponent* child : m_Children) {
        // A recursive call adds each child itself before its own children, so the list is in
        // pre-order.
        if (recursive)
            child->GetChildren(list, true);
        else
            list.Add(child);
    }
}

TVEComponent* TVEComponent::ComponentAt(qint64 x, qint64 y)
{
    // Children are searched from the last in the list, which is the top of the z-order, so the
    // topmost, deepest hit wins before this component is tested.
    for (int i = m_Children.Count() - 1; i >= 0; --i) {
        if (TVEComponent* hit = m_Children[i]->ComponentAt(x, y))
            return hit;
    }
    return GetAbsoluteBounds().Contains(x, y) ? this : nullptr;
}

TVEComponent* TVEComponent::ContainerAt(qint64 x, qint64 y)
{
    for (int i = m_Children.Count() - 1; i >= 0; --i) {
        if (TVEComponent* hit = m_Children[i]->ContainerAt(x, y))
            return hit;
    }
    // A leaf is never a container, so only components with children, or the root, can be returned.
    return IsContainer() && GetAbsoluteBounds().Contains(x, y) ? this : nullptr;
}

TVEComponent* TVEComponent::FindByID(const QString& id)
{
    for (TVEComponent* child : m_Children) {
        // Descendants are searched before this component. IDs are compared exactly.
        if (TVEComponent* found = child->FindByID(id))
            return found;
    }
    return m_ID == id ? this : nullptr;
}

TVEComponent* TVEComponent::FindByName(const QString& name)
{
    for (TVEComponent* child : m_Children) {
        if (TVEComponent* found = child->FindByName(name))
            return found;
    }
    // Unlike the list's FindByName, names are compared with VESameName.
    return VESameName(m_Name, name) ? this : nullptr;
}

void TVEComponent::CollectComponents(TVEComponentClass componentClass, TVEComponentList& list)
{
    // A null class collects every non-root component. Otherwise the class must be exactly equal,
    // so components of derived classes are not collected.
    if (!IsRoot() && (!componentClass || &ClassType() == componentClass))
        list.Add(this);
    for (TVEComponent* child : m_Children)
        child->CollectComponents(componentClass, list);
}

bool TVEComponent::IsContainer() const
{
    // A component becomes a container once it has children, and the root always is one.
    return !m_Children.IsEmpty() || IsRoot();
}

void TVEComponent::PaintTree(TVEBitmap& buffer, const TVERect& parentArea, const TVERect& viewRect)
{
    // Buffer coordinates: for example, a parent area at 100, a left of 20 and a view starting at
    // 50 give x = 70.
    const qint64 x = parentArea.Left + m_Left - viewRect.Left;
    const qint64 y = parentArea.Top + m_Top - viewRect.Top;
    Paint(buffer, viewRect, VEClampToInt32(x), VEClampToInt32(y));
    if (m_Children.IsEmpty())
        return;
    const TVERect clientArea = GetClientArea();
    for (TVEComponent* child : m_Children) {
        // Children whose absolute bounds miss the view are skipped along with their whole subtree.
        if (VEIntersects(child->GetAbsoluteBounds(), viewRect))
            child->PaintTree(buffer, clientArea, viewRect);
    }
}

TVEComponent& TVEComponent::AddChild(std::unique_ptr<TVEComponent> component)
{
    VE_ASSERT(component != nullptr, "An empty component cannot be added");
    VE_ASSERT(component->m_Parent == nullptr, "A component that has a parent is moved, not added");
    // The reference is taken before the pointer is moved into the list. The child becomes the
    // topmost sibling.
    TVEComponent& child = *component;
    ChangeChildren().Add(std::move(component));
    child.m_Parent = this;
    child.m_TakenOut = false;
    return child;
}

void TVEComponent::AddChild(TVEComponent& component)
{
    VE_ASSERT(component.m_Parent != nullptr, "A component without a parent is added with its ownership");
    // Walking from this component up through its parents rejects moving a component under itself
    // or under any of its descendants.
    for (const TVEComponent* c = this; c; c = c->m_Parent)
        VE_ASSERT(c != &component, "A component cannot become a child of its own subtree");
    SettleOrder();
    std::unique_ptr<TVEComponent> owned = component.m_Parent->ChangeChildren().Extract(&component);
    // Clearing the parent lets the owning overload's assertion pass.
    component.m_Parent = nullptr;
    AddChild(std::move(owned));
}

std::unique_ptr<TVEComponent> TVEComponent::TakeChild(TVEComponent& component)
{
    SettleOrder();
    // Extract returns null when the component is not a child, and then nothing is counted.
    std::unique_ptr<TVEComponent> owned = ChangeChildren().Extract(&component);
    if (owned) {
        owned->m_Parent = nullptr;
        owned->m_TakenOut = true;
        ++s_DestroyedCount;
    }
    return owned;
}

void TVEComponent::RemoveChild(TVEComponent* component)
{
    SettleOrder();
    // The children list owns its entries, so this destroys the component. Nothing happens when it
    // is not a child.
    ChangeChildren().Remove(component);
}

TVERect TVEComponent::GetBoundsRect() const
{
    // Adding in qint64 keeps left plus width from overflowing int.
    return {m_Left, m_Top, qint64(m_Left) + m_Width, qint64(m_Top) + m_Height};
}

TVERect TVEComponent::GetAbsoluteBounds() const
{
    // The root's children are already in absolute coordinates. Deeper ones are offset by the
    // parent's client area, which for the base class is itself absolute.
    if (!m_Parent || m_Parent->IsRoot())
        return GetBoundsRect();
    const TVERect area = m_Parent->GetClientArea();
    return GetBoundsRect().Moved(area.Left, area.Top);
}

namespace {

// N when Name is Prefix followed by N >= 1 written as QString::number writes it, comparing without
// regard to case as names compare; 0 for any other name.
qint64 NumberAfter(QStringView name, QStringView prefix)
{
    // With the prefix "Button": "Button12" gives 12 and "button3" gives 3, while "Button",
    // "Button07" and "Button1a" all give 0.
    if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const QStringView digits = name.mid(prefix.size());
    // Beyond 18 digits no tree is big enough for the number to matter.
    if (digits.size() > 18 || digits.front() == u'0')
        return 0;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

void CollectNumbers(const TVEComponent& component, QStringView prefix, std::vector<qint64>& numbers)
{
    // The whole subtree is walked, this component included. Duplicate numbers are kept.
    if (const qint64 number = NumberAfter(component.Name(), prefix))
        numbers.push_back(number);
    for (const TVEComponent* child : component.Children())
        CollectNumbers(*child, prefix, numbers);
}

} // namespace

void TVEComponent::MakeUniqueName()
{
    // The root takes part too: a name is unique in the whole tree, without regard to case. Only
    // names of the form type name + number can be in the way, so one walk collects their numbers
    // (a page being read calls this for every component it adds).
    const QString typeName = ClassType().GetTypeName();
    std::vector<qint64> numbers;
    CollectNumbers(*GetRoot(), typeName, numbers);
    std::sort(numbers.begin(), numbers.end());
    // Finds the smallest free number from 1 up. Taken numbers {1,1,2,4} give 3. A number freed
    // earlier is reused.
    qint64 n = 1;
    for (const qint64 number : numbers) {
        if (number > n)
            break;
        if (number == n)
            ++n;
    }
    m_Name = typeName + QString::number(n);
}

void TVEFreshNames::MakeUniqueName(TVEComponent& component)
{
    const TVEComponent* root = component.GetRoot();
    // A different root makes every cached number stale, so the cache starts over.
    if (root != m_Root) {
        m_ByType.clear();
        m_LastClass = nullptr;
        m_Root = root;
    }
    const TVEComponentClassInfo& componentClass = component.ClassType();
    // A run of components of the same class reuses the last entry without a map lookup. The tree
    // is walked only the first time a type name is seen for this root.
    if (&componentClass != m_LastClass) {
        QString typeName = componentClass.GetTypeName();
        auto [found, first] = m_ByType.try_emplace(typeName);
        if (first) {
            std::vector<qint64> taken;
            CollectNumbers(*root, typeName, taken);
            found->second.Used.insert(taken.begin(), taken.end());
        }
        m_LastClass = &componentClass;
        m_LastNumbers = &found->second;
        m_LastTypeName = std::move(typeName);
    }
    TNumbers& numbers = *m_LastNumbers;
    // Unlike MakeUniqueName, Next only ever rises, so a number freed below it is not given again.
    while (numbers.Used.count(numbers.Next))
        ++numbers.Next;
    // Numbers are given upwards: the one given is passed rather than recorded as used. The name is
    // written in one piece.
    char digits[24];
    // A qint64 needs at most 20 characters, so 24 always holds it. Each ASCII digit is widened to
    // one UTF-16 unit after the copied type name.
    const auto written = std::to_chars(digits, digits + sizeof digits, numbers.Next++);
    const qsizetype length = m_LastTypeName.size();
    QString name(length + (written.ptr - digits), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(name.data());
    std::copy_n(reinterpret_cast<const char16_t*>(m_LastTypeName.constData()), length, out);
    std::copy(digits, written.ptr, out + length);
    component.m_Name = std::move(name);
}

void TVEFreshNames::NameTaken(const TVEComponent& component)
{
    // Names under another root do not touch this cache.
    if (component.GetRoot() != m_Root)
        return;
    // Each cached type whose name prefixes the name records the number: with "Button" cached,
    // "Button7" marks 7 as used.
    for (auto& [typeName, numbers] : m_ByType)
        if (const qint64 number = NumberAfter(component.Name(), typeName))
            numbers.Used.insert(number);
}

void TVEComponent::SetIDChecked(const QString& id)
{
    // An ID that is unchanged or that IsGUIDString rejects is ignored without error, and so is one
    // already used anywhere in the tree.
    if (id == m_ID || !IsGUIDString(id))
        return;
    if (GetRoot()->FindByID(id))
        return;
    m_ID = id;
}

void TVEComponent::SetName(const QString& value)
{
    // An empty or unchanged name, or any name FindByName matches anywhere in the tree (this
    // component included), is refused without error.
    if (value.isEmpty() || value == m_Name)
        return;
    if (GetRoot()->FindByName(value))
        return;
    m_Name = value;
}
