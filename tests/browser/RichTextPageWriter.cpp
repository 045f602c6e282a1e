// Page writer of the browser's rich-text tests: Text components and Text actions, exported.
//
// Builds pages of Text components and Text actions and exports them with the program's own export
// and rich-text services: `browser_richtext_writer <case> <output file>`. Beside the page it writes
// <output file>.layout.json: each Text's bounds on the design surface and, for the long paragraph,
// its number of lines there and the least room left at a line's end. Case `edited` formats a Text
// through the program's rich-text editor window, as a user does, before the export.

#include "CoreComponentsText.h"
#include "CoreRichTextServices.h"
#include "PageWriterSupport.h"
#include "RichTextFixtures.h"
#include "RichTextRender.h"
#include "RichTextStream.h"
#include "c_ColorButton.h"
#include "c_RichTextEdit.h"
#include "f_HyperTextEditor.h"
#include "f_TextEditor.h"
#include "u_TableCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace
{
const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// The page's rich-text services, registered as the main window registers them.
TCoreRichTextServices& Services(TWriterPage& writer)
{
    auto services = std::make_shared<TCoreRichTextServices>();
    auto tokens = std::make_shared<std::vector<TDispatcherToken>>();
    services->RegisterHandlers(*tokens);
    writer.Keep(tokens);
    writer.Keep(services);
    return *services;
}

TVEComponentText& AddText(TWriterPage& writer, TCoreRichTextServices& services, const QString& name, int left,
                          int top, int width, int height)
{
    auto& text = writer.Add<TVEComponentText>(name, left, top, width, height);
    services.TextToRichText(static_cast<TVEComponent*>(&text), name, QString(), QStringLiteral("Arial"), 10, 0, false,
                            false);
    return text;
}

void SetText(TVEComponentText& text, const TRTDocument& document, const TRTStyleSheet& styles)
{
    text.SetRVText(QString::fromLatin1(WriteRichTextStream(document, &styles).toBase64()));
}

// Lines of the text as the design surface lays it out, and the least room at the end of a line
// that wrapped (so that a browser's slightly other glyph widths cannot move a word).
QJsonObject DesignLines(TVEComponentText& text)
{
    const auto stream = ReadRichTextStream(text.RVStream().data());
    const auto document = LayoutRichText(stream->Document, stream->Styles, text.Margins());
    document->setTextWidth(text.Width() - 2 * text.FrameWidth());
    int lines = 0;
    double slack = 1e9;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        lines += layout->lineCount();
        for (int i = 0; i + 1 < layout->lineCount(); ++i)
            slack = std::min(slack, layout->lineAt(i).width() - layout->lineAt(i).naturalTextWidth());
    }
    return QJsonObject{{QStringLiteral("lines"), lines}, {QStringLiteral("slack"), slack}};
}

