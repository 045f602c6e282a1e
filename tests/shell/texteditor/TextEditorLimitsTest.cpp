// Tests of the text editor at the limits of a stored text: large photos, styles, the refused step.

#include "TextEditorFixture.h"

#include "c_TableSizeGrid.h"
#include "f_TableDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextTable>

#include <functional>

namespace {

using TextEditorLimits = TextEditorFixture;

// A PNG file of Size bytes in Dir: what follows the end of its data is not read.
QString PictureFile(const QTemporaryDir& dir, const QString& name, qsizetype size)
{
    QByteArray bytes = TextEditorDataFile("red.png");
    bytes.resize(size, '\0');
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

void PasteText(const QString& text)
{
    auto* mime = new QMimeData;
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
}

int Depth(const TRTDocument& document)
{
    int depth = 0;
    for (const TRTBlock& block : document.Blocks)
        if (const auto* table = std::get_if<TRTTable>(&block))
            for (const TRTCell& cell : table->Cells)
                depth = std::max(depth, 1 + Depth(cell.Content));
    return depth;
}

} // namespace

TEST_F(TextEditorLimits, ThreeLargePhotosAreStoredAndOpenAgain)
{
    // Each photograph is taken when inserted; together they are still a text that opens again.
    Load({});
    QTemporaryDir dir;
    const QString photo = PictureFile(dir, QStringLiteral("photo.png"), 11'500'000);
    Window().OnChoosePicture = [&] { return photo; };
    for (int i = 0; i < 3; ++i)
        Trigger("ActionAddImage");
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    Window().OKButton().click();
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    LoadBytes(m_Stream.data());
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    const std::vector<TRTPicture> pictures = Pictures(Saved());
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[2].Bytes.size(), 11'500'000);
}

