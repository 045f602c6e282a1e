#pragma once

// The whole program with its property editor, on test folders, and the ways a user reaches the
// grid's rows: typing, choosing a line, clicking a tool-bar button.

#include "CoreComponents.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_VLCellEditors.h"
#include "c_VLPropertiesView.h"
#include "c_VLPropertyItemClasses.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "CellTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

inline const QString Root = QStringLiteral("0");

class PropertyEditorFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        TVelmoraStartup startup;
        // The desktop is not asked for its browser: the test runs no helper programs.
        startup.DefaultBrowserPath = [] { return QString(); };
        startup.Places = {m_Dir.filePath(QStringLiteral("tmp")), m_Dir.filePath(QStringLiteral("bin")),
                          m_Dir.filePath(QStringLiteral("cache"))};
        startup.ConfigFileName = ConfigFile();
        startup.ExecutableFolder = m_Dir.filePath(QStringLiteral("bin"));
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        Main().resize(1100, 800);
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
        ASSERT_NE(PE(), nullptr);
    }

    void TearDown() override
    {
        // Nothing modified is left for the close question.
        Editor().SetModified(false);
        m_Program.reset();
    }

    QString ConfigFile() const { return m_Dir.filePath(QStringLiteral("config.ini")); }
    TForm_Main& Main() const { return m_Program->Form_Main(); }
    TVisualEditorDev& Editor() const { return Main().VisualEditor(); }
    TForm_PE* PE() const { return m_Program->Form_PE(); }
    TPropertiesView& View() const { return *PE()->PropertiesView(); }
    TVEComponentWebPage& Page() const { return dynamic_cast<TVEComponentWebPage&>(*Editor().Container()); }

    QString Add(const char* kind, int x = 20, int y = 20)
    {
        return Editor().AddComponentAt(Root, ComponentClassFromTypeName(QString::fromLatin1(kind)), {x, y}, false);
    }

    void Select(const QStringList& ids)
    {
        auto update = Editor().UpdateGuard();
        Editor().SelectNone(false);
        for (const QString& id : ids)
            Editor().SelectComponent(id, false);
    }

    TCustomPropertyItem* Row(const QString& tag) const { return View().FindItemByTag(tag); }

    QString Get(const QString& id, const QString& tag) const { return Editor().GetCompProperty(id, tag); }

    QWidget* OpenEditor(TCustomPropertyItem& row)
    {
        View().SetSelectedItem(&row);
        QWidget* editor = View().OpenEditor(row);
        EXPECT_NE(editor, nullptr) << row.TagString().toStdString();
        return editor;
    }

    // Types into the row's line editor (text, integer, colour, editable list), then Enter.
    void Type(const QString& tag, const QString& text)
    {
        TCustomPropertyItem* row = Row(tag);
        ASSERT_NE(row, nullptr) << tag.toStdString();
        QWidget* editor = OpenEditor(*row);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(TypeIntoCell(editor, text)) << tag.toStdString();
    }

    // Picks a line of the row's list.
    void Choose(const QString& tag, const QString& line)
    {
        TCustomPropertyItem* row = Row(tag);
        ASSERT_NE(row, nullptr) << tag.toStdString();
        QWidget* editor = OpenEditor(*row);
        ASSERT_NE(editor, nullptr);
        if (auto* library = qobject_cast<TVLComboButtonsCellEditor*>(editor)) {
            library->OpenList();
            QListWidget* list = library->PopupList();
            const QList<QListWidgetItem*> found = list->findItems(line, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << line.toStdString();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
            return;
        }
        auto* combo = qobject_cast<QComboBox*>(editor);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(line);
        ASSERT_GE(index, 0) << line.toStdString();
        // The keyboard steps to the line, each step a choice; the last one counts.
        combo->setFocus();
        combo->setCurrentIndex(index > 0 ? index - 1 : 1);
        QTest::keyClick(combo, index > 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // Clicks a one-click row: a tool-bar button, or the check box.
    void Click(const QString& tag, int button)
    {
        TCustomPropertyItem* row = Row(tag);
        ASSERT_NE(row, nullptr) << tag.toStdString();
        View().scrollToItem(row);
        const QRect cell = View().ValueRect(*row);
        QPoint at = cell.topLeft() + QPoint(8, cell.height() / 2);
        if (auto* bar = dynamic_cast<TToolbarItem*>(row))
            at = bar->ButtonRects(cell)[std::size_t(button)].center();
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
    }

    // Presses a button of the row's cell editor as the user does: an editor-button row's one button,
    // a library row's open (1) or clear (2) button.
    void PressButton(const QString& tag, int button = 1)
    {
        TCustomPropertyItem* row = Row(tag);
        ASSERT_NE(row, nullptr) << tag.toStdString();
        QWidget* editor = OpenEditor(*row);
        ASSERT_NE(editor, nullptr);
        if (auto* library = qobject_cast<TVLLibraryEditor*>(editor)) {
            QTest::mouseClick(library->Button(button), Qt::LeftButton);
            return;
        }
        auto* execute = qobject_cast<TExecuteCellEditor*>(editor);
        ASSERT_NE(execute, nullptr) << tag.toStdString();
        QTest::mouseClick(execute->Button(), Qt::LeftButton);
    }

    // A picture of the library, as the library window adds one.
    QString AddLibraryPicture(const QString& fileName)
    {
        const QString path = m_Dir.filePath(fileName);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(path));
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->LoadFromFile(path, true);
        const QString id = item->ID();
        GlobalLibrary().Add(std::move(item));
        Disp_LibListUpdated().Fire(nullptr);
        return id;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<TVelmoraProgram> m_Program;
};

