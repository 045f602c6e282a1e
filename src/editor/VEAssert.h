#pragma once

// The system's own exceptions and the consistency check that raises them.

#include <stdexcept>
#include <string>

// Base of every exception the system raises itself; carries the message shown to the user.
class EVEError : public std::runtime_error
{
public:
    explicit EVEError(const std::string& message) : std::runtime_error(message) {}
};

// A failed internal consistency check: the message plus the source file and line that raised it.
class EVEAssertion : public EVEError
{
public:
    EVEAssertion(const std::string& message, const char* file, int line);

    const std::string& Message() const { return m_Message; }
    const std::string& File() const { return m_File; }
    int Line() const { return m_Line; }

private:
    std::string m_Message;
    std::string m_File;
    int m_Line;
};

// Raises EVEAssertion; unlike assert() it stays in optimised builds.
[[noreturn]] void VEAssertFailed(const std::string& message, const char* file, int line);

#define VE_ASSERT(condition, message)                                        \
    do {                                                                     \
        if (!(condition)) ::VEAssertFailed((message), __FILE__, __LINE__);   \
    } while (false)

#define VE_FAIL(message) ::VEAssertFailed((message), __FILE__, __LINE__)
