// Tests of the component tree: names, hit tests, traversal, painting, class registry, lists, bounds.

#include "TestComponents.h"
#include "VEDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Collects each component's Name in list order, so an order can be checked as one value.
QStringList Names(const TVEComponentList& list)
{
    QStringList names;
    for (const TVEComponent* c : list)
        names << c->Name();
    return names;
}

// Joins the names with single spaces, so a list compares as a string like "A B C" and prints
// readably when an expectation fails.
std::string Str(const QStringList& list)
{
    return list.join(QLatin1Char(' ')).toStdString();
}

// root -> C, a framed container whose client area is 100 x 80 at document (2, 2).
class ConstrainedTree : public ::testing::Test
{
protected:
    // C is 104 x 84 at (0, 0) and its client area is 100 x 80, so the frame takes 2 units on each
    // side; the clamp cases below are worked against that 100 x 80 area.
    void SetUp() override
    {
        m_Root = MakeRoot();
        m_Container = &AddTestChild<TFramedPanel>(*m_Root, "C", 0, 0, 104, 84);
    }

    // The root owns the whole tree; resetting it destroys every component, including the one
    // m_Container points at.
    std::unique_ptr<TVEComponent> m_Root;
    // A non-owning pointer into m_Root's tree, valid only while m_Root holds that tree.
    TFramedPanel* m_Container = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and ownership

TEST(TVEComponent, NewComponentHasGuidAndEmptyState)
{
    // Declared before a and b, so the document is destroyed after the components that refer to it.
    TVEDocument document;
    TVEComponent a(&document);
    TVEComponent b(&document);
    // Accepts only an upper-case hexadecimal GUID in braces with groups of 8, 4, 4, 4 and 12
    // digits.
    static const QRegularExpression guid(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    EXPECT_TRUE(guid.match(a.ID()).hasMatch()) << a.ID().toStdString();
    EXPECT_NE(a.ID(), b.ID());
    EXPECT_EQ(a.GetBoundsRect(), TVERect());
    EXPECT_TRUE(a.Visible());
    EXPECT_TRUE(a.Name().isEmpty());
    EXPECT_TRUE(a.State().IsEmpty());
    EXPECT_EQ(a.OwnerDocument(), &document);
    EXPECT_TRUE(a.IsRoot());
    EXPECT_TRUE(a.IsContainer()) << "the root is always a container";
}

TEST(TVEComponent, RemoveChildDestroysSubtreeAndAddChildMovesWithoutDestroying)
{
    auto root = MakeRoot();
    TVEComponent& a = AddTestChild(*root, "A", 0, 0, 10, 10);
    AddTestChild(a, "A1", 0, 0, 5, 5);
    TVEComponent& b = AddTestChild(*root, "B", 0, 0, 10, 10);
    TVEComponent& b1 = AddTestChild(b, "B1", 0, 0, 5, 5);

    // The destruction counter is static and shared by every test, so it is zeroed here to count
    // only what this test destroys.
    TTestComponent::Destroyed = 0;
    a.AddChild(b1);  // moved from B to the top of A
    EXPECT_EQ(TTestComponent::Destroyed, 0);
    EXPECT_EQ(b1.Parent(), &a);
    // A already holds A1 at index 0, so a child added on top lands at index 1.
    EXPECT_EQ(b1.GetZOrder(), 1);
    EXPECT_TRUE(b.Children().IsEmpty());

    // Removing a child from its parent destroys it together with its subtree, which differs from
    // AddChild moving it.
    root->RemoveChild(&a);
    EXPECT_EQ(TTestComponent::Destroyed, 3) << "A and its two children";
    EXPECT_EQ(root->Children().Count(), 1);

    // A component with no document that was never added to the root.
    TVEComponent stranger(nullptr);
    root->RemoveChild(&stranger);  // not a child: nothing happens
    EXPECT_EQ(root->Children().Count(), 1);
}

TEST(TVEComponent, ComponentCannotJoinItsOwnSubtree)
{
    auto root = MakeRoot();
    TVEComponent& a = AddTestChild(*root, "A", 0, 0, 10, 10);
    TVEComponent& a1 = AddTestChild(a, "A1", 0, 0, 5, 5);
    // Adding an ancestor to its own descendant, or a component to itself, would form a cycle; both
    // throw, and the checks after them show the tree is left unchanged.
    EXPECT_THROW(a1.AddChild(a), EVEAssertion);
    EXPECT_THROW(a.AddChild(a), EVEAssertion);
    EXPECT_EQ(a.Parent(), root.get());
    EXPECT_EQ(a1.Parent(), &a);
}

TEST(TVEComponent, AssignCopiesFieldsDirectlyAndRefusesForeignSources)
{
    auto root = MakeRoot();
    TVEComponent& source = AddTestChild(*root, "Source", 15, 25, 35, 45);
    source.SetVisible(false);
    TVEComponent copy(nullptr);
    copy.SetState({vcsSelected});
    // Assign copies ID, name, bounds and visibility, but copy keeps its own parent (none) and the
    // vcsSelected state it already had.
    copy.Assign(source);
    EXPECT_EQ(copy.ID(), source.ID());
    EXPECT_EQ(copy.Name(), "Source");
    // Bounds are passed as left, top, width, height, so 15 + 35 = 50 and 25 + 45 = 70 give the
    // rect's right and bottom.
    EXPECT_EQ(copy.GetBoundsRect(), (TVERect{15, 25, 50, 70}));
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.State(), TVEComponentStates{vcsSelected});

    // Derives from TVEPersistent but not from TVEComponent, so it has a class Assign does not
    // accept.
    class TOther : public TVEPersistent
    {
    } other;
    try {
        copy.Assign(other);
        // Reached only if Assign returns normally instead of throwing.
        FAIL() << "no exception";
    } catch (const EVEConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TVEPersistent to a TVEComponent");
    }
}

// ---------------------------------------------------------------------------------------------
// Clamps

struct TPositionCase
{
    // Case name, also used by the instantiation as the test's suffix.
    const char* Name;
    bool InContainer;
    bool NoConstraints;
    bool Vertical;
    int Size;   // width (or height) of the child
    int Value;  // written through SetLeft (or SetTop)
    int Expected;
};

// Lets googletest print a failing case by its name instead of a byte dump of the struct.
void PrintTo(const TPositionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Combines the constrained tree from ConstrainedTree with the TPositionCase parameter.
class PositionClamp : public ConstrainedTree, public ::testing::WithParamInterface<TPositionCase>
{
};

TEST_P(PositionClamp, SetLeftAndSetTop)
{
    const TPositionCase& c = GetParam();
    // The cast gives both branches of the conditional the same type TVEComponent&.
    TVEComponent& parent = c.InContainer ? static_cast<TVEComponent&>(*m_Container) : *m_Root;
    TVEComponent& child = AddTestChild(parent, "X", 10, 10, c.Size, c.Size);
    // With vcsNoConstraints set, the writes below are stored without clamping to the parent's
    // client area.
    if (c.NoConstraints)
        child.SetState({vcsNoConstraints});
    if (c.Vertical) {
        child.SetTop(c.Value);
        EXPECT_EQ(child.Top(), c.Expected);
    } else {
        child.SetLeft(c.Value);
        EXPECT_EQ(child.Left(), c.Expected);
    }
}

// Children of the root are not clamped. Inside C a value below 0 becomes 0; otherwise a value
// above client size minus child size becomes that maximum. For width 30: 100 − 30 = 70, so 90
// gives 70. For width 130 the maximum is −30, so 5 gives −30 while −5 gives 0. Vertically 80 − 20
// = 60, so 70 gives 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionClamp,
    ::testing::Values(TPositionCase{"RootChildTakesNegative", false, false, false, 30, -5, -5},
                      TPositionCase{"RootChildTakesFarRight", false, false, false, 30, 5000, 5000},
                      TPositionCase{"ClampedToRightEdge", true, false, false, 30, 90, 70},
                      TPositionCase{"ClampedToLeftEdge", true, false, false, 30, -5, 0},
                      TPositionCase{"InsideIsKept", true, false, false, 30, 50, 50},
                      TPositionCase{"NoConstraintsKeepsNegative", true, true, false, 30, -20, -20},
                      TPositionCase{"WiderThanClientMaximumWins", true, false, false, 130, 5, -30},
                      TPositionCase{"WiderThanClientNegativeGivesMinimum", true, false, false, 130, -5, 0},
                      TPositionCase{"TopClampedToBottomEdge", true, false, true, 20, 70, 60},
                      TPositionCase{"TopClampedToTopEdge", true, false, true, 20, -1, 0},
                      TPositionCase{"RootChildTopUnclamped", false, false, true, 20, -100, -100}),
    [](const auto& info) { return std::string(info.param.Name); });

// Like TPositionCase, but the child's position is fixed and its width or height is written.
struct TSizeCase
{
    const char* Name;
    bool InContainer;
    bool NoConstraints;
    bool Vertical;
    int Position;  // Left (or Top) of the child
    int Value;     // written through SetWidth (or SetHeight)
    int Expected;
};

void PrintTo(const TSizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SizeClamp : public ConstrainedTree, public ::testing::WithParamInterface<TSizeCase>
{
};

TEST_P(SizeClamp, SetWidthAndSetHeight)
{
    const TSizeCase& c = GetParam();
    TVEComponent& parent = c.InContainer ? static_cast<TVEComponent&>(*m_Container) : *m_Root;
    // The child starts 10 x 10 at (Position, Position), so the room left for it is client size
    // minus Position.
    TVEComponent& child = AddTestChild(parent, "X", c.Position, c.Position, 10, 10);
    if (c.NoConstraints)
        child.SetState({vcsNoConstraints});
    if (c.Vertical) {
        child.SetHeight(c.Value);
        EXPECT_EQ(child.Height(), c.Expected);
    } else {
        child.SetWidth(c.Value);
        EXPECT_EQ(child.Width(), c.Expected);
    }
}

// In C the room is 100 − 40 = 60, so 100 gives 60, and 80 − 30 = 50 vertically. A negative size
// becomes 0. At left 120 the room is −20, and 5 gives −20 since only values below 0 go to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeClamp,
    ::testing::Values(TSizeCase{"RootChildUnclamped", false, false, false, 40, 5000, 5000},
                      TSizeCase{"RootChildNegativeKept", false, false, false, 40, -3, -3},
                      TSizeCase{"ClampedToRoomRightOfLeft", true, false, false, 40, 100, 60},
                      TSizeCase{"NegativeGivesZero", true, false, false, 40, -5, 0},
                      TSizeCase{"InsideIsKept", true, false, false, 40, 50, 50},
                      TSizeCase{"NoConstraints", true, true, false, 40, 500, 500},
                      TSizeCase{"LeftBeyondClientMaximumWins", true, false, false, 120, 5, -20},
                      TSizeCase{"HeightClampedToRoomBelowTop", true, false, true, 30, 100, 50}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConstrainedTree, ContainerMinimumIsChildrenExtentPlusFrame)
{
    // P is a child of the root, so no parent clamp applies and only the container minimum is
    // tested.
    TFramedPanel& panel = AddTestChild<TFramedPanel>(*m_Root, "P", 200, 0, 300, 300);
    AddTestChild(panel, "Inside", 0, 0, 120, 80);
    struct
    {
        bool Vertical;
        int Value;
        int Expected;
    } cases[] = {{false, 50, 124}, {false, 124, 124}, {false, 400, 400}, {true, 10, 84}, {true, 90, 90}};
    // Inside is 120 x 80, so the minimum is 120 + 2 + 2 = 124 wide and 80 + 2 + 2 = 84 high; 50
    // gives 124, 10 gives 84, while 400 and 90 are kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Vertical ? "height " : "width ") << c.Value);
        if (c.Vertical) {
            panel.SetHeight(c.Value);
            EXPECT_EQ(panel.Height(), c.Expected);
        } else {
            panel.SetWidth(c.Value);
            EXPECT_EQ(panel.Width(), c.Expected);
        }
    }
    // SetBounds is expected to store 50 x 50 even though it is below the 124 x 84 minimum.
    panel.SetBounds({200, 0, 250, 50});
    EXPECT_EQ(panel.Width(), 50) << "SetBounds applies no container minimum";
    EXPECT_EQ(panel.Height(), 50);
}

TEST_F(ConstrainedTree, ContainerMinimumWinsOverParentClamp)
{
    // Inner sits inside C, whose client area is 100 wide.
    TFramedPanel& inner = AddTestChild<TFramedPanel>(*m_Container, "Inner", 0, 0, 60, 60);
    AddTestChild(inner, "Wide", 0, 0, 120, 10);
    // 90 fits C's client area, but Inner's minimum is 120 + 4 = 124, which is taken even though it
    // exceeds 100.
    inner.SetWidth(90);
    EXPECT_EQ(inner.Width(), 124) << "wider than the parent's client area (100)";
}

TEST(TVEComponent, ChildrenMakeAPlainComponentAContainer)
{
    auto root = MakeRoot();
    TVEComponent& holder = AddTestChild(*root, "Holder", 0, 0, 200, 200);
    // A plain test component with no children is not a container, so its width is not held to any
    // minimum.
    EXPECT_FALSE(holder.IsContainer());
    holder.SetWidth(20);
    EXPECT_EQ(holder.Width(), 20);
    AddTestChild(holder, "Child", 10, 10, 40, 40);
    EXPECT_TRUE(holder.IsContainer());
    // Child reaches from 10 to 50, and the extent is measured from 0, so the minimum is 50; this
    // component has no frame to add.
    holder.SetWidth(5);
    EXPECT_EQ(holder.Width(), 50) << "the children's extent measured from the origin";
}

struct TBoundsCase
{
    const char* Name;
    bool InContainer;
    bool NoConstraints;
    TVERect Requested;
    TVERect Expected;
};

void PrintTo(const TBoundsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BoundsFit : public ConstrainedTree, public ::testing::WithParamInterface<TBoundsCase>
{
};

TEST_P(BoundsFit, SetBoundsFitsIntoParentClientArea)
{
    const TBoundsCase& c = GetParam();
    TVEComponent& parent = c.InContainer ? static_cast<TVEComponent&>(*m_Container) : *m_Root;
    // Starts as a 1 x 1 child so that SetBounds alone sets the outcome.
    TVEComponent& child = AddTestChild(parent, "X", 1, 1, 1, 1);
    if (c.NoConstraints)
        child.SetState({vcsNoConstraints});
    // SetBounds moves a rect that fits back inside the client area keeping its size, and shrinks
    // one that is too large.
    child.SetBounds(c.Requested);
    EXPECT_EQ(child.GetBoundsRect(), c.Expected);
}

// The 60 x 60 rect at (−10, −10) moves to (0, 0). The 40 x 30 rect overhangs to 130, 100, so it
// moves to 60..100 by 50..80. The 200 x 100 rect is cut to the whole 100 x 80 area.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsFit,
    ::testing::Values(TBoundsCase{"NegativeCornerMovedIn", true, false, {-10, -10, 50, 50}, {0, 0, 60, 60}},
                      TBoundsCase{"OverhangMovedBack", true, false, {90, 70, 130, 100}, {60, 50, 100, 80}},
                      TBoundsCase{"TooLargeShrunk", true, false, {10, 10, 210, 110}, {0, 0, 100, 80}},
                      TBoundsCase{"FittingIsKept", true, false, {5, 6, 25, 26}, {5, 6, 25, 26}},
                      TBoundsCase{"RootChildUnchanged", false, false, {-10, -10, 5, 5}, {-10, -10, 5, 5}},
                      TBoundsCase{"NoConstraintsUnchanged", true, true, {-10, -10, 500, 5}, {-10, -10, 500, 5}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A child with zero width or height adds nothing; the others are united with the point (0, 0), so
// children at (10, 10) still give a rect from 0, while a negative child extends it below 0.
TEST(TVEComponent, GetChildrenBoundsAlwaysContainsTheOrigin)
{
    struct
    {
        const char* Name;
        std::vector<TVERect> Children;
        TVERect Expected;
    } cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"only empty children", {{10, 10, 10, 50}, {5, 5, 20, 5}}, {0, 0, 0, 0}},
        {"one child", {{10, 10, 50, 50}}, {0, 0, 50, 50}},
        {"two children", {{10, 10, 50, 50}, {30, 20, 60, 40}}, {0, 0, 60, 50}},
        {"empty child skipped", {{10, 10, 50, 50}, {100, 100, 100, 200}}, {0, 0, 50, 50}},
        {"negative child", {{-10, -5, 20, 20}}, {-10, -5, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto root = MakeRoot();
        TVEComponent& holder = AddTestChild(*root, "Holder", 0, 0, 500, 500);
        for (const TVERect& r : c.Children)
            AddTestChild(holder, QString(), r.Left, r.Top, r.Width(), r.Height());
        // Each case builds a fresh tree, so children from earlier cases do not count.
        EXPECT_EQ(holder.GetChildrenBounds(), c.Expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Z-order

TEST(TVEComponent, SetZOrderClampsAndMoves)
{
    struct
    {
        int Value;
        const char* Expected;
    } cases[] = {{100, "A C B"}, {-5, "B A C"}, {1, "A B C"}, {0, "B A C"}, {2, "A C B"}};
    // B starts at index 1 of A B C. 100 is held to the last index 2, giving A C B; −5 is held to
    // 0, giving B A C; 1 leaves the order as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        auto root = MakeRoot();
        AddTestChild(*root, "A", 0, 0, 1, 1);
        TVEComponent& b = AddTestChild(*root, "B", 0, 0, 1, 1);
        AddTestChild(*root, "C", 0, 0, 1, 1);
        // Each case uses a fresh root, so every move starts from A B C.
        b.SetZOrder(c.Value);
        EXPECT_EQ(Str(Names(root->Children())), c.Expected);
        // GetZOrder is expected to equal the index in the parent's child list after the move.
        EXPECT_EQ(b.GetZOrder(), root->Children().IndexOf(&b));
    }
    auto root = MakeRoot();
    // The root has no siblings, so any requested order leaves it at 0.
    root->SetZOrder(3);
    EXPECT_EQ(root->GetZOrder(), 0);
}

// ---------------------------------------------------------------------------------------------
// Hit tests and absolute bounds

namespace {

// root -> A (10,10 100x100), B (50,50 100x100) over A, P (framed, 300,300 104x104) -> Q (10,10 20x20)
class HitTree : public ::testing::Test
{
protected:
    // B is added after A, so it lies above A where they overlap from 50 to 110.
    void SetUp() override
    {
        m_Root = MakeRoot();
        m_A = &AddTestChild(*m_Root, "A", 10, 10, 100, 100);
        m_B = &AddTestChild(*m_Root, "B", 50, 50, 100, 100);
        // P is framed 104 x 104, so its client area starts at (302, 302) and Q covers 312..332 in
        // document coordinates.
        m_P = &AddTestChild<TFramedPanel>(*m_Root, "P", 300, 300, 104, 104);
        m_Q = &AddTestChild(*m_P, "Q", 10, 10, 20, 20);
    }

    // Maps a null result to "nil" so each case compares names only.
    QString NameOf(const TVEComponent* c) { return c ? c->Name() : QStringLiteral("nil"); }

    std::unique_ptr<TVEComponent> m_Root;
    TVEComponent* m_A = nullptr;
    TVEComponent* m_B = nullptr;
    TVEComponent* m_P = nullptr;
    TVEComponent* m_Q = nullptr;
};

} // namespace

// ComponentAt returns the deepest topmost component holding the point; ContainerAt returns the
// nearest container on that path, the root for A and B and P for points inside P. Right and bottom
// edges are exclusive, so Q ending at 332 misses (332, 332), which lands in P.
TEST_F(HitTree, ComponentAtAndContainerAtFindTheTopmost)
{
    struct
    {
        qint64 X, Y;
        const char* Component;
        const char* Container;
    } cases[] = {
        {60, 60, "B", "Root"},   // overlap: the later sibling; B is no container
        {20, 20, "A", "Root"},
        {149, 149, "B", "Root"}, // right and bottom exclusive: 150 is outside B
        {150, 150, "Root", "Root"},
        {-5, -5, "nil", "nil"},
        {320, 320, "Q", "P"},
        {301, 301, "P", "P"},    // in P's frame
        {332, 332, "P", "P"},    // just outside Q
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        EXPECT_EQ(NameOf(m_Root->ComponentAt(c.X, c.Y)), c.Component);
        EXPECT_EQ(NameOf(m_Root->ContainerAt(c.X, c.Y)), c.Container);
    }
    // Hiding B does not stop the hit test from returning it.
    m_B->SetVisible(false);
    EXPECT_EQ(m_Root->ComponentAt(60, 60), m_B) << "Visible is not consulted";
}

TEST_F(HitTree, AbsoluteBoundsGoThroughClientAreasButNotTheRootPosition)
{
    // The root is moved, yet the expected bounds of its descendants do not include the move.
    m_Root->SetLeft(100);
    m_Root->SetTop(100);
    EXPECT_EQ(m_A->GetAbsoluteBounds(), (TVERect{10, 10, 110, 110}));
    // Q: 300 for P, 2 for P's frame, 10 for Q's own left gives 312; 312 + 20 = 332.
    EXPECT_EQ(m_Q->GetAbsoluteBounds(), (TVERect{312, 312, 332, 332}));
    // The root's own bounds do include its position; its size is the int maximum, so 100 +
    // 2147483647 is summed in 64 bits.
    EXPECT_EQ(m_Root->GetAbsoluteBounds(), (TVERect{100, 100, 100 + qint64(2147483647), 100 + qint64(2147483647)}));
}

// ---------------------------------------------------------------------------------------------
// Traversal orders and searches

namespace {

// root -> A (A1, A2 -> A2a), B
class TraversalTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = MakeRoot();
        m_A = &AddTestChild(*m_Root, "A", 0, 0, 100, 100);
        m_A1 = &AddTestChild(*m_A, "A1", 0, 0, 10, 10);
        // A2 is a TFramedPanel, B is a plain TVEComponent, and the rest are test components; the
        // class filter cases below depend on this mix.
        m_A2 = &AddTestChild<TFramedPanel>(*m_A, "A2", 0, 0, 50, 50);
        m_A2a = &AddTestChild(*m_A2, "A2a", 0, 0, 10, 10);
        m_B = &AddTestChild<TVEComponent>(*m_Root, "B", 0, 0, 10, 10);
    }

    std::unique_ptr<TVEComponent> m_Root;
    TVEComponent *m_A = nullptr, *m_A1 = nullptr, *m_A2 = nullptr, *m_A2a = nullptr, *m_B = nullptr;
};

} // namespace

// The walk is pre-order: a component before its children. A's lists begin with A itself, the
// root's do not. CollectComponents matches the exact class: A2 is left out when asking for
// TTestComponent although its class inherits from it, and only B matches the base class.
TEST_F(TraversalTree, GetChildrenAndCollectComponentsWalkInPreOrder)
{
    struct
    {
        const char* Name;
        std::function<void(TVEComponentList&)> Walk;
        const char* Expected;
    } cases[] = {
        {"root recursive", [&](TVEComponentList& l) { m_Root->GetChildren(l, true); }, "A A1 A2 A2a B"},
        {"root direct", [&](TVEComponentList& l) { m_Root->GetChildren(l, false); }, "A B"},
        {"A recursive", [&](TVEComponentList& l) { m_A->GetChildren(l, true); }, "A A1 A2 A2a"},
        {"A direct", [&](TVEComponentList& l) { m_A->GetChildren(l, false); }, "A A1 A2"},
        {"collect all", [&](TVEComponentList& l) { m_Root->CollectComponents(nullptr, l); }, "A A1 A2 A2a B"},
        {"collect exact class",
         [&](TVEComponentList& l) { m_Root->CollectComponents(&TTestComponent::StaticClassInfo(), l); },
         "A A1 A2a"},
        {"collect subclass",
         [&](TVEComponentList& l) { m_Root->CollectComponents(&TFramedPanel::StaticClassInfo(), l); }, "A2"},
        {"collect base class never gives the root",
         [&](TVEComponentList& l) { m_Root->CollectComponents(&TVEComponent::StaticClassInfo(), l); }, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A non-owning list, so clearing it after each case destroys none of the tree's
        // components.
        TVEComponentList list(false);
        c.Walk(list);
        EXPECT_EQ(Str(Names(list)), c.Expected);
    }
}

TEST_F(TraversalTree, FindsSearchChildrenBeforeSelf)
{
    // Gives A1 the same ID as A to see which of the two a search reaches first.
    m_A1->SetID(m_A->ID());
    EXPECT_EQ(m_Root->FindByID(m_A->ID()), m_A1) << "the child's subtree is searched first";
    EXPECT_EQ(m_Root->FindByID(m_A2a->ID()), m_A2a);
    EXPECT_EQ(m_Root->FindByID(m_Root->ID()), m_Root.get());
    // IDs are matched exactly, so the lower-case form of an existing ID finds nothing.
    EXPECT_EQ(m_Root->FindByID(m_A2a->ID().toLower()), nullptr) << "IDs compare case-sensitively";
    EXPECT_EQ(m_Root->FindByID("{00000000-0000-0000-0000-000000000000}"), nullptr);

    // Name searches in the tree ignore case, unlike the exact search on a single list below.
    EXPECT_EQ(m_Root->FindByName("a2A"), m_A2a);
    EXPECT_EQ(m_Root->FindByName("ROOT"), m_Root.get());
    EXPECT_EQ(m_A->FindByName("B"), nullptr) << "only the subtree is searched";
}

// An owning list destroys what it deletes and what it still holds; a non-owning list only drops
// pointers.
TEST(TVEComponentList, OwningAndNonOwningLists)
{
    TTestComponent::Destroyed = 0;
    {
        TVEComponentList owning(true);
        owning.Add(std::make_unique<TTestComponent>(nullptr));
        // Add returns the index of the new item, which GetItem turns back into its pointer.
        TVEComponent* second = owning.GetItem(owning.Add(std::make_unique<TTestComponent>(nullptr)));
        // Inserting at 0 shifts the two earlier items up, so second moves from 1 to 2.
        owning.Insert(0, std::make_unique<TTestComponent>(nullptr));
        EXPECT_EQ(owning.IndexOf(second), 2);

        TVEComponentList view(false);
        for (TVEComponent* c : owning)
            view.Add(c);
        // The view holds the same three pointers; dropping one from it destroys nothing.
        view.Remove(second);
        EXPECT_EQ(TTestComponent::Destroyed, 0) << "a non-owning list never destroys";
        // Extract from a non-owning list removes the item but has no ownership to hand back, so it
        // returns null and the count falls from 2 to 1.
        EXPECT_EQ(view.Extract(view[0]), nullptr);
        EXPECT_EQ(view.Count(), 1);

        // The owning list hands over second; from here taken must destroy it.
        std::unique_ptr<TVEComponent> taken = owning.Extract(second);
        EXPECT_EQ(taken.get(), second);
        EXPECT_EQ(owning.IndexOf(second), -1);
        // Removing from the owning list destroys the item, the first destruction counted.
        owning.Remove(owning[0]);
        EXPECT_EQ(TTestComponent::Destroyed, 1);
        // An owning list accepts only a unique_ptr; adding a raw pointer throws.
        EXPECT_THROW(owning.Add(second), EVEAssertion) << "an owning list takes ownership explicitly";
    }
    // The one item still in the list and the one held by taken are destroyed at the closing brace,
    // adding 2 to the 1 before.
    EXPECT_EQ(TTestComponent::Destroyed, 3) << "the rest go with the list and the extracted pointer";
}

TEST(TVEComponentList, FindByNameIsExact)
{
    auto root = MakeRoot();
    AddTestChild(*root, "Alpha", 0, 0, 1, 1);
    TVEComponent& beta = AddTestChild(*root, "Beta", 0, 0, 1, 1);
    EXPECT_EQ(root->Children().FindByName("Beta"), &beta);
    EXPECT_EQ(root->Children().FindByName("beta"), nullptr);
    EXPECT_EQ(root->Children().FindByName("Gamma"), nullptr);
    EXPECT_EQ(TVEComponentList(false).FindByName("Beta"), nullptr);
}

// Extracting every other of many items from the top down (a scattered selection being deleted)
// leaves the list as a plain model says it is, whatever use comes next: each use sees the order,
// the count and the places of the items as if every extraction had closed its gap at once.
TEST(TVEComponentList, ScatteredExtractionsFromTheTopDownLeaveTheListAsAModelSaysForEveryUse)
{
    // 300 items; the loop below extracts the 150 at odd indices, leaving C0, C2, …, C298 in the
    // list and 150 items in taken.
    constexpr int Size = 300;
    struct TCase
    {
        const char* Title;
        std::function<void(TVEComponentList&, std::vector<TVEComponent*>&, std::vector<std::unique_ptr<TVEComponent>>&)> Use;
    };
    // Each use runs after the scattered extractions, changes list and model in the same way, and
    // then every later check compares the two.
    const std::vector<TCase> cases = {
        {"read by index from the top", [](TVEComponentList&, std::vector<TVEComponent*>&, auto&) {}},
        {"places asked for", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto&) {
             // Asks for places from the last item to the first.
             for (size_t i = model.size(); i-- > 0;)
                 EXPECT_EQ(list.IndexOf(model[i]), int(i));
         }},
        {"insert in the middle", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto& taken) {
             // Puts the last extracted item (C1) back at index 10; the model takes its pointer
             // from the list after the insert.
             list.Insert(10, std::move(taken.back()));
             model.insert(model.begin() + 10, list[10]);
             taken.pop_back();
         }},
        {"append", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto& taken) {
             // The pointer is read into the model before the move leaves taken.back() empty.
             model.push_back(taken.back().get());
             list.Add(std::move(taken.back()));
             taken.pop_back();
         }},
        {"move from the bottom to the top", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto&) {
             // Moves the item at index 0 to the last index, the same as rotating the model left by
             // one.
             list.Move(0, list.Count() - 1);
             std::rotate(model.begin(), model.begin() + 1, model.end());
         }},
        {"extract from the bottom up", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto& taken) {
             // Each pass extracts the item now at index i, so with the gaps closing it takes every
             // other item from the front, 20 in all, kept alive in taken.
             for (int i = 0; i < 20; ++i) {
                 taken.push_back(list.Extract(model[size_t(i)]));
                 model.erase(model.begin() + i);
             }
         }},
        {"delete and remove", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto&) {
             // Delete by index and Remove by pointer both destroy their item, so Destroyed should
             // read 2 for this case.
             list.Delete(5);
             model.erase(model.begin() + 5);
             list.Remove(model[100]);
             model.erase(model.begin() + 100);
         }},
        {"found by name", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto&) {
             // Names C0..C299 are unique, so an exact lookup of the last name must find the last
             // item.
             EXPECT_EQ(list.FindByName(model.back()->Name()), model.back());
         }},
        {"arranged in reverse", [](TVEComponentList& list, std::vector<TVEComponent*>& model, auto&) {
             std::reverse(model.begin(), model.end());
             // Arrange is given the whole new order at once.
             list.Arrange(model);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // Zeroed per case, since each case builds and destroys its own 300 items.
        TTestComponent::Destroyed = 0;
        {
            TVEComponentList list(true);
            std::vector<TVEComponent*> model;
            for (int i = 0; i < Size; ++i) {
                auto item = std::make_unique<TTestComponent>(nullptr);
                item->SetName(QStringLiteral("C%1").arg(i));
                model.push_back(item.get());
                list.Add(std::move(item));
            }
            std::vector<std::unique_ptr<TVEComponent>> taken;
            // Going from the top down keeps the indices of the items not yet taken unchanged.
            for (int i = Size - 1; i >= 0; i -= 2) {
                // Its place is asked first, as the undo step that deletes it does.
                ASSERT_EQ(list.IndexOf(model[size_t(i)]), i);
                // Extract from an owning list returns ownership; taken keeps each item alive until
                // the case ends.
                taken.push_back(list.Extract(model[size_t(i)]));
                ASSERT_EQ(taken.back().get(), model[size_t(i)]);
                model.erase(model.begin() + i);
                ASSERT_EQ(list.Count(), int(model.size()));
            }
            // The list is then checked by index, by iteration and by IndexOf, and no extracted
            // item may still be found.
            c.Use(list, model, taken);
            ASSERT_EQ(list.Count(), int(model.size()));
            for (int i = 0; i < list.Count(); ++i)
                EXPECT_EQ(list[i], model[size_t(i)]) << i;
            std::vector<TVEComponent*> iterated;
            for (TVEComponent* item : list)
                iterated.push_back(item);
            EXPECT_EQ(iterated, model);
            for (size_t i = 0; i < model.size(); ++i)
                EXPECT_EQ(list.IndexOf(model[i]), int(i));
            for (const auto& gone : taken)
                EXPECT_EQ(list.IndexOf(gone.get()), -1);
            // Only items destroyed by the use itself are missing from both the list and taken.
            EXPECT_EQ(TTestComponent::Destroyed, Size - int(model.size()) - int(taken.size()));
        }
        EXPECT_EQ(TTestComponent::Destroyed, Size) << "nothing lost, nothing destroyed twice";
    }
}

