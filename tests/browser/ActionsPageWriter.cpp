// Page writer of the browser's action tests: pages whose events carry every action kind, exported.
//   browser_actions_writer <case> <output file>      cases: kinds, hostile
// Beside the page it writes next.html (a target for the navigating actions) and the images below
// images/, copied from the program's image library.
// The texts are turned into HTML by the program's own rich-text services.

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreComponentsTimer.h"
#include "CoreComponentsWebForm.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreRichTextServices.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "PageWriterSupport.h"
#include "RichTextStream.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace
{
// Quotes, backslashes, the end of a script element, a comment opener, line breaks, non-ASCII and a
// template marker: what the text slots of the hostile case hold.
const QString HostileText = QStringLiteral("Say \"hi\" & 'bye' \\ </script><!-- <b>x</b>\r\nL\u00e9a \u20ac \u4e2d %1 $&");
// A library file name with everything the address encoding must handle that the library's name
// rules let through (they refuse the backslash).
const QString HostileFileName = QStringLiteral("it's \"odd\" <!-- #1 (x) 100% \u00e9?.png");

// ---- building the pages ---------------------------------------------------------------------

// The writer's page with the helpers of the two cases.
class TActionsPage
{
public:
    TActionsPage(TWriterPage& writer, const QString& outputFile)
        : m_Writer(writer), m_Folder(QFileInfo(outputFile).absolutePath())
    {
        if (!m_Sources.isValid())
            throw std::runtime_error("no temporary folder for the library's sources");
        m_RichText = std::make_shared<TCoreRichTextServices>();
        auto tokens = std::make_shared<std::vector<TDispatcherToken>>();
        m_RichText->RegisterHandlers(*tokens);
        m_Writer.Keep(tokens);
        m_Writer.Keep(m_RichText);
    }

    TWriterPage& Writer() { return m_Writer; }
    TVEComponentWebPage& Page() { return m_Writer.Page(); }

    template <typename T>
    T& Add(const QString& name, int left, int top, int width = -1, int height = -1)
    {
        return m_Writer.Add<T>(name, left, top, width, height);
    }

    // A real control of kind T with that caption.
    template <typename T>
    T& Control(const QString& name, const QString& caption, int left, int top, int width = -1, int height = -1)
    {
        T& control = Add<T>(name, left, top, width, height);
        control.SetCaption(caption);
        return control;
    }

    // A Text showing that text in Arial 10.
    TVEComponentText& Text(const QString& name, const QString& text, int left, int top, int width, int height)
    {
        auto& component = Add<TVEComponentText>(name, left, top, width, height);
        m_RichText->TextToRichText(static_cast<TVEComponent*>(&component), text, QString(), QStringLiteral("Arial"), 10,
                                   0, false, false);
        return component;
    }

    // A real button that triggers actions.
    TVEComponentButton& Trigger(const QString& name)
    {
        const int index = m_Triggers++;
        return Control<TVEComponentButton>(name, name, 620 + (index % 3) * 130, 10 + (index / 3) * 34, 120, 30);
    }

    // A new action of kind A on Target, appended to the event of Trigger.
    template <typename A>
    A* Bind(TCoreComponentBase& trigger, const char* event, const QString& target)
    {
        A& action = m_Writer.Action<A>(target);
        TWriterPage::Bind(trigger, event, action);
        return &action;
    }

    // A new action of kind A on Target, run on every tick of the timer.
    template <typename A>
    A* BindTimer(TVEComponentTimer& timer, const QString& target)
    {
        A& action = m_Writer.Action<A>(target);
        TVLActionIDContainer& ticks = timer.Values().BoundActions();
        ticks.InsertActionID(&TVLActionID::StaticClassInfo(), action.ID(), ticks.ActionList().Count());
        return &action;
    }

    // A picture of 3 x 2 pixels taken into the program's image library under that file name.
    QString LibraryImage(const QString& fileName, QRgb color)
    {
        const QString source = m_Sources.filePath(fileName);
        WriteImage(source, color);
        auto image = std::make_unique<TLibImage>(&GlobalLibrary());
        image->LoadFromFile(source, true);
        if (image->GetFileName() != fileName)
            throw std::runtime_error("the library renamed " + fileName.toStdString());
        return GlobalLibrary().Add(std::move(image))->ID();
    }

    // What the export command does around the page: the library's files beside the page, and the
    // companion files of the tests.
    void Finish()
    {
        if (!GlobalLibrary().CopyFiles(m_Folder, true))
            throw std::runtime_error("the library's files were not copied");
        TScriptGenerator next(m_Folder + QStringLiteral("/next.html"), QStringLiteral("  "), TScriptMode::smHTML);
        next.AddLine(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Next</title></head>"
                                    "<body><p id=\"arrived\">Arrived</p></body></html>"));
        next.SaveToFile();
    }

private:
    static void WriteImage(const QString& path, QRgb color)
    {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(color);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            throw std::runtime_error("cannot write the image " + path.toStdString());
    }

    TWriterPage& m_Writer;
    QString m_Folder;
    QTemporaryDir m_Sources;
    std::shared_ptr<TCoreRichTextServices> m_RichText;
    int m_Triggers = 0;
};

