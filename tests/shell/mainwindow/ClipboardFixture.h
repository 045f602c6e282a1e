/*
 * Builds on ProjectFixture: before each clipboard test it starts a project, waits for the main
 * window to become active and focuses the visual editor. It then gives the tests ways to read the
 * system clipboard, the editor's undo and redo stacks and the page's component tree. The clipboard
 * helpers all use the format from m_Main->ClipboardFormat(), so they see only the program's
 * component data and never plain text. Tree, CountComponents and ExpectUniqueIDs walk the tree
 * depth first. Tree and References together give a text snapshot that tests compare before and
 * after an operation to prove the page did not change.
 */
#pragma once

// The program's main window with its project and clipboard commands, shown and active, and what the
// clipboard tests read: the clipboard's bytes, the undo history, the page's tree with its identities
// and action references.

#include "CoreComponentsPanel.h"
#include "ProjectFixture.h"
#include "f_MainClipboard.h"

#include <QClipboard>
#include <QMimeData>
#include <QSet>

class ClipboardFixture : public ProjectFixture
{
protected:
    // The window must be active and the editor focused so that key clicks reach the editor's
    // shortcuts; the ASSERT stops the test if activation never happens.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        TForm_Main& main = StartProject();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        Editor().setFocus();
    }

    TVEComponentWebPage& Page() { return ThePage(); }

    // Focus is set again before every click because an earlier step may have moved it to another
    // widget.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        Editor().setFocus();
        QTest::keyClick(&Editor(), key, modifiers);
    }

    // Gives an empty array when the clipboard has no MIME data or lacks the program's format.
    QByteArray ClipboardBytes() const
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(m_Main->ClipboardFormat()) : QByteArray();
    }
    bool HasComponents() const
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(m_Main->ClipboardFormat());
    }
    // QClipboard takes ownership of the new QMimeData. The bytes go in unchecked, so tests can
    // place malformed data under the program's format.
    void PutOnClipboard(const QByteArray& bytes) const
    {
        auto* data = new QMimeData;
        data->setData(m_Main->ClipboardFormat(), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Tests compare these counts to check that an operation added exactly one step, or none.
    int UndoCount() { return Editor().UndoRedo().UndoStack().Count(); }
    int RedoCount() { return Editor().UndoRedo().RedoStack().Count(); }

    // One line per component, depth first: class, ID, name, parent, bounds and action references.
    static QStringList Tree(const TVEComponent& root)
    {
        QStringList lines;
        // Only TCoreComponentBase components can report action references; for any other root the
        // refs field stays empty.
        const auto* page = dynamic_cast<const TCoreComponentBase*>(&root);
        // Every field is part of the line, so a change of identity, parent, geometry or actions
        // makes two snapshots differ; a root without a parent shows an empty parent ID.
        lines << QStringLiteral("%1 %2 %3 in %4 at %5,%6 %7x%8 refs %9")
                     .arg(root.ClassName(), root.ID(), root.Name(), root.Parent() ? root.Parent()->ID() : QString())
                     .arg(root.Left())
                     .arg(root.Top())
                     .arg(root.Width())
                     .arg(root.Height())
                     .arg(page ? References(*page).join(QLatin1Char(',')) : QString());
        for (const TVEComponent* child : root.Children())
            lines << Tree(*child);
        return lines;
    }
    // Counts the root and every descendant: a page holding one panel with one button gives 3.
    static int CountComponents(const TVEComponent& root)
    {
        int count = 1;
        for (const TVEComponent* child : root.Children())
            count += CountComponents(*child);
        return count;
    }
    // Fails on any ID seen twice, or any name repeated case-insensitively anywhere on the page;
    // Button1 and button1 count as the same name.
    void ExpectUniqueIDs()
    {
        QSet<QString> ids;
        QSet<QString> names;
        // A std::function is used so the lambda can call itself for each child.
        const std::function<void(const TVEComponent&)> walk = [&](const TVEComponent& component) {
            EXPECT_FALSE(ids.contains(component.ID())) << component.ID().toStdString();
            EXPECT_FALSE(names.contains(component.Name().toCaseFolded())) << component.Name().toStdString();
            ids.insert(component.ID());
            names.insert(component.Name().toCaseFolded());
            for (const TVEComponent* child : component.Children())
                walk(*child);
        };
        walk(Page());
    }
    // The action IDs the component's subtree refers to, in reference order.
    static QStringList References(const TCoreComponentBase& component)
    {
        TVLActionIDList refs(false);
        // A repeated reference is listed once per use; the action tests expect three entries for
        // two distinct actions.
        component.CollectActionIDs(refs);
        QStringList ids;
        for (int i = 0; i < refs.Count(); ++i)
            ids << refs.GetItem(i)->ActionID();
        return ids;
    }
};
