// Tests of the Text kind and the rich-text services: rendering, style table, cleaning, export, reading.

#include "CoreActions_Kinds.h"
#include "CoreComponentsText.h"
#include "CoreRichTextServices.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "RichTextFixtures.h"
#include "RichTextStream.h"
#include "VisualEditor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace
{
const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// An editor whose root is the real web page, with the run's services and the rich-text services
// registered as the main window registers them.
class CoreText : public ::testing::Test
{
protected:
    // Registers the Text kinds, then builds the services on the temporary folder and the rich-text
    // services. Warnings go into m_Warnings, and their handlers' tokens go into m_Tokens. The
    // editor is set up so that its base class and root are both the web page. EnsureContainer then
    // creates that root, which Page() casts back to.
    void SetUp() override
    {
        RegisterTextKinds();
        m_Services = std::make_unique<TCoreServices>(TRunFolderPlaces{m_Temp.path(), m_Temp.path(), m_Temp.path()});
        m_RichText = std::make_unique<TCoreRichTextServices>();
        // Collects every warning the rich-text services raise so a test can compare the exact
        // list, as the export test does after each run.
        m_RichText->OnWarning = [this](const QString& text) { m_Warnings << text; };
        m_RichText->RegisterHandlers(m_Tokens);
        m_Editor = std::make_unique<TVisualEditorDev>();
        m_Editor->Grid().SetVisible(false);
        // Both hooks make the root a TVEComponentWebPage; Page() relies on this for its
        // static_cast.
        m_Editor->OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor->OnCreateContainer = [](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&editor.Document());
        };
        m_Editor->EnsureContainer();
    }
    // Releases the editor, the handler tokens, the rich-text services and the services, in the
    // reverse order of SetUp. m_Temp is declared first, so it is destroyed after all of them and
    // its folder outlives every user of its path.
    void TearDown() override
    {
        m_Editor.reset();
        m_Tokens.clear();
        m_RichText.reset();
        m_Services.reset();
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor->Container()); }

    // A Text placed as the main window places one: its name as its text in Arial 10.
    TVEComponentText& AddText(int left = 0, int top = 0)
    {
        // The component is placed under the root ("0") at the given corner. The rich text then
        // gets one paragraph holding the name, with no alignment, colour 0, not bold. This gives
        // the 100 x 25 default box the first test checks.
        const QString id = m_Editor->AddComponentAt(QStringLiteral("0"), &TVEComponentText::StaticClassInfo(),
                                                    {left, top}, false);
        auto& text = dynamic_cast<TVEComponentText&>(m_Editor->GetComponentByID(id));
        m_RichText->TextToRichText(static_cast<TVEComponent*>(&text), text.Name(), QString(), QStringLiteral("Arial"),
                                   10, 0, false, false);
        return text;
    }

    static QString CSS(TCoreComponentBase& component)
    {
        // Builds the component's CSS rule with a two-space indent and CR LF line ends, as the
        // expected strings below show.
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }

    static TRTStream Read(const QByteArray& bytes)
    {
        auto stream = ReadRichTextStream(bytes);
        // A failed read is reported but yields an empty stream, so the test goes on to its
        // remaining checks instead of crashing on value().
        EXPECT_TRUE(stream.has_value());
        return stream.value_or(TRTStream{});
    }

    // The page painted onto a white buffer as the design surface paints it.
    TVEBitmap& Paint(int width, int height)
    {
        m_Buffer.SetSize(width, height);
        // Clears to 0xFFFFFFFF so that every undrawn pixel has 0xFF in its low byte and never
        // counts as dark.
        m_Buffer.Clear(0xFFFFFFFF);
        Page().PaintTree(m_Buffer, Page().GetClientArea(), TVERect{0, 0, width, height});
        return m_Buffer;
    }
    // Counts pixels whose low byte is below 0x80 in a half-open area: Right and Bottom are
    // excluded. For example, {10, 10, 110, 15} covers the five rows y = 10..14 of a box placed at
    // (10, 10).
    int DarkPixels(const TRect& area) const
    {
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                n += (*m_Buffer.GetPixelAddress(x, y) & 0xFF) < 0x80;
        return n;
    }

    QTemporaryDir m_Temp;
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TCoreRichTextServices> m_RichText;
    std::vector<TDispatcherToken> m_Tokens;
    std::unique_ptr<TVisualEditorDev> m_Editor;
    TVEBitmap m_Buffer;
    QStringList m_Warnings;
};
} // namespace

