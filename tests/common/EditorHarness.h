#pragma once

// Test harness for the editor control, shared by the library's tests and the shell's: an editor
// shown on the offscreen platform with an exact client size and the keyboard focus, a driver that
// presses, drags, releases and types at document coordinates through Qt's own event delivery, and
// pixel reads of the rendered back buffer. Header-only; the test program links tvisualeditor.

#include "VisualEditor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

// Resizes a surface so that its viewport (the client) is exactly W x H with the bars it shows now.
inline void SetClientSize(QAbstractScrollArea& area, int width, int height)
{
    for (int i = 0; i < 3 && area.viewport()->size() != QSize(width, height); ++i)
        area.resize(area.size() + QSize(width, height) - area.viewport()->size());
}

// Shows a surface on the (offscreen) platform with a client of W x H, waits until it is exposed and
// makes its window the active one, so that it can take and lose the keyboard focus.
template <typename TSurface>
void ShowWithClientSize(TSurface& surface, int width, int height)
{
    surface.SetBorderStyle(bsNone);
    surface.resize(width, height);
    surface.show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&surface);
    surface.activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&surface, 1000);
    SetClientSize(surface, width, height);
}

// An editor control shown offscreen with a client of W x H, a plain root and no grid unless asked.
template <typename TEditor = TVisualEditorDev>
std::unique_ptr<TEditor> MakeOffscreenEditor(int width = 400, int height = 300, bool grid = false)
{
    auto editor = std::make_unique<TEditor>();
    editor->Grid().SetVisible(grid);
    editor->EnsureContainer();
    ShowWithClientSize(*editor, width, height);
    return editor;
}

// Letters for pixel rows: the overlay colours of the editor, to be extended by a test's own.
inline std::map<TArgb, char> OverlayLegend()
{
    return {{TVEVisualHelpers::Black, 'k'}, {TVEVisualHelpers::White, 'w'}, {TVEVisualHelpers::GuideColor, 'b'}};
}

// Drives one editor control like a user: mouse and keys at document coordinates (converted through
// the current view), focus changes, and reads of what the editor rendered. Mouse events are
// delivered to the viewport as the platform would deliver them (spontaneous, with the buttons held
// and the modifiers), keys through QTest.
class TEditorDriver
{
public:
    explicit TEditorDriver(TVisualEditorDev& editor) : m_Editor(editor) {}

    TVisualEditorDev& Editor() const { return m_Editor; }

    QPoint ClientOf(const TPoint& doc) const
    {
        const TPoint c = m_Editor.DocumentToClient(doc);
        return {c.X, c.Y};
    }

    // ---- mouse

    void Press(const TPoint& doc, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        m_Buttons |= button;
        Send(QEvent::MouseButtonPress, doc, button, modifiers);
    }

