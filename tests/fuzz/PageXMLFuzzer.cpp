// libFuzzer target: the page XML reader on a page with its editor. An input is loaded as the
// project load does (page, then library); whatever it holds, the read either fails with the
// system's own exception or leaves a page whose identities and geometry are sound, and whose saved
// form reads back to the same bytes.

#include "PageTestKinds.h"

#include <QApplication>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never destroyed: tearing Qt down among the static destructors at exit crashes.
QApplication* g_App = nullptr;
TTestPageEditor* g_Page = nullptr;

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_App = new QApplication(*argc, *argv);
    g_Page = new TTestPageEditor;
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
    try {
        g_Page->Load(doc);
    } catch (const EVEError&) {
        // A refused file keeps what was read; that part must be sound too.
    }
    QSet<QString> ids;
    QSet<QString> names;
    CheckTree(g_Page->Page(), ids, names);

    const QByteArray first = g_Page->SaveBytes();
    try {
        g_Page->LoadBytes(first);
    } catch (const EVEError& e) {
        Broken("a saved page does not read back:", QString::fromStdString(e.what()));
    }
    if (g_Page->SaveBytes() != first)
        Broken("save, load, save differs");
    return 0;
}
