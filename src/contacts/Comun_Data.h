#pragma once

// Pieces shared by both programs (Kestrunex and the converter).

// Enlarges a size in pixels that code sets (a column width, a window height)
// on screens with large fonts: Trunc(size x 1.25) when the screen's logical
// resolution is 120 dots per inch or more, the size unchanged otherwise.
// Negative sizes are treated alike (-1 stays -1, it hides a grid column).
//
// Qt scales every window by the screen's device pixel ratio on its own. When
// it does (a 120 dpi screen gets the ratio 1.25), the logical resolution it
// reports stays at 96 and the size is left alone, so nothing is scaled twice.
// Only when Qt leaves the ratio at 1 (scaling switched off, or the ratio
// rounded down) does the logical resolution report 120 and the fonts grow
// without the pixel sizes: then this routine makes up for it.
int ScaleForLargeFonts(int size);

// The same for a given logical resolution (dots per inch).
int ScaleForLargeFonts(int size, double logicalDpi);
