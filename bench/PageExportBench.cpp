// Benchmark of the page export on pages of 1,000 and 10,000 components of every kind.
//
// The page export on pages of 1,000 and 10,000 components of every placeable kind that exports
// (button, edit, memo, check box, radio button, combo box, list box, timer, image, flash movie,
// inline frame, panel and text in turn, and ten forms), each with events or values carrying
// actions, beside one plain write of the same bytes (the floor); prints the best and median times,
// the ratio to the floor and the growth factor for 10× the components (target: at most 12) at the end.

#include "BenchPage.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreComponentsTimer.h"
#include "CoreComponentsWebForm.h"
#include "CoreLibrary.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
QTemporaryDir& Folder();

// The library picture and movie that the images and flash movies of every page show (added once).
struct TBenchLibrary
{
    QString PictureID;
    QString MovieID;
};

const TBenchLibrary& BenchLibrary()
{
    static const TBenchLibrary library = [] {
        TBenchLibrary ids;
        const QString picture = Folder().filePath(QStringLiteral("picture.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(0, 128, 255));
        if (!image.save(picture, "PNG"))
            throw std::runtime_error("cannot write the library picture");
        auto pictureItem = std::make_unique<TLibImage>(&GlobalLibrary());
        pictureItem->LoadFromFile(picture, true);
        ids.PictureID = GlobalLibrary().Add(std::move(pictureItem))->ID();
        const QString movie = Folder().filePath(QStringLiteral("movie.swf"));
        QFile file(movie);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArrayLiteral("FWS\x06 bench movie")) < 0)
            throw std::runtime_error("cannot write the library movie");
        file.close();
        auto movieItem = std::make_unique<TLibFlash>(&GlobalLibrary());
        movieItem->LoadFromFile(movie, true);
        ids.MovieID = GlobalLibrary().Add(std::move(movieItem))->ID();
        return ids;
    }();
    return library;
}

// The run's one rich-text service, as the program's main window owns one: the Texts' style sheet
// and HTML come from its handlers, which every page's export calls.
TCoreRichTextServices* g_RichText = nullptr;

TCoreRichTextServices& RichText()
{
    if (!g_RichText)
        throw std::logic_error("no rich-text services");
    return *g_RichText;
}

// The kinds other than the form, in the order they repeat on the page.
constexpr int KindCount = 13;
// Forms per page, each closing its tenth of the page whose fields belong to it. A fixed number, as on
// a real page: every form looks through the whole page for its fields.
constexpr int FormCount = 10;

// An editor with a web page of Count components of the kinds in turn and ten forms. Each one's event
// (or its values) gets one to three actions aimed at itself, at its neighbour or at the whole page.
class TBenchPage
{
public:
    explicit TBenchPage(int count)
    {
        RegisterComponentKinds();
        SetUpWebPageEditor(m_Editor);
        for (int i = 0; i < count; ++i)
            AddComponent(i, count);
    }

    TVEComponentWebPage& Page() { return RootPage(m_Editor); }

    void Export(const QString& file)
    {
        WithEditorShown(m_Editor, [&] { ExportPage(Page(), file); });
    }
    QString Text()
    {
        return WithEditorShown(m_Editor, [&] { return PageExportText(Page(), QString()); });
    }

private:
    TVLActionLibrary& Library() { return Page().ActionLibrary(); }

    template <typename A>
    A* Action(const QString& target)
    {
        return Library().AddAction<A>(target);
    }

    TVLActionMessage* Message(const QString& text)
    {
        auto* message = Action<TVLActionMessage>(QString());
        message->SetNewMessage(text);
        return message;
    }

    TVLActionBackColor* BackColor(const QString& target, const QString& color)
    {
        auto* back = Action<TVLActionBackColor>(target);
        back->SetNewColor(color);
        return back;
    }

    TVLActionCaption* Caption(const QString& target, const QString& text)
    {
        auto* caption = Action<TVLActionCaption>(target);
        caption->SetNewCaption(text);
        return caption;
    }

