// Tests of the text editor's dialogs: font, paragraph and hyperlink, pictures and the clipboard.

#include "TextEditorFixture.h"

#include "ModalDriver.h"
#include "RichTextBridge.h"
#include "RichTextWeb.h"
#include "c_ColorButton.h"
#include "f_FontEditor.h"
#include "f_HyperTextEditor.h"
#include "f_ParagraphEditor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QAbstractTextDocumentLayout>

namespace {

using FontDialog = TextEditorFixture;
using ParagraphDialog = TextEditorFixture;
using Hyperlinks = TextEditorFixture;
using EditorPictures = TextEditorFixture;
using EditorClipboard = TextEditorFixture;

// Indexes with at() and std::get, so a block that is no paragraph, an item that is no run, or an
// index past the end throws and fails the test instead of reading the wrong element.
const TRTRun& RunAt(const TRTStream& s, int para, int item)
{
    return std::get<TRTRun>(std::get<TRTParagraph>(s.Document.Blocks.at(size_t(para))).Items.at(size_t(item)));
}

// One dialog is applied twice. The second Apply must replace the first one rather than add to it,
// so bold is gone and italic is set. Revert must then give back the stream from before the first
// Apply, byte for byte.
TEST_F(FontDialog, ApplyRevertsTheFormerApplicationAndCancelRestoresTheText)
{
    Load(MixedDocument());
    Select(0, 5);
    // The snapshot is taken before any Apply, so the final comparison covers both applications.
    const QByteArray before = Editor().SaveStream();
    TfrmText dialog;
    dialog.SetUp(Editor().CurrentTextStyleNo(), Editor());
    dialog.BoldBox().setChecked(true);
    dialog.Apply();
    const TRTStream bold = Saved();
    // The selection 0..5 starts at the first run, so run (0, 0) is the one that carries the
    // applied style.
    EXPECT_TRUE(bold.Styles.Text(RunAt(bold, 0, 0).Style).Bold);
    dialog.BoldBox().setChecked(false);
    dialog.ItalicBox().setChecked(true);
    dialog.Apply();
    const TRTStream italic = Saved();
    const TRTTextStyle& applied = italic.Styles.Text(RunAt(italic, 0, 0).Style);
    EXPECT_TRUE(applied.Italic);
    // If the first Apply had been layered under the second, Bold would still be true here.
    EXPECT_FALSE(applied.Bold);
    dialog.Revert();
    EXPECT_EQ(Editor().SaveStream(), before);
}

// With only a caret and no selection, Apply changes the current typing style. Revert must undo
// that style change and leave the characters typed before the dialog opened.
TEST_F(FontDialog, CancelAfterApplyWithoutSelectionKeepsTheTextTypedBefore)
{
    Load(MixedDocument());
    Select(2, 2);
    QTest::keyClicks(&Editor(), QStringLiteral("abc"));
    TfrmText dialog;
    dialog.SetUp(Editor().CurrentTextStyleNo(), Editor());
    dialog.BoldBox().setChecked(true);
    dialog.Apply();
    dialog.Revert();
    // The caret at 2 in "plain" takes the typed "abc": "pl" + "abc" + "ain" gives "plabcain".
    EXPECT_TRUE(Editor().toPlainText().startsWith(QStringLiteral("plabcain")));
    EXPECT_EQ(Editor().CurrentTextStyleNo(), 0);
}

TEST_F(FontDialog, TheSizeBoxTakesIntegersOnEnterAndEscapeRestoresWithoutClosing)
{
    Load(MixedDocument());
    TfrmText dialog;
    dialog.SetUp(0, Editor());
    dialog.show();
    QLineEdit* line = dialog.SizeBox().lineEdit();
    // Selects everything first so the typed text replaces the box's contents. The key then either
    // commits it (Return) or drops it (Escape).
    const auto type = [&](const QString& text, Qt::Key key) {
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, key);
    };
    type(QStringLiteral("14"), Qt::Key_Return);
    EXPECT_EQ(dialog.WorkingStyle().Size, 14);
    // "abc" is no integer, and "0" and "99999" are out of range. Each one must be refused: the
    // working size stays 14 and the box shows "14" again.
    for (const char* refused : {"abc", "0", "99999"}) {
        SCOPED_TRACE(refused);
        type(QString::fromLatin1(refused), Qt::Key_Return);
        EXPECT_EQ(dialog.WorkingStyle().Size, 14);
        EXPECT_EQ(dialog.SizeBox().currentText(), QStringLiteral("14"));
    }
    // Escape brings back the last accepted text. The test also checks that the dialog stays
    // visible, so Escape in the box does not close it.
    type(QStringLiteral("30"), Qt::Key_Escape);
    EXPECT_EQ(dialog.SizeBox().currentText(), QStringLiteral("14"));
    EXPECT_TRUE(dialog.isVisible());
    // Choosing an item changes the sample at once.
    dialog.SizeBox().setCurrentIndex(dialog.SizeBox().findText(QStringLiteral("12")));
    // setCurrentIndex alone does not emit textActivated, which Qt sends only for user choices, so
    // the signal is raised by hand to simulate picking the item.
    emit dialog.SizeBox().textActivated(QStringLiteral("12"));
    EXPECT_EQ(dialog.WorkingStyle().Size, 12);
}

