// Tests of the panel kind: frame and client area, nested children, border limit, painting, events.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
// Checks the panel container component against a test page editor: its stored XML, the client area
// left inside its frame, the limits on border width, its exported CSS, HTML and script, its
// painting, and the background picture cache. The CorePanel fixture adds components to a
// TTestPageEditor and turns them into text through TScriptGenerator. It also attaches message
// actions to events, puts PNG pictures into the global library, and paints the page into a black
// bitmap through a document view. Each test then reads the results back through the panel's
// getters, the saved document, the generated text or single pixels.
constexpr TArgb Black = 0xFF000000;
constexpr TArgb TileCorner = 0xFFFF0000; // the picture's top-left pixel
constexpr TArgb TileBody = 0xFF0000FF;   // the rest of the picture

// A page editor with the real panel and button kinds, and the run's services, so that the
// dispatchers and the library exist.
class CorePanel : public testing::Test
{
protected:
    // Both registrations run before every test, so that adding components and loading saved pages
    // can create the panels and form controls used here.
    void SetUp() override
    {
        RegisterFormControlKinds();
        RegisterPanelKinds();
    }

    // Parent "0" is the page itself. Left and top are relative to the parent's client area: a
    // button at (10, 12) in a panel at (20, 30) with a 4 pixel border lands at (34, 46).
    TVEComponentPanel& AddPanel(const QString& parent = QStringLiteral("0"), int left = 0, int top = 0)
    {
        return m_Page.Add<TVEComponentPanel>(parent, left, top);
    }

    static QString CSS(TCoreComponentBase& component)
    {
        // Two-space indentation; the expected texts below show that the generated lines are
        // separated by "\r\n".
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }
    static QString HTML(TCoreComponentBase& component, const TVEComponentClassArray& excluded = {})
    {
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        // The empty component list and the excluded classes are passed through unchanged, so a
        // panel's nested children are filtered by the same class list as the panel itself.
        component.WriteHTML(html, QString(), TVEComponentList(false), excluded);
        return html.Text();
    }
    static QString Script(TCoreComponentBase& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }
    void AddMessage(TCoreComponentBase& component, const char* event, const QString& message)
    {
        // The message action goes into the page's library, and only its ID is inserted into the
        // named event, at position 0 of that event's action list.
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        component.Events().FindEvent(QString::fromLatin1(event))->InsertActionID(&TVLActionID::StaticClassInfo(),
                                                                                 action->ID(), 0);
    }

    // A library picture of Width x Height: TileCorner at its top-left pixel, TileBody elsewhere.
    // An empty file name gives an item without a preview.
    TLibImage& AddPicture(const QString& fileName, int width, int height)
    {
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        // With an empty name no image is written or loaded, so the library item exists but has no
        // preview to tile.
        if (!fileName.isEmpty()) {
            QImage image(width, height, QImage::Format_ARGB32);
            image.fill(QColor::fromRgba(TileBody));
            image.setPixel(0, 0, TileCorner);
            const QString path = m_Temp.filePath(fileName);
            // Wrapped in EXPECT so that a failed write shows up as a test failure, not as a
            // picture that silently never appears.
            EXPECT_TRUE(image.save(path, "PNG"));
            item->LoadFromFile(path, true);
        }
        // The pointer returned by Add is cast back to TLibImage, so tests can read the new item's
        // ID or change it.
        return static_cast<TLibImage&>(*GlobalLibrary().Add(std::move(item)));
    }

    // The page painted as the design surface paints it, through a view of the document.
    TVEBitmap& PaintView(const TVERect& view)
    {
        // The buffer has the size of the view, not of the document, so buffer pixel (x, y) shows
        // document point (view.Left + x, view.Top + y).
        m_Buffer.SetSize(int(view.Width()), int(view.Height()));
        // Clearing to Black means every pixel nothing was painted on reads Black, which the
        // transparency and missing-picture checks rely on.
        m_Buffer.Clear(Black);
        m_Page.Page().PaintTree(m_Buffer, m_Page.Page().GetClientArea(), view);
        return m_Buffer;
    }
    // Reads from the bitmap of the most recent PaintView or Paint call, in buffer coordinates.
    TArgb At(int x, int y) const { return *m_Buffer.GetPixelAddress(x, y); }

    // Members are built in declaration order. The temporary folder must exist before the services
    // that use its path, and the services before the page editor that relies on their dispatchers
    // and library.
    QTemporaryDir m_Temp;
    TCoreServices m_Services{TRunFolderPlaces{m_Temp.path(), m_Temp.path(), m_Temp.path()}};
    TTestPageEditor m_Page;
    TVEBitmap m_Buffer;
};
} // namespace

