// Tests of the inspector grid alone: cell editors, one-click rows and committing an edit.

#include "ModalDriver.h"
#include "c_VLCellEditors.h"
#include "c_VLPropertiesView.h"
#include "c_VLPropertyItemDisplay.h"
#include "c_VLPropertyItemClasses.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Tests a bare TPropertiesView with no main window: the handlers set in SetUp record every edit,
// command button and tool bar click, so that each test can check what the view reported.
class PropertyGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_View = std::make_unique<TPropertiesView>();
        m_View->resize(320, 400);
        m_View->show();
        m_View->activateWindow();
        // The view must be exposed before tests click it, give it focus or grab its image.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_View.get()));
        // Records each edit as "tag=value", then lets the test's m_OnEdit decide whether to accept
        // it; without m_OnEdit the accept flag stays as the view passed it.
        m_View->OnEdit = [this](TCustomPropertyItem& row, const QString& value, bool& accept) {
            m_Edits << row.TagString() + QLatin1Char('=') + value;
            if (m_OnEdit)
                m_OnEdit(row, value, accept);
        };
        m_View->OnExecute = [this](TCustomPropertyItem& row) { m_Executed << row.TagString(); };
        m_View->OnToolbarClick = [this](TCustomPropertyItem& row, int index) {
            m_Clicks << row.TagString() + QLatin1Char('#') + QString::number(index);
        };
    }

    template <typename T>
    T* Add(const QString& tag, const QString& value = {})
    {
        // The view takes ownership of the new row; the tag is also passed to the constructor, and
        // SetTagString sets it explicitly.
        T* row = m_View->AddItem(std::make_unique<T>(tag));
        row->SetTagString(tag);
        row->SetValue(value);
        return row;
    }

    // Selects the row, which opens its cell editor.
    QWidget* OpenEditor(TCustomPropertyItem& row)
    {
        m_View->SetSelectedItem(&row);
        QWidget* editor = m_View->OpenEditor(row);
        EXPECT_NE(editor, nullptr) << row.TagString().toStdString();
        return editor;
    }

    // Types Text into the row's line editor, replacing what it shows, then Enter.
    void Type(TCustomPropertyItem& row, const QString& text)
    {
        QWidget* editor = OpenEditor(row);
        ASSERT_NE(editor, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        // The cell editor is either a line editor itself or a composite holding one.
        if (!edit)
            edit = editor->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Selecting everything first makes the typed text replace the value instead of being
        // inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The line editor's Enter commits from the event loop.
        QApplication::processEvents();
    }

    // Clicks at offset from the top-left corner of the row's value cell.
    void ClickValue(TCustomPropertyItem& row, QPoint offset)
    {
        const QRect cell = m_View->ValueRect(row);
        QTest::mouseClick(m_View->viewport(), Qt::LeftButton, {}, cell.topLeft() + offset);
    }

    void ClickToolbarButton(TToolbarItem& row, int index)
    {
        const QRect cell = m_View->ValueRect(row);
        // Clicks the centre of the index-th button rectangle that the row lays out within its
        // value cell.
        const QRect button = row.ButtonRects(cell)[std::size_t(index)];
        QTest::mouseClick(m_View->viewport(), Qt::LeftButton, {}, button.center());
    }

    std::unique_ptr<TPropertiesView> m_View;
    // Decides per test whether an edit is accepted; it is called after the edit has been recorded.
    TPropertiesView::TOnEdit m_OnEdit;
    QStringList m_Edits;
    QStringList m_Executed;
    QStringList m_Clicks;
};