TEST_F(TextEditorLimits, EachLimitTakesTheStepUpToItAndRefusesTheStepPastItKeepingTheStoredText)
{
    QTemporaryDir dir;
    // The size: four photographs and a fifth picture that fills the text to its last byte.
    const qsizetype photo = RTMaxPictureBytes - 100 * 1024;
    const auto loadPhotos = [&] {
        TRTDocument doc;
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("photos "), {}}}});
        QByteArray bytes = TextEditorDataFile("red.png");
        bytes.resize(photo, '\0');
        for (int i = 0; i < 4; ++i)
            std::get<TRTParagraph>(doc.Blocks[0]).Items.emplace_back(TRTPicture{bytes, 4, 3, {}, false});
        Load(doc);
        Select(11, 11);
    };
    const auto fillWithPicture = [&] {
        // Measured with a small picture, taken back, then one larger by the room left.
        Window().OnChoosePicture = [] { return QStringLiteral(VELMORA_TEST_DATA "/richtext/red.png"); };
        Trigger("ActionAddImage");
        const TRTStream measured = Editor().SaveDocument();
        const qsizetype room = RTMaxStreamBytes - CheckRichTextStream(measured.Document, &measured.Styles).Bytes;
        Trigger("ActionUndo");
        const QString last = PictureFile(dir, QStringLiteral("last.png"), TextEditorDataFile("red.png").size() + room);
        Window().OnChoosePicture = [last] { return last; };
        Trigger("ActionAddImage");
        EXPECT_EQ(Editor().SaveStream().size(), RTMaxStreamBytes);
    };
    const auto addPicture = [&] {
        Select(12, 12);
        Window().OnChoosePicture = [] { return QStringLiteral(VELMORA_TEST_DATA "/richtext/green.gif"); };
        Trigger("ActionAddImage");
    };
    const auto typeAtTheEnd = [&] {
        Select(12, 12);
        QTest::keyClick(&Editor(), Qt::Key_X);
    };
    const auto fivePictures = [](const TRTStream& s) { EXPECT_EQ(Pictures(s).size(), 5u); };

    // A run longer than a string may be is stored in pieces: the editor never refuses one.
    QString longRun;
    while (longRun.size() <= RTMaxStringBytes)
        longRun += QStringLiteral("words of one paragraph ");
    const auto pasteLongRun = [&] {
        PasteText(longRun);
        Trigger("ActionPaste");
    };
    const auto oneLongRun = [&](const TRTStream& s) {
        QString text;
        for (const TRTItem& item : Para(s, 0).Items)
            text += std::get<TRTRun>(item).Text;
        EXPECT_EQ(text, longRun);
    };

    // The parts: paragraphs of one run each, two parts apiece.
    const auto pasteLines = [&] {
        QStringList lines(RTMaxParts / 2, QStringLiteral("a"));
        PasteText(lines.join(u'\n'));
        Trigger("ActionPaste");
    };
    const auto pasteOneMore = [&] {
        Select(Editor().document()->characterCount() - 1, Editor().document()->characterCount() - 1);
        PasteText(QStringLiteral("\nb"));
        Trigger("ActionPaste");
    };
    const auto allLines = [](const TRTStream& s) { EXPECT_EQ(s.Document.Blocks.size(), size_t(RTMaxParts / 2)); };

    // The cells: the largest table the dialog offers within them, then a row more, or a table larger.
    const auto insertTable = [&](int rows, int cols) {
        Window().OnExecDialog = [rows, cols](QDialog& dialog) {
            auto& insert = dynamic_cast<TfrmInsertTable&>(dialog);
            insert.RowsBox().setValue(rows);
            insert.ColsBox().setValue(cols);
            return int(QDialog::Accepted);
        };
        Trigger("rvActionInsertTable");
    };
    const auto fullTable = [&] { insertTable(100, 100); };
    const auto rowBelow = [&] {
        auto* table = qobject_cast<QTextTable*>(Editor().document()->rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr);
        Editor().setTextCursor(table->cellAt(50, 50).firstCursorPosition());
        Trigger("rvActionTableInsertRowsBelow");
    };
    const auto tallerTable = [&] {
        Select(0, 0);
        insertTable(101, 100);
    };
    const auto tenThousandCells = [](const TRTStream& s) {
        ASSERT_EQ(s.Document.Blocks.size(), 2u);
        const auto* table = std::get_if<TRTTable>(&s.Document.Blocks[1]);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Cells.size(), size_t(RTMaxTableCells));
    };

    // The nesting: a table in the cell of a table, from the size grid, as deep as a text holds.
    const auto gridTable = [&] {
        Window().TablePopup();
        Window().SizeGrid().Choose(1, 1);
    };
    const auto deepest = [&] {
        for (int i = 0; i < RTMaxNesting; ++i)
            gridTable();
    };
    const auto innermost = [&] {
        QTextFrame* frame = Editor().document()->rootFrame();
        while (!frame->childFrames().isEmpty())
            frame = frame->childFrames().first();
        auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        Editor().setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        gridTable();
    };
    const auto depthAtTheLimit = [](const TRTStream& s) { EXPECT_EQ(Depth(s.Document), RTMaxNesting); };

    struct TCase
    {
        const char* Name;
        std::function<void()> Start;
        std::function<void()> UpToTheLimit;
        std::function<void(const TRTStream&)> Stored;
        std::vector<std::function<void()>> PastTheLimit; // none: the editor never meets this limit
        TRTLimit Limit;
    };
    const TCase cases[] = {
        {"the size", loadPhotos, fillWithPicture, fivePictures, {addPicture, typeAtTheEnd}, TRTLimit::StreamBytes},
        {"one run's length", [&] { Load({}); }, pasteLongRun, oneLongRun, {}, TRTLimit::None},
        {"the parts", [&] { Load({}); }, pasteLines, allLines, {pasteOneMore}, TRTLimit::Parts},
        {"a table's cells", [&] { Load({}); }, fullTable, tenThousandCells, {rowBelow, tallerTable}, TRTLimit::TableCells},
        {"the nesting", [&] { Load({}); }, deepest, depthAtTheLimit, {innermost}, TRTLimit::Nesting},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        m_Messages.clear();
        c.UpToTheLimit();
        EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
        Window().OKButton().click();
        const QByteArray stored = m_Stream.data();
        QString error;
        const auto read = ReadRichTextStream(stored, &error);
        ASSERT_TRUE(read.has_value()) << "the stored text cannot be read: " << error.toStdString();
        c.Stored(*read);
        if (c.PastTheLimit.empty())
            continue;

        // The editor goes on with the text just stored.
        const QByteArray before = Editor().SaveStream();
        for (const auto& step : c.PastTheLimit) {
            m_Messages.clear();
            step();
            ASSERT_EQ(m_Messages.size(), 1);
            EXPECT_EQ(m_Messages[0], RichTextLimitMessage(c.Limit));
            EXPECT_EQ(Editor().SaveStream(), before) << "the refused step changed the text";
            EXPECT_FALSE(Editor().document()->isRedoAvailable()) << "the refused step can be redone";
        }
        Window().OKButton().click();
        EXPECT_EQ(m_Stream.data(), stored);
    }
}

