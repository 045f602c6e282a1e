// Tests of the main window with page components: code viewer, palette, the close question's purge.

#include "EditorHarness.h"
#include "MainWindowFixture.h"
#include "WindowPlaceChecks.h"

#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "CorePageFile.h"
#include "CoreXMLDocument.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "c_VLPropertiesView.h"
#include "f_ComponentList.h"
#include "f_PropertyEditor.h"
#include "f_ViewExported.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

#include <Qsci/qsciscintilla.h>

namespace {

class MainWindowPage : public MainWindowFixture
{
protected:
    // The program, shown with a surface of 600 x 400.
    TForm_Main& StartProgram()
    {
        // Any window of an earlier program is closed first; the viewer and palette pointers are
        // taken from the program before its main window is shown.
        TForm_Main& main = MakeProgram();
        m_Viewer = m_Program->Form_ViewExported();
        m_Palette = m_Program->form_ComponentList();
        Show(main);
        // Taken out of any maximized or full-screen state before the resize, so that the design
        // surface can be given a fixed client size of 600 x 400 below.
        main.setWindowState(Qt::WindowNoState);
        main.resize(900, 600);
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 1000));
        SetClientSize(main.VisualEditor(), 600, 400);
        return main;
    }

    QListWidget& List() const { return *m_Palette->ComponentList(); }
    QPoint LineCentre(const QString& kind) const
    {
        // The row follows the order of PaletteNames, so a kind is found by its place in that list.
        return List().visualItemRect(List().item(int(Tform_ComponentList::PaletteNames().indexOf(kind)))).center();
    }
    QString ViewerText(QsciScintilla* viewer) const { return viewer->text(); }

    // Drops a palette line on the design surface at a client point, as the drag from the palette
    // would (a synthesized drop event carries no source, so the road is called with the real list).
    void DropKind(TForm_Main& main, const QString& kind, const QPoint& client)
    {
        QMimeData data;
        data.setData(TComponentListBox::DragFormat(), kind.toUtf8());
        // The drop is made only after the editor has accepted the data in the drag-over, as in a
        // real drag.
        EXPECT_TRUE(main.VisualEditorDragOver(&List(), &data));
        main.VisualEditorDragDrop(&List(), &data, client);
    }

    // What each view shows as the selection, by name ("page" for the page): the handles (the
    // editor's selection), the chooser's entry, the component whose rows the grid holds, and the
    // events the list names.
    QStringList ShownSelection(TForm_Main& main) const
    {
        // Compares four views by name: an empty selection reads "page" for the handles.
        TVisualEditorDev& editor = main.VisualEditor();
        TForm_PE& pe = *m_Program->Form_PE();
        QStringList handles;
        for (int i = 0; i < editor.Selection().GetCount(); ++i)
            handles << editor.Selection().GetComponent(i).Name();
        // The chooser's page entry reads "page", an ID found nowhere in the page reads "?".
        const QString chosen = pe.CBComponentList()->SelectedID();
        TVEComponent* chosenComponent = editor.Container()->FindByID(chosen);
        // A grid with a Name row and no Title row shows a component, whose name is its value; a
        // Title row without a Name row means the page's rows; any other mix reads "?".
        const TCustomPropertyItem* name = pe.PropertiesView()->FindItemByTag(QStringLiteral("Name"));
        const TCustomPropertyItem* title = pe.PropertiesView()->FindItemByTag(QStringLiteral("Title"));
        return {QStringLiteral("handles ") + (handles.isEmpty() ? QStringLiteral("page") : handles.join(QLatin1Char(','))),
                QStringLiteral("chooser ") + (chosen == TComponentChooser::PageID ? QStringLiteral("page")
                                              : chosenComponent                   ? chosenComponent->Name()
                                                                                  : QStringLiteral("?")),
                QStringLiteral("grid ") + (name && !title ? name->Value() : title && !name ? QStringLiteral("page") : QStringLiteral("?")),
                QStringLiteral("events ") + pe.EventsList()->EventNames().join(QLatin1Char(','))};
    }
    // The same when every view shows the one component of that name, or the page.
    QStringList Showing(TForm_Main& main, const QString& name) const
    {
        TVEComponent* root = main.VisualEditor().Container();
        TVEComponent* component = name == QLatin1String("page") ? root : root->FindByName(name);
        // The expected events come from the component itself, sorted ignoring case, so the events
        // list must show them in that order.
        QStringList events = component ? dynamic_cast<TCoreComponentBase&>(*component).GetEventNames() : QStringList();
        events.sort(Qt::CaseInsensitive);
        return {QStringLiteral("handles ") + name, QStringLiteral("chooser ") + name, QStringLiteral("grid ") + name,
                QStringLiteral("events ") + events.join(QLatin1Char(','))};
    }

    TForm_ViewExported* m_Viewer = nullptr;
    Tform_ComponentList* m_Palette = nullptr;
};

} // namespace

