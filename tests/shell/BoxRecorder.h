#pragma once

// Answers the message boxes a test's steps open, without a test framework (the browser tests'
// page writers use it too).

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it lives (the next of the given answers, else OK,
// else its first button) and keeps the texts in order.
class TBoxRecorder
{
public:
    TBoxRecorder()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_Last)
                return;
            m_Last = box;
            m_Texts << box->text();
            QAbstractButton* button = box->button(m_Answers.isEmpty() ? QMessageBox::Ok : m_Answers.takeFirst());
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constFirst();
            if (button)
                button->click();
            else
                box->done(0);
        });
        m_Timer.start(5);
    }

    const QStringList& Texts() const { return m_Texts; }
    void Clear() { m_Texts.clear(); }
    void Answer(QList<QMessageBox::StandardButton> answers) { m_Answers = std::move(answers); }

private:
    QTimer m_Timer;
    QPointer<QMessageBox> m_Last;
    QStringList m_Texts;
    QList<QMessageBox::StandardButton> m_Answers;
};
