#pragma once

// The component chooser as a user works it: the list opened, an entry picked with the keyboard.

#include "c_ComponentChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

// Opens Chooser's list and picks the entry that reads Text with the keyboard.
inline void PickEntry(TComponentChooser& chooser, const QString& text)
{
    chooser.showPopup();
    const int row = int(chooser.Texts().indexOf(text));
    ASSERT_GE(row, 0) << text.toStdString();
    QAbstractItemView* view = chooser.view();
    view->setCurrentIndex(chooser.model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
}
