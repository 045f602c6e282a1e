// Tests of the rich-text editor window: style conversions, typing, OK and Cancel, loading, the ruler.

#include "TextEditorFixture.h"

#include "RichTextWeb.h"
#include "c_ColorButton.h"
#include "c_TextRuler.h"
#include "u_IniFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

constexpr TRTColor Red = 0xFFFF0000u;

using TextEditorWindow = TextEditorFixture;

struct TConversionCase
{
    const char* Name;
    int FirstPara;          // paragraph style of the first paragraph
    // Offset where the selection starts; Select moves the caret from Anchor to Position, so the
    // toggle cases below choose the caret's style by ordering the two, for example 0 to 10 against
    // 12 to 0.
    int Anchor;
    int Position;
    // Performs the conversion through the window's actions or colour menu, on a freshly loaded
    // document with the selection already set.
    std::function<void(TfrmTextEditor&)> Run;
    // Receives the stream as saved after Run, before the undo that the loop then checks.
    std::function<void(const TRTStream&)> Check;
};

TEST_F(TextEditorWindow, ConversionsFindOrAppendStylesKeepPicturesAndAreOneUndoStep)
{
    // Only the first paragraph is walked, and items that are not runs, such as the pictures, are
    // skipped, so a check sees every text run of that paragraph and nothing else.
    const auto allRuns = [](const TRTStream& s, const std::function<void(const TRTTextStyle&)>& check) {
        for (const TRTItem& item : Para(s, 0).Items)
            if (const auto* run = std::get_if<TRTRun>(&item))
                check(s.Styles.Text(run->Style));
    };
    const std::vector<TConversionCase> cases = {
        {"bold with the caret's style bold makes the mixed selection plain", 0, 0, 10,
         [](TfrmTextEditor& w) { w.Action("ActionBold")->trigger(); },
         [&](const TRTStream& s) { allRuns(s, [](const TRTTextStyle& t) { EXPECT_FALSE(t.Bold); }); }},
        {"bold with the caret's style plain makes the mixed selection bold", 0, 12, 0,
         [](TfrmTextEditor& w) { w.Action("ActionBold")->trigger(); },
         [&](const TRTStream& s) { allRuns(s, [](const TRTTextStyle& t) { EXPECT_TRUE(t.Bold); }); }},
        {"text colour over text and pictures", 0, 0, 12,
         [](TfrmTextEditor& w) {
             // The colour menu is prepared for a button before the palette pick, so that the pick
             // goes to the target of that button; the paragraph colour case uses another button
             // number.
             w.PrepareColorMenu(10);
             w.ColorMenu().PickPaletteColor(Red);
         },
         [&](const TRTStream& s) { allRuns(s, [](const TRTTextStyle& t) { EXPECT_EQ(t.Color, Red); }); }},
        {"overline with the caret's style plain over the mixed selection", 0, 12, 0,
         [](TfrmTextEditor& w) { w.Action("ActionOverline")->trigger(); },
         [&](const TRTStream& s) { allRuns(s, [](const TRTTextStyle& t) { EXPECT_TRUE(t.Overline); }); }},
        {"all caps keeps every other field", 0, 12, 0, [](TfrmTextEditor& w) { w.Action("ActionAllCaps")->trigger(); },
         [&](const TRTStream& s) {
             // These cases rely on the first paragraph starting with a plain run followed by a
             // bold run, as in the other case names.
             const TRTRun& plain = std::get<TRTRun>(Para(s, 0).Items[0]);
             const TRTRun& bold = std::get<TRTRun>(Para(s, 0).Items[1]);
             EXPECT_TRUE(s.Styles.Text(plain.Style).AllCaps);
             EXPECT_TRUE(s.Styles.Text(bold.Style).AllCaps);
             // All caps is added to the bold run without dropping Bold, and the plain run gains no
             // Overline.
             EXPECT_TRUE(s.Styles.Text(bold.Style).Bold);
             EXPECT_FALSE(s.Styles.Text(plain.Style).Overline);
         }},
        {"indent 250 gives 255", 1, 2, 2, [](TfrmTextEditor& w) { w.Action("ActionIndent")->trigger(); },
         [](const TRTStream& s) { EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).LeftIndent, 255); }},
        {"unindent 10 gives 0", 3, 2, 2, [](TfrmTextEditor& w) { w.Action("ActionUnIndent")->trigger(); },
         [](const TRTStream& s) { EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).LeftIndent, 0); }},
        {"center on a centred paragraph makes it left-aligned", 2, 2, 2,
         [](TfrmTextEditor& w) { w.Action("ActionAlignCenter")->trigger(); },
         [](const TRTStream& s) { EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).Alignment, TRTAlignment::Left); }},
        {"right on a left paragraph over both paragraphs", 0, 0, 15,
         [](TfrmTextEditor& w) { w.Action("ActionAlignRight")->trigger(); },
         [](const TRTStream& s) {
             // The selection from 0 to 15 reaches into the second paragraph, so both paragraphs
             // must change, not just the one holding the caret.
             EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).Alignment, TRTAlignment::Right);
             EXPECT_EQ(s.Styles.Para(Para(s, 1).Style).Alignment, TRTAlignment::Right);
         }},
        {"paragraph colour", 0, 2, 2,
         [](TfrmTextEditor& w) {
             w.PrepareColorMenu(7);
             w.ColorMenu().PickPaletteColor(Red);
         },
         [](const TRTStream& s) { EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).BackColor, Red); }},
    };
    // Each case starts from a new load, so one case's styles and undo history cannot leak into the
    // next.
    for (const TConversionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(MixedDocument(c.FirstPara));
        Select(c.Anchor, c.Position);
        // The raw bytes are kept so that the state after Undo can be compared byte for byte, not
        // just by content.
        const QByteArray before = Editor().SaveStream();
        // The pictures are read from the saved stream before the conversion, so that the
        // comparison after it covers their bytes as well as their number.
        const std::vector<TRTPicture> pictures = Pictures(Saved());
        c.Run(Window());
        const TRTStream after = Saved();
        c.Check(after);
        // The GIF and the PNG stay pictures with their bytes.
        ASSERT_EQ(Pictures(after).size(), 2u);
        EXPECT_EQ(Pictures(after), pictures);
        // One undo step takes the whole conversion back.
        Trigger("ActionUndo");
        // A single Undo must restore the exact bytes, which fails if the conversion was recorded
        // as several undo steps.
        EXPECT_EQ(Editor().SaveStream(), before);
    }
}

