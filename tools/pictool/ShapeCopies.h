#pragma once
// Copies of one shape stacked on one another: a drawing exported with a shape pasted in place
// many times looks like the shape once, but every copy would be cut against all the copies
// over it.

#include <vector>

#include "tools/pictool/SvgDocument.h"

namespace pictool {

// Removes every shape that a later (higher) shape repeats exactly: the same outline after its
// transforms, the same fill and fill rule, the same stroke. The copy on top is kept where it
// stands, so the painting order of everything else is unchanged. Returns how many went.
int DropHiddenCopies(std::vector<Shape>& shapes);

// Per shape, whether its fill lies exactly under a later filled shape's (the same outline and
// fill rule, whatever the colours): such a fill leaves no block and needs no cutting, though
// its stroke may still show.
std::vector<bool> FillsHiddenByCopies(const std::vector<Shape>& shapes);

}  // namespace pictool