TEST_F(CoreText, RuleOfADefaultTextAndItsVariants)
{
    auto& text = AddText(10, 20);
    EXPECT_EQ(text.Width(), 100);
    EXPECT_EQ(text.Height(), 25);
    // The default box is 100 x 25 with a 2px border of style none and 5px padding. Width is 100 -
    // 2*5 = 90 and height is 25 - 2*5 = 15, so a none border adds no width to the subtraction.
    EXPECT_EQ(CSS(text).toStdString(), ".ClText1\r\n{\r\n"
                                       "  border: 2px none #999999;\r\n"
                                       "  position: absolute;\r\n"
                                       "  height: 15px;\r\n"
                                       "  width: 90px;\r\n"
                                       "  left: 10px;\r\n"
                                       "  top: 20px;\r\n"
                                       "  padding: 5px 5px 5px 5px;\r\n"
                                       "  overflow: hidden;\r\n"
                                       "  visibility: inherit;\r\n"
                                       "}");
    struct TCase
    {
        const char* what;
        std::function<void()> change;
        QStringList contains;
    };
    // The cases run in order on the same text, so each change stays in force for the cases after
    // it. For example, the hidden case still carries the 40px margins.
    const TCase cases[] = {
        {"solid 3: the border box stays 100 x 25",
         [&] {
             // Solid at 3px subtracts border and padding: 100 - 2*3 - 2*5 = 84 and 25 - 6 - 10 =
             // 9.
             text.SetBorderStyle(QStringLiteral("solid"));
             text.SetBorderWidth(3);
         },
         {"border: 3px solid #999999;", "height: 9px;", "width: 84px;"}},
        {"opaque", [&] { text.SetBackTransparent(false); }, {"  background-color: #C0C0C0;\r\n  border:"}},
        {"a style from a file that is no CSS keyword", [&] { text.SetBorderStyle(QStringLiteral("x; color: red")); },
         {"border: 3px none #999999;", "height: 15px;"}},
        {"margins larger than the box", [&] { text.SetMargins(40); }, {"height: 0px;", "width: 20px;"}},
        {"hidden", [&] { text.SetVisible(false); }, {"visibility: hidden;"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const QString css = CSS(text);
        for (const QString& part : c.contains)
            EXPECT_TRUE(css.contains(part)) << css.toStdString();
    }
}

TEST_F(CoreText, PlacedTextShowsItsNameInsideTheInsetAndRendersOnlyWhenNeeded)
{
    auto& text = AddText(10, 10);
    AddText(150, 60);
    // Only the first text's stream is read. Its one text style is the Arial 10 that AddText asked
    // for.
    const auto stream = Read(text.RVStream().data());
    ASSERT_EQ(stream.Styles.TextStyles.size(), 1u);
    EXPECT_EQ(stream.Styles.TextStyles[0].FontName, QStringLiteral("Arial"));
    EXPECT_EQ(stream.Styles.TextStyles[0].Size, 10);

    Paint(200, 100);
    // One paint renders each text once. The second text, at (150, 60), lies outside the areas
    // checked below.
    EXPECT_EQ(text.RenderCount(), 1);
    EXPECT_GT(DarkPixels({15, 15, 105, 30}), 30) << "the name, drawn inside the 5-pixel inset";
    // These three strips are the top, left and bottom 5 pixels of the box at (10, 10) to (110,
    // 35). They must stay white because the name is drawn only inside the inset.
    EXPECT_EQ(DarkPixels({10, 10, 110, 15}), 0);
    EXPECT_EQ(DarkPixels({10, 10, 15, 35}), 0);
    EXPECT_EQ(DarkPixels({10, 30, 110, 35}), 0);

    struct TCase
    {
        const char* what;
        std::function<void()> change;
        bool renders;
    };
    // The cases are cumulative and each counts the renders caused by one change plus a paint. The
    // rows show the rule: setting the back colour renders even to an equal value, while an equal
    // border width does not. A move or z-order only shifts the cached image.
    const TCase cases[] = {
        {"nothing changed", [] {}, false},
        {"a border colour", [&] { text.SetBorderColor(QStringLiteral("#FF0000")); }, false},
        {"the same border width", [&] { text.SetBorderWidth(2); }, false},
        {"the same back colour", [&] { text.SetBackColor(QStringLiteral("#C0C0C0")); }, true},
        {"a border style", [&] { text.SetBorderStyle(QStringLiteral("solid")); }, true},
        {"a z-order", [&] { text.SetZOrder(1); }, false},
        {"a move",
         [&] {
             text.SetState(TVEComponentStates{vcsMoving});
             text.SetLeft(12);
             text.SetState(TVEComponentStates{});
         },
         false},
        {"during a resize",
         [&] {
             // The state is left as resizing, so the width change is not rendered until the next
             // case clears the state.
             text.SetState(TVEComponentStates{vcsResizing});
             text.SetWidth(150);
         },
         false},
        {"the resize's end", [&] { text.SetState(TVEComponentStates{}); }, true},
        {"a new size set directly", [&] { text.SetHeight(40); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = text.RenderCount();
        c.change();
        Paint(200, 100);
        // Each case must cause exactly one render or none, so a change that rendered twice also
        // fails.
        EXPECT_EQ(text.RenderCount() - before, c.renders ? 1 : 0);
    }
}

TEST_F(CoreText, TextToRichTextFindsOrAddsItsStylesAndAlignmentIsExact)
{
    auto& text = AddText();
    struct TCase
    {
        const char* alignment;
        TRTAlignment expected;
    };
    // Alignment names are matched exactly. "Center" with a capital C, like the empty string, falls
    // back to left.
    const TCase cases[] = {{"center", TRTAlignment::Center}, {"Center", TRTAlignment::Left},
                           {"right", TRTAlignment::Right},   {"justify", TRTAlignment::Justify},
                           {"", TRTAlignment::Left}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        // Each call replaces the text's rich text and looks up its styles in the shared table,
        // adding any that are missing. The text's own stream keeps only the one paragraph style
        // and one text style it uses.
        m_RichText->TextToRichText(static_cast<TVEComponent*>(&text), QStringLiteral("x"),
                                   QString::fromLatin1(c.alignment), QStringLiteral("Arial"), 12, 0x0000FF, true, false);
        const auto stream = Read(text.RVStream().data());
        ASSERT_EQ(stream.Styles.ParaStyles.size(), 1u) << "only the styles its paragraph uses";
        EXPECT_EQ(stream.Styles.ParaStyles[0].Alignment, c.expected);
        ASSERT_EQ(stream.Styles.TextStyles.size(), 1u);
        EXPECT_EQ(stream.Styles.TextStyles[0].Color, 0xFFFF0000u) << "red in the low byte";
        EXPECT_TRUE(stream.Styles.TextStyles[0].Bold);
    }
    // The shared table: the first entries, left 12pt bold red once, and the three other alignments.
    EXPECT_EQ(m_RichText->Styles().TextStyles.size(), 2u);
    EXPECT_EQ(m_RichText->Styles().ParaStyles.size(), 4u);
    // Resetting empties the shared table back to its single initial entry of each kind.
    m_RichText->ResetRichTextStyles();
    EXPECT_EQ(m_RichText->Styles().TextStyles.size(), 1u);
    EXPECT_EQ(m_RichText->Styles().ParaStyles.size(), 1u);

    // A Text action gets its paragraph too.
    auto* action = Page().ActionLibrary().AddAction<TVLActionText>(text.Name());
    // The same service fills a Text action through its TVLAction overload. The action's stream
    // holds one paragraph whose first item is the run "act".
    m_RichText->TextToRichText(static_cast<TVLAction*>(action), QStringLiteral("act"), QString(),
                               QStringLiteral("Arial"), 10, 0, false, false);
    EXPECT_EQ(std::get<TRTRun>(std::get<TRTParagraph>(Read(action->RVStream().data()).Document.Blocks[0]).Items[0]).Text,
              QStringLiteral("act"));
}

TEST_F(CoreText, CleaningKeepsExactlyTheUsedStylesAndLeavesUnreadableTextsAlone)
{
    auto& text = AddText();
    // Index 0 is the initial style, and indices 1..9 get sizes 20..28. Index 10 copies index 4,
    // which has size 23.
    TRTStyleSheet ten = TRTStyleSheet::Initial();
    for (int i = 0; i < 9; ++i) {
        TRTTextStyle s;
        s.Size = 20 + i;
        ten.TextStyles.push_back(s);
    }
    ten.TextStyles.push_back(ten.TextStyles[4]);     // equal to style 4 but for its place
    TRTDocument doc;
    // The runs use styles 4 (size 23), 10 (an equal copy of 4) and 7 (size 26). The initial style
    // 0 is used by none of them.
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{4, QStringLiteral("a"), {}}, TRTRun{10, QStringLiteral("b"), {}},
                                             TRTRun{7, QStringLiteral("c"), {}}}});
    // SetRVText cleans the stream on the way in. Unused styles are dropped, equal ones merged, and
    // the survivors renumbered in order of use: 23 becomes 0 and 26 becomes 1. Run b, first on
    // style 10, then points to 0.
    text.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &ten).toBase64()));
    const auto cleaned = Read(QByteArray::fromBase64(text.RVText().toLatin1()));
    ASSERT_EQ(cleaned.Styles.TextStyles.size(), 2u);
    EXPECT_EQ(cleaned.Styles.TextStyles[0].Size, 23);
    EXPECT_EQ(cleaned.Styles.TextStyles[1].Size, 26);
    const auto& items = std::get<TRTParagraph>(cleaned.Document.Blocks[0]).Items;
    EXPECT_EQ(std::get<TRTRun>(items[1]).Style, 0) << "equal styles merged";
    const QString again = text.RVText();
    text.SetRVText(again);
    EXPECT_EQ(text.RVText(), again) << "cleaning a clean text changes nothing";

    // Another program's rich text: kept byte for byte, shown and exported empty, and named.
    const QByteArray foreign("{\\rtf1\\ansi <b>Hello</b>}");
    // These bytes are not a stream this reader understands. They are stored unchanged instead of
    // being cleaned or rejected.
    text.SetRVText(QString::fromLatin1(foreign.toBase64()));
    EXPECT_EQ(text.RVStream().data(), foreign);
    EXPECT_FALSE(text.RichTextReadable());
    // The page reports unreadable texts by component name, so this one is listed as "Text1".
    EXPECT_EQ(UnreadableRichTexts(Page()), QStringList{QStringLiteral("Text1")});
    const QString page = PageExportText(Page(), QString());
    // The export still writes the text's div, with its class rule, but puts none of the foreign
    // content inside it.
    EXPECT_TRUE(page.contains(QStringLiteral("<div id=\"Text1\" class=\"ClText1\">\r\n")));
    EXPECT_FALSE(page.contains(QStringLiteral("Hello")));
    Paint(120, 40);
    // The box has a none border and a transparent back, and the unreadable text paints nothing.
    // The whole 120 x 40 area stays white.
    EXPECT_EQ(DarkPixels({0, 0, 120, 40}), 0);
}

