// Page writer of the browser's export test: a page with a button, exported by the program's export.
//   browser_export_writer page <output file>

#include "CoreComponentsForm.h"
#include "PageWriterSupport.h"

int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {
        {QStringLiteral("page"), [](TWriterPage& writer, const QString&) {
             TVEComponentWebPage& page = writer.Page();
             page.SetTitle(QStringLiteral("Caf\u00e9 \u20ac"));
             page.SetDescription(QStringLiteral("A \"quoted\" description"));
             auto& button = writer.Add<TVEComponentButton>(QStringLiteral("Leaf1"), 10, 10);
             button.SetCaption(QStringLiteral("Click me"));

             auto& message = writer.Action<TVLActionMessage>();
             message.SetNewMessage(QStringLiteral("clicked"));
             TWriterPage::Bind(button, "OnClick", message);
             auto& color = writer.Action<TVLActionBackColor>(QStringLiteral("WebPage"));
             color.SetNewColor(QStringLiteral("#00FF00"));
             TWriterPage::Bind(page, "OnLoad", color);
         }},
    });
}
