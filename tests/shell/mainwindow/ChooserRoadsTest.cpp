// Tests of the property editor's component chooser along the roads that change the page's tree:
// after each command the entries are the page's live components, one each, sorted, and picking an
// entry selects its component.

#include "ClipboardFixture.h"
#include "properties/CellTyping.h"
#include "properties/ChooserPick.h"

#include "CoreComponentsMedia.h"
#include "CoreComponentsText.h"
#include "c_ComponentChooser.h"
#include "c_VLPropertiesView.h"
#include "c_VLPropertyItemClasses.h"
#include "f_PropertyEditor.h"

#include <QAbstractItemView>
#include <QApplication>

namespace {

class ChooserRoadsTest : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        ASSERT_NE(m_Program->Form_PE(), nullptr);
    }

    TForm_PE& PE() const { return *m_Program->Form_PE(); }
    TComponentChooser& Chooser() const { return *PE().CBComponentList(); }

    // A panel holding an Image and a Text, and a Button beside it.
    void BuildPage()
    {
        auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Panel1"), 10, 10);
        panel.SetWidth(300);
        panel.SetHeight(200);
        Editor().AddComponentAt(panel.ID(), &TVEComponentImage::StaticClassInfo(), {10, 10}, true);
        Editor().AddComponentAt(panel.ID(), &TVEComponentText::StaticClassInfo(), {10, 100}, true);
        AddComponent<TVEComponentButton>(QStringLiteral("Button1"), 400, 10);
    }

    // The user opens the list and picks the entry with the keyboard.
    void Pick(const QString& text)
    {
        PickEntry(Chooser(), text);
    }

    // Types the name into the grid's Name row of the selected component, then Enter.
    void Rename(const QString& name)
    {
        TPropertiesView& view = *PE().PropertiesView();
        TCustomPropertyItem* row = view.FindItemByTag(QStringLiteral("Name"));
        ASSERT_NE(row, nullptr);
        view.SetSelectedItem(row);
        QWidget* editor = view.OpenEditor(*row);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(TypeIntoCell(editor, name));
    }

    // A command that replaces the page, the question about saving it answered No.
    void Unsaved(const std::function<void()>& command)
    {
        BoxRecorder().Answer({QMessageBox::No});
        command();
        QApplication::processEvents();
        BoxRecorder().Answer({});
        QStringList others = BoxRecorder().Texts();
        others.removeAll(QStringLiteral("Do you want to save the currently opened file ?"));
        EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
        BoxRecorder().Clear();
    }

    void Run(const QString& step)
    {
        const QString command = step.section(QLatin1Char(' '), 0, 0);
        const QString argument = step.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("pick"))
            Pick(argument);
        else if (command == QLatin1String("rename"))
            Rename(argument);
        else if (command == QLatin1String("cut"))
            Trigger("EditCut");
        else if (command == QLatin1String("copy"))
            Trigger("EditCopy");
        else if (command == QLatin1String("paste"))
            Trigger("EditPaste");
        else if (command == QLatin1String("undo"))
            Trigger("EditUndo");
        else if (command == QLatin1String("redo"))
            Trigger("EditRedo");
        else if (command == QLatin1String("delete"))
            Trigger("EditDelete");
        else if (command == QLatin1String("save"))
            SaveAs(Path(QStringLiteral("projects/roads.vlp")));
        else if (command == QLatin1String("open"))
            Unsaved([this] { Open(Path(QStringLiteral("projects/roads.vlp"))); });
        else if (command == QLatin1String("new"))
            Unsaved([this] { Trigger("FileNew"); });
        else if (command == QLatin1String("close"))
            Unsaved([this] { Trigger("FileClose"); });
        else
            FAIL() << "unknown step " << step.toStdString();
    }

    // The entries, the multiple-selection entry left out, as "name id", in their order.
    QStringList Entries() const
    {
        QStringList entries;
        for (const auto& entry : Chooser().Entries().Entries())
            if (!entry.ID.isEmpty())
                entries << entry.Name + QLatin1Char(' ') + entry.ID;
        return entries;
    }

    // The page's entry and one per live component, sorted as the chooser sorts.
    QStringList LiveComponents()
    {
        std::vector<TComponentChooserModel::TEntry> live{{TComponentChooser::PageID, QStringLiteral("WebPage")}};
        TVEComponentList all(false);
        Page().GetChildren(all, true);
        for (const TVEComponent* component : all)
            live.push_back({component->ID(), component->Name()});
        std::sort(live.begin(), live.end(), &TComponentChooserModel::Less);
        QStringList entries;
        for (const auto& entry : live)
            entries << entry.Name + QLatin1Char(' ') + entry.ID;
        return entries;
    }

    QStringList SelectedIDs()
    {
        QStringList ids;
        for (int i = 0; i < Editor().Selection().GetCount(); ++i)
            ids << Editor().Selection().GetComponent(i).ID();
        return ids;
    }

    // Every entry in turn, picked by the user, selects its component alone (the page's none).
    void ExpectEachPickSelects()
    {
        for (const auto& entry : Chooser().Entries().Entries()) {
            if (entry.ID.isEmpty())
                continue;
            SCOPED_TRACE(entry.Name.toStdString());
            Pick(entry.Name);
            EXPECT_EQ(SelectedIDs(), entry.ID == TComponentChooser::PageID ? QStringList() : QStringList{entry.ID});
            EXPECT_EQ(Chooser().SelectedID(), entry.ID);
            EXPECT_TRUE(BoxRecorder().Texts().isEmpty()) << BoxRecorder().Texts().join(QLatin1Char('\n')).toStdString();
            BoxRecorder().Clear();
        }
    }
};