TEST_F(PropertyGridTest, LibraryRowsNarrowTheirTextAreaByTheirButtons)
{
    struct TCase
    {
        bool showReset;
        int narrower;
        bool thirdShown;
    };
    // Without the reset button the text area is 48 pixels narrower than the editor and the third
    // button is hidden; with it the gap grows to 64 pixels and the third button shows.
    for (const TCase& c : {TCase{false, 48, false}, TCase{true, 64, true}}) {
        SCOPED_TRACE(c.showReset);
        m_View->Clear();
        auto* row = Add<TVLLibraryItem>(QStringLiteral("PicID"));
        row->SetShowButtonReset(c.showReset);
        row->SetLines({QStringLiteral("a.png"), QStringLiteral("b.png")});
        auto* editor = qobject_cast<TVLLibraryEditor*>(OpenEditor(*row));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->width() - editor->TextRect().width(), c.narrower);
        EXPECT_EQ(editor->Edit()->geometry(), editor->TextRect());
        EXPECT_EQ(editor->Button(3)->isVisible(), c.thirdShown);
        // Buttons 1 and 2 are adjacent, with no gap between them.
        EXPECT_EQ(editor->Button(1)->geometry().right() + 1, editor->Button(2)->geometry().left());
        // Each command button names itself in ButtonClicked, then runs the row.
        m_Executed.clear();
        QTest::mouseClick(editor->Button(2), Qt::LeftButton);
        EXPECT_EQ(row->ButtonClicked(), 2);
        // The drop-down button opens the list but leaves ButtonClicked at 2.
        QTest::mouseClick(editor->DropDownButton(), Qt::LeftButton);
        editor->CloseList();
        EXPECT_EQ(row->ButtonClicked(), 2) << "the drop-down button is no command button";
        QTest::mouseClick(editor->Button(1), Qt::LeftButton);
        EXPECT_EQ(row->ButtonClicked(), 1);
        // Each of the two command-button clicks ran the row through OnExecute once.
        EXPECT_EQ(m_Executed, QStringList({QStringLiteral("PicID"), QStringLiteral("PicID")}));
    }
}

TEST_F(PropertyGridTest, ComboButtonsEditorStepsWithinItsItems)
{
    TVLComboButtonsCellEditor editor;
    editor.resize(200, 20);
    editor.SetItems({QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("last")});
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Sends a vertical wheel event to the editor's line edit; in Qt a delta of 120 is one notch up
    // and -120 one notch down.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 10), editor.mapToGlobal(QPointF(50, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.Edit(), &event);
    };
    struct TCase
    {
        const char* what;
        int start;
        std::function<void()> act;
        int index;
    };
    // The index stops at both ends: Up on the first and Down on the last leave it in place, while
    // Down or a notch down moves one item forward.
    const TCase cases[] = {
        {"Up on the first", 0, [&] { QTest::keyClick(editor.Edit(), Qt::Key_Up); }, 0},
        {"Down on the last", 2, [&] { QTest::keyClick(editor.Edit(), Qt::Key_Down); }, 2},
        {"Down", 0, [&] { QTest::keyClick(editor.Edit(), Qt::Key_Down); }, 1},
        {"wheel down", 0, [&] { wheel(-120); }, 1},
        {"wheel up", 1, [&] { wheel(120); }, 0},
        {"wheel up on the first", 0, [&] { wheel(120); }, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        editor.SetItemIndex(c.start);
        c.act();
        EXPECT_EQ(editor.ItemIndex(), c.index);
        // The shown text always follows the index.
        EXPECT_EQ(editor.Text(), editor.Items()[c.index]);
    }
    // Without items an index changes nothing.
    TVLComboButtonsCellEditor empty;
    empty.SetItemIndex(3);
    // With no items, setting index 3 leaves the index at -1 and the text empty.
    EXPECT_EQ(empty.ItemIndex(), -1);
    EXPECT_TRUE(empty.Text().isEmpty());
}

TEST_F(PropertyGridTest, ComboButtonsListChoiceCommitsTheChosenText)
{
    auto* row = Add<TVLLibraryItem>(QStringLiteral("PicID"), QStringLiteral("a.png"));
    // cbDropDownList makes the text area read-only, so the value can only come from the list.
    row->SetStyle(cbDropDownList);
    row->SetLines({QStringLiteral("a.png"), QStringLiteral("b.png")});
    auto* editor = qobject_cast<TVLLibraryEditor*>(OpenEditor(*row));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Edit()->isReadOnly());
    // A press on the text area of a list-only editor opens the list.
    QTest::mouseClick(editor->Edit(), Qt::LeftButton);
    ASSERT_TRUE(editor->PopupList()->isVisible());
    EXPECT_EQ(editor->PopupList()->currentRow(), 0) << "the current value is highlighted";
    QListWidget* list = editor->PopupList();
    // Clicking the second item closes the list, releases the drop-down button and commits "b.png"
    // as exactly one edit, which the row keeps since no m_OnEdit refuses it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(editor->DropDownButton()->isChecked());
    EXPECT_EQ(m_Edits, QStringList{QStringLiteral("PicID=b.png")});
    EXPECT_EQ(row->Value(), QStringLiteral("b.png"));
}

