/*
 * Tests how a playing copy of a cue fades, picks its next sound and notices that a sound has
 * ended. The fixture registers a cue named "Cue" with a manager that has no audio driver and plays
 * it through that manager. The tests then call update() on the returned copy themselves, so the
 * elapsed time is exact. Playing clones a sound, so what a copy plays is read through soundOf and
 * not from the sound that was added.
 */
#include "engine/core/CRandom.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"
#include "tests/support/CFakeSound.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::CFakeSound;

class CSoundCueTest : public ::testing::Test
{
protected:
	// A registered cue over the given fake sounds.
	CSoundCue* addCue(const std::vector<CSmartPointer<CFakeSound>>& sounds, bool loop, float volume = 1.0f)
	{
		// The local pointer ends with this method. The returned raw pointer stays valid because
		// the manager keeps a reference to a registered cue, so it must not be used once Manager
		// is replaced.
		auto cue = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId("Cue")));
		cue->setGroup(0);
		cue->setLoop(loop);
		cue->setVolume(volume);
		for (auto& sound : sounds)
			cue->addSound(sound.get());
		EXPECT_TRUE(Manager->registerCue(cue.get()));
		return cue.get();
	}

	// The default of -1 plays without a fade-in; 0 would take the fade-in of the group instead.
	CSoundCue* play(int32_t fadeInMs = -1) { return Manager->playCue(NameId("Cue"), false, fadeInMs); }

	static CFakeSound* soundOf(CSoundCue* copy)
	{
		// The cast is unchecked and holds only because the tests add nothing but fake sounds to
		// their cues.
		return copy ? static_cast<CFakeSound*>(copy->getCurrentSound()) : nullptr;
	}

	CSmartPointer<CSoundManager> Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
};

TEST_F(CSoundCueTest, StopDuringAFadeIn)
{
	addCue({test::makeFakeSound("a")}, true, 0.8f);
	CSoundCue* copy = play(2000);
	ASSERT_TRUE(copy);
	// 1000 of 2000 ms is half the fade-in, so the sound has half of the cue's 0.8.
	copy->update(1000);
	EXPECT_FLOAT_EQ(soundOf(copy)->Volume, 0.4f);

	// half-way through the fade-in: the fade-out starts from half the volume
	copy->stop(1000);
	EXPECT_EQ(copy->getFadeState(), ESCF_OUT);
	EXPECT_EQ(copy->getFadeDuration(), 1000);
	// The fade time counts down. Half the volume was reached, so 500 of the 1000 ms are left, and
	// after the next 100 ms the level is 400 / 1000 of 0.8.
	EXPECT_EQ(copy->getFadeTime(), 500);
	copy->update(100);
	EXPECT_FLOAT_EQ(soundOf(copy)->Volume, 0.8f * 0.4f);

	// a second stop neither shortens nor restarts the fade
	copy->stop(100);
	EXPECT_EQ(copy->getFadeTime(), 400);
	EXPECT_EQ(copy->getFadeDuration(), 1000);
	// a stop at once ends it
	CSmartPointer<CFakeSound> sound(soundOf(copy));
	// The reference taken above keeps the sound readable after the stop, whatever the copy does
	// with its own.
	copy->stop(0);
	EXPECT_EQ(copy->getState(), ESS_STOPPED);
	EXPECT_EQ(copy->getFadeState(), ESCF_NONE);
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
}

TEST_F(CSoundCueTest, FadeOutRoundsTheLevelReached)
{
	struct SCase
	{
		int32_t FadeIn;
		int32_t Elapsed;
		int32_t FadeOut;
		int32_t FadeTime;
	};
	// The time left is FadeOut * Elapsed / FadeIn, rounded to the nearest: 1000 * 1000 / 3000
	// gives 333, 1000 * 2000 / 3000 gives 667, and 1 * 100 / 400 is rounded down to 0.
	const SCase cases[] = {{3000, 1000, 1000, 333}, {3000, 2000, 1000, 667}, {1000, 0, 500, 0}, {400, 100, 1, 0}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.FadeIn << " " << c.Elapsed << " " << c.FadeOut);
		// Each case needs a new manager, because a second cue of the same name would be refused.
		Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
		addCue({test::makeFakeSound("a")}, true);
		CSoundCue* copy = play(c.FadeIn);
		ASSERT_TRUE(copy);
		copy->update(c.Elapsed);
		copy->stop(c.FadeOut);
		EXPECT_EQ(copy->getFadeTime(), c.FadeTime);
		// a fade-out with nothing left ends in the next update
		if (c.FadeTime == 0) {
			copy->update(0);
			EXPECT_EQ(copy->getState(), ESS_STOPPED);
		}
	}
}

