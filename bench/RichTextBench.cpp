// Text components on pages of 500 and 5,000 (three paragraphs of mixed styles with a link, and a
// Text action each): rendering every text for the design surface (after a resize, and from its
// stream) against QTextDocument's own layout
// and drawing of the same texts into images of the same size (the floor, documents built before);
// the repaint of a 1920x1080 view with the renderings cached; and the export (preparing, style
// sheet, HTML) against QTextDocument::toHtml of the same documents (the floor). Prints the best of
// several runs, the ratios to the floors (target: at most 1.5) and the growth for 10x the texts
// (target: at most 12), and the repaint (target: at most 16.7 ms).

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsText.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "RichTextBridge.h"
#include "RichTextRender.h"
#include "RichTextStream.h"
#include "RichTextTags.h"
#include "VisualEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
constexpr int TextWidth = 200;
constexpr int TextHeight = 80;

TRTStyleSheet BenchStyles()
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTTextStyle bold;
    bold.Bold = true;
    bold.Color = 0xFFC00000u;
    TRTTextStyle italic;
    italic.Italic = true;
    italic.FontName = QStringLiteral("Times New Roman");
    italic.Size = 12;
    TRTTextStyle link;
    link.Jump = true;
    link.Underline = true;
    link.Color = 0xFF0000FFu;
    for (TRTTextStyle* s : {&bold, &italic, &link})
        styles.TextStyles.push_back(*s);
    TRTParaStyle centred;
    centred.Alignment = TRTAlignment::Center;
    styles.ParaStyles.push_back(centred);
    return styles;
}

TRTDocument BenchDocument(int number)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("Text %1 has ").arg(number), {}},
                                             TRTRun{1, QStringLiteral("mixed"), {}},
                                             TRTRun{2, QStringLiteral(" styles in its first paragraph"), {}}}});
    doc.Blocks.emplace_back(TRTParagraph{1, {TRTRun{0, QStringLiteral("A centred line with "), {}},
                                             TRTRun{3, QStringLiteral("a link"),
                                                    TagFromLink(QStringLiteral("page%1.html").arg(number), true)}}});
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{2, QStringLiteral("and a third paragraph that wraps once."), {}}}});
    return doc;
}

// An editor with a web page of Count texts, each with a Text action on its click aimed at the next.
class TBenchTexts
{
public:
    explicit TBenchTexts(int count)
    {
        RegisterTextKinds();
        m_RichText.RegisterHandlers(m_Tokens);
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner);
        };
        m_Editor.EnsureContainer();
        const TRTStyleSheet styles = BenchStyles();
        for (int i = 0; i < count; ++i) {
            auto component = std::make_unique<TVEComponentText>(&m_Editor);
            TVEComponentText& text = *component;
            text.SetName(QStringLiteral("Text%1").arg(i + 1));
            text.SetLeft(10 + (i % 10) * (TextWidth + 10));
            text.SetTop(10 + (i / 10) * (TextHeight + 10));
            text.SetWidth(TextWidth);
            text.SetHeight(TextHeight);
            const TRTDocument doc = BenchDocument(i + 1);
            text.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &styles).toBase64()));
            Page().AddChild(std::move(component));
            m_Texts.push_back(&text);
            m_Documents.push_back(doc);
            auto* action = Page().ActionLibrary().AddAction<TVLActionText>(QStringLiteral("Text%1").arg((i + 1) % count + 1));
            m_RichText.TextToRichText(static_cast<TVLAction*>(action), QStringLiteral("Clicked %1").arg(i + 1),
                                      QStringLiteral("center"), QStringLiteral("Arial"), 12, 0xFF, true, false);
            TVLEvent* click = text.Events().FindEvent(QStringLiteral("OnClick"));
            click->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
            m_ActionDocuments.push_back(ReadRichTextStream(action->RVStream().data())->Document);
        }
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }
    const std::vector<TVEComponentText*>& Texts() const { return m_Texts; }
    const std::vector<TRTDocument>& Documents() const { return m_Documents; }
    const std::vector<TRTDocument>& ActionDocuments() const { return m_ActionDocuments; }

    QString Export()
    {
        return PageExportText(Page(), QString());
    }

private:
    TCoreRichTextServices m_RichText;
    std::vector<TDispatcherToken> m_Tokens;
    TVisualEditorDev m_Editor;
    std::vector<TVEComponentText*> m_Texts;
    std::vector<TRTDocument> m_Documents;
    std::vector<TRTDocument> m_ActionDocuments;
};

