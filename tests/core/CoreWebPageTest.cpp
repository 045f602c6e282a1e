// Tests of the web page component and the page export: golden pages, left-out actions, raw-text check.

#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreScriptGenerator.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CorePageFile.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "ExportRawText.h"
#include "PageTestKinds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// A timer as far as the page sees one: it starts on load while enabled.
class TExportTimer : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Timer"); }
    // The export starts only timers for which this returns true, so a disabled timer is left out
    // of the load function.
    bool StartsOnLoad() const override { return m_Enabled; }
    bool m_Enabled = true;
};

const TVEComponentClassInfo& TExportTimer::StaticClassInfo()
{
    // Enabled is registered as a property of the class.
    static const TVEComponentClassInfo info(TrtClassBuilder<TExportTimer, TCoreComponentBase>("TExportTimer")
        .Property("Enabled", &TExportTimer::m_Enabled));
    return info;
}

// A form that writes its element around its children and honours the excluded classes.
class TExportForm : public TCoreComponentBase
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TCoreComponentBase::TCoreComponentBase;
    static QString GetTypeName() { return QStringLiteral("Form"); }
    bool IsContainer() const override { return true; }
    bool IsForm() const override { return true; }
    void WriteHTML(TScriptGenerator& generator, const QString& basePath, const TVEComponentList& components,
                   const TVEComponentClassArray& excludedClasses) override
    {
        // An excluded form writes nothing, its children included.
        if (IsInstanceOfAny(excludedClasses))
            return;
        generator.AddLine(QStringLiteral("<form id=\"") + Name() + QStringLiteral("\">"));
        // The children are written with no excluded classes, so exclusions stop at the form.
        TCoreComponentBase::WriteHTML(generator, basePath, components, {});
        generator.AddLine(QStringLiteral("</form>"));
    }
};

const TVEComponentClassInfo& TExportForm::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TExportForm, TCoreComponentBase>("TExportForm"));
    return info;
}

