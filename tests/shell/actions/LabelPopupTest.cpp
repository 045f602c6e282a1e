// Tests of the label popups (items, current item, pick events, fonts) and the coloured tree's bands.

#include "c_ColoredVirtualDrawTree.h"
#include "c_LabelPopup.h"

#include <QImage>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Captions of the popup's items in menu order, for comparing a whole menu at once.
QStringList Captions(const TLabelPopup& popup)
{
    QStringList captions;
    for (int i = 0; i < popup.Count(); ++i)
        captions << popup.Item(i)->text();
    return captions;
}

} // namespace

// With auto order on, each caption is placed by its lower-case form compared ordinally, and
// captions whose lower-case forms are equal keep their insertion order.
TEST(LabelPopup, InsertsSortedByLowerCaseWithEqualCaptionsInInsertionOrder)
{
    struct TCase
    {
        const char* name;
        bool autoOrder;
        QStringList added;
        QStringList menu;
    };
    // Traced: "b", "A", "a", "B" gives A, a, b, B because A and a tie and A came first; "_x" sorts
    // before "a" and "é" after "z" because their code points are 95, 97, 122 and 233.
    const TCase cases[] = {
        {"events", true, {"onClick", "OnBlur", "onchange"}, {"OnBlur", "onchange", "onClick"}},
        {"equal captions", true, {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        {"ordinal, not locale", true, {"z", "_x", "é", "a"}, {"_x", "a", "z", "é"}},
        {"auto order off", false, {"onClick", "OnBlur"}, {"onClick", "OnBlur"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelPopup popup;
        popup.SetAutoOrder(c.autoOrder);
        for (const QString& caption : c.added)
            popup.AddItem(caption);
        EXPECT_EQ(Captions(popup), c.menu);
        // The menu keeps one action per item.
        EXPECT_EQ(popup.Menu().actions().size(), c.menu.size());
    }
}

// Object items are sorted even with auto order off, and they land before "zeta" although "zeta"
// was inserted first at index 0.
TEST(LabelPopup, ObjectItemsAreAlwaysSortedAndFoundByObject)
{
    TObjectPopup popup;
    popup.SetAutoOrder(false);
    popup.InsertItem(0, QStringLiteral("zeta"));
    popup.AddObjectItem(QStringLiteral("Button2"), QStringLiteral("{B2}"));
    popup.AddObjectItem(QStringLiteral("button1"), QStringLiteral("{B1}"));
    EXPECT_EQ(Captions(popup), (QStringList{"button1", "Button2", "zeta"}));
    EXPECT_EQ(popup.IndexOfObject(QStringLiteral("{B2}")), 1);
    EXPECT_EQ(popup.IndexOfObject(QStringLiteral("{none}")), -1);
    // IndexOfCaption matches case-sensitively, and IndexOfObject gives -1 for an unknown object.
    EXPECT_EQ(popup.IndexOfCaption(QStringLiteral("Button2")), 1);
    EXPECT_EQ(popup.IndexOfCaption(QStringLiteral("button2")), -1);
}

// SetItemIndex never fires the before event, so it cannot be cancelled.
TEST(LabelPopup, ItemIndexFollowsItsRulesAndFiresOnlyTheChangeEvent)
{
    TLabelPopup popup;
    for (const char* caption : {"a", "b", "c"})
        popup.AddItem(QString::fromLatin1(caption));
    QStringList changed;
    int before = 0;
    popup.OnItemChanged = [&changed](TFontMenuItem* item) { changed << item->text(); };
    popup.OnBeforeItemChanged = [&before](TFontMenuItem*, bool&) { ++before; };

    // An index of 10 is past the end and lands on the last item, 2.
    popup.SetItemIndex(10);
    EXPECT_EQ(popup.ItemIndex(), 2);
    EXPECT_EQ(popup.Caption(), QStringLiteral("c"));
    // An index of -1 is accepted, keeps the old caption and fires no change event, so the recorded
    // events are c and then a.
    popup.SetItemIndex(-1);
    EXPECT_EQ(popup.ItemIndex(), -1);
    EXPECT_EQ(popup.Caption(), QStringLiteral("c"));
    popup.SetItemIndex(0);
    EXPECT_EQ(changed, (QStringList{"c", "a"}));
    EXPECT_EQ(before, 0);

    // Clear leaves the index at 0, and on the empty menu SetItemIndex does nothing.
    popup.Clear();
    EXPECT_EQ(popup.ItemIndex(), 0) << "Clear keeps the index";
    popup.SetItemIndex(1);
    EXPECT_EQ(changed.size(), 2) << "an empty menu changes nothing";
}

// A pick asks the before event first; a cancel keeps the index, the caption and the bold
// current-item font, while letting it through moves all three.
TEST(LabelPopup, APickFiresBothEventsAndACancelChangesNothing)
{
    TLabelPopup popup;
    QFont bold = popup.font();
    bold.setBold(true);
    // With custom current-item display on, the current item takes this bold font.
    popup.SetCurrentItemFont(bold);
    popup.SetCustomCurrentItemDisplay(true);
    for (const char* caption : {"a", "b", "c"})
        popup.AddItem(QString::fromLatin1(caption));
    popup.SetItemIndex(0);
    ASSERT_TRUE(popup.Item(0)->font().bold());

    bool cancel = true;
    QStringList events;
    popup.OnBeforeItemChanged = [&](TFontMenuItem* item, bool& doCancel) {
        events << "before " + item->text();
        doCancel = cancel;
    };
    popup.OnItemChanged = [&](TFontMenuItem* item) { events << "changed " + item->text(); };

    popup.Pick(2);
    EXPECT_EQ(events, QStringList{"before c"});
    EXPECT_EQ(popup.ItemIndex(), 0);
    EXPECT_EQ(popup.Caption(), QStringLiteral("a"));
    EXPECT_TRUE(popup.Item(0)->font().bold());
    EXPECT_FALSE(popup.Item(2)->font().bold());

    cancel = false;
    events.clear();
    // The menu's own trigger goes through the same pick.
    popup.Menu().actions().at(2)->trigger();
    EXPECT_EQ(events, (QStringList{"before c", "changed c"}));
    EXPECT_EQ(popup.ItemIndex(), 2);
    EXPECT_EQ(popup.Caption(), QStringLiteral("c"));
    EXPECT_FALSE(popup.Item(0)->font().bold());
    EXPECT_TRUE(popup.Item(2)->font().bold());
}

// Pins BandColor to fixed colours for each level, position, selection and focus, so a change to
// the palette must update this table.
TEST(ColoredVirtualDrawTree, BandColoursFollowLevelPositionAndSelection)
{
    struct TCase
    {
        int level, position;
        bool selected, focused;
        QColor colour;
    };
    const TCase cases[] = {
        {0, 0, false, false, QColor(238, 238, 238)}, {0, 1, false, true, QColor(255, 255, 255)},
        {1, 0, false, false, QColor(238, 221, 221)}, {2, 1, false, false, QColor(238, 238, 255)},
        {9, 2, false, false, QColor(204, 221, 238)}, {13, 1, false, false, QColor(238, 255, 255)},
        {0, 0, true, true, QColor(168, 168, 255)},   {4, 3, true, false, QColor(219, 219, 219)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.position << "/" << c.selected << c.focused);
        EXPECT_EQ(BandColor(c.level, c.position, c.selected, c.focused), c.colour);
    }
}

// Paints a three-level tree and checks that each 16-pixel indent column of N takes the band of the
// ancestor at that depth.
TEST(ColoredVirtualDrawTree, APaintedRowShowsItsBands)
{
    // N is the second child of P, the first child of the first top-level node T (indent 16).
    TColoredVirtualDrawTree tree;
    tree.setHeaderHidden(true);
    tree.setIndentation(16);
    tree.resize(300, 200);
    auto* t = new QTreeWidgetItem(&tree, QStringList{QString()});
    auto* p = new QTreeWidgetItem(t, QStringList{QString()});
    new QTreeWidgetItem(p, QStringList{QString()});
    auto* n = new QTreeWidgetItem(p, QStringList{QString()});
    new QTreeWidgetItem(&tree, QStringList{QString()});
    tree.expandAll();
    tree.show();
    // Waits until the window is exposed, so the grab shows real painting.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // One position per level: T is top-level child 0, P is child 0 of T, and N is child 1 of P.
    EXPECT_EQ(TColoredVirtualDrawTree::AncestorPositions(n), (std::vector<int>{0, 0, 1}));

    const QImage image = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(n);
    const int y = row.center().y();
    // The middle of each indent column, plus a point near the right end of the row.
    const int x0 = 0 + 8, x1 = 16 + 8, x2 = 32 + 8, rest = row.right() - 4;
    // Column 0 uses level 0 position 0, column 1 uses level 1 position 0, and column 2 and the
    // rest of the row use level 2 position 1, which are the same colours the table gives.
    EXPECT_EQ(QColor(image.pixel(x0, y)), QColor(238, 238, 238));
    EXPECT_EQ(QColor(image.pixel(x1, y)), QColor(238, 221, 221));
    EXPECT_EQ(QColor(image.pixel(x2, y)), QColor(238, 238, 255));
    EXPECT_EQ(QColor(image.pixel(rest, y)), QColor(238, 238, 255));
    // The second top-level row is white.
    const QRect second = tree.visualItemRect(tree.topLevelItem(1));
    // The second top-level row, at level 0 position 1, is white, matching the table's entry for
    // level 0, position 1.
    EXPECT_EQ(QColor(image.pixel(second.right() - 4, second.center().y())), QColor(255, 255, 255));
}
