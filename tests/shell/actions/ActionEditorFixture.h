#pragma once

// The action editor on the program's own main window and page: components of the real kinds,
// actions in the page's library, modal windows answered through the modal driver.

#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "ModalDriver.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ColoredVirtualDrawTree.h"
#include "c_LabelPopup.h"
#include "f_ActionEditor.h"
#include "f_Main.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ActionEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        TVelmoraStartup startup;
        // The desktop is not asked for its browser: the test runs no helper programs.
        startup.DefaultBrowserPath = [] { return QString(); };
        startup.Places = {m_Dir.path(), m_Dir.path(), m_Dir.path()};
        startup.ConfigFileName = m_Dir.filePath(QStringLiteral("config.ini"));
        startup.ExecutableFolder = m_Dir.path();
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
    }

    void TearDown() override
    {
        m_Dialog.reset();
        m_Program.reset();
    }

    TVisualEditorDev& Editor() { return m_Program->Form_Main().VisualEditor(); }
    TVEComponentWebPage& Page() { return dynamic_cast<TVEComponentWebPage&>(*Editor().Container()); }
    TVLActionLibrary& Library() { return Page().ActionLibrary(); }

    template <typename T>
    T& Add(int left = 10, int top = 10)
    {
        const QString id = Editor().AddComponentAt(QStringLiteral("0"), &T::StaticClassInfo(), {left, top}, false);
        return dynamic_cast<T&>(Editor().GetComponentByID(id));
    }

    // A fresh dialog on the main window, prepared for the component's event.
    TForm_ActionEditor& Open(TCoreComponentBase& component, const QString& eventName)
    {
        m_Dialog.reset();
        m_Dialog = std::make_unique<TForm_ActionEditor>(&m_Program->Form_Main());
        m_Dialog->EditActions(&component, eventName, &Editor());
        return *m_Dialog;
    }

    // Shows the dialog (not modally), so that its rows have their geometry.
    void Show(TForm_ActionEditor& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // The kind node under the top-level node of that caption, filled on demand.
    QTreeWidgetItem* Kind(TForm_ActionEditor& dialog, const QString& top, const QString& kind)
    {
        QTreeWidget* tree = dialog.ComponentsTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = tree->topLevelItem(i);
            if (node->text(0) != top)
                continue;
            dialog.FillKinds(node);
            for (int k = 0; k < node->childCount(); ++k)
                if (node->child(k)->text(0) == kind)
                    return node->child(k);
        }
        ADD_FAILURE() << "no kind " << kind.toStdString() << " under " << top.toStdString();
        return nullptr;
    }

    // Selects exactly these kind nodes, in this order.
    void SelectKinds(TForm_ActionEditor& dialog, const std::vector<QTreeWidgetItem*>& kinds)
    {
        dialog.ComponentsTree()->clearSelection();
        for (QTreeWidgetItem* kind : kinds)
            kind->setSelected(true);
    }

    // Selects exactly these rows of the actions list, the last one current.
    static void SelectRows(TForm_ActionEditor& dialog, const std::vector<int>& rows)
    {
        QTreeWidget* tree = dialog.ActionsTree();
        tree->clearSelection();
        for (int row : rows) {
            tree->setCurrentItem(tree->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
            tree->topLevelItem(row)->setSelected(true);
        }
    }

    // Five loaded actions on the event: BackColor, Border, Caption, Font, Position (in this order).
    std::vector<QString> LoadFive(TCoreComponentBase& component, const QString& eventName)
    {
        std::vector<QString> ids;
        TVLActionIDContainer* event = component.GetActionsFromEventStr(eventName, QString());
        const TVLActionClass kinds[] = {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                        &TVLActionCaption::StaticClassInfo(), &TVLActionFont::StaticClassInfo(),
                                        &TVLActionPosition::StaticClassInfo()};
        for (TVLActionClass kind : kinds) {
            TVLAction* action = Library().AddAction(kind, component.Name());
            event->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), event->ActionList().Count());
            ids.push_back(action->ID());
        }
        return ids;
    }

    static QStringList Refs(const TVLActionIDContainer& refs)
    {
        QStringList ids;
        for (int i = 0; i < refs.ActionList().Count(); ++i)
            ids << refs.ActionList().GetItem(i)->ActionID();
        return ids;
    }

    static QStringList Rows(const TForm_ActionEditor& dialog)
    {
        QStringList ids;
        for (int i = 0; i < dialog.ActionsTree()->topLevelItemCount(); ++i)
            ids << dialog.RowActionID(i);
        return ids;
    }

    QStringList LibraryIDs()
    {
        QStringList ids;
        for (int i = 0; i < Library().Actions().Count(); ++i)
            ids << Library().Actions().GetItem(i)->ID();
        return ids;
    }

    // The kind names of the referenced actions, in order.
    QStringList Kinds(const QStringList& ids)
    {
        QStringList names;
        for (const QString& id : ids) {
            TVLAction* action = Library().FindAction(id);
            names << (action ? action->Name() : QStringLiteral("?"));
        }
        return names;
    }

    static QString Xml(TVLAction& action)
    {
        TVLXMLDocument document;
        TVLXMLElement root = document.CreateRoot(QStringLiteral("R"));
        action.SaveToXML(document, root, fmtAttr, 0);
        return document.SaveToText();
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<TVelmoraProgram> m_Program;
    std::unique_ptr<TForm_ActionEditor> m_Dialog;
};