TEST_F(CoreText, ATextWhoseCleanedFormWouldPassTheLimitsKeepsItsBytes)
{
    // A text of the largest size whose unnamed style the shared table names: cleaned, it would be
    // larger than a text may be, so it is kept as it is, and it reads.
    auto& text = AddText();
    // The unnamed initial style matches the shared table's style, which has a name. Cleaning would
    // therefore add that name and grow the stream.
    TRTStyleSheet unnamed = TRTStyleSheet::Initial();
    unnamed.TextStyles[0].Name.clear();
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {}});
    auto& items = std::get<TRTParagraph>(doc.Blocks[0]).Items;
    QByteArray png = RichTextFixtureFile(Data, QStringLiteral("red.png"));
    for (int i = 0; i < 4; ++i)
        items.emplace_back(TRTPicture{png, 4, 3, {}, false});
    items.emplace_back(TRTRun{});
    // room is what the stream of four pictures and an empty run lacks to reach the limit. Each
    // picture gains room / 4 bytes and the run gets room % 4 letters. For example, room 10 gives 2
    // extra bytes per picture and "aa".
    const qsizetype room = RTMaxStreamBytes - CheckRichTextStream(doc, &unnamed).Bytes;
    png.resize(png.size() + room / 4, '\0');
    for (int i = 0; i < 4; ++i)
        std::get<TRTPicture>(items[size_t(i)]).Bytes = png;
    std::get<TRTRun>(items.back()).Text = QString(room % 4, u'a');
    const QByteArray largest = WriteRichTextStream(doc, &unnamed);
    // This confirms that each added picture byte and each Latin letter grew the stream by exactly
    // one byte, so the stream sits exactly at the limit.
    ASSERT_EQ(largest.size(), RTMaxStreamBytes);
    text.SetRVText(QString::fromLatin1(largest.toBase64()));
    // The cleaned form would pass RTMaxStreamBytes, so SetRVText keeps the bytes as given and the
    // text still reads.
    EXPECT_EQ(text.RVStream().data(), largest);
    EXPECT_TRUE(text.RichTextReadable());
}