TEST_F(PropertyGridTest, CheckBoxRowsReadTheirOwnTexts)
{
    auto* row = Add<TVLCheckBoxItem>(QStringLiteral("Visibility"));
    row->SetTextKind(tkCustom);
    row->SetFalseText(QStringLiteral("hidden"));
    row->SetTrueText(QStringLiteral("visible"));
    // Only the exact true text checks the box: "Visible" with another case, the false text and an
    // empty value all leave it unchecked.
    const std::pair<const char*, bool> cases[] = {{"visible", true}, {"Visible", false}, {"hidden", false}, {"", false}};
    for (const auto& [text, checked] : cases) {
        SCOPED_TRACE(text);
        row->SetValue(QString::fromLatin1(text));
        EXPECT_EQ(row->Checked(), checked);
    }
    // A click writes the other state's text as an edit.
    row->SetValue(QStringLiteral("visible"));
    // A click inside the value cell, 8 pixels in and 10 down, toggles the box, reports the other
    // state's text as an edit, and opens no editor.
    ClickValue(*row, QPoint(8, 10));
    EXPECT_EQ(m_Edits, QStringList{QStringLiteral("Visibility=hidden")});
    EXPECT_FALSE(row->Checked());
    EXPECT_EQ(m_View->OpenEditor(*row), nullptr) << "one click, no edit mode";
}