// Each road is a row of commands as the user gives them, from a page holding a panel with an Image
// and a Text inside, and a Button.
TEST_F(ChooserRoadsTest, AfterEveryCommandTheEntriesAreTheLiveComponentsAndEachPickSelectsIt)
{
    const struct
    {
        const char* Name;
        QStringList Steps;
    } roads[] = {
        {"a panel cut, pasted twice, the paste undone and redone",
         {"pick Panel1", "cut", "paste", "paste", "undo", "redo"}},
        {"the whole history undone and redone again",
         {"pick Panel1", "cut", "paste", "paste", "undo", "redo", "undo", "undo", "undo", "undo", "redo", "redo",
          "redo", "redo"}},
        {"after the road, renames and deletes",
         {"pick Panel1", "cut", "paste", "paste", "undo", "redo", "rename Box", "pick Image1", "rename Photo",
          "pick Box", "delete", "undo", "redo", "pick Panel1", "delete", "undo"}},
        {"a panel copied into itself, undone, redone and deleted",
         {"pick Panel1", "copy", "paste", "undo", "redo", "pick Panel1", "delete", "undo", "redo", "undo"}},
        {"a panel copied to the page twice, deleted, undone",
         {"pick Panel1", "copy", "pick WebPage", "paste", "pick WebPage", "paste", "delete", "undo", "undo", "redo"}},
        {"after the road, saved and opened again",
         {"pick Panel1", "cut", "paste", "paste", "undo", "redo", "save", "paste", "open", "pick Panel1", "cut",
          "undo"}},
        {"a new page and a closed one, pasted into",
         {"pick Panel1", "copy", "new", "paste", "paste", "undo", "redo", "close", "paste", "undo"}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Name);
        Unsaved([this] { Trigger("FileNew"); });
        BoxRecorder().Clear();
        BuildPage();
        EXPECT_EQ(Entries(), LiveComponents());
        for (const QString& step : road.Steps) {
            SCOPED_TRACE(step.toStdString());
            Run(step);
            EXPECT_TRUE(BoxRecorder().Texts().isEmpty()) << BoxRecorder().Texts().join(QLatin1Char('\n')).toStdString();
            BoxRecorder().Clear();
            EXPECT_EQ(Entries(), LiveComponents());
        }
        ExpectEachPickSelects();
        Editor().SetModified(false);
    }
}

// A paste puts in the entries of what it pasted; the entries of the page's other components stay
// as they were, not made all over again.
TEST_F(ChooserRoadsTest, APasteAddsTheEntriesOfWhatItPastedAndLeavesTheOthers)
{
    BuildPage();
    Pick(QStringLiteral("Button1"));
    Trigger("EditCopy");
    Pick(QStringLiteral("WebPage"));
    int resets = 0;
    int inserted = 0;
    QAbstractItemModel* entries = Chooser().model();
    QObject::connect(entries, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(entries, &QAbstractItemModel::rowsInserted,
                     [&inserted](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    Trigger("EditPaste");
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(Entries(), LiveComponents());
    EXPECT_EQ(Chooser().SelectedID(), Editor().Selection().GetComponent(0).ID());
}

} // namespace
