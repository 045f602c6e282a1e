// Fuzzer of the page XML reader on a page with its editor, and of the export of what it reads.
//
// libFuzzer target: the page XML reader on a page with its editor. An input is loaded through the
// project load's own road (LoadPageDocument: page, then library, retargeting and purge), once on
// the test page and once on the program's web page, with the program's registered kinds beside the
// test kinds and the run's services with the rich-text services registered, so that stored rich
// text reaches its reader; whatever it holds, each read either
// fails with the system's own exception or leaves a page whose identities and geometry are sound,
// and whose saved form reads back to the same bytes. The web page is then exported: no value may
// end a script, style, text area or title element early, as a browser's tokenizer reads them.
// Every other input reads the web page's plain controls on other threads, however few they are.

#include "CorePageFile.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "FuzzWebPage.h"
#include "PageTestKinds.h"
#include "VelmoraApp.h"

#include <QApplication>
#include <QSet>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never destroyed: tearing Qt down among the static destructors at exit crashes.
QApplication* g_App = nullptr;
TTestPageEditor* g_Page = nullptr;
TWebPageEditor* g_WebPage = nullptr;
QTemporaryDir* g_RunFolder = nullptr;
TCoreServices* g_Services = nullptr;
TCoreRichTextServices* g_RichText = nullptr;
std::vector<TDispatcherToken>* g_RichTextTokens = nullptr;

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
    FuzzCheckTree(page.Page(), ids, names);

    // A read that was refused part-way keeps what it read without tidying it (the purge of unused
    // actions runs only when a read succeeds), so the first read of the saved form may still tidy;
    // from then on the saved form must read back to the same bytes.
    QByteArray first = page.SaveBytes();
    for (int round = 0; round < 2; ++round) {
        try {
            page.LoadBytes(first);
        } catch (const EVEError& e) {
            FuzzBroken("a saved page does not read back:", QString::fromStdString(e.what()));
        }
        const QByteArray again = page.SaveBytes();
        if (round == 1 && again != first)
            FuzzBroken("save, load, save differs");
        first = again;
    }
}


} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzTargetName = "page XML fuzzer";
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
    FuzzCheckExport(*g_WebPage, g_RunFolder->path());
    return 0;
}
