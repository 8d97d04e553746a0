#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>

namespace korvix {

// The process's random numbers, in two independent streams: a Mersenne
// Twister (MT19937) for the few callers that ask for it, and Marsaglia's
// multiply-with-carry generator, which serves every range below.
// An instance made with the plain constructor becomes the one getRandom
// answers; a local one (CRandom(CRandom::Local)) leaves the process's alone.
class CRandom : public virtual CRefCounted
{
public:
	struct SLocal
	{
	};
	static constexpr SLocal Local{};

	// The process's generator.
	CRandom();
	// A generator of the caller's own, in the same construction state.
	explicit CRandom(SLocal);
	~CRandom() override;

	// Back to the construction state, both streams.
	void restart();
	// Seeds the Twister and restarts the carry stream's w half with the seed.
	void seedMT(uint32_t seed);
	uint32_t nextMT();
	void regenerate();

	// Next value of the multiply-with-carry stream.
	uint32_t next();
	// An integer in [a, b), in [b, a) when b < a; a (stream untouched) when equal.
	int32_t range(int32_t a, int32_t b);
	// next() x 2^-32 as a float, in [0, 1): the values that round to 1.0
	// answer the largest float below it.
	float nextFloat();
	// a + (b - a) x nextFloat(); a (stream untouched) when b - a is 0. From 0
	// it never reaches b; from elsewhere the rounding of the sum may reach b.
	float rangeFloat(float a, float b);

	static constexpr uint32_t StateSize = 624;

private:
	uint32_t State[StateSize] = {};
	uint32_t Index = StateSize;
	uint32_t W = 0;
	uint32_t Z = 0;
	bool Attached = false;
};

// The process's generator, made on first use; raises CDeadReferenceError
// after it was destroyed.
CRandom* getRandom();
void destroyRandom();

} // namespace korvix
