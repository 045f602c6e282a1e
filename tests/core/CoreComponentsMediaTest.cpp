// Tests of the picture, Flash and inline-frame kinds: attributes, sizes, export, roll-over, painting.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsMedia.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
// Program services over a temporary folder (the global library lives there), the media kinds
// registered, and a page editor.
class CoreMediaKinds : public testing::Test
{
protected:
    // The members are built in declaration order, so m_Temp exists and has its path before the
    // services are given it for all three places, and the services exist before the page editor.
    CoreMediaKinds()
        : m_Services(std::make_unique<TCoreServices>(TRunFolderPlaces{m_Temp.path(), m_Temp.path(), m_Temp.path()})),
          m_Page(std::make_unique<TTestPageEditor>())
    {
        // The media kinds are registered before any test adds a flash, frame or image component.
        RegisterMediaKinds();
        // Every picture and plain file the tests write goes into this subfolder of the temporary
        // folder.
        QDir().mkpath(m_Temp.filePath(QStringLiteral("source")));
    }
    // The page goes before the services, and both before m_Temp removes its folder; the resets
    // state this order in code.
    ~CoreMediaKinds() override
    {
        m_Page.reset();
        m_Services.reset();
    }

    TTestPageEditor& Page() { return *m_Page; }

    // A picture file of Width x Height whose four quadrants are red, green, blue and white.
    QString PictureFile(const QString& name, int width, int height)
    {
        // With 32-bit RGB each pixel takes one colour. Rows above height/2 are red on the left and
        // green on the right; the rows below are blue and white. A 2 by 2 picture therefore has
        // one pixel per colour, and a 300 by 200 one splits at x 150 and y 100.
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, y < height / 2 ? (x < width / 2 ? 0xFFFF0000 : 0xFF00FF00)
                                                    : (x < width / 2 ? 0xFF0000FF : 0xFFFFFFFF));
        const QString path = m_Temp.filePath(QStringLiteral("source/") + name);
        // A failed save is recorded as a test failure, but the path is still returned.
        EXPECT_TRUE(image.save(path, "PNG")) << name.toStdString();
        return path;
    }

    QString PlainFile(const QString& name, const QByteArray& data)
    {
        const QString path = m_Temp.filePath(QStringLiteral("source/") + name);
        // The QFile closes at the end of this function, so the data is on disk before the caller
        // uses the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // A library item read from a file (taking its name); its ID.
    template <typename T>
    QString AddItem(const QString& path)
    {
        // The item belongs to the global library under the temporary folder, and stays owned here
        // until it is moved into it.
        auto item = std::make_unique<T>(&GlobalLibrary());
        try {
            // A file that is not a picture throws EVLLibraryError; the item is still added, so the
            // tests can use an unreadable picture by its ID.
            item->LoadFromFile(path, true);
        } catch (const EVLLibraryError&) {
            // An unreadable picture stays usable without preview.
        }
        // The library takes ownership and returns the added item, whose ID is all the tests keep.
        return GlobalLibrary().Add(std::move(item))->ID();
    }

    template <typename T>
    QString AddURLItem(const QString& url)
    {
        auto item = std::make_unique<T>(&GlobalLibrary());
        // The item reads no file; it has the name "remote" and is marked to be used by its
        // address.
        item->SetNamePartial(QStringLiteral("remote"));
        item->SetLoadFromURL(true);
        item->SetURL(url);
        return GlobalLibrary().Add(std::move(item))->ID();
    }

    static QString CSS(TCoreComponentBase& component)
    {
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }
    static QString HTML(TCoreComponentBase& component)
    {
        // Same settings as the other helpers: empty prefix, two-space indent, empty component list
        // and no excluded kinds.
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        component.WriteHTML(html, QString(), TVEComponentList(false), {});
        return html.Text();
    }
    static QString Script(TCoreComponentBase& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }
    static TVLRequiredFunctions Required(const TCoreComponentBase& component)
    {
        TVLRequiredFunctions functions;
        component.AddRequiredFunctions(functions, TVEComponentList(false));
        return functions;
    }
    void AddMessage(TCoreComponentBase& component, const char* event, const QString& message)
    {
        auto* action = Page().Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        // Looks the event up by name; a kind without that event fails the assertion, which leaves
        // only this helper.
        TVLEvent* target = component.Events().FindEvent(QString::fromLatin1(event));
        ASSERT_NE(target, nullptr) << event;
        // Appended at the end of the event's actions, so calls keep their order.
        target->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), target->ActionList().Count());
    }

    // The saved page's element of that class name.
    static TVLXMLElement StoredElement(TVLXMLDocument& doc, const char* className)
    {
        // Goes from the saved root through the page and its component list to the first element
        // with that class name.
        return TVLXMLReader::FindElement(
            TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                      QStringLiteral("ComponentList")),
            QString::fromLatin1(className));
    }

    QTemporaryDir m_Temp;
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TTestPageEditor> m_Page;
};

// The attribute names of the first element of that name in a saved page, in order.
QStringList StoredAttributes(const QByteArray& saved, const char* element)
{
    // Matches the first opening tag of that element; the word boundary stops the name from
    // matching a longer tag name that starts with it. The group captures everything up to the
    // tag's end.
    const QRegularExpression tag(QLatin1Char('<') + QString::fromLatin1(element) + QStringLiteral("\\b([^>]*)>"));
    const QRegularExpressionMatch match = tag.match(QString::fromUtf8(saved));
    EXPECT_TRUE(match.hasMatch()) << element;
    QStringList names;
    // Each name directly followed by =" is one attribute, collected in the order written.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\w+)=\"")).globalMatch(match.captured(1));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// The attributes every media kind stores first, in this order; each kind's own ones follow.
const QStringList CommonAttributes{"ID", "Name", "Width", "Height", "Left", "Top", "ZOrder", "Visibility"};
} // namespace

