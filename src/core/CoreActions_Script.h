#pragma once

// Helpers shared by the sources of the action kinds (CoreActions_Kinds.cpp and
// CoreActions_PositionText.cpp); nothing else uses them.

#include <QString>

class TVEPersistent;
class TVLAction;

namespace ActionScript {

// A script string slot: the text can neither end the string nor the page's script element.
QString Esc(const QString& text);

// Fills a template in one pass, so a value holding "%1" is never filled again.
template <typename... Args>
QString Fill(const char* pattern, const Args&... args)
{
    return QString::fromUtf8(pattern).arg(args...);
}

// A 32-bit integer, with blanks around it and a sign allowed.
bool TryTextToInt(const QString& text, int& value);

// Copies the parameters declared by the source's own class when it is exactly the target's kind.
void AssignParameters(TVLAction& target, const TVEPersistent& source);

} // namespace ActionScript
