#pragma once

// Name helpers shared by the library's sources (CoreLibrary.cpp and CoreLibrary_Files.cpp);
// nothing else uses them.

#include <QString>

#include <string>

namespace LibraryNames {

// A text for the message of an exception.
std::string Text(const QString& s);

// Splits a file name at its last dot; the extension keeps the dot, and is empty without one.
void SplitFileName(const QString& name, QString& base, QString& ext);

// Base + the decimal number + Ext, Base shortened so that the result stays an allowed name.
QString NumberedName(const QString& base, int number, const QString& ext);

// A name as it may appear in a message: controls shown as "?", at most 80 characters.
QString ShownName(const QString& name);

} // namespace LibraryNames
