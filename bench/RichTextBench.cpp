// Benchmark of Text components: rendering, repainting and export, against QTextDocument.
//
// Text components on pages of 500 and 5,000 (three paragraphs of mixed styles with a link, a
// colour of their own, and a Text action each): rendering every text for the design surface (after
// a resize, and from its stream) against QTextDocument's own layout and drawing of the same texts
// into images of the same size (the floor, documents built before); the repaint of a 1920x1080 view
// with the renderings cached; and the export (preparing, style sheet, HTML) against
// QTextDocument::toHtml of the same documents (the floor). Both pages stay built and take turns run
// by run, so that a busy spell of a shared machine weighs on both alike. Prints the best and the
// median wall time of each, the processor times of the rendering and the export, the ratios to the
// floors (target: at most 1.5), the growth for 10x the texts (target: at most 12) and the repaint
// (target: at most 16.7 ms). Arguments: the runs of the rendering and of the export (5 and 15).
//
// With --shapes: one text that content within the stream's caps makes large (the rows of a table
// of 100 columns, runs in one paragraph, paragraphs, pictures in one paragraph, one run of words,
// one word, line breaks in the largest font, a condensed justified line, nested tables with
// fan-out), painted for the design surface from its stream, at two sizes ten times apart, each in
// processes of its own as in scale_bench; prints the times with their growth (targets: the larger
// size within a second, growth at most 12, linear is 10), or with --instructions the growth of the
// instructions callgrind counts. An argument after them keeps only the shapes whose name contains it.

#include "BenchPage.h"
#include "BenchProcess.h"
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
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <map>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
constexpr int TextWidth = 200;
constexpr int TextHeight = 80;

// The styles of text Number: its bold run has a colour of its own, so that the export's shared
// table grows with the page.
TRTStyleSheet BenchStyles(int number)
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTTextStyle bold;
    bold.Bold = true;
    bold.Color = 0xFF000000u | TRTColor(number);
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

// An editor with a web page of Count texts, each with a Text action on its click aimed at the next;
// the actions' texts come from the run's rich-text service.
class TBenchTexts
{
public:
    TBenchTexts(TCoreRichTextServices& richText, int count)
    {
        RegisterTextKinds();
        SetUpWebPageEditor(m_Editor);
        for (int i = 0; i < count; ++i) {
            auto& text = PlaceOnPage<TVEComponentText>(m_Editor, QStringLiteral("Text%1").arg(i + 1), i,
                                                       TBenchGrid{10, TextWidth + 10, TextHeight + 10, 10});
            text.SetWidth(TextWidth);
            text.SetHeight(TextHeight);
            const TRTDocument doc = BenchDocument(i + 1);
            const TRTStyleSheet styles = BenchStyles(i + 1);
            text.SetRVText(QString::fromLatin1(WriteRichTextStream(doc, &styles).toBase64()));
            m_Texts.push_back(&text);
            m_Documents.push_back(doc);
            auto* action = Page().ActionLibrary().AddAction<TVLActionText>(QStringLiteral("Text%1").arg((i + 1) % count + 1));
            richText.TextToRichText(static_cast<TVLAction*>(action), QStringLiteral("Clicked %1").arg(i + 1),
                                      QStringLiteral("center"), QStringLiteral("Arial"), 12, 0xFF, true, false);
            TVLEvent* click = text.Events().FindEvent(QStringLiteral("OnClick"));
            click->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
            m_ActionDocuments.push_back(ReadRichTextStream(action->RVStream().data())->Document);
        }
    }

    TVEComponentWebPage& Page() { return RootPage(m_Editor); }
    const std::vector<TVEComponentText*>& Texts() const { return m_Texts; }
    const std::vector<TRTDocument>& Documents() const { return m_Documents; }
    const std::vector<TRTDocument>& ActionDocuments() const { return m_ActionDocuments; }

    QString Export()
    {
        return WithEditorShown(m_Editor, [this] { return PageExportText(Page(), QString()); });
    }

private:
    TVisualEditorDev m_Editor;
    std::vector<TVEComponentText*> m_Texts;
    std::vector<TRTDocument> m_Documents;
    std::vector<TRTDocument> m_ActionDocuments;
};