TEST_F(TextEditorWindow, TwoEqualConversionsShareOneNewStyle)
{
    Load(MixedDocument());
    // The style count is taken after loading, so the check below counts only the styles the two
    // conversions add.
    const size_t styles = Editor().Styles().TextStyles.size();
    Select(0, 3);
    Trigger("ActionItalic");
    // The second selection starts the second paragraph, as the check on its first run below shows.
    Select(13, 16);
    Trigger("ActionItalic");
    // Exactly one style is added, not two: the second italic conversion finds the style that the
    // first one appended instead of appending an equal copy.
    EXPECT_EQ(Editor().Styles().TextStyles.size(), styles + 1);
    const TRTStream s = Saved();
    const int first = std::get<TRTRun>(Para(s, 0).Items[0]).Style;
    EXPECT_EQ(std::get<TRTRun>(Para(s, 1).Items[0]).Style, first);
    EXPECT_TRUE(s.Styles.Text(first).Italic);
}

TEST_F(TextEditorWindow, TypingAfterTheCaretFollowsTheToggles)
{
    Load(MixedDocument());
    Select(8, 8);
    // The toggle state follows the caret: offset 8 lies in the bold run, offset 2 in the plain
    // one.
    EXPECT_TRUE(Window().Action("ActionBold")->isChecked());
    Select(2, 2);
    EXPECT_FALSE(Window().Action("ActionBold")->isChecked());
    // With an empty selection, Bold only sets the style for the next typed text; the caret stays
    // at offset 2.
    Trigger("ActionBold");
    QTest::keyClicks(&Editor(), QStringLiteral("XY"));
    const TRTStream s = Saved();
    const auto& items = Para(s, 0).Items;
    // Typing at offset 2 splits the plain run, so the typed text becomes its own run at index 1,
    // between the two halves.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(std::get<TRTRun>(items[1]).Text, QStringLiteral("XY"));
    EXPECT_TRUE(s.Styles.Text(std::get<TRTRun>(items[1]).Style).Bold);
}

