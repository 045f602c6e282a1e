// Tests of the property editor's special editors: values, rich text, long text, pictures, layout.
// Each is one undo step over the selection; Cancel records nothing.

#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreComponentsList.h"
#include "CoreComponentsText.h"
#include "ModalDriver.h"
#include "VEScopeGuard.h"
#include "PropertyEditorFixture.h"
#include "c_RichTextEdit.h"
#include "f_CaptionEdit.h"
#include "f_TextEditor.h"
#include "f_ValuesEdit.h"

#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fixture for the special-editor tests. It replaces the file-open dialog with a stub, so no real
// dialog appears, and it adds helpers that build list boxes, bind actions, write pictures and
// count undo steps on top of the shared program fixture.
class PropertyEditorEditorsTest : public PropertyEditorFixture
{
public:
    // The base SetUp must run first because it creates the program, and PE() is null until it has.
    void SetUp() override
    {
        PropertyEditorFixture::SetUp();
        TLibraryDialogs dialogs;
        // Each time the property editor asks for a file, the stub appends the requested filter to
        // m_Filters and answers with m_Chosen. A case therefore sets m_Chosen before pressing an
        // open button, and can read m_Filters.last() afterwards to check which filter that row
        // asked for.
        dialogs.OpenItemFile = [this](QWidget*, const QString& filter) {
            m_Filters << filter;
            return m_Chosen;
        };
        PE()->SetDialogs(dialogs);
    }

    TCoreComponentBase& Component(const QString& id) const
    {
        // The reference dynamic_cast throws std::bad_cast if the component with this id is not a
        // TCoreComponentBase, so a wrong id fails loudly rather than returning garbage.
        return dynamic_cast<TCoreComponentBase&>(Editor().GetComponentByID(id));
    }
    // Dereferences the value container without a check. In this file it is called only with ids
    // made by ListBox, whose kind carries a container.
    TVLValueContainer& Values(const QString& id) const { return *Component(id).GetValueContainer(); }

    QStringList Texts(const QString& id) const
    {
        // Reads the component's stored values in list order. The tests compare this with the
        // dialog's working copy to tell whether OK or Cancel reached the component.
        QStringList texts;
        const TVLValueList& values = Values(id).Values();
        for (int i = 0; i < values.Count(); ++i)
            texts << values.GetItem(i)->Value();
        return texts;
    }

    // A list box with these options, the one at Selected preselected.
    QString ListBox(const QStringList& values, int selected, int y = 20)
    {
        // The values are added before SelectedIndex is written, so the index names an existing
        // entry. For example, {"a","b","c"} with selected 1 preselects "b", and -1 leaves nothing
        // preselected. Distinct y positions (20 and 200) keep two boxes apart on the page.
        const QString id = Add("ListBox", 20, y);
        for (const QString& value : values)
            Values(id).AddValue(value);
        Editor().SetCompProperty(id, QStringLiteral("SelectedIndex"), QString::number(selected), false);
        return id;
    }

    TVLAction* BindMessage(const QString& id, const QString& value)
    {
        // The action is added to the page's own action library with an empty name. Its ID is then
        // inserted at position 0 of the chosen value's bound actions, so the value must already
        // exist, because FindValue's result is dereferenced.
        auto* action = Page().ActionLibrary().AddAction<TVLActionMessage>(QString());
        Values(id).FindValue(value)->BoundActions().InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
        return action;
    }