// An editor whose root is the real web page, its library found through the editor; program
// services run so that the dispatchers and the global library exist.
class WebPageExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestKinds();
        // All three run-folder places point at the temporary folder, so nothing is written outside
        // it.
        m_Services = std::make_unique<TCoreServices>(TRunFolderPlaces{m_Temp.path(), m_Temp.path(), m_Temp.path()});
        m_Editor = std::make_unique<TVisualEditorDev>();
        m_Editor->Grid().SetVisible(false);
        // Every editor built with these two handlers gets a web page as its root; AlternateExport
        // copies them to a second editor for the same reason.
        m_Editor->OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor->OnCreateContainer = [](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&editor.Document());
        };
        // Creates the root through OnCreateContainer, so Page() works from here on.
        m_Editor->EnsureContainer();
        TVisualEditorDev* editor = m_Editor.get();
        // Built last, on the editor that now exists.
        m_Scope = std::make_unique<TTestMainEditor>(editor);
    }
    void TearDown() override
    {
        // Torn down in reverse of SetUp: the scope goes before the editor it was built on, and the
        // editor goes before the services.
        m_Scope.reset();
        m_Editor.reset();
        m_Services.reset();
    }

    // The static_cast holds because OnCreateContainer only ever makes a TVEComponentWebPage.
    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor->Container()); }

    // Parent "0" puts the component on the page; the dynamic_cast to a reference throws
    // std::bad_cast if the editor made something else.
    template <typename T>
    T& Add(const QString& parentID = QStringLiteral("0"), int left = 0, int top = 0)
    {
        const QString id = m_Editor->AddComponentAt(parentID, &T::StaticClassInfo(), {left, top}, false);
        return dynamic_cast<T&>(m_Editor->GetComponentByID(id));
    }

    template <typename T>
    T* Bind(TCoreComponentBase& trigger, const char* event, const QString& target)
    {
        // The action lives in the page's library and aims at the component named by target.
        T* action = Page().ActionLibrary().AddAction<T>(target);
        TVLEvent* found = trigger.Events().FindEvent(QString::fromLatin1(event));
        // Each action is inserted at the list's end, so several Binds on one event run in the
        // order they were made.
        found->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), found->ActionList().Count());
        return action;
    }

    // The exported file's bytes (through the real file export).
    QByteArray Export()
    {
        const QString file = m_Temp.filePath(QStringLiteral("out/index.html"));
        // The folder must exist before ExportPage writes into it.
        QDir().mkpath(m_Temp.filePath(QStringLiteral("out")));
        ExportPage(Page(), file);
        QFile read(file);
        // A failed open counts as a failure but the function still returns, giving empty bytes
        // that will not match.
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return read.readAll();
    }

    static QByteArray Golden(const char* name)
    {
        QFile file(QStringLiteral(VELMORA_TEST_DATA "/export/") + QString::fromLatin1(name));
        // A missing golden file likewise fails here and gives empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }

    // The page of "fixture-page.html".
    void BuildFixturePage()
    {
        // Hostile texts in the head, a form inside a panel (written first, once), an enabled and a
        // disabled timer, page and component events with actions, and an unreferenced action whose
        // helpers still come along.
        Page().SetTitle(QStringLiteral("Caf\u00e9 \u20ac </title><b>"));
        // A quote, an ampersand and angle brackets in an attribute value.
        Page().SetDescription(QStringLiteral("say \"hi\" & <go>"));
        Page().SetKeywords(QStringLiteral("a, b"));
        Page().SetBackColor(QStringLiteral("#336699"));
        TTestPanel& panel = Add<TTestPanel>();
        panel.SetName(QStringLiteral("Panel1"));
        TTestLeaf& leaf = Add<TTestLeaf>();
        leaf.SetName(QStringLiteral("Leaf1"));
        leaf.m_Caption = QStringLiteral("Click");
        // The form sits inside the panel, with Field1 inside the form.
        TExportForm& form = Add<TExportForm>(panel.ID());
        form.SetName(QStringLiteral("Form1"));
        TTestLeaf& field = Add<TTestLeaf>(form.ID());
        field.SetName(QStringLiteral("Field1"));
        TExportTimer& on = Add<TExportTimer>();
        on.SetName(QStringLiteral("Timer1"));
        TExportTimer& off = Add<TExportTimer>();
        off.SetName(QStringLiteral("Timer2"));
        // This timer must not be started on load.
        off.m_Enabled = false;
        Bind<TVLActionVisibility>(leaf, "OnClick", QStringLiteral("Panel1"));
        // The page's own event, with a message action.
        Bind<TVLActionMessage>(Page(), "OnResize", QString())->SetNewMessage(QStringLiteral("resized"));
        Page().ActionLibrary().AddAction<TVLActionBackColor>(QStringLiteral("Panel1"));
    }
    // The page of "controls-page.html".
    void BuildControlsPage()
    {
        // The registered form controls with texts that must stay text, a library background picture
        // whose name needs encoding, and events of the page and of each kind.
        RegisterFormControlKinds();
        // Blanks, parentheses and "#" in the name, which the page must encode in the picture's
        // address.
        const QString source = m_Temp.filePath(QStringLiteral("back (1) #.png"));
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(0xFF00FF00);
        // A real 2 by 2 picture, so that loading it into the library succeeds.
        EXPECT_TRUE(picture.save(source));
        auto image = std::make_unique<TLibImage>(&GlobalLibrary());
        image->LoadFromFile(source, true);
        // A fixed ID, so the exported text is the same on every run.
        image->SetID(QStringLiteral("{0C1D2E3F-0000-4000-8000-000000000002}"));
        GlobalLibrary().Add(std::move(image));
        Page().SetBackImageID(QStringLiteral("{0C1D2E3F-0000-4000-8000-000000000002}"));
        Page().SetTitle(QStringLiteral("Controls"));

        auto& button = Add<TVEComponentButton>(QStringLiteral("0"), 10, 20);
        button.SetCaption(QStringLiteral("Say \"hi\" & <go>"));
        button.SetFontStyle(TVLFontStyle{fsBold});
        auto& edit = Add<TVEComponentEdit>(QStringLiteral("0"), 10, 60);
        // A caption that tries to end its attribute and add another one.
        edit.SetCaption(QStringLiteral("x' onfocus='alert(1)"));
        edit.SetPassword(true);
        edit.SetTextAlignement(QStringLiteral("center"));
        auto& memo = Add<TVEComponentMemo>(QStringLiteral("0"), 10, 100);
        // A caption that tries to end the textarea early.
        memo.SetCaption(QStringLiteral("first\r\n</textarea><b>second</b>"));
        memo.SetBorderStyle(QStringLiteral("dotted"));
        // Hidden at start, so the visibility action has something to switch.
        memo.SetVisible(false);
        Bind<TVLActionVisibility>(button, "OnClick", memo.Name());
        Bind<TVLActionMessage>(button, "OnClick", QString())->SetNewMessage(QStringLiteral("</script>\""));
        Bind<TVLActionBackColor>(edit, "OnChange", edit.Name())->SetNewColor(QStringLiteral("#FFEE00"));
        Bind<TVLActionTextAlign>(memo, "OnFocus", memo.Name())->SetNewTextAlign(TARight);
        // "WebPage" is the page's own name, so the page is this action's target.
        Bind<TVLActionBackColor>(Page(), "OnLoad", QStringLiteral("WebPage"))->SetNewColor(QStringLiteral("#EEEEEE"));
    }

    QTemporaryDir m_Temp;
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<TTestMainEditor> m_Scope;
};
} // namespace

