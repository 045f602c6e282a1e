#pragma once

// What one open of a project reads at most, shared by the archive's reader (its caps) and by the
// library, which refuses a file that would make a project that no open takes back.

#include <QtGlobal>

namespace CoreProjectLimits {
// One library file.
inline constexpr qint64 MaxFileBytes = 256ll << 20;
// Everything one open reads: the page, "library.xml" and the library's files.
inline constexpr qint64 MaxReadBytes = 1ll << 30;
} // namespace CoreProjectLimits