// One page of texts with its floors and the times of its runs.
class TMeasuredTexts
{
public:
    TMeasuredTexts(TCoreRichTextServices& richText, int count)
        : m_Page(richText, count), m_Image(TextWidth, TextHeight, QImage::Format_ARGB32_Premultiplied)
    {
        m_Buffer.SetSize(TextWidth, TextHeight);
        m_View.SetSize(1920, 1080);
        // The floor's documents: the texts' own, prebuilt; for the export also the actions'.
        m_Image.setDotsPerMeterX(RTDotsPerMeter);
        m_Image.setDotsPerMeterY(RTDotsPerMeter);
        for (size_t i = 0; i < m_Page.Documents().size(); ++i) {
            auto document = std::make_unique<QTextDocument>();
            document->documentLayout()->setPaintDevice(&m_Image);
            document->setDocumentMargin(5);
            ToQTextDocument(m_Page.Documents()[i], BenchStyles(int(i) + 1), *document);
            m_TextDocuments.push_back(std::move(document));
        }
        const TRTStyleSheet actionStyles = TRTStyleSheet::Initial();
        for (const TRTDocument& doc : m_Page.ActionDocuments()) {
            auto document = std::make_unique<QTextDocument>();
            ToQTextDocument(doc, actionStyles, *document);
            m_ActionDocuments.push_back(std::move(document));
        }
    }

    // Each text rendered as the design surface renders it after a resize: laid out again at the new
    // width, drawn and blended. The widths alternate so that every run lays out.
    void RenderAll()
    {
        ++m_Run;
        for (TVEComponentText* text : m_Page.Texts()) {
            text->SetWidth(TextWidth - m_Run % 2);
            text->SetNeedsRender();
            m_Buffer.Clear(0xFFFFFFFF);
            text->Paint(m_Buffer, TVERect{0, 0, TextWidth, TextHeight}, 0, 0);
        }
        if (m_Page.Texts().back()->NeedsRender())
            throw std::logic_error("the texts were not rendered");
    }

    void RunRender()
    {
        Render.Time([this] { RenderAll(); });
        // The same from the stream (as after an edit or a change of the margins): read and built again.
        RenderFromStream.Time([this] {
            for (TVEComponentText* text : m_Page.Texts())
                text->SetMargins(5 + m_MarginRun % 2);
            ++m_MarginRun;
            RenderAll();
        });
        // The floor: the prebuilt documents laid out again and drawn.
        RenderFloor.Time([this] {
            for (auto& document : m_TextDocuments) {
                m_Image.fill(Qt::transparent);
                QPainter painter(&m_Image);
                document->markContentsDirty(0, document->characterCount());
                document->setTextWidth(TextWidth);
                document->drawContents(&painter);
            }
        });
        // A repaint of the 1920x1080 view with every rendering cached (the first one renders).
        const TVERect viewRect{0, 0, 1920, 1080};
        auto repaint = [&] {
            m_View.Clear(0xFFFFFFFF);
            m_Page.Page().PaintTree(m_View, m_Page.Page().GetClientArea(), viewRect);
        };
        repaint();
        Repaint.Time(repaint);
    }

    // The export in memory against toHtml of the texts' and the actions' documents.
    void RunExport()
    {
        Export.Time([this] {
            if (m_Page.Export().isEmpty())
                throw std::logic_error("nothing exported");
        });
        if (!m_Checked) {
            // The texts and the actions' texts are in the page.
            const QString page = m_Page.Export();
            if (!page.contains(QLatin1String(">mixed</span>")) || !page.contains(QLatin1String("Clicked 1")))
                throw std::logic_error("the texts or the Text actions were not exported");
            m_Checked = true;
        }
        ExportFloor.Time([this] {
            qsizetype size = 0;
            for (const auto* documents : {&m_TextDocuments, &m_ActionDocuments})
                for (const auto& document : *documents)
                    size += document->toHtml().size();
            if (size == 0)
                throw std::logic_error("no HTML");
        });
    }

    TBenchTimes Render;
    TBenchTimes RenderFromStream;
    TBenchTimes RenderFloor;
    TBenchTimes Repaint;
    TBenchTimes Export;
    TBenchTimes ExportFloor;

private:
    TBenchTexts m_Page;
    TVEBitmap m_Buffer;
    TVEBitmap m_View;
    QImage m_Image;
    std::vector<std::unique_ptr<QTextDocument>> m_TextDocuments;
    std::vector<std::unique_ptr<QTextDocument>> m_ActionDocuments;
    int m_Run = 0;
    int m_MarginRun = 1;
    bool m_Checked = false;
};