TEST_F(CoreMediaKinds, NewKindsHaveTheirDefaultsAndReadBackWhatTheyStored)
{
    // All three are placed in the parent "0" at left 5 and top 7, and take their default size of
    // 150 by 150.
    auto& flash = Page().Add<TVEComponentFlash>(QStringLiteral("0"), 5, 7);
    auto& frame = Page().Add<TVEComponentIFrame>(QStringLiteral("0"), 5, 7);
    auto& image = Page().Add<TVEComponentImage>(QStringLiteral("0"), 5, 7);
    EXPECT_EQ(flash.Name(), "Flash1");
    EXPECT_EQ(frame.Name(), "iFrame1");
    EXPECT_EQ(image.Name(), "Image1");
    for (TCoreComponentBase* c : std::initializer_list<TCoreComponentBase*>{&flash, &frame, &image})
        EXPECT_EQ((std::pair{c->Width(), c->Height()}), (std::pair{150, 150})) << c->Name().toStdString();

    {
        TVLXMLDocument doc;
        Page().Save(doc);
        struct TCase
        {
            const char* Element;
            QStringList Own;
            std::vector<std::pair<const char*, const char*>> Values;
        };
        // Each kind's own stored attributes and their default values: the flash stores its back
        // colour and quality, the frame and the image their border, the image with a 2-pixel
        // default width where the frame has 1.
        const TCase cases[] = {
            {"TVEComponentFlash", {"BackColor", "Quality"}, {{"BackColor", "#DDDDDD"}, {"Quality", "high"}}},
            {"TVEComponentIFrame",
             {"BorderColor", "BorderStyle", "BorderWidth"},
             {{"BorderColor", "#999999"}, {"BorderStyle", "none"}, {"BorderWidth", "1"}}},
            {"TVEComponentImage",
             {"BorderColor", "BorderStyle", "BorderWidth"},
             {{"BorderColor", "#999999"}, {"BorderStyle", "none"}, {"BorderWidth", "2"}}},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Element);
            const TVLXMLElement e = StoredElement(doc, c.Element);
            ASSERT_TRUE(e);
            // Empty IDs and locations are not written.
            EXPECT_EQ(StoredAttributes(Page().SaveBytes(), c.Element), CommonAttributes + c.Own);
            for (const auto& [name, value] : c.Values)
                EXPECT_EQ(e.Attribute(QString::fromLatin1(name)), value) << name;
        }
    }

    const QString hostile = QStringLiteral("a\"b'<c>&d</iframe></script>\r\nline");
    flash.SetBackColor("#12ab34");
    // The fields are set directly here, without the property setters.
    flash.m_Quality = "low";
    // The three bytes are only file content for the library item; the name gives the local address
    // below.
    const QString movieID = AddItem<TLibFlash>(PlainFile("intro.swf", "FWS"));
    const QString pictureID = AddItem<TLibImage>(PictureFile("big.png", 300, 200));
    const QString overID = AddItem<TLibImage>(PictureFile("over.png", 4, 4));
    flash.m_FlashID = movieID;
    frame.m_Location = hostile;
    frame.m_BorderStyle = "outset";
    frame.m_BorderWidth = 7;
    frame.SetBorderColor("#00ff00");
    // From left 10, top 20 to right 60, bottom 70, so 50 by 50, which must survive the reading
    // whatever the picture's size.
    image.SetBounds({10, 20, 60, 70});
    image.m_PicID = pictureID;
    image.m_PicOverID = overID;
    image.m_BorderStyle = "solid";
    image.SetVisible(false);
    AddMessage(image, "OnDblClick", QStringLiteral("twice"));

    // Reading replaces the components: only their copies are looked at after it.
    const QByteArray saved = Page().SaveBytes();
    Page().LoadBytes(saved);
    EXPECT_EQ(Page().SaveBytes(), saved);

    auto* f = dynamic_cast<TVEComponentFlash*>(Page().Page().FindByName("Flash1"));
    auto* r = dynamic_cast<TVEComponentIFrame*>(Page().Page().FindByName("iFrame1"));
    auto* i = dynamic_cast<TVEComponentImage*>(Page().Page().FindByName("Image1"));
    ASSERT_TRUE(f && r && i);
    // The back colour is read back in upper case.
    EXPECT_EQ(f->BackColor(), "#12AB34");
    EXPECT_EQ(f->m_Quality, "low");
    EXPECT_EQ(f->m_FlashID, movieID);
    // The hostile location, with its quotes, markup and line break, is read back unchanged.
    EXPECT_EQ(r->m_Location, hostile);
    EXPECT_EQ(r->m_BorderStyle, "outset");
    EXPECT_EQ(r->m_BorderWidth, 7);
    EXPECT_EQ(r->BorderColor(), "#00FF00");
    // Reading never takes the picture's size.
    EXPECT_EQ(i->m_PicID, pictureID);
    EXPECT_EQ(i->m_PicOverID, overID);
    // The picture is 300 by 200, but the image keeps the 50 by 50 it had when saved.
    EXPECT_EQ((std::pair{i->Width(), i->Height()}), (std::pair{50, 50}));
    EXPECT_EQ(i->m_BorderStyle, "solid");
    // The hidden state is stored and read back.
    EXPECT_FALSE(i->Visible());
    // The double-click action is stored with the image and found again after reading.
    EXPECT_EQ(i->GetEventActionCount("OnDblClick", QString()), 1);
}

