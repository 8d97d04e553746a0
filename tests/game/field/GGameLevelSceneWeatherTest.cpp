/*
 * Checks the weather of a level: made once when the level is shown, picked by the setting in its
 * configuration, switched on by a request event and switched off when its time is used up. The bed
 * swaps in a small configuration before showing the level and then stops the scene's timers, so
 * weather time passes through direct onTick calls. Tests reach the weather node through the level
 * and read the sounds from the bed's recorded cues.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/SceneEvents.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/field/GCloudsTask.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// The first level with a configuration of that setting, set before it is
// first shown; its step is driven by hand.
class CWeatherBed : public CLevelBed
{
public:
	// A failed load leaves Level null and returns early, so each test has to assert Level before
	// it uses the bed or its counting helpers.
	explicit CWeatherBed(int settingIndex)
	{
		Level = loadLevel("levels/level2");
		if (!Level)
			return;
		// a long day and an objective out of reach keep the level running quietly
		Level->setLevelConfiguration(
			makeLevelConfiguration("<int Name=\"DayLength\" Value=\"100000\"/><int Name=\"SettingIndex\" Value=\"" +
									   std::to_string(settingIndex) + "\"/>",
				"<Objectives><Objective Type=\"Money\" Value=\"1000000000\"/></Objectives>")
				.get());
		show(Level.get());
		// With the scene's timers off, advancing the bed does not run the level's step as well,
		// which keeps the remaining weather time exact.
		if (CTimerManager* timers = Level->getSceneTimerManager())
			timers->setEnabled(false);
		// Taken after the level is shown, so that cues from the showing do not mix with those a
		// test causes.
		Cues.take();
	}
	size_t cloudTasks() const
	{
		size_t count = 0;
		// The list holds tasks of several kinds, so the cast picks out the cloud tasks;
		// weatherChildren does the same among the level's direct children.
		for (const CSmartPointer<GBuildingTask>& task : Level->getTasks())
			count += dynamic_cast<GCloudsTask*>(task.get()) ? 1 : 0;
		return count;
	}
	size_t weatherChildren() const
	{
		size_t count = 0;
		for (uint32_t i = 0; i < Level->getChildCount(); ++i)
			count += dynamic_cast<GWeatherParticlesNode*>(Level->getChild(i)) ? 1 : 0;
		return count;
	}

	// Being a member of the derived class, this reference is released before the base bed is torn
	// down.
	CSmartPointer<GGameLevelScene> Level;
};

TEST(GameLevelWeather, TheCloudsAndTheWeatherAreMadeOnceForTheLevel)
{
	CWeatherBed bed(1);
	ASSERT_TRUE(bed.Level);
	EXPECT_EQ(bed.cloudTasks(), 1u);
	EXPECT_EQ(bed.weatherChildren(), 1u);
	GWeatherParticlesNode* weather = bed.Level->getWeather();
	ASSERT_TRUE(weather);
	// Leaving and coming back are played as two events with the level first on one side and then
	// on the other. The return must not make a second cloud task or weather node, so the counts
	// stay at 1 and the pointer stays the same.
	CScopedEvent<CEventSceneActiveChanged> left(bed.Level.get(), static_cast<BaseNode*>(nullptr), false);
	bed.Level->onEvent(left.get());
	CScopedEvent<CEventSceneActiveChanged> back(static_cast<BaseNode*>(nullptr), bed.Level.get(), false);
	EXPECT_TRUE(bed.Level->onEvent(back.get()));
	EXPECT_EQ(bed.cloudTasks(), 1u);
	EXPECT_EQ(bed.weatherChildren(), 1u);
	EXPECT_EQ(bed.Level->getWeather(), weather);
}

TEST(GameLevelWeather, TheSettingChoosesRainOrSnow)
{
	struct SCase
	{
		int SettingIndex;
		const char* File;
		const char* Picture;
	};
	const SCase cases[] = {
		{1, "levels/common/Effects/Rain.xml", "particles/Rain.png"},
		{4, "levels/common/Effects/Snow.xml", "particles/Snow.png"},
	};
	for (const SCase& row : cases) {
		CWeatherBed bed(row.SettingIndex);
		ASSERT_TRUE(bed.Level);
		GWeatherParticlesNode* weather = bed.Level->getWeather();
		ASSERT_TRUE(weather) << row.SettingIndex;
		// The weather exists from the first showing but stays off until a request arrives.
		EXPECT_FALSE(weather->isEnabled()) << row.SettingIndex;
		EXPECT_EQ(weather->getPosition(), irr::core::vector3df(0.f, 0.f, 5000.f)) << row.SettingIndex;
		EXPECT_EQ(weather->getConfigurationFilename(), row.File) << row.SettingIndex;
		EXPECT_GT(weather->getSettings().PPS, 0) << "the file is read: " << row.SettingIndex;
		CContentManager* content = bed.Level->getContentId().getOwner();
		ASSERT_TRUE(content);
		// The same picture is loaded through the level's own content manager and compared by
		// texture and rectangle, because the two atlas objects need not be the same one.
		auto expected = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(row.Picture, false));
		ASSERT_TRUE(expected) << row.Picture;
		ASSERT_TRUE(weather->getAtlasTexture()) << row.SettingIndex;
		EXPECT_EQ(weather->getAtlasTexture()->getTextureContent(), expected->getTextureContent()) << row.Picture;
		EXPECT_EQ(weather->getAtlasTexture()->getUVRect(), expected->getUVRect()) << row.Picture;
	}
}

TEST(GameLevelWeather, ARequestEnablesTheWeatherAddsItsTimeAndRainsOnce)
{
	CWeatherBed bed(1);
	ASSERT_TRUE(bed.Level && bed.Level->getWeather());
	// Equal bounds leave no room for chance, so the time is exactly 3000.
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GWeatherRequestEvent(3000, 3000)));
	EXPECT_TRUE(bed.Level->getWeather()->isEnabled());
	EXPECT_EQ(bed.Level->getWeatherTime(), 3000);
	// a second request while it rains: more time, the cue is not started again
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GWeatherRequestEvent(1000, 2000)));
	// The second request adds a time from its range to the 3000 still left: at least 3000 + 1000 =
	// 4000, and below 3000 + 2000 = 5000.
	EXPECT_GE(bed.Level->getWeatherTime(), 4000);
	EXPECT_LT(bed.Level->getWeatherTime(), 5000);
	bed.advance(10);
	EXPECT_EQ(bed.Cues.count("Rain"), 1);
}

TEST(GameLevelWeather, SnowFallsSilently)
{
	CWeatherBed bed(4);
	ASSERT_TRUE(bed.Level && bed.Level->getWeather());
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GWeatherRequestEvent(1000, 1000)));
	EXPECT_TRUE(bed.Level->getWeather()->isEnabled());
	// Time advances just as in the rain test, so a cue that starts late would be counted here too.
	bed.advance(10);
	EXPECT_EQ(bed.Cues.count("Rain"), 0);
}

TEST(GameLevelWeather, TheStepEndsTheWeatherWhenItsTimeRunsOut)
{
	CWeatherBed bed(1);
	ASSERT_TRUE(bed.Level && bed.Level->getWeather());
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GWeatherRequestEvent(500, 500)));
	// 24 steps of 20 use 480 of the 500, leaving 20 with the weather still on. The 25th step
	// brings the time to zero and must switch it off.
	for (int i = 0; i < 24; ++i)
		bed.Level->onTick(20);
	EXPECT_EQ(bed.Level->getWeatherTime(), 20);
	EXPECT_TRUE(bed.Level->getWeather()->isEnabled());
	bed.Level->onTick(20);
	EXPECT_FALSE(bed.Level->getWeather()->isEnabled());
}

} // namespace
} // namespace quellbay::test
