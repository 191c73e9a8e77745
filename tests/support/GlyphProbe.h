#pragma once

// Whether the glyphs of one picture are still there in a later picture of
// the same page.

#include <QImage>
#include <QRect>
#include <map>
#include <vector>

// How many of the glyphs (their rectangles in before) keep most of their
// pixels in after: a glyph's pixels are those of another colour than the most
// frequent one of its rectangle, its background.
inline int GlyphsKept(const QImage& before, const QImage& after, const std::vector<QRect>& glyphs)
{
    int kept = 0;
    for (const QRect& g : glyphs) {
        std::map<QRgb, int> colours;
        for (int y = g.top(); y <= g.bottom(); ++y)
            for (int x = g.left(); x <= g.right(); ++x)
                ++colours[before.pixel(x, y)];
        QRgb fill = 0;
        int most = 0;
        for (const auto& [colour, n] : colours)
            if (n > most)
                fill = colour, most = n;
        int glyph = 0, same = 0;
        for (int y = g.top(); y <= g.bottom(); ++y)
            for (int x = g.left(); x <= g.right(); ++x)
                if (before.pixel(x, y) != fill) {
                    ++glyph;
                    same += after.pixel(x, y) == before.pixel(x, y);
                }
        kept += glyph > 0 && 2 * same >= glyph;
    }
    return kept;
}