    // A move with the buttons held now (none: the pointer hovers).
    void Move(const TPoint& doc, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseMove, doc, Qt::NoButton, modifiers);
    }

    void Release(const TPoint& doc, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        m_Buttons &= ~Qt::MouseButtons(button);
        Send(QEvent::MouseButtonRelease, doc, button, modifiers);
    }

    void Click(const TPoint& doc, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        Press(doc, button, modifiers);
        Release(doc, button, modifiers);
    }

    // What the platform sends for a double click: press, release, double-click press, release.
    void DoubleClick(const TPoint& doc, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        Click(doc, button, modifiers);
        m_Buttons |= button;
        Send(QEvent::MouseButtonDblClick, doc, button, modifiers);
        Release(doc, button, modifiers);
    }

    // Press at From, Steps moves spread evenly up to To, release at To; the same modifiers throughout.
    void Drag(const TPoint& from, const TPoint& to, Qt::KeyboardModifiers modifiers = {}, int steps = 1,
              Qt::MouseButton button = Qt::LeftButton)
    {
        Press(from, button, modifiers);
        for (int i = 1; i <= steps; ++i) {
            Move({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps}, modifiers);
        }
        Release(to, button, modifiers);
    }

    // ---- keyboard

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&m_Editor, key, modifiers); }

    // ---- focus

    // Makes the editor's window active and gives the editor the keyboard focus; true when it has it.
    bool Focus()
    {
        m_Editor.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&m_Editor, 1000);
        m_Editor.setFocus(Qt::OtherFocusReason);
        return m_Editor.hasFocus();
    }

    // The focus goes elsewhere in the application (a real loss of focus); true when it was lost.
    bool LoseFocus()
    {
        if (!m_Editor.hasFocus())
            return false;
        m_Editor.clearFocus();
        return !m_Editor.hasFocus();
    }

    // A popup menu opens over the editor and closes again, as a context menu or a menu of the main
    // window does; the editor keeps the focus meanwhile.
    void OpenAndClosePopupMenu()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        menu.popup(m_Editor.mapToGlobal(QPoint(5, 5)));
        QTest::qWait(1);
        menu.close();
        QTest::qWait(1);
    }

    Qt::CursorShape Cursor() const { return m_Editor.viewport()->cursor().shape(); }

    // ---- pixels

    // The back buffer as the next paint shows it (rendered first when it is out of date).
    const TVEBitmap& Rendered()
    {
        m_Editor.RenderBuffer();
        return m_Editor.Buffer();
    }

    // The rendered pixel at a document point; 0 outside the client area.
    TArgb Pixel(const TPoint& doc)
    {
        const TVEBitmap& b = Rendered();
        const QPoint c = ClientOf(doc);
        if (c.x() < 0 || c.y() < 0 || c.x() >= b.Width() || c.y() >= b.Height())
            return 0;
        return *b.GetPixelAddress(c.x(), c.y());
    }

    // The rendered pixels of document row Y from X1 up to X2 (excluded), one letter each from the
    // legend: '.' for the back colour, '?' for any other colour, ' ' outside the client area.
    std::string Row(int y, int x1, int x2, const std::map<TArgb, char>& legend = OverlayLegend())
    {
        std::string row;
        for (int x = x1; x < x2; ++x)
            row += Letter({x, y}, legend);
        return row;
    }

    // The same down document column X from Y1 up to Y2 (excluded).
    std::string Column(int x, int y1, int y2, const std::map<TArgb, char>& legend = OverlayLegend())
    {
        std::string column;
        for (int y = y1; y < y2; ++y)
            column += Letter({x, y}, legend);
        return column;
    }

    // An assertion on one rendered pixel that names both colours in hexadecimal when it fails.
    ::testing::AssertionResult PixelIs(const TPoint& doc, TArgb expected)
    {
        const TArgb actual = Pixel(doc);
        if (actual == expected)
            return ::testing::AssertionSuccess();
        char text[96];
        std::snprintf(text, sizeof text, "pixel at (%d, %d) is %08X, expected %08X", doc.X, doc.Y, actual, expected);
        return ::testing::AssertionFailure() << text;
    }

private:
    void Send(QEvent::Type type, const TPoint& doc, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = m_Editor.viewport();
        const QPointF local = ClientOf(doc);
        QMouseEvent event(type, local, target->mapToGlobal(local), button, m_Buttons, modifiers,
                          QPointingDevice::primaryPointingDevice());
        m_Timestamp += 500;  // never close enough for the platform to see a double click
        event.setTimestamp(m_Timestamp);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
    }

    char Letter(const TPoint& doc, const std::map<TArgb, char>& legend)
    {
        const TVEBitmap& b = Rendered();
        const QPoint c = ClientOf(doc);
        if (c.x() < 0 || c.y() < 0 || c.x() >= b.Width() || c.y() >= b.Height())
            return ' ';
        const TArgb pixel = *b.GetPixelAddress(c.x(), c.y());
        const auto it = legend.find(pixel);
        if (it != legend.end())
            return it->second;
        return pixel == m_Editor.BackColor() ? '.' : '?';
    }

    TVisualEditorDev& m_Editor;
    Qt::MouseButtons m_Buttons;
    quint64 m_Timestamp = 0;
};
