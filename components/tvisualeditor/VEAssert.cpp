/*
 * Turns a failed check into a thrown EVEAssertion whose text ends with the file and line, keeping
 * each part separately.
 */
#include "VEAssert.h"

EVEAssertion::EVEAssertion(const std::string& message, const char* file, int line)
    : EVEError(message + " (" + file + ", line " + std::to_string(line) + ")"),
      m_Message(message), m_File(file), m_Line(line)
{
}

void VEAssertFailed(const std::string& message, const char* file, int line)
{
    throw EVEAssertion(message, file, line);
}
