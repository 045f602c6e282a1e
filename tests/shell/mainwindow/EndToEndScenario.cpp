// One user's session through the whole program, shared by the end-to-end test and a page writer.

#include "EndToEndScenario.h"

#include "ModalSteps.h"

#include "CellTyping.h"

#include "BoxRecorder.h"

#include "CoreComponents.h"
#include "CoreComponentsList.h"
#include "CoreComponentsText.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_VLPropertiesView.h"
#include "c_LabelPopup.h"
#include "c_ColoredVirtualDrawTree.h"
#include "c_EventsList.h"
#include "c_VLCellEditors.h"
#include "f_ActionEditor.h"
#include "f_CaptionEdit.h"
#include "f_ComponentList.h"
#include "f_LibItemProps.h"
#include "f_Library.h"
#include "f_Main.h"
#include "f_MainClipboard.h"
#include "f_MainProject.h"
#include "f_PropertyEditor.h"
#include "f_TextEditor.h"
#include "f_ValuesEdit.h"
#include "c_RichTextEdit.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <exception>
#include <stdexcept>

namespace {

int UndoCount(TForm_Main& window)
{
    // The number of entries on the window's undo stack; Step compares it before and after an
    // action to report how many undoable entries that action added.
    return window.VisualEditor().UndoRedo().UndoStack().Count();
}

TVEComponentWebPage& PageOf(TForm_Main& window)
{
    // dynamic_cast to a reference throws std::bad_cast if the editor's container is not a web
    // page; inside a Step that becomes a runtime_error that names the step.
    return dynamic_cast<TVEComponentWebPage&>(*window.VisualEditor().Container());
}

// Turns a component class name into the short kind used in the Pasted lines, for example
// "TVEComponentButton" becomes "Button"; a name without the prefix is returned unchanged.
QString KindOf(const TVEComponent& component)
{
    QString kind = component.ClassName();
    // 12 is the length of "TVEComponent", so mid(12) keeps only what follows the prefix.
    if (kind.startsWith(QLatin1String("TVEComponent")))
        kind = kind.mid(12);
    return kind;
}

} // namespace

// Looks through the "kind=name" lines that Run records after reopening the project and returns the
// name from the first line for that kind, or an empty string if there is none. For example, kind
// "Edit" and the line "Edit=abc" give mid(5), which is "abc".
QString TEndToEndNames::PastedName(const QString& kind) const
{
    for (const QString& line : Pasted)
        if (line.startsWith(kind + QLatin1Char('=')))
            return line.mid(kind.size() + 1);
    return {};
}

TEndToEndScenario::TEndToEndScenario(const QString& folder) : m_Folder(folder)
{
    const QDir dir(folder);
    // mkpath also succeeds when a folder already exists, so a scenario can reuse a folder left by
    // an earlier run.
    for (const char* sub : {"bin", "cache", "sources", "saved", "config"})
        dir.mkpath(QString::fromLatin1(sub));
    TVelmoraStartup startup;
    // The desktop is not asked for its browser: the test runs no helper programs.
    startup.DefaultBrowserPath = [] { return QString(); };
    startup.Places = {dir.filePath(QStringLiteral("run")), dir.filePath(QStringLiteral("bin")),
                      dir.filePath(QStringLiteral("cache"))};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config/first.ini"));
    startup.ExecutableFolder = dir.filePath(QStringLiteral("bin"));
    // Terminate does nothing, so nothing the program does at its end reaches the test process.
    startup.Terminate = [] {};
    // The file dialogs of both windows answer what the scenario chose.
    startup.ProjectDialogs.SaveProjectName = [this](QWidget*, const QString&) { return m_SaveName; };
    startup.ProjectDialogs.OpenProjectName = [this](QWidget*) { return m_OpenName; };
    startup.ProjectDialogs.ExportFileName = [this](QWidget*) { return m_ExportName; };
    m_Program = std::make_unique<TVelmoraProgram>(startup);
    TLibraryDialogs libraryDialogs;
    // Answers the library's open-file question with m_PictureFile, which Run writes before the
    // picture step. The save question always gets an empty string.
    libraryDialogs.OpenItemFile = [this](QWidget*, const QString&) { return m_PictureFile; };
    libraryDialogs.SaveItemFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    // The dialogs are set after the program is built because they belong to the program's own
    // library window.
    m_Program->Form_Library()->SetDialogs(libraryDialogs);

    // The second main window: another page of the same run, with its own project and clipboard commands.
    m_Second = m_Program->MakeSecondMainWindow(dir.filePath(QStringLiteral("config/second.ini")));

    // Both windows are shown before the library gets its items: a first show starts a new project,
    // which empties the run's library.
    First().resize(1100, 800);
    First().show();
    m_Second->resize(900, 700);
    m_Second->move(200, 100);
    m_Second->show();
    // Both windows must be exposed. Because of &&, the second window is not waited for once the
    // first one fails.
    Require(QTest::qWaitForWindowExposed(&First()) && QTest::qWaitForWindowExposed(m_Second.get()),
            QStringLiteral("the main windows are not shown"));
}