TEST_F(CoreText, ExportSharesOneRulePerStyleAndWritesPicturesWithFreeNumbers)
{
    auto& first = AddText(0, 0);
    auto& second = AddText(0, 50);
    // Both texts use the same default style, so the page has one .rvts rule shared by both spans.
    // The page also has no BODY, TABLE rule.
    const QString page = PageExportText(Page(), QString());
    static const QRegularExpression textRule(QStringLiteral(R"(\.rvts\d+ \{)"));
    EXPECT_EQ(page.count(textRule), 1) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"rvps0\"><span class=\"rvts0\">Text1</span></p>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"rvps0\"><span class=\"rvts0\">Text2</span></p>")));
    EXPECT_FALSE(page.contains(QStringLiteral("BODY, TABLE")));
    (void)first;

    // A PNG and a JPEG (and a bitmap, which no page shows) in the second text.
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument doc;
    // Pictures are given a width and height in pixels. The bitmap is a format the export cannot
    // place in a page, which gives the warning checked below.
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTPicture{RichTextFixtureFile(Data, QStringLiteral("red.png")), 12, 8, {}, false},
                                             TRTPicture{RichTextFixtureFile(Data, QStringLiteral("blue.jpg")), 10, 6, {}, false},
                                             TRTPicture{RichTextFixtureFile(Data, QStringLiteral("green.bmp")), 4, 4, {}, false}}});
    second.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &styles).toBase64()));

    // In memory (the code viewer): no file, no src, and the current text.
    const QString inMemory = PageExportText(Page(), QString());
    EXPECT_TRUE(inMemory.contains(QStringLiteral("<img width=\"12\" height=\"8\" border=\"0\">")));
    EXPECT_FALSE(QFileInfo::exists(m_Temp.filePath(QStringLiteral("images"))));

    const QString folder = m_Temp.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    // Exporting twice into the same folder never overwrites. The first run writes imgText1, and
    // the second finds those names taken and uses imgText2.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        m_Warnings.clear();
        ExportPage(Page(), folder + QStringLiteral("/index.html"));
        QFile file(folder + QStringLiteral("/index.html"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"images/imgText%1.png\"").arg(run)));
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"images/imgText%1.jpg\"").arg(run)));
        // Each export warns exactly once, for the bitmap; the PNG and the JPEG pass without a
        // warning.
        EXPECT_EQ(m_Warnings, QStringList{QStringLiteral("Unsupported File Format in HTML Export.")});
    }
    EXPECT_EQ(QDir(folder + QStringLiteral("/images")).entryList(QDir::Files),
              (QStringList{"imgText1.jpg", "imgText1.png", "imgText2.jpg", "imgText2.png"}));
    QFile png(folder + QStringLiteral("/images/imgText2.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The picture file is written from the stored bytes, not re-encoded.
    EXPECT_EQ(png.readAll(), RichTextFixtureFile(Data, QStringLiteral("red.png"))) << "the original bytes";
}

TEST_F(CoreText, ExportedPicturesNeverGoThroughALink)
{
    auto& text = AddText();
    const QByteArray red = RichTextFixtureFile(Data, QStringLiteral("red.png"));
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTPicture{red, 12, 8, {}, false}}});
    text.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &styles).toBase64()));

    // A folder the export must never write into, with a file of the user's.
    const QString outside = m_Temp.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    {
        QFile kept(outside + QStringLiteral("/kept.png"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the user's own file");
    }
    // Snapshots the folder the export must not touch, including hidden and system entries, plus
    // the contents of kept.png. Any new entry, broken link or changed byte makes the comparison
    // fail.
    const auto outsideState = [&] {
        QStringList state = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QFile kept(outside + QStringLiteral("/kept.png"));
        if (kept.open(QIODevice::ReadOnly))
            state << QString::fromLatin1(kept.readAll());
        return state;
    };
    const QStringList untouched = outsideState();

    struct TCase
    {
        const char* what;
        std::function<void(const QString& images)> place; // what is in the way below images/
        QString written;
    };
    // In every case something already sits at imgText1.png, so the export must pick the next free
    // name. In the last case imgText2.png is a link too, which pushes it to imgText3.png.
    const TCase cases[] = {
        {"a link leading nowhere",
         [&](const QString& images) { QFile::link(outside + QStringLiteral("/stolen.png"), images + QStringLiteral("/imgText1.png")); },
         QStringLiteral("imgText2.png")},
        {"a link to a file",
         [&](const QString& images) { QFile::link(outside + QStringLiteral("/kept.png"), images + QStringLiteral("/imgText1.png")); },
         QStringLiteral("imgText2.png")},
        {"a folder", [](const QString& images) { QDir(images).mkdir(QStringLiteral("imgText1.png")); },
         QStringLiteral("imgText2.png")},
        {"a link leading nowhere, then a link to a folder",
         [&](const QString& images) {
             QFile::link(outside + QStringLiteral("/stolen.png"), images + QStringLiteral("/imgText1.png"));
             QFile::link(outside, images + QStringLiteral("/imgText2.png"));
         },
         QStringLiteral("imgText3.png")},
    };
    int run = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = m_Temp.filePath(QStringLiteral("out%1").arg(++run));
        const QString images = folder + QStringLiteral("/images");
        ASSERT_TRUE(QDir().mkpath(images));
        c.place(images);
        // QDir::System makes entryList include broken links. The list taken before omits Hidden
        // while the one after includes it, so any hidden file the export leaves behind also fails
        // the check.
        const QStringList before = QDir(images).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        ExportPage(Page(), folder + QStringLiteral("/index.html"));
        QFile page(folder + QStringLiteral("/index.html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("src=\"images/%1\"").arg(c.written)));
        const QFileInfo written(images + u'/' + c.written);
        // The written picture must be a plain file, not one of the links put in the way.
        EXPECT_TRUE(written.isFile() && !written.isSymLink());
        QFile file(written.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), red);
        EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                  QStringList(before) << c.written)
            << "what was in the way stays, and nothing else is left";
        EXPECT_EQ(outsideState(), untouched);
    }

    // "images" itself a link, leading to a folder or nowhere: nothing is written through it.
    for (const QString& target : {outside, outside + QStringLiteral("/gone")}) {
        SCOPED_TRACE(target.toStdString());
        const QString folder = m_Temp.filePath(QStringLiteral("out%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/images")));
        EXPECT_THROW(ExportPage(Page(), folder + QStringLiteral("/index.html")), EVLFileError);
        EXPECT_EQ(outsideState(), untouched);
        EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/gone")));
    }
}

TEST_F(CoreText, AssignCopiesTheTextAndAsksForARendering)
{
    auto& text = AddText();
    text.SetBorderStyle(QStringLiteral("solid"));
    text.SetMargins(7);
    // Painting here renders the first text. The second paint renders the newly added text, so it
    // starts with no pending render.
    Paint(120, 40);
    auto& other = AddText(0, 50);
    Paint(120, 100);
    ASSERT_FALSE(other.NeedsRender());
    // Assign copies the stream, border style and margins, and marks the copy as needing a new
    // rendering.
    other.Assign(text);
    EXPECT_TRUE(other.NeedsRender());
    EXPECT_EQ(other.RVStream().data(), text.RVStream().data());
    EXPECT_EQ(other.BorderStyle(), QStringLiteral("solid"));
    EXPECT_EQ(other.Margins(), 7);
    TVLItemDescriptionList rows;
    other.FillItemDescriptions(rows);
    EXPECT_EQ(other.MainPropertyName(), QStringLiteral("esTextEditor"));
    EXPECT_EQ(other.GetEventNames(), (QStringList{"OnClick", "OnDblClick", "OnMouseOver", "OnMouseOut"}));
}