TEST_F(FontDialog, OpensFromTheTextMenuCommandAndOKApplies)
{
    Load(MixedDocument());
    Select(0, 5);
    // The driver answers the next modal widget with the callback. Handled() counts how many modals
    // it served.
    TModalDriver driver;
    driver.OnNext([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmText*>(modal);
        // A fatal assertion inside the lambda returns only from the lambda. The Handled() check
        // below still catches a dialog that never appeared.
        ASSERT_NE(dialog, nullptr);
        dialog->StrikeBox().setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Trigger("ActionFont");
    // Exactly one modal must have been served, which proves that the action opened the font dialog
    // once.
    EXPECT_EQ(driver.Handled(), 1);
    const TRTStream s = Saved();
    EXPECT_TRUE(s.Styles.Text(RunAt(s, 0, 0).Style).StrikeOut);
}

TEST_F(FontDialog, SpacingShowsItsSizeWithCondensedOrExpensedAndOverlineApplies)
{
    // Text style 1 gets a spacing of -3. The selection 6..10 lies in the run that uses that style,
    // which is run (0, 1) in the checks below.
    TRTStyleSheet sheet = Sheet();
    sheet.TextStyles[1].CharSpacing = -3;
    Load(MixedDocument(), sheet);
    Select(6, 10);
    TfrmText dialog;
    dialog.SetUp(Editor().CurrentTextStyleNo(), Editor());
    // The spacing box shows the size only, 3. The sign is held by the Condensed and Expanded
    // buttons.
    EXPECT_EQ(dialog.SpacingBox().value(), 3);
    EXPECT_TRUE(dialog.CondensedButton().isChecked());
    EXPECT_FALSE(dialog.ExpandedButton().isChecked());

    struct TStep
    {
        const char* what;
        std::function<void()> act;
        int spacing;
    };
    // The steps run in order, and each one starts from the state the previous one left. Trace: -3,
    // then Expanded gives 3, setValue(7) keeps it positive so 7, Condensed gives -7, and
    // setValue(0) gives 0.
    const TStep steps[] = {
        {"Expensed makes it positive", [&] { dialog.ExpandedButton().click(); }, 3},
        {"a new size keeps the kind", [&] { dialog.SpacingBox().setValue(7); }, 7},
        {"Condensed makes it negative", [&] { dialog.CondensedButton().click(); }, -7},
        {"no spacing", [&] { dialog.SpacingBox().setValue(0); }, 0},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(dialog.WorkingStyle().CharSpacing, step.spacing);
    }
    // Condensed was the last kind chosen, so a size of 2 becomes -2. The sample and the applied
    // style are both expected to show -2.
    dialog.SpacingBox().setValue(2);
    dialog.OverlineBox().setChecked(true);
    // The sample shows the working style.
    auto* cell = qobject_cast<QTextTable*>(dialog.Sample().document()->rootFrame()->childFrames().value(0));
    ASSERT_NE(cell, nullptr);
    // Reads the character format at the end of the cell's text, where the sample shows the working
    // style.
    QTextCursor sample = cell->cellAt(0, 0).lastCursorPosition();
    EXPECT_TRUE(sample.charFormat().fontOverline());
    EXPECT_EQ(sample.charFormat().fontLetterSpacing(), -2);
    dialog.Apply();
    const TRTStream s = Saved();
    // The selection lay in the second run. Bold stays true, so Apply starts from that run's own
    // style and changes only the attributes that were touched.
    const TRTTextStyle& applied = s.Styles.Text(RunAt(s, 0, 1).Style);
    EXPECT_TRUE(applied.Overline);
    EXPECT_EQ(applied.CharSpacing, -2);
    EXPECT_TRUE(applied.Bold);
}

TEST_F(FontDialog, TheSampleIsOneBorderlessCellCentredInTheSample)
{
    Load(MixedDocument());
    TfrmText dialog;
    dialog.SetUp(0, Editor());
    dialog.show();
    // Waits until the window is exposed so the layout and the viewport have real sizes before
    // anything is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Changing a box rebuilds the sample. The checks below run on the rebuilt document, which must
    // still hold exactly one frame.
    dialog.BoldBox().setChecked(true);
    const QList<QTextFrame*> frames = dialog.Sample().document()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto* table = qobject_cast<QTextTable*>(frames.first());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows() * table->columns(), 1);
    EXPECT_EQ(table->format().border(), 0);
    EXPECT_EQ(table->format().cellPadding(), 0);
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("AaBbYyZz"));
    // The cell's line stands in the middle of the sample.
    const QRectF line = dialog.Sample().document()->documentLayout()->blockBoundingRect(
        table->cellAt(0, 0).firstCursorPosition().block());
    // Room below the line is the viewport height minus the line's bottom. For example, height 100
    // with a line from 40 to 60 leaves 40 above and 40 below. The 1.5 tolerance allows for pixel
    // rounding.
    const int height = dialog.Sample().viewport()->height();
    // Guards against a collapsed line, which could pass the centring check trivially.
    EXPECT_GT(line.height(), 8);
    EXPECT_NEAR(line.top(), height - line.bottom(), 1.5) << "as much room above the cell as below it";
}

