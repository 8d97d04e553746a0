#pragma once

#include "engine/core/CRefCounted.h"

namespace quellbay {

// An offer of building materials or workers, before the level's price and
// delivery-time multipliers.
class GPurchaseOption : public korvix::CRefCounted
{
public:
	GPurchaseOption(float amount, float price, float timeMs) : Amount(amount), Price(price), Time(timeMs) {}

	// materials, or a number of workers
	float getAmount() const { return Amount; }
	float getPrice() const { return Price; }
	// ms
	float getTime() const { return Time; }

private:
	float Amount;
	float Price;
	float Time;
};

} // namespace quellbay
