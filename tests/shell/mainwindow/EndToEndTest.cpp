// Tests of the end-to-end scenario at every step: undo steps, unique identities, pasted actions, export.

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreWebPage.h"
#include "EndToEndScenario.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_Main.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The editor's container is taken as the page; a dynamic_cast to a reference throws std::bad_cast
// rather than giving null if the container is of another kind, so a step that left something else
// in the editor fails loudly here.
TVEComponentWebPage& PageOf(TForm_Main& window)
{
    return dynamic_cast<TVEComponentWebPage&>(*window.VisualEditor().Container());
}

// One line per component below the page: class, ID, name and the kinds of the actions it refers to.
QStringList Tree(TVEComponentWebPage& page)
{
    QStringList lines;
    // Held in a std::function so the lambda can call itself through the captured reference; the
    // walk is depth first, so each parent's line comes right before its descendants' lines, and
    // two pages with the same structure give lists of the same order. The page itself gets no
    // line.
    const std::function<void(const TVEComponent&)> walk = [&](const TVEComponent& component) {
        for (const TVEComponent* child : component.Children()) {
            TVLActionIDList refs(false);
            // Only components deriving from TCoreComponentBase report action references; any other
            // child gets an empty bracket.
            if (const auto* core = dynamic_cast<const TCoreComponentBase*>(child))
                core->CollectActionIDs(refs);
            QStringList kinds;
            for (int i = 0; i < refs.Count(); ++i) {
                const TVLAction* action = page.ActionLibrary().FindAction(refs.GetItem(i)->ActionID());
                // Each reference becomes the action's name and target, such as "Caption>NameEdit";
                // an ID the page's own library does not hold reads "missing", so a reference that
                // did not travel with its action changes the line.
                kinds << (action ? action->Name() + QLatin1Char('>') + action->DstCmp() : QStringLiteral("missing"));
            }
            // The fields are joined by single spaces, and the test later splits on spaces and
            // reads field 3 as the bracket, which lines up only while class, ID and name hold no
            // space.
            lines << QStringLiteral("%1 %2 %3 [%4]").arg(child->ClassName(), child->ID(), child->Name(), kinds.join(u','));
            walk(*child);
        }
    };
    walk(page);
    return lines;
}

// Walks the page and every component below it, failing once for each repeat; names are compared
// case-folded, so "Button1" and "button1" count as the same name.
void ExpectUniqueIdentities(TVEComponentWebPage& page, const QString& where)
{
    QSet<QString> ids;
    QSet<QString> names;
    const std::function<void(const TVEComponent&)> walk = [&](const TVEComponent& component) {
        // Checked before the insert below, so the first holder of an ID or name passes and only
        // later ones fail.
        EXPECT_FALSE(ids.contains(component.ID())) << where.toStdString() << ": ID " << component.ID().toStdString();
        EXPECT_FALSE(names.contains(component.Name().toCaseFolded()))
            << where.toStdString() << ": name " << component.Name().toStdString();
        ids.insert(component.ID());
        names.insert(component.Name().toCaseFolded());
        for (const TVEComponent* child : component.Children())
            walk(*child);
    };
    walk(page);
}

// The IDs in library order, so comparing two of these lists also checks that the order is
// unchanged.
QStringList ActionIDs(TVEComponentWebPage& page)
{
    QStringList ids;
    for (int i = 0; i < page.ActionLibrary().Actions().Count(); ++i)
        ids << page.ActionLibrary().Actions().GetItem(i)->ID();
    return ids;
}

// The undo steps each step adds to its window: one per user edit of the page, none for the action
// editor (it records none), the library and the file commands.
const std::map<QString, int> UndoSteps = {
    {"drop a Button", 1},
    {"drop an Edit", 1},
    {"drop a ComboBox", 1},
    {"drop a Form", 1},
    {"drop a Text", 1},
    {"name the button", 1},
    {"caption the button", 1},
    {"colour the button", 1},
    {"name the edit", 1},
    {"put the edit in the form", 1},
    {"name the combo box", 1},
    {"give the combo box its values", 1},
    {"the button's click actions", 0},
    {"the combo box's value Red", 0},
    {"the combo box's value Green", 0},
    {"add a picture to the library", 0},
    {"drop the picture", 1},
    {"write the text", 1},
    {"select all", 1},
    {"Ctrl+C", 0},
    {"Ctrl+V", 1},
    {"File > Save as", 0},
    {"File > Export HTML", 0},
};

} // namespace