TEST(ParagraphSample, QuarterSizeRoundsAHalfToTheEvenNeighbour)
{
    // Each pair is a value and its expected quarter: 10/4=2.5 gives 2, 6/4=1.5 gives 2, 2/4=0.5
    // gives 0, 14/4=3.5 gives 4, and exact cases like 40 and 0 just divide.
    for (const auto& [value, quarter] : std::vector<std::pair<int, int>>{{10, 2}, {6, 2}, {2, 0}, {14, 4}, {40, 10}, {0, 0}}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(TfrmParagraph::Quarter(value), quarter);
    }
}

TEST_F(ParagraphDialog, FieldsHoldRealValuesTheSampleAQuarter)
{
    TRTStyleSheet sheet = Sheet();
    sheet.ParaStyles[1].LeftIndent = 40;
    Load(MixedDocument(1), sheet);
    Select(2, 2);
    TfrmParagraph dialog;
    dialog.SetUp(Editor().CurrentParaStyleNo(), Editor());
    // The field shows the real indent of 40, while the working style that drives the sample holds
    // its quarter, 10.
    EXPECT_EQ(dialog.LeftIndent().value(), 40);
    EXPECT_EQ(dialog.WorkingStyle().LeftIndent, 10);
    // A border width of 0 is not kept; the box is expected to show 1 afterwards.
    dialog.BorderWidth().setValue(0);
    EXPECT_EQ(dialog.BorderWidth().value(), 1);
    dialog.SameForAll().setChecked(false);
    const int offsets[] = {2, 4, 6, 8};
    for (int i = 0; i < 4; ++i)
        dialog.Offset(i).setValue(offsets[i]);
    // After four different offsets, checking SameForAll again sets all four boxes to one value,
    // which the test expects to be 5. The applied style later shows 5 as BorderPadding.
    dialog.SameForAll().setChecked(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.Offset(i).value(), 5);
    // The working style follows at a quarter: 60 gives 15.
    dialog.LeftIndent().setValue(60);
    EXPECT_EQ(dialog.WorkingStyle().LeftIndent, 15);
    dialog.AlignButton(TRTAlignment::Right).click();
    const QByteArray before = Editor().SaveStream();
    dialog.Apply();
    const TRTStream s = Saved();
    // The stored style holds the real values (60, not 15), the padding chosen through the offset
    // boxes, and the clicked alignment.
    const TRTParaStyle& applied = s.Styles.Para(Para(s, 0).Style);
    EXPECT_EQ(applied.LeftIndent, 60);
    EXPECT_EQ(applied.BorderPadding, 5);
    EXPECT_EQ(applied.Alignment, TRTAlignment::Right);
    dialog.Revert();
    EXPECT_EQ(Editor().SaveStream(), before);
}