TEST_F(CorePanel, NewPanelHasItsDefaultsAndStoresItsAttributesWithNestedChildren)
{
    auto& panel = AddPanel(QStringLiteral("0"), 20, 30);
    // A new panel is 150 x 150 and, as the CSS test shows, has a 1 pixel solid border.
    EXPECT_EQ(panel.Name(), "Panel1");
    EXPECT_EQ((std::pair{panel.Width(), panel.Height()}), (std::pair{150, 150}));
    EXPECT_TRUE(panel.IsContainer());

    const QString buttonName = m_Page.Add<TVEComponentButton>(panel.ID(), 10, 12).Name();
    panel.SetBackColor(QStringLiteral("#102030"));
    panel.SetBackTransparent(true);
    panel.SetBackImageRepeat(QStringLiteral("repeat-y"));
    panel.SetBorderWidth(4);
    AddMessage(panel, "OnMouseOver", QStringLiteral("over"));

    TVLXMLDocument doc;
    m_Page.Save(doc);
    const TVLXMLElement list = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")), QStringLiteral("ComponentList"));
    const TVLXMLElement stored = TVLXMLReader::FindElement(list, QStringLiteral("TVEComponentPanel"));
    ASSERT_TRUE(stored);
    // Attribute names are taken from the raw saved text, because only the text keeps their order.
    // The capture is everything between the tag name and the closing bracket.
    const QRegularExpressionMatch tag =
        QRegularExpression(QStringLiteral("<TVEComponentPanel\\b([^>]*)>")).match(QString::fromUtf8(doc.SaveToBytes()));
    ASSERT_TRUE(tag.hasMatch());
    QStringList names;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\w+)=\"")).globalMatch(tag.captured(1));
    while (it.hasNext())
        names << it.next().captured(1);
    // BorderColor and BorderStyle are written although they were never set, so the defaults are
    // stored explicitly.
    EXPECT_EQ(names, (QStringList{"ID", "Name", "Width", "Height", "Left", "Top", "ZOrder", "Visibility", "BackColor",
                                  "BackTransparent", "BackImageAttachement", "BackImageRepeat", "BorderColor",
                                  "BorderStyle", "BorderWidth"}));
    EXPECT_EQ(stored.Attribute("BackTransparent"), "1");
    EXPECT_EQ(stored.Attribute("BorderColor"), "#999999");
    EXPECT_EQ(stored.Attribute("BorderStyle"), "solid");
    // The child is stored inside the panel, before the panel's events.
    const TVLXMLElement inner = TVLXMLReader::FindElement(stored, QStringLiteral("ComponentList"));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(TVLXMLReader::FindElement(inner, QStringLiteral("TVEComponentButton")));
    EXPECT_FALSE(TVLXMLReader::FindElement(list, QStringLiteral("TVEComponentButton")));

    const QByteArray saved = doc.SaveToBytes();
    // Loading the saved bytes and saving again must give identical bytes, so reading loses or
    // reorders nothing.
    m_Page.LoadBytes(saved);
    EXPECT_EQ(m_Page.SaveBytes(), saved);
    auto* read = dynamic_cast<TVEComponentPanel*>(m_Page.Page().FindByName("Panel1"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Children().Count(), 1);
    EXPECT_EQ(read->Children()[0]->Name(), buttonName);
    // Position is relative to the client area: panel (20, 30) plus border 4 plus offset (10, 12)
    // gives (34, 46). The default button size of 100 x 30 gives the right and bottom edges.
    EXPECT_EQ(read->Children()[0]->GetAbsoluteBounds(), (TVERect{34, 46, 134, 76}));
    EXPECT_EQ(read->BackColor(), "#102030");
    EXPECT_TRUE(read->BackTransparent());
    EXPECT_EQ(read->BackImageRepeat(), "repeat-y");
    EXPECT_EQ(read->BorderWidth(), 4);
    EXPECT_EQ(read->GetEventActionCount("OnMouseOver", QString()), 1);
}

TEST_F(CorePanel, StoredKeywordsAndWidthsAreReadWithinTheirChoices)
{
    AddPanel();
    TVLXMLDocument doc;
    m_Page.Save(doc);
    TVLXMLElement stored = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                  QStringLiteral("ComponentList")),
        QStringLiteral("TVEComponentPanel"));
    // Each case writes raw attribute text into the saved element and states what the reloaded
    // panel must report.
    struct TCase
    {
        const char* Style;
        const char* Repeat;
        const char* Attachement;
        const char* Width;
        const char* ReadStyle;
        const char* ReadRepeat;
        const char* ReadAttachement;
        int ReadWidth;
    };
    // Keywords are read case-insensitively. Text outside the allowed choices falls back to solid,
    // repeat or scroll. Width is clamped to 0 ... 75, half of the 150 pixel panel, so 999 becomes
    // 75 and -4 becomes 0.
    for (const TCase& c : {TCase{"NONE", "Repeat-X", "FIXED", "3", "none", "repeat-x", "fixed", 3},
                           TCase{"default", "repeat;}</style>", "scroll\"", "999", "solid", "repeat", "scroll", 75},
                           TCase{"dotted", "no-repeat", "x", "-4", "solid", "no-repeat", "scroll", 0}}) {
        SCOPED_TRACE(c.Style);
        stored.SetAttribute("BorderStyle", c.Style);
        stored.SetAttribute("BackImageRepeat", c.Repeat);
        stored.SetAttribute("BackImageAttachement", c.Attachement);
        stored.SetAttribute("BorderWidth", c.Width);
        // Each pass reloads the whole document, replacing the page, so the panel has to be looked
        // up again by name.
        m_Page.Load(doc);
        auto* panel = dynamic_cast<TVEComponentPanel*>(m_Page.Page().FindByName("Panel1"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->BorderStyle(), c.ReadStyle);
        EXPECT_EQ(panel->BackImageRepeat(), c.ReadRepeat);
        EXPECT_EQ(panel->BackImageAttachement(), c.ReadAttachement);
        EXPECT_EQ(panel->BorderWidth(), c.ReadWidth);
    }
}

