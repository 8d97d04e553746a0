/*
 * Tests the manager's rules for playing cues: group limits and policies, fades, volumes, pausing,
 * stopping and lifetimes. playCue puts a copy of a registered cue into the list of playing copies,
 * and an update event sent by tick() advances the fades and drops the copies that have ended. A
 * stopped copy therefore stays in the list until the next tick, after which a raw pointer to it
 * may no longer be valid. Group -1 is the master: its volume scales the other groups, while its
 * limit and fade-in apply to its own cues alone.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/sound/CNullAudioDriver.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundEvents.h"
#include "tests/support/CFakeSound.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::CFakeSound;

// The audio driver's destruction: the engine has no class of this id.
class CAudioDriverDestroyed : public CEventSystemDevice
{
	// The class is local to this test, so the manager can recognise the event only by its id.
	KORVIX_EVENT_TYPE(CAudioDriverDestroyed, 11, CEventSystemDevice)
};

class CSoundManagerTest : public ::testing::Test
{
protected:
	// Registers a cue of fake sounds.
	CSoundCue* addCue(const std::string& name, int32_t group, bool loop = false, float volume = 1.0f)
	{
		auto cue = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId(name)));
		cue->setGroup(group);
		cue->setLoop(loop);
		cue->setVolume(volume);
		// The temporary pointer ends with this statement, so the sound lives on through the cue.
		// It carries the cue's name, which lets a test tell whose sound is playing.
		cue->addSound(test::makeFakeSound(name).get());
		EXPECT_TRUE(Manager->registerCue(cue.get()));
		return cue.get();
	}

	CSoundCue* play(const std::string& name, int32_t fadeInMs = -1, bool onlyIfNotPlaying = false)
	{
		// Here the fade-in comes before the flag, the reverse of the order in playCue. Passing
		// true as the second argument of play() would mean a fade-in of 1 ms.
		return Manager->playCue(NameId(name), onlyIfNotPlaying, fadeInMs);
	}

	static CFakeSound* soundOf(CSoundCue* copy)
	{
		return copy ? static_cast<CFakeSound*>(copy->getCurrentSound()) : nullptr;
	}

	void tick(int elapsedMs)
	{
		// No clock runs in these tests, so a fade advances by exactly elapsedMs for each call.
		CScopedEvent<CEventSystemFlowUpdate> update(elapsedMs);
		EXPECT_FALSE(Manager->onEvent(update.get()));
	}

	bool inList(CSoundCue* copy) const
	{
		for (auto& entry : Manager->getPlayingCues()) {
			// Only addresses are compared, so the entry looked for may already have left the list.
			if (entry.get() == copy)
				return true;
		}
		return false;
	}

	CSmartPointer<CSoundManager> Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
};

TEST_F(CSoundManagerTest, RefusePolicyCountsNoCopyThatFadesOut)
{
	SSoundGroup& group = Manager->getGroup(0);
	group.Limit = 2;
	addCue("Shot", 0);
	CSoundCue* first = play("Shot");
	ASSERT_TRUE(first);
	ASSERT_TRUE(play("Shot"));
	EXPECT_FALSE(play("Shot"));

	// Stops the oldest copy with a fade. It no longer counts toward the limit of 2, so one more
	// copy fits, and the list then holds two counted copies and a fading one.
	Manager->stopCue(NameId("Shot"), 500);
	EXPECT_EQ(first->getFadeState(), ESCF_OUT);
	EXPECT_TRUE(play("Shot"));
	EXPECT_FALSE(play("Shot"));
	EXPECT_EQ(Manager->getPlayingCues().size(), 3u);
}

TEST_F(CSoundManagerTest, PoliciesAtTheLimit)
{
	struct SCase
	{
		int32_t Policy;
		bool NewCopyPlays;
		bool OldestFades;
	};
	// A policy that is neither of the two known values, such as 7, neither refuses the new copy
	// nor fades the old one, so the limit has no effect.
	const SCase cases[] = {{ESGP_REFUSE, false, false}, {ESGP_FADE_OLDEST, true, true}, {7, true, false}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Policy);
		Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
		SSoundGroup& group = Manager->getGroup(1);
		group.Limit = 1;
		group.Policy = c.Policy;
		group.FadeOutMs = 1000;
		addCue("Theme", 1, true);
		addCue("Other", 1, true);
		CSoundCue* theme = play("Theme");
		ASSERT_TRUE(theme);
		EXPECT_EQ(play("Other") != nullptr, c.NewCopyPlays);
		EXPECT_EQ(theme->getFadeState() == ESCF_OUT, c.OldestFades);
		// Holds for the fading case too: the fade has only begun, and the sound goes on until it
		// is over.
		EXPECT_EQ(soundOf(theme)->getState(), ESS_PLAYING);
	}
}

TEST_F(CSoundManagerTest, CrossFadeInTheMusicGroup)
{
	SSoundGroup& music = Manager->getGroup(1);
	music.Limit = 1;
	music.Policy = ESGP_FADE_OLDEST;
	music.FadeOutMs = 1000;
	addCue("A", 1, true);
	addCue("B", 1, true);
	addCue("C", 1, true);
	CSoundCue* a = play("A");
	// The group has room for one copy, so starting B sends A into the group's fade-out of 1000 ms.
	CSoundCue* b = play("B");
	ASSERT_TRUE(a && b);
	EXPECT_EQ(a->getFadeState(), ESCF_OUT);
	EXPECT_EQ(a->getFadeTime(), 1000);

	CFakeSound* aSound = soundOf(a);
	// 600 of 1000 ms are left, which gives a volume of 0.6.
	tick(400);
	EXPECT_FLOAT_EQ(aSound->Volume, 0.6f);
	// the fading copy does not count: the third play fades out the second
	CSoundCue* c = play("C");
	ASSERT_TRUE(c);
	EXPECT_EQ(b->getFadeState(), ESCF_OUT);
	// Starting C must not restart the fade of A, which still has the 600 ms left from before.
	EXPECT_EQ(a->getFadeTime(), 600);
	tick(400);
	EXPECT_FLOAT_EQ(aSound->Volume, 0.2f);
	// 400 + 400 + 199 ms leave A a single millisecond, and the next tick both ends it and takes it
	// off the list. The fade of B began 400 ms later, so B is still playing then.
	tick(199);
	EXPECT_TRUE(Manager->isCuePlaying(NameId("A")));
	EXPECT_EQ(aSound->getState(), ESS_PLAYING);
	tick(1);
	EXPECT_FALSE(Manager->isCuePlaying(NameId("A")));
	EXPECT_TRUE(Manager->isCuePlaying(NameId("B")));
	EXPECT_TRUE(Manager->isCuePlaying(NameId("C")));
}

TEST_F(CSoundManagerTest, FadeInStepByStep)
{
	Manager->getGroup(0).FadeInMs = 1000;
	addCue("Wave", 0, false, 0.8f);

	CSoundCue* copy = play("Wave", 0);
	ASSERT_TRUE(copy);
	CFakeSound* sound = soundOf(copy);
	// silent from the start, not set to 0 after a blip
	EXPECT_FLOAT_EQ(sound->VolumeAtPlay, 0.0f);
	EXPECT_EQ(copy->getFadeState(), ESCF_IN);
	// Each 250 ms adds a quarter of the cue's volume: 0.8 * 250 / 1000 = 0.2.
	const float steps[] = {0.2f, 0.4f, 0.6f, 0.8f};
	for (float expected : steps) {
		tick(250);
		EXPECT_FLOAT_EQ(sound->Volume, expected);
	}
	EXPECT_EQ(copy->getFadeState(), ESCF_NONE);

	struct SCase
	{
		int32_t FadeIn;
		int32_t Duration;
	};
	// 0 takes the group's fade-in, a negative value none
	const SCase cases[] = {{0, 1000}, {-1, 0}, {300, 300}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.FadeIn);
		CSoundCue* next = play("Wave", c.FadeIn);
		ASSERT_TRUE(next);
		EXPECT_EQ(next->getFadeState(), c.Duration > 0 ? ESCF_IN : ESCF_NONE);
		if (c.Duration > 0) {
			EXPECT_EQ(next->getFadeDuration(), c.Duration);
		}
		// The volume is read as it was when the sound started, so a copy without a fade has its
		// full 0.8 from the first moment.
		EXPECT_FLOAT_EQ(soundOf(next)->VolumeAtPlay, c.Duration > 0 ? 0.0f : 0.8f);
	}
}

TEST_F(CSoundManagerTest, VolumeChangeDuringAFadeKeepsItsCurve)
{
	CSoundCue* cue = addCue("Wave", 0);
	CSoundCue* copy = play("Wave", 1000);
	ASSERT_TRUE(copy);
	CFakeSound* sound = soundOf(copy);
	tick(500);
	EXPECT_FLOAT_EQ(sound->Volume, 0.5f);
	// The group volume reaches a playing copy at once, without a tick, and multiplies the fade
	// level: 0.5 * 0.5 = 0.25. The effective volume of the cue leaves the fade out and is 0.5.
	Manager->setGroupVolume(0.5f, 0);
	EXPECT_FLOAT_EQ(sound->Volume, 0.25f);
	EXPECT_FLOAT_EQ(cue->getEffectiveVolume(), 0.5f);
	tick(250);
	EXPECT_FLOAT_EQ(sound->Volume, 0.375f);
	// The master volume is one more factor: 0.75 of the fade * 0.5 * 0.5 = 0.1875. With the fade
	// complete, 0.25 remains.
	Manager->setGroupVolume(0.5f, -1);
	EXPECT_FLOAT_EQ(sound->Volume, 0.1875f);
	EXPECT_FLOAT_EQ(cue->getEffectiveVolume(), 0.25f);
	tick(250);
	EXPECT_FLOAT_EQ(sound->Volume, 0.25f);
}

TEST_F(CSoundManagerTest, OnlyIfNotPlayingSeesAnEndedCopyUntilTheUpdate)
{
	addCue("Rain", 0);
	CSoundCue* copy = play("Rain");
	ASSERT_TRUE(copy);
	EXPECT_FALSE(play("Rain", -1, true));
	// The sound has ended, but the copy learns of it only in an update. Until then it reports that
	// it is playing and still blocks a play that asks for no second copy.
	soundOf(copy)->finish();
	EXPECT_EQ(copy->getState(), ESS_PLAYING);
	EXPECT_FALSE(play("Rain", -1, true));
	tick(10);
	EXPECT_FALSE(Manager->isCuePlaying(NameId("Rain")));
	EXPECT_TRUE(play("Rain", -1, true));
	EXPECT_FALSE(play("Unknown"));
}

TEST_F(CSoundManagerTest, MutedGroupsAndTheMasterVolume)
{
	addCue("Muted", 3);
	addCue("Master", -1);
	addCue("Sfx", 0, false, 0.5f);
	// a muted group refuses even without a limit
	Manager->setGroupVolume(0.0f, 3);
	// A limit of 0 means no limit, so the refusal below comes from the volume alone.
	EXPECT_EQ(Manager->getGroup(3).Limit, 0u);
	EXPECT_FALSE(play("Muted"));

	// the master volume refuses the cues of group -1 only and silences the others
	Manager->setGroupVolume(0.0f, -1);
	EXPECT_FALSE(play("Master"));
	CSoundCue* sfx = play("Sfx");
	ASSERT_TRUE(sfx);
	EXPECT_FLOAT_EQ(soundOf(sfx)->Volume, 0.0f);
	// The copy was started in silence and not refused, so it becomes audible as soon as the master
	// volume returns: 0.5 * 0.8 = 0.4.
	Manager->setGroupVolume(0.8f, -1);
	EXPECT_FLOAT_EQ(soundOf(sfx)->Volume, 0.4f);
	EXPECT_TRUE(play("Master"));
}

TEST_F(CSoundManagerTest, TheMasterRecordLimitsOnlyItsOwnCues)
{
	SSoundGroup& master = Manager->getGroup(-1);
	master.Limit = 1;
	master.FadeInMs = 400;
	addCue("Master", -1);
	addCue("Sfx", 0);
	CSoundCue* first = play("Master", 0);
	ASSERT_TRUE(first);
	// The requested fade-in of 0 takes the 400 ms of the master record.
	EXPECT_EQ(first->getFadeDuration(), 400);
	EXPECT_FALSE(play("Master"));
	CSoundCue* sfx = play("Sfx", 0);
	ASSERT_TRUE(sfx);
	// The same request in group 0 finds no fade-in in its own group, and the master's is not used
	// in its place.
	EXPECT_EQ(sfx->getFadeState(), ESCF_NONE);
	EXPECT_TRUE(play("Sfx"));
}

TEST_F(CSoundManagerTest, PausingGroups)
{
	addCue("Music", 1);
	addCue("Sfx", 0);
	CSoundCue* music = play("Music", 1000);
	CSoundCue* sfx = play("Sfx");
	ASSERT_TRUE(music && sfx);

	// group -1: every copy now, nothing remembered
	Manager->setGroupPaused(true, -1);
	EXPECT_EQ(music->getState(), ESS_PAUSED);
	EXPECT_EQ(sfx->getState(), ESS_PAUSED);
	// Pausing group -1 acts once on the copies that exist and leaves no mark on the record. That
	// is why the copy played next is not paused.
	EXPECT_FALSE(Manager->getGroup(-1).Paused);
	CSoundCue* later = play("Sfx");
	ASSERT_TRUE(later);
	EXPECT_EQ(later->getState(), ESS_PLAYING);
	// fades go on while paused
	tick(500);
	EXPECT_FLOAT_EQ(soundOf(music)->Volume, 0.5f);
	Manager->setGroupPaused(false, -1);
	EXPECT_EQ(music->getState(), ESS_PLAYING);

	// another group: its copies now and later, the others untouched
	Manager->setGroupPaused(true, 1);
	EXPECT_EQ(music->getState(), ESS_PAUSED);
	EXPECT_EQ(sfx->getState(), ESS_PLAYING);
	// A paused group still accepts a new copy and returns it, but the copy begins paused and waits
	// for the group to be resumed.
	CSoundCue* nextMusic = play("Music");
	ASSERT_TRUE(nextMusic);
	EXPECT_EQ(nextMusic->getState(), ESS_PAUSED);
	EXPECT_EQ(play("Sfx")->getState(), ESS_PLAYING);
	Manager->setGroupPaused(false, 1);
	EXPECT_EQ(nextMusic->getState(), ESS_PLAYING);
	EXPECT_EQ(play("Music")->getState(), ESS_PLAYING);
}

TEST_F(CSoundManagerTest, StopCueFadeOut)
{
	struct SCase
	{
		int32_t GroupFadeOut;
		int32_t FadeOut;
		int32_t Duration; // 0: stopped at once
	};
	// A fade-out of 0 takes the group's value, a negative one stops at once, and a positive one is
	// used as it is. If the group's value is 0 as well, the cue stops at once.
	const SCase cases[] = {{0, 0, 0}, {1000, -5, 0}, {1000, 0, 1000}, {1000, 300, 300}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.GroupFadeOut << " " << c.FadeOut);
		Manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
		Manager->getGroup(2).FadeOutMs = c.GroupFadeOut;
		addCue("Hum", 2, true);
		CSoundCue* copy = play("Hum");
		ASSERT_TRUE(copy);
		// The extra reference keeps the sound readable after a stop that may make the copy let go
		// of it.
		CSmartPointer<CFakeSound> sound(soundOf(copy));
		Manager->stopCue(NameId("Hum"), c.FadeOut);
		if (c.Duration == 0) {
			EXPECT_EQ(copy->getState(), ESS_STOPPED);
			EXPECT_EQ(sound->getState(), ESS_STOPPED);
		} else {
			EXPECT_EQ(copy->getFadeState(), ESCF_OUT);
			EXPECT_EQ(copy->getFadeDuration(), c.Duration);
		}
		// Stopping a name that is not playing does nothing.
		Manager->stopCue(NameId("Nothing"), -1);
	}
}

TEST_F(CSoundManagerTest, StopCuePassesOverACopyThatFadesOut)
{
	addCue("Rain", 0, true);
	CSoundCue* first = play("Rain");
	CSoundCue* second = play("Rain");
	ASSERT_TRUE(first && second);

	// A call stops one copy only: the oldest that is not fading out already.
	Manager->stopCue(NameId("Rain"), 1000);
	EXPECT_EQ(first->getFadeState(), ESCF_OUT);
	EXPECT_EQ(second->getFadeState(), ESCF_NONE);
	tick(200);
	// the second stop reaches the newer copy and leaves the running fade alone
	Manager->stopCue(NameId("Rain"), 1000);
	EXPECT_EQ(second->getFadeState(), ESCF_OUT);
	EXPECT_EQ(first->getFadeTime(), 800);

	// with only fading copies left, a stop at once still cuts the oldest short
	Manager->stopCue(NameId("Rain"), 1000);
	EXPECT_EQ(first->getFadeTime(), 800);
	Manager->stopCue(NameId("Rain"), -1);
	EXPECT_EQ(first->getState(), ESS_STOPPED);
	// The stop at once ended the oldest copy alone; the newer one continues its fade.
	EXPECT_EQ(second->getState(), ESS_PLAYING);

	// a copy stopped already but still in the list is passed over too
	Manager->stopCue(NameId("Rain"), -1);
	EXPECT_EQ(second->getState(), ESS_STOPPED);
	// No tick has passed since the stops, so both copies are still listed although they have
	// ended.
	EXPECT_EQ(Manager->getPlayingCues().size(), 2u);
}

TEST_F(CSoundManagerTest, StopGroup)
{
	addCue("Master", -1);
	addCue("Sfx", 0);
	addCue("Ambient", 2, true);
	CSoundCue* master = play("Master");
	CSoundCue* sfx = play("Sfx");
	CSoundCue* ambient = play("Ambient", 1000);
	ASSERT_TRUE(master && sfx && ambient);

	// The copy is in the middle of its fade-in and still stops at once, without a fade-out.
	Manager->stopGroup(2);
	EXPECT_EQ(ambient->getState(), ESS_STOPPED);
	EXPECT_EQ(sfx->getState(), ESS_PLAYING);
	EXPECT_EQ(Manager->getPlayingCues().size(), 3u);
	// Here -1 stands for every group, so the copy in group 0 stops together with the master's own.
	Manager->stopGroup(-1);
	EXPECT_EQ(master->getState(), ESS_STOPPED);
	EXPECT_EQ(sfx->getState(), ESS_STOPPED);
	tick(1);
	EXPECT_TRUE(Manager->getPlayingCues().empty());
}

TEST_F(CSoundManagerTest, TheFirstRegistrationWins)
{
	CSoundCue* first = addCue("Click", 0);
	auto second = CSmartPointer<CSoundCue>::adopt(new CSoundCue(NameId("Click")));
	second->setGroup(4);
	second->addSound(test::makeFakeSound("other").get());
	// A refused cue gets no owner, and playing the name goes on using the group and the sound of
	// the first one.
	EXPECT_FALSE(Manager->registerCue(second.get()));
	EXPECT_EQ(first->getOwner(), Manager.get());
	EXPECT_EQ(second->getOwner(), nullptr);
	CSoundCue* copy = play("Click");
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getGroup(), 0);
	EXPECT_EQ(soundOf(copy)->Name, "Click");
}

// Writes down the finished events a copy is handed, and may play another cue
// from inside the delivery.
class CFinishedListener : public IEventListener
{
public:
	// Playing a cue from here adds a copy to the manager's list while its update is still dealing
	// with the ended one, so that update has to cope with a list that grows under it.
	bool onEvent(CEvent* event) override
	{
		auto* finished = dynamic_cast<CEventSoundFinished*>(event);
		if (!finished)
			return false;
		Finished.push_back(finished->getCue());
		// Without a manager or a name the listener only records.
		if (Manager && !PlayOnFinish.empty())
			Manager->playCue(NameId(PlayOnFinish), false, -1);
		return false;
	}

	std::vector<CSoundCue*> Finished;
	CSoundManager* Manager = nullptr;
	std::string PlayOnFinish;
};

TEST_F(CSoundManagerTest, AnEndedCopyIsToldAndLeavesTheList)
{
	addCue("Bell", 0);
	addCue("Echo", 0);
	// The manager drops its reference when the copy ends. This one keeps the copy alive for the
	// checks after the tick.
	CSmartPointer<CSoundCue> copy(play("Bell"));
	ASSERT_TRUE(copy);
	auto listener = CSmartPointer<CFinishedListener>::adopt(new CFinishedListener());
	listener->Manager = Manager.get();
	listener->PlayOnFinish = "Echo";
	copy->addPreListener(listener.get());

	// The sound is still running, so this update must not send the event.
	tick(10);
	EXPECT_TRUE(listener->Finished.empty());
	soundOf(copy.get())->finish();
	tick(10);
	ASSERT_EQ(listener->Finished.size(), 1u);
	EXPECT_EQ(listener->Finished[0], copy.get());
	EXPECT_FALSE(inList(copy.get()));
	EXPECT_TRUE(Manager->isCuePlaying(NameId("Echo")));
	// Only the reference of this test is left: neither the manager nor the delivered event has
	// kept one.
	EXPECT_EQ(copy->getReferenceCount(), 1);
}

TEST_F(CSoundManagerTest, FollowsTheAudioDriverEvents)
{
	auto driver = CSmartPointer<IAudioDriver>::adopt(createNullAudioDriver(nullptr));
	// The manager needs device events to follow the driver and flow events for its updates. With
	// either missing from the mask, a sender that filters by category would pass it over.
	EXPECT_EQ(Manager->getCategoryMask(), static_cast<uint32_t>(EEC_DEVICE | EEC_FLOW));
	CScopedEvent<CEventSystemDeviceAudioDriverCreated> created(driver.get());
	EXPECT_FALSE(Manager->onEvent(created.get()));
	EXPECT_EQ(Manager->getAudioDriver(), driver.get());
	// The event carries no driver. Its id alone makes the manager forget the pointer it holds,
	// which would otherwise dangle once the driver is gone.
	CScopedEvent<CAudioDriverDestroyed> destroyed;
	EXPECT_FALSE(Manager->onEvent(destroyed.get()));
	EXPECT_EQ(Manager->getAudioDriver(), nullptr);
}

TEST_F(CSoundManagerTest, CopiesKeptByCallersOutliveTheManager)
{
	CSmartPointer<CSoundCue> cue(addCue("Loop", 0, true));
	CSmartPointer<CSoundCue> copy(play("Loop"));
	ASSERT_TRUE(copy);
	// Releases the last reference to the manager while the cue and its copy live on. Their owner
	// pointers must be cleared at this point, since the calls below would otherwise reach a
	// destroyed manager.
	Manager = nullptr;
	EXPECT_EQ(cue->getOwner(), nullptr);
	EXPECT_EQ(copy->getOwner(), nullptr);
	// Without an owner a cue cannot play, and the result is null. A copy already playing can still
	// refresh its volume, fade out and stop.
	EXPECT_FALSE(cue->play(0));
	copy->updateVolume();
	copy->stop(100);
	copy->update(100);
	EXPECT_EQ(copy->getState(), ESS_STOPPED);
}

} // namespace
} // namespace korvix