// How the window is left, and what the caller's stream then holds.
struct TLeaveCase
{
    const char* Name;
    // When true, the whole text is replaced by typing "Hi", so the document holds one paragraph
    // with one run.
    bool Modify;
    enum { OK, Cancel, CloseYes, CloseNo, Close } How;
    // Whether the caller's stream must be rewritten; if false, its bytes must stay exactly as
    // loaded.
    bool Replaced;
    // The QDialog result the window must report after it has closed.
    int Result;
};

TEST_F(TextEditorWindow, OKReplacesTheStreamWholeAndEveryOtherWayLeavesItByteIdentical)
{
    const TLeaveCase cases[] = {
        {"OK after shortening", true, TLeaveCase::OK, true, QDialog::Accepted},
        {"Cancel", true, TLeaveCase::Cancel, false, QDialog::Rejected},
        {"No in the close question", true, TLeaveCase::CloseNo, false, QDialog::Rejected},
        {"Yes in the close question", true, TLeaveCase::CloseYes, true, QDialog::Accepted},
        {"close button without changes", false, TLeaveCase::Close, false, QDialog::Rejected},
    };
    for (const TLeaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(MixedDocument());
        const QByteArray original = m_Stream.data();
        int questions = 0;
        // The hook stands in for the close question and counts its calls; it answers Yes only in
        // the CloseYes case and No in every other case.
        Window().OnCloseQuestion = [&] {
            ++questions;
            return c.How == TLeaveCase::CloseYes ? QMessageBox::Yes : QMessageBox::No;
        };
        // The window is shown and exposed so that the button clicks and close() act on a visible
        // window whose visibility can be checked afterwards.
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        if (c.Modify) {
            Trigger("ActionSelectAll");
            QTest::keyClicks(&Editor(), QStringLiteral("Hi"));
        }
        // The caller's position is moved away from 0, so the check below shows that a replaced
        // stream is left positioned at 0.
        m_Stream.seek(3);
        if (c.How == TLeaveCase::OK)
            QTest::mouseClick(&Window().OKButton(), Qt::LeftButton);
        else if (c.How == TLeaveCase::Cancel)
            QTest::mouseClick(&Window().CancelButton(), Qt::LeftButton);
        else
            Window().close();
        EXPECT_FALSE(Window().isVisible());
        EXPECT_EQ(Window().result(), c.Result);
        // The question is asked only when the window is closed while modified; the unmodified
        // close and the two buttons ask nothing.
        EXPECT_EQ(questions, c.How == TLeaveCase::CloseYes || c.How == TLeaveCase::CloseNo ? 1 : 0);
        if (!c.Replaced) {
            EXPECT_EQ(m_Stream.data(), original);
            continue;
        }
        EXPECT_EQ(m_Stream.pos(), 0);
        const auto stored = ReadRichTextStream(m_Stream.data());
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->Document.Blocks.size(), 1u);
        const auto& items = std::get<TRTParagraph>(stored->Document.Blocks[0]).Items;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(std::get<TRTRun>(items[0]).Text, QStringLiteral("Hi"));
        // Exactly the styles the text uses.
        EXPECT_EQ(stored->Styles.TextStyles.size(), 1u);
    }
}

