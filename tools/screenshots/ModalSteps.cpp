// Steps that drive the program's modal windows from outside, as a user would.

#include "ModalSteps.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <stdexcept>

void Require(bool condition, const QString& what)
{
    if (!condition)
        throw std::runtime_error(what.toStdString());
}

// Runs Open, which shows a modal window and returns once it is closed, and lets Act work on that
// window from inside its event loop. A failure in Act closes the window and is raised here.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    std::exception_ptr failure;
    bool handled = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        timer.stop();
        handled = true;
        try {
            // As a window manager does: the keys go to the window that opened, not to the one below.
            [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(modal, 1000);
            modal->activateWindow();
            [[maybe_unused]] const bool active =
                QTest::qWaitFor([&modal] { return !modal || QApplication::activeWindow() == modal; }, 1000);
            Require(modal != nullptr, QStringLiteral("the window closed at once"));
            act(modal);
        } catch (...) {
            failure = std::current_exception();
        }
        if (modal && modal->isVisible()) {
            if (!failure)
                failure = std::make_exception_ptr(std::runtime_error(
                    std::string("a window stayed open: ") + modal->metaObject()->className()));
            modal->close();
        }
    });
    timer.start(5);
    open();
    timer.stop();
    if (failure)
        std::rethrow_exception(failure);
    Require(handled, QStringLiteral("no window opened"));
}