TEST_F(TextEditorLimits, PicturesPastTheTextsBudgetShowThePlaceholder)
{
    // A picture that takes the whole budget of the text's pictures, then "text".
    static const QByteArray large = TextEditorPng(QSize(4096, 4096), Qt::green);
    ASSERT_EQ(qint64(4096) * 4096, RTMaxTextPicturePixels);
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTPicture{large, 4096, 4096, {}, false}, TRTRun{0, QStringLiteral("text"), {}}}});
    TRTDocument text;
    text.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("text"), {}}}});
    const QByteArray red = TextEditorDataFile("red.png");
    const QByteArray gif = TextEditorDataFile("green.gif");
    const auto pasteMime = [this](QMimeData* mime) {
        QApplication::clipboard()->setMimeData(mime);
        Select(1, 1);
        Trigger("ActionPaste");
    };
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        std::function<void()> Add;
    };
    const TCase cases[] = {
        {"inserted from a file", red,
         [&] {
             Window().OnChoosePicture = [] { return QStringLiteral(VELMORA_TEST_DATA "/richtext/red.png"); };
             Select(1, 1);
             Trigger("ActionAddImage");
         }},
        {"pasted in a copy of rich text", gif,
         [&] {
             auto* mime = new QMimeData;
             const TRTStyleSheet sheet = Sheet();
             TRTDocument copied;
             copied.Blocks.emplace_back(TRTParagraph{0, {TextEditorPicture("green.gif", 7, 5)}});
             mime->setData(QString::fromLatin1(RichTextMimeType), WriteRichTextStream(copied, &sheet));
             pasteMime(mime);
         }},
        {"pasted as a picture", {},
         [&] {
             auto* mime = new QMimeData;
             mime->setImageData(QImage::fromData(red));
             pasteMime(mime);
         }},
    };
    for (const bool full : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << (full ? " past the budget" : " within it"));
            Load(full ? doc : text);
            m_Messages.clear();
            c.Add();
            EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
            // The picture added is the one that is not the large one.
            QImage shown;
            QImage largeShown;
            for (const TShownPicture& picture : ShownPictures(*Editor().document()))
                (picture.Bytes == large ? largeShown : shown) = picture.Image;
            if (full) {
                EXPECT_EQ(shown, PicturePlaceholder());
                EXPECT_EQ(largeShown.size(), QSize(4096, 4096));
            } else {
                EXPECT_EQ(shown.size(), QImage::fromData(c.Bytes.isEmpty() ? red : c.Bytes).size());
                EXPECT_NE(shown, PicturePlaceholder());
            }
            // It is stored with its own bytes all the same.
            EXPECT_EQ(Pictures(Saved()).size(), full ? 2u : 1u);
        }
    }

    // A copy of the large picture pasted into its own text shows it through the same resource.
    Load(doc);
    const int resources = Editor().Pictures().Count();
    Select(0, 1);
    Trigger("ActionCopy");
    Select(5, 5);
    Trigger("ActionPaste");
    const std::vector<TShownPicture> pictures = ShownPictures(*Editor().document());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1].Name, pictures[0].Name);
    EXPECT_EQ(pictures[1].Image.size(), QSize(4096, 4096));
    EXPECT_EQ(Editor().Pictures().Count(), resources);
}

