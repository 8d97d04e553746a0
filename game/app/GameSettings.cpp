#include "game/app/GameSettings.h"

#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GameBuildSettings.h"

#include <cstring>
#include <iterator>

namespace quellbay {

using namespace korvix;

// "ProfilesCryptKey" keeps the engine's default: profiles are stored as they are
const SEngineSetting EngineSettings[5] = {
	{"PublisherName", L"Brenmoor"},
	{"TitleName", L"Quellbay"},
	{"TitleCaption", L"Quellbay"},
	{"AssetsCryptKey", QUELLBAY_ASSETS_CRYPT_KEY_TEXT},
	{"AssetsFolder", L"assets"},
};

const SProfileKey CommonProfileKeys[5] = {
	{"FullScreen", EPV_BOOL, 1, nullptr},
	{"WindowsCursor", EPV_BOOL, 0, nullptr},
	{"VSync", EPV_BOOL, 1, nullptr},
	{"AntiAlias", EPV_INT, 0, nullptr},
	{"VideoDriver", EPV_INT, 1, nullptr},
};

const SProfileKey PlayerProfileKeys[19] = {
	{"SoundOn", EPV_BOOL, 1, nullptr},
	{"MusicOn", EPV_BOOL, 1, nullptr},
	{"SoundVolume", EPV_FLOAT, 50, nullptr},
	{"MusicVolume", EPV_FLOAT, 50, nullptr},
	{"MaxUnlockedLevelIndex", EPV_INT, -1, nullptr},
	{"LevelIndex", EPV_INT, -1, nullptr},
	// "LevelName" has no default: a player without a chosen level has none
	{"LevelProgressFilename", EPV_STRING, 0, ""},
	{"Scores", EPV_STRING, 0, ""},
	{"Times", EPV_STRING, 0, ""},
	{"BoughtUpgrades", EPV_STRING, 0, ""},
	{"ShowTutorialOn", EPV_BOOL, 1, nullptr},
	{"ShowTipsOn", EPV_BOOL, 1, nullptr},
	{"ShowTutorialMap1", EPV_BOOL, 1, nullptr},
	{"ShowTutorialMap2", EPV_BOOL, 1, nullptr},
	{"ShowTutorialShop1", EPV_BOOL, 1, nullptr},
	{"ShowTutorialShop2", EPV_BOOL, 1, nullptr},
	{"ShowTutorialLevel", EPV_INT, -1, nullptr},
	{"AchievementsProgress", EPV_STRING, 0, ""},
	{"ShowFinalCredits", EPV_BOOL, 1, nullptr},
};

const SSoundGroupSetting SoundGroupSettings[3] = {
	{ESG_SOUNDS, 8, ESGP_FADE_OLDEST, 0, 1000},
	{ESG_MUSIC, 1, ESGP_FADE_OLDEST, 2000, 1000},
	{ESG_SOUNDS_NOT_PAUSED, 16, ESGP_FADE_OLDEST, 0, 1000},
};

const wchar_t* findEngineSetting(const char* key)
{
	for (const SEngineSetting& setting : EngineSettings) {
		if (std::strcmp(setting.Key, key) == 0)
			return setting.Value;
	}
	return nullptr;
}

void writeEngineSettings(CPropertyContainer* settings)
{
	if (!settings)
		return;
	for (const SEngineSetting& setting : EngineSettings)
		settings->setStringW(setting.Key, setting.Value);
}

void writeProfileDefaults(CPropertyContainer* defaults, const SProfileKey* keys, int count)
{
	if (!defaults)
		return;
	for (int i = 0; i < count; ++i) {
		const SProfileKey& key = keys[i];
		switch (key.Type) {
		case EPV_BOOL:
			defaults->setBool(key.Key, key.Number != 0);
			break;
		case EPV_INT:
			defaults->setInt(key.Key, static_cast<int32_t>(key.Number));
			break;
		case EPV_FLOAT:
			defaults->setFloat(key.Key, key.Number);
			break;
		case EPV_STRING:
			defaults->setString(key.Key, key.Text ? key.Text : "");
			break;
		}
	}
}

void writeProfileDefaults(CProfileManager* profiles)
{
	if (!profiles)
		return;
	writeProfileDefaults(profiles->getCommonDefaults(), CommonProfileKeys, int(std::size(CommonProfileKeys)));
	writeProfileDefaults(profiles->getPlayerDefaults(), PlayerProfileKeys, int(std::size(PlayerProfileKeys)));
}

void configureSoundGroups(CSoundManager* sounds)
{
	if (!sounds)
		return;
	for (const SSoundGroupSetting& setting : SoundGroupSettings) {
		SSoundGroup& group = sounds->getGroup(setting.Group);
		group.Limit = setting.Limit;
		group.Policy = setting.Policy;
		group.FadeInMs = setting.FadeInMs;
		group.FadeOutMs = setting.FadeOutMs;
	}
}

} // namespace quellbay
