// Test-only page writer for the action tests: builds a page model of its own (components as
// elements named by the export rules, their events, the page's action library) and writes the
// page around the statements the actions, events and helper functions generate. It stands in for
// the page export until that exists.
//   browser_actions_writer <case> <output file>      cases: kinds, hostile
// Beside the page it writes next.html (a target for the navigating actions) and the library
// images below images/.

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreDispatcher.h"
#include "CoreImageLookup.h"
#include "CoreRequiredFunctions.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

// Quotes, backslashes, the end of a script element, a comment opener, line breaks, non-ASCII and a
// template marker: what the text slots of the hostile case hold.
const QString HostileText = QStringLiteral("Say \"hi\" & 'bye' \\ </script><!-- <b>x</b>\r\nL\u00e9a \u20ac \u4e2d %1 $&");
// A file name with everything the address encoding must handle that a file name can hold.
const QString HostileFileName = QStringLiteral("it's \"odd\" \\ <!-- #1 (x) 100% \u00e9?.png");

struct TComponent
{
    QString Name;
    QString Kind;
    int Left = 0;
    int Top = 0;
    int Width = 100;
    int Height = 24;
    QString Markup;   // the element; %E stands for the event attributes
    QString Style;    // more declarations of its rule
    QString FormName; // for form fields
    QString Delay = QStringLiteral("1000"); // timers
    std::unique_ptr<TVLEventContainer> Events = std::make_unique<TVLEventContainer>();
    std::unique_ptr<TVLActionIDContainer> OnTimer = std::make_unique<TVLActionIDContainer>(nullptr);
};

QStringList EventsOfKind(const QString& kind)
{
    if (kind == u"Button" || kind == u"CheckBox" || kind == u"RadioButton")
        return {"OnBlur", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"};
    if (kind == u"Edit" || kind == u"Memo")
        return {"OnBlur", "OnChange", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"};
    if (kind == u"ComboBox")
        return {"OnBlur", "OnFocus"};
    if (kind == u"Form")
        return {"OnSubmit", "OnReset"};
    if (kind == u"Image" || kind == u"Panel" || kind == u"Text")
        return {"OnClick", "OnDblClick", "OnMouseOver", "OnMouseOut"};
    if (kind == u"WebPage")
        return {"OnBlur", "OnFocus", "OnLoad", "OnResize", "OnUnload"};
    return {};
}

// The rich-text services as far as the export needs them: the shared view copies the stream, and
// the HTML is the text of the stream in one paragraph per line.
class TRichTextStandIn : public TVLReportRichView
{
public:
    void Clear() override { m_Content.clear(); }
    void InsertStream(QIODevice& stream) override { m_Content = stream.readAll() + m_Content; }
    void SaveStream(QIODevice& stream) override { stream.write(m_Content); }

    void GetHTML(TRichTextSender, QBuffer* stream, const QString&, QString& html)
    {
        for (const QString& line : SplitLines(QString::fromUtf8(stream->data())))
            html += QStringLiteral("<p class=\"rt\">") + EscapeText(line, false) + QStringLiteral("</p>\r\n");
    }

private:
    QByteArray m_Content;
};

class TPage
{
public:
    TPage() : m_Library(nullptr, QStringLiteral("nil"))
    {
        m_Page.Name = QStringLiteral("WebPage");
        m_Page.Kind = QStringLiteral("WebPage");
        Register(m_Page);
        m_Library.SetTargetLookup([this](const QString& name) { return name == u"WebPage" || m_ByName.count(name); });
    }

    TVLActionLibrary& Library() { return m_Library; }
    TComponent& Page() { return m_Page; }

    TComponent& Add(const QString& kind, const QString& name, int left, int top, const QString& markup,
                    const QString& style = QString())
    {
        auto component = std::make_unique<TComponent>();
        component->Kind = kind;
        component->Name = name;
        component->Left = left;
        component->Top = top;
        component->Markup = markup;
        component->Style = style;
        Register(*component);
        m_ByName[name] = component.get();
        m_Components.push_back(std::move(component));
        return *m_Components.back();
    }

    // A new action of kind T on Target, bound to the event of Trigger.
    template <typename T>
    T* Bind(TComponent& trigger, const char* event, const QString& target)
    {
        T* action = m_Library.AddAction<T>(target);
        TVLEvent* found = trigger.Events->FindEvent(QString::fromLatin1(event));
        if (!found)
            throw EVEError("no event " + std::string(event) + " on " + trigger.Name.toStdString());
        found->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), found->ActionList().Count());
        return action;
    }

    template <typename T>
    T* BindTimer(TComponent& timer, const QString& target)
    {
        T* action = m_Library.AddAction<T>(target);
        timer.OnTimer->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), timer.OnTimer->ActionList().Count());
        return action;
    }

    // A button that triggers actions when clicked.
    TComponent& Trigger(const QString& name)
    {
        const int index = m_Triggers++;
        return Add(QStringLiteral("Button"), name, 620 + (index % 3) * 130, 10 + (index / 3) * 30,
                   QStringLiteral("<input type=\"button\" value=\"%1\"%E>").arg(name));
    }

    QString Write(const QString& basePath)
    {
        TFakeEditorScope active(&m_Library);
        TRichTextStandIn richText;
        const TDispatcherToken html = Disp_CompRVGetHTML().Register(&richText, &TRichTextStandIn::GetHTML);
        m_Page.Events->PrepareContent(&richText);
        for (const auto& component : m_Components) {
            component->Events->PrepareContent(&richText);
            component->OnTimer->PrepareContent(&richText);
        }

        QString page = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
            "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
            "<title>Actions</title>\r\n<style type=\"text/css\">\r\n<!--\r\n"
            ".ClPage { background-color: #FFFFFF; margin: 0 }\r\n");
        for (const auto& c : m_Components) {
            if (c->Kind == u"Timer" || c->Kind == u"Form")
                continue;
            page += QStringLiteral(".Cl%1 { position: absolute; left: %2px; top: %3px; width: %4px; height: %5px; "
                                   "visibility: inherit; %6}\r\n")
                        .arg(c->Name, QString::number(c->Left), QString::number(c->Top), QString::number(c->Width),
                             QString::number(c->Height), c->Style);
        }
        page += QStringLiteral("-->\r\n</style>\r\n<script language=\"JavaScript\" type=\"text/JavaScript\">\r\n<!--\r\n");
        page += Script(basePath);
        page += QStringLiteral("\r\n//-->\r\n</script>\r\n</head>\r\n<body id=\"WebPage\" class=\"ClPage\"");
        page += EventAttributes(m_Page) + QStringLiteral(">\r\n");
        for (const auto& c : m_Components) {
            if (c->Kind == u"Form")
                page += Element(*c);
        }
        for (const auto& c : m_Components) {
            if (c->Kind != u"Form" && c->Kind != u"Timer")
                page += Element(*c);
        }
        page += QStringLiteral("</body>\r\n</html>\r\n");
        return page;
    }

