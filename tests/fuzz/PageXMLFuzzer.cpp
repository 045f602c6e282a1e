// libFuzzer target: the page XML reader on a page with its editor. An input is loaded through the
// project load's own road (LoadPageDocument: page, then library, retargeting and purge), once on
// the test page and once on the program's web page, with the program's registered kinds beside the
// test kinds and the run's services with the rich-text services registered, so that stored rich
// text reaches its reader; whatever it holds, each read either
// fails with the system's own exception or leaves a page whose identities and geometry are sound,
// and whose saved form reads back to the same bytes. The web page is then exported: no value may
// end a script, style, text area or title element early, as a browser's tokenizer reads them.

#include "CorePageFile.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "ExportRawText.h"
#include "PageTestKinds.h"
#include "VelmoraApp.h"

#include <QApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// An editor control whose root is the program's web page, its library found through the editor,
// loaded and saved like TTestPageEditor.
class TWebPageEditor
{
public:
    TWebPageEditor()
    {
        m_Editor.Grid().SetVisible(false);
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& editor, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&editor);
        };
        m_Editor.EnsureContainer();
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }
    TVisualEditorDev& Editor() { return m_Editor; }

    QByteArray SaveBytes()
    {
        TVLXMLDocument doc;
        SavePageDocument(m_Editor, doc);
        return doc.SaveToBytes();
    }
    void Load(const TVLXMLDocument& doc)
    {
        m_Editor.NewFile();
        LoadPageDocument(m_Editor, doc);
    }
    void LoadBytes(const QByteArray& data)
    {
        TVLXMLDocument doc;
        doc.LoadFromBytes(data);
        Load(doc);
    }

private:
    TVisualEditorDev m_Editor;
};

// Made once and never destroyed: tearing Qt down among the static destructors at exit crashes.
QApplication* g_App = nullptr;
TTestPageEditor* g_Page = nullptr;
TWebPageEditor* g_WebPage = nullptr;
QTemporaryDir* g_RunFolder = nullptr;
TCoreServices* g_Services = nullptr;
TCoreRichTextServices* g_RichText = nullptr;
std::vector<TDispatcherToken>* g_RichTextTokens = nullptr;

[[noreturn]] void Broken(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "page XML fuzzer: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void CheckTree(TVEComponent& component, QSet<QString>& ids, QSet<QString>& names)
{
    if (!IsComponentIDForm(component.ID()) || ids.contains(component.ID()))
        Broken("bad or repeated ID", component.ID());
    ids.insert(component.ID());
    if (!IsValidComponentName(component.Name()) || names.contains(component.Name().toCaseFolded()))
        Broken("bad or repeated name", component.Name());
    names.insert(component.Name().toCaseFolded());
    if (!component.IsRoot()) {
        if (component.Width() < 0 || component.Width() > VLMaxComponentSize || component.Height() < 0 ||
            component.Height() > VLMaxComponentSize)
            Broken("size out of bounds", component.Name());
        if (component.Left() < -VLMaxComponentPosition || component.Left() > VLMaxComponentPosition ||
            component.Top() < -VLMaxComponentPosition || component.Top() > VLMaxComponentPosition)
            Broken("position out of bounds", component.Name());
    }
    for (TVEComponent* child : component.Children())
        CheckTree(*child, ids, names);
}

// Loads the document into Page, checks the tree and the round trip of its saved form.
template <typename TPageEditor>
void CheckLoad(TPageEditor& page, const TVLXMLDocument& doc)
{
    try {
        page.Load(doc);
    } catch (const EVEError&) {
        // A refused file keeps what was read; that part must be sound too.
    }
    QSet<QString> ids;
    QSet<QString> names;
    CheckTree(page.Page(), ids, names);

    // A read that was refused part-way keeps what it read without tidying it (the purge of unused
    // actions runs only when a read succeeds), so the first read of the saved form may still tidy;
    // from then on the saved form must read back to the same bytes.
    QByteArray first = page.SaveBytes();
    for (int round = 0; round < 2; ++round) {
        try {
            page.LoadBytes(first);
        } catch (const EVEError& e) {
            Broken("a saved page does not read back:", QString::fromStdString(e.what()));
        }
        const QByteArray again = page.SaveBytes();
        if (round == 1 && again != first)
            Broken("save, load, save differs");
        first = again;
    }
}

void CheckExport(TWebPageEditor& page)
{
    QString html;
    try {
        html = PageExportText(page.Page(), g_RunFolder->path());
    } catch (const EVEError&) {
        return;
    }
    const QString fault = ExportRawText::RawTextFault(html);
    if (!fault.isEmpty())
        Broken("the export's raw-text elements:", fault);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_App = new QApplication(*argc, *argv);
    RegisterComponentKinds();
    g_RunFolder = new QTemporaryDir;
    g_Services = new TCoreServices(TRunFolderPlaces{g_RunFolder->path(), g_RunFolder->path(), g_RunFolder->path()});
    g_RichText = new TCoreRichTextServices;
    g_RichTextTokens = new std::vector<TDispatcherToken>;
    g_RichText->RegisterHandlers(*g_RichTextTokens);
    g_Page = new TTestPageEditor;
    g_WebPage = new TWebPageEditor;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TVLXMLDocument doc;
    try {
        doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EVEError&) {
        return 0;
    }
    CheckLoad(*g_Page, doc);
    CheckLoad(*g_WebPage, doc);
    CheckExport(*g_WebPage);
    return 0;
}