void WriteLayout(TWriterPage& writer, const QString& outputFile, const QJsonObject& extra)
{
    TVEComponentList all(false);
    writer.Page().GetChildren(all, true);
    QJsonObject layout = extra;
    QJsonObject boxes;
    for (TVEComponent* component : all) {
        const TVERect b = component->GetAbsoluteBounds();
        boxes.insert(component->Name(), QJsonArray{qint64(b.Left), qint64(b.Top), qint64(b.Width()), qint64(b.Height())});
    }
    layout.insert(QStringLiteral("boxes"), boxes);
    QFile file(outputFile + QStringLiteral(".layout.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(layout).toJson()) < 0)
        throw std::runtime_error("cannot write the layout file");
}

TRTParagraph Paragraph(int style, std::vector<TRTItem> items)
{
    return TRTParagraph{style, std::move(items)};
}

// Selects [Anchor, Position) in the editor window's text.
void Select(TfrmTextEditor& window, int anchor, int position)
{
    QTextCursor cursor(window.Editor().document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    window.Editor().setTextCursor(cursor);
}

// Runs "Edit Hyper Text" on the selection, answering its dialog with Address opening a new window.
void LinkSelection(TfrmTextEditor& window, const QString& address)
{
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFormHyperTextEditor*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        dialog->TargetEdit().setText(address);
        dialog->TargetBox().setCurrentIndex(dialog->TargetBox().findText(QStringLiteral("Blank")));
        dialog->OKButton().click();
    });
    poll.start(10);
    window.Action(QStringLiteral("ActionHyperText"))->trigger();
    if (!answered)
        throw std::runtime_error("the hyperlink dialog did not open");
}

// Text1's plain text formatted through the editor window: "Bold" bold, "red" red, "words"
// overlined, the second paragraph centred, "Go to " in capitals, "a link" linked to second.html in
// a new window, a PNG after it; then OK.
void EditThroughTheWindow(TVEComponentText& text)
{
    TRTStyleSheet plain = TRTStyleSheet::Initial();
    TRTDocument doc;
    doc.Blocks.emplace_back(Paragraph(0, {TRTRun{0, QStringLiteral("Bold and red words"), {}}}));
    doc.Blocks.emplace_back(Paragraph(0, {TRTRun{0, QStringLiteral("Centred paragraph"), {}}}));
    doc.Blocks.emplace_back(Paragraph(0, {TRTRun{0, QStringLiteral("Go to a link "), {}}}));
    SetText(text, doc, plain);

    TfrmTextEditor window;
    QStringList messages;
    window.OnMessage = [&messages](const QString& message) { messages << message; };
    window.OnChoosePicture = [] { return Data + QStringLiteral("/richtext/red.png"); };
    window.LoadRichText(&text.RVStream(), true, text.Margins());
    window.show();
    Select(window, 0, 4);
    window.Action(QStringLiteral("ActionBold"))->trigger();
    Select(window, 9, 12);
    window.PrepareColorMenu(10);
    window.ColorMenu().PickPaletteColor(0xFFFF0000u);
    Select(window, 13, 18);
    window.Action(QStringLiteral("ActionOverline"))->trigger();
    Select(window, 22, 22);
    window.Action(QStringLiteral("ActionAlignCenter"))->trigger();
    Select(window, 37, 43);
    window.Action(QStringLiteral("ActionAllCaps"))->trigger();
    Select(window, 43, 49);
    LinkSelection(window, QStringLiteral("second.html"));
    Select(window, 50, 50);
    window.Action(QStringLiteral("ActionAddImage"))->trigger();
    window.OKButton().click();
    if (!messages.isEmpty())
        throw std::runtime_error(messages.join(u' ').toStdString());
    // As the property editor does after OK: the component takes the stream and the margin.
    text.SetRVText(QString::fromLatin1(text.RVStream().data().toBase64()));
    text.SetMargins(window.Margin());
}
} // namespace