TEST_F(WebPageExport, EmptyPageMatchesTheGoldenFileAndReportsProgressAgainstNine)
{
    struct TReports
    {
        QStringList Captions;
        std::vector<std::pair<int, int>> Steps;
        // Matches the dispatcher's handler signature; only the caption, position and maximum are
        // kept.
        void OnProgress(const void*, const QString&, const QString& caption, int position, int max)
        {
            Captions.append(caption);
            Steps.emplace_back(position, max);
        }
    } reports;
    // The registration token lives for the whole test, so every report of the export reaches
    // reports.
    auto token = Disp_ProgressChange().Register(&reports, &TReports::OnProgress);
    // An empty title, as the empty-page golden file expects.
    Page().SetTitle(QString());

    EXPECT_EQ(Export(), Golden("empty-page.html"));
    // Seven reports in this order, with two each for CSS and JavaScript.
    EXPECT_EQ(reports.Captions, (QStringList{"Generating HTML File", "Generating CSS", "Generating CSS",
                                             "Generating JavaScript", "Generating JavaScript", "Generating HTML",
                                             "Exporting images"}));
    // Each report gives position 0 of a maximum of 9.
    for (const auto& step : reports.Steps)
        EXPECT_EQ(step, std::make_pair(0, 9));
}

TEST_F(WebPageExport, FixturePageMatchesTheGoldenFile)
{
    BuildFixturePage();
    EXPECT_EQ(Export(), Golden("fixture-page.html"));
}

TEST_F(WebPageExport, PageOfRealControlsMatchesTheGoldenFile)
{
    BuildControlsPage();
    EXPECT_EQ(Export(), Golden("controls-page.html"));
}