private:
    class TFakeEditorScope
    {
    public:
        explicit TFakeEditorScope(TVLActionLibrary* library)
            : m_Scope(TVLActionLibraryLookup{[library](TVisualEditorDev*) { return library; },
                                             [] {
                                                 static char editor;
                                                 return reinterpret_cast<TVisualEditorDev*>(&editor);
                                             }})
        {
        }

    private:
        TVLActionLibraryLookupScope m_Scope;
    };

    void Register(TComponent& component)
    {
        for (const QString& name : EventsOfKind(component.Kind))
            component.Events->AddEventWithDescription(&TVLEvent::StaticClassInfo(), name, EventDescription(name));
    }

    static QString EventAttributes(const TComponent& c)
    {
        QString attributes;
        for (int i = 0; i < c.Events->EventList().Count(); ++i) {
            const TVLEvent* event = c.Events->EventList().GetItem(i);
            if (event->ActionList().Count() == 0)
                continue;
            QString attribute = event->Name();
            attribute[0] = attribute[0].toLower();
            attributes += QStringLiteral(" %1=\"Fn%2%3()\"").arg(attribute, c.Name, event->Name());
        }
        return attributes;
    }

    static QString Element(const TComponent& c)
    {
        QString markup = c.Markup;
        const QString id = QStringLiteral(" id=\"%1\" class=\"Cl%1\"").arg(c.Name);
        // The id and class go right after the tag name.
        const qsizetype blank = markup.indexOf(QRegularExpression(QStringLiteral("[ >]")));
        markup.insert(blank, id);
        return markup.replace(QStringLiteral("%E"), EventAttributes(c)) + QStringLiteral("\r\n");
    }

    QString Script(const QString& basePath)
    {
        TScriptGenerator g(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        g.BeginBlock(false);
        TVLRequiredFunctions functions;
        m_Library.AddRequiredFunctions(functions);
        for (const auto& c : m_Components)
            if (!c->FormName.isEmpty())
                functions = functions + TVLRequiredFunctions{rfGetObject, rfIsVisible};
        WriteRequiredFunctions(g, functions);

        for (const auto& c : m_Components) {
            if (c->Kind == u"Timer")
                WriteTimer(g, *c, basePath);
            else if (c->Kind == u"Form")
                WriteForm(g, *c, basePath);
        }
        for (int i = 0; i < m_Page.Events->EventList().Count(); ++i)
            WriteEventFunction(g, QStringLiteral("WebPage"), *m_Page.Events->EventList().GetItem(i), basePath);
        for (const auto& c : m_Components) {
            if (c->Kind == u"Form")
                continue;
            for (int i = 0; i < c->Events->EventList().Count(); ++i)
                WriteEventFunction(g, c->Name, *c->Events->EventList().GetItem(i), basePath);
        }
        return g.Text();
    }

    // The timer's script as the timer component writes it.
    static void WriteTimer(TScriptGenerator& g, TComponent& t, const QString& basePath)
    {
        const QString& n = t.Name;
        g.AddLine(QStringLiteral("var %1delay = new Number(%2)").arg(n, t.Delay));
        g.AddLine(QStringLiteral("var %1id = new Number()").arg(n));
        g.AddLine(QStringLiteral("var %1val = new Number(0)").arg(n));
        g.AddLine(QStringLiteral("var %1max = new Number(0)").arg(n));
        g.AddLine(QString());
        g.AddLine(QStringLiteral("function %1Process()").arg(n));
        g.BeginBlock(true);
        t.OnTimer->WriteScript(g, basePath);
        g.AddLine(QStringLiteral("%1val += 1").arg(n));
        g.AddLine(QStringLiteral("if (%1val == %1max) %1Stop()").arg(n));
        g.EndBlock(true);
        g.AddLine(QString());
        g.AddLine(QStringLiteral("function %1Start()").arg(n));
        g.BeginBlock(true);
        g.AddLine(QStringLiteral("%1Stop()").arg(n));
        g.AddLine(QStringLiteral("%1val = 0").arg(n));
        g.AddLine(QStringLiteral("%1id = setInterval(\"%1Process()\", %1delay)").arg(n));
        g.EndBlock(true);
        g.AddLine(QString());
        g.AddLine(QStringLiteral("function %1Stop()").arg(n));
        g.BeginBlock(true);
        g.AddLine(QStringLiteral("clearInterval(%1id)").arg(n));
        g.EndBlock(true);
    }

    // The form's reset and submit functions as the form component writes them.
    void WriteForm(TScriptGenerator& g, TComponent& form, const QString& basePath)
    {
        g.AddLine(QStringLiteral("function Fn%1OnReset()").arg(form.Name));
        g.BeginBlock(true);
        for (const auto& c : m_Components)
            if (c->FormName == form.Name)
                g.AddLine(QStringLiteral("getObject(\"%1\").value = getObject(\"%1\").defaultValue").arg(c->Name));
        form.Events->FindEvent(QStringLiteral("OnReset"))->WriteScript(g, basePath);
        g.EndBlock(true);
        g.AddLine(QString());
        g.AddLine(QStringLiteral("function Fn%1OnSubmit()").arg(form.Name));
        g.BeginBlock(true);
        for (const auto& c : m_Components)
            if (c->FormName == form.Name)
                g.AddLine(QStringLiteral("addHiddenInput(\"%1\", \"%2\")").arg(form.Name, c->Name));
        form.Events->FindEvent(QStringLiteral("OnSubmit"))->WriteScript(g, basePath);
        g.EndBlock(true);
    }

    TVLActionLibrary m_Library;
    TComponent m_Page;
    std::vector<std::unique_ptr<TComponent>> m_Components;
    std::map<QString, TComponent*> m_ByName;
    int m_Triggers = 0;
};

