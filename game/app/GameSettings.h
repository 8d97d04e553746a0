#pragma once

#include <cstdint>

namespace korvix {
class CPropertyContainer;
class CProfileManager;
class CSoundManager;
} // namespace korvix

namespace quellbay {

// The game's one table of engine settings, profile keys with their defaults
// and sound groups.

// An engine setting the game writes at every start (wide text).
struct SEngineSetting
{
	const char* Key;
	const wchar_t* Value;
};

// The five engine settings; "AssetsCryptKey" is the build's key.
extern const SEngineSetting EngineSettings[5];
// A setting of that table by key; null when it is not there.
const wchar_t* findEngineSetting(const char* key);

enum EProfileValueType
{
	EPV_BOOL,
	EPV_INT,
	EPV_FLOAT,
	EPV_STRING
};

// A profile key and its default; Text is the default of string keys.
struct SProfileKey
{
	const char* Key;
	EProfileValueType Type;
	float Number;
	const char* Text;
};

extern const SProfileKey CommonProfileKeys[5];
extern const SProfileKey PlayerProfileKeys[19];

// The sound groups: 0 sounds, 1 music, 2 sounds that play on while the window
// is inactive.
enum ESoundGroup : int32_t
{
	ESG_SOUNDS = 0,
	ESG_MUSIC = 1,
	ESG_SOUNDS_NOT_PAUSED = 2
};

struct SSoundGroupSetting
{
	int32_t Group;
	uint32_t Limit;
	int32_t Policy;
	int32_t FadeInMs;
	int32_t FadeOutMs;
};

extern const SSoundGroupSetting SoundGroupSettings[3];

// Writes the engine settings into the application's settings.
void writeEngineSettings(korvix::CPropertyContainer* settings);
// Writes the keys with their defaults into a default set.
void writeProfileDefaults(korvix::CPropertyContainer* defaults, const SProfileKey* keys, int count);
// Fills the profile manager's common and player default sets.
void writeProfileDefaults(korvix::CProfileManager* profiles);
// Limits, policies and fades of the three groups (the volumes are the player's).
void configureSoundGroups(korvix::CSoundManager* sounds);

} // namespace quellbay