    static void BindTo(TVLActionIDContainer& references, std::initializer_list<TVLAction*> actions)
    {
        for (TVLAction* action : actions)
            references.InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), references.ActionList().Count());
    }

    static void Bind(TCoreComponentBase& component, const char* eventName, std::initializer_list<TVLAction*> actions)
    {
        TVLEvent* event = component.Events().FindEvent(QString::fromLatin1(eventName));
        if (!event)
            throw std::logic_error("the kind has no such event");
        BindTo(*event, actions);
    }

    // A component of kind T on the page, 40 to a row.
    template <typename T>
    T& Place(const QString& name)
    {
        return PlaceOnPage<T>(m_Editor, name, Page().Children().Count());
    }

    // A select of kind T with three values, each choosing its own action, and an action on every change.
    template <typename T>
    void PlaceSelect(const QString& name, const QString& neighbour, const QString& form, int number)
    {
        auto& select = Place<T>(name);
        select.SetFormFieldName(form);
        TVLValueContainer& values = select.Values();
        BindTo(values.BoundActions(), {BackColor(name, QStringLiteral("#F0F0F0"))});
        for (const char* text : {"small", "medium", "large"})
            BindTo(values.AddValue(QStringLiteral("%1 %2").arg(QString::fromLatin1(text)).arg(number))->BoundActions(),
                   {Caption(neighbour, QString::fromLatin1(text))});
        select.SetSelectedIndex(1);
        Bind(select, "OnFocus", {BackColor(name, QStringLiteral("#FFFFCC"))});
    }

    void AddComponent(int i, int count)
    {
        const int number = i + 1;
        const QString name = QStringLiteral("Control%1").arg(number);
        const QString neighbour = QStringLiteral("Control%1").arg(number % count + 1);
        const int share = std::max(1, count / FormCount);
        const int formIndex = (i / share) * share + share - 1;
        const QString form = QStringLiteral("Control%1").arg(formIndex + 1);
        if (i == formIndex) {
            auto& webForm = Place<TVEComponentForm>(name);
            webForm.m_Action = QStringLiteral("submit/%1").arg(number);
            Bind(webForm, "OnSubmit", {Message(QStringLiteral("sending %1").arg(number))});
            Bind(webForm, "OnReset", {Caption(QStringLiteral("Control%1").arg(formIndex - share + 3), QStringLiteral("reset"))});
            return;
        }
        switch (i % KindCount) {
        case 0: {
            auto& button = Place<TVEComponentButton>(name);
            button.SetCaption(QStringLiteral("Button %1").arg(number));
            Bind(button, "OnClick", {Action<TVLActionVisibility>(neighbour), Message(QStringLiteral("clicked %1").arg(number))});
            break;
        }
        case 1: {
            auto& edit = Place<TVEComponentEdit>(name);
            edit.SetCaption(QStringLiteral("Edit %1").arg(number));
            edit.SetFormFieldName(form);
            Bind(edit, "OnChange",
                 {BackColor(name, QStringLiteral("#FFEE00")), Caption(neighbour, QStringLiteral("changed \"%1\"").arg(number))});
            break;
        }
        case 2: {
            auto& memo = Place<TVEComponentMemo>(name);
            memo.SetCaption(QStringLiteral("Memo %1\nsecond line").arg(number));
            memo.SetFormFieldName(form);
            auto* font = Action<TVLActionFont>(name);
            font->SetFontColor(QStringLiteral("#0000FF"));
            auto* border = Action<TVLActionBorder>(name);
            border->SetNewColor(QStringLiteral("#FF0000"));
            Bind(memo, "OnFocus", {font, border, BackColor(QStringLiteral("WebPage"), QStringLiteral("#EEEEEE"))});
            break;
        }
        case 3: {
            auto& check = Place<TVEComponentCheckBox>(name);
            check.SetFormFieldName(form);
            check.SetValue(QStringLiteral("yes %1").arg(number));
            auto* checked = Action<TVLActionChecked>(neighbour);
            checked->SetChecked(CChecked);
            Bind(check, "OnClick", {checked, Message(QStringLiteral("checked %1").arg(number))});
            break;
        }
        case 4: {
            auto& radio = Place<TVEComponentRadioButton>(name);
            radio.SetFormFieldName(form);
            radio.SetGroupName(QStringLiteral("Group%1").arg(i / KindCount + 1));
            radio.SetValue(QStringLiteral("choice %1").arg(number));
            Bind(radio, "OnClick", {BackColor(name, QStringLiteral("#00FF00"))});
            break;
        }
        case 5:
            PlaceSelect<TVEComponentComboBox>(name, neighbour, form, number);
            break;
        case 6:
            PlaceSelect<TVEComponentListBox>(name, neighbour, form, number);
            break;
        case 7: {
            auto& timer = Place<TVEComponentTimer>(name);
            timer.SetEnabled(i % 2 == 0);
            timer.SetDelay(QStringLiteral("500"));
            timer.SetIterationsCount(QStringLiteral("3"));
            auto* move = Action<TVLActionPosition>(neighbour);
            move->SetFixed(false);
            move->SetValue(TVLActionPosition::pvDeltaLeft, QStringLiteral("5"));
            BindTo(timer.Values().BoundActions(), {move});
            BindTo(timer.Values().FindValue(QStringLiteral("Iteration 3"))->BoundActions(),
                   {Message(QStringLiteral("done %1").arg(number))});
            break;
        }
        case 8: {
            auto& image = Place<TVEComponentImage>(name);
            image.SetPicID(BenchLibrary().PictureID);
            auto* picture = Action<TVLActionImage>(name);
            picture->SetPicID(BenchLibrary().PictureID);
            Bind(image, "OnClick", {picture, Action<TVLActionVisibility>(neighbour)});
            break;
        }
        case 9:
            Place<TVEComponentFlash>(name).m_FlashID = BenchLibrary().MovieID;
            break;
        case 10: {
            Place<TVEComponentIFrame>(name).m_Location = QStringLiteral("frame%1.html?from=bench").arg(number);
            break;
        }
        case 11: {
            auto& panel = Place<TVEComponentPanel>(name);
            auto* border = Action<TVLActionBorder>(name);
            border->SetNewColor(QStringLiteral("#FF0000"));
            auto* location = Action<TVLActionLocation>(QStringLiteral("Control%1").arg(number - 1));
            location->SetURL(QStringLiteral("next.html?panel=%1").arg(number));
            Bind(panel, "OnClick", {border, BackColor(name, QStringLiteral("#CCCCCC")), location});
            break;
        }
        default: {
            // A Text showing its name as when placed; a click replaces it by a line of its own.
            auto& text = Place<TVEComponentText>(name);
            RichText().TextToRichText(static_cast<TVEComponent*>(&text), name, QString(), QStringLiteral("Arial"), 10, 0,
                                      false, false);
            auto* fill = Action<TVLActionText>(name);
            RichText().TextToRichText(static_cast<TVLAction*>(fill), QStringLiteral("Filled by %1").arg(number),
                                      QStringLiteral("center"), QStringLiteral("Arial"), 12, 0xFF, true, false);
            Bind(text, "OnClick", {fill});
            break;
        }
        }
    }

    TVisualEditorDev m_Editor;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