    QString WritePng(const QString& name, int width, int height)
    {
        // A solid image of known size. The table uses 37x21, and the layout expert is expected to
        // bring components back to exactly that size. EXPECT is used instead of ASSERT because the
        // helper returns a value.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = m_Dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    int UndoSteps()
    {
        // Undoes until nothing is left and counts the steps. The result both measures how many
        // steps an action recorded and reverts it, so the caller can then compare properties with
        // a snapshot taken beforehand.
        int steps = 0;
        while (Editor().CanUndo()) {
            Editor().Undo();
            ++steps;
        }
        return steps;
    }

    // The path the stubbed file dialog returns. Cases set it right before pressing a library row's
    // open button.
    QString m_Chosen;
    // Every filter the stubbed file dialog was asked for, in order, so the last one belongs to the
    // most recent request.
    QStringList m_Filters;
};

// ---------------------------------------------------------------------------------------------
// The values editor

enum class TValueOp { SetSelected, Delete, MoveUp, MoveDown };

// One scripted run of the values dialog: the starting list and preselection, the button presses,
// and the list and preselected index expected after them. An index of -1 means no entry is
// preselected.
struct TValuesCase
{
    const char* what;
    QStringList values;
    int preselected;
    // Each pair first makes that row current in the dialog's list, then clicks the button named by
    // the operation.
    std::vector<std::pair<int, TValueOp>> steps; // the entry selected, then the button
    QStringList expected;
    int expectedIndex;
};

// Checks that the preselection follows its entry's text through moves and deletions in the dialog,
// while the component keeps its old values until OK.
TEST_F(PropertyEditorEditorsTest, TheValuesEditorKeepsThePreselectionThroughMovesAndDeletes)
{
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QStringList axx{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("x")};
    // Worked example, "the first moved below the preselected": the list is a,b,c with "b"
    // preselected at index 1. Moving "a" down gives b,a,c, and the preselection follows "b" to
    // index 0. In "another deleted", "c" sits at index 2, and deleting "a" leaves b,c with "c" at
    // 1. With duplicates, x,x after deleting "a" is expected at index 0. Pressing Set Selected
    // twice on one row ends with nothing preselected.
    const TValuesCase cases[] = {
        {"the first moved below the preselected", abc, 1, {{0, TValueOp::MoveDown}}, {"b", "a", "c"}, 0},
        {"the preselected moved up", abc, 2, {{2, TValueOp::MoveUp}}, {"a", "c", "b"}, 1},
        {"moved up over the preselected", abc, 0, {{1, TValueOp::MoveUp}}, {"b", "a", "c"}, 1},
        {"the preselected moved down", abc, 0, {{0, TValueOp::MoveDown}}, {"b", "a", "c"}, 1},
        {"the last moved down", abc, 2, {{2, TValueOp::MoveDown}}, abc, 2},
        {"the first moved up", abc, 0, {{0, TValueOp::MoveUp}}, abc, 0},
        {"the preselected deleted", abc, 1, {{1, TValueOp::Delete}}, {"a", "c"}, -1},
        {"another deleted", abc, 2, {{0, TValueOp::Delete}}, {"b", "c"}, 1},
        {"duplicates read from a file", axx, 2, {{0, TValueOp::Delete}}, {"x", "x"}, 0},
        {"set selected twice", abc, -1, {{1, TValueOp::SetSelected}, {1, TValueOp::SetSelected}}, abc, -1},
        {"set selected on another", abc, 0, {{2, TValueOp::SetSelected}}, abc, 2},
    };
    // Each case builds a fresh list box and deletes it at the end, so one case's values never leak
    // into the next.
    for (const TValuesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = ListBox(c.values, c.preselected);
        TForm_ValuesEdit dialog(PE());
        ASSERT_TRUE(dialog.SetComponent(&Component(id)));
        EXPECT_EQ(dialog.Texts(), c.values) << "repeated values are kept and shown";
        EXPECT_EQ(dialog.SelectedIndex(), c.preselected);
        // With no current row after opening, all four row buttons start disabled.
        for (QPushButton* button : {dialog.BtnSetSelected(), dialog.BtnDelete(), dialog.BtnMoveUp(), dialog.BtnMoveDown()})
            EXPECT_FALSE(button->isEnabled());
        for (const auto& [entry, op] : c.steps) {
            dialog.ListValues()->setCurrentRow(entry);
            // Once a row is current, Move Down is enabled even on the last row. "the last moved
            // down" shows that pressing it there leaves the list unchanged.
            EXPECT_TRUE(dialog.BtnMoveDown()->isEnabled());
            QPushButton* button = op == TValueOp::SetSelected ? dialog.BtnSetSelected()
                : op == TValueOp::Delete                      ? dialog.BtnDelete()
                : op == TValueOp::MoveUp                      ? dialog.BtnMoveUp()
                                                              : dialog.BtnMoveDown();
            QTest::mouseClick(button, Qt::LeftButton);
            if (op == TValueOp::Delete) {
                // After a deletion no row is current, so Delete goes back to disabled.
                EXPECT_FALSE(dialog.BtnDelete()->isEnabled());
            }
        }
        EXPECT_EQ(dialog.Texts(), c.expected);
        EXPECT_EQ(dialog.SelectedIndex(), c.expectedIndex);
        // The dialog edits a working copy. OK is never pressed here, so the stored values must
        // equal the case's starting list.
        EXPECT_EQ(Texts(id), c.values) << "the component changes only on OK";
        Editor().DeleteComponent(id, false);
    }
}

// Checks the Add button's input dialog and its duplicate check. It also checks that the dialog
// refuses components without a values list.
TEST_F(PropertyEditorEditorsTest, TheValuesEditorRefusesAValueAlreadyInTheList)
{
    const QString id = ListBox({QStringLiteral("Red"), QStringLiteral("Blue")}, -1);
    TForm_ValuesEdit dialog(PE());
    ASSERT_TRUE(dialog.SetComponent(&Component(id)));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Values editor ..."));
    EXPECT_EQ(dialog.size(), QSize(389, 277));
    struct TCase
    {
        const char* typed;
        bool refused;
    };
    // "blue" is accepted while "Blue" already exists, so the expected check is case-sensitive. An
    // empty text adds nothing and shows no message.
    for (const TCase& c : {TCase{"Blue", true}, TCase{"Anything", true}, TCase{"blue", false}, TCase{"", false}}) {
        SCOPED_TRACE(c.typed);
        const QStringList before = dialog.Texts();
        TModalDriver driver;
        TSeenBox seen;
        // The first handled modal is the input dialog. When a refusal is expected, the handler
        // queues an OK answer for the message box that follows before it accepts, which is why
        // Handled() counts 2 in that case.
        driver.OnNext([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), QStringLiteral("Add a value to the list"));
            EXPECT_EQ(input->labelText(), QStringLiteral("Value"));
            if (c.refused)
                driver.OnNext(Answer(seen, QMessageBox::Ok));
            input->setTextValue(QString::fromLatin1(c.typed));
            input->accept();
        });
        QTest::mouseClick(dialog.BtnAdd(), Qt::LeftButton);
        if (c.refused) {
            EXPECT_EQ(driver.Handled(), 2);
            EXPECT_EQ(seen.text, QStringLiteral("The value \"%1\" is already in the list.").arg(QString::fromLatin1(c.typed)));
            EXPECT_EQ(dialog.Texts(), before);
        } else if (*c.typed) {
            EXPECT_EQ(dialog.Texts(), before + QStringList{QString::fromLatin1(c.typed)});
            // A value added through the dialog starts with no bound actions.
            EXPECT_EQ(dialog.WorkingValue(int(before.size())).GetActionCount(), 0);
        } else {
            EXPECT_EQ(dialog.Texts(), before);
        }
    }
    // A kind without options shows nothing.
    TForm_ValuesEdit other(PE());
    // SetComponent returns false for a button and for the page itself, so the dialog has nothing
    // to edit for kinds without options.
    EXPECT_FALSE(other.SetComponent(&Component(Add("Button"))));
    EXPECT_FALSE(other.SetComponent(&dynamic_cast<TCoreComponentBase&>(Page())));
}

