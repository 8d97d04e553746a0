#pragma once

namespace korvix::io {

// Moves a file position within [0, size]; false (position unchanged) when the
// target lies outside. The bounds are checked without overflowing.
inline bool seekWithin(long& position, long size, long finalPos, bool relativeMovement)
{
	const long base = relativeMovement ? position : 0;
	if (finalPos < -base || finalPos > size - base)
		return false;
	position = base + finalPos;
	return true;
}

} // namespace korvix::io