// A stored rich text of one plain paragraph per line.
QString RichText(const QString& text)
{
    const TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument document;
    for (const QString& line : SplitLines(text))
        document.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, line, {}}}});
    return QString::fromLatin1(WriteRichTextStream(document, &styles).toBase64());
}

// A panel with a border of its own, the target of the colour, border and visibility actions.
TVEComponentPanel& Box(TActionsPage& page, int left, int top)
{
    auto& box = page.Add<TVEComponentPanel>(QStringLiteral("Box1"), left, top, 100, 100);
    box.SetBackColor(QStringLiteral("#FFFFFF"));
    box.SetBorderStyle(QStringLiteral("solid"));
    box.SetBorderWidth(1);
    box.SetBorderColor(QStringLiteral("#010203"));
    return box;
}

// A frameless panel, so that its element is as large as the panel.
TVEComponentPanel& PlainPanel(TActionsPage& page, const QString& name, int left, int top, int width, int height)
{
    auto& panel = page.Add<TVEComponentPanel>(name, left, top, width, height);
    panel.SetBorderWidth(0);
    return panel;
}

// An image showing a library picture of that file name.
TVEComponentImage& Picture(TActionsPage& page, const QString& fileName, int left, int top)
{
    auto& image = page.Add<TVEComponentImage>(QStringLiteral("Image1"), left, top, 100, 24);
    image.SetPicID(page.LibraryImage(fileName, qRgb(0, 0, 255)));
    return image;
}

TVEComponentIFrame& Frame(TActionsPage& page, int left, int top)
{
    auto& frame = page.Add<TVEComponentIFrame>(QStringLiteral("iFrame1"), left, top, 100, 100);
    frame.m_Location = QStringLiteral("about:blank");
    return frame;
}