TEST_F(MainWindowPage, TheViewerShowsTheThreeTextsOfTheSelectedButtonAndFollowsTheSelection)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    const QString button = editor.AddComponentAt(QStringLiteral("0"), &TVEComponentButton::StaticClassInfo(), {30, 40}, true);
    // A message action with text "hi" set on the button's OnClick at index 0, which gives the
    // alert in the script view below.
    TVLActionMessage* action = Page(main).ActionLibrary().AddAction<TVLActionMessage>(QString());
    action->SetNewMessage(QStringLiteral("hi"));
    dynamic_cast<TCoreComponentBase&>(editor.GetComponentByID(button))
        .Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);

    // The view item is the popup menu's last action; with nothing selected it stays disabled.
    QAction* viewItem = main.PopupMenuEditor().actions().last();
    EXPECT_FALSE(viewItem->isEnabled());
    editor.SelectComponent(button, true);
    ASSERT_TRUE(viewItem->isEnabled());
    viewItem->trigger();

    ASSERT_TRUE(m_Viewer->isVisible());
    EXPECT_EQ(m_Viewer->lblCompName()->text(), QStringLiteral("Button1"));
    // Every identifier in the HTML comes from the component's name: id Button1, class ClButton1,
    // handler FnButton1OnClick.
    EXPECT_EQ(ViewerText(m_Viewer->HighHTML()),
              QStringLiteral("<input id=\"Button1\" class=\"ClButton1\" type=\"button\" value=\"Button1\" onClick=\"FnButton1OnClick()\">"));
    const QString css = ViewerText(m_Viewer->HighCSS());
    // The style text uses CRLF line ends and a two-space indent; left comes from the point {30,
    // 40} the button was placed at.
    EXPECT_TRUE(css.startsWith(QStringLiteral(".ClButton1\r\n{\r\n"))) << css.toStdString();
    EXPECT_TRUE(css.contains(QStringLiteral("  left: 30px;\r\n"))) << css.toStdString();
    EXPECT_EQ(ViewerText(m_Viewer->HighJS()), QStringLiteral("function FnButton1OnClick()\r\n{\r\n  alert(\"hi\");\r\n}"));

    // While visible, the viewer follows the selection; nothing selected empties it.
    editor.SelectNone(true);
    EXPECT_TRUE(m_Viewer->lblCompName()->text().isEmpty());
    for (QsciScintilla* viewer : {m_Viewer->HighHTML(), m_Viewer->HighCSS(), m_Viewer->HighJS()})
        EXPECT_TRUE(viewer->text().isEmpty());
    editor.SelectComponent(button, true);
    EXPECT_EQ(m_Viewer->lblCompName()->text(), QStringLiteral("Button1"));
    // Showing the container itself gives an empty HTML text.
    m_Viewer->ShowComponent(editor.Container(), &editor);
    EXPECT_TRUE(ViewerText(m_Viewer->HighHTML()).isEmpty()) << "the page itself shows nothing";
}

// The viewer opens beside the main window, clear of its menu bar and tool bars (the first start
// fills the screen, so over its right part below them); moved by the user and closed, it opens
// again where it was left.
TEST_F(MainWindowPage, TheViewerOpensBesideTheMainWindowThenWhereItWasLeft)
{
    // Shown without StartProgram's resize, so the viewer's place is checked against a main window
    // at its first-start size.
    TForm_Main& main = MakeProgram();
    m_Viewer = m_Program->Form_ViewExported();
    Show(main);
    TVisualEditorDev& editor = main.VisualEditor();
    editor.SelectComponent(
        editor.AddComponentAt(QStringLiteral("0"), &TVEComponentButton::StaticClassInfo(), {30, 40}, true), true);
    QAction* viewItem = main.PopupMenuEditor().actions().last();
    viewItem->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Viewer));
    ExpectClearOfCommands(*m_Viewer, main);

    // Moved 30 to the left and 20 up; closing and opening again must keep that place rather than
    // the place beside the main window.
    const QPoint left = m_Viewer->pos() - QPoint(30, 20);
    m_Viewer->move(left);
    m_Viewer->close();
    viewItem->trigger();
    EXPECT_TRUE(m_Viewer->isVisible());
    EXPECT_EQ(m_Viewer->pos(), left);
}

