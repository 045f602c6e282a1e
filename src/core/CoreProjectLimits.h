#pragma once

// What one open of a project reads at most, shared by the archive's reader (its caps) and by the
// library, which refuses a file that would make a project that no open takes back.

#include "CorePageFile.h"

#include <QtGlobal>

namespace CoreProjectLimits {
// One library file.
inline constexpr qint64 MaxFileBytes = 256ll << 20;
// Everything one open reads: the page, "library.xml" and the library's files.
inline constexpr qint64 MaxReadBytes = 1ll << 30;
// The library's files in all: what an open reads, less room for the page and "library.xml", which
// the open takes up to the page document's cap each. The page can still grow after a file is
// added, so the room is the cap, not the page's size of the moment.
inline constexpr qint64 MaxLibraryBytes = MaxReadBytes - 2 * qint64(CorePageFile::MaxBytes);
static_assert(MaxLibraryBytes >= MaxFileBytes, "the library must hold a file of the largest size");
} // namespace CoreProjectLimits