QString RichText(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

void WriteImage(const QString& folder, const QString& name, QRgb color)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(color);
    QDir().mkpath(folder + QStringLiteral("/images"));
    if (!image.save(folder + QStringLiteral("/images/") + name, "PNG"))
        throw EVEError("cannot write the image " + name.toStdString());
}

// One trigger per effect; actions.test.js checks them one by one.
void BuildKinds(TPage& page)
{
    const QString box = QStringLiteral("<div>box</div>");
    page.Add("Panel", "Panel1", 10, 10, box, "background-color: #FFFFFF; border: 1px solid #010203; ");
    page.Add("Text", "Text1", 10, 130, "<div><p>old text</p></div>");
    page.Add("Button", "Button1", 10, 200, "<input type=\"button\" value=\"Press\"%E>");
    page.Add("Edit", "Edit1", 10, 240, "<input type=\"text\" value=\"start\"%E>");
    page.Add("Memo", "Memo1", 10, 280, "<textarea%E></textarea>").Height = 60;
    page.Add("CheckBox", "CheckBox1", 10, 350, "<input type=\"checkbox\"%E>");
    page.Add("RadioButton", "RadioButton1", 120, 350, "<input type=\"radio\" name=\"Group1\"%E>");
    page.Add("ComboBox", "ComboBox1", 10, 390, "<select%E><option>one</option><option>two</option></select>");
    page.Add("Image", "Image1", 10, 430, "<img src=\"images/first.png\"%E>");
    page.Add("IFrame", "IFrame1", 300, 10, "<iframe src=\"about:blank\"></iframe>").Height = 100;
    page.Add("Panel", "MoveBox", 300, 200, box);
    page.Add("Panel", "TimerBox", 100, 500, box);
    page.Add("Form", "Form1", 0, 0,
                                "<form name=\"Form1\" method=\"get\" action=\"submit/form1\" "
                                "onReset=\"FnForm1OnReset()\" onSubmit=\"FnForm1OnSubmit()\"></form>");
    page.Add("Edit", "Edit2", 300, 240, "<input type=\"text\" value=\"field value\"%E>").FormName = QStringLiteral("Form1");
    TComponent& timer1 = page.Add("Timer", "Timer1", 0, 0, QString());
    page.Add("Timer", "Timer2", 0, 0, QString());

    // The page's own load event.
    page.Bind<TVLActionBackColor>(page.Page(), "OnLoad", "Text1")->SetNewColor(QStringLiteral("#FFFF00"));

    page.Bind<TVLActionBackColor>(page.Trigger("DoBackColor"), "OnClick", "Panel1")->SetNewColor("#FF0000");
    page.Bind<TVLActionBackColor>(page.Trigger("DoPageColor"), "OnClick", "WebPage")->SetNewColor("#00FF00");
    page.Bind<TVLActionBackImage>(page.Trigger("DoBackImage"), "OnClick", "Panel1")->SetPicID("{IMG}");
    page.Bind<TVLActionBackImage>(page.Trigger("DoBackImageNone"), "OnClick", "Panel1")->SetPicID("{NONE}");
    auto* border = page.Bind<TVLActionBorder>(page.Trigger("DoBorder"), "OnClick", "Panel1");
    border->SetNewColor("#0000FF");
    border->SetNewStyle("dotted");
    border->SetNewWidth("3");
    page.Bind<TVLActionBorder>(page.Trigger("DoBorderDefault"), "OnClick", "Panel1")->SetNewStyle("default");
    TComponent& captions = page.Trigger("DoCaption");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Edit1")->SetNewCaption("new text");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Button1")->SetNewCaption("Pressed");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Memo1")->SetNewCaption("first\r\nsecond");
    page.Bind<TVLActionChecked>(page.Trigger("DoCheck"), "OnClick", "CheckBox1")->SetChecked(CChecked);
    page.Bind<TVLActionChecked>(page.Trigger("DoUncheck"), "OnClick", "CheckBox1")->SetChecked(CUnChecked);
    page.Bind<TVLActionChecked>(page.Trigger("DoSwitchCheck"), "OnDblClick", "RadioButton1");
    page.Bind<TVLActionEnabled>(page.Trigger("DoTimerStart"), "OnClick", "Timer1")->SetNewEnabled(true);
    page.Bind<TVLActionEnabled>(page.Trigger("DoTimerStop"), "OnClick", "Timer1");
    page.Bind<TVLActionDelay>(page.Trigger("DoTimerFast"), "OnClick", "Timer1")->SetNewDelay("250");
    TComponent& fresh = page.Trigger("DoDelayFresh");
    page.Bind<TVLActionDelay>(fresh, "OnClick", "Timer2");
    page.Bind<TVLActionMessage>(fresh, "OnClick", "General Actions")->SetNewMessage("after delay");
    auto* font = page.Bind<TVLActionFont>(page.Trigger("DoFont"), "OnClick", "Text1");
    font->SetFontColor("#800000");
    font->SetFontFamily("Courier New");
    font->SetFontSize("014");
    font->SetFontStyle("italic");
    font->SetFontWidth("bold");
    page.Bind<TVLActionGoTo>(page.Trigger("DoGoTo"), "OnClick", "General Actions")->SetURL("next.html?from=goto");
    auto* blank = page.Bind<TVLActionGoTo>(page.Trigger("DoGoToBlank"), "OnClick", "General Actions");
    blank->SetTarget("Blank");
    blank->SetURL("next.html?from=blank");
    page.Bind<TVLActionHistoryBack>(page.Trigger("DoBack"), "OnClick", "General Actions");
    page.Bind<TVLActionHistoryForward>(page.Trigger("DoForward"), "OnClick", "General Actions");
    page.Bind<TVLActionImage>(page.Trigger("DoImage"), "OnClick", "Image1")->SetPicID("{IMG}");
    TComponent& noImage = page.Trigger("DoImageNone");
    page.Bind<TVLActionImage>(noImage, "OnClick", "Image1")->SetPicID("{NONE}");
    page.Bind<TVLActionMessage>(noImage, "OnClick", "General Actions")->SetNewMessage("image skipped");
    page.Bind<TVLActionLocation>(page.Trigger("DoLocation"), "OnClick", "IFrame1")->SetURL("next.html?from=frame");
    page.Bind<TVLActionMessage>(page.Trigger("DoMessage"), "OnClick", "General Actions")->SetNewMessage("Hello, \"World\"");
    using P = TVLActionPosition;
    auto* fixed = page.Bind<P>(page.Trigger("DoMoveFixed"), "OnClick", "MoveBox");
    fixed->SetValue(P::pvLeft, "400");
    fixed->SetValue(P::pvTop, "40");
    fixed->SetValue(P::pvWidth, "50");
    fixed->SetValue(P::pvHeight, "20");
    auto* delta = page.Bind<P>(page.Trigger("DoMoveDelta"), "OnClick", "MoveBox");
    delta->SetFixed(false);
    delta->SetValue(P::pvDeltaLeft, "30");
    delta->SetValue(P::pvMaxLeft, "350");
    delta->SetValue(P::pvDeltaTop, "-150");
    delta->SetValue(P::pvMinTop, "0");
    delta->SetValue(P::pvDeltaWidth, "5");
    delta->SetValue(P::pvDeltaHeight, "-30");
    delta->SetValue(P::pvMinHeight, "10");
    page.Bind<TVLActionReset>(page.Trigger("DoReset"), "OnClick", "Form1");
    page.Bind<TVLActionSubmit>(page.Trigger("DoSubmit"), "OnClick", "Form1");
    page.Bind<TVLActionText>(page.Trigger("DoText"), "OnClick", "Text1")->SetRVText(RichText("Fresh text\r\nsecond line"));
    page.Bind<TVLActionTextAlign>(page.Trigger("DoAlign"), "OnMouseOver", "Edit1")->SetNewTextAlign(TACenter);
    page.Bind<TVLActionVisibility>(page.Trigger("DoHide"), "OnClick", "Panel1")->SetVisibility(VHidden);
    page.Bind<TVLActionVisibility>(page.Trigger("DoShow"), "OnClick", "Panel1")->SetVisibility(VVisible);
    page.Bind<TVLActionVisibility>(page.Trigger("DoToggle"), "OnClick", "Panel1");
    TComponent& missing = page.Trigger("DoMissing");
    page.Bind<TVLActionCaption>(missing, "OnClick", "Deleted1")->SetNewCaption("lost");
    page.Bind<TVLActionMessage>(missing, "OnClick", "General Actions")->SetNewMessage("still runs");

    // Every tick moves the timer's box right by 10 pixels, up to 130.
    auto* tick = page.BindTimer<P>(timer1, "TimerBox");
    tick->SetFixed(false);
    tick->SetValue(P::pvDeltaLeft, "10");
    tick->SetValue(P::pvMaxLeft, "130");
}

