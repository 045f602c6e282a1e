// Tool bars that keep their commands in sight: a window's top bars take as many lines as its
// width needs.

#include "u_ToolBarWrap.h"

#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

TToolBarWrap::TToolBarWrap(QMainWindow& window) : QObject(&window), m_Window(window)
{
    setObjectName(QStringLiteral("ToolBarWrap"));
}

TToolBarWrap& TToolBarWrap::Install(QMainWindow& window)
{
    auto* wrap = new TToolBarWrap(window);
    window.installEventFilter(wrap);
    return *wrap;
}

void TToolBarWrap::Wrap()
{
    if (m_Wrapping)
        return;
    m_Wrapping = true;
    QList<QToolBar*> bars;
    for (QToolBar* bar : m_Window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isHidden() && !bar->isFloating() && m_Window.toolBarArea(bar) == Qt::TopToolBarArea)
            bars << bar;
    // In the order they stand now, line by line (before the first showing: as they were added).
    std::stable_sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const int room = m_Window.contentsRect().width();
    int x = 0;
    for (QToolBar* bar : bars) {
        const int width = bar->sizeHint().width();
        const bool newLine = x > 0 && x + width > room;
        if (newLine != m_Window.toolBarBreak(bar)) {
            if (newLine)
                m_Window.insertToolBarBreak(bar);
            else
                m_Window.removeToolBarBreak(bar);
        }
        x = newLine ? width : x + width;
    }
    m_Wrapping = false;
}

bool TToolBarWrap::eventFilter(QObject* watched, QEvent* event)
{
    // At the first showing (after a stored layout was restored) and at every new width; a bar the
    // user moves to a line of its own stays there until then.
    if (watched == &m_Window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Wrap();
    return QObject::eventFilter(watched, event);
}
