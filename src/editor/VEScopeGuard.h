#pragma once

// A scope guard: runs a callable when the scope ends, also when an exception leaves it.

#include <exception>
#include <utility>

// Runs a callable when the scope ends, also when it is left by an exception; used to close
// update brackets and undo groups. Dismiss() cancels it.
template <typename F>
class TVEScopeGuard
{
public:
    explicit TVEScopeGuard(F f) : m_Fn(std::move(f)) {}
    TVEScopeGuard(const TVEScopeGuard&) = delete;
    TVEScopeGuard& operator=(const TVEScopeGuard&) = delete;
    ~TVEScopeGuard() noexcept(false)
    {
        if (m_Active) {
            m_Active = false;
            // Never throw while an exception is already unwinding the stack.
            if (std::uncaught_exceptions() > m_Uncaught) {
                try { m_Fn(); } catch (...) {}
            } else {
                m_Fn();
            }
        }
    }
    void Dismiss() { m_Active = false; }

private:
    F m_Fn;
    bool m_Active = true;
    int m_Uncaught = std::uncaught_exceptions();
};

template <typename F>
TVEScopeGuard<F> MakeScopeGuard(F f) { return TVEScopeGuard<F>(std::move(f)); }