void PlainWrite(const QByteArray& bytes, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("the plain write failed");
}

void BM_PageExport(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QString file = Folder().filePath(QStringLiteral("export.html"));
    for (auto _ : state)
        page.Export(file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PlainWrite(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QByteArray bytes = page.Text().toUtf8();
    const QString file = Folder().filePath(QStringLiteral("plain.html"));
    for (auto _ : state)
        PlainWrite(bytes, file);
}
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One page size: its page, its exported bytes and the times of its runs.
class TMeasuredPage
{
public:
    explicit TMeasuredPage(int count)
        : m_Page(count), m_File(Folder().filePath(QStringLiteral("measure%1.html").arg(count))),
          m_PlainFile(Folder().filePath(QStringLiteral("plain%1.html").arg(count)))
    {
        m_Page.Export(m_File);
        QFile exported(m_File);
        if (!exported.open(QIODevice::ReadOnly))
            throw std::runtime_error("the export wrote no file");
        m_Bytes = exported.readAll();
        // The thirteenth component is a Text: its own text and its action's were written.
        if (!m_Bytes.contains(">Control13</span>") || !m_Bytes.contains("Filled by 13"))
            throw std::runtime_error("the Texts or their Text actions were not exported");
    }

    void Run()
    {
        Export.Time([this] { m_Page.Export(m_File); });
        Plain.Time([this] { PlainWrite(m_Bytes, m_PlainFile); });
    }

    qint64 Bytes() const { return m_Bytes.size(); }

    TBenchTimes Export;
    TBenchTimes Plain;

private:
    TBenchPage m_Page;
    QString m_File;
    QString m_PlainFile;
    QByteArray m_Bytes;
};

void Report(int count, const TMeasuredPage& page)
{
    std::printf("export %6d: best %8.2f ms wall, %8.2f ms cpu; median %8.2f ms wall, %8.2f ms cpu; %5.1f MB; "
                "plain write %6.2f ms wall: %5.1f× the floor\n",
                count, page.Export.BestWall(), page.Export.BestCpu(), page.Export.MedianWall(), page.Export.MedianCpu(),
                double(page.Bytes()) / 1e6, page.Plain.BestWall(), page.Export.BestWall() / page.Plain.BestWall());
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The library of the images and movies lives in the run's services, as in the program.
    QTemporaryDir runFolder;
    if (!runFolder.isValid())
        throw std::runtime_error("no temporary folder for the run");
    TCoreServices services(TRunFolderPlaces{runFolder.path(), runFolder.path(), runFolder.path()});
    TCoreRichTextServices richText;
    std::vector<TDispatcherToken> richTextTokens;
    richText.RegisterHandlers(richTextTokens);
    g_RichText = &richText;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Eleven runs, the two sizes taking turns so that a busy spell of the machine weighs on both alike.
    TMeasuredPage small(1000);
    TMeasuredPage large(10000);
    for (int run = 0; run < 11; ++run) {
        small.Run();
        large.Run();
    }
    std::printf("\n");
    Report(1000, small);
    Report(10000, large);
    std::printf("growth factor for 10× the components: best %.2f wall, %.2f cpu; median %.2f wall, %.2f cpu "
                "(target: at most 12)\n",
                large.Export.BestWall() / small.Export.BestWall(), large.Export.BestCpu() / small.Export.BestCpu(),
                large.Export.MedianWall() / small.Export.MedianWall(), large.Export.MedianCpu() / small.Export.MedianCpu());
    return 0;
}
