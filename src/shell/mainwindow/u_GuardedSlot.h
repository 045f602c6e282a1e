#pragma once

// A slot body that never lets an exception reach the event loop: the message is shown instead.

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <exception>

template <typename F>
void RunGuarded(QWidget* owner, F&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        QMessageBox::critical(owner, QStringLiteral("Error"), QString::fromUtf8(error.what()));
    }
}

template <typename F>
auto GuardedSlot(QWidget* owner, F handler)
{
    return [owner, handler](auto&&...) { RunGuarded(owner, handler); };
}