TEST_F(CoreMediaKinds, StoredKeywordsAndWidthsAreReadWithinTheirChoices)
{
    // One component of each kind with its defaults; their saved document is edited below before
    // each load.
    Page().Add<TVEComponentFlash>();
    Page().Add<TVEComponentIFrame>();
    Page().Add<TVEComponentImage>();
    TVLXMLDocument doc;
    Page().Save(doc);
    struct TCase
    {
        const char* Style;
        const char* Quality;
        const char* Width;
        const char* ReadStyle;
        const char* ReadQuality;
        int ReadWidth;
    };
    // Upper-case keywords are read in lower case. An unknown border style becomes "none", an
    // unknown quality "high". Widths are clamped to 0 to 255, so 99999 reads as 255 and -4 as 0.
    for (const TCase& c : {TCase{"SOLID", "LOW", "12", "solid", "low", 12},
                           TCase{"dotted;}</style>", "medium\"", "99999", "none", "high", 255},
                           TCase{"Default", "high", "-4", "default", "high", 0}}) {
        SCOPED_TRACE(c.Style);
        // The frame and the image get the same edited border, and both must read it the same way.
        for (const char* kind : {"TVEComponentIFrame", "TVEComponentImage"}) {
            TVLXMLElement e = StoredElement(doc, kind);
            e.SetAttribute("BorderStyle", c.Style);
            e.SetAttribute("BorderWidth", c.Width);
        }
        StoredElement(doc, "TVEComponentFlash").SetAttribute("Quality", c.Quality);
        // Loading replaces the components, so each case looks them up again by name; the same
        // document is edited again for the next case.
        Page().Load(doc);
        auto* f = dynamic_cast<TVEComponentFlash*>(Page().Page().FindByName("Flash1"));
        auto* r = dynamic_cast<TVEComponentIFrame*>(Page().Page().FindByName("iFrame1"));
        auto* i = dynamic_cast<TVEComponentImage*>(Page().Page().FindByName("Image1"));
        ASSERT_TRUE(f && r && i);
        EXPECT_EQ(f->m_Quality, c.ReadQuality);
        EXPECT_EQ(r->m_BorderStyle, c.ReadStyle);
        EXPECT_EQ(i->m_BorderStyle, c.ReadStyle);
        EXPECT_EQ(r->m_BorderWidth, c.ReadWidth);
        EXPECT_EQ(i->m_BorderWidth, c.ReadWidth);
    }
}

