#pragma once

// Whether a window stands where the user can follow it beside the main window: whole on the main
// window's screen, and clear of the main window's menu bar and tool bars.

#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

inline void ExpectClearOfCommands(const QWidget& window, const QWidget& main)
{
    const QRect frame = window.frameGeometry();
    ASSERT_NE(main.screen(), nullptr);
    EXPECT_TRUE(main.screen()->availableGeometry().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    int bars = 0;
    for (const QWidget* bar : main.findChildren<QWidget*>()) {
        if (!(qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)) || !bar->isVisible()
            || bar->window() != &main)
            continue;
        ++bars;
        const QRect place(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        EXPECT_FALSE(frame.intersects(place))
            << "covers " << bar->metaObject()->className() << " " << bar->objectName().toStdString() << " at "
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    }
    EXPECT_GE(bars, 2) << "the main window shows its menu bar and tool bars";
}