// One trigger per effect; actions.test.js checks them one by one.
void BuildKinds(TActionsPage& page)
{
    const QString image = page.LibraryImage(QStringLiteral("pic one (1).png"), qRgb(255, 0, 0));
    Box(page, 10, 10);
    page.Control<TVEComponentMemo>("Note1", "note", 10, 130, 200, 60);
    page.Control<TVEComponentButton>("Button1", "Press", 10, 200);
    page.Control<TVEComponentEdit>("Edit1", "start", 10, 240);
    page.Control<TVEComponentMemo>("Memo1", "", 10, 280, 100, 60);
    page.Add<TVEComponentCheckBox>("CheckBox1", 10, 350, 24, 24);
    page.Add<TVEComponentRadioButton>("RadioButton1", 120, 350, 24, 24).SetGroupName(QStringLiteral("Group1"));
    Picture(page, QStringLiteral("first.png"), 10, 430);
    Frame(page, 300, 10);
    page.Text("Text1", "old text", 300, 130, 200, 60);
    PlainPanel(page, "MoveBox", 300, 200, 100, 24);
    PlainPanel(page, "TimerBox", 100, 500, 100, 24);
    page.Add<TVEComponentForm>("Form1", 0, 0).m_Action = QStringLiteral("submit/form1");
    page.Control<TVEComponentEdit>("Edit2", "field value", 300, 240).SetFormFieldName(QStringLiteral("Form1"));
    auto& timer1 = page.Add<TVEComponentTimer>("Timer1", 0, 0);
    page.Add<TVEComponentTimer>("Timer2", 0, 0);

    // The page's own load event.
    page.Bind<TVLActionBackColor>(page.Page(), "OnLoad", "Note1")->SetNewColor(QStringLiteral("#FFFF00"));

    page.Bind<TVLActionBackColor>(page.Trigger("DoBackColor"), "OnClick", "Box1")->SetNewColor("#FF0000");
    page.Bind<TVLActionBackColor>(page.Trigger("DoPageColor"), "OnClick", "WebPage")->SetNewColor("#00FF00");
    page.Bind<TVLActionBackImage>(page.Trigger("DoBackImage"), "OnClick", "WebPage")->SetPicID(image);
    page.Bind<TVLActionBackImage>(page.Trigger("DoBackImageNone"), "OnClick", "WebPage")->SetPicID("{NONE}");
    auto* border = page.Bind<TVLActionBorder>(page.Trigger("DoBorder"), "OnClick", "Box1");
    border->SetNewColor("#0000FF");
    border->SetNewStyle("dotted");
    border->SetNewWidth("3");
    page.Bind<TVLActionBorder>(page.Trigger("DoBorderDefault"), "OnClick", "Box1")->SetNewStyle("default");
    auto& captions = page.Trigger("DoCaption");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Edit1")->SetNewCaption("new text");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Button1")->SetNewCaption("Pressed");
    page.Bind<TVLActionCaption>(captions, "OnClick", "Memo1")->SetNewCaption("first\r\nsecond");
    page.Bind<TVLActionChecked>(page.Trigger("DoCheck"), "OnClick", "CheckBox1")->SetChecked(CChecked);
    page.Bind<TVLActionChecked>(page.Trigger("DoUncheck"), "OnClick", "CheckBox1")->SetChecked(CUnChecked);
    page.Bind<TVLActionChecked>(page.Trigger("DoSwitchCheck"), "OnDblClick", "RadioButton1");
    page.Bind<TVLActionEnabled>(page.Trigger("DoTimerStart"), "OnClick", "Timer1")->SetNewEnabled(true);
    page.Bind<TVLActionEnabled>(page.Trigger("DoTimerStop"), "OnClick", "Timer1");
    page.Bind<TVLActionDelay>(page.Trigger("DoTimerFast"), "OnClick", "Timer1")->SetNewDelay("250");
    auto& fresh = page.Trigger("DoDelayFresh");
    page.Bind<TVLActionDelay>(fresh, "OnClick", "Timer2");
    page.Bind<TVLActionMessage>(fresh, "OnClick", "General Actions")->SetNewMessage("after delay");
    auto* font = page.Bind<TVLActionFont>(page.Trigger("DoFont"), "OnClick", "Note1");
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
    page.Bind<TVLActionImage>(page.Trigger("DoImage"), "OnClick", "Image1")->SetPicID(image);
    auto& noImage = page.Trigger("DoImageNone");
    page.Bind<TVLActionImage>(noImage, "OnClick", "Image1")->SetPicID("{NONE}");
    page.Bind<TVLActionMessage>(noImage, "OnClick", "General Actions")->SetNewMessage("image skipped");
    page.Bind<TVLActionLocation>(page.Trigger("DoLocation"), "OnClick", "iFrame1")->SetURL("next.html?from=frame");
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
    page.Bind<TVLActionVisibility>(page.Trigger("DoHide"), "OnClick", "Box1")->SetVisibility(VHidden);
    page.Bind<TVLActionVisibility>(page.Trigger("DoShow"), "OnClick", "Box1")->SetVisibility(VVisible);
    page.Bind<TVLActionVisibility>(page.Trigger("DoToggle"), "OnClick", "Box1");
    auto& missing = page.Trigger("DoMissing");
    page.Bind<TVLActionCaption>(missing, "OnClick", "Deleted1")->SetNewCaption("lost");
    // Aimed at components whose kind does not allow them: left out like a missing target.
    page.Bind<TVLActionEnabled>(missing, "OnClick", "Edit1");
    page.Bind<TVLActionChecked>(missing, "OnClick", "Edit1");
    page.Bind<TVLActionReset>(missing, "OnClick", "Box1");
    page.Bind<TVLActionDelay>(missing, "OnClick", "Box1");
    page.Bind<TVLActionCaption>(missing, "OnClick", "Timer1")->SetNewCaption("lost");
    page.Bind<TVLActionMessage>(missing, "OnClick", "General Actions")->SetNewMessage("still runs");

    // Every tick moves the timer's box right by 10 pixels, up to 130.
    auto* tick = page.BindTimer<P>(timer1, "TimerBox");
    tick->SetFixed(false);
    tick->SetValue(P::pvDeltaLeft, "10");
    tick->SetValue(P::pvMaxLeft, "130");
}