TEndToEndScenario::~TEndToEndScenario()
{
    // The recorder goes first. The modified flags are then cleared so that destroying the windows
    // raises no question about unsaved pages.
    m_BoxRecorder.reset();
    // Nothing left for a close question.
    if (m_Second)
        m_Second->VisualEditor().SetModified(false);
    m_Second.reset();
    // First() dereferences m_Program, so it is called only while the program still exists. The
    // second window is destroyed before the program that made it.
    if (m_Program)
        First().VisualEditor().SetModified(false);
    m_Program.reset();
}

const QStringList& TEndToEndScenario::Boxes() const
{
    // A static empty list lets Boxes return a reference before Run has created the recorder.
    static const QStringList none;
    return m_BoxRecorder ? m_BoxRecorder->Texts() : none;
}

TForm_Main& TEndToEndScenario::First() const
{
    return m_Program->Form_Main();
}

QString TEndToEndScenario::ProjectFile() const
{
    // The same path serves as the save answer for the second window and the open answer for the
    // first, so the first window reopens exactly what the second saved.
    return QDir(m_Folder).filePath(QStringLiteral("saved/shop.vlp"));
}

// Runs one named action in one window and reports it through OnStep as the name, the window and
// the change in undo entries. For example, a count of 3 before and 5 after reports 2.
void TEndToEndScenario::Step(const QString& name, TForm_Main& window, const std::function<void()>& act)
{
    const int before = UndoCount(window);
    try {
        act();
    } catch (const std::exception& error) {
        throw std::runtime_error(QStringLiteral("step \"%1\": %2").arg(name, QString::fromUtf8(error.what())).toStdString());
    }
    // Queued events are handled before the undo stack is counted again, so work the action posted
    // is included in the reported change.
    QApplication::processEvents();
    if (OnStep)
        OnStep({name, &window, UndoCount(window) - before});
}

void TEndToEndScenario::Activate(TForm_Main& window)
{
    window.activateWindow();
    window.raise();
    Require(QTest::qWaitForWindowActive(&window), QStringLiteral("the window does not become active"));
    // Focus goes to the design surface so that later key clicks such as Ctrl+C and Ctrl+V reach
    // the editor.
    window.VisualEditor().setFocus();
}

void TEndToEndScenario::Trigger(TForm_Main& window, const char* command)
{
    // Action states are refreshed first; otherwise isEnabled could report a state left over from
    // before the previous step.
    window.UpdateIdleActions();
    QAction* action = window.Action(QString::fromLatin1(command));
    Require(action && action->isEnabled(), QStringLiteral("the command %1 is not enabled").arg(QLatin1String(command)));
    action->trigger();
}

// A palette line dragged onto the design surface at the client point; the new component's ID.
QString TEndToEndScenario::Drop(TForm_Main& window, const QString& kind, const QPoint& at)
{
    TComponentListBox* palette = m_Program->form_ComponentList()->ComponentList();
    const QList<QListWidgetItem*> found = palette->findItems(kind, Qt::MatchExactly);
    // Exactly one palette line must match, so both a missing kind and a duplicate line stop the
    // step.
    Require(found.size() == 1, QStringLiteral("no palette line ") + kind);
    // What the palette's drag carries: the line's text under its drag type.
    auto data = std::make_unique<QMimeData>();
    data->setData(TComponentListBox::DragFormat(), found.constFirst()->text().toUtf8());
    // The drop is attempted only after the surface accepts the drag, as a real drag would require.
    Require(window.VisualEditorDragOver(palette, data.get()), QStringLiteral("the surface refuses ") + kind);
    window.VisualEditorDragDrop(palette, data.get(), at);
    TVisualEditorDev& editor = window.VisualEditor();
    // The ID is read from the selection, which relies on the drop leaving only the new component
    // selected.
    Require(editor.Selection().GetCount() == 1, QStringLiteral("the dropped component is not selected"));
    return editor.Selection().GetComponent(0).ID();
}

