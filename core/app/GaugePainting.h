// The bar gauge's picture: where the filled part ends, and the shading that makes each part look
// rounded (two thirds bright at the top, full at a third of the height, one third at the bottom).
#pragma once

namespace korvel {

// The first column of the empty part for a gauge `width` pixels wide; the filled part covers the
// columns from 1 up to it. A gauge whose range is empty shows no filled part.
int gaugeSplit(int position, int minimum, int maximum, int width);

// A colour channel (0-255) as drawn on row y (1 to rows) of a bar part `rows` pixels high.
int shadedChannel(int channel, int y, int rows);

} // namespace korvel