TEST_F(PropertyGridTest, ToolbarRowsGiveTheirStateAsText)
{
    // The value "[fsItalic]" presses the italic button; AllowAllUp lets every button be released,
    // and ValueChanged applies the value to the buttons.
    auto* style = Add<TToolbarItem>(QStringLiteral("FontStyle"), QStringLiteral("[fsItalic]"));
    style->AddButton(QStringLiteral("bold"), {}, QStringLiteral("fsBold"));
    style->AddButton(QStringLiteral("italic"), {}, QStringLiteral("fsItalic"));
    style->SetAllowAllUp(true);
    style->ValueChanged();
    // "LEFT" still presses the first alignment button, since values are compared without regard to
    // case.
    auto* align = Add<TVLAlignmentItem>(QStringLiteral("TextAlignement"), QStringLiteral("LEFT"));
    align->SetGrouped(true);
    align->ValueChanged();
    EXPECT_TRUE(align->Buttons()[0].Down) << "values compare without regard to case";
    EXPECT_FALSE(style->Buttons()[0].Down);
    EXPECT_TRUE(style->Buttons()[1].Down);

    struct TCase
    {
        TToolbarItem* row;
        int button;
        const char* value;
    };
    // On the style row clicks toggle: bold added gives "fsBold,fsItalic", italic released gives
    // "fsBold", bold released gives "". On the grouped alignment row a second click on the pressed
    // button keeps "right", and another button moves the value to "center".
    const TCase cases[] = {{style, 0, "fsBold,fsItalic"}, {style, 1, "fsBold"}, {style, 0, ""},
                           {align, 2, "right"},           {align, 2, "right"},  {align, 1, "center"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        m_Clicks.clear();
        ClickToolbarButton(*c.row, c.button);
        EXPECT_EQ(c.row->Value(), QString::fromLatin1(c.value));
        EXPECT_EQ(m_Clicks, QStringList{c.row->TagString() + QLatin1Char('#') + QString::number(c.button)});
    }
    EXPECT_TRUE(m_Edits.isEmpty()) << "tool bars notify through OnToolbarClick only";
}

TEST_F(PropertyGridTest, CommitsKeepOrRefuseTheValue)
{
    auto* text = Add<TTextualItem>(QStringLiteral("Caption"), QStringLiteral("old"));
    auto* spin = Add<TSpinItem>(QStringLiteral("Width"), QStringLiteral("10"));
    bool accept = false;
    // The handler copies the accept variable, which each case sets before typing.
    m_OnEdit = [&](TCustomPropertyItem&, const QString&, bool& a) { a = accept; };

    // A set from code raises nothing.
    text->SetValue(QStringLiteral("from code"));
    EXPECT_TRUE(m_Edits.isEmpty());
    text->SetValue(QStringLiteral("old"));

    struct TCase
    {
        TCustomPropertyItem* row;
        const char* typed;
        bool accepted;
        const char* kept;
    };
    // A refused edit keeps the old value, while an accepted one takes the typed text even when
    // "abc" goes to a spin row, so the handler alone decides.
    const TCase cases[] = {{text, "new", false, "old"}, {text, "new", true, "new"},
                           {spin, "abc", false, "10"},  {spin, "abc", true, "abc"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.accepted ? " accepted" : " refused"));
        m_Edits.clear();
        accept = c.accepted;
        Type(*c.row, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_Edits, QStringList{c.row->TagString() + QLatin1Char('=') + QString::fromLatin1(c.typed)});
        EXPECT_EQ(c.row->Value(), QString::fromLatin1(c.kept));
        // Column 1 of the row shows the same kept value.
        EXPECT_EQ(c.row->text(1), QString::fromLatin1(c.kept));
    }
    // Enter keeps the row: it does not move to the next.
    EXPECT_EQ(m_View->SelectedItem(), spin);
    // The spin buttons step within the row's limits.
    spin->SetMin(0);
    spin->SetMax(11);
    spin->SetValue(QStringLiteral("10"));
    auto* editor = qobject_cast<TSpinCellEditor*>(OpenEditor(*spin));
    ASSERT_NE(editor, nullptr);
    // From 10 with a maximum of 11, two clicks on the up button stop at 11.
    editor->SetLimits(0, 11);
    editor->SetText(QStringLiteral("10"));
    QTest::mouseClick(editor->UpButton(), Qt::LeftButton);
    QTest::mouseClick(editor->UpButton(), Qt::LeftButton);
    EXPECT_EQ(editor->Text(), QStringLiteral("11"));
}

TEST_F(PropertyGridTest, AnEditWhoseHandlerOpensABoxCommitsOnce)
{
    auto* name = Add<TTextualItem>(QStringLiteral("Name"), QStringLiteral("Button1"));
    Add<TTextualItem>(QStringLiteral("Caption"), QStringLiteral("x"));
    TModalDriver driver;
    TSeenBox seen;
    // The handler opens a modal box during the commit; the driver answers it with Ok and records
    // its text.
    m_OnEdit = [&](TCustomPropertyItem&, const QString&, bool& accept) {
        driver.OnNext(Answer(seen, QMessageBox::Ok));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("refused"), QMessageBox::Ok,
                        m_View.get());
        box.exec();
        accept = false;
    };
    Type(*name, QStringLiteral("1abc"));
    // The focus comes back and leaves again: nothing is committed a second time.
    QWidget* editor = m_View->OpenEditor(*name);
    if (editor)
        editor->setFocus();
    m_View->SetSelectedItem(m_View->Item(1));
    QApplication::processEvents();
    EXPECT_EQ(m_Edits.size(), 1) << m_Edits.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(seen.text, QStringLiteral("refused"));
    EXPECT_EQ(name->Value(), QStringLiteral("Button1"));
}