void Row(const char* what, const TBenchTimes& small, const TBenchTimes& large, bool cpu = false)
{
    const double a = cpu ? small.BestCpu() : small.BestWall();
    const double b = cpu ? large.BestCpu() : large.BestWall();
    const double c = cpu ? small.MedianCpu() : small.MedianWall();
    const double d = cpu ? large.MedianCpu() : large.MedianWall();
    std::printf("%-44s %9.2f %9.2f %7.1f %9.2f %9.2f %7.1f\n", what, a, b, b / a, c, d, d / c);
}

// ---- shapes -------------------------------------------------------------------------------------

constexpr int ShapeWidth = 400;
constexpr int ShapeHeight = 300;

TRTStyleSheet ShapeStyles()
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTTextStyle bold;
    bold.Bold = true;
    styles.TextStyles.push_back(bold);
    return styles;
}

TRTDocument OneParagraph(std::vector<TRTItem> items)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, std::move(items)});
    return doc;
}

TRTDocument TableRows(int rows)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(MakeTable(rows, 100, TRTTable{}));
    return doc;
}

TRTDocument Runs(int count)
{
    // Of two styles in turn, so that no two runs make one.
    std::vector<TRTItem> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(TRTRun{i % 2, QStringLiteral("run %1 ").arg(i), {}});
    return OneParagraph(std::move(items));
}

TRTDocument Paragraphs(int count)
{
    TRTDocument doc;
    for (int i = 0; i < count; ++i)
        doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("Paragraph %1 of the text").arg(i), {}}}});
    return doc;
}