TEST_F(ParagraphDialog, SideButtonsShowAndSetTheDrawnBorderSides)
{
    TRTStyleSheet sheet = Sheet();
    // BorderSides is a bit mask. Only top and left are set here, with a solid border so the sides
    // are drawn.
    sheet.ParaStyles[1].BorderStyle = TRTBorderStyle::Solid;
    sheet.ParaStyles[1].BorderSides = RTSideTop | RTSideLeft;
    Load(MixedDocument(1), sheet);
    Select(2, 2);
    TfrmParagraph dialog;
    dialog.SetUp(Editor().CurrentParaStyleNo(), Editor());
    const std::pair<TRTBorderSide, bool> shown[] = {
        {RTSideTop, true}, {RTSideBottom, false}, {RTSideLeft, true}, {RTSideRight, false}};
    for (const auto& [side, down] : shown) {
        SCOPED_TRACE(int(side));
        EXPECT_EQ(dialog.SideButton(side).isChecked(), down);
    }
    // Each click toggles one side: top goes off and right comes on, which leaves left | right.
    dialog.SideButton(RTSideTop).click();
    dialog.SideButton(RTSideRight).click();
    EXPECT_EQ(dialog.WorkingStyle().BorderSides, RTSideLeft | RTSideRight);
    // The sample's paragraph carries the sides it draws.
    QTextBlock middle = dialog.Sample().document()->begin();
    while (middle.isValid() && !middle.text().startsWith(QStringLiteral("Ut enim")))
        middle = middle.next();
    ASSERT_TRUE(middle.isValid());
    EXPECT_EQ(middle.blockFormat().intProperty(RTPropBorderSides), RTSideLeft | RTSideRight);
    dialog.Apply();
    const TRTStream s = Saved();
    EXPECT_EQ(s.Styles.Para(Para(s, 0).Style).BorderSides, RTSideLeft | RTSideRight);

    // A fresh dialog on a plain paragraph shows every side down.
    Select(14, 14);
    TfrmParagraph plain;
    plain.SetUp(Editor().CurrentParaStyleNo(), Editor());
    for (TRTBorderSide side : {RTSideTop, RTSideBottom, RTSideLeft, RTSideRight})
        EXPECT_TRUE(plain.SideButton(side).isChecked());
}

// ---------------------------------------------------------------------------------------------
// Hyperlinks

