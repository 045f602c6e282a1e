// Builds a page around the real web page component and exports it with the program's own export:
// `browser_export_writer page <output file>`.

#include "CoreActions_Kinds.h"
#include "CoreWebPage.h"
#include "PageTestKinds.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    // The editor control is a widget; the writer never shows it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != QLatin1String("page")) {
        std::fprintf(stderr, "usage: browser_export_writer page <output file>\n");
        return 2;
    }
    try {
        RegisterTestKinds();
        TVisualEditorDev editor;
        editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner);
        };
        editor.EnsureContainer();
        auto& page = static_cast<TVEComponentWebPage&>(*editor.Container());
        TVLActionLibraryLookupScope scope(TVLActionLibraryLookup{
            [&page](TVisualEditorDev*) { return &page.ActionLibrary(); }, [&editor] { return &editor; }});

        page.SetTitle(QStringLiteral("Caf\u00e9 \u20ac"));
        page.SetDescription(QStringLiteral("A \"quoted\" description"));
        const QString id = editor.AddComponentAt(QStringLiteral("0"), &TTestLeaf::StaticClassInfo(), {10, 10}, false);
        auto& leaf = dynamic_cast<TTestLeaf&>(editor.GetComponentByID(id));
        leaf.SetName(QStringLiteral("Leaf1"));
        leaf.m_Caption = QStringLiteral("Click me");

        auto bind = [&page](TCoreComponentBase& trigger, const char* event, TVLAction* action) {
            TVLEvent* found = trigger.Events().FindEvent(QString::fromLatin1(event));
            found->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), found->ActionList().Count());
        };
        auto* message = page.ActionLibrary().AddAction<TVLActionMessage>(QString());
        message->SetNewMessage(QStringLiteral("clicked"));
        bind(leaf, "OnClick", message);
        auto* color = page.ActionLibrary().AddAction<TVLActionBackColor>(QStringLiteral("WebPage"));
        color->SetNewColor(QStringLiteral("#00FF00"));
        bind(page, "OnLoad", color);

        ExportPage(page, QString::fromLocal8Bit(argv[2]));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
