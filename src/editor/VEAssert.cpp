// The system's own exceptions: the failed consistency check and the message it shows the user.

#include "VEAssert.h"

namespace {

// The text a user sees names the unit and line only, never the folder the program was built in.
std::string BaseName(const char* file)
{
    const std::string path(file ? file : "");
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

EVEAssertion::EVEAssertion(const std::string& message, const char* file, int line)
    : EVEError(message + " (" + BaseName(file) + ", line " + std::to_string(line) + ")"),
      m_Message(message), m_File(file), m_Line(line)
{
}

void VEAssertFailed(const std::string& message, const char* file, int line)
{
    throw EVEAssertion(message, file, line);
}