// ---------------------------------------------------------------------------------------------
// Names

TEST(TVEComponentNames, MakeUniqueNameTakesFirstFreeNumberIgnoringCase)
{
    // Numbers start at 1 and the first free one is taken; existing names match in any case. A name
    // blocks a number only as the type name followed by a plain decimal number, so zero-padded,
    // suffixed, prefixed, signed or non-ASCII-digit forms leave Button1 free. A number too long
    // for an int blocks nothing.
    struct
    {
        QStringList Existing;
        const char* Expected;
    } cases[] = {
        {{}, "Button1"},
        {{"Button1", "Button3"}, "Button2"},
        {{"button1"}, "Button2"},
        {{"BUTTON1", "bUtToN2"}, "Button3"},
        {{"Button2"}, "Button1"},
        // Only the type name followed by a number as the editor writes it is in the way.
        {{"Button01", "Button1x", "Button", "Buttons1", "XButton1", "Button-1", "Button\u0661"}, "Button1"},
        {{"Button99999999999999999999", "Button1"}, "Button2"},
    };
    // Existing names sit one level down under Holder, so the whole tree is searched, not only
    // siblings.
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(c.Existing));
        auto root = MakeRoot();
        TVEComponent& holder = AddTestChild(*root, "Holder", 0, 0, 1, 1);
        for (const QString& name : c.Existing)
            AddTestChild(holder, name, 0, 0, 1, 1);
        // Added after the existing names and with an empty name, so it starts with no name of its
        // own.
        TVEComponent& fresh = AddTestChild(*root, QString(), 0, 0, 1, 1);
        fresh.MakeUniqueName();
        EXPECT_EQ(fresh.Name(), c.Expected);
        // The tree's name search ignores case, so the name given must not clash in any case for
        // this lookup to return fresh.
        EXPECT_EQ(root->FindByName(c.Expected), &fresh) << "a lookup by the new name finds the new component";
    }
}