TEST_F(TextEditorWindow, CancelInTheCloseQuestionKeepsTheWindowOpen)
{
    Load(MixedDocument());
    // Cancel in the close question must abort the close.
    Window().OnCloseQuestion = [] { return QMessageBox::Cancel; };
    Window().show();
    // Typing marks the document as modified, which is what makes close() ask the question at all.
    QTest::keyClicks(&Editor(), QStringLiteral("x"));
    Window().close();
    EXPECT_TRUE(Window().isVisible());
    // The Cancel button closes the window even though the hook answers Cancel, since the button
    // asks no question.
    QTest::mouseClick(&Window().CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(TextEditorWindow, ASecondLoadForgetsTheUndoHistoryAndTheModifiedFlag)
{
    Load(MixedDocument());
    QTest::keyClicks(&Editor(), QStringLiteral("other text"));
    // Loading again on the same window replaces the typed text.
    Load(MixedDocument());
    const QByteArray loaded = Editor().SaveStream();
    EXPECT_FALSE(Editor().document()->isModified());
    // The undo history is gone, so Undo is disabled, and triggering it anyway leaves the loaded
    // bytes unchanged.
    EXPECT_FALSE(Window().Action("ActionUndo")->isEnabled());
    Trigger("ActionUndo");
    EXPECT_EQ(Editor().SaveStream(), loaded);
}

TEST_F(TextEditorWindow, AnUnreadableStreamOpensEmptyWithAMessageAndCancelKeepsItsBytes)
{
    const QByteArray damaged("not a rich text at all");
    LoadBytes(damaged);
    // m_Messages collects the messages the window shows; exactly one must report the unreadable
    // stream.
    EXPECT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(Editor().toPlainText().isEmpty());
    Window().show();
    QTest::mouseClick(&Window().CancelButton(), Qt::LeftButton);
    // Cancel leaves the damaged bytes untouched, so the empty document shown in the editor does
    // not overwrite them.
    EXPECT_EQ(m_Stream.data(), damaged);
}

// Drags the ruler's left margin handle from its place to the text's X.
void DragLeftMargin(TTextRuler& ruler, TRichTextEdit& editor, int to)
{
    // Ruler X coordinates are taken relative to Origin, and the handle is grabbed where the
    // current text margin puts it, half-way down the ruler.
    const int origin = ruler.Origin();
    const QPoint from(origin + editor.TextMargin(), ruler.height() / 2);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
    // The move is built by hand so that it carries the held left button; the drag target is origin
    // plus `to`.
    QMouseEvent move(QEvent::MouseMove, QPointF(origin + to, from.y()), ruler.mapToGlobal(QPointF(origin + to, from.y())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ruler, &move);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(origin + to, from.y()));
}

TEST_F(TextEditorWindow, TheRulerGivesOneMarginToAllSidesUnlessTheCallerLocksIt)
{
    Load(MixedDocument());
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    DragLeftMargin(Window().Ruler(), Editor(), 12);
    EXPECT_EQ(Editor().TextMargin(), 12);
    // The ruler's right margin follows the dragged left one, because one margin applies to all
    // sides.
    EXPECT_EQ(Window().Ruler().RightMargin(), 12);
    QTest::mouseClick(&Window().OKButton(), Qt::LeftButton);
    EXPECT_EQ(Window().Margin(), 12);

    // A Text action's text: locked, also after Cancel in the close question.
    Load(MixedDocument(), Sheet(), false, 5);
    Window().show();
    DragLeftMargin(Window().Ruler(), Editor(), 20);
    EXPECT_EQ(Editor().TextMargin(), 5);
    QTest::keyClicks(&Editor(), QStringLiteral("x"));
    // Cancel in the close question keeps the window open; the lock must still hold afterwards.
    Window().OnCloseQuestion = [] { return QMessageBox::Cancel; };
    Window().close();
    ASSERT_TRUE(Window().isVisible());
    DragLeftMargin(Window().Ruler(), Editor(), 20);
    EXPECT_EQ(Editor().TextMargin(), 5);
    QTest::mouseClick(&Window().CancelButton(), Qt::LeftButton);
    // Leaving through Cancel reports the locked margin 5, not a dragged value.
    EXPECT_EQ(Window().Margin(), 5);

    // With true, the same margin of 5 can be dragged again, here to 9.
    Load(MixedDocument(), Sheet(), true, 5);
    Window().show();
    DragLeftMargin(Window().Ruler(), Editor(), 9);
    EXPECT_EQ(Editor().TextMargin(), 9);
}

TEST(TextRulerRounding, AHalfGoesToTheEvenNeighbour)
{
    // The host owns the editor and the ruler through Qt parenting, so the raw news are freed with
    // it.
    QWidget host;
    auto* editorPtr = new TRichTextEdit(&host);
    TRichTextEdit& editor = *editorPtr;
    TTextRuler& ruler = *new TTextRuler(editor, &host);
    // The ruler is placed by hand as a strip 24 pixels high above the editor, with no window
    // layout involved.
    ruler.setGeometry(0, 0, 400, 24);
    editor.setGeometry(0, 24, 400, 200);
    host.resize(400, 224);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The margin starts at 5, and UpdateFromEditor moves the ruler's handle to match it.
    editor.SetTextMargin(5);
    ruler.UpdateFromEditor();
    // A release at a fractional X is rounded half to even: 12.5 gives 12, 13.5 gives 14, and 12.4
    // simply rounds down to 12.
    for (const auto& [x, expected] : std::vector<std::pair<double, int>>{{12.5, 12}, {13.5, 14}, {12.4, 12}}) {
        SCOPED_TRACE(x);
        // The previous pass changed the margin, so the ruler is synced again and the press lands
        // on the handle's new place.
        ruler.UpdateFromEditor();
        const int origin = ruler.Origin();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(origin + editor.TextMargin(), 10), QPointF(),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&ruler, &press);
        // No move event is sent: the release position alone sets the new margin.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(origin + x, 10), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&ruler, &release);
        EXPECT_EQ(editor.TextMargin(), expected);
    }
}

TEST_F(TextEditorWindow, TheSizeBoxAppliesIntegersAndRefusesEverythingElse)
{
    Load(MixedDocument());
    Window().show();
    Select(0, 3);
    QLineEdit* line = Window().SizeBox().lineEdit();
    // The old text is selected first, so the typed text replaces it instead of being appended.
    const auto type = [&](const QString& text) {
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    };
    type(QStringLiteral("13"));
    EXPECT_EQ(Window().SizeBox().currentText(), QStringLiteral("13"));
    // The first run, covered by the selection from 0 to 3, now has size 13.
    EXPECT_EQ(Saved().Styles.Text(std::get<TRTRun>(Para(Saved(), 0).Items[0]).Style).Size, 13);
    // Text that is not a number, zero, a negative number and a too-large number are refused: the
    // box goes back to 13 and the text stays unchanged.
    for (const char* refused : {"abc", "0", "-4", "99999"}) {
        SCOPED_TRACE(refused);
        Select(0, 3);
        const QByteArray before = Editor().SaveStream();
        type(QString::fromLatin1(refused));
        EXPECT_EQ(Window().SizeBox().currentText(), QStringLiteral("13"));
        EXPECT_EQ(Editor().SaveStream(), before);
    }
}

TEST_F(TextEditorWindow, ASizeConfirmedWithReturnIsOneChange)
{
    Load(MixedDocument());
    Window().show();
    QComboBox& box = Window().SizeBox();
    // Sizes of the list, a size that is not in it, and a size of the list again.
    for (const char* size : {"12", "72", "13", "12"}) {
        SCOPED_TRACE(size);
        Select(0, 3);
        const QByteArray before = Editor().SaveStream();
        // The undo count is taken before each entry, so each size adds exactly one undo step,
        // whether it comes from the list or not.
        const int steps = Editor().document()->availableUndoSteps();
        box.setFocus();
        box.lineEdit()->selectAll();
        // The keys go to the combo box itself, which hands them to its line edit.
        QTest::keyClicks(&box, QString::fromLatin1(size));
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(Saved().Styles.Text(std::get<TRTRun>(Para(Saved(), 0).Items[0]).Style).Size, QByteArray(size).toInt());
        EXPECT_EQ(Editor().document()->availableUndoSteps(), steps + 1);
        // One Undo takes it back.
        Trigger("ActionUndo");
        EXPECT_EQ(Editor().SaveStream(), before);
    }
}

TEST_F(TextEditorWindow, NoColourIsNeverTakenForBlack)
{
    Load(MixedDocument());
    Select(0, 3);
    Window().PrepareColorMenu(11);
    // Button 11 defaults to no colour, labelled Transparent and checked; button 10 defaults to
    // black, labelled Automatic.
    EXPECT_EQ(Window().ColorMenu().DefaultColor(), RTNoColor);
    EXPECT_TRUE(Window().ColorMenu().DefaultAction()->isChecked());
    EXPECT_EQ(Window().ColorMenu().DefaultAction()->text(), QStringLiteral("&Transparent"));
    Window().PrepareColorMenu(10);
    EXPECT_EQ(Window().ColorMenu().DefaultColor(), RTBlack);
    EXPECT_EQ(Window().ColorMenu().DefaultAction()->text(), QStringLiteral("&Automatic"));
    // Choosing Automatic on button 10 gives it black and leaves button 11 at no colour, so the two
    // values never merge.
    Window().ColorMenu().DefaultAction()->trigger();
    EXPECT_EQ(Window().ColorButton(11).Color(), RTNoColor);
    EXPECT_EQ(Window().ColorButton(10).Color(), RTBlack);
    // The bar of no colour is a pattern, not a black fill.
    QImage bar(8, 4, QImage::Format_ARGB32);
    // The image is filled first so that any pixel the bar leaves unpainted is white.
    bar.fill(Qt::white);
    QPainter painter(&bar);
    TColorButton::DrawColorBar(painter, bar.rect(), RTNoColor, QPalette());
    painter.end();
    // Neighbouring pixels differ and the middle one is not black, so no colour is drawn as a
    // pattern, not as a solid fill.
    EXPECT_NE(bar.pixel(1, 1), bar.pixel(3, 1));
    EXPECT_NE(QColor(bar.pixel(2, 1)), QColor(Qt::black));
}

TEST_F(TextEditorWindow, FontsTheSystemLacksAreListedSoTheBoxShowsThem)
{
    TRTStyleSheet sheet = Sheet();
    // A font the system lacks must still appear in the font box rather than fall back to another
    // name.
    sheet.TextStyles[0].FontName = QStringLiteral("No Such Font Velmora");
    Load(MixedDocument(), sheet);
    Select(2, 2);
    EXPECT_EQ(Window().FontBox().currentText(), QStringLiteral("No Such Font Velmora"));
}

TEST_F(TextEditorWindow, ToolBarsAreSavedAndRestoredUnderTheirSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    // The edit toolbar is moved to the left area, so that a restored position can be told apart
    // from the default one.
    auto* edit = Window().Inner().findChild<QToolBar*>(QStringLiteral("tbEdit"));
    ASSERT_NE(edit, nullptr);
    Window().Inner().addToolBar(Qt::LeftToolBarArea, edit);
    {
        TIniFile file(path);
        Window().SaveSettings(file);
        file.UpdateFile();
    }
    // A new window has only its default toolbar layout, so the left area can come only from the
    // file.
    TfrmTextEditor other;
    const TIniFile file(path);
    EXPECT_TRUE(file.SectionExists(QStringLiteral("TBTextEdt")));
    other.LoadSettings(file);
    auto* restored = other.Inner().findChild<QToolBar*>(QStringLiteral("tbEdit"));
    EXPECT_EQ(other.Inner().toolBarArea(restored), Qt::LeftToolBarArea);
}

TEST_F(TextEditorWindow, CommandsCarryTheirCaptionsAndShortcuts)
{
    const std::pair<const char*, const char*> captions[] = {
        {"ActionUndo", "Ctrl+Z"}, {"ActionRedo", "Ctrl+Shift+Z"}, {"ActionSelectAll", "Ctrl+A"},
        {"ActionBold", "Ctrl+B"}, {"ActionItalic", "Ctrl+I"}, {"ActionUnderline", "Ctrl+U"},
        {"ActionStrikethrough", "Ctrl+S"}, {"ActionOverline", "Ctrl+O"}, {"ActionHelpTextEditor", "F1"},
        {"rvActionPrint", "Ctrl+P"}};
    for (const auto& [name, keys] : captions) {
        SCOPED_TRACE(name);
        // Both sides are parsed into QKeySequence, so the comparison does not depend on how the
        // sequence text is written.
        EXPECT_EQ(Window().Action(QString::fromLatin1(name))->shortcut(), QKeySequence(QString::fromLatin1(keys)));
    }
    EXPECT_EQ(Window().Action("ActionSelectAll")->text(), QStringLiteral("Salect All"));
    EXPECT_EQ(Window().Action("ActionOverline")->text(), QStringLiteral("OverLine"));
    QStringList popup;
    for (QAction* action : Window().PopupMenu().actions())
        popup << action->text();
    // Separators have empty text, so they appear as empty strings in the expected list.
    EXPECT_EQ(popup, (QStringList{"Cut", "Copy", "Paste", "", "Paragraph ...", "Font ...", "", "Edit Hyper Text"}));
}

TEST_F(TextEditorWindow, OverlineFromTheTextMenuFollowsTheCaretAndExportsItsDecoration)
{
    Load(MixedDocument());
    Select(0, 5);
    QAction* overline = nullptr;
    // The action is looked up through the Text menu by its caption, as a user would reach it, not
    // by its object name.
    for (QAction* menu : Window().Inner().menuBar()->actions())
        if (menu->text() == QStringLiteral("&Text"))
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QStringLiteral("OverLine"))
                    overline = item;
    ASSERT_NE(overline, nullptr);
    overline->trigger();
    const TRTStream s = Saved();
    const TRTTextStyle& style = s.Styles.Text(std::get<TRTRun>(Para(s, 0).Items[0]).Style);
    EXPECT_TRUE(style.Overline);
    TRTWebHooks hooks;
    // The hook returns the font name unchanged, so the CSS is built from the stored styles only.
    hooks.FontFamily = [](const QString& name) { return name; };
    EXPECT_TRUE(RichTextCSS(s.Styles, hooks).contains(QStringLiteral("text-decoration: overline;")));
    // The toggle shows the caret's style: checked inside the overlined run, not in the bold one.
    Select(2, 2);
    // Offset 2 lies in the overlined selection 0 to 5; offset 8 lies in the bold run, which was
    // not overlined.
    EXPECT_TRUE(Window().Action("ActionOverline")->isChecked());
    Select(8, 8);
    EXPECT_FALSE(Window().Action("ActionOverline")->isChecked());
}

