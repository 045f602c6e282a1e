#pragma once

// Tool bars that keep their commands in sight: a window's top bars take as many lines as its
// width needs.

#include <QObject>

class QMainWindow;

// Watches a window and, whenever it is shown or its width changes, lays its shown bars at the top
// out on lines no wider than the window: a bar that would pass the window's edge starts a new
// line, and a line break that is no longer needed goes. The bars keep their order. Owned by the
// window.
class TToolBarWrap : public QObject
{
    Q_OBJECT

public:
    // Starts watching the window.
    static TToolBarWrap& Install(QMainWindow& window);

    // Lays the bars out for the window's width now.
    void Wrap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TToolBarWrap(QMainWindow& window);

    QMainWindow& m_Window;
    bool m_Wrapping = false;
};