// "go " then a link "home" (tag self,home.html), "tail", a second link "away" with another tag; a
// clickable picture with a tag; a second paragraph starting right after.
TRTDocument LinkDocument(const TRTStyleSheet& sheet, int linkStyle)
{
    (void)sheet;
    TRTDocument doc;
    TRTPicture picture = TextEditorPicture("red.png", 4, 3);
    picture.Clickable = true;
    picture.Tag = QStringLiteral("blank,pic.html");
    // Offsets in the first paragraph: "go " is 0-2, "home" is 3-6, " tail " is 7-12, "away" is
    // 13-16 and the picture takes 17. The paragraph end is 18, and "next" starts at 19. Tags are a
    // target, a comma, then the address.
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("go "), {}},
                                             TRTRun{linkStyle, QStringLiteral("home"), QStringLiteral("self,home.html")},
                                             TRTRun{0, QStringLiteral(" tail "), {}},
                                             TRTRun{linkStyle, QStringLiteral("away"), QStringLiteral("blank,away.html")},
                                             std::move(picture)}});
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("next"), {}}}});
    return doc;
}

class HyperlinkTest : public TextEditorFixture
{
protected:
    void LoadLinks()
    {
        TRTStyleSheet sheet = Sheet();
        TRTTextStyle link;
        link.Jump = true;
        link.Underline = true;
        // The same colour value the dialog offers for a new link's style in the test further down.
        link.Color = 0xFF0000FFu;
        link.Standard = false;
        // push_back puts the link style at index size-1. Passing 2 to LinkDocument therefore
        // relies on Sheet() holding exactly two text styles before the push.
        sheet.TextStyles.push_back(link);
        Load(LinkDocument(sheet, 2), sheet);
    }
    // Runs the command, answering the dialog with Fill then OK (or Cancel).
    void EditLink(const std::function<void(TFormHyperTextEditor&)>& fill, bool ok = true)
    {
        // The driver lives until the helper returns, so it is still installed while Trigger opens
        // the modal dialog.
        TModalDriver driver;
        driver.OnNext([&](QWidget* modal) {
            auto* dialog = qobject_cast<TFormHyperTextEditor*>(modal);
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            // OK commits the dialog; reject() stands for Cancel and closes it without changes.
            if (ok)
                dialog->OKButton().click();
            else
                dialog->reject();
        });
        Trigger("ActionHyperText");
        EXPECT_EQ(driver.Handled(), 1);
    }
};

TEST_F(HyperlinkTest, TheCaretFindsTheLinkInsideOrJustBesideItOnItsLine)
{
    LoadLinks();
    struct TCase { const char* Name; int Caret; QString Tag; TKoHyperTextEditor Kind; };
    // Offsets follow the layout of LinkDocument. Caret 7 touches the end of "home" and still finds
    // it. Caret 18 sits right after the picture. Caret 19 is the start of the next paragraph,
    // where nothing is linked.
    const TCase cases[] = {
        {"inside the linked word", 5, QStringLiteral("self,home.html"), TKoHyperTextEditor::kohteHyperLink},
        {"just after the link", 7, QStringLiteral("self,home.html"), TKoHyperTextEditor::kohteHyperLink},
        {"in plain text", 10, QString(), TKoHyperTextEditor::kohteAddText},
        {"just after the picture", 18, QStringLiteral("blank,pic.html"), TKoHyperTextEditor::kohteImageOnly},
        {"at the start of the next line", 19, QString(), TKoHyperTextEditor::kohteAddText},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(c.Caret, c.Caret);
        const THyperlinkInfo info = Editor().GetHyperlinkInfo();
        EXPECT_EQ(info.Tag, c.Tag);
        EXPECT_EQ(info.Kind, c.Kind);
    }
    Select(5, 5);
    EXPECT_EQ(Editor().GetHyperlinkInfo().Text, QStringLiteral("home"));
    Select(18, 18);
    // For a picture, Text is a fixed hotspot label, not document text.
    EXPECT_EQ(Editor().GetHyperlinkInfo().Text, QStringLiteral("\"This is a hotspot hyperlink\""));
    // Two links with different tags: no address to start from.
    Select(3, 17);
    // The selection 3..17 covers both links, whose tags differ, so no tag is offered.
    EXPECT_TRUE(Editor().GetHyperlinkInfo().Tag.isEmpty());
}