// Every text slot holds the hostile text.
void BuildHostile(TActionsPage& page)
{
    const QString image = page.LibraryImage(HostileFileName, qRgb(0, 255, 0));
    Box(page, 10, 10);
    page.Control<TVEComponentMemo>("Note1", "note", 10, 130, 200, 60);
    page.Control<TVEComponentMemo>("Memo1", "", 10, 200, 100, 60);
    page.Text("Text1", "old", 300, 130, 200, 60);
    Frame(page, 300, 10);
    Picture(page, QStringLiteral("first.png"), 10, 300);
    auto& all = page.Trigger("DoAll");
    page.Bind<TVLActionCaption>(all, "OnClick", "Memo1")->SetNewCaption(HostileText);
    page.Bind<TVLActionBackColor>(all, "OnClick", "Box1")->SetNewColor(HostileText);
    auto* border = page.Bind<TVLActionBorder>(all, "OnClick", "Box1");
    border->SetNewColor(HostileText);
    border->SetNewStyle(HostileText);
    border->SetNewWidth(HostileText);
    auto* font = page.Bind<TVLActionFont>(all, "OnClick", "Note1");
    font->SetFontColor(HostileText);
    font->SetFontFamily(HostileText);
    font->SetFontStyle(HostileText);
    font->SetFontWidth(HostileText);
    page.Bind<TVLActionText>(all, "OnClick", "Text1")->SetRVText(RichText(HostileText));
    page.Bind<TVLActionLocation>(all, "OnClick", "iFrame1")->SetURL("next.html?q=" + HostileText);
    page.Bind<TVLActionImage>(all, "OnClick", "Image1")->SetPicID(image);
    page.Bind<TVLActionBackImage>(all, "OnClick", "WebPage")->SetPicID(image);
    page.Bind<TVLActionMessage>(all, "OnClick", "General Actions")->SetNewMessage(HostileText);
    page.Bind<TVLActionGoTo>(page.Trigger("DoGo"), "OnClick", "General Actions")->SetURL("next.html?q=" + HostileText);
    auto* blank = page.Bind<TVLActionGoTo>(page.Trigger("DoGoBlank"), "OnClick", "General Actions");
    blank->SetTarget("Blank");
    blank->SetURL("next.html?q=" + HostileText);
}

TWriterCase Case(void (*build)(TActionsPage&))
{
    return [build](TWriterPage& writer, const QString& outputFile) {
        TActionsPage page(writer, outputFile);
        build(page);
        page.Finish();
    };
}
} // namespace

int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {
        {QStringLiteral("kinds"), Case(&BuildKinds)},
        {QStringLiteral("hostile"), Case(&BuildHostile)},
    });
}