// Checks that Cancel leaves values and history untouched, and that OK after a move keeps the moved
// value's bound action, all in one undo step.
TEST_F(PropertyEditorEditorsTest, TheValuesRowKeepsBoundActionsThroughOKAndCancelTouchesNothing)
{
    const QString id = ListBox({QStringLiteral("a"), QStringLiteral("b")}, -1);
    TVLAction* action = BindMessage(id, QStringLiteral("b"));
    // Selecting the list box is what makes the esValuesEditor row appear in the grid for
    // PressButton.
    Select({id});

    // Cancel after an Add: neither the values nor the history change.
    {
        TModalDriver driver;
        // The outer handler gets the values dialog and queues a second handler for the input
        // dialog that Add opens inside it. Handled() == 2 counts both modals.
        driver.OnNext([&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_ValuesEdit*>(modal);
            ASSERT_NE(dialog, nullptr);
            driver.OnNext([](QWidget* input) {
                qobject_cast<QInputDialog*>(input)->setTextValue(QStringLiteral("c"));
                qobject_cast<QInputDialog*>(input)->accept();
            });
            QTest::mouseClick(dialog->BtnAdd(), Qt::LeftButton);
            EXPECT_EQ(dialog->Texts().size(), 3);
            QTest::mouseClick(dialog->BtnCancel(), Qt::LeftButton);
        });
        PressButton(QStringLiteral("esValuesEditor"));
        EXPECT_EQ(driver.Handled(), 2);
    }
    EXPECT_EQ(Texts(id), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(Editor().CanUndo());

    // "b" moved up and preselected by a double-click, then OK.
    TModalDriver driver;
    // The list becomes b,a after "b" is moved up. The single click makes the first row current,
    // and the double-click on it preselects it, so SelectedIndex reads 0 before OK.
    driver.OnNext([&](QWidget* modal) {
        auto* dialog = qobject_cast<TForm_ValuesEdit*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ListValues()->setCurrentRow(1);
        QTest::mouseClick(dialog->BtnMoveUp(), Qt::LeftButton);
        QListWidget* list = dialog->ListValues();
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        EXPECT_EQ(dialog->SelectedIndex(), 0);
        QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
    });
    PressButton(QStringLiteral("esValuesEditor"));
    ASSERT_EQ(driver.Handled(), 1);
    EXPECT_EQ(Texts(id), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(Get(id, QStringLiteral("SelectedIndex")), QStringLiteral("0"));
    // The bound action was attached to "b" before the move. After OK it must still hang on "b",
    // now at index 0, with the same action ID.
    const TVLActionIDContainer& bound = Values(id).FindValue(QStringLiteral("b"))->BoundActions();
    ASSERT_EQ(bound.GetActionCount(), 1);
    TVLActionIDList ids(false);
    bound.CollectActionIDs(ids);
    EXPECT_EQ(ids.GetItem(0)->ActionID(), action->ID());

    // A single undo brings back the order a,b, the -1 preselection and the binding, so the whole
    // OK was one history step.
    Editor().Undo();
    EXPECT_FALSE(Editor().CanUndo()) << "one step";
    EXPECT_EQ(Texts(id), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Get(id, QStringLiteral("SelectedIndex")), QStringLiteral("-1"));
    EXPECT_EQ(Values(id).FindValue(QStringLiteral("b"))->GetActionCount(), 1);
}

// With two list boxes selected, OK gives both the edited values. The second box must get cloned
// actions in the page that holds the lists, even while another editor is registered as the main
// one.
TEST_F(PropertyEditorEditorsTest, TwoListBoxesGetTheValuesWithTheirOwnCopiesOfTheActions)
{
    // Another window's page is the one registered as shown: the clones still go to the page that
    // holds the lists.
    TVisualEditorDev otherEditor;
    // A minimal second editor with its own web page and action library. The test later checks that
    // this library stays empty.
    otherEditor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
        type = &TCoreComponentBase::StaticClassInfo();
    };
    otherEditor.OnCreateContainer = [](TVisualEditorDev& sender, std::unique_ptr<TVEComponent>& container) {
        container = std::make_unique<TVEComponentWebPage>(&sender.Document());
    };
    otherEditor.EnsureContainer();
    TVLActionLibrary& otherLibrary = dynamic_cast<TVEComponentWebPage&>(*otherEditor.Container()).ActionLibrary();
    TCoreServices::Instance().RegisterMainEditor(&otherEditor);
    // Re-registers the fixture's editor as main on every exit from the test, including an ASSERT
    // that returns early, so later tests see the right editor.
    auto restore = MakeScopeGuard([this] { TCoreServices::Instance().RegisterMainEditor(&Editor()); });

    const QString first = ListBox({QStringLiteral("a"), QStringLiteral("b")}, -1, 20);
    const QString second = ListBox({QStringLiteral("old")}, 0, 200);
    TVLAction* action = BindMessage(first, QStringLiteral("a"));
    Select({first, second});
    // The values row must be shown for a two-component selection; otherwise PressButton would have
    // nothing to open.
    ASSERT_NE(Row(QStringLiteral("esValuesEditor")), nullptr);
    TModalDriver driver;
    driver.OnNext([&](QWidget* modal) {
        auto* dialog = qobject_cast<TForm_ValuesEdit*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ListValues()->setCurrentRow(1);
        QTest::mouseClick(dialog->BtnSetSelected(), Qt::LeftButton);
        QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
    });
    PressButton(QStringLiteral("esValuesEditor"));
    ASSERT_EQ(driver.Handled(), 1);
    // The second box's "old" is replaced by a,b, and both boxes preselect index 1 ("b").
    for (const QString& id : {first, second}) {
        EXPECT_EQ(Texts(id), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(Get(id, QStringLiteral("SelectedIndex")), QStringLiteral("1"));
    }
    // The second box's "a" must carry exactly one bound action. Its ID differs from the
    // original's, and it is found in the fixture's page library with the same class. This is a
    // clone, not a shared reference.
    TVLActionIDList cloned(false);
    Values(second).FindValue(QStringLiteral("a"))->BoundActions().CollectActionIDs(cloned);
    ASSERT_EQ(cloned.Count(), 1);
    const QString cloneID = cloned.GetItem(0)->ActionID();
    EXPECT_NE(cloneID, action->ID()) << "a clone of its own";
    TVLAction* clone = Page().ActionLibrary().Actions().FindByID(cloneID);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(&clone->ClassInfo(), &action->ClassInfo());
    EXPECT_EQ(otherLibrary.Actions().Count(), 0) << "the other page is untouched";

    // One undo brings back the second box's single value "old" with index 0. The redo must then
    // restore the same clone ID rather than make a new clone.
    Editor().Undo();
    EXPECT_FALSE(Editor().CanUndo()) << "one step";
    EXPECT_EQ(Texts(second), QStringList{QStringLiteral("old")});
    EXPECT_EQ(Get(second, QStringLiteral("SelectedIndex")), QStringLiteral("0"));
    Editor().Redo();
    TVLActionIDList redone(false);
    Values(second).FindValue(QStringLiteral("a"))->BoundActions().CollectActionIDs(redone);
    ASSERT_EQ(redone.Count(), 1);
    EXPECT_EQ(redone.GetItem(0)->ActionID(), cloneID) << "a redo keeps the second list's own actions";
}

// ---------------------------------------------------------------------------------------------
// The other special editors, as one table

struct TEditorCase
{
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    // Builds the components, selects them and returns their ids. The loop asserts that nothing can
    // be undone afterwards, so setup writes must leave no history.
    std::function<QStringList(PropertyEditorEditorsTest&)> prepare; // the components, selected
    // Drives the UI the way a user would, through rows, buttons and modal answers.
    std::function<void(PropertyEditorEditorsTest&, const QStringList&)> act;
    // Verifies the result right after act, before anything is undone.
    std::function<void(PropertyEditorEditorsTest&, const QStringList&)> check;
    // Whether act is expected to leave exactly one undo step (true) or none (false).
    bool records;
};

// Runs each special editor in the table over a selection, expects at most one undo step, and
// checks that undoing restores the snapshot of all five properties.
TEST_F(PropertyEditorEditorsTest, EachSpecialEditorIsOneStepOverTheSelection)
{
    // A readable 37x21 picture, and a file with a .png name whose bytes are plain text, so loading
    // it fails.
    const QString png = WritePng(QStringLiteral("badge.png"), 37, 21);
    const QString broken = m_Dir.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    const auto images = [](PropertyEditorEditorsTest& t) {
        QStringList ids{t.Add("Image", 20, 20), t.Add("Image", 200, 20)};
        t.Select(ids);
        return ids;
    };
    // Both images get a loaded 37x21 picture but are resized to 90x70. A size reset then has a
    // visible effect, from 90x70 back to 37x21.
    const auto sized = [&](PropertyEditorEditorsTest& t) {
        QStringList ids = images(t);
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->LoadFromFile(png, true);
        const QString picture = GlobalLibrary().Add(std::move(item))->ID();
        for (const QString& id : ids) {
            t.Editor().SetCompProperty(id, QStringLiteral("PicID"), picture, false);
            t.Editor().SetCompProperty(id, QStringLiteral("Width"), QStringLiteral("90"), false);
            t.Editor().SetCompProperty(id, QStringLiteral("Height"), QStringLiteral("70"), false);
        }
        t.Select(ids);
        return ids;
    };
    // Pictures whose size is unknown: their file could not be read (as in a damaged project).
    const auto unsized = [&](PropertyEditorEditorsTest& t) {
        QStringList ids = images(t);
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        EXPECT_THROW(item->LoadFromFile(broken, true), EVLLibraryError);
        EXPECT_EQ(item->OriginalWidth(), 0);
        const QString picture = GlobalLibrary().Add(std::move(item))->ID();
        for (const QString& id : ids) {
            t.Editor().SetCompProperty(id, QStringLiteral("PicID"), picture, false);
            t.Editor().SetCompProperty(id, QStringLiteral("Width"), QStringLiteral("90"), false);
            t.Editor().SetCompProperty(id, QStringLiteral("Height"), QStringLiteral("70"), false);
        }
        t.Select(ids);
        return ids;
    };
    // Looks for the esExpertLayout row. If it is absent, it calls the Title row's tool-bar button
    // 0 directly instead of clicking it.
    const auto resetClick = [](PropertyEditorEditorsTest& t, const QStringList&) {
        // The layout expert is a tool-bar row without a property of its own.
        TCustomPropertyItem* row = t.View().FindItemByTag(QStringLiteral("esExpertLayout"));
        if (!row) {
            t.PE()->PropertyToolbarClick(*t.View().FindItemByTag(QStringLiteral("Title")), 0);
            return;
        }
        t.Click(QStringLiteral("esExpertLayout"), 0);
    };
    // Checks the same width and height text on every id, e.g. "37"/"21" after a reset, or
    // "90"/"70" when nothing changed.
    const auto sizeIs = [](PropertyEditorEditorsTest& t, const QStringList& ids, const char* w, const char* h) {
        for (const QString& id : ids) {
            EXPECT_EQ(t.Get(id, QStringLiteral("Width")), QString::fromLatin1(w));
            EXPECT_EQ(t.Get(id, QStringLiteral("Height")), QString::fromLatin1(h));
        }
    };

    const TEditorCase cases[] = {
        {"a picture through the picture row", images,
         [&](PropertyEditorEditorsTest& t, const QStringList&) {
             // The stub will return the 37x21 picture. Button 1 of the library row is the open
             // button.
             t.m_Chosen = png;
             t.PressButton(QStringLiteral("PicID"), 1);
         },
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) {
             // Exactly one library item is made and both images point to it. The grid row shows
             // the file name, and every image row lists it. The picture's width of 37 is applied
             // to both components.
             ASSERT_EQ(GlobalLibrary().Count(), 1);
             const TLibItem* item = GlobalLibrary().GetItem(0);
             for (const QString& id : ids)
                 EXPECT_EQ(t.Get(id, QStringLiteral("PicID")), item->ID());
             EXPECT_EQ(t.Row(QStringLiteral("PicID"))->Value(), QStringLiteral("badge.png"));
             EXPECT_GE(t.PE()->ImageRows().size(), 2u) << "the picture and its roll-over";
             for (const TCustomPropertyItem* row : t.PE()->ImageRows())
                 EXPECT_EQ(dynamic_cast<const TVLLibraryItem*>(row)->Lines(), QStringList{QStringLiteral("badge.png")});
             // The picture gave both its size.
             for (const QString& id : ids)
                 EXPECT_EQ(t.Get(id, QStringLiteral("Width")), QStringLiteral("37"));
             EXPECT_EQ(t.m_Filters.last(), QStringLiteral("All  (*.jpg *.jpeg *.gif *.png);;JPEG Image File  (*.jpg "
                                                          "*.jpeg);;GIF Image File  (*.gif);;PNG Image File  (*.png)"));
             // The private copy lives in the library's own folder, not in the emptied work folder.
             EXPECT_TRUE(QFile::exists(item->FileName()));
         },
         true},
        {"an unreadable picture", images,
         [&](PropertyEditorEditorsTest& t, const QStringList&) {
             // Choosing the damaged file shows one message box, answered OK, whose text says the
             // library is unchanged. The case expects no item, empty PicIDs and no undo step.
             t.m_Chosen = broken;
             TModalDriver driver;
             TSeenBox seen;
             driver.OnNext(Answer(seen, QMessageBox::Ok));
             t.PressButton(QStringLiteral("PicID"), 1);
             EXPECT_EQ(driver.Handled(), 1);
             EXPECT_TRUE(seen.text.contains(QStringLiteral("The library is unchanged."))) << seen.text.toStdString();
         },
         [](PropertyEditorEditorsTest& t, const QStringList& ids) {
             EXPECT_EQ(GlobalLibrary().Count(), 0);
             for (const QString& id : ids)
                 EXPECT_EQ(t.Get(id, QStringLiteral("PicID")), QString());
             EXPECT_FALSE(t.PE()->IsUpdating());
         },
         false},
        {"a Flash movie through the movie row",
         [](PropertyEditorEditorsTest& t) {
             QStringList ids{t.Add("Flash", 20, 20)};
             t.Select(ids);
             return ids;
         },
         [&](PropertyEditorEditorsTest& t, const QStringList&) {
             // Writes a small file named intro.swf for the stubbed dialog to return. The movie row
             // is expected to ask with the Flash filter.
             QFile movie(t.m_Dir.filePath(QStringLiteral("intro.swf")));
             ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
             movie.write("FWS\x09 movie");
             movie.close();
             t.m_Chosen = movie.fileName();
             t.PressButton(QStringLiteral("FlashID"), 1);
         },
         [](PropertyEditorEditorsTest& t, const QStringList& ids) {
             ASSERT_EQ(GlobalLibrary().Count(), 1);
             EXPECT_EQ(t.Get(ids[0], QStringLiteral("FlashID")), GlobalLibrary().GetItem(0)->ID());
             EXPECT_EQ(t.m_Filters.last(), QStringLiteral("Flash Files  (*.swf)"));
         },
         true},
        {"the layout expert on resized pictures", sized,
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) { resetClick(t, ids); },
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) {
             // The layout expert is expected to set both images to the picture's original 37x21.
             // The grid's Width row shows the new value too.
             sizeIs(t, ids, "37", "21");
             EXPECT_EQ(t.Row(QStringLiteral("Width"))->Value(), QStringLiteral("37"));
         },
         true},
        {"the layout expert with only the page shown", sized,
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) {
             // The reset is called with nothing selected, so it has no components to act on. After
             // reselecting, both sizes are still 90x70 and no step is recorded.
             t.Select({});
             t.PE()->ResetImageSize(0);
             t.Select(ids);
         },
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) { sizeIs(t, ids, "90", "70"); }, false},
        {"the layout expert on a picture of unknown size", unsized,
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) { resetClick(t, ids); },
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) { sizeIs(t, ids, "90", "70"); }, false},
        {"the layout expert on a picture from a web address", sized,
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) {
             // Marking the picture as loaded from a web address is expected to make the reset keep
             // 90x70 and record nothing.
             GlobalLibrary().GetItem(0)->SetLoadFromURL(true);
             resetClick(t, ids);
         },
         [&](PropertyEditorEditorsTest& t, const QStringList& ids) { sizeIs(t, ids, "90", "70"); }, false},
        {"two memos' caption",
         [](PropertyEditorEditorsTest& t) {
             // Only the first memo gets a caption. The dialog is expected to show "first" fully
             // selected, and OK writes "a\nb" to both memos.
             QStringList ids{t.Add("Memo", 20, 20), t.Add("Memo", 200, 20)};
             t.Editor().SetCompProperty(ids[0], QStringLiteral("Caption"), QStringLiteral("first"), false);
             t.Select(ids);
             return ids;
         },
         [](PropertyEditorEditorsTest& t, const QStringList&) {
             TModalDriver driver;
             driver.OnNext([](QWidget* modal) {
                 auto* dialog = qobject_cast<TFormCaptionEdit*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 EXPECT_EQ(dialog->MemoText()->toPlainText(), QStringLiteral("first"));
                 EXPECT_EQ(dialog->MemoText()->textCursor().selectedText(), QStringLiteral("first"));
                 dialog->MemoText()->setPlainText(QStringLiteral("a\nb"));
                 QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
             });
             t.PressButton(QStringLiteral("esLongStringEditor"));
             EXPECT_EQ(driver.Handled(), 1);
         },
         [](PropertyEditorEditorsTest& t, const QStringList& ids) {
             for (const QString& id : ids)
                 EXPECT_EQ(t.Get(id, QStringLiteral("Caption")), QStringLiteral("a\nb"));
         },
         true},
        {"two memos' caption cancelled",
         [](PropertyEditorEditorsTest& t) {
             // The caption is typed but the dialog is cancelled, so neither memo may end with
             // "never" and no step may be recorded.
             QStringList ids{t.Add("Memo", 20, 20), t.Add("Memo", 200, 20)};
             t.Select(ids);
             return ids;
         },
         [](PropertyEditorEditorsTest& t, const QStringList&) {
             TModalDriver driver;
             driver.OnNext([](QWidget* modal) {
                 auto* dialog = qobject_cast<TFormCaptionEdit*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 dialog->MemoText()->setPlainText(QStringLiteral("never"));
                 QTest::mouseClick(dialog->BtnCancel(), Qt::LeftButton);
             });
             t.PressButton(QStringLiteral("esLongStringEditor"));
         },
         [](PropertyEditorEditorsTest& t, const QStringList& ids) {
             for (const QString& id : ids)
                 EXPECT_NE(t.Get(id, QStringLiteral("Caption")), QStringLiteral("never"));
         },
         false},
        {"the clear button on two pictures",
         [&](PropertyEditorEditorsTest& t) {
             QStringList ids = sized(t);
             return ids;
         },
         [](PropertyEditorEditorsTest& t, const QStringList&) { t.PressButton(QStringLiteral("PicID"), 2); },
         [](PropertyEditorEditorsTest& t, const QStringList& ids) {
             for (const QString& id : ids)
                 EXPECT_EQ(t.Get(id, QStringLiteral("PicID")), QString());
             EXPECT_EQ(t.Row(QStringLiteral("PicID"))->Value(), QString());
         },
         true},
    };
    for (const TEditorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList ids = c.prepare(*this);
        // Guards the step count. Prepare and the previous case's cleanup must leave no history, so
        // UndoSteps counts only what act did.
        ASSERT_FALSE(Editor().CanUndo());
        QStringList before;
        // Snapshot of five properties per component, in a fixed order. It is compared with the
        // same list after UndoSteps has undone everything.
        for (const QString& id : ids)
            for (const char* tag : {"PicID", "FlashID", "Width", "Height", "Caption"})
                before << Get(id, QString::fromLatin1(tag));
        c.act(*this, ids);
        c.check(*this, ids);
        EXPECT_FALSE(PE()->IsUpdating());
        // UndoSteps both counts and undoes. For example, a recording case must show exactly 1
        // step, then the undone state must match the snapshot.
        EXPECT_EQ(UndoSteps(), c.records ? 1 : 0);
        QStringList after;
        for (const QString& id : ids)
            for (const char* tag : {"PicID", "FlashID", "Width", "Height", "Caption"})
                after << Get(id, QString::fromLatin1(tag));
        EXPECT_EQ(after, before) << "the undo brings everything back";
        // Cleanup for the next case: deselect, delete the components, empty the library, then fire
        // the list-updated event so the grid's library rows drop the removed items.
        Select({});
        for (const QString& id : ids)
            Editor().DeleteComponent(id, false);
        GlobalLibrary().Clear();
        Disp_LibListUpdated().Fire(nullptr);
    }
}

