#pragma once

// Helpers shared by the pixel engine tests: readable rectangles and pixel maps.

#include "VEBitmapBase.h"
#include "VEMath.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// The bitmap as one string per row, each pixel shown by its letter in Legend ('?' for other colours).
inline std::vector<std::string> PixelMap(const TVEBitmapBase& bmp, const std::map<TArgb, char>& legend)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bmp.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bmp.Width(); ++x) {
            const auto it = legend.find(*bmp.GetPixelAddress(x, y));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}