TEST_F(CorePanel, BorderWidthLeavesTheChildrenTheirRoom)
{
    auto& panel = AddPanel();
    struct TCase
    {
        int ChildWidth; // 0: no child
        int ChildHeight;
        int Asked;
        int Stored;
    };
    // Without children the limit is half the smaller side: 100 becomes 75. A 100 x 100 child
    // leaves (150 - 100) / 2 = 25, and a child only 100 wide or only 100 high sets the same limit
    // along its own axis. A request under the limit is kept.
    for (const TCase& c : {TCase{0, 0, 100, 75}, TCase{0, 0, 75, 75}, TCase{0, 0, -3, 0}, TCase{100, 100, 100, 25},
                           TCase{100, 40, 60, 25}, TCase{40, 100, 30, 25}, TCase{100, 100, 10, 10}}) {
        SCOPED_TRACE(testing::Message() << c.ChildWidth << "x" << c.ChildHeight << " asked " << c.Asked);
        // Children are removed and the border reset to 0 first, so each case's child is added
        // while the whole 150 x 150 is free.
        while (panel.Children().Count() > 0)
            m_Page.Editor().DeleteComponent(panel.Children()[0]->ID(), false);
        panel.SetBorderWidth(0);
        if (c.ChildWidth > 0) {
            auto& child = m_Page.Add<TVEComponentButton>(panel.ID());
            child.SetWidth(c.ChildWidth);
            child.SetHeight(c.ChildHeight);
        }
        // After each case the client area must still hold the children's bounds in both
        // directions.
        panel.SetBorderWidth(c.Asked);
        EXPECT_EQ(panel.BorderWidth(), c.Stored);
        EXPECT_GE(panel.GetClientArea().Width(), panel.GetChildrenBounds().Width());
        EXPECT_GE(panel.GetClientArea().Height(), panel.GetChildrenBounds().Height());
    }

    // A child filling a panel without border keeps its room when a border style returns.
    panel.SetBorderStyle(QStringLiteral("none"));
    panel.SetBorderWidth(10);
    auto& wide = dynamic_cast<TVEComponentButton&>(*panel.Children()[0]);
    wide.SetWidth(146);
    EXPECT_EQ(wide.Width(), 146);
    panel.SetBorderStyle(QStringLiteral("outset"));
    EXPECT_EQ(panel.BorderWidth(), 2);
    EXPECT_EQ(panel.GetClientArea().Width(), 146);
}