TEST(EndToEnd, APageBuiltInTheProgramTravelsThroughTheClipboardAProjectAndTheExport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir has already created the folder the scenario requires, and removes it with
    // everything below when the test ends.
    TEndToEndScenario scenario(dir.path());
    QStringList seen;
    QStringList firstTree;
    QStringList firstActions;
    QStringList secondTree;
    // Runs after each step of Run; SCOPED_TRACE tags every failure inside with the step's name.
    scenario.OnStep = [&](const TEndToEndStep& step) {
        SCOPED_TRACE(step.Name.toStdString());
        seen << step.Name;
        TVEComponentWebPage& page = PageOf(*step.Window);
        ExpectUniqueIdentities(page, step.Name);
        // Steps without an entry, such as "File > Open", get no undo check.
        const auto expected = UndoSteps.find(step.Name);
        if (expected != UndoSteps.end()) {
            EXPECT_EQ(step.UndoAdded, expected->second);
        }
        // The page of the window the copy ran in, kept so the paste can be checked against it and
        // the first page shown unchanged.
        if (step.Name == QLatin1String("Ctrl+C")) {
            firstTree = Tree(page);
            firstActions = ActionIDs(page);
        }
        if (step.Name == QLatin1String("Ctrl+V")) {
            TVEComponentWebPage& first = PageOf(scenario.First());
            EXPECT_EQ(Tree(first), firstTree) << "the copy leaves the first page as it was";
            EXPECT_EQ(ActionIDs(first), firstActions);
            secondTree = Tree(page);
            // An ASSERT here returns from the lambda only, not from the test, but it keeps the
            // loop below from indexing past the end of the shorter list.
            ASSERT_EQ(secondTree.size(), firstTree.size());
            // Every pasted component has a new ID and a name of its own; the references are those
            // of the copied one, kind and target, through actions adopted under new IDs.
            const QStringList adopted = ActionIDs(page);
            // The four actions the scenario makes, now in the second page's library.
            EXPECT_EQ(adopted.size(), 4) << "the message, the caption and the two colours";
            for (const QString& id : adopted)
                EXPECT_FALSE(firstActions.contains(id)) << id.toStdString();
            // Lines are compared by position, which the depth-first order of Tree makes
            // meaningful: same class, new ID, same kinds and targets; the name field is checked by
            // the two string tests below.
            for (qsizetype i = 0; i < firstTree.size(); ++i) {
                const QStringList copied = firstTree[i].split(u' ');
                const QStringList pasted = secondTree[i].split(u' ');
                EXPECT_EQ(pasted[0], copied[0]);
                EXPECT_NE(pasted[1], copied[1]);
                EXPECT_EQ(pasted[3], copied[3]) << "the actions keep their kinds and targets";
            }
            // The caption action still aims at "NameEdit", while the spaces around " NameEdit "
            // pin the second test to the name field, so no pasted component may carry that name.
            EXPECT_TRUE(secondTree.join(u'\n').contains(QStringLiteral("Caption>NameEdit")));
            EXPECT_FALSE(secondTree.join(u'\n').contains(QStringLiteral(" NameEdit ")))
                << "pasted components take new names";
        }
        // The first window's page after it opens the project the second window saved: the pasted
        // page, and an undo history emptied by the open.
        if (step.Name == QLatin1String("File > Open")) {
            EXPECT_EQ(Tree(page), secondTree) << "the project holds the pasted page";
            EXPECT_FALSE(scenario.First().VisualEditor().CanUndo());
        }
    };
    // The "site" folder does not exist yet; the export is expected to make it and put the picture
    // in its "images" folder.
    const QString exported = dir.filePath(QStringLiteral("site/shop.htm"));
    ASSERT_NO_THROW(scenario.Run(exported));

    QStringList expectedSteps;
    // Both lists are sorted before comparing, so the order in which Run calls the steps does not
    // matter, but each step must be seen exactly once.
    for (const auto& [name, steps] : UndoSteps)
        expectedSteps << name;
    expectedSteps << QStringLiteral("File > Open");
    QStringList sortedSeen = seen;
    sortedSeen.sort();
    expectedSteps.sort();
    EXPECT_EQ(sortedSeen, expectedSteps);
    EXPECT_EQ(scenario.Boxes(),
              QStringList{QStringLiteral("Do you want to save the currently opened file ?")})
        << "only the save question of File > Open";

    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QLatin1String(TEndToEndNames::Message)));
    // "NameEdit" is absent from the exported HTML.
    EXPECT_FALSE(html.contains(QLatin1String(TEndToEndNames::Edit)))
        << "the action aimed at the copied edit's former name is left out";
    // The picture is referred to relative to the page and copied beside it.
    EXPECT_TRUE(html.contains(QStringLiteral("images/shop.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("site/images/shop.png"))));
    EXPECT_TRUE(html.contains(QLatin1String(TEndToEndNames::Text)));
}