void TEndToEndScenario::Select(TForm_Main& window, const QString& id)
{
    TVisualEditorDev& editor = window.VisualEditor();
    {
        // The inner braces end the guard's lifetime before processEvents runs, so both selection
        // calls happen inside one guarded update.
        auto update = editor.UpdateGuard();
        editor.SelectNone(false);
        editor.SelectComponent(id, false);
    }
    QApplication::processEvents();
}

// The cell editor of the row (nullptr if it has none), on the property editor's "Properties" sheet,
// brought to the front as a user clicks its tab.
QWidget* TEndToEndScenario::OpenCell(const QString& tag)
{
    TForm_PE& pe = *m_Program->Form_PE();
    TPropertiesView& view = *pe.PropertiesView();
    // The "Properties" sheet is made current and events are processed before the row is looked up.
    pe.PageControl()->setCurrentWidget(&view);
    QApplication::processEvents();
    TCustomPropertyItem* row = view.FindItemByTag(tag);
    Require(row != nullptr, QStringLiteral("no property row ") + tag);
    view.SetSelectedItem(row);
    // Selecting the row before opening its editor copies what a user's click would do. A row
    // without an editor gives nullptr, which the callers reject.
    return view.OpenEditor(*row);
}

void TEndToEndScenario::TypeCell(const QString& tag, const QString& text)
{
    QWidget* editor = OpenCell(tag);
    Require(editor != nullptr, QStringLiteral("no cell editor for ") + tag);
    Require(TypeIntoCell(editor, text), QStringLiteral("no line in the cell editor for ") + tag);
}

void TEndToEndScenario::ChooseCell(const QString& tag, const QString& line)
{
    auto* combo = qobject_cast<QComboBox*>(OpenCell(tag));
    Require(combo != nullptr, QStringLiteral("no list for ") + tag);
    const int index = combo->findText(line);
    Require(index >= 0, QStringLiteral("no line ") + line);
    // The keyboard steps onto the line; the last step is the choice.
    combo->setFocus();
    combo->setCurrentIndex(index > 0 ? index - 1 : 1);
    QTest::keyClick(combo, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    // The check confirms that the key press itself moved the list and did not leave it where
    // setCurrentIndex put it.
    Require(combo->currentIndex() == index, QStringLiteral("the list did not move to ") + line);
    QApplication::processEvents();
}

// Presses the one button of an editor-button row (the values editor, the text editor), which opens
// its window modally.
void TEndToEndScenario::PressCellButton(const QString& tag)
{
    auto* cell = qobject_cast<TExecuteCellEditor*>(OpenCell(tag));
    Require(cell != nullptr, QStringLiteral("no editor button on the row ") + tag);
    // The click opens a modal window, so callers press the button inside WithModal.
    QTest::mouseClick(cell->Button(), Qt::LeftButton);
}

// A click on the event's entry of the property editor's "Events" sheet opens the action editor on
// the shown component; the value (if any) is picked in it, Act works in it and it is left with OK.
void TEndToEndScenario::EditEvent(const QString& event, const QString& value,
                                  const std::function<void(TForm_ActionEditor&)>& act)
{
    TForm_PE& pe = *m_Program->Form_PE();
    TEventsList& events = *pe.EventsList();
    pe.PageControl()->setCurrentWidget(&events);
    QApplication::processEvents();
    // The event's position in EventNames is used as its row in the list.
    const int row = int(events.EventNames().indexOf(event));
    Require(row >= 0, QStringLiteral("no entry ") + event + QStringLiteral(" in the events list"));
    // The item is scrolled into view first so that the centre of its rectangle is a point that can
    // really be clicked.
    events.scrollToItem(events.item(row));
    const QPoint at = events.visualItemRect(events.item(row)).center();
    // The first function makes the click that opens the window; the second works in the window
    // that opened.
    WithModal([&] { QTest::mouseClick(events.viewport(), Qt::LeftButton, {}, at); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<TForm_ActionEditor*>(modal);
        Require(dialog != nullptr, QStringLiteral("the action editor did not open"));
        Require(dialog->EventName() == event, QStringLiteral("the action editor opened on ") + dialog->EventName());
        // An empty value leaves the value list untouched, as the button's OnClick does.
        if (!value.isEmpty()) {
            TActionsPopup& values = *dialog->lblppValueList();
            const int index = values.IndexOfCaption(value);
            Require(index >= 0, QStringLiteral("no value ") + value);
            values.Pick(index);
            Require(dialog->ValueName() == value, QStringLiteral("the value is not chosen"));
        }
        act(*dialog);
        QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
    });
}

// Adds the kind under the top-level node of the available actions and modifies the new row, whose
// parameter dialog Answer fills and closes.
void TEndToEndScenario::AddKindAndModify(TForm_ActionEditor& dialog, const QString& top, const QString& kind,
                                         const std::function<void(QWidget*)>& answer)
{
    // Finds the kind among the children of the named top-level node and adds it as an action. It
    // then selects the added row and triggers Modify, which opens the parameter dialog handled by
    // Answer.
    QTreeWidget* tree = dialog.ComponentsTree();
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        if (node->text(0) != top)
            continue;
        // The children are read only after FillKinds has filled them for this node. Within the
        // node, the last child with a matching text wins.
        dialog.FillKinds(node);
        for (int k = 0; k < node->childCount(); ++k)
            if (node->child(k)->text(0) == kind)
                found = node->child(k);
    }
    Require(found != nullptr, QStringLiteral("no action %1 under %2").arg(kind, top));
    tree->clearSelection();
    found->setSelected(true);
    // Command states are refreshed after the selection changes, before the enabled check.
    dialog.UpdateCommandStates();
    Require(dialog.AddThisActionCommand()->isEnabled(), QStringLiteral("Add this action is disabled"));
    dialog.AddThisActionCommand()->trigger();
    QTreeWidget* list = dialog.ActionsTree();
    // The added action is taken to be the last top-level row. On an empty list topLevelItem(-1)
    // gives nullptr, which the following Require catches.
    QTreeWidgetItem* added = list->topLevelItem(list->topLevelItemCount() - 1);
    Require(added != nullptr, QStringLiteral("nothing added"));
    list->clearSelection();
    list->setCurrentItem(added);
    dialog.UpdateCommandStates();
    Require(dialog.ModifyCommand()->isEnabled(), QStringLiteral("Modify is disabled"));
    WithModal([&dialog] { dialog.ModifyCommand()->trigger(); }, answer);
}