namespace
{
// One run of the alternate test: whether Texts are added, and the golden file each page must
// match.
struct TAlternateCase
{
    const char* Name;
    // Whether each page also holds a Text and a Text action of its own.
    bool WithTexts;
    const char* FixtureGolden;
    const char* ControlsGolden;
};

void PrintTo(const TAlternateCase& c, std::ostream* out)
{
    *out << c.Name;
}

class AlternateExport : public WebPageExport, public ::testing::WithParamInterface<TAlternateCase>
{
protected:
    // A Text showing Shown and a click on it that puts Replacement there, in a style of its own,
    // so that the action's rich text is in the page's rules and in its script.
    void AddTextWithAction(TCoreRichTextServices& richText, const QString& shown, const QString& replacement,
                           int size, std::uint32_t color)
    {
        // Placed at 200, 10 and named Note, on whichever editor m_Editor holds at the time.
        auto& text = Add<TVEComponentText>(QStringLiteral("0"), 200, 10);
        text.SetName(QStringLiteral("Note"));
        // The Text shows its text in Arial at size 10 with colour 0.
        richText.TextToRichText(static_cast<TVEComponent*>(&text), shown, QString(), QStringLiteral("Arial"), 10, 0,
                                false, false);
        auto* action = Bind<TVLActionText>(text, "OnClick", text.Name());
        // The action's replacement gets its own alignment, font, size and colour, so its style
        // differs from the Text's.
        richText.TextToRichText(static_cast<TVLAction*>(action), replacement, QStringLiteral("center"),
                                QStringLiteral("Verdana"), size, color, true, false);
    }
};

} // namespace

TEST_P(AlternateExport, TwoEditorsExportedAlternatelyEachWriteTheirOwnPage)
{
    // Each export works against its own page's library and names, whichever editor is shown (the
    // first one stays the active editor throughout); the rich text of its Texts and Text actions
    // is prepared from its own library, never left over from the other page's export.
    const TAlternateCase& c = GetParam();
    RegisterTextKinds();
    TCoreRichTextServices richText;
    std::vector<TDispatcherToken> tokens;
    // The handlers stay registered while tokens lives, through both pages' exports.
    richText.RegisterHandlers(tokens);
    BuildFixturePage();
    if (c.WithTexts)
        AddTextWithAction(richText, QStringLiteral("Fixture note"), QStringLiteral("Fixture clicked"), 14, 0x0000FF);
    std::unique_ptr<TVisualEditorDev> other = std::make_unique<TVisualEditorDev>();
    // The same handlers, so the second editor's root is a web page too.
    other->OnNeedCompBaseClass = m_Editor->OnNeedCompBaseClass;
    other->OnCreateContainer = m_Editor->OnCreateContainer;
    other->EnsureContainer();
    // m_Editor now holds the second editor, so BuildControlsPage and Add work on it while other
    // keeps the first.
    std::swap(m_Editor, other);
    BuildControlsPage();
    if (c.WithTexts)
        AddTextWithAction(richText, QStringLiteral("Controls note"), QStringLiteral("Controls clicked"), 18, 0x00FF00);
    // Two rounds, each exporting the controls page and then the fixture page; the second round
    // checks that neither export left anything behind for the other.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Export(), Golden(c.ControlsGolden));
        // Swapping m_Editor is what switches pages; m_Scope stays built on the first editor.
        std::swap(m_Editor, other);
        EXPECT_EQ(Export(), Golden(c.FixtureGolden));
        std::swap(m_Editor, other);
    }
    // Hands the first editor back to m_Editor before the second is destroyed, so TearDown frees
    // the scope together with the editor it was built on.
    m_Editor.swap(other);
    other.reset();
}

