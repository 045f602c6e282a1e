#pragma once

// A property row's cell editor typed into as a user does: its line selected, typed over, Enter.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

// The line of a cell editor: the editor itself, an editable list's line, or a line inside it.
inline QLineEdit* CellLineEdit(QWidget* editor)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        edit = combo->lineEdit();
    return edit ? edit : editor->findChild<QLineEdit*>();
}

// Types Text over what the cell editor's line shows, then Enter (given to the list of an editable
// list); false when the editor has no line.
inline bool TypeIntoCell(QWidget* editor, const QString& text)
{
    QLineEdit* edit = CellLineEdit(editor);
    if (!edit)
        return false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    auto* combo = qobject_cast<QComboBox*>(editor);
    QTest::keyClick(combo ? static_cast<QWidget*>(combo) : edit, Qt::Key_Return);
    // The line's Enter commits from the event loop.
    QApplication::processEvents();
    return true;
}
