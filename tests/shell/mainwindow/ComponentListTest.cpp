// Tests of the component palette: its fourteen kinds, its colours, a cancelled insert and lost focus.

#include "EditorHarness.h"
#include "MainWindowFixture.h"
#include "ShellTestKinds.h"
#include "f_ComponentList.h"

#include <QImage>

namespace {

// The order the palette lists and PaletteNames returns; both are compared with it exactly.
const QStringList FourteenKinds = {
    QStringLiteral("Button"), QStringLiteral("CheckBox"), QStringLiteral("ComboBox"), QStringLiteral("Edit"),
    QStringLiteral("Flash"), QStringLiteral("Form"), QStringLiteral("iFrame"), QStringLiteral("Image"),
    QStringLiteral("ListBox"), QStringLiteral("Memo"), QStringLiteral("Panel"), QStringLiteral("RadioButton"),
    QStringLiteral("Text"), QStringLiteral("Timer")};

// A palette floating beside an offscreen editor.
class ComponentList : public ::testing::Test
{
protected:
    // Builds a palette beside an offscreen 400 by 300 editor and waits until it is on screen.
    void SetUp() override
    {
        // The palette lists the registered kinds; the test probe among them has no place on it.
        RegisterShellTestKinds();
        // Runs after the kinds are registered, since the palette is made from the registered
        // kinds.
        m_Editor = MakeOffscreenEditor(400, 300);
        // The palette works on this editor, whose edit state the insert test inspects.
        m_Palette = std::make_unique<Tform_ComponentList>(*m_Editor);
        // Floating makes the palette a top-level window that can be exposed without a main window.
        m_Palette->setFloating(true);
        m_Palette->resize(160, 420);
        m_Palette->show();
        // Clicks and grabs need the window mapped, so the test stops here if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Palette.get()));
    }

    // Defined only after SetUp has made the palette.
    QListWidget& List() const { return *m_Palette->ComponentList(); }
    // In viewport coordinates, which is what QTest clicks on List().viewport() expect.
    QPoint LineCentre(int row) const { return List().visualItemRect(List().item(row)).center(); }

    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<Tform_ComponentList> m_Palette;
};

} // namespace

// Checks the line texts, the static name list, one 20 by 20 glyph per kind and the dock settings.
TEST_F(ComponentList, ListsTheFourteenKindsInOrderWithAGlyphEach)
{
    QStringList lines;
    for (int i = 0; i < List().count(); ++i)
        lines << List().item(i)->text();
    EXPECT_EQ(lines, FourteenKinds);
    EXPECT_EQ(Tform_ComponentList::PaletteNames(), FourteenKinds);
    // Exactly one glyph per line.
    ASSERT_EQ(m_Palette->Glyphs().size(), 14u);
    for (const QPixmap& glyph : m_Palette->Glyphs()) {
        EXPECT_EQ(glyph.size(), QSize(20, 20));
        // Rejects a blank glyph: one that is all grey and transparent at its centre pixel (10,
        // 10).
        EXPECT_FALSE(glyph.toImage().allGray() && glyph.toImage().pixelColor(10, 10).alpha() == 0);
    }
    // Every line is assumed to share the first line's 25-pixel height.
    EXPECT_EQ(List().visualItemRect(List().item(0)).height(), 25);
    EXPECT_EQ(m_Palette->objectName(), QString::fromLatin1(ToolWindowNames::ComponentList));
    EXPECT_EQ(m_Palette->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

TEST_F(ComponentList, TheSelectedLineIsDrawnOnLightBlueAndTheOthersOnTheListColour)
{
    // Row 2 is selected; row 5 stays unselected for comparison.
    List().setCurrentRow(2);
    // The viewport as drawn, in the same coordinates as visualItemRect.
    const QImage shot = List().viewport()->grab().toImage();
    const QRect selected = List().visualItemRect(List().item(2));
    const QRect other = List().visualItemRect(List().item(5));
    // Right of the text, where only the line's background shows.
    EXPECT_EQ(shot.pixelColor(selected.right() - 3, selected.center().y()), QColor(0xBD, 0xCD, 0xF9));
    // Unselected lines take the list palette's Base colour rather than a fixed value.
    EXPECT_EQ(shot.pixelColor(other.right() - 3, other.center().y()), List().palette().color(QPalette::Base));
}

TEST_F(ComponentList, APressBelowTheLastLineCancelsTheWaitingInsert)
{
    // Puts the editor into a waiting insert, as if a kind had been picked.
    m_Editor->MouseInfo().InsertClass = &TVEComponent::StaticClassInfo();
    m_Editor->SetEditState(esInsert);
    List().setCurrentRow(0);
    // Row 13 is the last of the fourteen lines.
    const QRect last = List().visualItemRect(List().item(13));
    // Makes sure there is empty viewport below the last line, otherwise the click would land on a
    // line.
    ASSERT_LT(last.bottom() + 10, List().viewport()->height());

    // Ten pixels below the last line, where no item lies.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, QPoint(40, last.bottom() + 10));

    // The insert is cancelled in full: state idle, no waiting class, and no line selected.
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    EXPECT_EQ(m_Editor->MouseInfo().InsertClass, nullptr);
    EXPECT_TRUE(List().selectedItems().isEmpty());
}

TEST_F(ComponentList, LosingTheFocusClearsTheSelection)
{
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, LineCentre(3));
    ASSERT_EQ(List().selectedItems().size(), 1);
    // Called directly instead of moving focus elsewhere, so the result does not depend on the
    // window manager.
    m_Palette->ComponentListExit();
    EXPECT_TRUE(List().selectedItems().isEmpty());
}
