#pragma once

// The component tree: TVEComponent, the base of everything on the design surface, its typed list,
// and its class description with the virtual constructor and the class functions.

#include "VEUtils.h"
#include "clRTTI.h"

#include <QString>

#include <array>
#include <atomic>
#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TVEBitmap;
class TVEDocument;
class TVEComponent;

// State flags; as a set they are the byte values 1, 2, 4 and 8.
enum TVEComponentState : quint8 { vcsMoving, vcsNoConstraints, vcsResizing, vcsSelected };
using TVEComponentStates = TVESet<TVEComponentState>;

// The description of a component class: stored class name, published properties, the virtual
// constructor Create(Document) and the class functions GetTypeName, GetDefaultWidth, GetDefaultHeight.
class TVEComponentClassInfo : public TrtClassOf<TVEComponent, TVEDocument*>
{
public:
    template <typename T, typename TParent>
    explicit TVEComponentClassInfo(TrtClassBuilder<T, TParent>& builder)
        : TrtClassOf(builder), m_TypeName(&T::GetTypeName), m_DefaultWidth(&T::GetDefaultWidth),
          m_DefaultHeight(&T::GetDefaultHeight)
    {
    }
    template <typename T, typename TParent>
    explicit TVEComponentClassInfo(TrtClassBuilder<T, TParent>&& builder) : TVEComponentClassInfo(builder)
    {
    }

    QString GetTypeName() const { return m_TypeName(); }
    int GetDefaultWidth() const { return m_DefaultWidth(); }
    int GetDefaultHeight() const { return m_DefaultHeight(); }
    // The names of the four properties of a component's place: Left, Top, Width and Height.
    static const std::array<QString, 4>& PlaceNames();
    // Those properties (null where the class has none), looked up once: the editor sets them on
    // every component it places.
    const std::array<const TrtPropInfo*, 4>& PlaceProperties() const;

private:
    QString (*m_TypeName)();
    int (*m_DefaultWidth)();
    int (*m_DefaultHeight)();
    mutable std::once_flag m_PlacesFound;
    mutable std::array<const TrtPropInfo*, 4> m_PlaceProperties{};
};

// A class reference: the description of one component class; compare by pointer for "exactly".
using TVEComponentClass = const TVEComponentClassInfo*;
using TVEComponentClassArray = std::vector<TVEComponentClass>;
// Component classes by stored class name, for re-creating components from files.
using TVEComponentClassRegistry = TVEClassRegistry<TVEComponentClassInfo>;

// A list of components, either owning (removing or clearing an item destroys it) or not owning
// (selections, collections, searches).
class TVEComponentList
{
    struct TDeleter
    {
        bool m_Owns = true;
        void operator()(TVEComponent* component) const;
    };
    using TItem = std::unique_ptr<TVEComponent, TDeleter>;

public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TVEComponent*;
        using difference_type = std::ptrdiff_t;
        using pointer = TVEComponent* const*;
        using reference = TVEComponent*;

        const_iterator() = default;
        explicit const_iterator(std::vector<TItem>::const_iterator it) : m_It(it) {}
        TVEComponent* operator*() const { return m_It->get(); }
        const_iterator& operator++() { ++m_It; return *this; }
        const_iterator operator++(int) { auto old = *this; ++m_It; return old; }
        const_iterator& operator--() { --m_It; return *this; }
        bool operator==(const const_iterator&) const = default;

    private:
        std::vector<TItem>::const_iterator m_It;
    };

    explicit TVEComponentList(bool ownsObjects);
    TVEComponentList(const TVEComponentList&) = delete;
    TVEComponentList& operator=(const TVEComponentList&) = delete;
    ~TVEComponentList();

    bool OwnsObjects() const { return m_OwnsObjects; }
    int Count() const { return int(m_Items.size()) - m_Holes; }
    bool IsEmpty() const { return Count() == 0; }
    TVEComponent* GetItem(int index) const;
    TVEComponent* operator[](int index) const { return GetItem(index); }
    const_iterator begin() const
    {
        Compact();
        return const_iterator(m_Items.cbegin());
    }
    const_iterator end() const
    {
        Compact();
        return const_iterator(m_Items.cend());
    }

    // Owning lists take components through unique_ptr, non-owning lists through plain pointers.
    int Add(std::unique_ptr<TVEComponent> component);
    int Add(TVEComponent* component);
    void Insert(int index, std::unique_ptr<TVEComponent> component);
    void Insert(int index, TVEComponent* component);
    // Takes the component out without destroying it; an owning list hands over ownership, a
    // non-owning list returns nullptr. Nothing happens for a component not in the list.
    std::unique_ptr<TVEComponent> Extract(TVEComponent* component);
    // Takes the component out; an owning list destroys it.
    void Remove(TVEComponent* component);
    void Delete(int index);
    void Clear();
    // Moves the item at index From to index To; the others shift.
    void Move(int from, int to);
    // Puts the items in the order given, which holds each of them once.
    void Arrange(const std::vector<TVEComponent*>& order);
    int IndexOf(const TVEComponent* component) const;
    // The first item whose Name equals Name exactly (case-sensitive), or nullptr.
    TVEComponent* FindByName(const QString& name) const;