int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {
        // Text1 (the placed default) fills Text3 with a bold red centred text when clicked; Text2
        // holds runs, a centred paragraph, links of each tag form and two pictures; Text4 a long
        // paragraph; Text5 an opaque solid border and wide margins.
        {QStringLiteral("texts"), [](TWriterPage& writer, const QString& outputFile) {
             RegisterTextKinds();
             TCoreRichTextServices& services = Services(writer);
             auto& first = AddText(writer, services, QStringLiteral("Text1"), 20, 20, -1, -1);

             auto& second = AddText(writer, services, QStringLiteral("Text2"), 20, 70, 320, 150);
             second.SetBorderStyle(QStringLiteral("solid"));
             second.SetBorderWidth(1);
             TRTStyleSheet styles = FixtureStyles();
             TRTDocument doc;
             doc.Blocks.emplace_back(Paragraph(0, {TRTRun{0, QStringLiteral("Plain "), {}},
                                                   TRTRun{1, QStringLiteral("bold red"), {}}}));
             doc.Blocks.emplace_back(Paragraph(1, {TRTRun{0, QStringLiteral("Centred"), {}}}));
             doc.Blocks.emplace_back(Paragraph(0, {
                 TRTRun{3, QStringLiteral("new window"), TagFromLink(QStringLiteral("second.html"), true)},
                 TRTRun{0, QStringLiteral(" "), {}},
                 TRTRun{3, QStringLiteral("same window"), TagFromLink(QStringLiteral("second.html#same"), false)},
                 TRTRun{0, QStringLiteral(" "), {}},
                 TRTRun{3, QStringLiteral("lone"), QStringLiteral("second.html#lone")}}));
             doc.Blocks.emplace_back(Paragraph(0, {
                 TRTPicture{RichTextFixtureFile(Data, QStringLiteral("red.png")), 24, 16, {}, false},
                 TRTPicture{RichTextFixtureFile(Data, QStringLiteral("blue.jpg")), 20, 12,
                            TagFromLink(QStringLiteral("second.html#picture"), false), true}}));
             SetText(second, doc, styles);

             auto& third = AddText(writer, services, QStringLiteral("Text3"), 360, 20, 200, 60);
             auto& fill = writer.Action<TVLActionText>(third.Name());
             services.TextToRichText(static_cast<TVLAction*>(&fill), QStringLiteral("Fresh text"),
                                     QStringLiteral("center"), QStringLiteral("Arial"), 12, 0x0000FF, true, false);
             TWriterPage::Bind(first, "OnClick", fill);

             auto& fourth = AddText(writer, services, QStringLiteral("Text4"), 360, 100, 190, 300);
             TRTStyleSheet plain = TRTStyleSheet::Initial();
             TRTDocument longText;
             longText.Blocks.emplace_back(Paragraph(0, {TRTRun{0, QStringLiteral(
                 "Every word of this paragraph wraps where the design surface wraps it, so that the page "
                 "shows as many lines as the editor did, with the same words at the start of each line."), {}}}));
             SetText(fourth, longText, plain);

             auto& fifth = AddText(writer, services, QStringLiteral("Text5"), 20, 240, 200, 80);
             fifth.SetBorderStyle(QStringLiteral("solid"));
             fifth.SetBorderWidth(3);
             fifth.SetBackTransparent(false);
             fifth.SetBackColor(QStringLiteral("#FFEECC"));
             fifth.SetMargins(8);

             WriteLayout(writer, outputFile, QJsonObject{{QStringLiteral("Text4"), DesignLines(fourth)}});
         }},
        {QStringLiteral("edited"), [](TWriterPage& writer, const QString& outputFile) {
             RegisterTextKinds();
             TCoreRichTextServices& services = Services(writer);
             EditThroughTheWindow(AddText(writer, services, QStringLiteral("Text1"), 20, 20, 400, 160));
             WriteLayout(writer, outputFile, {});
         }},
        // Text1 holds a 3 x 2 table made by the editor's size grid, a word in each cell.
        {QStringLiteral("table"), [](TWriterPage& writer, const QString& outputFile) {
             RegisterTextKinds();
             TCoreRichTextServices& services = Services(writer);
             auto& text = AddText(writer, services, QStringLiteral("Text1"), 20, 20, 420, 140);
             TRichTextEdit editor;
             editor.LoadDocument({}, TRTStyleSheet::Initial());
             TTableCommands(editor).InsertTable(2, 3, TTableCommands::DefaultSettings(), true);
             QTextCursor cell = editor.textCursor();
             for (int i = 0; i < 6; ++i) {
                 cell.insertText(QStringLiteral("w%1").arg(i));
                 cell.movePosition(QTextCursor::NextCell);
             }
             const TRTStream stream = editor.SaveDocument();
             SetText(text, stream.Document, stream.Styles);
             WriteLayout(writer, outputFile, {});
         }},
        // Texts whose content, links and font names try to leave their place, and a Text action
        // carrying such a text.
        {QStringLiteral("hostile"), [](TWriterPage& writer, const QString& outputFile) {
             RegisterTextKinds();
             TCoreRichTextServices& services = Services(writer);
             auto& text = AddText(writer, services, QStringLiteral("Text1"), 20, 20, 400, 100);
             SetText(text, HostileDocument(), HostileStyles());
             auto& target = AddText(writer, services, QStringLiteral("Text2"), 20, 140, 400, 100);
             auto& fill = writer.Action<TVLActionText>(target.Name());
             const TRTStyleSheet hostile = HostileStyles();
             fill.SetRVText(QString::fromLatin1(WriteRichTextStream(HostileDocument(), &hostile).toBase64()));
             TWriterPage::Bind(text, "OnClick", fill);
             WriteLayout(writer, outputFile, {});
         }},
    });
}