TEST_F(MainWindowPage, TheViewerGivesAComponentThePagesDirectChildren)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    const QString panel = editor.AddComponentAt(QStringLiteral("0"), &TVEComponentPanel::StaticClassInfo(), {200, 10}, true);
    // The button sits inside the panel, so it is not one of the page's direct children.
    editor.AddComponentAt(panel, &TVEComponentButton::StaticClassInfo(), {5, 5}, true);
    const QString probe = editor.AddComponentAt(QStringLiteral("0"), &TShellTestProbe::StaticClassInfo(), {30, 40}, true);
    m_Viewer->ShowComponent(&editor.GetComponentByID(probe), &editor);
    // Two: the panel and the probe, which are the page's direct children; the button nested in the
    // panel is not counted.
    EXPECT_EQ(ViewerText(m_Viewer->HighHTML()), QStringLiteral("<!-- 2 components -->"));
    EXPECT_EQ(ViewerText(m_Viewer->HighJS()), QStringLiteral("// 2 components"));
}

TEST_F(MainWindowPage, ADoubleClickPlacesTheKindAtTheCentreOfTheEditorsWindow)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    // A far component gives the page room to scroll.
    editor.AddComponentAt(QStringLiteral("0"), &TVEComponentButton::StaticClassInfo(), {1500, 1200}, true);
    editor.HorzScrollBar().SetPosition(300);
    editor.VertScrollBar().SetPosition(200);
    ASSERT_EQ(editor.ViewOrigin(), (TPoint{300, 200}));
    // A single press first puts the editor into insert state, as the first press of a double click
    // does.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Timer")));
    ASSERT_EQ(editor.EditState(), esInsert);

    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Timer")));

    ASSERT_EQ(editor.Container()->Children().Count(), 2);
    TVEComponent* timer = editor.Container()->Children()[1];
    EXPECT_EQ(timer->ClassType().GetTypeName(), QStringLiteral("Timer"));
    // The window's centre taken as page coordinates, without the scroll offset.
    const QSize client = editor.viewport()->size();
    // The centre of the viewport in its own coordinates: with a viewport 600 pixels wide Left is
    // 300 even though the view is scrolled by 300, not 600.
    EXPECT_EQ(timer->Left(), client.width() / 2);
    EXPECT_EQ(timer->Top(), client.height() / 2);
    EXPECT_EQ(editor.EditState(), esIdle);
    EXPECT_TRUE(List().selectedItems().isEmpty());
    EXPECT_TRUE(editor.hasFocus());
    editor.Undo();
    // One undo removes the timer; the far button stays.
    EXPECT_EQ(editor.Container()->Children().Count(), 1) << "one undo step";
}

TEST_F(MainWindowPage, ADoubleClickOnThePaletteSelectsTheNewComponentInEveryViewAsADropDoes)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    // Before any placement every view shows the page.
    EXPECT_EQ(ShownSelection(main), Showing(main, QStringLiteral("page")));

    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Button")));
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Button")));
    ASSERT_EQ(editor.Container()->Children().Count(), 1);
    EXPECT_EQ(ShownSelection(main), Showing(main, QStringLiteral("Button1")));
    // A new button's caption starts as its name.
    const TCustomPropertyItem* caption = m_Program->Form_PE()->PropertiesView()->FindItemByTag(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Value(), QStringLiteral("Button1"));

    // A drop selects its new component in every view, as the double click did.
    DropKind(main, QStringLiteral("Edit"), QPoint(300, 300));
    EXPECT_EQ(ShownSelection(main), Showing(main, QStringLiteral("Edit1")));

    // Each placement is one step with its selection.
    editor.Undo();
    EXPECT_EQ(ShownSelection(main), Showing(main, QStringLiteral("Button1")));
    editor.Undo();
    EXPECT_EQ(editor.Container()->Children().Count(), 0);
    EXPECT_EQ(ShownSelection(main), Showing(main, QStringLiteral("page")));
}

TEST_F(MainWindowPage, APressOnALineMakesTheNextPressOnTheSurfacePlaceThatKind)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Button")));
    EXPECT_EQ(editor.EditState(), esInsert);
    EXPECT_EQ(editor.MouseInfo().InsertClass, &TVEComponentButton::StaticClassInfo());

    TEditorDriver driver(editor);
    // The next click on the surface, at page point {120, 80}, places the waiting kind and ends the
    // insert state.
    driver.Click({120, 80});

    ASSERT_EQ(editor.Container()->Children().Count(), 1);
    EXPECT_EQ(editor.Container()->Children()[0]->ClassType().GetTypeName(), QStringLiteral("Button"));
    EXPECT_EQ(editor.EditState(), esIdle);
}

