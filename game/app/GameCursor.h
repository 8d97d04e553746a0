#pragma once

namespace korvix {
class CApplication;
class CContentManager;
} // namespace korvix

namespace quellbay {

// The window's cursor: the system arrow (windowsCursor) or the game's picture
// "scenes/images/Cursor.png" with its hot spot at (2, 2). A picture that does
// not load leaves the cursor as it was. Nothing happens without a cursor control.
void applyGameCursor(korvix::CApplication* application, korvix::CContentManager* content, bool windowsCursor);

} // namespace quellbay