TEST_F(HyperlinkTest, ANewAddressChangesThatLinkOnlyInOneUndoStep)
{
    LoadLinks();
    Select(5, 5);
    const QByteArray before = Editor().SaveStream();
    EditLink([](TFormHyperTextEditor& d) {
        EXPECT_EQ(d.TargetEdit().text(), QStringLiteral("home.html"));
        // Index 0 is the target read from the "self" part of the tag.
        EXPECT_EQ(d.TargetBox().currentIndex(), 0);
        d.TargetEdit().setText(QStringLiteral("new\r\n.html"));
        d.TargetBox().setCurrentIndex(1);
    });
    const TRTStream s = Saved();
    // The typed CR LF is gone from the stored address, and target index 1 writes "blank". The
    // other link's tag is untouched, and a single undo restores the whole edit.
    EXPECT_EQ(RunAt(s, 0, 1).Tag, QStringLiteral("blank,new.html"));
    EXPECT_EQ(RunAt(s, 0, 3).Tag, QStringLiteral("blank,away.html"));
    Trigger("ActionUndo");
    EXPECT_EQ(Editor().SaveStream(), before);
}

TEST_F(HyperlinkTest, AnEmptyAddressRemovesTheLinkFromTextAndPicture)
{
    LoadLinks();
    Select(18, 18);
    EditLink([](TFormHyperTextEditor& d) {
        // Caret 18 is right after the picture, so the dialog opens in picture-only mode. Index 1
        // comes from the picture's "blank" tag.
        EXPECT_EQ(d.Kind(), TKoHyperTextEditor::kohteImageOnly);
        EXPECT_EQ(d.TargetBox().currentIndex(), 1);
        d.TargetEdit().clear();
    });
    Select(5, 5);
    EditLink([](TFormHyperTextEditor& d) { d.TargetEdit().clear(); });
    const TRTStream s = Saved();
    // The picture is the paragraph's last item, so back() reaches it.
    const auto& picture = std::get<TRTPicture>(Para(s, 0).Items.back());
    EXPECT_FALSE(picture.Clickable);
    EXPECT_TRUE(picture.Tag.isEmpty());
    // "go home tail " is one plain run again.
    EXPECT_EQ(RunAt(s, 0, 0).Text, QStringLiteral("go home tail "));
    EXPECT_FALSE(s.Styles.Text(RunAt(s, 0, 0).Style).Jump);
}

TEST_F(HyperlinkTest, AddTextInsertsALinkAndTypingAfterItIsPlain)
{
    LoadLinks();
    Select(10, 10);
    EditLink([](TFormHyperTextEditor& d) {
        // Caret 10 is plain text, so the dialog adds new text. OK stays disabled until link text
        // is typed.
        EXPECT_EQ(d.Kind(), TKoHyperTextEditor::kohteAddText);
        EXPECT_FALSE(d.OKButton().isEnabled());
        QTest::keyClicks(&d.TextEdit(), QStringLiteral("NewLink"));
        EXPECT_TRUE(d.OKButton().isEnabled());
        d.TargetEdit().setText(QStringLiteral("x.html"));
    });
    QTest::keyClicks(&Editor(), QStringLiteral("zz"));
    const TRTStream s = Saved();
    const auto& items = Para(s, 0).Items;
    // The link is found by its text because inserting it splits " tail " and shifts the item
    // indexes.
    const auto link = std::find_if(items.begin(), items.end(), [](const TRTItem& i) {
        const auto* r = std::get_if<TRTRun>(&i);
        return r && r->Text == QLatin1String("NewLink");
    });
    ASSERT_NE(link, items.end());
    // The target box was left at index 0, which writes the "self" target.
    EXPECT_EQ(std::get<TRTRun>(*link).Tag, QStringLiteral("self,x.html"));
    EXPECT_TRUE(s.Styles.Text(std::get<TRTRun>(*link).Style).Jump);
    // The item right after the link must be a run (std::get throws otherwise) holding the typed
    // "zz" with no tag or jump style.
    const auto& after = std::get<TRTRun>(*(link + 1));
    EXPECT_TRUE(after.Text.startsWith(QStringLiteral("zz")));
    EXPECT_TRUE(after.Tag.isEmpty());
    EXPECT_FALSE(s.Styles.Text(after.Style).Jump);

    // An empty address inserts nothing.
    const QString text = Editor().toPlainText();
    // Link text without an address is confirmed with OK, yet the document text must stay the same.
    EditLink([](TFormHyperTextEditor& d) { QTest::keyClicks(&d.TextEdit(), QStringLiteral("Other")); });
    EXPECT_EQ(Editor().toPlainText(), text);
}