TEST_F(TextEditorWindow, PageSetupAndPrintWorkOnOnePrinterWithTwentyMillimetreMarginsIntoAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    Load(MixedDocument());
    const QByteArray before = Editor().SaveStream();
    QStringList asked;
    // The hook stands in for the page setup dialog: it checks the 20 millimetre margins on all
    // four sides and sets landscape.
    Window().OnPageSetup = [&](QPrinter& printer) {
        asked << QStringLiteral("setup");
        const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        EXPECT_NEAR(margins.left(), 20, 0.01);
        EXPECT_NEAR(margins.top(), 20, 0.01);
        EXPECT_NEAR(margins.right(), 20, 0.01);
        EXPECT_NEAR(margins.bottom(), 20, 0.01);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    bool answer = false;
    // The hook stands in for the print dialog: landscape here proves it gets the printer the page
    // setup changed, and its return value says whether to print.
    Window().OnPrint = [&](QPrinter& printer) {
        asked << QStringLiteral("print");
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << "the page set up is the one printed";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return answer;
    };
    // From the File menu, as the user starts them.
    QMenu* file = nullptr;
    for (QAction* menu : Window().Inner().menuBar()->actions())
        if (menu->text() == QStringLiteral("&File"))
            file = menu->menu();
    ASSERT_NE(file, nullptr);
    // The File menu holds exactly two actions: page setup first, print second.
    ASSERT_EQ(file->actions().size(), 2);
    file->actions()[0]->trigger();
    file->actions()[1]->trigger();
    // When the print hook returns false, nothing is printed and no PDF is written.
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a cancelled print question prints nothing";
    answer = true;
    file->actions()[1]->trigger();
    // Page setup was asked once and print twice, in that order.
    EXPECT_EQ(asked, (QStringList{"setup", "print", "print"}));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
    // No message was shown, and the saved bytes still match: printing leaves the text unchanged.
    EXPECT_TRUE(m_Messages.isEmpty());
    EXPECT_EQ(Editor().SaveStream(), before) << "printing changes nothing in the text";
}

} // namespace