TEST_F(TextEditorLimits, TheStylesInUseCountAgainstTheLimitNotThoseTheEditorKeeps)
{
    // A text of 4,096 runs, each in a style of its own: as many styles as a text may use.
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    TRTParagraph paragraph{0, {}};
    for (int i = 0; i < RTMaxStyles; ++i) {
        if (i > 0) {
            TRTTextStyle style = sheet.Text(0);
            style.Color = 0xFF000000u | TRTColor(i);
            style.Standard = false;
            sheet.TextStyles.push_back(style);
        }
        paragraph.Items.emplace_back(TRTRun{i, QStringLiteral("a"), {}});
    }
    TRTDocument full;
    full.Blocks.emplace_back(paragraph);
    const auto typeAtTheEnd = [this](const QString& keys) {
        Select(RTMaxStyles, RTMaxStyles);
        QTest::keyClicks(&Editor(), keys);
    };
    const auto text = [this] { return Editor().document()->firstBlock().text(); };

    // The editor's sheet holding far more styles than the text uses: typing is no reason to measure
    // the whole text again, key after key.
    Load(MixedDocument());
    for (int i = 0; i < RTMaxStyles + 100; ++i) {
        TRTTextStyle style = Editor().Styles().Text(0);
        style.Size = 8 + i % 40;
        style.Color = 0xFF000000u | TRTColor(i);
        Editor().Styles().TextStyles.push_back(style);
        TRTParaStyle para = Editor().Styles().Para(0);
        para.LeftIndent = i % 200;
        para.SpaceBefore = i / 200;
        Editor().Styles().ParaStyles.push_back(para);
    }
    Select(4, 4);
    QTest::keyClick(&Editor(), Qt::Key_X);
    const int measures = Editor().Measures();
    QTest::keyClicks(&Editor(), QStringLiteral("yyyyyyyyyy"));
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), QStringLiteral("zzzzzzzzzz"));
    EXPECT_EQ(Editor().Measures(), measures);
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    EXPECT_TRUE(text().startsWith(QStringLiteral("plaixyyyyyyyyyy"))) << text().toStdString();
    Window().OKButton().click();
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();

    // The text using every style it may: typing in the style beside the caret is taken, typing in a
    // style of its own is refused, and the text is still stored.
    Load(full, sheet);
    typeAtTheEnd(QStringLiteral("b"));
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    EXPECT_EQ(text().size(), RTMaxStyles + 1);
    Trigger("ActionBold");
    QTest::keyClick(&Editor(), Qt::Key_C);
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_EQ(m_Messages[0], RichTextLimitMessage(TRTLimit::Styles));
    EXPECT_EQ(text().size(), RTMaxStyles + 1);
    // So is making the letter typed bold, while the one before it keeps the style.
    const QByteArray before = Editor().SaveStream();
    m_Messages.clear();
    Select(RTMaxStyles, RTMaxStyles + 1);
    Trigger("ActionBold");
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_EQ(m_Messages[0], RichTextLimitMessage(TRTLimit::Styles));
    EXPECT_EQ(Editor().SaveStream(), before);
    m_Messages.clear();
    Window().OKButton().click();
    EXPECT_TRUE(m_Messages.isEmpty()) << m_Messages.join(u'\n').toStdString();
    const auto stored = ReadRichTextStream(m_Stream.data());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Styles.TextStyles.size(), size_t(RTMaxStyles));
}

TEST_F(TextEditorLimits, OkRefusesATextBeyondTheLimitsAndKeepsTheStoredOne)
{
    // A text that came past every step's check (made here directly on the document) is no text
    // the editor stores: OK tells why and the window stays open on it.
    Load(MixedDocument());
    const QByteArray stored = m_Stream.data();
    Window().show();
    QTextCursor(Editor().document()).insertTable(101, 100);
    Window().OKButton().click();
    ASSERT_EQ(m_Messages.size(), 1);
    EXPECT_TRUE(m_Messages[0].contains(RichTextLimitMessage(TRTLimit::TableCells))) << m_Messages[0].toStdString();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(m_Stream.data(), stored);
    Window().CancelButton().click();
    EXPECT_EQ(m_Stream.data(), stored);
}
