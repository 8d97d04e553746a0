#include "game/app/GameTestSeams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quellbay {

bool getSeedOverride(uint32_t& seed)
{
	const char* text = std::getenv("QUELLBAY_RANDOM_SEED");
	if (!text || !*text)
		return false;
	char* end = nullptr;
	errno = 0;
	const unsigned long long value = std::strtoull(text, &end, 10);
	if (errno != 0 || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFull)
		return false;
	seed = static_cast<uint32_t>(value);
	return true;
}

bool isNullVideoDriverForced()
{
	const char* text = std::getenv("QUELLBAY_VIDEO_DRIVER");
	return text && std::strcmp(text, "null") == 0;
}

namespace {

std::string environmentText(const char* name)
{
	const char* text = std::getenv(name);
	return text ? std::string(text) : std::string();
}

} // namespace

std::string getInputScriptPath() { return environmentText("QUELLBAY_INPUT_SCRIPT"); }

std::string getShotFolder() { return environmentText("QUELLBAY_SHOT_FOLDER"); }

} // namespace quellbay