double Best(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

struct TFigures
{
    double Render = 0;
    double RenderFromStream = 0;
    double RenderFloor = 0;
    double Repaint = 0;
    double Export = 0;
    double ExportFloor = 0;
};

TFigures Measure(int count, int runs)
{
    TBenchTexts page(count);
    TFigures f;
    TVEBitmap buffer;
    buffer.SetSize(TextWidth, TextHeight);

    // Each text rendered as the design surface renders it after a resize: laid out again at the new
    // width, drawn and blended. The widths alternate so that every run lays out.
    int run = 0;
    auto renderAll = [&] {
        ++run;
        for (TVEComponentText* text : page.Texts()) {
            text->SetWidth(TextWidth - run % 2);
            text->SetNeedsRender();
            buffer.Clear(0xFFFFFFFF);
            text->Paint(buffer, TVERect{0, 0, TextWidth, TextHeight}, 0, 0);
        }
    };
    f.Render = Best(runs, renderAll);
    // The same from the stream (as after an edit or a change of the margins): read and built again.
    f.RenderFromStream = Best(runs, [&] {
        for (TVEComponentText* text : page.Texts())
            text->SetMargins(5 + run % 2);
        renderAll();
    });
    if (page.Texts().back()->NeedsRender())
        throw std::logic_error("the texts were not rendered");

    // The floor: the same texts as prebuilt QTextDocuments, laid out again and drawn.
    const TRTStyleSheet styles = BenchStyles();
    QImage image(TextWidth, TextHeight, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(RTDotsPerMeter);
    image.setDotsPerMeterY(RTDotsPerMeter);
    std::vector<std::unique_ptr<QTextDocument>> documents;
    for (const TRTDocument& doc : page.Documents()) {
        auto document = std::make_unique<QTextDocument>();
        document->documentLayout()->setPaintDevice(&image);
        document->setDocumentMargin(5);
        ToQTextDocument(doc, styles, *document);
        documents.push_back(std::move(document));
    }
    f.RenderFloor = Best(runs, [&] {
        for (auto& document : documents) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            document->markContentsDirty(0, document->characterCount());
            document->setTextWidth(TextWidth);
            document->drawContents(&painter);
        }
    });

    // A repaint of the 1920x1080 view with every rendering cached.
    TVEBitmap view;
    view.SetSize(1920, 1080);
    const TVERect viewRect{0, 0, 1920, 1080};
    view.Clear(0xFFFFFFFF);
    page.Page().PaintTree(view, page.Page().GetClientArea(), viewRect);
    f.Repaint = Best(runs, [&] {
        view.Clear(0xFFFFFFFF);
        page.Page().PaintTree(view, page.Page().GetClientArea(), viewRect);
    });

    // The export in memory against toHtml of the texts' and the actions' documents.
    f.Export = Best(runs, [&] {
        if (page.Export().isEmpty())
            throw std::logic_error("nothing exported");
    });
    const TRTStyleSheet actionStyles = TRTStyleSheet::Initial();
    for (const TRTDocument& doc : page.ActionDocuments()) {
        auto document = std::make_unique<QTextDocument>();
        ToQTextDocument(doc, actionStyles, *document);
        documents.push_back(std::move(document));
    }
    f.ExportFloor = Best(runs, [&] {
        qsizetype size = 0;
        for (auto& document : documents)
            size += document->toHtml().size();
        if (size == 0)
            throw std::logic_error("no HTML");
    });
    return f;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir runFolder;
    if (!runFolder.isValid())
        throw std::runtime_error("no temporary folder for the run");
    TCoreServices services(TRunFolderPlaces{runFolder.path(), runFolder.path(), runFolder.path()});
    const TFigures small = Measure(500, 5);
    const TFigures large = Measure(5000, 3);
    std::printf("%-44s %10s %10s %8s\n", "milliseconds (best run)", "500", "5,000", "growth");
    auto row = [](const char* what, double a, double b) {
        std::printf("%-44s %10.2f %10.2f %8.1f\n", what, a, b, b / a);
    };
    row("render every text after a resize", small.Render, large.Render);
    row("render every text from its stream", small.RenderFromStream, large.RenderFromStream);
    row("floor: QTextDocument layout and drawing", small.RenderFloor, large.RenderFloor);
    row("repaint of the 1920x1080 view, cached", small.Repaint, large.Repaint);
    row("export: prepare, CSS, HTML (whole page)", small.Export, large.Export);
    row("floor: QTextDocument::toHtml", small.ExportFloor, large.ExportFloor);
    std::printf("render / floor: %.2f and %.2f (target 1.5); export / floor: %.2f and %.2f (target 1.5)\n",
                small.Render / small.RenderFloor, large.Render / large.RenderFloor, small.Export / small.ExportFloor,
                large.Export / large.ExportFloor);
    std::printf("repaint: %.2f ms and %.2f ms (target 16.7); export growth for 10x: %.1f (target 12)\n", small.Repaint,
                large.Repaint, large.Export / small.Export);
    return 0;
}