INSTANTIATE_TEST_SUITE_P(WebPageExport, AlternateExport,
                         ::testing::Values(TAlternateCase{"Plain", false, "fixture-page.html", "controls-page.html"},
                                           TAlternateCase{"WithTexts", true, "texts/fixture-page.html",
                                                          "texts/controls-page.html"}),
                         [](const ::testing::TestParamInfo<TAlternateCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(WebPageExport, EnabledTimerAloneGivesTheLoadFunctionAndBackgroundImageUsesNoneOrTheAddress)
{
    Add<TExportTimer>().SetName(QStringLiteral("Tick"));
    // PageExportText returns the page text without writing a file.
    const QString text = PageExportText(Page(), QString());
    // An enabled timer alone is enough for the body to call the load function.
    EXPECT_TRUE(text.contains(QStringLiteral("<body id=\"WebPage\" class=\"ClPage\" onLoad=\"FnWebPageOnLoad()\">")));
    // The load function's only statement starts the timer, by its name with Start appended.
    EXPECT_TRUE(text.contains(QStringLiteral("function FnWebPageOnLoad()\r\n      {\r\n        TickStart()\r\n      }")))
        << text.toStdString();
    // With no picture, the rule names none.
    EXPECT_TRUE(text.contains(QStringLiteral("background-image: none;")));

    auto image = std::make_unique<TLibImage>(&GlobalLibrary());
    image->SetID(QStringLiteral("{0C1D2E3F-0000-4000-8000-000000000001}"));
    // Loaded from its address, so the page uses the URL rather than a library file.
    image->SetLoadFromURL(true);
    image->SetURL(QStringLiteral("http://example.com/a b(1).png"));
    GlobalLibrary().Add(std::move(image));
    Page().SetBackImageID(QStringLiteral("{0C1D2E3F-0000-4000-8000-000000000001}"));
    // The blank and the parentheses of the address are encoded inside url(...).
    EXPECT_TRUE(PageExportText(Page(), QString())
                    .contains(QStringLiteral("background-image: url(http://example.com/a%20b%281%29.png);")));
}

TEST_F(WebPageExport, ActionsAimedAtAMissingComponentAreLeftOutOfTheScript)
{
    TTestLeaf& leaf = Add<TTestLeaf>();
    leaf.SetName(QStringLiteral("Leaf1"));
    Bind<TVLActionVisibility>(leaf, "OnClick", QStringLiteral("Leaf1"));
    // No component is named Ghost.
    Bind<TVLActionVisibility>(leaf, "OnClick", QStringLiteral("Ghost"));
    // Names are matched with their letter case, so "leaf1" finds nothing and its action is left
    // out.
    Bind<TVLActionVisibility>(leaf, "OnClick", QStringLiteral("leaf1"));
    // Targets deep in the tree and the page itself are found as well.
    TTestPanel& panel = Add<TTestPanel>();
    panel.SetName(QStringLiteral("Panel1"));
    // A target nested inside the panel.
    Add<TTestLeaf>(panel.ID()).SetName(QStringLiteral("Inner1"));
    Bind<TVLActionVisibility>(leaf, "OnClick", QStringLiteral("Inner1"));
    // The page is found by its own name.
    Bind<TVLActionBackColor>(leaf, "OnClick", QStringLiteral("WebPage"));
    const QString text = PageExportText(Page(), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Leaf1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ghost"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("leaf1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("switchVisibility(\"Inner1\")"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("setBGColor(\"WebPage\""))) << text.toStdString();
    // Leaving actions out of the script still keeps all five in the library.
    EXPECT_EQ(Page().ActionLibrary().Actions().Count(), 5);
}

TEST_F(WebPageExport, ActionsWhoseTargetIsMissingOrOfAKindThatDoesNotAllowThemAreLeftOut)
{
    RegisterFormControlKinds();
    RegisterCheckControlKinds();
    auto& button = Add<TVEComponentButton>();
    button.SetName(QStringLiteral("Button1"));
    Add<TVEComponentCheckBox>().SetName(QStringLiteral("Check1"));
    struct TCase
    {
        // The action class, the name it aims at, and whether its statement must reach the page.
        TVLActionClass Kind;
        const char* Target;
        bool Exported;
    };
    // Caption on the button, Checked on the check box and BackColor on the page are written; the
    // other pairings, Reset on the button and the missing target are not.
    for (const TCase& c : {TCase{&TVLActionCaption::StaticClassInfo(), "Button1", true},
                           TCase{&TVLActionChecked::StaticClassInfo(), "Button1", false},
                           TCase{&TVLActionCaption::StaticClassInfo(), "Check1", false},
                           TCase{&TVLActionChecked::StaticClassInfo(), "Check1", true},
                           TCase{&TVLActionVisibility::StaticClassInfo(), "Ghost", false},
                           TCase{&TVLActionBackColor::StaticClassInfo(), "WebPage", true},
                           TCase{&TVLActionCaption::StaticClassInfo(), "WebPage", false},
                           TCase{&TVLActionReset::StaticClassInfo(), "Button1", false}}) {
        SCOPED_TRACE(c.Kind->ClassName().toStdString() + " on " + c.Target);
        TVLEvent* click = button.Events().FindEvent(QStringLiteral("OnClick"));
        // Cleared so that only this round's two actions run from the click; the actions of earlier
        // rounds stay in the library.
        click->ActionList().Clear();
        TVLAction* action = Page().ActionLibrary().AddAction(c.Kind, QString::fromLatin1(c.Target));
        click->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
        // A second action after the tested one, to check that the event goes on when the first is
        // left out.
        Bind<TVLActionMessage>(button, "OnClick", QString())->SetNewMessage(QStringLiteral("after"));
        TScriptGenerator own(QString(), QString(), TScriptMode::smJavaScript);
        // The action's statement alone, written into its own generator, so it can be looked for in
        // the page.
        action->WriteScript(own, QString());
        // Trimmed so that it matches wherever the page indents it.
        const QString statement = own.Text().trimmed();
        // An empty statement would be contained in any text, so the check would pass whatever the
        // page holds.
        ASSERT_FALSE(statement.isEmpty());

        const QString text = PageExportText(Page(), QString());
        EXPECT_EQ(text.contains(statement), c.Exported) << statement.toStdString();
        // The rest of the event runs either way.
        EXPECT_TRUE(text.contains(QStringLiteral("alert(\"after\")"))) << text.toStdString();
    }
}

TEST_F(WebPageExport, PropertiesAndInspectorRows)
{
    TVEComponentWebPage& page = Page();
    // Defaults of a new page.
    EXPECT_EQ(page.Name(), QStringLiteral("WebPage"));
    EXPECT_EQ(page.BackColor(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(page.Title(), QStringLiteral("Untitled Document"));
    EXPECT_EQ(page.GetEventNames(), (QStringList{"OnBlur", "OnFocus", "OnLoad", "OnResize", "OnUnload"}));

    // The new page has not asked for a background yet.
    EXPECT_FALSE(page.BackgroundChanged());
    page.SetBackImageRepeat(QStringLiteral("repeat"));
    EXPECT_FALSE(page.BackgroundChanged()) << "an equal value changes nothing";
    page.SetBackColor(QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(page.BackgroundChanged()) << "the colour always asks for a new background";

    TVEBitmap buffer;
    // A 4 by 3 buffer, painted whole.
    buffer.SetSize(4, 3);
    page.PaintBackground(buffer, {0, 0, 4, 3});
    // The first paint keeps a cached background.
    ASSERT_NE(page.BackgroundCache(), nullptr);
    // The bottom-right pixel is opaque white.
    EXPECT_EQ(*buffer.GetPixelAddress(3, 2), 0xFFFFFFFFu);
    page.SetBackColor(QStringLiteral("#102030"));
    page.SetViewChanged(true);
    page.PaintBackground(buffer, {0, 0, 4, 3});
    // With the view changed, the paint leaves no cache.
    EXPECT_EQ(page.BackgroundCache(), nullptr);
    // The new colour reaches the pixels, with full alpha in the top byte.
    EXPECT_EQ(*buffer.GetPixelAddress(1, 1), 0xFF102030u);
    // That paint does not clear the flag set by the colour change.
    EXPECT_TRUE(page.BackgroundChanged());

    Disp_LibListUpdated().Fire(nullptr);
    page.PaintBackground(buffer, {0, 0, 4, 3});
    // A library update followed by a paint clears the flag.
    EXPECT_FALSE(page.BackgroundChanged());
    Disp_LibListUpdated().Fire(nullptr);
    // A library update on its own sets the flag again.
    EXPECT_TRUE(page.BackgroundChanged());

    TVLItemDescriptionList rows;
    // The rows are the inspector's properties, in the order expected below.
    page.FillItemDescriptions(rows);
    QStringList properties;
    for (int i = 0; i < rows.Count(); ++i)
        properties.append(rows.GetItem(i).PropertyName());
    EXPECT_EQ(properties, (QStringList{"BackImageID", "BackImageAttachement", "BackImageRepeat", "BackColor", "Title",
                                       "Keywords", "Description"}));
    // Title is the main property.
    EXPECT_EQ(page.MainPropertyName(), QStringLiteral("Title"));
}

TEST_F(WebPageExport, BackgroundKeywordsReachTheStyleSheetOnlyAsCSSValues)
{
    struct Case
    {
        const char* Repeat;
        const char* Attachment;
        const char* RepeatWritten;
        const char* AttachmentWritten;
    };
    // Keywords are written in lower case. A text that is not one of them, and an empty text, come
    // out as repeat and scroll, so the hostile texts cannot reach the style sheet.
    const Case cases[] = {
        {"no-repeat", "fixed", "no-repeat", "fixed"},
        {"REPEAT-X", "Fixed", "repeat-x", "fixed"},
        {"repeat; } body { display: none", "scroll</style><script>x()</script>", "repeat", "scroll"},
        {"", "", "repeat", "scroll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Repeat);
        Page().SetBackImageRepeat(QString::fromLatin1(c.Repeat));
        Page().SetBackImageAttachement(QString::fromLatin1(c.Attachment));
        const QString text = PageExportText(Page(), QString());
        EXPECT_TRUE(text.contains(QStringLiteral("background-repeat: %1;").arg(QLatin1String(c.RepeatWritten))));
        EXPECT_TRUE(text.contains(QStringLiteral("background-attachment: %1;").arg(QLatin1String(c.AttachmentWritten))));
        // The hostile rule and script of the third case appear nowhere.
        EXPECT_FALSE(text.contains(QStringLiteral("display: none")));
        EXPECT_FALSE(text.contains(QStringLiteral("x()")));
    }
}

// The check the page XML fuzzer applies to every export: it must tell a document whose raw-text
// elements a browser reads as written from one where a value ended or held one open.
TEST(ExportRawTextCheck, FindsElementsEndedEarlyOrLeftOpen)
{
    struct Case
    {
        const char* Html;
        bool Sound;
    };
    // The sound cases use escaped or split end tags and comments, a "<script" inside an escaped
    // script section that "-->" closes, an end tag with a blank before ">", and a ">" inside an
    // attribute value. The faulty cases end an element early, close one that is not open, or never
    // close a script or a comment.
    const Case cases[] = {
        {"<!-- x --><title>a &lt;/title&gt;</title><script>var s = \"<\\/script>\"</script>", true},
        {"<script>\n<!--\nalert(\"<script>\")\n//-->\n</script><p>", true},
        {"<style><!-- p { } --></style><textarea name=\"a>b\">x</textarea >", true},
        {"<script><!--<script>--></script>", true},
        {"<script>alert(\"</script>\")</script>", false},
        {"<title>a</title></title>", false},
        {"<textarea>a</textarea></TEXTAREA>", false},
        {"<style>p { }</style><p></style>", false},
        // Inside the escaped script, "<script" keeps it open past its end tag.
        {"<script><!--<script>\n</script><p>", false},
        {"<script>x", false},
        {"<!-- x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Html);
        // An empty fault text means the document is sound.
        EXPECT_EQ(ExportRawText::RawTextFault(QString::fromUtf8(c.Html)).isEmpty(), c.Sound);
    }
}

TEST(ExportRawTextCheck, FindsTagsAndAttributesTheExportDoesNotWrite)
{
    struct Case
    {
        const char* Html;
        bool Sound;
    };
    // The sound cases hold event attributes whose value calls one of the page's Fn functions, and
    // markup that is text inside a script string, a textarea or a quoted value. The faulty cases
    // hold an event attribute with other code, an img whose handler value is followed directly by
    // another attribute, a stray quote, an svg tag in the page and a quote left open.
    const Case cases[] = {
        {"<input id=\"a\" value=\"x &quot;y&quot; onclick=z\" onClick=\"FnEdit1OnClick()\" Checked>"
         "<script>var s = \"<img onerror=x>\"</script><textarea><svg></textarea>", true},
        {"<select size=1><option value='a>b' selected>a</option></select><br/>", true},
        {"<input value=\"x\" onmouseover=\"alert(1)\">", false},
        {"<img src=\"a.png\" onerror=\"FnImage1OnClick()\"x=\"\">", false},
        {"<input value=\"a\"\" autofocus>", false},
        {"<p><svg>", false},
        {"<div id=\"a>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Html);
        EXPECT_EQ(ExportRawText::TagFault(QString::fromUtf8(c.Html)).isEmpty(), c.Sound);
    }
}

TEST_F(WebPageExport, HostileTextsOfAReadPageStayInsideTheirElements)
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA "/pagexml/hostile/WebPage.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TVLXMLDocument doc;
    doc.LoadFromBytes(file.readAll());
    RegisterFormControlKinds();
    // A new file first, so the page is loaded into an empty editor.
    m_Editor->NewFile();
    // An empty result means the load succeeded.
    ASSERT_TRUE(LoadPageDocument(*m_Editor, doc).isEmpty());
    // The hostile text as read from the file: comment and CDATA markers, every raw-text end tag,
    // both quotes and a backslash.
    const QString hostile =
        QStringLiteral("<!--<script>a</script>b--></textarea></title></style></script>\"'\\ <![CDATA[ ]]>");
    // The title survived loading unchanged.
    ASSERT_EQ(Page().Title(), hostile);
    ASSERT_EQ(Page().ActionLibrary().Actions().Count(), 4);

    const QString text = QString::fromUtf8(Export());
    // Neither check finds a fault in the exported page.
    EXPECT_EQ(ExportRawText::RawTextFault(text).toStdString(), "");
    EXPECT_EQ(ExportRawText::TagFault(text).toStdString(), "");
    // The message and the caption action run with the text as it was typed.
    const QString inScript = QStringLiteral("<\\!--<script>a<\\/script>b--><\\/textarea><\\/title><\\/style>"
                                            "<\\/script>\\\"\\'\\\\ <![CDATA[ ]]>");
    EXPECT_TRUE(text.contains(QStringLiteral("alert(\"%1\")").arg(inScript)));
    // The caption action sets Edit1's value to the same escaped text.
    EXPECT_TRUE(text.contains(QStringLiteral("getObject(\"Edit1\").value = \"%1\"").arg(inScript)));
}

TEST_F(WebPageExport, ATypedPictureAddressStaysInsideTheStyleSheet)
{
    // A received project's library may give a picture used by its address any text.
    auto picture = std::make_unique<TLibImage>(&GlobalLibrary());
    // Loaded from its address, which carries a style end tag and a script.
    picture->SetLoadFromURL(true);
    picture->SetExtention(QStringLiteral(".gif"));
    picture->SetNamePartial(QStringLiteral("remote"));
    picture->SetURL(QStringLiteral("http://h/a.gif?q=</style><script>alert(1)</script>"));
    const QString id = GlobalLibrary().Add(std::move(picture))->ID();
    Page().SetBackImageID(id);
    // A panel uses the same picture, so the rule appears twice.
    Add<TVEComponentPanel>().SetBackImageID(id);

    const QString text = QString::fromUtf8(Export());
    EXPECT_EQ(ExportRawText::RawTextFault(text).toStdString(), "");
    // The angle brackets and parentheses are encoded, and the slash stays.
    const QString rule =
        QStringLiteral("background-image: url(http://h/a.gif?q=%3C/style%3E%3Cscript%3Ealert%281%29%3C/script%3E);");
    EXPECT_EQ(text.count(rule), 2);
}