private:
    // An owning list keeps each item's index in the item (a component is in one owning list at
    // most: its parent's children), so that IndexOf, and with it the z-order, costs no scan.
    // Items below m_IndexedUpTo carry their exact index; the others are numbered again on demand.
    void NumberFrom(int index) const;
    // Closes the holes extractions left (see Extract), keeping the order.
    void Compact() const;

    bool m_OwnsObjects;
    // Holds no empty entry, except in an owning list the holes that extractions from below the
    // last ones left (a scattered selection deleted from the top down): all of them at
    // m_FirstHole or above, closed in one pass by the first use that reaches them.
    mutable std::vector<TItem> m_Items;
    mutable int m_IndexedUpTo = 0;
    mutable int m_Holes = 0;
    mutable int m_FirstHole = 0;
};

// A node of the component tree: knows its parent, owns its children (index 0 painted first), carries
// a GUID identity and a name unique in the tree without regard to case, keeps its bounds inside its
// parent's client area and paints itself and its subtree. Not a QObject; the editor owns the root.
class TVEComponent : public TVEPersistent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    // The virtual constructor (through TVEComponentClassInfo::Create): new GUID, no parent, zero
    // bounds, made for the document (nullptr: for none).
    explicit TVEComponent(TVEDocument* document);
    ~TVEComponent() override;

    // Components that left a tree so far in this process (destroyed, or taken out whole); lets
    // holders of plain pointers (the editor's ID index) notice that some of them may dangle. A
    // component taken out counts once, when it leaves: no tree holds it when it is destroyed.
    static quint64 DestroyedCount() { return s_DestroyedCount; }

    // From a component: Height, ID, Left, Name, Top, Visible, Width into the fields (no setters);
    // from anything else the persistent base refuses.
    void Assign(const TVEPersistent& source) override;

    // Union of the children's non-empty parent-relative bounds, starting from (0, 0, 0, 0).
    virtual TVERect GetChildrenBounds() const;
    // Document rectangle in which the children's coordinates are measured; base: GetAbsoluteBounds.
    virtual TVERect GetClientArea() const;
    TVEComponent* GetRoot();
    const TVEComponent* GetRoot() const;
    // Paints the component with its top-left corner at buffer position (X, Y); base: nothing.
    virtual void Paint(TVEBitmap& buffer, const TVERect& viewRect, int x, int y);
    virtual void SetBounds(const TVERect& r);
    virtual void SetHeight(int value);
    virtual void SetLeft(int value);
    virtual void SetState(TVEComponentStates value);
    virtual void SetTop(int value);
    virtual void SetWidth(int value);
    virtual void SetZOrder(int value);
    // Appends self when it has a parent, then the children (with their subtrees when Recursive).
    virtual void GetChildren(TVEComponentList& list, bool recursive);

    // Class functions; derived classes hide them with their own.
    static QString GetTypeName();
    static int GetDefaultWidth();
    static int GetDefaultHeight();
    const TVEComponentClassInfo& ClassType() const { return ClassInfo(); }

    // Topmost component (or container) of the subtree at a document point, or nullptr.
    virtual TVEComponent* ComponentAt(qint64 x, qint64 y);
    virtual TVEComponent* ContainerAt(qint64 x, qint64 y);
    // Searches the children's subtrees first, then self; IDs exact, names ignoring case.
    virtual TVEComponent* FindByID(const QString& id);
    virtual TVEComponent* FindByName(const QString& name);
    // Appends the non-root components of the subtree whose class is exactly ComponentClass (any class
    // when it is nullptr), in pre-order.
    virtual void CollectComponents(TVEComponentClass componentClass, TVEComponentList& list);
    // True with at least one child, or for the root.
    virtual bool IsContainer() const;
    // Paints self and the children whose absolute bounds meet ViewRect (document coordinates).
    virtual void PaintTree(TVEBitmap& buffer, const TVERect& parentArea, const TVERect& viewRect);

    // Appends a parentless component as the topmost child and returns it.
    TVEComponent& AddChild(std::unique_ptr<TVEComponent> component);
    // Moves a component from its parent to the top of this component's children.
    void AddChild(TVEComponent& component);
    // Destroys the component with its subtree when it is one of the children.
    void RemoveChild(TVEComponent* component);
    // Takes a child out with its ownership; nullptr when it is not a child of this one.
    std::unique_ptr<TVEComponent> TakeChild(TVEComponent& component);
    // Gives the children the paint order given, which holds each of them once.
    void ArrangeChildren(const std::vector<TVEComponent*>& order) { ChangeChildren().Arrange(order); }

    TVERect GetBoundsRect() const;
    TVERect GetAbsoluteBounds() const;
    int GetZOrder() const;
    bool IsRoot() const { return m_Parent == nullptr; }
    // A fresh name: the type name followed by the first number no component of the tree holds.
    void MakeUniqueName();
    // Ignores an empty name, the current name, and a name some component of the tree holds.
    void SetName(const QString& value);

    const TVEComponentList& Children() const { return m_Children; }
    TVEComponent* Parent() const { return m_Parent; }
    // The document this component was made for, also while out of its tree (a copy, an undo
    // snapshot); nullptr when made for none.
    TVEDocument* OwnerDocument() const { return m_OwnerDocument; }
    // The document whose tree holds this component, or nullptr.
    TVEDocument* Document() const { return GetRoot()->m_Document; }
    TVEComponentStates State() const { return m_State; }
    const TVERect& SavedBounds() const { return m_SavedBounds; }
    void SetSavedBounds(const TVERect& r) { m_SavedBounds = r; }

    const QString& ID() const { return m_ID; }
    void SetID(const QString& id) { m_ID = id; }
    // The stored "ID" property's writer: keeps the ID unless the text is a GUID that no other
    // component of the tree holds, so that a write by name never makes two components one.
    void SetIDChecked(const QString& id);
    const QString& Name() const { return m_Name; }
    bool Visible() const { return m_Visible; }
    void SetVisible(bool value) { m_Visible = value; }
    int Left() const { return m_Left; }
    int Top() const { return m_Top; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Whether a child came, left or changed its bounds since the last call, which starts over:
    // lets the document keep the extent of the root's children while none of them moves.
    bool TakeChildrenMoved()
    {
        return std::exchange(m_ChildrenMoved, false);
    }

protected:
    friend class TVEFreshNames;
    friend class TVEComponentList;
    friend class TVESelection;
    friend class TVEDocument;

    bool HasConstrainingParent() const;
    bool NoConstraints() const { return m_State.Contains(vcsNoConstraints); }
    // Destroys the children with their subtrees.
    void ClearChildren() { ChangeChildren().Clear(); }
    // The one way the bounds are written: the parent hears that a child moved.
    void WriteBounds(int left, int top, int width, int height);

    // Identity and place in the tree.
    TVEDocument* m_OwnerDocument;
    TVEComponent* m_Parent = nullptr;
    QString m_ID;
    QString m_Name;
    // Bounds, relative to the parent's client area; written through WriteBounds.
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = 0;
    int m_Height = 0;
    TVERect m_SavedBounds;
    TVEComponentStates m_State;
    bool m_Visible = true;

private:
    // The one way the children are changed: the component hears that a child came, left or moved.
    TVEComponentList& ChangeChildren()
    {
        m_ChildrenMoved = true;
        return m_Children;
    }
    // Puts the z-order writes the document holds back in place before a child moves or leaves.
    void SettleOrder();

    TVEComponentList m_Children{true};
    // Set on the root only, by the document that holds it.
    TVEDocument* m_Document = nullptr;
    // Taken out of its tree by TakeChild and not added to one since.
    bool m_TakenOut = false;
    // A child came, left or changed its bounds since ChildrenMoved was last taken.
    bool m_ChildrenMoved = true;
    // Its index in the owning list that holds it (kept by that list).
    mutable int m_ListIndex = -1;
    // Its slot in the editor's selection while vcsSelected is set (kept by the selection).
    size_t m_SelectionSlot = 0;
    // The key the document's ID index last filed it under, and that key's hash (kept by the
    // index); it may be stale, the index checks it against its own entry.
    friend class TVEIDIndex;
    QString m_IndexKey;
    size_t m_IndexHash = 0;

    static inline quint64 s_DestroyedCount = 0;
};

// Fresh names for a run of components added to one tree, as MakeUniqueName gives them: the first
// component of a type walks the tree once, later ones take the next free number. Valid while
// nothing else names components of that tree; a page being read names every component it adds.
class TVEFreshNames
{
public:
    void MakeUniqueName(TVEComponent& component);
    // Component was named in the tree by other means: a number its name holds after a type name
    // this object has walked for is no longer free.
    void NameTaken(const TVEComponent& component);

private:
    struct TNumbers
    {
        std::unordered_set<qint64> Used;
        qint64 Next = 1;
    };
    const TVEComponent* m_Root = nullptr;
    std::unordered_map<QString, TNumbers> m_ByType;
    // The numbers of the class named last (a read names runs of one kind): no look-up by type name.
    const TVEComponentClassInfo* m_LastClass = nullptr;
    TNumbers* m_LastNumbers = nullptr;
    QString m_LastTypeName;
};
