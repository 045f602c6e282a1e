// Tests of texts large when laid out on the program's roads: a page file opened, a clipboard
// payload pasted on the page and in the text editor, and the editor's steps up to the limits.

#include "CoreComponentsText.h"
#include "ProjectFixture.h"
#include "RichTextShapes.h"
#include "TextEditorFixture.h"
#include "c_TableSizeGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTextTable>

namespace {

// Whether the Text drew any pixel, painted at 1000 x 3000 (a letter of the largest font fits) as
// the design surface paints it.
bool Painted(TVEComponentText& text)
{
    // The size and the render flag are set before Paint, so the pixels checked below come from a
    // layout at 1000 x 3000.
    text.SetWidth(1000);
    text.SetHeight(3000);
    text.SetNeedsRender();
    TVEBitmap buffer;
    buffer.SetSize(1000, 3000);
    // Every pixel starts at one value, and any pixel that differs after Paint counts as drawn. A
    // text that draws nothing leaves all 3,000,000 pixels untouched.
    buffer.Clear(0xFFFFFFFF);
    text.Paint(buffer, TVERect{0, 0, 1000, 3000}, 0, 0);
    // Scans row by row and stops at the first changed pixel. The result is false only when no
    // pixel in the whole buffer changed.
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (*buffer.GetPixelAddress(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

// Placed looks a component up by name in the editor's container. It yields null when the component
// found is not a Text, and dynamic_cast of a null pointer is also null.
class RichTextRoads : public ProjectFixture
{
protected:
    TVEComponentText* Placed(const QString& name)
    {
        return dynamic_cast<TVEComponentText*>(Editor().Container()->FindByName(name));
    }
};

using RichTextEditorRoads = TextEditorFixture;

} // namespace

TEST_F(RichTextRoads, APageFileAndAPastedPayloadWithTextsPastTheLimitsKeepTheirBytesAndShowNothing)
{
    // If this scope runs past 600 seconds, the watchdog thread ends the whole program, so a layout
    // that never finishes fails instead of stalling the run.
    TRTWatchdog watchdog("opening, pasting and painting the texts", 600);
    for (const TRTShape& shape : LargeShapes()) {
        SCOPED_TRACE(shape.Name);
        // largest is the biggest size of the shape that still fits the limits. past is the stream
        // at largest + 1, built without the writer, which would refuse it.
        const int largest = LargestFitting(shape);
        const QByteArray past = OnePast(shape, largest);
        // Each shape gets a new project, so the names Within, Past and the pasted Text1 are looked
        // up afresh on every pass.
        StartProject();
        // The text within the limits as the program keeps it: with the styles it uses.
        auto& placed = AddComponent<TVEComponentText>(QStringLiteral("Within"), 10, 10);
        // within is read back from the component after SetRVText, so it holds the stream as the
        // component keeps it, not merely the writer's output.
        placed.SetRVText(QString::fromLatin1(WriteRichTextStream(shape.Make(largest), &shape.Styles).toBase64()));
        const QByteArray within = placed.RVStream().data();
        // Without this guard, the byte comparisons below could pass with two unreadable streams.
        ASSERT_TRUE(ReadRichTextStream(within).has_value());
        // The past stream goes in as Base64 without any check by the writer, at y 400 below the
        // first Text.
        AddComponent<TVEComponentText>(QStringLiteral("Past"), 10, 400).SetRVText(QString::fromLatin1(past.toBase64()));
        const QString file = Path(QString::fromLatin1(shape.Seed) + QStringLiteral(".vlp"));
        // Saving and reopening sends both texts through the page file, so the checks below test
        // the file path, not the objects built here.
        SaveAs(file);
        Open(file);
        // The one past the limits is named as a text that cannot be read, and kept byte for byte.
        ASSERT_EQ(Boxes().size(), 1) << Boxes().join(u'\n').toStdString();
        EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("Past")));
        ASSERT_NE(Placed(QStringLiteral("Within")), nullptr);
        ASSERT_NE(Placed(QStringLiteral("Past")), nullptr);
        // Both streams survive byte for byte: the readable one unchanged, the unreadable one kept
        // rather than dropped or rewritten.
        EXPECT_EQ(Placed(QStringLiteral("Within"))->RVStream().data(), within);
        EXPECT_EQ(Placed(QStringLiteral("Past"))->RVStream().data(), past);
        // Only the readable text draws; the one past the limits leaves the buffer blank.
        EXPECT_TRUE(Painted(*Placed(QStringLiteral("Within"))));
        EXPECT_FALSE(Painted(*Placed(QStringLiteral("Past"))));

        // The Text within the limits copied, its text swapped on the clipboard for the one past them.
        Editor().SelectNone(false);
        Editor().SelectComponent(Placed(QStringLiteral("Within"))->ID(), false);
        Trigger("EditCopy");
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        // Builds a payload from every format of the copy, with the Base64 of within swapped for
        // that of past, the form SetRVText stored.
        auto* payload = new QMimeData;
        for (const QString& format : copied->formats()) {
            QByteArray data = copied->data(format);
            data.replace(within.toBase64(), past.toBase64());
            payload->setData(format, data);
        }
        // Checks that the swap happened in the program's own clipboard format. Otherwise the paste
        // below would quietly test the readable text.
        ASSERT_TRUE(payload->data(m_Main->ClipboardFormat()).contains(past.toBase64()));
        // QClipboard takes ownership of the QMimeData passed to setMimeData, so payload is not
        // deleted here.
        QApplication::clipboard()->setMimeData(payload);
        Trigger("EditPaste");
        TVEComponentText* pasted = Placed(QStringLiteral("Text1"));
        ASSERT_NE(pasted, nullptr);
        // The pasted Text keeps the unreadable bytes and, like the opened one, draws nothing.
        EXPECT_EQ(pasted->RVStream().data(), past);
        EXPECT_FALSE(Painted(*pasted));
    }
}

TEST_F(RichTextEditorRoads, APastedTextPastTheLimitsIsRefusedWithTheirMessageAndOneWithinThemIsTaken)
{
    // Same 600-second watchdog, covering the paste into the text editor.
    TRTWatchdog watchdog("pasting the texts", 600);
    for (const TRTShape& shape : LargeShapes()) {
        SCOPED_TRACE(shape.Name);
        const int largest = LargestFitting(shape);
        const QByteArray within = WriteRichTextStream(shape.Make(largest), &shape.Styles);
        // Each shape is pasted twice: first the stream one size past the limits, then the one
        // within them. The branch below tells them apart by comparing with within.
        for (const QByteArray& payload : {OnePast(shape, largest), within}) {
            // Load({}) resets to an empty text. empty records its saved stream, so a refused paste
            // can be shown to change nothing.
            Load({});
            m_Messages.clear();
            const QByteArray empty = Editor().SaveStream();
            auto* mime = new QMimeData;
            // Only the rich-text MIME type is offered, so the paste has to go through the stream
            // reader.
            mime->setData(QString::fromLatin1(RichTextMimeType), payload);
            QApplication::clipboard()->setMimeData(mime);
            Trigger("ActionPaste");
            if (payload != within) {
                // A refusal shows exactly the message for the shape's limit, and the text saves
                // exactly as the empty one did.
                EXPECT_EQ(m_Messages, QStringList{RichTextLimitMessage(shape.Limit)});
                EXPECT_EQ(Editor().SaveStream(), empty);
            } else {
                // An accepted paste shows no message, and the saved text is non-empty and still
                // within the limits.
                EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
                const TRTStream saved = Saved();
                EXPECT_TRUE(CheckRichTextStream(saved.Document, &saved.Styles).Fits());
                EXPECT_FALSE(saved.Document.IsEmpty());
            }
        }
    }
}

TEST_F(RichTextEditorRoads, EachStepThatWouldMakeATextPastTheLimitsIsRefusedAndTheTextKept)
{
    TRTWatchdog watchdog("the editor's steps", 600);
    // Finds a shape by its seed and pairs it with its largest fitting size. An unknown seed
    // throws, which fails the test.
    const auto largest = [](const char* seed) {
        for (const TRTShape& shape : LargeShapes())
            if (std::string(shape.Seed) == seed)
                return std::pair{shape, LargestFitting(shape)};
        throw std::logic_error("no such shape");
    };
    // characterCount includes the document's closing paragraph separator, so count - 1 puts the
    // cursor at the very end of the text.
    const auto loadShape = [&](const char* seed) {
        const auto [shape, size] = largest(seed);
        Load(shape.Make(size), shape.Styles);
        Select(Editor().document()->characterCount() - 1, Editor().document()->characterCount() - 1);
    };
    // Returns a step that presses one key with modifiers on the editor. key and modifiers are
    // captured by value so the step can run later.
    const auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [&, key, modifiers] { QTest::keyClick(&Editor(), key, modifiers); };
    };
    // The tallest text's lines in a small font, all of it made the largest.
    const auto loadSmallLines = [&] {
        // Loads one line more than fits at the largest font, but at size 10. Making all of it the
        // largest font should then cross the extent limit.
        const auto [shape, size] = largest("tall-lines");
        TRTStyleSheet small = shape.Styles;
        small.TextStyles[0].Size = 10;
        Load(shape.Make(size + 1), small);
    };
    const auto largestFont = [&] {
        // Selects everything, then shows the window so the size box can take focus. Types
        // RTMaxFontSize over the box's text and confirms with Return.
        Trigger("ActionSelectAll");
        Window().show();
        QComboBox& box = Window().SizeBox();
        box.setFocus();
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, QString::number(RTMaxFontSize));
        QTest::keyClick(&box, Qt::Key_Return);
    };
    // Two paragraphs: a word at the widest spacing, then lines at single spacing, one more than
    // the widest spacing allows; Backspace joins them into one of the first one's spacing.
    const auto loadTwoParagraphs = [&] {
        const auto [shape, size] = largest("tall-lines");
        TRTStyleSheet styles = shape.Styles;
        // Adds paragraph style 1, a copy of style 0 at LineSpacing 100, for the lines.
        TRTParaStyle single = styles.ParaStyles[0];
        single.LineSpacing = 100;
        styles.ParaStyles.push_back(single);
        // size + 1 lines fit at single spacing only; at style 0's widest spacing they would not.
        TRTDocument document = shape.Make(size + 1);
        TRTParagraph& lines = std::get<TRTParagraph>(document.Blocks[0]);
        lines.Style = 1;
        // Inserts the paragraph W in style 0 in front. Positions count 0 before W, 1 after it and
        // 2 after its separator, so Select(2, 2) is the start of the lines. Backspace there joins
        // them into the first paragraph.
        document.Blocks.insert(document.Blocks.begin(), TRTParagraph{0, {TRTRun{0, QStringLiteral("W"), {}}}});
        Load(document, styles);
        Select(2, 2);
    };
    // A table in an innermost cell of the most nested cells.
    const auto innermostTable = [&] {
        // Follows the first child frame down until none is left. The loop finds the most nested
        // frame, which must be a table for the step to mean anything.
        QTextFrame* frame = Editor().document()->rootFrame();
        while (!frame->childFrames().isEmpty())
            frame = frame->childFrames().first();
        auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        // Puts the cursor in that table's first cell and picks a 2 x 2 table from the size grid,
        // one nesting level deeper.
        Editor().setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        Window().TablePopup();
        Window().SizeGrid().Choose(2, 2);
    };
    // Load sets up a text right at a limit. Step is one editor action that would cross it. Limit
    // selects the message the action must show.
    struct TCase
    {
        const char* What;
        std::function<void()> Load;
        std::function<void()> Step;
        TRTLimit Limit;
    };
    const TCase cases[] = {
        {"a line break after the tallest lines", [&] { loadShape("tall-lines"); },
         type(Qt::Key_Return, Qt::ShiftModifier), TRTLimit::Extent},
        {"a word after the tallest words", [&] { loadShape("tall-words"); }, type(Qt::Key_W), TRTLimit::Extent},
        {"a character after the longest condensed line", [&] { loadShape("condensed-line"); }, type(Qt::Key_A),
         TRTLimit::Extent},
        {"lines in a small font made the largest", loadSmallLines, largestFont, TRTLimit::Extent},
        {"paragraphs joined into one of the widest spacing", loadTwoParagraphs, type(Qt::Key_Backspace),
         TRTLimit::Extent},
        {"a table inside the most nested cells", [&] { loadShape("nested-fan-out"); }, innermostTable,
         TRTLimit::NestedCells},
    };
    // Messages are cleared after Load, so only the step's messages count. The saved stream must
    // equal the one taken just before the step.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        c.Load();
        m_Messages.clear();
        const QByteArray before = Editor().SaveStream();
        c.Step();
        EXPECT_EQ(m_Messages, QStringList{RichTextLimitMessage(c.Limit)});
        EXPECT_EQ(Editor().SaveStream(), before);
        const TRTStream saved = Saved();
        EXPECT_TRUE(CheckRichTextStream(saved.Document, &saved.Styles).Fits());
    }
}
