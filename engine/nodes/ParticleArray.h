#pragma once

#include "engine/nodes/Particle.h"

#include <cstdint>
#include <memory>

namespace korvix {

// The live particles of one particle system, in storage allocated once with a
// fixed capacity; the order is not kept.
class ParticleArray
{
public:
	explicit ParticleArray(uint32_t capacity)
		: Items(new Particle[capacity]), Capacity(capacity)
	{
	}
	ParticleArray(const ParticleArray&) = delete;
	ParticleArray& operator=(const ParticleArray&) = delete;

	uint32_t getCount() const { return Count; }
	uint32_t getCapacity() const { return Capacity; }
	bool isEmpty() const { return Count == 0; }
	Particle& operator[](uint32_t index) { return Items[index]; }
	const Particle& operator[](uint32_t index) const { return Items[index]; }

	// Adds up to wanted particles (their contents as they were), never past
	// the capacity; answers the index of the first one added.
	uint32_t grow(uint32_t wanted)
	{
		const uint32_t first = Count;
		const uint32_t room = Capacity - Count;
		Count += wanted < room ? wanted : room;
		return first;
	}
	// The last particle takes the place of the removed one.
	void removeAt(uint32_t index)
	{
		if (index >= Count)
			return;
		Items[index] = Items[Count - 1];
		--Count;
	}
	void clear() { Count = 0; }

private:
	std::unique_ptr<Particle[]> Items;
	uint32_t Capacity;
	uint32_t Count = 0;
};

} // namespace korvix