TEST_F(HyperlinkTest, TheDialogReadsTheTagAndOffersLinkColoursForANewLink)
{
    TFormHyperTextEditor dialog;
    dialog.SetUp(QStringLiteral("x"), QStringLiteral("blank,http://a.example/"), TKoHyperTextEditor::kohteHyperLink,
                 TRTTextStyle{});
    // The "blank" part of the tag selects the "Blank" target, and the rest goes into the address
    // field.
    EXPECT_EQ(dialog.TargetBox().currentText(), QStringLiteral("Blank"));
    EXPECT_EQ(dialog.TargetEdit().text(), QStringLiteral("http://a.example/"));
    // With an empty tag the dialog builds a default link style: jump, underline, and the colour
    // values checked below, with no background.
    dialog.SetUp(QStringLiteral("x"), QString(), TKoHyperTextEditor::kohteHyperLink, TRTTextStyle{});
    EXPECT_TRUE(dialog.JumpFontStyle().Jump);
    EXPECT_TRUE(dialog.JumpFontStyle().Underline);
    EXPECT_EQ(dialog.JumpFontStyle().Color, 0xFF0000FFu);
    EXPECT_EQ(dialog.JumpFontStyle().HoverColor, 0xFF0000FFu);
    EXPECT_EQ(dialog.JumpFontStyle().BackColor, RTNoColor);
}

TEST_F(HyperlinkTest, AnAddressWithQuotesAndBracketsIsKeptAsTypedAndExportsInert)
{
    LoadLinks();
    Select(5, 5);
    const QString hostile = QStringLiteral("x\" onclick=\"alert(1)\"><script>alert(2)</script>");
    // The address holds quotes and angle brackets. It must be stored exactly as typed, which
    // LinkFromTag confirms.
    EditLink([&](TFormHyperTextEditor& d) { d.TargetEdit().setText(hostile); });
    const TRTStream s = Saved();
    EXPECT_EQ(LinkFromTag(RunAt(s, 0, 1).Tag).Address, hostile);
    // The font and picture hooks return fixed values. Only Link, the editor's own writer, matters
    // for the checks.
    TRTWebHooks hooks;
    hooks.FontFamily = [](const QString&) { return QStringLiteral("Arial"); };
    hooks.SavePicture = [](const TRTPicture&) { return QString(); };
    hooks.Link = &TfrmTextEditor::WriteHyperlink;
    const QString html = RichTextBodyHTML(s.Document, s.Styles, hooks);
    // Neither a raw "<script" nor a quote followed by onclick may reach the HTML, so the address
    // cannot end the attribute or open a tag.
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("\" onclick")));
    // The target box was left unchanged, so the "self" target is written as _self.
    EXPECT_TRUE(html.contains(QStringLiteral("target=\"_self\"")));
}

// ---------------------------------------------------------------------------------------------
// Pictures and the clipboard

