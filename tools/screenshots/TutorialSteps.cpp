// The tutorial "Building a first web page" done as its help page tells, through the program's own windows.

#include "TutorialSteps.h"

#include "ModalSteps.h"

#include "CoreComponentBase.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ColoredVirtualDrawTree.h"
#include "c_EventsList.h"
#include "c_RichTextEdit.h"
#include "c_VLPropertiesView.h"
#include "f_ActionEditor.h"
#include "f_ComponentList.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "f_TextEditor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <exception>
#include <stdexcept>

namespace {

// The mouse as the platform sends it: spontaneous events with the buttons held, far enough apart
// in time that two clicks never make a double-click by chance.
class TMouse
{
public:
    // Press marks the button held before the event is built. The press therefore reports the left
    // button both as its cause and among the buttons down, as a real press does.
    void Press(QWidget* target, const QPoint& at) { Send(target, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    // A move has no button of its own. It still reports the left button among those down while
    // m_Held is set, so moves sent between Press and Release read as a drag rather than a hover.
    void Move(QWidget* target, const QPoint& at) { Send(target, QEvent::MouseMove, at, Qt::NoButton); }
    void Release(QWidget* target, const QPoint& at)
    {
        // The held state is cleared before sending, so the release reports no buttons down,
        // matching the platform, where the button is already up when the release arrives.
        m_Held = false;
        Send(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    void Click(QWidget* target, const QPoint& at)
    {
        // Each of the two events advances the clock, so a click spans a second of event time, from
        // press to release.
        Press(target, at);
        Release(target, at);
    }
    // Press, release, the second press as a double-click, release.
    void DoubleClick(QWidget* target, const QPoint& at)
    {
        // The double-click event is sent with later set to false, so it keeps the timestamp of the
        // release before it. Because it also marks the button held, the release that follows has a
        // press to end.
        Click(target, at);
        Send(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton, false);
        Release(target, at);
    }
    // Press at From, a few moves on the way, release at To.
    void Drag(QWidget* target, const QPoint& from, const QPoint& to)
    {
        Press(target, from);
        // The path is cut into four equal parts. For example, from (10,10) to (350,50), the
        // difference (340,40) gives moves to (95,20), (180,30), (265,40) and (350,50). The last
        // move always lands on To, where the release is sent.
        constexpr int Steps = 4;
        for (int i = 1; i <= Steps; ++i)
            Move(target, from + (to - from) * i / Steps);
        Release(target, to);
    }

private:
    void Send(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button, bool later = true)
    {
        // Only a press or a double-click sets m_Held. Release clears it before calling, and a move
        // leaves it as it was.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            m_Held = true;
        const Qt::MouseButtons buttons = m_Held ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
        // The global position is mapped from the target, so handlers reading either the local or
        // the global position see the same point.
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        // With later set, every event moves the clock on by 1000. The first event of a run gets
        // 1000, the next 2000, and so on.
        if (later)
            m_Time += 1000;
        event.setTimestamp(m_Time);
        // The event is marked spontaneous, so widgets that tell window-system input from synthetic
        // input handle it as real input.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // sendEvent delivers the event at once. processEvents then lets any work the event posted,
        // such as repaints, queued signals or opened windows, run before the caller sends its next
        // event.
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    }

    // Whether the left button is down, kept from one event to the next so that moves and releases
    // report it.
    bool m_Held = false;
    // The timestamp of the last event sent; it only grows.
    quint64 m_Time = 0;
};

// The one mouse of a run: its clock keeps going from one step to the next.
TMouse& Mouse()
{
    // The mouse is created on first use and kept for the whole run. Both its clock and its held
    // state carry over between steps.
    static TMouse mouse;
    return mouse;
}

// The client point of a page point on the design surface.
QPoint OnSurface(const TVisualEditorDev& editor, int x, int y)
{
    // The page point is mapped to viewport coordinates, and the fractional parts are cut toward
    // zero by the int conversions.
    const TPoint client = editor.DocumentToClient(TPoint{x, y});
    return {int(client.X), int(client.Y)};
}

// Returns the first direct child whose first column equals the text, searching only one level
// down. A null parent, or no match, gives null.
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// Only top-level items are searched, and the first match wins. Null means none.
QTreeWidgetItem* TopNamed(const QTreeWidget& tree, const QString& text)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0) == text)
            return tree.topLevelItem(i);
    return nullptr;
}

// A line of a tree double-clicked where it is shown.
void DoubleClickLine(QTreeWidget& tree, QTreeWidgetItem* item)
{
    // The line is scrolled into view first, so that its visual rectangle lies inside the viewport
    // and the double-click lands on it.
    tree.scrollToItem(item);
    Mouse().DoubleClick(tree.viewport(), tree.visualItemRect(item).center());
}

// A text field's text selected and typed over.
void TypeInto(QLineEdit* field, const QString& text)
{
    // A null field raises a failure here instead of dereferencing it, so callers that find a field
    // by search can pass the result straight in.
    Require(field != nullptr, QStringLiteral("no field to type into"));
    // The field takes focus, and its whole text is selected and erased with Backspace. On an empty
    // field the Backspace changes nothing. The new text is then sent key by key, so the field's
    // validators and edit signals see typing.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Mnemonic ampersands are removed before comparing, so a button labelled with one still matches
// the plain text. Hidden buttons are skipped, and the first match in findChildren order is
// returned. If none matches, a failure naming the window is thrown.
QPushButton* ButtonLabelled(QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text().remove(u'&') == text && button->isVisible())
            return button;
    throw std::runtime_error("no button " + text.toStdString() + " in " + window.windowTitle().toStdString());
}

} // namespace

// Only a reference is stored, so the program must outlive the driver and every step it hands out.
TTutorialDriver::TTutorialDriver(TVelmoraProgram& program) : m_Program(program) {}

void TTutorialDriver::Run(const std::vector<TTutorialStep>& steps)
{
    // The steps run in order and stop at the first failure. Later steps depend on IDs stored by
    // earlier ones.
    for (const TTutorialStep& step : steps) {
        try {
            step.Act();
        } catch (const std::exception& error) {
            // A failure is wrapped with the step's heading. For example, a missing row in step 3
            // becomes: step "3. Place a panel and colour it": no row Color in the group
            // Background.
            throw std::runtime_error(QStringLiteral("step \"%1\": %2").arg(step.Heading, QString::fromUtf8(error.what()))
                                         .toStdString());
        }
        // Events left over from a step are handled before the next step starts.
        QApplication::processEvents();
    }
}

// A component is placed as a user would: a click on its line in the palette, then a drag from the
// page point (left, top) to (left+width, top+height). With left 20, top 30, width 100 and height
// 50, the press lands at page point (20,30) and the release at (120,80). The ID of the single
// selected component is returned.
QString TTutorialDriver::DrawComponent(const QString& line, int left, int top, int width, int height)
{
    TForm_Main& main = m_Program.Form_Main();
    TVisualEditorDev& editor = main.VisualEditor();
    TComponentListBox& palette = *m_Program.form_ComponentList()->ComponentList();
    const QList<QListWidgetItem*> found = palette.findItems(line, Qt::MatchExactly);
    // Exactly one palette line must match. Both a missing line and a line shown twice fail.
    Require(found.size() == 1, QStringLiteral("no line ") + line + QStringLiteral(" in the Component List"));
    palette.scrollToItem(found.constFirst());
    Mouse().Click(palette.viewport(), palette.visualItemRect(found.constFirst()).center());
    // The click must leave the editor waiting to insert, or the drag would select or move things
    // instead of drawing.
    Require(editor.EditState() == esInsert, QStringLiteral("the click on the line does not wait to place a component"));
    Mouse().Drag(editor.viewport(), OnSurface(editor, left, top), OnSurface(editor, left + width, top + height));
    Require(editor.Selection().GetCount() == 1, QStringLiteral("the new component is not selected"));
    return editor.Selection().GetComponent(0).ID();
}

// Finds the row by its group and caption as the Properties window shows them, clicks its value,
// types and presses Enter.
void TTutorialDriver::TypeInRow(const QString& group, const QString& row, const QString& text)
{
    // The Properties page is made current, and pending events are handled, before any row is
    // searched or clicked.
    TForm_PE& pe = *m_Program.Form_PE();
    TPropertiesView& view = *pe.PropertiesView();
    pe.PageControl()->setCurrentWidget(&view);
    QApplication::processEvents();
    TCustomPropertyItem* found = nullptr;
    // Groups are matched by caption, then rows within them. The first matching row ends both
    // loops, so a row name repeated in another group is only found in the group asked for.
    for (int i = 0; i < view.ItemCount() && !found; ++i) {
        TCustomPropertyItem* category = view.Item(i);
        if (category->Caption() != group)
            continue;
        for (int k = 0; k < category->SubItemCount() && !found; ++k)
            if (category->SubItem(k)->Caption() == row)
                found = category->SubItem(k);
    }
    Require(found != nullptr, QStringLiteral("no row %1 in the group %2").arg(row, group));
    view.scrollToItem(found);
    Mouse().Click(view.viewport(), view.ValueRect(*found).center());
    // The editor the click opened is fetched from the view. Null means the row offers no field,
    // and the step fails.
    QWidget* cell = view.OpenEditor(*found);
    Require(cell != nullptr, QStringLiteral("a click on the row %1 opens no field").arg(row));
    // For a combo box, its line edit takes the text. Otherwise the cell itself, or else the first
    // line edit inside it, is used. If none exists, TypeInto raises the failure.
    auto* combo = qobject_cast<QComboBox*>(cell);
    QLineEdit* field = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(cell);
    if (!field)
        field = cell->findChild<QLineEdit*>();
    TypeInto(field, text);
    // Enter goes to the combo box when there is one, so the combo itself takes the commit, and
    // otherwise to the field.
    QTest::keyClick(combo ? static_cast<QWidget*>(combo) : field, Qt::Key_Return);
    // Enter commits from the event loop.
    QApplication::processEvents();
}

void TTutorialDriver::WriteTitle()
{
    TForm_Main& main = m_Program.Form_Main();
    TVisualEditorDev& editor = main.VisualEditor();
    TfrmTextEditor& window = *m_Program.frmTextEditor();
    const TVEComponent& text = editor.GetComponentByID(m_TextID);
    // The point lies 20 right and 10 below the Text's top-left corner, so the double-click hits
    // the component and not its edge.
    const QPoint inside = OnSurface(editor, int(text.Left()) + 20, int(text.Top()) + 10);
    WithModal([&] { Mouse().DoubleClick(editor.viewport(), inside); }, [&](QWidget* modal) {
        Require(modal == &window, QStringLiteral("the double-click does not open the Text Editor"));
        Require(window.windowTitle() == QLatin1String("Text Editor"), QStringLiteral("the window is ") + window.windowTitle());
        TRichTextEdit& edit = window.Editor();
        Require(edit.toPlainText() == QLatin1String("Text1"), QStringLiteral("the editor holds ") + edit.toPlainText());
        edit.setFocus();
        // Ctrl+A selects everything, and the typed title replaces it. The check below confirms the
        // typing left no selection. A second Ctrl+A then selects the new text, so the size and
        // Bold apply to all of it.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, QLatin1String(Title));
        Require(!edit.textCursor().hasSelection(), QStringLiteral("the typed text is selected"));
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QComboBox& size = window.SizeBox();
        // The size box must show 10 before the new size is typed, as the tutorial's text says.
        Require(size.currentText() == QLatin1String("10"), QStringLiteral("the size box shows ") + size.currentText());
        TypeInto(size.lineEdit(), QString::number(TitleSize));
        QTest::keyClick(size.lineEdit(), Qt::Key_Return);
        QAction* bold = window.Action(QStringLiteral("ActionBold"));
        Require(bold && bold->text() == QLatin1String("Bold"), QStringLiteral("no command Bold"));
        QWidget* button = nullptr;
        // Every visible tool bar showing the Bold action is checked, and the button from the last
        // one found is clicked.
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            if (QWidget* shown = bar->widgetForAction(bold); shown && bar->isVisible())
                button = shown;
        Require(button != nullptr, QStringLiteral("no button Bold on a tool bar"));
        Mouse().Click(button, button->rect().center());
        // OK closes the Text Editor. If the window stayed open, WithModal would fail the step.
        Mouse().Click(&window.OKButton(), window.OKButton().rect().center());
    });
}

void TTutorialDriver::EditClick(const std::function<void(TForm_ActionEditor&)>& act)
{
    TForm_PE& pe = *m_Program.Form_PE();
    TEventsList& events = *pe.EventsList();
    // If the events list is not a page of the tab control, indexOf gives -1, tabText gives an
    // empty string, and the check fails.
    const int tab = pe.PageControl()->indexOf(&events);
    Require(pe.PageControl()->tabText(tab) == QLatin1String("Events"), QStringLiteral("no tab Events"));
    pe.PageControl()->setCurrentIndex(tab);
    QApplication::processEvents();
    const int row = int(events.EventNames().indexOf(QStringLiteral("OnClick")));
    Require(row >= 0, QStringLiteral("no event OnClick"));
    events.scrollToItem(events.item(row));
    // The click on OnClick opens the Action Editor modally. Act works inside it, and OK is clicked
    // afterwards so that the actions made are kept.
    WithModal([&] { Mouse().Click(events.viewport(), events.visualItemRect(events.item(row)).center()); },
              [&](QWidget* modal) {
                  auto* dialog = qobject_cast<TForm_ActionEditor*>(modal);
                  Require(dialog != nullptr, QStringLiteral("the click on OnClick does not open the Action Editor"));
                  // The window must be the editor for Button1's OnClick, not just any Action
                  // Editor.
                  Require(dialog->windowTitle() == QLatin1String("Action Editor ...") && dialog->CurrentComponent() &&
                              dialog->CurrentComponent()->Name() == QLatin1String("Button1") &&
                              dialog->EventName() == QLatin1String("OnClick"),
                          QStringLiteral("the window is ") + dialog->windowTitle());
                  act(*dialog);
                  Mouse().Click(dialog->BtnOK(), dialog->BtnOK()->rect().center());
              });
}

namespace {

// An action kind added by a double-click under its node of the available actions, then its new
// row double-clicked, which opens the kind's dialog for Answer.
void AddAndModify(TForm_ActionEditor& dialog, TVEComponentWebPage& page, const QString& node, const QString& kind, const QString& row,
                  const std::function<void(QWidget*)>& answer)
{
    QTreeWidget& available = *dialog.ComponentsTree();
    QTreeWidgetItem* top = TopNamed(available, node);
    Require(top != nullptr, QStringLiteral("no %1 in the available actions").arg(node));
    available.expandItem(top);
    QTreeWidgetItem* line = ChildNamed(top, kind);
    Require(line != nullptr, QStringLiteral("no %1 under %2").arg(kind, node));
    QTreeWidget& list = *dialog.ActionsTree();
    // The new row is expected at the end of the list, so the count before the double-click is also
    // the new row's index.
    const int before = list.topLevelItemCount();
    DoubleClickLine(available, line);
    Require(list.topLevelItemCount() == before + 1, QStringLiteral("the double-click on %1 adds no row").arg(kind));
    const TVLAction* action = page.ActionLibrary().FindAction(dialog.RowActionID(before));
    Require(action != nullptr, QStringLiteral("the new row holds no action"));
    // The row's text is rebuilt from the action's name and destination, for example "Message -
    // General Actions", and compared with what the tutorial says.
    const QString shown = action->Name() + QStringLiteral(" - ") + action->DstCmp();
    Require(shown == row, QStringLiteral("the new row reads ") + shown);
    // This runs while the Action Editor is the active modal window. The inner WithModal records it
    // as the window before, so it waits for the kind's own dialog that opens on top.
    WithModal([&] { DoubleClickLine(list, list.topLevelItem(before)); }, answer);
}

} // namespace

TVEComponentWebPage& TTutorialDriver::Page() const
{
    // The reference dynamic_cast throws std::bad_cast if the container is not a web page. Run
    // catches this as a failure of the step.
    return dynamic_cast<TVEComponentWebPage&>(*m_Program.Form_Main().VisualEditor().Container());
}

// The lambdas capture the editor by reference and the driver by this. Both must stay alive until
// the steps have run. The steps also share m_TextID, m_PanelID and m_ButtonID, so they must run in
// this order.
std::vector<TTutorialStep> TTutorialDriver::PageSteps()
{
    TForm_Main& main = m_Program.Form_Main();
    TVisualEditorDev& editor = main.VisualEditor();
    std::vector<TTutorialStep> steps;

    steps.push_back({QStringLiteral("1. Start a new page"), {QStringLiteral("Velmora opens with an empty page.")}, [&editor] {
                         // A missing container also fails the step, not only a page that already
                         // has children.
                         Require(editor.Container() && editor.Container()->Children().Count() == 0,
                                 QStringLiteral("the page is not empty"));
                     }});

    steps.push_back(
        {QStringLiteral("2. Place a title"),
         {QStringLiteral("In the Component List window, click the line Text."),
          QStringLiteral("drag a rectangle 340 pixels wide and 40 high"),
          QStringLiteral("The corners snap to the dots of the grid, 10 pixels apart"),
          QStringLiteral("the rows Left and Top of the group Layout"),
          QStringLiteral("A click instead of a drag gives the Text its default size, 100 by 25 pixels"),
          QStringLiteral("Double-click the Text on the page: the Text Editor opens with Text1 in it."),
          QStringLiteral("Press Ctrl+A to select the text and type Welcome to my first page."),
          QStringLiteral("press Ctrl+A again to select it, type 16 in the size box of the tool bar"),
          QStringLiteral("which shows 10) and press Enter, then click the button Bold (B) of the tool bar. Click OK")},
         [this] {
             m_TextID = DrawComponent(QStringLiteral("Text"), TitleLeft, TitleTop, TitleWidth, TitleHeight);
             TPropertiesView& view = *m_Program.Form_PE()->PropertiesView();
             // Each Layout row must show exactly the number that was dragged. If the drawn
             // rectangle landed on other grid points, the mismatch is reported here.
             for (const auto& [tag, value] : {std::pair{"Left", TitleLeft}, std::pair{"Top", TitleTop},
                                              std::pair{"Width", TitleWidth}, std::pair{"Height", TitleHeight}}) {
                 const TCustomPropertyItem* row = view.FindItemByTag(QLatin1String(tag));
                 // When the row is missing, the message shows an empty value instead of
                 // dereferencing null.
                 Require(row && row->Value() == QString::number(value),
                         QStringLiteral("the row %1 shows %2").arg(QLatin1String(tag), row ? row->Value() : QString()));
             }
             WriteTitle();
         }});

    steps.push_back({QStringLiteral("3. Place a panel and colour it"),
                     {QStringLiteral("Click the line Panel in the Component List."),
                      QStringLiteral("Press on the page two dots of the grid (20 pixels) below the title's bottom-left corner "
                                     "and drag a rectangle 260 pixels wide and 120 high."),
                      QStringLiteral("In the group Background, click the row Color, type #99CCFF (a light blue) and press Enter.")},
                     [this] {
                         m_PanelID = DrawComponent(QStringLiteral("Panel"), PanelLeft, PanelTop, PanelWidth, PanelHeight);
                         TypeInRow(QStringLiteral("Background"), QStringLiteral("Color"), QLatin1String(PanelColour));
                     }});

    steps.push_back(
        {QStringLiteral("4. Place a button"),
         {QStringLiteral("Double-click the line Button: a button named Button1 is placed with its top-left corner at "
                         "the centre of the design surface's window, taken as a point of the page"),
          QStringLiteral("The button is selected. Drag it below the panel, its left edge in line with the panel's and "
                         "two dots of the grid (20 pixels) below it."),
          QStringLiteral("in the group Caption, click the row Text, type Click me and press Enter.")},
         [this, &editor] {
             TComponentListBox& palette = *m_Program.form_ComponentList()->ComponentList();
             const QList<QListWidgetItem*> found = palette.findItems(QStringLiteral("Button"), Qt::MatchExactly);
             Require(found.size() == 1, QStringLiteral("no line Button in the Component List"));
             // A double-click on the Button line places a button at once, with no drag on the
             // page.
             Mouse().DoubleClick(palette.viewport(), palette.visualItemRect(found.constFirst()).center());
             Require(editor.Selection().GetCount() == 1, QStringLiteral("the new button is not selected"));
             const TVEComponent& button = editor.Selection().GetComponent(0);
             m_ButtonID = button.ID();
             Require(button.Name() == QLatin1String("Button1"), QStringLiteral("the button is named ") + button.Name());
             // The position where the button was placed is kept, since the drag below starts from
             // it.
             m_PlacedLeft = int(button.Left());
             m_PlacedTop = int(button.Top());
             // Pressed in its middle and carried so that its corner lands where the page says.
             const QPoint grip(int(button.Width()) / 2, int(button.Height()) / 2);
             // For example, a button 80 by 30 placed at (200,150) is gripped at (40,15). It is
             // pressed at page point (240,165) and released at (ButtonLeft+40, ButtonTop+15),
             // which puts its corner at (ButtonLeft, ButtonTop).
             Mouse().Drag(editor.viewport(), OnSurface(editor, m_PlacedLeft + grip.x(), m_PlacedTop + grip.y()),
                          OnSurface(editor, ButtonLeft + grip.x(), ButtonTop + grip.y()));
             TypeInRow(QStringLiteral("Caption"), QStringLiteral("Text"), QLatin1String(Caption));
         }});

    steps.push_back(
        {QStringLiteral("5. Make the click show a message"),
         {QStringLiteral("With the button selected, open the Events tab of the Properties window and click the event "
                         "OnClick. The Action Editor ... window opens; its right part is titled Actions list for [ "
                         "Button1 . OnClick ]."),
          QStringLiteral("In Available actions ... on the left, expand General Actions and double-click Message. The "
                         "row Message - General Actions is added to the list on the right."),
          QStringLiteral("Double-click the new row (or select it and click Modify selected action). The window Change "
                         "message asks Enter new message: type Hello from my first page! and click OK."),
          QStringLiteral("In Available actions ..., expand Panel1 and double-click BackColor (\"Change the BackColor\"). "
                         "The row BackColor - Panel1 is added after the message."),
          QStringLiteral("Double-click it in the list: the colour dialog Select Color opens. Type #FFCC00 (a yellow) in "
                         "its field HTML and click OK."),
          QStringLiteral("Click OK in the Action Editor to keep both actions."),
          QStringLiteral("The Events tab now shows 2 Actions beside OnClick.")},
         [this] {
             EditClick([this](TForm_ActionEditor& dialog) {
                 AddAndModify(dialog, Page(), QStringLiteral("General Actions"), QStringLiteral("Message"),
                              QStringLiteral("Message - General Actions"), [](QWidget* modal) {
                                  auto* ask = qobject_cast<QInputDialog*>(modal);
                                  Require(ask && ask->windowTitle() == QLatin1String("Change message") &&
                                              ask->labelText() == QLatin1String("Enter new message"),
                                          QStringLiteral("the window Change message does not open"));
                                  // The first line edit in the input dialog takes the message.
                                  TypeInto(ask->findChild<QLineEdit*>(), QLatin1String(Message));
                                  QPushButton* ok = ButtonLabelled(*ask, QStringLiteral("OK"));
                                  Mouse().Click(ok, ok->rect().center());
                              });
                 AddAndModify(dialog, Page(), QStringLiteral("Panel1"), QStringLiteral("BackColor"),
                              QStringLiteral("BackColor - Panel1"), [](QWidget* modal) {
                                  auto* colours = qobject_cast<QColorDialog*>(modal);
                                  Require(colours && colours->windowTitle() == QLatin1String("Select Color"),
                                          QStringLiteral("the colour dialog Select Color does not open"));
                                  QLineEdit* html = nullptr;
                                  // Spin boxes hold line edits of their own, so fields whose
                                  // parent is a spin box are skipped. The last visible field left
                                  // is typed into.
                                  for (QLineEdit* field : colours->findChildren<QLineEdit*>())
                                      if (!qobject_cast<QAbstractSpinBox*>(field->parentWidget()) && field->isVisible())
                                          html = field;
                                  TypeInto(html, QLatin1String(ClickColour));
                                  QPushButton* ok = ButtonLabelled(*colours, QStringLiteral("OK"));
                                  Mouse().Click(ok, ok->rect().center());
                              });
                 // The optional hook sees the Action Editor with both actions added, before OK is
                 // clicked.
                 if (OnActionsReady)
                     OnActionsReady(dialog);
             });
             TEventsList& events = *m_Program.Form_PE()->EventsList();
             const int row = int(events.EventNames().indexOf(QStringLiteral("OnClick")));
             // The count is read after the Action Editor has closed and returned, so it reflects
             // the actions kept by OK.
             const QString count = TEventsList::CountText(events.CountOf(QStringLiteral("OnClick")));
             Require(row >= 0 && count == QLatin1String("2 Actions"), QStringLiteral("the Events tab shows ") + count);
         }});
    return steps;
}

void TTutorialDriver::SaveThroughDialog(const char* command, const QString& title, const QString& folder)
{
    TForm_Main& main = m_Program.Form_Main();
    // The main window's actions are updated before the check of isEnabled just below.
    main.UpdateIdleActions();
    QAction* action = main.Action(QString::fromLatin1(command));
    Require(action && action->isEnabled(), QStringLiteral("the command %1 is not enabled").arg(QLatin1String(command)));
    // Triggering the command opens the file dialog modally. The title check makes sure it is the
    // dialog of this command.
    WithModal([action] { action->trigger(); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        Require(dialog && dialog->windowTitle() == title, QStringLiteral("the window %1 does not open").arg(title));
        // The user goes to the folder first.
        dialog->setDirectory(folder);
        QApplication::processEvents();
        // The file name field is found by its object name. If it is not there, TypeInto raises the
        // failure.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        TypeInto(name, QLatin1String(FileName));
        // Enter accepts the dialog with the typed name. The step then checks that the file exists
        // with the extension added.
        QTest::keyClick(name, Qt::Key_Return);
    });
}

std::vector<TTutorialStep> TTutorialDriver::FileSteps(const QString& folder)
{
    std::vector<TTutorialStep> steps;
    // The folder is captured by value in each step, so the steps stay usable after the caller's
    // string is gone.
    steps.push_back({QStringLiteral("7. Save the project"),
                     {QStringLiteral("Choose File > Save project (Ctrl+S). The first time, the window Save project "
                                     "asks for a name; keep the type Velmora project file (*.vlp) and type first-page. "
                                     "Velmora adds .vlp."),},
                     [this, folder] {
                         SaveThroughDialog("FileSave", QStringLiteral("Save project"), folder);
                         Require(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("first-page.vlp"))),
                                 QStringLiteral("no first-page.vlp"));
                     }});
    steps.push_back({QStringLiteral("8. Export the page"),
                     {QStringLiteral("Choose File > Export HTML ... (Ctrl+E). In the window Export HTML, type "
                                     "first-page: Velmora writes first-page.htm")},
                     [this, folder] {
                         // Export goes through the same dialog handling as Save, told apart only
                         // by the command and the window title.
                         SaveThroughDialog("FileExportHTML", QStringLiteral("Export HTML"), folder);
                         Require(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("first-page.htm"))),
                                 QStringLiteral("no first-page.htm"));
                     }});
    return steps;
}