TEST(TVEComponentNames, MakeUniqueNameCountsSelfTheRootAndTheTypeName)
{
    auto root = MakeRoot();
    // Its current name Button1 counts as taken even for itself, so it gets Button2.
    TVEComponent& self = AddTestChild(*root, "Button1", 0, 0, 1, 1);
    self.MakeUniqueName();
    EXPECT_EQ(self.Name(), "Button2") << "the component itself takes part";

    // The root's name counts too: with Button1 on the root and Button2 on self, the next free
    // number is 3.
    root->SetName("Button1");
    TVEComponent& other = AddTestChild(*root, QString(), 0, 0, 1, 1);
    other.MakeUniqueName();
    EXPECT_EQ(other.Name(), "Button3");

    // A plain TVEComponent is numbered under its own type name, "base component".
    TVEComponent& plain = AddTestChild<TVEComponent>(*root, QString(), 0, 0, 1, 1);
    plain.MakeUniqueName();
    EXPECT_EQ(plain.Name(), "base component1");
}

TEST(TVEComponentNames, FreshNamesForARunGiveWhatMakeUniqueNameGivesOneByOne)
{
    // Sets with gaps, mixed case and forms that block nothing, each run against a plain
    // MakeUniqueName on a copy of the same tree.
    const QStringList existingSets[] = {{}, {"Button1", "Button3", "button4", "Button7"}, {"Button2"},
                                        {"Button01", "Button1x", "BUTTON2"}};
    for (const QStringList& existing : existingSets) {
        SCOPED_TRACE(Str(existing));
        auto byRun = MakeRoot();
        auto oneByOne = MakeRoot();
        for (const QString& name : existing) {
            AddTestChild(*byRun, name, 0, 0, 1, 1);
            AddTestChild(*oneByOne, name, 0, 0, 1, 1);
        }
        // One run per tree; it keeps separate numbers for each type name.
        TVEFreshNames names;
        for (int i = 0; i < 6; ++i) {
            TVEComponent& fast = AddTestChild(*byRun, QString(), 0, 0, 1, 1);
            // The run's name must match what MakeUniqueName gives on the twin tree after the same
            // sequence of additions.
            names.MakeUniqueName(fast);
            TVEComponent& plain = AddTestChild(*oneByOne, QString(), 0, 0, 1, 1);
            plain.MakeUniqueName();
            EXPECT_EQ(fast.Name(), plain.Name());
            // Another type keeps its own numbers.
            TVEComponent& other = AddTestChild<TVEComponent>(*byRun, QString(), 0, 0, 1, 1);
            names.MakeUniqueName(other);
            EXPECT_EQ(other.Name(), QStringLiteral("base component%1").arg(i + 1));
        }
    }

    // A run moved to another tree starts again from that tree's names.
    TVEFreshNames names;
    // The run starts on a tree with no names and gives one name there.
    auto first = MakeRoot();
    names.MakeUniqueName(AddTestChild(*first, QString(), 0, 0, 1, 1));
    auto second = MakeRoot();
    AddTestChild(*second, "Button1", 0, 0, 1, 1);
    TVEComponent& moved = AddTestChild(*second, QString(), 0, 0, 1, 1);
    // On the second tree Button1 is already taken, so the run gives Button2 despite its earlier
    // state.
    names.MakeUniqueName(moved);
    EXPECT_EQ(moved.Name(), "Button2");
}