TEST_F(CoreMediaKinds, ChoosingAPictureTakesItsSizeOnlyFromAReadableLocalFile)
{
    // A 200 by 120 local picture is the only item whose size can be taken; the others leave the
    // image at 80 by 60.
    const QString local = AddItem<TLibImage>(PictureFile("photo.png", 200, 120));
    const QString remote = AddURLItem<TLibImage>(QStringLiteral("http://example.com/big.png"));
    const QString unreadable = AddItem<TLibImage>(PlainFile("broken.png", "not a picture"));
    const QString movie = AddItem<TLibFlash>(PlainFile("movie.swf", "FWS"));
    struct TCase
    {
        const char* What;
        QString ID;
        int Width;
        int Height;
    };
    const TCase cases[] = {
        {"local picture", local, 200, 120},
        {"picture used by its address", remote, 80, 60},
        {"unreadable picture", unreadable, 80, 60},
        {"a movie is no picture", movie, 80, 60},
        {"unknown ID", QStringLiteral("{00000000-0000-4000-8000-000000000000}"), 80, 60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto& image = Page().Add<TVEComponentImage>();
        image.SetWidth(80);
        image.SetHeight(60);
        // Set through the PicID property, which is where the picture's size is taken, not by
        // writing the field directly.
        image.ClassType().FindProperty(QStringLiteral("PicID"))->SetValue(image, c.ID);
        // The ID is stored in every case, also when it names no picture or an unknown item.
        EXPECT_EQ(image.m_PicID, c.ID);
        EXPECT_EQ((std::pair{image.Width(), image.Height()}), (std::pair{c.Width, c.Height}));
    }

    // The same ID again changes nothing; a copy takes the source's size, not the picture's.
    auto& image = Page().Add<TVEComponentImage>();
    image.SetPicID(local);
    image.SetWidth(10);
    // Setting the same ID again does not take the picture's size anew, so the width of 10 remains.
    image.SetPicID(local);
    EXPECT_EQ(image.Width(), 10);
    TVEComponentImage copy(&Page().Editor().Document());
    // The copy takes the source's 10 by 120, the height having come from the picture when the ID
    // was first set.
    copy.Assign(image);
    EXPECT_EQ(copy.m_PicID, local);
    EXPECT_EQ((std::pair{copy.Width(), copy.Height()}), (std::pair{10, 120}));
}

TEST_F(CoreMediaKinds, RulesPlaceTheElementsWithTheSizeInsideADrawnBorder)
{
    auto& image = Page().Add<TVEComponentImage>(QStringLiteral("0"), 10, 20);
    // The image writes its border even with the style "none", with the default width of 2 and the
    // full 150 by 150.
    EXPECT_EQ(CSS(image).toStdString(), ".ClImage1\r\n{\r\n"
                                        "  border: 2px none #999999;\r\n"
                                        "  position: absolute;\r\n"
                                        "  height: 150px;\r\n"
                                        "  width: 150px;\r\n"
                                        "  left: 10px;\r\n"
                                        "  top: 20px;\r\n"
                                        "  visibility: inherit;\r\n"
                                        "}");
    auto& flash = Page().Add<TVEComponentFlash>(QStringLiteral("0"), 5, 6);
    flash.SetHeight(40);
    flash.SetVisible(false);
    // The flash rule has no border line, and a hidden component is written as "visibility:
    // hidden".
    EXPECT_EQ(CSS(flash).toStdString(), ".ClFlash1\r\n{\r\n"
                                        "  position: absolute;\r\n"
                                        "  height: 40px;\r\n"
                                        "  width: 150px;\r\n"
                                        "  left: 5px;\r\n"
                                        "  top: 6px;\r\n"
                                        "  visibility: hidden;\r\n"
                                        "}");

    auto& frame = Page().Add<TVEComponentIFrame>();
    // Both the image and the frame are 150 by 100, so the sizes below show the border subtracted.
    image.SetWidth(150);
    image.SetHeight(100);
    frame.SetWidth(150);
    frame.SetHeight(100);
    struct TCase
    {
        const char* Style;
        int BorderWidth;
        const char* Border;
        const char* Height;
        const char* Width;
    };
    // A drawn border takes twice its width from each side: solid 3 gives 100 less 6, so 94, by 150
    // less 6, so 144; inset 1 gives 98 by 148. "none", "default" and an unknown style are written
    // as "none" and keep the full size. A border of 80 would leave 100 less 160, so the size is
    // written as 0.
    const TCase cases[] = {
        {"solid", 3, "3px solid #999999", "94px", "144px"},
        {"inset", 1, "1px inset #999999", "98px", "148px"},
        {"none", 3, "3px none #999999", "100px", "150px"},
        // "default" has no CSS meaning here and draws no border on the design surface.
        {"default", 3, "3px none #999999", "100px", "150px"},
        {"dotted;}</style>", 3, "3px none #999999", "100px", "150px"},
        // A border wider than the element leaves no room rather than a negative size.
        {"outset", 80, "80px outset #999999", "0px", "0px"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Style);
        for (TCoreComponentBase* component : std::initializer_list<TCoreComponentBase*>{&image, &frame}) {
            // Set through the properties, so style and width pass the same checks as in the
            // editor.
            component->ClassType().FindProperty(QStringLiteral("BorderStyle"))->SetValue(*component, c.Style);
            component->ClassType().FindProperty(QStringLiteral("BorderWidth"))->SetValue(*component, c.BorderWidth);
            const QString css = CSS(*component);
            EXPECT_TRUE(css.contains(QStringLiteral("  border: ") + c.Border + ";\r\n")) << css.toStdString();
            EXPECT_TRUE(css.contains(QStringLiteral("  height: ") + c.Height + ";\r\n  width: " + c.Width + ";\r\n"))
                << css.toStdString();
            // No part of the hostile style reaches the rule.
            EXPECT_FALSE(css.contains('<'));
        }
    }
}

TEST_F(CoreMediaKinds, ElementsReferToLibraryItemsByTheirEscapedAddresses)
{
    auto& image = Page().Add<TVEComponentImage>();
    // Without a picture the image has no src attribute.
    EXPECT_EQ(HTML(image).toStdString(), "<img id=\"Image1\" class=\"ClImage1\">");
    auto& flash = Page().Add<TVEComponentFlash>();
    // Without a movie the object has no data attribute and the movie parameter has no value; the
    // width and height attributes repeat the size.
    EXPECT_EQ(HTML(flash).toStdString(),
              "<object id=\"Flash1\" class=\"ClFlash1\" type=\"application/x-shockwave-flash\" width=\"150px\" "
              "height=\"150px\">\r\n"
              "  <param name=\"movie\">\r\n"
              "  <param name=\"bgcolor\" value=\"#DDDDDD\">\r\n"
              "  <param name=\"quality\" value=\"high\">\r\n"
              "</object>");

    flash.m_FlashID = AddItem<TLibFlash>(PlainFile("intro.swf", "FWS"));
    // A quality outside the choices, with quotes and markup, is written as "high".
    flash.m_Quality = "LOW\"><script>";
    // The local movie is addressed under "flash/" by its file name.
    EXPECT_EQ(HTML(flash).toStdString(),
              "<object id=\"Flash1\" class=\"ClFlash1\" data=\"flash/intro.swf\" type=\"application/x-shockwave-flash\" "
              "width=\"150px\" height=\"150px\">\r\n"
              "  <param name=\"movie\" value=\"flash/intro.swf\">\r\n"
              "  <param name=\"bgcolor\" value=\"#DDDDDD\">\r\n"
              "  <param name=\"quality\" value=\"high\">\r\n"
              "</object>");

    // File names and addresses with quotes, markup and query characters stay inside their attribute.
    struct TCase
    {
        const char* What;
        bool Movie;
        QString ID;
        const char* Address; // as written in the attribute; empty: no attribute
    };
    // Local file names are percent-encoded, with the ampersand and angle brackets as entities.
    // Addresses keep their query marks and equals signs, but their ampersands become "&amp;" and
    // their spaces and quotes are percent-encoded. IDs of items not in the library, or of a movie
    // used as a picture, give no attribute at all.
    const TCase cases[] = {
        {"local picture", false, AddItem<TLibImage>(PictureFile("it's \"my\" <pic>&(1)#?.png", 2, 2)),
         "images/it%27s%20%22my%22%20&lt;pic&gt;&amp;%281%29%23%3F.png"},
        {"picture used by its address", false,
         AddURLItem<TLibImage>(QStringLiteral("http://example.com/a b.png?x=1&y=\"2\"")),
         "http://example.com/a%20b.png?x=1&amp;y=%222%22"},
        {"local movie", true, AddItem<TLibFlash>(PlainFile("a\"b'c.swf", "FWS")), "flash/a%22b%27c.swf"},
        {"movie used by its address", true,
         AddURLItem<TLibFlash>(QStringLiteral("http://example.com/m.swf?a=1&b=2")),
         "http://example.com/m.swf?a=1&amp;b=2"},
        {"deleted picture", false, QStringLiteral("{00000000-0000-4000-8000-000000000000}"), ""},
        {"deleted movie", true, QStringLiteral("{00000000-0000-4000-8000-000000000000}"), ""},
        {"a movie is no picture", false, flash.m_FlashID, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        image.m_PicID = c.ID;
        flash.m_FlashID = c.ID;
        const QString html = c.Movie ? HTML(flash) : HTML(image);
        const QString attribute = c.Movie ? QStringLiteral(" data=\"") : QStringLiteral(" src=\"");
        const QString movieParam = QStringLiteral("<param name=\"movie\"");
        // An empty address marks the cases where the attribute must be absent; a movie still
        // writes its movie parameter, without a value.
        if (*c.Address == 0) {
            EXPECT_FALSE(html.contains(attribute)) << html.toStdString();
            if (c.Movie) {
                EXPECT_TRUE(html.contains(movieParam + ">")) << html.toStdString();
            }
            continue;
        }
        EXPECT_TRUE(html.contains(attribute + c.Address + '"')) << html.toStdString();
        if (c.Movie) {
            EXPECT_TRUE(html.contains(movieParam + QStringLiteral(" value=\"") + c.Address + "\">")) << html.toStdString();
        }
        // Every quote in the element delimits an attribute.
        for (const QString& line : html.split(QStringLiteral("\r\n")))
            EXPECT_EQ(line.count('"') % 2, 0) << line.toStdString();
        // The image is one tag; the object is its own opening tag, three parameters and its
        // closing tag, so five.
        EXPECT_EQ(html.count('<'), c.Movie ? 5 : 1);
    }

    auto& frame = Page().Add<TVEComponentIFrame>();
    // A frame without location has no src; it always writes frameborder "0" and scrolling "auto".
    EXPECT_EQ(HTML(frame).toStdString(),
              "<iframe id=\"iFrame1\" class=\"CliFrame1\" frameborder=\"0\" scrolling=\"auto\"></iframe>");
    // The location is trimmed and its ampersand, quotes and angle brackets are written as
    // entities.
    frame.m_Location = QStringLiteral(" page.html?a=1&b=\"2\"<x> ");
    EXPECT_EQ(HTML(frame).toStdString(),
              "<iframe id=\"iFrame1\" class=\"CliFrame1\" src=\"page.html?a=1&amp;b=&quot;2&quot;&lt;x&gt;\" "
              "frameborder=\"0\" scrolling=\"auto\"></iframe>");

    // Excluded kinds write nothing.
    for (TCoreComponentBase* c : std::initializer_list<TCoreComponentBase*>{&image, &flash, &frame}) {
        TScriptGenerator html(QString(), QString(), TScriptMode::smHTML);
        // The component's own kind is in the set of excluded kinds.
        c->WriteHTML(html, QString(), TVEComponentList(false), {&c->ClassType()});
        EXPECT_TRUE(html.Text().isEmpty()) << c->Name().toStdString();
    }
}

TEST_F(CoreMediaKinds, RollOverSwapsThePicturesAroundTheEventsActions)
{
    const QString photo = AddItem<TLibImage>(PictureFile("photo.png", 2, 2));
    const QString over = AddURLItem<TLibImage>(QStringLiteral("http://example.com/</script>\"'.png"));
    auto& image = Page().Add<TVEComponentImage>();
    image.m_PicID = photo;
    // A picture without a roll-over and with no actions writes no script and needs no helper.
    EXPECT_TRUE(Script(image).isEmpty());
    EXPECT_FALSE(Required(image).Contains(rfGetObject));

    image.m_PicOverID = over;
    // With a roll-over picture the image gets mouse-over and mouse-out attributes that call its
    // functions.
    EXPECT_EQ(HTML(image).toStdString(),
              "<img id=\"Image1\" class=\"ClImage1\" src=\"images/photo.png\" onMouseOver=\"FnImage1OnMouseOver()\" "
              "onMouseOut=\"FnImage1OnMouseOut()\">");
    // Mouse-over sets the roll-over address, with its angle brackets and quotes percent-encoded so
    // the string and the script block stay closed; mouse-out puts back the image's own picture.
    EXPECT_EQ(Script(image).toStdString(),
              "function FnImage1OnMouseOver()\r\n{\r\n"
              "  getObject(\"Image1\").src = \"http://example.com/%3C/script%3E%22%27.png\";\r\n}\r\n"
              "function FnImage1OnMouseOut()\r\n{\r\n"
              "  getObject(\"Image1\").src = \"images/photo.png\"\r\n}");
    // The swap uses getObject, and that is the only helper needed.
    EXPECT_EQ(Required(image), TVLRequiredFunctions{rfGetObject});

    // The events' own actions follow the swap; click and double-click appear only with actions.
    AddMessage(image, "OnMouseOut", QStringLiteral("out"));
    // The click action makes the onClick attribute appear first, before the mouse attributes, and
    // its function comes first in the script.
    AddMessage(image, "OnClick", QStringLiteral("click"));
    EXPECT_EQ(HTML(image).toStdString(),
              "<img id=\"Image1\" class=\"ClImage1\" src=\"images/photo.png\" onClick=\"FnImage1OnClick()\" "
              "onMouseOver=\"FnImage1OnMouseOver()\" onMouseOut=\"FnImage1OnMouseOut()\">");
    const QString script = Script(image);
    EXPECT_TRUE(script.startsWith("function FnImage1OnClick()\r\n{\r\n  alert(\"click\");\r\n}\r\n")) << script.toStdString();
    EXPECT_TRUE(script.endsWith("function FnImage1OnMouseOut()\r\n{\r\n"
                                "  getObject(\"Image1\").src = \"images/photo.png\"\r\n  alert(\"out\");\r\n}"))
        << script.toStdString();

    // Without a picture of its own the element loses its source again on leaving.
    image.m_PicID.clear();
    EXPECT_TRUE(Script(image).contains("function FnImage1OnMouseOut()\r\n{\r\n"
                                       "  getObject(\"Image1\").removeAttribute(\"src\")\r\n  alert(\"out\");\r\n}"))
        << Script(image).toStdString();

    // A roll-over picture that left the library swaps nothing; the actions stay.
    image.m_PicID = photo;
    // The roll-over ID names no item in the library.
    image.m_PicOverID = QStringLiteral("{00000000-0000-4000-8000-000000000000}");
    // Mouse-over disappears with nothing to swap; mouse-out stays because it has an action of its
    // own.
    EXPECT_EQ(HTML(image).toStdString(),
              "<img id=\"Image1\" class=\"ClImage1\" src=\"images/photo.png\" onClick=\"FnImage1OnClick()\" "
              "onMouseOut=\"FnImage1OnMouseOut()\">");
    // No swap remains, so getObject is neither used nor required.
    EXPECT_FALSE(Script(image).contains("getObject"));
    EXPECT_FALSE(Script(image).contains("OnMouseOver"));
    EXPECT_FALSE(Required(image).Contains(rfGetObject));
}

TEST_F(CoreMediaKinds, PaintingShowsThePictureOrAPlaceholderInsideTheBorder)
{
    // Opaque black; any pixel still this colour was not painted.
    constexpr TArgb Back = 0xFF000000;
    TVEBitmap bmp(240, 240);
    const TVERect view{0, 0, 240, 240};
    const auto at = [&bmp](int x, int y) { return *bmp.GetPixelAddress(x, y); };

    auto& flash = Page().Add<TVEComponentFlash>();
    flash.SetBackColor("#123456");
    bmp.Clear(Back);
    // Painted 10 pixels right and down, so the 150 by 150 flash covers 10 to 159 in both
    // directions.
    flash.Paint(bmp, view, 10, 10);
    // Along the top edge the dashed frame alternates dark and light grey.
    EXPECT_EQ(at(11, 10), 0xFF666666u); // the dashed frame
    EXPECT_EQ(at(16, 10), 0xFFDDDDDDu);
    // Points on the diagonal lie on the placeholder's cross.
    EXPECT_EQ(at(110, 110), 0xFFFF0000u); // the cross
    EXPECT_EQ(at(100, 50), 0xFF123456u);  // the movie's back colour
    // The pixel at 160 is just past the component, so nothing is painted there.
    EXPECT_EQ(at(160, 160), Back);

    struct TCase
    {
        const char* What;
        TCoreComponentBase* Component;
        const char* Style;
        TArgb Cross;
    };
    auto& frame = Page().Add<TVEComponentIFrame>();
    auto& image = Page().Add<TVEComponentImage>();
    // The frame draws a green cross and the image a blue one. Only "solid" draws a border; "none"
    // and "default" draw none.
    const TCase cases[] = {
        {"frame without border", &frame, "none", 0xFF009900},
        {"frame with default style", &frame, "default", 0xFF009900},
        {"frame with border", &frame, "solid", 0xFF009900},
        {"image without picture", &image, "none", 0xFF0000FF},
        {"image with border", &image, "solid", 0xFF0000FF},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        c.Component->ClassType().FindProperty(QStringLiteral("BorderStyle"))->SetValue(*c.Component, c.Style);
        // A 4-pixel yellow border, so the border band runs from 10 to 13 on each side.
        c.Component->ClassType().FindProperty(QStringLiteral("BorderWidth"))->SetValue(*c.Component, 4);
        c.Component->ClassType().FindProperty(QStringLiteral("BorderColor"))->SetValue(*c.Component, "#FFFF00");
        bmp.Clear(Back);
        c.Component->Paint(bmp, view, 10, 10);
        const bool border = QString(c.Style) == "solid";
        // At the corner lies either the border or the start of the cross.
        EXPECT_EQ(at(10, 10), border ? 0xFFFFFF00u : c.Cross);
        // A point within the top band: yellow with a border, untouched without one.
        EXPECT_EQ(at(20, 13), border ? 0xFFFFFF00u : Back);
        // With a 4-pixel border the inside starts at 14; without one, at 10.
        const int inner = border ? 14 : 10; // the frame runs along the inside of the border
        EXPECT_EQ(at(inner + 1, inner), border ? Back : 0xFF666666u);
        EXPECT_EQ(at(110, 110), c.Cross);
        // Unlike the flash, the frame and the image fill no back colour.
        EXPECT_EQ(at(100, 50), Back);
    }

    // A picture fills the inside of the border, stretched; nothing else is drawn.
    image.m_PicID = AddItem<TLibImage>(PictureFile("quads.png", 2, 2));
    image.m_BorderStyle = "solid";
    bmp.Clear(Back);
    image.Paint(bmp, view, 10, 10);
    // The 4-pixel border inside the 10 to 159 range leaves 14 to 155 for the picture; each corner
    // of that range shows its quadrant's colour, and 110, past the middle at 85, lies in the white
    // one.
    EXPECT_EQ(at(10, 10), 0xFFFFFF00u);
    EXPECT_EQ(at(14, 14), 0xFFFF0000u);
    EXPECT_EQ(at(155, 14), 0xFF00FF00u);
    EXPECT_EQ(at(14, 155), 0xFF0000FFu);
    EXPECT_EQ(at(110, 110), 0xFFFFFFFFu);

    // Pictures without preview (used by their address, unreadable) show the placeholder.
    for (const QString& id : {AddURLItem<TLibImage>(QStringLiteral("http://example.com/p.png")),
                              AddItem<TLibImage>(PlainFile("bad.png", "junk"))}) {
        image.m_PicID = id;
        image.m_BorderStyle = "none";
        bmp.Clear(Back);
        image.Paint(bmp, view, 10, 10);
        // The dashed frame and the blue cross of the placeholder show instead.
        EXPECT_EQ(at(11, 10), 0xFF666666u);
        EXPECT_EQ(at(110, 110), 0xFF0000FFu);
    }

    // Components too small for their border or placeholder, or placed far outside, draw only what fits.
    image.m_PicID = AddItem<TLibImage>(PictureFile("one.png", 1, 1));
    for (TCoreComponentBase* c : std::initializer_list<TCoreComponentBase*>{&flash, &frame, &image}) {
        // Sizes of nothing, one pixel and a narrow strip at 5, and the full size far off either
        // side. For -100000, every pixel lies at or beyond x + w, and for 1000000 every pixel is
        // left of x, so the whole bitmap must stay black.
        for (const auto& [w, h, x] : {std::tuple{0, 0, 5}, std::tuple{1, 1, 5}, std::tuple{3, 9, 5},
                                     std::tuple{150, 150, -100000}, std::tuple{150, 150, 1000000}}) {
            SCOPED_TRACE(c->Name().toStdString() + " " + std::to_string(w) + "x" + std::to_string(h));
            c->SetWidth(w);
            c->SetHeight(h);
            bmp.Clear(Back);
            c->Paint(bmp, view, x, x);
            for (int y = 0; y < 240; ++y)
                for (int px = 0; px < 240; ++px)
                    if (px < x || y < x || px >= x + w || y >= x + h) {
                        ASSERT_EQ(at(px, y), Back) << px << "," << y;
                    }
        }
    }
}

TEST_F(CoreMediaKinds, RowsEventsAndAllowedActionsAreTheKinds)
{
    const auto rowNames = [](TCoreComponentBase& c, TVLItemDescriptionList& rows) {
        c.FillItemDescriptions(rows);
        QStringList names;
        for (int i = 0; i < rows.Count(); ++i)
            names << rows.GetItem(i).PropertyName();
        return names;
    };
    // The rows every media kind starts with, and the three border rows the frame and the image
    // add.
    const QStringList base{"Name", "Height", "Left", "Top", "Width", "Visibility"};
    const QStringList border{"BorderColor", "BorderStyle", "BorderWidth"};
    // Built without a document; the rows, events and allowed actions are read from the kinds
    // alone.
    TVEComponentFlash flash(nullptr);
    TVEComponentIFrame frame(nullptr);
    TVEComponentImage image(nullptr);
    TVLItemDescriptionList flashRows, frameRows, imageRows;
    EXPECT_EQ(rowNames(flash, flashRows), (base + QStringList{"FlashID", "Quality", "BackColor"}));
    EXPECT_EQ(rowNames(frame, frameRows), (base + QStringList{"Location"} + border));
    // The image's layout row comes before the base rows, so its picture rows come at 7 and 8,
    // after the base ones.
    EXPECT_EQ(rowNames(image, imageRows), (QStringList{"Layout"} + base + QStringList{"PicOverID", "PicID"} + border));
    EXPECT_EQ(flash.MainPropertyName(), "FlashID");
    EXPECT_EQ(frame.MainPropertyName(), "Location");
    EXPECT_EQ(image.MainPropertyName(), "PicID");

    struct TRow
    {
        TVLItemDescriptionList* Rows;
        int Index;
        const char* CategoryCaption;
        TVLItemEditorKind Kind;
    };
    // Flash, frame and base rows start at index 6 after the six base rows; the frame's style row
    // is at 8 after its location and border colour. Each row allows editing several components at
    // once.
    for (const TRow& r : {TRow{&flashRows, 6, "Attribute/Location", TVLItemEditorKind::LibraryFlash},
                          TRow{&flashRows, 7, "Attribute/Quality", TVLItemEditorKind::Binary},
                          TRow{&flashRows, 8, "Background/Color", TVLItemEditorKind::Color},
                          TRow{&frameRows, 6, "Attribute/Location", TVLItemEditorKind::Text},
                          TRow{&frameRows, 8, "Border/Style", TVLItemEditorKind::BorderStyle},
                          TRow{&imageRows, 0, "/Layout", TVLItemEditorKind::LayoutExpert},
                          TRow{&imageRows, 7, "Attribute/Image Over", TVLItemEditorKind::LibraryImage},
                          TRow{&imageRows, 8, "Attribute/Image", TVLItemEditorKind::LibraryImage}}) {
        const TVLItemDescription& row = r.Rows->GetItem(r.Index);
        SCOPED_TRACE(row.PropertyName().toStdString());
        EXPECT_EQ(row.Category() + "/" + row.Caption(), r.CategoryCaption);
        EXPECT_EQ(row.EditorKind(), r.Kind);
        EXPECT_TRUE(row.MultiSelect());
    }
    const auto& quality = dynamic_cast<const TVLBinaryItemDescription&>(flashRows.GetItem(7));
    // Quality is a two-choice row: high is the false choice, low the true one, each with its
    // picture.
    EXPECT_EQ(quality.FalseText() + "/" + quality.TrueText(), "high/low");
    EXPECT_TRUE(quality.UsePictures());
    EXPECT_EQ(quality.FalsePicture(), ValuePictures().Find(u"SWFHIGH"));
    EXPECT_EQ(quality.TruePicture(), ValuePictures().Find(u"SWFLOW"));
    const auto& layout = dynamic_cast<const TVLLayoutExpertEditor&>(imageRows.GetItem(0));
    EXPECT_EQ(layout.EditorTag(), VLEditorTag::ExpertLayout);
    // The layout row's editor has a reset button.
    EXPECT_TRUE(layout.ShowResetButton());

    const auto kinds = [](const TCoreComponentBase& c) {
        QStringList names;
        for (const TRecActionClass& entry : c.AllowedActions())
            names << entry.Name;
        return names;
    };
    // The flash allows only position actions; the frame and the image add border, visibility and
    // their own kind.
    EXPECT_EQ(kinds(flash), QStringList({"Position"}));
    EXPECT_EQ(kinds(frame), QStringList({"Border", "Location", "Position", "Visibility"}));
    EXPECT_EQ(kinds(image), QStringList({"Border", "Image", "Position", "Visibility"}));

    // Neither the flash nor the frame has events; only the image does.
    EXPECT_TRUE(flash.GetEventNames().isEmpty());
    EXPECT_TRUE(frame.GetEventNames().isEmpty());
    EXPECT_EQ(image.GetEventNames(), QStringList({"OnClick", "OnDblClick", "OnMouseOver", "OnMouseOut"}));
    EXPECT_EQ(image.Events().FindEvent("OnMouseOut")->Description(),
              "Occurs when the mouse leaves the visible part of the component");

    // All three kinds are found by their type names after registration.
    for (const char* type : {"Flash", "iFrame", "Image"})
        EXPECT_NE(ComponentClassFromTypeName(QString::fromLatin1(type)), nullptr) << type;
    EXPECT_EQ(ComponentClassFromName("TVEComponentIFrame"), &TVEComponentIFrame::StaticClassInfo());
}

TEST_F(CoreMediaKinds, AssignCopiesEveryOwnPropertyFromTheSameKindOnly)
{
    auto& flash = Page().Add<TVEComponentFlash>();
    flash.SetBackColor("#010203");
    flash.m_Quality = "low";
    flash.m_FlashID = "{F}";
    TVEComponentFlash flashCopy(&Page().Editor().Document());
    // A flash from a flash takes its back colour, quality and movie ID.
    flashCopy.Assign(flash);
    EXPECT_EQ(flashCopy.BackColor(), "#010203");
    EXPECT_EQ(flashCopy.m_Quality, "low");
    EXPECT_EQ(flashCopy.m_FlashID, "{F}");

    auto& frame = Page().Add<TVEComponentIFrame>();
    frame.SetBorderColor("#0A0B0C");
    frame.m_BorderStyle = "solid";
    frame.m_BorderWidth = 9;
    frame.m_Location = "x.html";
    TVEComponentIFrame frameCopy(&Page().Editor().Document());
    // A frame from a frame takes its border colour, style, width and location.
    frameCopy.Assign(frame);
    EXPECT_EQ(frameCopy.BorderColor(), "#0A0B0C");
    EXPECT_EQ(frameCopy.m_BorderStyle, "solid");
    EXPECT_EQ(frameCopy.m_BorderWidth, 9);
    EXPECT_EQ(frameCopy.m_Location, "x.html");

    auto& image = Page().Add<TVEComponentImage>();
    image.m_PicOverID = "{O}";
    image.m_BorderWidth = 5;
    TVEComponentImage imageCopy(&Page().Editor().Document());
    // An image from an image takes its roll-over ID, border width and name.
    imageCopy.Assign(image);
    EXPECT_EQ(imageCopy.m_PicOverID, "{O}");
    EXPECT_EQ(imageCopy.m_BorderWidth, 5);
    EXPECT_EQ(imageCopy.Name(), "Image1");

    // From another kind only the base part is copied.
    TVEComponentImage fromFrame(&Page().Editor().Document());
    // An image copied from a frame keeps its own default border style "none" although the frame's
    // is "solid"; only the base part, the name among it, is taken.
    fromFrame.Assign(frame);
    EXPECT_EQ(fromFrame.m_BorderStyle, "none");
    EXPECT_EQ(fromFrame.Name(), "iFrame1");
}