TEST_F(CSoundCueTest, AnEndDuringTheFadeInIsNoticedAfterIt)
{
	addCue({test::makeFakeSound("a")}, false);
	CSoundCue* copy = play(500);
	ASSERT_TRUE(copy);
	// The sound ends at once, but the copy does not look at it while the fade runs. Even the
	// update that completes the fade, at 250 + 250 ms, leaves the copy playing; the one after it
	// sees the end.
	soundOf(copy)->finish();
	copy->update(250);
	EXPECT_EQ(copy->getState(), ESS_PLAYING);
	copy->update(250);
	EXPECT_EQ(copy->getFadeState(), ESCF_NONE);
	EXPECT_EQ(copy->getState(), ESS_PLAYING);
	copy->update(10);
	EXPECT_EQ(copy->getState(), ESS_STOPPED);
}

TEST_F(CSoundCueTest, OneLoopingSoundLoopsByItself)
{
	auto sound = test::makeFakeSound("a");
	addCue({sound}, true);
	CSoundCue* copy = play();
	ASSERT_TRUE(copy);
	CFakeSound* playing = soundOf(copy);
	EXPECT_TRUE(playing->IsClone);
	EXPECT_TRUE(playing->Looping);
	// The clone loops on its own, so finish() neither ends the copy nor makes it fetch another
	// clone, and the count stays at 1 after five rounds.
	for (int i = 0; i < 5; ++i) {
		playing->finish();
		copy->update(100);
		EXPECT_EQ(copy->getState(), ESS_PLAYING);
		EXPECT_EQ(soundOf(copy), playing);
	}
	EXPECT_EQ(sound->Family->Clones, 1);
}

TEST_F(CSoundCueTest, PicksFollowTheSeededGenerator)
{
	std::vector<CSmartPointer<CFakeSound>> sounds = {
		test::makeFakeSound("a"), test::makeFakeSound("b"), test::makeFakeSound("c")};
	addCue(sounds, true);

	// The expected picks are drawn first and the generator is then seeded again, so the cue sees
	// the same numbers. This holds only while a pick takes exactly one number, modulo the count of
	// sounds, and nothing else draws in between.
	getRandom()->seedMT(20240611);
	std::vector<int32_t> expected;
	for (int i = 0; i < 8; ++i)
		expected.push_back(static_cast<int32_t>(getRandom()->nextMT() % 3));
	getRandom()->seedMT(20240611);

	CSoundCue* copy = play();
	ASSERT_TRUE(copy);
	for (size_t i = 0; i < expected.size(); ++i) {
		SCOPED_TRACE(i);
		ASSERT_EQ(copy->getCurrentIndex(), expected[i]);
		CFakeSound* playing = soundOf(copy);
		EXPECT_EQ(playing->Name, sounds[static_cast<size_t>(expected[i])]->Name);
		// with several sounds their own looping stays as it is
		EXPECT_FALSE(playing->Looping);
		// only the sound that plays is cloned, and the one before it is gone
		size_t live = 0;
		for (auto& sound : sounds)
			live += sound->liveClones().size();
		EXPECT_EQ(live, 1u);
		// Ending the sound makes the next update pick again. The first pick was made by play(), so
		// the last round makes a ninth one that is not compared.
		playing->finish();
		copy->update(15);
		EXPECT_EQ(copy->getState(), ESS_PLAYING);
	}
}

TEST_F(CSoundCueTest, ASoundThatDoesNotStart)
{
	auto sound = test::makeFakeSound("a");
	sound->FailPlay = true;
	addCue({sound}, false);
	EXPECT_FALSE(play());
	EXPECT_TRUE(Manager->getPlayingCues().empty());

	// a looping copy whose next sound fails ends
	sound->FailPlay = false;
	auto other = test::makeFakeSound("b");
	Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
	addCue({sound, other}, true);
	CSoundCue* copy = play();
	ASSERT_TRUE(copy);
	// The generator is not seeded here, so either sound may be picked next. Both must fail, one
	// when it is played and the other when it is cloned.
	sound->FailPlay = true;
	other->FailClone = true;
	soundOf(copy)->finish();
	copy->update(15);
	EXPECT_EQ(copy->getState(), ESS_STOPPED);
	EXPECT_EQ(copy->getCurrentIndex(), -1);
}

TEST_F(CSoundCueTest, ACueWithoutSoundsDoesNotDisturbItsGroup)
{
	SSoundGroup& group = Manager->getGroup(0);
	// With room for one copy and the fade-oldest policy, any cue that really starts would fade out
	// the playing one. The empty cue must therefore be turned down before the policy is applied.
	group.Limit = 1;
	group.Policy = ESGP_FADE_OLDEST;
	group.FadeOutMs = 1000;
	addCue({test::makeFakeSound("a")}, true);
	CSoundCue* playing = play();
	ASSERT_TRUE(playing);

	auto empty = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId("Empty")));
	empty->setGroup(0);
	ASSERT_TRUE(Manager->registerCue(empty.get()));
	EXPECT_FALSE(Manager->playCue(NameId("Empty"), false, 0));
	EXPECT_EQ(playing->getFadeState(), ESCF_NONE);
}

} // namespace
} // namespace korvix