// A value of any length: the row hands views and styles no more of it than a line shows, and its
// cell shows what the beginning of the value shows, cut with the ellipsis.
TEST_F(PropertyGridTest, ALongValueIsMeasuredAndShownOnlyAsFarAsALineGoes)
{
    QString value;
    // Builds a value of at least 2,000,000 characters, each repeat holding an emoji that takes two
    // UTF-16 units.
    while (value.size() < 2000000)
        value += QStringLiteral("caption \U0001F600 ");
    auto* row = Add<TTextualItem>(QStringLiteral("Caption"), value);
    // A second row holds the first 300 characters, enough to fill its cell like the long one.
    Add<TTextualItem>(QStringLiteral("Short"), value.left(300));
    EXPECT_EQ(row->Value(), value);
    // The row's display text is a prefix of the value of at most WidestLine() + 1 characters,
    // while Value keeps the whole text.
    EXPECT_LE(row->text(1).size(), WidestLine() + 1);
    EXPECT_TRUE(value.startsWith(row->text(1)));

    QStyleOptionViewItem option;
    option.initFrom(m_View->viewport());
    const QSize hint = m_View->itemDelegate()->sizeHint(option, m_View->model()->index(0, 1));
    EXPECT_EQ(hint.height(), TPropertiesView::RowHeight);
    // The size hint keeps the fixed row height, and its width stays under 64 pixels per character
    // of that prefix.
    EXPECT_LT(hint.width(), 64 * (WidestLine() + 1)) << "measured as far as a line goes";

    const QImage shot = m_View->viewport()->grab().toImage();
    const QRect cell = m_View->ValueRect(*row);
    const QRect shortCell = m_View->ValueRect(*m_View->Item(1));
    ASSERT_EQ(cell.size(), shortCell.size());
    // With the last pixel row of each cell left out, the long row's cell must look exactly like
    // the short row's.
    EXPECT_EQ(shot.copy(cell.adjusted(0, 0, 0, -1)), shot.copy(shortCell.adjusted(0, 0, 0, -1)));

    // Its line editor, which holds less of it, cannot cut it: left, or typed into, the value stays
    // whole.
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(*row));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // A key typed, Enter and then leaving the row record no edit, and the value stays whole.
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Return);
    m_View->SetSelectedItem(m_View->Item(1));
    QApplication::processEvents();
    EXPECT_TRUE(m_Edits.isEmpty()) << m_Edits.size();
    EXPECT_TRUE(row->Value() == value);
}

TEST_F(PropertyGridTest, RowsAreFoundByTagDepthFirstAndCleared)
{
    auto* category = Add<TTextualItem>(QStringLiteral("Layout"));
    // An untagged read-only row serves as a category holding a nested "Left" row; another
    // top-level "Left" row comes after it.
    category->SetTagString(QString());
    category->SetReadOnly(true);
    auto* inner = category->AddSubItem(std::make_unique<TSpinItem>(QStringLiteral("Left")));
    inner->SetTagString(QStringLiteral("Left"));
    auto* top = Add<TTextualItem>(QStringLiteral("Left"));
    // The search goes depth first from the first row, so the nested "Left" is found before the
    // later top-level one, and an unknown tag gives null.
    EXPECT_EQ(m_View->FindItemByTag(QStringLiteral("Left")), inner);
    EXPECT_EQ(m_View->FindItemByTag(QStringLiteral("Top")), nullptr);
    (void)top;
    m_View->SetSelectedItem(category);
    // A read-only row opens no editor.
    EXPECT_EQ(m_View->OpenEditor(*category), nullptr) << "category rows are read-only";
    m_View->Clear();
    // Clear removes every row and also drops the selection.
    EXPECT_EQ(m_View->ItemCount(), 0);
    EXPECT_EQ(m_View->SelectedItem(), nullptr);
}

TEST_F(PropertyGridTest, TheSplitterFollowsTheMouse)
{
    Add<TTextualItem>(QStringLiteral("Caption"), QStringLiteral("x"));
    // With no configuration the split starts at 90 pixels, which is also the width of the name
    // column.
    EXPECT_EQ(m_View->SplitterPosition(), 90);
    EXPECT_EQ(m_View->columnWidth(0), 90);
    QWidget* viewport = m_View->viewport();
    // Pressing on the split line at x=90, moving with the left button held to x=130 and releasing
    // there moves both the splitter and column 0 to 130.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(90, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 5), viewport->mapToGlobal(QPointF(130, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(130, 5));
    EXPECT_EQ(m_View->SplitterPosition(), 130);
    EXPECT_EQ(m_View->columnWidth(0), 130);
}

} // namespace