// The steps depend on their order: the IDs from the drops are used by later selects, and naming
// the edit comes before the action aimed at it by name. The page must be filled before the copy,
// and it must be saved before the reopen and the export.
void TEndToEndScenario::Run(const QString& exportFile)
{
    TForm_Main& first = First();
    TForm_Main& second = Second();
    TVisualEditorDev& editor = first.VisualEditor();

    // Every message box is answered (OK) and recorded.
    m_BoxRecorder = std::make_unique<TBoxRecorder>();

    Activate(first);
    // The IDs are captured by reference in the step lambdas and filled in as each drop runs.
    QString buttonID, editID, comboID, formID, textID, imageID;
    Step(QStringLiteral("drop a Button"), first, [&] { buttonID = Drop(first, QStringLiteral("Button"), {20, 20}); });
    Step(QStringLiteral("drop an Edit"), first, [&] { editID = Drop(first, QStringLiteral("Edit"), {20, 70}); });
    Step(QStringLiteral("drop a ComboBox"), first, [&] { comboID = Drop(first, QStringLiteral("ComboBox"), {20, 120}); });
    Step(QStringLiteral("drop a Form"), first, [&] { formID = Drop(first, QStringLiteral("Form"), {400, 20}); });
    Step(QStringLiteral("drop a Text"), first, [&] { textID = Drop(first, QStringLiteral("Text"), {20, 170}); });

    Select(first, buttonID);
    Step(QStringLiteral("name the button"), first, [&] { TypeCell(QStringLiteral("Name"), QLatin1String(TEndToEndNames::Button)); });
    Step(QStringLiteral("caption the button"), first, [&] { TypeCell(QStringLiteral("Caption"), QStringLiteral("Buy")); });
    Step(QStringLiteral("colour the button"), first, [&] { TypeCell(QStringLiteral("BackColor"), QStringLiteral("#FFCC00")); });
    Select(first, editID);
    Step(QStringLiteral("name the edit"), first, [&] { TypeCell(QStringLiteral("Name"), QLatin1String(TEndToEndNames::Edit)); });
    Step(QStringLiteral("put the edit in the form"), first, [&] { ChooseCell(QStringLiteral("FormName"), QStringLiteral("Form1")); });
    Select(first, comboID);
    Step(QStringLiteral("name the combo box"), first, [&] { TypeCell(QStringLiteral("Name"), QLatin1String(TEndToEndNames::Combo)); });

    // The values editor from its row, each value through "Add" and its question.
    Step(QStringLiteral("give the combo box its values"), first, [&] {
        WithModal([&] { PressCellButton(QStringLiteral("esValuesEditor")); }, [&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_ValuesEdit*>(modal);
            Require(dialog != nullptr, QStringLiteral("the values editor did not open"));
            const QStringList values{QStringLiteral("Red"), QStringLiteral("Green")};
            for (const QString& value : values)
                WithModal([dialog] { QTest::mouseClick(dialog->BtnAdd(), Qt::LeftButton); }, [&value](QWidget* asked) {
                    auto* input = qobject_cast<QInputDialog*>(asked);
                    Require(input != nullptr, QStringLiteral("the value question did not open"));
                    input->setTextValue(value);
                    input->accept();
                });
            // The check also confirms the order: Red first, then Green.
            Require(dialog->Texts() == values, QStringLiteral("the values editor lists ") + dialog->Texts().join(u','));
            QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
        });
        // A component that is not a combo box makes dynamic_cast throw, which Step turns into a
        // failure of this step.
        const auto& combo = dynamic_cast<TVEComponentComboBox&>(editor.GetComponentByID(comboID));
        Require(combo.Values().Values().Count() == 2, QStringLiteral("the combo box did not get its values"));
    });

    Select(first, buttonID);
    Step(QStringLiteral("the button's click actions"), first, [&] {
        EditEvent(QStringLiteral("OnClick"), {}, [&](TForm_ActionEditor& dialog) {
            AddKindAndModify(dialog, QStringLiteral("General Actions"), QStringLiteral("Message"), [](QWidget* modal) {
                auto* input = qobject_cast<QInputDialog*>(modal);
                Require(input != nullptr, QStringLiteral("the message dialog did not open"));
                input->setTextValue(QLatin1String(TEndToEndNames::Message));
                input->accept();
            });
            // Aimed at the edit by its name, which the copy will not keep.
            AddKindAndModify(dialog, QLatin1String(TEndToEndNames::Edit), QStringLiteral("Caption"), [](QWidget* modal) {
                auto* caption = qobject_cast<TFormCaptionEdit*>(modal);
                Require(caption != nullptr, QStringLiteral("the caption dialog did not open"));
                caption->MemoText()->setPlainText(QLatin1String(TEndToEndNames::Caption));
                QTest::mouseClick(caption->BtnOK(), Qt::LeftButton);
            });
        });
    });
    Select(first, comboID);
    // Each value of the combo box gets its own OnChange entry that sets the page's BackColor to
    // the paired colour.
    for (const auto& [value, colour] : {std::pair{"Red", QColor(255, 0, 0)}, std::pair{"Green", QColor(0, 128, 0)}}) {
        // In C++17, structured bindings cannot be captured by a lambda, so the init-captures copy
        // value and colour into it.
        Step(QStringLiteral("the combo box's value ") + QLatin1String(value), first, [&, value = value, colour = colour] {
            EditEvent(QStringLiteral("OnChange"), QLatin1String(value), [&](TForm_ActionEditor& dialog) {
                AddKindAndModify(dialog, QStringLiteral("WebPage"), QStringLiteral("BackColor"), [&](QWidget* modal) {
                    auto* chooser = qobject_cast<QColorDialog*>(modal);
                    Require(chooser != nullptr, QStringLiteral("the colour dialog did not open"));
                    chooser->setCurrentColor(colour);
                    chooser->accept();
                });
            });
        });
    }

    // A picture through the library window's item dialog, dropped from its list onto the page.
    {
        // The picture is written before the step because the library's open-file answer returns
        // m_PictureFile when the item dialog's Load button asks for it.
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        m_PictureFile = QDir(m_Folder).filePath(QStringLiteral("sources/blue picture.png"));
        Require(picture.save(m_PictureFile, "PNG"), QStringLiteral("cannot write the picture"));
    }
    TForm_Library& library = *m_Program->Form_Library();
    Step(QStringLiteral("add a picture to the library"), first, [&] {
        QAction* add = nullptr;
        // The add menu is searched by its visible text; if several actions match, the last one is
        // used.
        for (QAction* action : library.AddItemButton()->menu()->actions())
            if (action->text() == QLatin1String("Add Image item..."))
                add = action;
        Require(add != nullptr, QStringLiteral("no command to add a picture"));
        WithModal([add] { add->trigger(); }, [](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_LibItemProps*>(modal);
            Require(dialog != nullptr, QStringLiteral("the item dialog did not open"));
            dialog->LoadButton()->click();
            dialog->edtName()->setText(QLatin1String(TEndToEndNames::Picture));
            dialog->OKButton()->click();
        });
    });
    Step(QStringLiteral("drop the picture"), first, [&] {
        TLibraryListBox& list = *library.LibraryList();
        const QList<QListWidgetItem*> found = list.findItems(QStringLiteral("shop.png"), Qt::MatchExactly);
        Require(found.size() == 1, QStringLiteral("the picture is not listed"));
        // The list model's mimeData gives the same payload a real drag from the list would carry.
        // The caller owns the returned object, which the unique_ptr holds.
        std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(list.row(found.constFirst()), 0)}));
        Require(first.VisualEditorDragOver(&list, data.get()), QStringLiteral("the surface refuses the picture"));
        first.VisualEditorDragDrop(&list, data.get(), {250, 120});
        imageID = editor.Selection().GetComponent(0).ID();
    });

    // The Text's rich-text row opens the text editor on it.
    Select(first, textID);
    Step(QStringLiteral("write the text"), first, [&] {
        auto& text = dynamic_cast<TVEComponentText&>(editor.GetComponentByID(textID));
        // A copy of the stream's bytes is kept so that the step can tell whether the editor wrote
        // anything.
        const QByteArray before = text.RVStream().data();
        TfrmTextEditor& window = *m_Program->frmTextEditor();
        WithModal([&] { PressCellButton(QStringLiteral("esTextEditor")); }, [&window](QWidget* modal) {
            Require(modal == &window, QStringLiteral("the text editor did not open"));
            window.Editor().setFocus();
            // Selecting all before typing makes the typed text replace whatever the text already
            // held.
            window.Editor().selectAll();
            QTest::keyClicks(&window.Editor(), QLatin1String(TEndToEndNames::Text));
            QTest::mouseClick(&window.OKButton(), Qt::LeftButton);
        });
        Require(text.RVStream().data() != before, QStringLiteral("the text was not written"));
    });

    // Everything to the clipboard, then into the second window.
    Activate(first);
    // Select all runs through the command and copy through the shortcut, so the copy reaches the
    // surface that Activate focused.
    Step(QStringLiteral("select all"), first, [&] { Trigger(first, "EditSelectAll"); });
    Step(QStringLiteral("Ctrl+C"), first, [&] { QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier); });
    Activate(second);
    Step(QStringLiteral("Ctrl+V"), second, [&] {
        QTest::keyClick(&second.VisualEditor(), Qt::Key_V, Qt::ControlModifier);
        // Only the child counts of the two pages are compared; the names may differ after the
        // paste.
        Require(PageOf(second).Children().Count() == PageOf(first).Children().Count(),
                QStringLiteral("the paste did not bring every component"));
    });

    // The save answer is set before the command so that the save dialog returns the project path.
    m_SaveName = ProjectFile();
    Step(QStringLiteral("File > Save as"), second, [&] { Trigger(second, "FileSaveAs"); });
    // A cleared modified flag shows that the save went through.
    Require(!second.VisualEditor().Modified(), QStringLiteral("the second page is not saved"));

    Activate(first);
    m_OpenName = ProjectFile();
    // The first page is not to be kept.
    m_BoxRecorder->Answer({QMessageBox::No});
    Step(QStringLiteral("File > Open"), first, [&] { Trigger(first, "FileOpen"); });
    // The names are recorded from the reopened project, so PastedName gives the names the
    // components carry after the paste and save, which may differ from those typed in the first
    // window.
    for (const TVEComponent* child : PageOf(first).Children())
        m_Names.Pasted << KindOf(*child) + QLatin1Char('=') + child->Name();
    m_ExportName = exportFile;
    Step(QStringLiteral("File > Export HTML"), first, [&] { Trigger(first, "FileExportHTML"); });
    // The export counts only if the chosen file now exists.
    Require(QFileInfo::exists(exportFile), QStringLiteral("nothing exported"));
}