TEST_F(EditorPictures, InsertedPicturesKeepKindSizeAndBytesThroughOK)
{
    Load(MixedDocument());
    Window().show();
    Select(3, 3);
    QStringList files = {QStringLiteral(VELMORA_TEST_DATA "/richtext/green.gif"),
                         QStringLiteral(VELMORA_TEST_DATA "/richtext/red.png")};
    // Each call hands out the next file, so the two triggers insert the GIF and then the PNG.
    Window().OnChoosePicture = [&] { return files.takeFirst(); };
    Trigger("ActionAddImage");
    Trigger("ActionAddImage");
    EXPECT_TRUE(m_Messages.isEmpty());
    // Clicking OK writes m_Stream. LoadBytes reloads those bytes, so the checks below see what OK
    // produced rather than the live editor.
    QTest::mouseClick(&Window().OKButton(), Qt::LeftButton);
    LoadBytes(m_Stream.data());
    const std::vector<TRTPicture> pictures = Pictures(Saved());
    // Four pictures: the two inserted at offset 3 come first, followed by the two MixedDocument
    // already holds further on.
    ASSERT_EQ(pictures.size(), 4u);
    const QByteArray gif = TextEditorDataFile("green.gif");
    const QByteArray png = TextEditorDataFile("red.png");
    EXPECT_EQ(pictures[0].Bytes, gif);
    EXPECT_EQ(pictures[1].Bytes, png);
    EXPECT_EQ(PictureFormat(pictures[0].Bytes), TRTPictureFormat::Gif);
    // The stored width and height must match the size read from each file's own header.
    EXPECT_EQ(QSize(pictures[0].Width, pictures[0].Height), PictureHeaderSize(gif));
    EXPECT_EQ(QSize(pictures[1].Width, pictures[1].Height), PictureHeaderSize(png));
}

TEST_F(EditorPictures, UnreadableOrHugePicturesGiveAMessageAndInsertNothing)
{
    QTemporaryDir dir;
    // A PNG header claiming 100000 x 100000 pixels, and a file that is no picture at all.
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000");
    huge += QByteArray(4, '\0');
    const std::pair<const char*, QByteArray> files[] = {{"huge.png", huge}, {"text.png", "hello"}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // Each file gets a fresh document and an empty message list, so one file's results cannot
        // leak into the next.
        Load(MixedDocument());
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        m_Messages.clear();
        // The lambda captures path by reference. That is valid because Trigger calls it within the
        // same loop iteration.
        Window().OnChoosePicture = [&] { return path; };
        const QByteArray before = Editor().SaveStream();
        Trigger("ActionAddImage");
        EXPECT_EQ(m_Messages.size(), 1);
        // Exactly one message must appear and the stream must be unchanged, so a refused file
        // inserts nothing.
        EXPECT_EQ(Editor().SaveStream(), before);
    }
}

TEST_F(EditorClipboard, OwnCopiesKeepTheirFormattingOtherRichTextArrivesPlain)
{
    Load(MixedDocument());
    Select(6, 12);
    Trigger("ActionCopy");
    // Copy must put the editor's own MIME format on the clipboard; pasting relies on it to keep
    // the formatting.
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(RichTextMimeType)));
    Select(19, 19);
    Trigger("ActionPaste");
    TRTStream s = Saved();
    const auto& second = Para(s, 1).Items;
    // Pasting at 19, the start of the second paragraph, gives four items. Items 1 to 3 are the
    // copied bold run and both pictures with their original bytes.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(std::get<TRTRun>(second[1]).Text, QStringLiteral("bold"));
    EXPECT_TRUE(s.Styles.Text(std::get<TRTRun>(second[1]).Style).Bold);
    EXPECT_EQ(std::get<TRTPicture>(second[2]).Bytes, TextEditorDataFile("green.gif"));
    EXPECT_EQ(std::get<TRTPicture>(second[3]).Bytes, TextEditorDataFile("red.png"));

    // QClipboard takes ownership of the data passed to setMimeData, so it is not deleted here.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<b style='color:red'>loud</b>"));
    html->setText(QStringLiteral("loud"));
    QApplication::clipboard()->setMimeData(html);
    Select(2, 2);
    Trigger("ActionPaste");
    s = Saved();
    // Foreign HTML arrives as its plain text at caret 2: "pl" + "loud" + "ain ". It uses style 0,
    // so neither bold nor colour survives.
    EXPECT_EQ(RunAt(s, 0, 0).Text, QStringLiteral("plloudain "));
    EXPECT_EQ(RunAt(s, 0, 0).Style, 0);
}

} // namespace
