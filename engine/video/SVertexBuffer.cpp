/*
 * Answers two questions about a primitive type: how many indices a count of primitives takes, and
 * whether separate runs can be joined.
 */
#include "engine/video/SVertexBuffer.h"

namespace korvix::video {

uint64_t getIndicesNeeded(irr::scene::E_PRIMITIVE_TYPE type, uint32_t primitiveCount)
{
	// Widened before multiplying: 1073741824 quads need 4294967296 indices, which would wrap to 0
	// in 32 bits.
	const uint64_t count = primitiveCount;
	switch (type) {
	case irr::scene::EPT_POINTS:
	case irr::scene::EPT_POINT_SPRITES:
	case irr::scene::EPT_LINE_LOOP:
		return count;
	case irr::scene::EPT_LINE_STRIP:
		return count + 1;
	case irr::scene::EPT_LINES:
		return count * 2;
	case irr::scene::EPT_TRIANGLE_STRIP:
	case irr::scene::EPT_TRIANGLE_FAN:
		return count + 2;
	case irr::scene::EPT_TRIANGLES:
		return count * 3;
	case irr::scene::EPT_QUAD_STRIP:
		// Two indices open the strip and each quad adds two: 3 quads take 8.
		return count * 2 + 2;
	case irr::scene::EPT_QUADS:
		return count * 4;
	case irr::scene::EPT_POLYGON:
		return count;
	}
	return 0;
}

bool isPrimitiveList(irr::scene::E_PRIMITIVE_TYPE type)
{
	switch (type) {
	case irr::scene::EPT_POINTS:
	case irr::scene::EPT_POINT_SPRITES:
	case irr::scene::EPT_LINES:
	case irr::scene::EPT_TRIANGLES:
	case irr::scene::EPT_QUADS:
		return true;
	default:
		return false;
	}
}

} // namespace korvix::video
