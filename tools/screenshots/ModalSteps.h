#pragma once

// Steps that drive the program's modal windows from outside, as a user would, shared by the picture
// tool and the tests that walk the program's roads.

#include <QString>

#include <functional>

class QWidget;

// Raises the failure What unless Condition holds.
void Require(bool condition, const QString& what);

// Runs Open, which shows a modal window and returns once it is closed, and lets Act work on that
// window from inside its event loop. A failure in Act closes the window and is raised here.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act);
