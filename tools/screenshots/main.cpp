// The help's and the README's pictures: the real program's windows on the tutorial page, grabbed into PNG files.

#include "CoreBrowsers.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsText.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "c_RichTextEdit.h"
#include "f_ActionEditor.h"
#include "f_BrowserList.h"
#include "f_ComponentList.h"
#include "f_FontEditor.h"
#include "f_HyperTextEditor.h"
#include "f_Library.h"
#include "f_Main.h"
#include "f_ParagraphEditor.h"
#include "f_PropertyEditor.h"
#include "c_SpellHighlighter.h"
#include "f_SpellCheck.h"
#include "f_TextEditor.h"
#include "f_ValuesEdit.h"
#include "f_ViewExported.h"
#include "TutorialSteps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Runs the event loop for a while, so that windows are laid out and painted.
void Settle(int milliseconds = 200)
{
    // Spins until the time is up even when no events are pending, because processEvents returns at
    // once when the queue is empty. Each call handles events for at most 20 ms, so the timer is
    // checked at least that often and the wait ends no more than about 20 ms late.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The width that Save reduces wide shots to. For example, a 1020-pixel-wide grab of the main
// window is written at full size into "full/" and also at 680 pixels wide beside it, its height
// scaled in the same ratio.
constexpr int HelpColumnWidth = 680;

// Writes every grab as a PNG under one folder, making the folder and any subfolder first. A null
// grab or a failed write throws std::runtime_error, which main reports before returning 1.
class TShots
{
public:
    // The result of mkpath is not checked here, so a folder that cannot be made only shows up
    // later, as a write error from Write.
    explicit TShots(const QString& folder) : m_Folder(folder) { QDir().mkpath(folder); }

    // The help's column is about 680 pixels wide and its viewer scales pictures without smoothing,
    // so wider shots are scaled here, smoothly; the full size is kept beside them in "full/".
    void Save(const QPixmap& shot, const char* name)
    {
        // Checked before anything is written, so a failed grab leaves no partial file behind.
        if (shot.isNull())
            throw std::runtime_error(std::string("could not grab ") + name);
        // A shot exactly 680 pixels wide, or narrower, is written once and not copied into
        // "full/".
        if (shot.width() > HelpColumnWidth) {
            Write(shot, QStringLiteral("full/") + QString::fromLatin1(name));
            Write(shot.scaledToWidth(HelpColumnWidth, Qt::SmoothTransformation), QString::fromLatin1(name));
        } else {
            Write(shot, QString::fromLatin1(name));
        }
    }

    void Write(const QPixmap& shot, const QString& name)
    {
        const QString file = m_Folder + u'/' + name;
        // This is what creates "full/" the first time a wide shot is saved.
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!shot.save(file, "PNG"))
            throw std::runtime_error("could not write " + file.toStdString());
        // Prints one line per file on stdout, with the size actually written, so a reduced shot
        // reports its scaled size.
        std::printf("%s (%dx%d)\n", qPrintable(file), shot.width(), shot.height());
    }

    // The widget as it paints itself, whatever covers it on the screen.
    void Grab(QWidget& widget, const char* name) { Save(widget.grab(), name); }

    // A rectangle of the screen, for pop-ups that are windows of their own.
    void GrabScreen(const QRect& area, const char* name)
    {
        // grabWindow with window 0 copies a region of the whole primary screen, so the area must
        // be in global screen coordinates.
        Save(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()), name);
    }

private:
    QString m_Folder;
};

// Raises and activates the window, then waits 200 ms so that it is laid out and painted before any
// grab.
void ShowWindow(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
    Settle();
}