// Every text slot holds the hostile text.
void BuildHostile(TPage& page)
{
    page.Add("Panel", "Panel1", 10, 10, "<div>box</div>", "border: 1px solid #010203; ");
    page.Add("Text", "Text1", 10, 130, "<div>old</div>");
    page.Add("Memo", "Memo1", 10, 200, "<textarea></textarea>").Height = 60;
    page.Add("IFrame", "IFrame1", 300, 10, "<iframe src=\"about:blank\"></iframe>");
    page.Add("Image", "Image1", 10, 300, "<img src=\"images/first.png\">");
    TComponent& all = page.Trigger("DoAll");
    page.Bind<TVLActionCaption>(all, "OnClick", "Memo1")->SetNewCaption(HostileText);
    page.Bind<TVLActionBackColor>(all, "OnClick", "Panel1")->SetNewColor(HostileText);
    auto* border = page.Bind<TVLActionBorder>(all, "OnClick", "Panel1");
    border->SetNewColor(HostileText);
    border->SetNewStyle(HostileText);
    border->SetNewWidth(HostileText);
    auto* font = page.Bind<TVLActionFont>(all, "OnClick", "Text1");
    font->SetFontColor(HostileText);
    font->SetFontFamily(HostileText);
    font->SetFontStyle(HostileText);
    font->SetFontWidth(HostileText);
    page.Bind<TVLActionText>(all, "OnClick", "Text1")->SetRVText(RichText(HostileText));
    page.Bind<TVLActionLocation>(all, "OnClick", "IFrame1")->SetURL("next.html?q=" + HostileText);
    page.Bind<TVLActionImage>(all, "OnClick", "Image1")->SetPicID("{HOSTILE}");
    page.Bind<TVLActionBackImage>(all, "OnClick", "Panel1")->SetPicID("{HOSTILE}");
    page.Bind<TVLActionMessage>(all, "OnClick", "General Actions")->SetNewMessage(HostileText);
    page.Bind<TVLActionGoTo>(page.Trigger("DoGo"), "OnClick", "General Actions")->SetURL("next.html?q=" + HostileText);
    auto* blank = page.Bind<TVLActionGoTo>(page.Trigger("DoGoBlank"), "OnClick", "General Actions");
    blank->SetTarget("Blank");
    blank->SetURL("next.html?q=" + HostileText);
}

