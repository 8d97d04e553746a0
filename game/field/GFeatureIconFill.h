#pragma once

namespace korvix {
class BaseNode;
}

namespace quellbay {

// Shows a fraction on a feature icon, a node whose first two children are
// sprites: the second, the full part, covers the lower part of the 28 x 26
// icon, from 3 px below the top at 1 down to nothing at 0. Anything else is
// left alone.
void showFeatureIconFill(korvix::BaseNode* icon, float fraction);

} // namespace quellbay