// A picture file of a coloured shape on white, for the library.
QString WritePicture(const QTemporaryDir& dir, const QString& name, QColor colour, bool disc)
{
    // The picture is 96×64. The disc is 56 wide at x 20, leaving 20 on each side, and 56 high at y
    // 4, leaving 4 above and below. The rounded rectangle, 80×40 at (8, 12), leaves 8 and 12. The
    // save result is not checked, and the path is returned either way.
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    if (disc)
        p.drawEllipse(20, 4, 56, 56);
    else
        p.drawRoundedRect(8, 12, 80, 40, 8, 8);
    // Ends the painter before the image is saved, so that all drawing is finished.
    p.end();
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Puts the palette line's component under ID "0". It then sets all four bounds explicitly, because
// the placing call is given only a position. The returned pointer is null if the component is not
// a TCoreComponentBase.
TCoreComponentBase* Place(TForm_Main& main, const char* kind, int left, int top, int width, int height)
{
    TVisualEditorDev& editor = main.VisualEditor();
    const TVEComponentClass componentClass = Tform_ComponentList::ClassOfLine(QString::fromLatin1(kind));
    if (!componentClass)
        throw std::runtime_error(std::string("no palette line ") + kind);
    const QString id = Tform_ComponentList::PlaceComponent(editor, QStringLiteral("0"), componentClass, {left, top});
    editor.SetCompProperty(id, QStringLiteral("Left"), QString::number(left), true);
    editor.SetCompProperty(id, QStringLiteral("Top"), QString::number(top), true);
    editor.SetCompProperty(id, QStringLiteral("Width"), QString::number(width), true);
    editor.SetCompProperty(id, QStringLiteral("Height"), QString::number(height), true);
    return dynamic_cast<TCoreComponentBase*>(&editor.GetComponentByID(id));
}

// The guard is held for the whole function, so clearing the selection and selecting one component
// are applied as a single update.
void SelectOnly(TVisualEditorDev& editor, const TVEComponent& component)
{
    auto update = editor.UpdateGuard();
    editor.SelectNone(false);
    editor.SelectComponent(component.ID(), false);
}

// The order matters: the page steps must run before the file steps, and the component IDs are read
// only after the steps have placed the components.
void Run(const QString& folder, const QString& pageFolder)
{
    TShots shots(folder);
    // Config, cache, places and the library's pictures all live in this folder, which is removed
    // when Run returns. The program therefore starts with no earlier settings.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    TVelmoraStartup startup;
    startup.Places = {dir.path(), dir.path(), dir.filePath(QStringLiteral("cache"))};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
    startup.ExecutableFolder = dir.path();
    // Quitting does nothing, opening a URL reports success without opening anything, and the
    // default browser path is empty.
    startup.Terminate = [] {};
    startup.UrlOpener = [](const QUrl&) { return true; };
    startup.DefaultBrowserPath = [] { return QString(); };
    TVelmoraProgram program(startup);
    TForm_Main& main = program.Form_Main();
    main.show();
    // showNormal undoes any maximised state the window came up in, and the fixed geometry gives
    // every main-window shot the same 1020×640 size.
    Settle(300);
    main.showNormal();
    main.setGeometry(0, 0, 1020, 640);
    Settle(300);
    // The side windows as wide as a first start makes them, the properties taller than the palette.
    main.resizeDocks({program.form_ComponentList(), program.Form_PE()}, {170, 400}, Qt::Vertical);
    Settle();
    main.activateWindow();
    Settle();
    TVisualEditorDev& editor = main.VisualEditor();

    // The tutorial's page, made by its steps; the action editor is shown as its last step leaves it.
    TTutorialDriver tutorial(program);
    // Grabs the action editor while it is still open, before its OK. Capturing shots by reference
    // holds because tutorial lives in the same scope as shots.
    tutorial.OnActionsReady = [&shots](TForm_ActionEditor& actions) {
        Settle();
        shots.Grab(actions, "action-editor.png");
    };
    TTutorialDriver::Run(tutorial.PageSteps());
    // Without a second argument, the page is saved inside the temporary folder and removed with
    // it. With one, the path of the saved page is printed.
    const QString savedIn = pageFolder.isEmpty() ? dir.filePath(QStringLiteral("page")) : pageFolder;
    QDir().mkpath(savedIn);
    TTutorialDriver::Run(tutorial.FileSteps(savedIn));
    if (!pageFolder.isEmpty())
        std::printf("%s\n", qPrintable(QDir(pageFolder).filePath(QStringLiteral("first-page.htm"))));
    // Valid only now: the IDs stay empty until the page steps have placed the components.
    auto& button = editor.GetComponentByID(tutorial.ButtonID());
    auto& title = editor.GetComponentByID(tutorial.TextID());

    // The button's events, as the tutorial leaves them.
    TForm_PE& properties = *program.Form_PE();
    SelectOnly(editor, button);
    // Shows the events tab for its shot, then returns to the first tab so that the main-window and
    // properties shots show the property rows.
    properties.PageControl()->setCurrentWidget(properties.EventsList());
    Settle();
    shots.Grab(properties, "events.png");
    properties.PageControl()->setCurrentIndex(0);
    Settle();
    shots.Grab(main, "main-window.png");
    shots.Grab(properties, "properties.png");

    // The design surface alone, nothing selected.
    editor.SelectNone(false);
    Settle();
    // Grabbed after clearing the selection, so no selection marks appear on the page.
    shots.Grab(editor, "tutorial-page.png");
    // The button is selected again so that the chooser and the exported-code viewer below work on
    // it.
    SelectOnly(editor, button);
    Settle();

    // The chooser's open list: a window of its own below the chooser.
    TComponentChooser& chooser = *properties.CBComponentList();
    chooser.showPopup();
    Settle(300);
    // The open list is a top-level window of its own, which widget.grab would not include. The
    // shot joins the top 160 pixels of the properties window with the popup's rectangle, both in
    // global coordinates.
    QWidget* popup = chooser.view()->window();
    const QRect dockArea(properties.mapToGlobal(QPoint(0, 0)), QSize(properties.width(), 160));
    shots.GrabScreen(dockArea.united(popup->geometry()), "chooser.png");
    chooser.hidePopup();
    Settle();

    // The exported code of the selected button, from the surface's menu.
    main.Viewexportedcontent1Click();
    TForm_ViewExported& viewer = *program.Form_ViewExported();
    viewer.resize(640, 320);
    ShowWindow(viewer);
    if (auto* tabs = viewer.findChild<QTabWidget*>(QStringLiteral("PageControl")))
        tabs->setCurrentIndex(2);   // the script, where the click's actions are
    Settle();
    shots.Grab(viewer, "exported-code.png");
    viewer.hide();

    // The values editor on a list box's values.
    {
        // A list box is placed only for this shot and deleted at the end of the block, so later
        // shots do not show it. SelectedIndex 1 is "Medium", while the editor's current row 2 is
        // "Large", counting from 0.
        TCoreComponentBase* list = Place(main, "ListBox", 320, 80, 140, 100);
        auto* listBox = dynamic_cast<TVEComponentListBox*>(list);
        for (const char* value : {"Small", "Medium", "Large", "Extra large"})
            listBox->Values().AddValue(QString::fromLatin1(value));
        editor.SetCompProperty(list->ID(), QStringLiteral("SelectedIndex"), QStringLiteral("1"), false);
        // The dialog is a local object and is destroyed when the block ends.
        TForm_ValuesEdit values(&properties);
        values.SetComponent(listBox);
        values.ListValues()->setCurrentRow(2);
        ShowWindow(values);
        shots.Grab(values, "values-editor.png");
        values.hide();
        SelectOnly(editor, *list);
        editor.DeleteSelection(false);
    }

    // The text editor on the page's text, with a misspelt word marked.
    TfrmTextEditor& text = *program.frmTextEditor();
    auto* textComponent = dynamic_cast<TVEComponentText*>(&title);
    // Rewound so that the whole stored text is read into the editor.
    textComponent->RVStream().seek(0);
    text.LoadRichText(&textComponent->RVStream(), true, textComponent->Margins());
    ShowWindow(text);
    {
        TRichTextEdit& edit = text.Editor();
        QTextCursor cursor = edit.textCursor();
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat plain;
        plain.setFontPointSize(10);
        // Adds a new 10-point paragraph containing misspelt words. Restart makes the highlighter
        // check again, and the longer settle gives it time to mark them before the grab.
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Click the buton below to see what hapens."), plain);
        edit.setTextCursor(cursor);
        text.Highlighter().Restart();
    }
    Settle(400);
    shots.Grab(text, "text-editor.png");
    {
        // Selects the first word so that the font and paragraph dialogs open on its style.
        QTextCursor cursor(text.Editor().document());
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        text.Editor().setTextCursor(cursor);
        TfrmText font(&text);
        font.SetUp(text.Editor().CurrentTextStyleNo(), text.Editor());
        ShowWindow(font);
        shots.Grab(font, "font-dialog.png");
        font.hide();

        TfrmParagraph paragraph(&text);
        paragraph.SetUp(text.Editor().CurrentParaStyleNo(), text.Editor());
        ShowWindow(paragraph);
        shots.Grab(paragraph, "paragraph-dialog.png");
        paragraph.hide();

        TFormHyperTextEditor link(&text);
        TRTTextStyle style;
        style.Jump = true;
        style.Underline = true;
        style.Color = 0xFF0000FFu;
        style.HoverColor = 0xFFFF6600u;
        style.Standard = false;
        link.SetUp(QStringLiteral("my first page"), QStringLiteral("blank,https://example.org/"),
                   TKoHyperTextEditor::kohteHyperLink, style);
        ShowWindow(link);
        shots.Grab(link, "hyperlink-dialog.png");
        link.hide();

        TfrmSpellCheck spelling(text.Editor(), text.Speller(), &text);
        // Begin returns false when it finds no misspelt word, and that ends the whole run with an
        // error.
        if (!spelling.Begin())
            throw std::runtime_error("the spelling check found no misspelt word (is an English dictionary installed?)");
        ShowWindow(spelling);
        shots.Grab(spelling, "spell-check.png");
        spelling.hide();
    }
    text.hide();

    // The browser list with two browsers.
    {
        // A browser list made only for this dialog; it does not come from the program's settings.
        TBrowserContainer browsers;
        browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Chromium"), QStringLiteral("/usr/bin/chromium"),
                                                TBrowserShortCut::F12));
        browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Firefox"), QStringLiteral("/usr/bin/firefox"),
                                                TBrowserShortCut::CtrlF12));
        TForm_BrowserList list(browsers, &main, [](QWidget*) { return QString(); });
        ShowWindow(list);
        list.lstBxBrowserList()->setCurrentRow(0);
        Settle(100);
        shots.Grab(list, "browser-list.png");
        list.hide();
    }

    // The library with pictures and a movie, one picture on the page.
    {
        // Three pictures, drawn alternately as a disc, a rounded rectangle and a disc, and added
        // to the program's global library.
        const std::pair<const char*, QColor> pictures[] = {
            {"sunset.png", QColor(0xE0, 0x70, 0x30)}, {"logo.png", QColor(0x30, 0x60, 0xC0)},
            {"leaf.png", QColor(0x40, 0xA0, 0x50)}};
        bool disc = true;
        for (const auto& [name, colour] : pictures) {
            auto item = std::make_unique<TLibImage>(&GlobalLibrary());
            item->LoadFromFile(WritePicture(dir, QString::fromLatin1(name), colour, disc), true);
            GlobalLibrary().Add(std::move(item));
            disc = !disc;
        }
        QFile movie(dir.filePath(QStringLiteral("intro.swf")));
        if (!movie.open(QIODevice::WriteOnly))
            throw std::runtime_error("no movie file");
        movie.write("FWS\x09 movie");
        movie.close();
        auto flash = std::make_unique<TLibFlash>(&GlobalLibrary());
        flash->LoadFromFile(movie.fileName(), true);
        GlobalLibrary().Add(std::move(flash));
        // Tells listeners that the library list changed, so the library window shows the new
        // items.
        Disp_LibListUpdated().Fire(nullptr);
        TForm_Library& library = *program.Form_Library();
        // Selects the third row; its item's ID is put into the drag data below.
        library.LibraryList()->setCurrentRow(2);
        // Dragged from the library onto the page, beside the panel.
        QMimeData data;
        data.setData(TLibraryListBox::DragFormat(), library.SelectedItem()->ID().toUtf8());
        main.VisualEditorDragDrop(library.LibraryList(), &data, QPoint(200, 224));
        Settle();
        shots.Grab(main, "library.png");
    }
    // Leaves the editor with no unsaved change flagged after the shots.
    main.VisualEditor().SetModified(false);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The tutorial's file dialogs are driven as the program shows them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app.setApplicationName(QStringLiteral("Velmora"));
    const QStringList arguments = QCoreApplication::arguments();
    // Takes one or two arguments; anything else prints the usage and returns 2.
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: %s <picture folder> [<folder for the saved and exported tutorial page>]\n", qPrintable(arguments.value(0)));
        return 2;
    }
    // The screen grabs need an X server, so any other platform returns 2 before any work is done.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "needs an X server: run under xvfb-run -a\n");
        return 2;
    }
    // Any std::exception, including a tutorial step that could not be done, is printed and returns
    // 1.
    try {
        Run(arguments.at(1), arguments.value(2));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