TEST(TVEComponentNames, AFreshRunSkipsNamesTakenBesideIt)
{
    // Names set while a run goes on (the load checks keep some names a read gave) are not handed
    // out again, whichever type's numbers they hold and in any case.
    auto root = MakeRoot();
    // The run has already given Button1 and base component1 before other names are set beside it.
    TVEFreshNames names;
    names.MakeUniqueName(AddTestChild(*root, QString(), 0, 0, 1, 1));
    names.MakeUniqueName(AddTestChild<TVEComponent>(*root, QString(), 0, 0, 1, 1));
    for (const char* taken : {"button2", "base component2"}) {
        TVEComponent& kept = AddTestChild(*root, QString(), 0, 0, 1, 1);
        kept.SetName(QString::fromLatin1(taken));
        // Tells the run about a name set outside it, in whatever case, so its number is skipped.
        names.NameTaken(kept);
    }
    TVEComponent& button = AddTestChild(*root, QString(), 0, 0, 1, 1);
    names.MakeUniqueName(button);
    EXPECT_EQ(button.Name(), "Button3");
    TVEComponent& plain = AddTestChild<TVEComponent>(*root, QString(), 0, 0, 1, 1);
    names.MakeUniqueName(plain);
    EXPECT_EQ(plain.Name(), "base component3");
}