TEST_F(CorePanel, ClientAreaIsTheBoundsLessTheFrameAndHoldsTheChildren)
{
    auto& outer = AddPanel(QStringLiteral("0"), 100, 50);
    outer.SetBorderWidth(5);
    auto& inner = AddPanel(outer.ID(), 10, 20);
    inner.SetWidth(60);
    inner.SetHeight(60);
    // 150 minus a 5 pixel frame on each side leaves 140, starting at (105, 55).
    EXPECT_EQ(outer.GetClientArea(), (TVERect{105, 55, 245, 195}));
    EXPECT_EQ(inner.GetAbsoluteBounds(), (TVERect{115, 75, 175, 135}));
    // The inner panel keeps its default 1 pixel border, so its client area is 58 x 58.
    EXPECT_EQ(inner.GetClientArea(), (TVERect{116, 76, 174, 134}));
    EXPECT_EQ(outer.ClientWidth(), 140);

    // Children stay inside the client area; the panel cannot shrink below what they need.
    auto& button = m_Page.Add<TVEComponentButton>(outer.ID());
    button.SetLeft(500);
    // The client area is 140 wide and the button is 100 wide, so its left is clamped to 40.
    EXPECT_EQ(button.Left(), 40);
    button.SetLeft(0);
    outer.SetWidth(50);
    // The new minimum size covers the children plus twice the frame. Width: button at 0, 100 wide,
    // plus 10 gives 110. Height: inner panel at top 20, 60 high, plus 10 gives 90.
    EXPECT_EQ(outer.Width(), 110);
    outer.SetHeight(0);
    EXPECT_EQ(outer.Height(), 90);

    struct TCase
    {
        const char* Style;
        int Width;
        int Height;
        int Frame;
    };
    // Under "none" the browser draws no border, so nothing is taken; a panel given bounds smaller
    // than its border keeps a frame of half its smaller side, never a negative client area.
    auto& lone = AddPanel();
    lone.SetBorderWidth(20);
    // inset at 30 x 150 gives a frame of 15, half of 30. outset at 150 x 7 gives 3, because 7 / 2
    // rounds down. A 0 x 0 panel gives 0. The stored width stays 20 throughout; only FrameWidth
    // shrinks.
    for (const TCase& c : {TCase{"solid", 150, 150, 20}, TCase{"none", 150, 150, 0}, TCase{"default", 150, 150, 20},
                           TCase{"inset", 30, 150, 15}, TCase{"outset", 150, 7, 3}, TCase{"solid", 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Style << " " << c.Width << "x" << c.Height);
        lone.SetBorderStyle(QString::fromLatin1(c.Style));
        // The rectangle is given as left, top, right, bottom, so with left and top at 0 the right
        // and bottom edges equal width and height.
        lone.SetBounds({0, 0, c.Width, c.Height});
        EXPECT_EQ(lone.FrameWidth(), c.Frame);
        const TVERect area = lone.GetClientArea();
        EXPECT_EQ(area.Left - lone.Left(), c.Frame);
        EXPECT_EQ(area.Width(), c.Width - 2 * c.Frame);
        EXPECT_EQ(area.Height(), c.Height - 2 * c.Frame);
    }
}

TEST_F(CorePanel, RuleOfADefaultPanelAndItsVariants)
{
    auto& panel = AddPanel(QStringLiteral("0"), 10, 20);
    // The CSS height and width are the bounds minus both borders, 150 - 2 = 148, because the
    // border is drawn outside those sizes.
    EXPECT_EQ(CSS(panel).toStdString(), ".ClPanel1\r\n{\r\n"
                                        "  background-color: #C0C0C0;\r\n"
                                        "  background-attachment: scroll;\r\n"
                                        "  background-image: none;\r\n"
                                        "  background-repeat: repeat;\r\n"
                                        "  border: 1px solid #999999;\r\n"
                                        "  font-size: 0pt;\r\n"
                                        "  position: absolute;\r\n"
                                        "  height: 148px;\r\n"
                                        "  width: 148px;\r\n"
                                        "  left: 10px;\r\n"
                                        "  top: 20px;\r\n"
                                        "  visibility: inherit;\r\n"
                                        "}");

    auto& picture = AddPicture(QStringLiteral("it's (a) pic.png"), 4, 4);
    struct TCase
    {
        std::function<void()> Change;
        QStringList Contains;
        QStringList Lacks;
    };
    // The changes accumulate: each case runs on the panel as the previous cases left it, and the
    // whole rule is checked after each one.
    const TCase cases[] = {
        {[&] { panel.SetBackTransparent(true); }, {"  background-attachment: scroll;\r\n"}, {"background-color"}},
        {[&] {
             panel.SetBorderStyle(QStringLiteral("none"));
             // Under "none" the 3px is still written, but nothing is taken from the size, so 150
             // stays.
             panel.SetBorderWidth(3);
         },
         {"  border: 3px none #999999;\r\n", "  height: 150px;\r\n", "  width: 150px;\r\n"},
         {}},
        {[&] {
             panel.SetBorderStyle(QStringLiteral("inset"));
             panel.SetWidth(200);
         },
         {"  border: 3px inset #999999;\r\n", "  height: 144px;\r\n", "  width: 194px;\r\n"},
         {}},
        // A border wider than half the panel is written as wide as it is drawn.
        {[&] {
             panel.SetBorderStyle(QStringLiteral("solid"));
             // The panel is now 4 high, so the drawn frame is 2: the declaration says 2px, the
             // height is 4 - 4 = 0 and the width is 200 - 4 = 196.
             panel.SetBounds({10, 20, 210, 24});
         },
         {"  border: 2px solid #999999;\r\n", "  height: 0px;\r\n", "  width: 196px;\r\n"},
         {}},
        {[&] {
             // The picture's file name appears percent-encoded in the url, and the keywords are
             // lowercased.
             panel.SetBackImageID(picture.ID());
             panel.SetBackImageRepeat(QStringLiteral("NO-REPEAT"));
             panel.SetBackImageAttachement(QStringLiteral("fixed"));
             panel.SetVisible(false);
         },
         {"  background-image: url(images/it%27s%20%28a%29%20pic.png);\r\n", "  background-repeat: no-repeat;\r\n",
          "  background-attachment: fixed;\r\n", "  visibility: hidden;\r\n"},
         {}},
        // Keywords typed into the inspector never leave their declaration.
        {[&] {
             // Text outside the choices falls back to repeat, solid and scroll. The Lacks list
             // makes sure none of it reaches the output as a tag or as a second rule.
             panel.SetBackImageRepeat(QStringLiteral("x;}</style><script>"));
             panel.SetBorderStyle(QStringLiteral("dashed;}"));
             panel.SetBackImageAttachement(QStringLiteral("}"));
         },
         {"  background-repeat: repeat;\r\n", "  border: 2px solid #999999;\r\n", "  background-attachment: scroll;\r\n"},
         {"<", "}\r\n."}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].Change();
        const QString css = CSS(panel);
        for (const QString& part : cases[i].Contains)
            EXPECT_TRUE(css.contains(part)) << part.toStdString() << "\n" << css.toStdString();
        for (const QString& part : cases[i].Lacks)
            EXPECT_FALSE(css.contains(part)) << part.toStdString() << "\n" << css.toStdString();
        // Exactly one opening brace means the panel alone wrote a single rule.
        EXPECT_EQ(css.count('{'), 1);
    }
}

TEST_F(CorePanel, ChildrenAreExportedInsideThePanel)
{
    auto& outer = AddPanel();
    auto& inner = AddPanel(outer.ID(), 5, 5);
    inner.SetWidth(100);
    inner.SetHeight(100);
    auto& button = m_Page.Add<TVEComponentButton>(inner.ID(), 1, 2);
    button.SetCaption(QStringLiteral("Go"));
    auto& edit = m_Page.Add<TVEComponentEdit>(outer.ID());

    // Each nesting level adds two spaces, and a child's markup sits between its parent's opening
    // and closing div.
    EXPECT_EQ(HTML(outer).toStdString(), "<div id=\"Panel1\" class=\"ClPanel1\">\r\n"
                                         "  <div id=\"Panel2\" class=\"ClPanel2\">\r\n"
                                         "    <input id=\"Button1\" class=\"ClButton1\" type=\"button\" value=\"Go\">\r\n"
                                         "  </div>\r\n"
                                         "  <input id=\"Edit1\" class=\"ClEdit1\" type=\"text\" value=\"Edit\">\r\n"
                                         "</div>");
    // Classes excluded for the whole page stay excluded inside the panel; an excluded panel writes nothing.
    const QString withoutEdits = HTML(outer, {&TVEComponentEdit::StaticClassInfo()});
    EXPECT_FALSE(withoutEdits.contains("Edit1"));
    EXPECT_TRUE(withoutEdits.contains("Button1"));
    // Excluding the panel class drops the panel and everything inside it.
    EXPECT_TRUE(HTML(outer, {&TVEComponentPanel::StaticClassInfo()}).isEmpty());

    // Rules: the children's first, then the panel's own.
    const QString css = CSS(outer);
    const qsizetype buttonRule = css.indexOf(".ClButton1");
    const qsizetype innerRule = css.indexOf(".ClPanel2");
    const qsizetype editRule = css.indexOf(".ClEdit1");
    const qsizetype outerRule = css.indexOf(".ClPanel1");
    // Rules are written depth-first, children before their parent: button, inner panel, edit, then
    // the outer panel.
    EXPECT_TRUE(buttonRule >= 0 && buttonRule < innerRule && innerRule < editRule && editRule < outerRule)
        << css.toStdString();

    // Events: attributes and functions only for events with actions, the panel's before the children's.
    AddMessage(edit, "OnBlur", QStringLiteral("edit"));
    // An edit event with an action adds nothing to the panel's tag, and the panel's events without
    // actions write no attribute.
    EXPECT_FALSE(HTML(outer).contains("onMouseOver"));
    AddMessage(outer, "OnMouseOut", QStringLiteral("out"));
    AddMessage(outer, "OnClick", QStringLiteral("click"));
    // onClick comes before onMouseOut although it was added second: attributes follow the panel's
    // event order, not the order in which actions were added.
    EXPECT_TRUE(HTML(outer).startsWith(
        "<div id=\"Panel1\" class=\"ClPanel1\" onClick=\"FnPanel1OnClick()\" onMouseOut=\"FnPanel1OnMouseOut()\">\r\n"));
    // The panel's functions come first, in the same event order, then those of its children.
    EXPECT_EQ(Script(outer).toStdString(), "function FnPanel1OnClick()\r\n{\r\n  alert(\"click\");\r\n}\r\n"
                                           "function FnPanel1OnMouseOut()\r\n{\r\n  alert(\"out\");\r\n}\r\n"
                                           "function FnEdit1OnBlur()\r\n{\r\n  alert(\"edit\");\r\n}");
}

TEST_F(CorePanel, PaintingDrawsBorderAndColourAndNothingForAMissingPicture)
{
    auto& panel = AddPanel(QStringLiteral("0"), 10, 10);
    panel.SetBorderWidth(2);
    panel.SetBorderColor(QStringLiteral("#00FF00"));
    panel.SetBackColor(QStringLiteral("#FFFF00"));
    const TVERect view{0, 0, 200, 200};
    PaintView(view);
    // With the panel at (10, 10) and a 2 pixel border, pixels 10 ... 11 on each edge are border
    // and the client area runs from 12 to 157; 160 is past the panel's last pixel at 159.
    EXPECT_EQ(At(10, 10), 0xFF00FF00u);
    EXPECT_EQ(At(11, 158), 0xFF00FF00u);
    EXPECT_EQ(At(12, 12), 0xFFFFFF00u);
    EXPECT_EQ(At(157, 157), 0xFFFFFF00u);
    EXPECT_EQ(At(160, 160), Black);

    // A transparent panel paints only its border.
    panel.SetBackTransparent(true);
    PaintView(view);
    EXPECT_EQ(At(10, 10), 0xFF00FF00u);
    EXPECT_EQ(At(80, 80), Black);

    // A picture that is missing, has no preview (a file never read) or names a Flash movie: no
    // cache and nothing drawn.
    auto flash = std::make_unique<TLibFlash>(&GlobalLibrary());
    const QString flashID = flash->ID();
    GlobalLibrary().Add(std::move(flash));
    // The cases are an ID the library does not hold, an image item whose file was never read, and
    // a Flash item. In each case the cache stays null and is not left dirty.
    for (const QString& id : {QStringLiteral("{00000000-0000-4000-8000-000000000000}"), AddPicture(QString(), 0, 0).ID(),
                              flashID}) {
        SCOPED_TRACE(id.toStdString());
        panel.SetBackImageID(id);
        PaintView(view);
        EXPECT_EQ(panel.BackgroundCache(), nullptr);
        EXPECT_FALSE(panel.CacheDirty());
        EXPECT_EQ(At(80, 80), Black);
    }
}

TEST_F(CorePanel, PictureIsTiledFromTheClientAreaAndKeepsItsPlaceWhenTheViewScrolls)
{
    auto& panel = AddPanel(QStringLiteral("0"), 100, 20);
    panel.SetWidth(200);
    panel.SetHeight(100);
    panel.SetBackTransparent(true);
    panel.SetBackImageRepeat(QStringLiteral("repeat-x"));
    panel.SetBackImageID(AddPicture(QStringLiteral("tile.png"), 40, 30).ID());

    // The client area starts at (101, 21): tiles every 40 pixels in one row 30 high.
    PaintView({0, 0, 400, 200});
    ASSERT_NE(panel.BackgroundCache(), nullptr);
    // The cache has the size of the visible part of the client area; here all of it is visible.
    EXPECT_EQ((std::pair{panel.BackgroundCache()->Width(), panel.BackgroundCache()->Height()}), (std::pair{198, 98}));
    for (int x : {101, 141, 181, 261})
        EXPECT_EQ(At(x, 21), TileCorner) << x;
    EXPECT_EQ(At(102, 22), TileBody);
    EXPECT_EQ(At(120, 50), TileBody);
    EXPECT_EQ(At(120, 51), Black) << "one row only";
    // The transparent background lets black through below the row of tiles, while the default
    // #999999 border is still drawn.
    EXPECT_EQ(At(100, 20), 0xFF999999u) << "the border stays";

    // The view scrolled so that 50 pixels of the panel are cut off at the left and 5 at the top:
    // the cache follows without any dispatcher, and the tiles keep their place in the document.
    PaintView({150, 26, 550, 226});
    ASSERT_NE(panel.BackgroundCache(), nullptr);
    EXPECT_EQ((std::pair{panel.BackgroundCache()->Width(), panel.BackgroundCache()->Height()}), (std::pair{149, 93}));
    EXPECT_EQ(At(181 - 150, 30 - 26), TileBody);
    EXPECT_EQ(At(181 - 150, 47 - 26), TileBody);
    EXPECT_EQ(At(181 - 150, 51 - 26), Black);
    // Corner rows are cut off; the column of each tile start shows the body below its corner.
    EXPECT_EQ(At(221 - 150, 0), TileBody);
    EXPECT_EQ(At(0, 0), TileBody);
    EXPECT_EQ(At(0, 25), Black);

    // Repeat both ways fills the client area; no-repeat draws one picture.
    PaintView({0, 0, 400, 200});
    panel.SetBackImageRepeat(QStringLiteral("repeat"));
    PaintView({0, 0, 400, 200});
    // Rows of tiles start every 30 from 21 (21, 51, 81), so (141, 81) is a tile corner.
    EXPECT_EQ(At(141, 81), TileCorner);
    EXPECT_EQ(At(290, 110), TileBody);
    panel.SetBackImageRepeat(QStringLiteral("no-repeat"));
    PaintView({0, 0, 400, 200});
    EXPECT_EQ(At(101, 21), TileCorner);
    EXPECT_EQ(At(141, 21), Black);

    // A panel outside the painted area lets its cache go; removing the picture frees it too.
    panel.SetBackImageRepeat(QStringLiteral("repeat"));
    // Painting a view far from the panel releases its cache; the next paint that covers the panel
    // builds it again.
    panel.Paint(m_Buffer, {1000, 1000, 1400, 1200}, -900, -980);
    EXPECT_EQ(panel.BackgroundCache(), nullptr);
    PaintView({0, 0, 400, 200});
    ASSERT_NE(panel.BackgroundCache(), nullptr);
    panel.SetBackImageID(QString());
    PaintView({0, 0, 400, 200});
    EXPECT_EQ(panel.BackgroundCache(), nullptr);
}

TEST_F(CorePanel, CacheIsRenewedWhenSomethingItShowsChanged)
{
    auto& panel = AddPanel();
    auto& other = AddPanel(QStringLiteral("0"), 200, 0);
    panel.SetBackImageID(AddPicture(QStringLiteral("first.png"), 8, 8).ID());
    const TLibImage& picture = AddPicture(QStringLiteral("tile.png"), 8, 8);
    struct TCase
    {
        const char* What;
        std::function<void()> Change;
        bool Dirty;
    };
    // Before each change the panel is repainted so the cache starts clean. Only the listed change
    // then decides the dirty flag.
    const TCase cases[] = {
        {"another picture", [&] { panel.SetBackImageID(picture.ID()); }, true},
        {"same picture", [&] { panel.SetBackImageID(picture.ID()); }, false},
        {"colour, even the same", [&] { panel.SetBackColor(panel.BackColor()); }, true},
        {"border colour", [&] { panel.SetBorderColor(QStringLiteral("#123456")); }, false},
        {"repeat", [&] { panel.SetBackImageRepeat(QStringLiteral("repeat-y")); }, true},
        {"same repeat", [&] { panel.SetBackImageRepeat(QStringLiteral("repeat-y")); }, false},
        {"attachment", [&] { panel.SetBackImageAttachement(QStringLiteral("fixed")); }, true},
        {"transparency", [&] { panel.SetBackTransparent(true); }, true},
        {"border width", [&] { panel.SetBorderWidth(3); }, true},
        {"border style", [&] { panel.SetBorderStyle(QStringLiteral("inset")); }, true},
        {"width", [&] { panel.SetWidth(120); }, true},
        {"same height", [&] { panel.SetHeight(panel.Height()); }, false},
        {"bounds", [&] { panel.SetBounds({5, 5, 100, 100}); }, true},
        {"this panel moved", [&] { Disp_CompPositionUpdated().Fire(&panel); }, true},
        {"another panel moved", [&] { Disp_CompPositionUpdated().Fire(&other); }, false},
        {"view changed", [&] { Disp_VEViewRectChanged().Fire(QRect(0, 0, 10, 10)); }, true},
        {"library changed", [&] { Disp_LibListUpdated().Fire(nullptr); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        PaintView({0, 0, 300, 300});
        EXPECT_FALSE(panel.CacheDirty());
        c.Change();
        EXPECT_EQ(panel.CacheDirty(), c.Dirty);
    }
    PaintView({0, 0, 300, 300});
    EXPECT_NE(panel.BackgroundCache(), nullptr);
}

TEST_F(CorePanel, OnlyAPanelThatLookedForItsPictureListensAndAPictureArrivingLaterIsShown)
{
    // The listener count is taken before any panel exists, so later changes count only the panels
    // added here.
    const int listening = Disp_LibListUpdated().Count();
    auto& panel = AddPanel();
    for (int i = 0; i < 3; ++i)
        AddPanel(QStringLiteral("0"), 200, 40 * i);
    PaintView({0, 0, 300, 300});
    // None of the four panels has a picture, so painting subscribes none of them to library
    // updates.
    EXPECT_EQ(Disp_LibListUpdated().Count(), listening) << "panels without a picture have no cache to renew";

    // A picture the library does not hold yet: nothing to tile, but the panel now listens.
    const QString id = QStringLiteral("{0000000A-0000-4000-8000-000000000000}");
    panel.SetBackImageID(id);
    PaintView({0, 0, 300, 300});
    EXPECT_EQ(panel.BackgroundCache(), nullptr);
    // The panel subscribes when a paint first looks for its picture, even though the lookup finds
    // nothing.
    EXPECT_EQ(Disp_LibListUpdated().Count(), listening + 1);
    PaintView({0, 0, 300, 300});
    // A second paint must not subscribe it again.
    EXPECT_EQ(Disp_LibListUpdated().Count(), listening + 1) << "once";

    // It arrives: the library's announcement renews the panel, which then shows it.
    AddPicture(QStringLiteral("late.png"), 8, 8).SetID(id);
    Disp_LibListUpdated().Fire(nullptr);
    EXPECT_TRUE(panel.CacheDirty());
    PaintView({0, 0, 300, 300});
    ASSERT_NE(panel.BackgroundCache(), nullptr);
    const TVERect area = panel.GetClientArea();
    EXPECT_EQ(At(int(area.Left), int(area.Top)), TileCorner);
}

TEST_F(CorePanel, RowsActionsEventsAndClass)
{
    // A panel made without a document is enough to read its inspector rows, actions and events.
    TVEComponentPanel panel(nullptr);
    TVLItemDescriptionList rows;
    panel.FillItemDescriptions(rows);
    QStringList names;
    for (int i = 0; i < rows.Count(); ++i) {
        names << rows.GetItem(i).PropertyName();
        // Every row after Name must allow editing several components at once; Name itself is not
        // checked.
        if (i > 0) {
            EXPECT_TRUE(rows.GetItem(i).MultiSelect()) << i;
        }
    }
    EXPECT_EQ(names, (QStringList{"Name", "Height", "Left", "Top", "Width", "Visibility", "BackImageID",
                                  "BackImageAttachement", "BackImageRepeat", "BackColor", "BackTransparent",
                                  "BorderColor", "BorderStyle", "BorderWidth"}));
    EXPECT_EQ(panel.MainPropertyName(), "BackImageID");
    // Rows are read by position, so these indices follow the row order checked just above: 6 is
    // BackImageID, 7 the attachment, 8 the repeat mode, 9 the colour and 10 the transparency.
    const TVLItemDescription& image = rows.GetItem(6);
    EXPECT_EQ(image.Category() + "/" + image.Caption(), "Background/Image");
    EXPECT_EQ(image.EditorKind(), TVLItemEditorKind::LibraryImage);
    EXPECT_NE(dynamic_cast<const TVLImageLocItemDescription*>(&image), nullptr);
    const auto& attach = dynamic_cast<const TVLBinaryItemDescription&>(rows.GetItem(7));
    EXPECT_EQ(attach.Caption(), "Attach Mode");
    EXPECT_EQ(attach.FalseText() + "/" + attach.TrueText(), "fixed/scroll");
    EXPECT_TRUE(attach.UsePictures());
    // The attachment row shows pictures, and its false value fixed is matched to the BTNFIXED
    // picture.
    EXPECT_EQ(attach.FalsePicture(), ValuePictures().Find(u"BTNFIXED"));
    EXPECT_EQ(rows.GetItem(8).EditorKind(), TVLItemEditorKind::RepeatMode);
    EXPECT_EQ(rows.GetItem(9).EditorKind(), TVLItemEditorKind::Color);
    const auto& transparency = dynamic_cast<const TVLBinaryItemDescription&>(rows.GetItem(10));
    EXPECT_EQ(transparency.Caption(), "Transparency");
    EXPECT_EQ(transparency.FalseText() + "/" + transparency.TrueText(), "False/True");
    EXPECT_FALSE(transparency.UsePictures());

    QStringList kinds;
    for (const TRecActionClass& entry : panel.AllowedActions())
        kinds << entry.Name;
    EXPECT_EQ(kinds, (QStringList{"BackColor", "BackImage", "Border", "Position", "Visibility"}));
    EXPECT_EQ(panel.GetEventNames(), (QStringList{"OnClick", "OnDblClick", "OnMouseOver", "OnMouseOut"}));
    EXPECT_EQ(panel.Events().FindEvent("OnDblClick")->Description(), EventDescription("OnDblClick"));
    EXPECT_EQ(ComponentClassFromName("TVEComponentPanel"), &TVEComponentPanel::StaticClassInfo());
    // The kind can be found both by its class name and by the short type name "Panel".
    EXPECT_EQ(ComponentClassFromTypeName("Panel"), &TVEComponentPanel::StaticClassInfo());
}

TEST_F(CorePanel, AssignCopiesEveryOwnPropertyAndTheChildren)
{
    auto& panel = AddPanel();
    m_Page.Add<TVEComponentButton>(panel.ID(), 3, 4);
    panel.SetBackColor(QStringLiteral("#010203"));
    panel.SetBackTransparent(true);
    panel.SetBackImageAttachement(QStringLiteral("fixed"));
    panel.SetBackImageID(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    panel.SetBackImageRepeat(QStringLiteral("repeat-x"));
    panel.SetBorderColor(QStringLiteral("#0A0B0C"));
    panel.SetBorderStyle(QStringLiteral("outset"));
    panel.SetBorderWidth(6);

    // The copy belongs to the same document but is not added to the page.
    TVEComponentPanel copy(&m_Page.Editor().Document());
    copy.Assign(panel);
    EXPECT_EQ(copy.BackColor(), "#010203");
    EXPECT_TRUE(copy.BackTransparent());
    EXPECT_EQ(copy.BackImageAttachement(), "fixed");
    EXPECT_EQ(copy.BackImageID(), panel.BackImageID());
    EXPECT_EQ(copy.BackImageRepeat(), "repeat-x");
    EXPECT_EQ(copy.BorderColor(), "#0A0B0C");
    EXPECT_EQ(copy.BorderStyle(), "outset");
    EXPECT_EQ(copy.BorderWidth(), 6);
    // Assign leaves the copy's cache dirty, so its first paint builds the background from the
    // copied properties.
    EXPECT_TRUE(copy.CacheDirty());
    ASSERT_EQ(copy.Children().Count(), 1);
    // The children are copied with their names, and the copy also takes the panel's own name,
    // Panel1.
    EXPECT_EQ(copy.Children()[0]->Name(), "Button1");
    EXPECT_EQ(copy.Name(), "Panel1");
}
