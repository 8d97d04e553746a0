#include "engine/core/CRandom.h"

#include "engine/core/CSingletonHolder.h"

namespace korvix {

namespace {
using RandomHolder = CSingletonHolder<CRandom>;
}

CRandom::CRandom() : CRandom(Local)
{
	Attached = true;
	RandomHolder::attach(this);
}

CRandom::CRandom(SLocal) { restart(); }

void CRandom::restart()
{
	seedMT(5489);
	W = 0x29169588u;
	Z = 0x38d4b27cu;
}

CRandom::~CRandom()
{
	if (Attached)
		RandomHolder::detach(this);
}

void CRandom::seedMT(uint32_t seed)
{
	State[0] = seed;
	for (uint32_t i = 1; i < StateSize; ++i)
		State[i] = 1812433253u * (State[i - 1] ^ (State[i - 1] >> 30)) + i;
	W = seed;
	// the seeded words themselves are the first 624 outputs
	Index = 0;
}

void CRandom::regenerate()
{
	for (uint32_t i = 0; i < StateSize; ++i) {
		const uint32_t y = (State[i] & 0x80000000u) | (State[(i + 1) % StateSize] & 0x7fffffffu);
		uint32_t word = State[(i + 397) % StateSize] ^ (y >> 1);
		if (y & 1u)
			word ^= 0x9908b0dfu;
		State[i] = word;
	}
	Index = 0;
}

uint32_t CRandom::nextMT()
{
	if (Index >= StateSize)
		regenerate();
	uint32_t y = State[Index++];
	y ^= y >> 11;
	y ^= (y << 7) & 0x9d2c5680u;
	y ^= (y << 15) & 0xefc60000u;
	y ^= y >> 18;
	return y;
}

uint32_t CRandom::next()
{
	Z = 36969u * (Z & 0xffffu) + (Z >> 16);
	W = 18000u * (W & 0xffffu) + (W >> 16);
	return (Z << 16) + W;
}

int32_t CRandom::range(int32_t a, int32_t b)
{
	if (a == b)
		return a;
	// reversed bounds draw from [b, a), not from the whole 32-bit span
	const uint32_t low = static_cast<uint32_t>(b < a ? b : a);
	const uint32_t high = static_cast<uint32_t>(b < a ? a : b);
	return static_cast<int32_t>(low + next() % (high - low));
}

float CRandom::nextFloat()
{
	// the top 128 stream values would round up to 1.0, one past the end of an
	// index taken as floor(n x value): they answer the largest float below it
	constexpr float BelowOne = 0x1.fffffep-1f;
	const float value = static_cast<float>(static_cast<double>(next()) * (1.0 / 4294967296.0));
	return value < 1.0f ? value : BelowOne;
}

float CRandom::rangeFloat(float a, float b)
{
	const float span = b - a;
	if (span == 0.0f)
		return a;
	const float scaled = span * nextFloat();
	return a + scaled;
}

CRandom* getRandom() { return RandomHolder::get(); }

void destroyRandom() { RandomHolder::destroy(); }

} // namespace korvix