// SetName keeps the old name for an empty value or one matching any other name in the tree in any
// case, including the root's. A change of case of its own name is kept too, as "button1" shows.
TEST(TVEComponentNames, SetNameRefusesEmptyAndTakenNamesInAnyCase)
{
    struct
    {
        const char* Value;
        const char* Expected;
    } cases[] = {
        {"", "Button1"},       {"Button1", "Button1"}, {"Other", "Button1"}, {"OTHER", "Button1"},
        {"button1", "Button1"}, {"root", "Button1"},   {"Fresh", "Fresh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        auto root = MakeRoot();
        TVEComponent& self = AddTestChild(*root, "Button1", 0, 0, 1, 1);
        AddTestChild(*root, "Other", 0, 0, 1, 1);
        // Each case starts with a fresh tree holding Button1 and Other.
        self.SetName(c.Value);
        EXPECT_EQ(self.Name(), c.Expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

TEST(TVEComponentPaint, PaintTreePaintsBottomToTopAndSkipsSubtreesOutsideTheView)
{
    // The root is a test component so its own paint call is logged too.
    auto root = std::make_unique<TTestComponent>(nullptr);
    root->SetName("Root");
    root->SetWidth(1000);
    root->SetHeight(1000);
    TVEComponent& a = AddTestChild(*root, "A", 10, 10, 50, 50);
    AddTestChild(a, "A1", 5, 5, 10, 10);
    TVEComponent& p = AddTestChild<TFramedPanel>(*root, "P", 100, 100, 40, 40);
    AddTestChild(p, "P1", 3, 3, 5, 5);
    // Far lies outside the 200 x 200 view, so it and everything under it is skipped, although
    // FarChild's rect (20..30) lies inside.
    TVEComponent& far = AddTestChild(*root, "Far", 500, 500, 20, 20);
    AddTestChild(far, "FarChild", -480, -480, 10, 10);  // reaches into the view, but its parent does not
    AddTestChild(*root, "Edge", 200, 0, 10, 10);          // touches the view's right edge from outside

    struct
    {
        const char* Name;
        TVERect View;
        std::vector<TPaintCall> Expected;
    } cases[] = {
        {"view at origin",
         {0, 0, 200, 200},
         {{"Root", 0, 0}, {"A", 10, 10}, {"A1", 15, 15}, {"P", 100, 100}, {"P1", 105, 105}}},
        // The walk starts with ParentArea = ViewRect, so the root paints at its own Left, Top.
        {"scrolled view",
         {5, 5, 205, 205},
         {{"Root", 0, 0}, {"A", 5, 5}, {"A1", 10, 10}, {"P", 95, 95}, {"P1", 100, 100}, {"Edge", 195, -5}}},
        {"view on P only", {120, 120, 130, 130}, {{"Root", 0, 0}, {"P", -20, -20}}},
    };
    // Paint positions are relative to the view: A at 10 in a view starting at 5 paints at 5. P1 is
    // 100 + 2 + 3 = 105 absolute. Edge spans 200..210 and appears only when the view reaches past
    // 200. In the last view only P overlaps, at 100 − 120 = −20; P1 (105..110) is outside.
    TVEBitmap buffer(200, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TPaintCall> log;
        // The static log pointer is cleared after each paint so no later test writes through a
        // pointer to this vector.
        TTestComponent::PaintLog = &log;
        root->PaintTree(buffer, c.View, c.View);
        TTestComponent::PaintLog = nullptr;
        EXPECT_EQ(log, c.Expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry beyond 32 bits

TEST(TVEComponentGeometry, SumsBeyond32BitsDoNotOverflow)
{
    // The limits for the extreme writes that follow.
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    auto root = MakeRoot();
    TVEComponent& far = AddTestChild(*root, "Far", 0, 0, 1, 1);
    // A root child takes any value, and 2000000000 + 2000000000 = 4000000000 is stored as a 64-bit
    // right edge.
    far.SetLeft(2000000000);
    far.SetWidth(2000000000);
    EXPECT_EQ(far.GetBoundsRect().Right, qint64(4000000000));
    EXPECT_EQ(root->GetChildrenBounds().Right, qint64(4000000000));

    // The children's extent of 4000000000 does not fit an int, so the root's minimum width is held
    // to the int maximum.
    root->SetWidth(5);
    EXPECT_EQ(root->Width(), maxInt) << "a container minimum beyond 32 bits saturates";

    // Extreme writes inside a container: every intermediate is 64-bit, every store saturates.
    TFramedPanel& panel = AddTestChild<TFramedPanel>(*root, "P", 0, 0, 104, 84);
    // P's client area is 100 x 80, as in ConstrainedTree.
    TVEComponent& child = AddTestChild(panel, "C", 0, 0, 10, 10);
    // Without constraints the child can be given a width of minInt and a left of maxInt.
    child.SetState({vcsNoConstraints});
    child.SetWidth(minInt);
    child.SetLeft(maxInt);
    // Restores clamping for the writes that follow.
    child.SetState({});
    // The room is 100 − minInt = 2147483748 only in 64 bits; 5 lies between 0 and that, so it is
    // kept.
    child.SetLeft(5);  // maximum = 100 - (-2147483648) is far beyond 32 bits
    EXPECT_EQ(child.Left(), 5);
    // At left 5 the room is 100 − 5 = 95.
    child.SetWidth(maxInt);
    EXPECT_EQ(child.Width(), 95);
    // The requested rect is too large, so it is cut to the whole client area.
    child.SetBounds({minInt, minInt, maxInt, maxInt});
    EXPECT_EQ(child.GetBoundsRect(), (TVERect{0, 0, 100, 80}));

    std::vector<TPaintCall> log;
    TTestComponent::PaintLog = &log;
    TVEBitmap buffer(10, 10);
    // The view begins at maxInt; no paint call is expected, although Far reaches to 4000000000.
    root->PaintTree(buffer, {maxInt, maxInt, qint64(maxInt) + 10, qint64(maxInt) + 10},
                    {maxInt, maxInt, qint64(maxInt) + 10, qint64(maxInt) + 10});
    TTestComponent::PaintLog = nullptr;
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------------------------------------
// Class references and the registry

namespace {

// A second family: objects created from a text, as values are.
class TTestValue : public TVEPersistent
{
    // Its class info is a TrtClassOf keyed on QString, so Create takes a text and passes it to the
    // constructor.
    VE_PERSISTENT(TrtClassOf<TTestValue, QString>)

public:
    // Takes the text by value and moves it into the member.
    explicit TTestValue(QString value) : m_Value(std::move(value)) {}
    const QString& Value() const { return m_Value; }

private:
    QString m_Value;
};

} // namespace

TEST(TVEComponentClass, ClassFunctionsAndVirtualConstructor)
{
    // Class info objects are compared by address: each class has one, returned by StaticClassInfo.
    const TVEComponentClass button = &TTestComponent::StaticClassInfo();
    const TVEComponentClass panel = &TFramedPanel::StaticClassInfo();
    EXPECT_EQ(button->ClassName(), "TTestComponent");
    EXPECT_EQ(button->GetTypeName(), "Button");
    EXPECT_EQ(button->GetDefaultWidth(), 75);
    // The test component defines no default height, so the value comes from its base class.
    EXPECT_EQ(button->GetDefaultHeight(), 50) << "inherited class function";
    EXPECT_EQ(panel->GetTypeName(), "Panel");
    EXPECT_EQ(panel->GetDefaultWidth(), 75);
    EXPECT_TRUE(panel->InheritsFrom(*button));
    EXPECT_FALSE(button->InheritsFrom(*panel));

    TVEDocument document;
    // Create on the class info builds a TFramedPanel although the call is made through the
    // TVEComponentClass type.
    std::unique_ptr<TVEComponent> made = panel->Create(&document);
    EXPECT_EQ(&made->ClassType(), panel);
    EXPECT_EQ(made->ClassName(), "TFramedPanel");
    EXPECT_EQ(made->OwnerDocument(), &document);
    EXPECT_TRUE(made->IsContainer()) << "the derived class's overrides are in place";
}

TEST(TVEClassRegistry, FindsClassesByExactStoredName)
{
    TVEComponentClassRegistry components;
    // Registration is by the class's stored name; a second registration of the same class is
    // ignored, so the count is 2.
    components.Register<TTestComponent>();
    components.Register<TFramedPanel>();
    components.Register<TTestComponent>();  // again: nothing changes
    EXPECT_EQ(components.Classes().size(), 2u);

    EXPECT_EQ(components.Find("TFramedPanel"), &TFramedPanel::StaticClassInfo());
    EXPECT_EQ(components.Find("tframedpanel"), nullptr) << "class names are case-sensitive";
    EXPECT_EQ(components.Find("TVEComponent"), nullptr) << "only registered classes";
    // An unknown name gives a null pointer instead of throwing.
    EXPECT_EQ(components.Create("TUnknown", nullptr), nullptr);
    std::unique_ptr<TVEComponent> made = components.Create("TTestComponent", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->ClassType(), &TTestComponent::StaticClassInfo());

    // The same registry template keyed on QString; its Create passes the text on to TTestValue's
    // constructor.
    TVEClassRegistry<TrtClassOf<TTestValue, QString>> values;
    values.Register<TTestValue>();
    // "Anything" reaches the constructor unchanged through the registry.
    std::unique_ptr<TTestValue> value = values.Create("TTestValue", QStringLiteral("Anything"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Value(), "Anything");
}

TEST(TVEClassRegistry, TwoClassesUnderOneNameAreRefused)
{
    // Class info for TFramedPanel stored under the name "TTestComponent", so one name would map to
    // two classes.
    static const TVEComponentClassInfo impostor(TrtClassBuilder<TFramedPanel, TTestComponent>("TTestComponent"));
    TVEComponentClassRegistry components;
    components.Register<TTestComponent>();
    // Registration throws and the registry keeps the class first registered under that name.
    EXPECT_THROW(components.Register(impostor), EVEAssertion);
    EXPECT_EQ(components.Find("TTestComponent"), &TTestComponent::StaticClassInfo());
}

namespace {
// Built once on first call; TrtClassBuilder is given the class, its base and the name the registry
// finds it by.
const TrtClassOf<TTestValue, QString>& TTestValue::StaticClassInfo()
{
    // A function-local static, so the same address is returned on every call and can be compared.
    static const TrtClassOf<TTestValue, QString> info(TrtClassBuilder<TTestValue, TVEPersistent>("TTestValue"));
    return info;
}
} // namespace
