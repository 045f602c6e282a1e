#pragma once

// Answers the modal windows (message boxes, dialogs) that a call opens, from inside their own
// event loops.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Handles the modal windows (message boxes, the entry dialog) that a click opens, from inside
// their own event loops. Each step gets the next modal window that opens after it was scheduled;
// a step that must answer a nested window schedules that one before the click that opens it.
class TModalDriver
{
public:
    using TStep = std::function<void(QWidget*)>;

    ~TModalDriver()
    {
        for (auto& timer : m_Timers)
            timer->stop();
    }

    void OnNext(TStep step)
    {
        auto timer = std::make_unique<QTimer>();
        QTimer* raw = timer.get();
        // Guarded: a window made after this one is gone may take its address.
        const QPointer<QWidget> before = QApplication::activeModalWidget();
        QObject::connect(raw, &QTimer::timeout, [this, raw, before, step] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == before || !modal->isVisible())
                return;
            raw->stop();
            ++m_Handled;
            step(modal);
        });
        raw->start(5);
        m_Timers.push_back(std::move(timer));
    }

    int Handled() const { return m_Handled; }

private:
    std::vector<std::unique_ptr<QTimer>> m_Timers;
    int m_Handled = 0;
};

struct TSeenBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Records a message box and answers it with the button.
inline TModalDriver::TStep Answer(TSeenBox& seen, QMessageBox::StandardButton button)
{
    return [&seen, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << modal->metaObject()->className();
            modal->close();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->standardButtons()};
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else {
            ADD_FAILURE() << "the message box has no such button";
            box->done(0);
        }
    };
}
