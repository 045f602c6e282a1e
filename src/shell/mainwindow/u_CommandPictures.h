#pragma once

// The drawn pictures of the tool-bar commands, kept in the program's resources.

#include <QIcon>

// The picture "Name.svg" of the commands' resources, drawn for 16 x 16 pixels.
QIcon CommandPicture(const char* name);
// The desktop theme's picture of that name when the theme has one, else CommandPicture(Name).
QIcon ThemedCommandPicture(const char* themeName, const char* name);