// With two texts selected, the shared rich-text editor opens on the first text's background colour
// and content. OK writes the same content to both in one undo step; Cancel writes nothing.
TEST_F(PropertyEditorEditorsTest, TheRichTextOfSeveralTextsIsEditedOnTheFirstsBackgroundInOneStep)
{
    const QString first = Add("Text", 20, 20);
    const QString second = Add("Text", 20, 200);
    // Only the first text gets an opaque orange background. The editor must show on that colour
    // and give its own palette back afterwards.
    Editor().SetCompProperty(first, QStringLiteral("BackTransparent"), QStringLiteral("False"), false);
    Editor().SetCompProperty(first, QStringLiteral("BackColor"), QStringLiteral("#FF8000"), false);
    auto& text1 = dynamic_cast<TVEComponentText&>(Editor().GetComponentByID(first));
    auto& text2 = dynamic_cast<TVEComponentText&>(Editor().GetComponentByID(second));
    // Raw rich-text snapshots. They must differ at the start, become equal after OK, and be
    // restored exactly by the undo.
    const QByteArray before1 = text1.RVStream().data();
    const QByteArray before2 = text2.RVStream().data();
    ASSERT_FALSE(before1.isEmpty());
    ASSERT_NE(before1, before2);
    Select({first, second});
    ASSERT_NE(Row(QStringLiteral("esTextEditor")), nullptr);

    // Repainting first sets baseline render counts, so the later comparison can tell that both
    // texts were drawn again.
    Editor().viewport()->repaint();
    const int renders1 = text1.RenderCount();
    const int renders2 = text2.RenderCount();
    // The text editor is one window owned by the program and reused between uses. That is why its
    // Base colour is read before and after the edit.
    TfrmTextEditor* textEditor = m_Program->frmTextEditor();
    const QColor sharedBase = textEditor->Editor().palette().color(QPalette::Base);
    QColor shownOn;
    TModalDriver driver;
    driver.OnNext([&](QWidget* modal) {
        ASSERT_EQ(modal, textEditor);
        shownOn = textEditor->Editor().palette().color(QPalette::Base);
        // The editor opens on the first text's content, replaces all of it and confirms with OK.
        EXPECT_EQ(textEditor->Editor().toPlainText(), QStringLiteral("Text1"));
        textEditor->Editor().selectAll();
        textEditor->Editor().insertPlainText(QStringLiteral("Shared words"));
        QTest::mouseClick(&textEditor->OKButton(), Qt::LeftButton);
    });
    PressButton(QStringLiteral("esTextEditor"));
    ASSERT_EQ(driver.Handled(), 1);
    EXPECT_EQ(shownOn, QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(textEditor->Editor().palette().color(QPalette::Base), sharedBase) << "the shared editor gets its own back";
    EXPECT_NE(text1.RVStream().data(), before1);
    // Both texts end with byte-identical content, and the second takes the first's margins as
    // well.
    EXPECT_EQ(text2.RVStream().data(), text1.RVStream().data());
    EXPECT_EQ(Get(second, QStringLiteral("Margins")), Get(first, QStringLiteral("Margins")));
    // Both are drawn again from their new text.
    Editor().viewport()->repaint();
    EXPECT_GT(text1.RenderCount(), renders1);
    EXPECT_GT(text2.RenderCount(), renders2);

    // One undo restores both texts' original bytes.
    Editor().Undo();
    EXPECT_FALSE(Editor().CanUndo()) << "one step";
    EXPECT_EQ(text1.RVStream().data(), before1);
    EXPECT_EQ(text2.RVStream().data(), before2);

    // Cancel records nothing.
    driver.OnNext([&](QWidget*) { QTest::mouseClick(&textEditor->CancelButton(), Qt::LeftButton); });
    PressButton(QStringLiteral("esTextEditor"));
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(text1.RVStream().data(), before1);
}

} // namespace