TEST_F(MainWindowPage, ADropPlacesTheKindInTheContainerUnderThePointAsOneStep)
{
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    // Snapping off, so the placed positions equal the drop points exactly.
    editor.Grid().SetSnapKind(skNone);
    editor.HorzScrollBar().SetPosition(0);
    DropKind(main, QStringLiteral("Panel"), QPoint(100, 50));
    ASSERT_EQ(editor.Container()->Children().Count(), 1);
    TVEComponent* panel = editor.Container()->Children()[0];
    EXPECT_EQ(panel->Left(), 100);
    EXPECT_EQ(panel->Top(), 50);

    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, LineCentre(QStringLiteral("Button")));
    ASSERT_EQ(editor.EditState(), esInsert);
    // The point {130, 90} lies inside the panel dropped at {100, 50}, so the button becomes the
    // panel's child.
    DropKind(main, QStringLiteral("Button"), QPoint(130, 90));

    EXPECT_EQ(editor.EditState(), esIdle) << "a drop ends the waiting insert";
    ASSERT_EQ(panel->Children().Count(), 1);
    TVEComponent* button = panel->Children()[0];
    // At the drop point, measured from the panel's client area (inside its border).
    EXPECT_EQ(button->GetAbsoluteBounds().Left, 130);
    EXPECT_EQ(button->GetAbsoluteBounds().Top, 90);
    // Left is measured from the panel's client area: if that area started 2 pixels in, Left would
    // be 128.
    EXPECT_EQ(button->Left(), 130 - panel->GetClientArea().Left);
    ASSERT_EQ(editor.Selection().GetCount(), 1);
    EXPECT_EQ(&editor.Selection().GetComponent(0), button);
    EXPECT_TRUE(List().selectedItems().isEmpty());

    // One step: the panel of the first drop stays.
    editor.Undo();
    EXPECT_EQ(panel->Children().Count(), 0);
    EXPECT_EQ(editor.Container()->Children().Count(), 1);
    EXPECT_EQ(editor.Selection().GetCount(), 0);

    // Plain text naming a kind is not the palette's format, so the surface refuses to take it.
    QMimeData other;
    other.setText(QStringLiteral("Button"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "only palette lines are taken";
}

TEST_F(MainWindowPage, ClosingWithYesSavesWithoutTheActionsNoComponentRefersToButKeepsThem)
{
    WriteTestFile(ConfigFile(), "");
    TForm_Main& main = StartProgram();
    TVisualEditorDev& editor = main.VisualEditor();
    const QString button = editor.AddComponentAt(QStringLiteral("0"), &TVEComponentButton::StaticClassInfo(), {30, 40}, true);
    TVLActionLibrary& library = Page(main).ActionLibrary();
    // Two back-colour actions, of which only the first is referred to by the button's OnClick.
    TVLAction* used = library.AddAction<TVLActionBackColor>(QStringLiteral("WebPage"));
    library.AddAction<TVLActionBackColor>(QStringLiteral("WebPage"));
    dynamic_cast<TCoreComponentBase&>(editor.GetComponentByID(button))
        .Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(&TVLActionID::StaticClassInfo(), used->ID(), 0);
    const QString usedID = used->ID();
    const QString unusedID = library.Actions().GetItem(1)->ID();
    QString saved;
    // The save gets a name without a file dialog and writes the page to a string instead of a
    // file, so the test can read what the close would save.
    editor.OnSaveFileNeedName = [](TVisualEditorDev&, QString& name, bool&) { name = QStringLiteral("/x/page.vlp"); };
    editor.OnSaveFileProcess = [&](TVisualEditorDev& sender, const QString&, bool&) {
        TVLXMLDocument doc;
        SavePageDocument(sender, doc);
        saved = doc.SaveToText(xlRaw);
    };

    TModalDriver driver;
    TSeenBox seen;
    // The close question is answered Yes, which saves before closing.
    driver.OnNext(Answer(seen, QMessageBox::Yes));
    EXPECT_TRUE(main.close());

    EXPECT_TRUE(saved.contains(usedID));
    EXPECT_FALSE(saved.contains(unusedID)) << "the save of the close question leaves the unused action out";
    // The purge affects only what is saved: the page keeps both actions, the used one still first.
    ASSERT_EQ(library.Actions().Count(), 2) << "the page keeps them";
    EXPECT_EQ(library.Actions().GetItem(0)->ID(), usedID);
}