TRTDocument Pictures(int count)
{
    static const QByteArray png = [] {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(0xFF3060C0u);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return OneParagraph(std::vector<TRTItem>(size_t(count), TRTPicture{png, 16, 12, {}, false}));
}

TRTDocument Words(int characters)
{
    QString text;
    text.reserve(characters + 5);
    while (text.size() < characters)
        text += QStringLiteral("word ");
    text.truncate(characters);
    return OneParagraph({TRTRun{0, text, {}}});
}

TRTDocument Word(int characters)
{
    return OneParagraph({TRTRun{0, QString(characters, u'x'), {}}});
}

// Texts that the extent of their layout limits: the largest font at the widest line spacing, one
// line break after another; the most condensed characters, justified; tables of 2 x 2 cells nested
// four deep in the rows of a table. The larger size is just within the limits or near them.
TRTStyleSheet LargestFontStyles()
{
    TRTStyleSheet styles = ShapeStyles();
    styles.TextStyles[0].Size = RTMaxFontSize;
    styles.ParaStyles[0].LineSpacing = 400;
    styles.ParaStyles[0].SpaceAfter = 0;
    return styles;
}

TRTStyleSheet CondensedStyles()
{
    TRTStyleSheet styles = ShapeStyles();
    styles.TextStyles[0].CharSpacing = -RTMaxCharSpacing;
    styles.ParaStyles[0].Alignment = TRTAlignment::Justify;
    return styles;
}

TRTDocument TallLines(int breaks)
{
    std::vector<TRTItem> items{TRTRun{0, QStringLiteral("W"), {}}};
    items.resize(size_t(breaks) + 1, TRTBreak{});
    return OneParagraph(std::move(items));
}

TRTDocument CondensedLine(int characters)
{
    QString text = QStringLiteral("ab cd ").repeated(characters / 6 + 1);
    text.truncate(characters);
    return OneParagraph({TRTRun{0, text, {}}});
}

TRTDocument NestedFanOut(int rows)
{
    TRTDocument inner = OneParagraph({TRTRun{0, QStringLiteral("cell"), {}}});
    for (int level = 0; level < 3; ++level) {
        TRTTable table = MakeTable(2, 2, TRTTable{});
        for (TRTCell& cell : table.Cells)
            cell.Content = inner;
        inner = TRTDocument{};
        inner.Blocks.emplace_back(std::move(table));
    }
    TRTTable table = MakeTable(rows, 1, TRTTable{});
    for (TRTCell& cell : table.Cells)
        cell.Content = inner;
    TRTDocument doc;
    doc.Blocks.emplace_back(std::move(table));
    return doc;
}

struct TShape
{
    const char* Name;
    int Small;
    std::function<TRTDocument(int size)> Make;
    std::function<TRTStyleSheet()> Styles = ShapeStyles;
};

const std::vector<TShape>& Shapes()
{
    // A run of words and a word at most as long as a line of the largest extent may be, paragraphs
    // of five words as many as its height allows.
    static const std::vector<TShape> shapes = {
        {"rows of a 100-column table", 10, TableRows},
        {"runs in one paragraph", 4000, Runs},
        {"paragraphs", 3000, Paragraphs},
        {"pictures in one paragraph", 1000, Pictures},
        {"characters of one run of words", 50000, Words},
        {"characters of one word", 10000, Word},
        {"line breaks in the largest font", 30, TallLines, LargestFontStyles},
        {"characters of a condensed justified line", 399, CondensedLine, CondensedStyles},
        {"rows of 2 x 2 tables nested 4 deep", 1, NestedFanOut},
    };
    return shapes;
}

// In the child: a new Text of the shape's stream at Size painted as the design surface paints it,
// from its stream, in each run.
void MeasureShape(const TShape& shape, int size, int runs)
{
    const TRTStyleSheet styles = shape.Styles();
    const QByteArray stream = WriteRichTextStream(shape.Make(size), &styles);
    if (!ReadRichTextStream(stream))
        throw std::runtime_error("the shape's stream is beyond the stream's caps");
    TVEDocument document;
    TVEBitmap buffer;
    buffer.SetSize(ShapeWidth, ShapeHeight);
    BenchChildRuns(runs, [&] {
        auto text = std::make_shared<TVEComponentText>(&document);
        text->SetWidth(ShapeWidth);
        text->SetHeight(ShapeHeight);
        text->ReplaceRichText(stream);
        return std::function<void()>([text, &buffer] {
            buffer.Clear(0xFFFFFFFF);
            text->Paint(buffer, TVERect{0, 0, ShapeWidth, ShapeHeight}, 0, 0);
            if (text->NeedsRender())
                throw std::logic_error("the text was not painted");
        });
    });
}

constexpr int ShapeRounds = 3;
constexpr int ShapeRunsPerProcess = 4;

void PrintShapeTimes(const std::vector<size_t>& chosen)
{
    BenchPrintGrowthTimes("shape", BenchGrowthCases(Shapes(), chosen, "--shape"), ShapeRounds, ShapeRunsPerProcess, 1);
    std::printf("ms to paint one %dx%d Text from its stream (read, built, laid out, drawn); %d processes of each "
                "size taking turns, each one warm-up and %d timed runs, half warm and half cold (caches emptied by "
                "writing %d MiB first); load average %s\ntargets: the 10x size within 1,000 ms, growth at most 12 "
                "(linear is 10)\n",
                ShapeWidth, ShapeHeight, ShapeRounds, ShapeRunsPerProcess, BenchEmptiedMiB(),
                qPrintable(BenchLoadAverage()));
}

void PrintShapeInstructions(const std::vector<size_t>& chosen)
{
    BenchPrintGrowthInstructions("shape", BenchGrowthCases(Shapes(), chosen, "--shape"));
    std::printf("instructions of painting one text, counted by callgrind, on every thread (growth) and on the main "
                "thread alone (linear is 10)\n");
}

// richtext_bench --shapes [--instructions] [part of a shape's name], and the child's --shape.
int RunShapes(QStringList arguments)
{
    if (arguments.size() == 4 && arguments[0] == QStringLiteral("--shape")) {
        const size_t index = arguments[1].toULongLong();
        const int size = arguments[2].toInt();
        if (index >= Shapes().size() || size <= 0)
            throw std::runtime_error("a shape and a size");
        QTemporaryDir run;
        TCoreServices services(TRunFolderPlaces{run.path(), run.path(), run.path()});
        MeasureShape(Shapes()[index], size, arguments[3].toInt());
        return 0;
    }
    arguments.removeAll(QStringLiteral("--shapes"));
    const bool instructions = arguments.removeAll(QStringLiteral("--instructions")) > 0;
    const QString only = arguments.value(0);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < Shapes().size(); ++i)
        if (QString::fromLatin1(Shapes()[i].Name).contains(only))
            chosen.push_back(i);
    if (instructions)
        PrintShapeInstructions(chosen);
    else
        PrintShapeTimes(chosen);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const QStringList arguments = app.arguments().mid(1);
        arguments.contains(QStringLiteral("--shapes")) || arguments.value(0) == QStringLiteral("--shape")) {
        try {
            RegisterTextKinds();
            return RunShapes(arguments);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
            return 1;
        }
    }
    QTemporaryDir runFolder;
    if (!runFolder.isValid())
        throw std::runtime_error("no temporary folder for the run");
    TCoreServices services(TRunFolderPlaces{runFolder.path(), runFolder.path(), runFolder.path()});
    // Runs may be given: richtext_bench [render runs] [export runs].
    const int renderRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int exportRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    // One rich-text service for the run, as the program's main window owns one.
    TCoreRichTextServices richText;
    std::vector<TDispatcherToken> tokens;
    richText.RegisterHandlers(tokens);
    TMeasuredTexts small(richText, 500);
    TMeasuredTexts large(richText, 5000);
    for (int run = 0; run < renderRuns; ++run) {
        small.RunRender();
        large.RunRender();
    }
    for (int run = 0; run < exportRuns; ++run) {
        small.RunExport();
        large.RunExport();
    }
    std::printf("milliseconds; best of %d runs (render) and %d runs (export), and their median\n", renderRuns,
                exportRuns);
    std::printf("%-44s %9s %9s %7s %9s %9s %7s\n", "", "best 500", "5,000", "growth", "median", "5,000", "growth");
    Row("render every text after a resize", small.Render, large.Render);
    Row("render every text from its stream", small.RenderFromStream, large.RenderFromStream);
    Row("floor: QTextDocument layout and drawing", small.RenderFloor, large.RenderFloor);
    Row("repaint of the 1920x1080 view, cached", small.Repaint, large.Repaint);
    Row("export: prepare, CSS, HTML (whole page)", small.Export, large.Export);
    Row("floor: QTextDocument::toHtml", small.ExportFloor, large.ExportFloor);
    Row("render after a resize, processor time", small.Render, large.Render, true);
    Row("render from the stream, processor time", small.RenderFromStream, large.RenderFromStream, true);
    Row("floor: layout and drawing, processor time", small.RenderFloor, large.RenderFloor, true);
    Row("export, processor time", small.Export, large.Export, true);
    Row("floor: toHtml, processor time", small.ExportFloor, large.ExportFloor, true);
    std::printf("render / floor (best): %.2f and %.2f; (median): %.2f and %.2f (target 1.5)\n",
                small.Render.BestWall() / small.RenderFloor.BestWall(), large.Render.BestWall() / large.RenderFloor.BestWall(),
                small.Render.MedianWall() / small.RenderFloor.MedianWall(),
                large.Render.MedianWall() / large.RenderFloor.MedianWall());
    std::printf("render / floor, processor time (best): %.2f and %.2f; (median): %.2f and %.2f\n",
                small.Render.BestCpu() / small.RenderFloor.BestCpu(), large.Render.BestCpu() / large.RenderFloor.BestCpu(),
                small.Render.MedianCpu() / small.RenderFloor.MedianCpu(),
                large.Render.MedianCpu() / large.RenderFloor.MedianCpu());
    std::printf("export / floor, processor time (best): %.2f and %.2f; (median): %.2f and %.2f\n",
                small.Export.BestCpu() / small.ExportFloor.BestCpu(), large.Export.BestCpu() / large.ExportFloor.BestCpu(),
                small.Export.MedianCpu() / small.ExportFloor.MedianCpu(),
                large.Export.MedianCpu() / large.ExportFloor.MedianCpu());
    std::printf("export / floor (best): %.2f and %.2f; (median): %.2f and %.2f (target 1.5)\n",
                small.Export.BestWall() / small.ExportFloor.BestWall(), large.Export.BestWall() / large.ExportFloor.BestWall(),
                small.Export.MedianWall() / small.ExportFloor.MedianWall(),
                large.Export.MedianWall() / large.ExportFloor.MedianWall());
    std::printf("export growth for 10x (best, median): %.1f and %.1f wall, %.1f and %.1f processor (target 12); "
                "the floor's: %.1f and %.1f wall\n",
                large.Export.BestWall() / small.Export.BestWall(), large.Export.MedianWall() / small.Export.MedianWall(),
                large.Export.BestCpu() / small.Export.BestCpu(), large.Export.MedianCpu() / small.Export.MedianCpu(),
                large.ExportFloor.BestWall() / small.ExportFloor.BestWall(),
                large.ExportFloor.MedianWall() / small.ExportFloor.MedianWall());
    std::printf("repaint (best): %.2f ms and %.2f ms (target 16.7)\n", small.Repaint.BestWall(), large.Repaint.BestWall());
    return 0;
}