int Run(const QString& caseName, const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    QTemporaryDir runFolder;
    if (!runFolder.isValid())
        throw EVEError("no temporary folder");
    TCoreServices services(TRunFolderPlaces{runFolder.path(), runFolder.path(), runFolder.path()});

    std::map<QString, TVLLibraryImageInfo> images{
        {QStringLiteral("{IMG}"), {QStringLiteral("pic one (1).png"), false, QString()}},
        {QStringLiteral("{HOSTILE}"), {HostileFileName, false, QString()}},
    };
    TVLLibraryImageLookupScope lookup([&images](const QString& id) -> std::optional<TVLLibraryImageInfo> {
        const auto it = images.find(id);
        return it == images.end() ? std::nullopt : std::optional(it->second);
    });

    TPage page;
    if (caseName == u"kinds")
        BuildKinds(page);
    else if (caseName == u"hostile")
        BuildHostile(page);
    else {
        std::cerr << "Unknown case \"" << caseName.toStdString() << "\"\n";
        return 1;
    }
    WriteImage(folder, QStringLiteral("first.png"), qRgb(0, 0, 255));
    WriteImage(folder, images[QStringLiteral("{IMG}")].FileName, qRgb(255, 0, 0));
    WriteImage(folder, HostileFileName, qRgb(0, 255, 0));

    TScriptGenerator next(folder + QStringLiteral("/next.html"), QStringLiteral("  "), TScriptMode::smHTML);
    next.AddLine(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Next</title></head>"
                                "<body><p id=\"arrived\">Arrived</p></body></html>"));
    next.SaveToFile();

    TScriptGenerator generator(fileName, QStringLiteral("  "), TScriptMode::smHTML);
    generator.SetText(page.Write(folder + u'/'));
    generator.SaveToFile();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: browser_actions_writer <case> <output file>\n";
        return 2;
    }
    try {
        return Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
