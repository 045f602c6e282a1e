// Page writer of the browser's panel tests: nested panels with borders of every kind, exported.
// `browser_panel_writer <case> <output file>`. Beside the page it writes <output file>.layout.json:
// every component's document bounds as the design surface places them, which the browser test
// compares with the boxes Chromium lays out.

#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "PageWriterSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
void WriteLayout(TWriterPage& writer, const QString& outputFile)
{
    TVEComponentList all(false);
    writer.Page().GetChildren(all, true);
    QJsonObject layout;
    for (TVEComponent* component : all) {
        const TVERect b = component->GetAbsoluteBounds();
        layout.insert(component->Name(), QJsonArray{qint64(b.Left), qint64(b.Top), qint64(b.Width()), qint64(b.Height())});
    }
    QFile file(outputFile + QStringLiteral(".layout.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(layout).toJson()) < 0)
        throw std::runtime_error("cannot write the layout file");
}

TVEComponentPanel& AddPanel(TWriterPage& writer, const QString& name, int left, int top, int width, int height,
                            const QString& style, int borderWidth, TVEComponent* parent = nullptr)
{
    auto& panel = writer.Add<TVEComponentPanel>(name, left, top, width, height, parent);
    panel.SetBorderStyle(style);
    panel.SetBorderWidth(borderWidth);
    return panel;
}
} // namespace

int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {
        // Panel1 holds a button and Panel2, which holds an edit and a memo; Panel3 has no border and
        // Panel4 a thick inset one. Hide and Show (outside every panel) switch Panel1.
        {QStringLiteral("nested"), [](TWriterPage& writer, const QString& outputFile) {
             auto& outer = AddPanel(writer, QStringLiteral("Panel1"), 40, 30, 420, 260, QStringLiteral("solid"), 3);
             outer.SetBackColor(QStringLiteral("#FFEECC"));
             writer.Add<TVEComponentButton>(QStringLiteral("Button1"), 10, 20, -1, -1, &outer);
             auto& inner = AddPanel(writer, QStringLiteral("Panel2"), 150, 40, 240, 200, QStringLiteral("outset"), 2,
                                    &outer);
             inner.SetBackTransparent(true);
             writer.Add<TVEComponentEdit>(QStringLiteral("Edit1"), 5, 6, -1, -1, &inner);
             writer.Add<TVEComponentMemo>(QStringLiteral("Memo1"), 20, 40, 120, 80, &inner);

             auto& bare = AddPanel(writer, QStringLiteral("Panel3"), 500, 30, 200, 120, QStringLiteral("none"), 6);
             writer.Add<TVEComponentButton>(QStringLiteral("Button2"), 0, 0, -1, -1, &bare);
             auto& thick = AddPanel(writer, QStringLiteral("Panel4"), 500, 200, 200, 120, QStringLiteral("inset"), 9);
             writer.Add<TVEComponentButton>(QStringLiteral("Button3"), 7, 8, -1, -1, &thick);

             auto& hide = writer.Add<TVEComponentButton>(QStringLiteral("Hide"), 40, 400);
             auto& show = writer.Add<TVEComponentButton>(QStringLiteral("Show"), 160, 400);
             auto& hidden = writer.Action<TVLActionVisibility>(QStringLiteral("Panel1"));
             hidden.SetVisibility(VHidden);
             TWriterPage::Bind(hide, "OnClick", hidden);
             auto& shown = writer.Action<TVLActionVisibility>(QStringLiteral("Panel1"));
             shown.SetVisibility(VVisible);
             TWriterPage::Bind(show, "OnClick", shown);
             WriteLayout(writer, outputFile);
         }},
    });
}
