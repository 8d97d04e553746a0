/*
 * Spreads the start-up work over ticks instead of doing it in one call. A clock gathers the tick
 * times, and each time it passes the step period one table entry runs and adds its weight to
 * DoneWeight; ShownProgress follows that value in small moves on every tick. Once the table is
 * used up and the two values are equal, the same clock paces the attempts to open the next scene,
 * and the timer is given up after one succeeds. A file that fails to load is logged and the
 * remaining steps still run.
 */
#include "game/frontend/GIntroScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CTimerManager.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundPack.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelScores.h"
#include "game/level/GResultReporter.h"
#include "game/level/GUpgradesConfiguration.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

void logNotLoaded(const char* path)
{
	getLogger()->logWithSource("Start-up file not loaded", path, ELL_WARNING);
}

} // namespace

GIntroScene::GIntroScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
}

const std::vector<SIntroStep>& GIntroScene::getSteps()
{
	// Registration stands first because later steps load scene files, whose nodes are made through
	// the factory. The weights are relative shares: they add up to 160, so a step of 10 is worth a
	// sixteenth of the bar.
	static const std::vector<SIntroStep> steps = {
		{&GIntroScene::registerNodeClasses, 10},
		{&GIntroScene::loadSoundPack, 20},
		{&GIntroScene::loadBuildingAtlases, 10},
		{&GIntroScene::loadEnvironmentAtlases, 10},
		{&GIntroScene::loadMiniGameAtlases, 10},
		{&GIntroScene::loadMainMenuAtlas, 10},
		{&GIntroScene::loadGameMenuAtlas, 10},
		{&GIntroScene::loadMenuAtlases, 10},
		{&GIntroScene::loadMainTemplates, 30},
		{&GIntroScene::loadLevelTemplates, 30},
		{&GIntroScene::loadGameConfigurations, 5},
		{&GIntroScene::loadComicsAndStartReporting, 5},
	};
	return steps;
}

void GIntroScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	// Either bar node may be missing from the scene file; the pointers then stay null and the
	// loading goes on without a visible bar.
	if (const BaseNode* scene = findChild(NameId("Scene"), 1)) {
		ProgressBg = scene->findChild(NameId("ProgressBg"), 1);
		Progress = scene->findChild(NameId("Progress"), 1);
	}
	for (const SIntroStep& step : getSteps())
		TotalWeight += step.Weight;
}

void GIntroScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GIntroScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	return event->getToScene() == this;
}

bool GIntroScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() != this)
		return false;
	// Starts the period afresh, so the next step comes no sooner than a full period after the
	// transition ended.
	StepClock = 0;
	return true;
}

bool GIntroScene::onControlPressed(CEventControlActivated* event) { return GBaseSceneNode::onControlPressed(event); }

bool GIntroScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	StepClock += static_cast<int>(milliseconds);
	// The clock must exceed the period, and what is left over is dropped. With 16 ms ticks it
	// reads 16, 32, 48, 64, so a step runs on every fourth tick. One very long tick still runs a
	// single step.
	if (StepClock > StepPeriodMs) {
		StepClock = 0;
		const std::vector<SIntroStep>& steps = getSteps();
		if (StepIndex < steps.size()) {
			const SIntroStep& step = steps[StepIndex];
			(this->*step.Run)();
			DoneWeight += step.Weight;
			++StepIndex;
		} else if (ShownProgress == DoneWeight) {
			// Holds a reference to this scene until the block ends, because the timer registration
			// is still read after the opening call has returned.
			CSmartPointer<BaseNode> self(this);
			// when it does not open, the next step period tries again
			if (openSceneFile(NextScenePath, false, NameId("NavFrom"), NameId("NavTo")) && getTimerRegistration())
				ITimerListener::setTimerManager(nullptr);
		}
	}
	updateProgressBar();
	return true;
}

void GIntroScene::updateProgressBar()
{
	// A zero total would make the division below meaningless, and a bar that has caught up needs
	// no new bounds.
	if (TotalWeight == 0 || ShownProgress == DoneWeight)
		return;
	// One tick moves the bar by at most a fiftieth of the total, here 160 / 50 = 3.2, so a step of
	// 10 takes four ticks: 3.2, 6.4, 9.6, 10. The minimum ends on DoneWeight itself, which lets
	// the equality test in onTick succeed.
	ShownProgress = std::min(ShownProgress + TotalWeight / 50, DoneWeight);
	// Checked only after ShownProgress has moved, since onTick waits for that value even when
	// there is no bar to draw.
	if (!ProgressBg || !Progress)
		return;
	const irr::core::vector3df& full = ProgressBg->getBounds();
	// Only the width changes: with a background 400 wide, 40 of 160 done gives a bar 100 wide.
	Progress->setBounds(irr::core::vector3df(full.X * ShownProgress / TotalWeight, full.Y, full.Z));
	Progress->updateAbsoluteTransform();
}

CSmartPointer<CContent> GIntroScene::load(ContentTypeCode type, const char* path)
{
	// The game's content manager comes first; the one this scene's own id belongs to serves when
	// there is no game application.
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : getContentId().getOwner();
	auto loaded = CSmartPointer<CContent>::adopt(content ? content->getContent(type, path, true) : nullptr);
	if (!loaded)
		logNotLoaded(path);
	return loaded;
}

void GIntroScene::loadAtlasCollection(const char* path)
{
	// A collection that did not load is not stored, so the count getter tells how many really
	// arrived.
	if (CSmartPointer<CContent> collection = load(ECT_ATLAS_TEXTURE_COLLECTION, path))
		AtlasCollections.push_back(collection);
}

void GIntroScene::loadParticleCollection(const char* path)
{
	if (CSmartPointer<CContent> collection = load(ECT_PARTICLE_COLLECTION, path))
		ParticleCollections.push_back(collection);
}

CSmartPointer<BaseNode> GIntroScene::loadTemplateCollection(const char* path)
{
	CSmartPointer<CContent> loaded = load(ECT_SCENE_NODE, path);
	auto* root = dynamic_cast<BaseNode*>(loaded.get());
	// The result takes its own reference to the root, because the local one ends with this
	// function. Callers rely on this kind check when they cast the result to
	// TemplateCollectionNode.
	if (root && root->isKindOf(ENT_TEMPLATE_COLLECTION_NODE))
		return CSmartPointer<BaseNode>(root);
	// A file that did not load at all was already logged by load, so this warning is kept for
	// files of the wrong kind.
	if (loaded)
		getLogger()->logWithSource("Not a template collection", path, ELL_WARNING);
	return CSmartPointer<BaseNode>();
}

// The template is called from this source file, so its definition can stay out of the header.
template <class TConfiguration>
void GIntroScene::loadConfiguration(TConfiguration* configuration, const char* path)
{
	CApplication* application = gGameApplication ? gGameApplication->getApplication() : nullptr;
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader) {
		logNotLoaded(path);
		return;
	}
	// Tested after the file was opened, so a missing file is logged even when there is no
	// configuration object to fill.
	if (configuration)
		configuration->load(reader.get());
}

void GIntroScene::registerNodeClasses() { registerStartupNodeClasses(CNodeFactory::getInstance()); }

void GIntroScene::loadSoundPack()
{
	CSmartPointer<CContent> loaded = load(ECT_SOUND_PACK, "sounds/SoundPack.xml");
	auto* pack = dynamic_cast<CSoundPack*>(loaded.get());
	CApplication* application = gGameApplication ? gGameApplication->getApplication() : nullptr;
	// Cues are registered only when the file really held a sound pack and there is an application
	// to supply the sound manager.
	if (pack && application)
		pack->registerCues(application->getSoundManager());
}

void GIntroScene::loadBuildingAtlases() { loadAtlasCollection("atlases/Buildings.xml"); }

void GIntroScene::loadEnvironmentAtlases()
{
	loadAtlasCollection("atlases/Env1.xml");
	loadAtlasCollection("atlases/Env2.xml");
}

void GIntroScene::loadMiniGameAtlases()
{
	for (const char* path : {"atlases/Minigame1.xml", "atlases/Minigame2.xml", "atlases/Minigame3.xml",
			 "atlases/Minigame4.xml"})
		loadAtlasCollection(path);
}

void GIntroScene::loadMainMenuAtlas() { loadAtlasCollection("atlases/MainMenu.xml"); }

void GIntroScene::loadGameMenuAtlas() { loadAtlasCollection("atlases/GameMenu.xml"); }

void GIntroScene::loadMenuAtlases()
{
	for (const char* path : {"atlases/ObjMenu.xml", "atlases/ShopMenu.xml", "atlases/MapMenu.xml"})
		loadAtlasCollection(path);
}

void GIntroScene::loadMainTemplates()
{
	loadParticleCollection("scenes/ParticleCollection.xml");
	CSmartPointer<BaseNode> templates = loadTemplateCollection("scenes/TemplateCollection.kscn");
	SceneManager* scenes = gGameApplication ? gGameApplication->getMainSceneManager() : nullptr;
	if (templates && scenes)
		scenes->setTemplateCollection(static_cast<TemplateCollectionNode*>(templates.get()));
}

void GIntroScene::loadLevelTemplates()
{
	loadParticleCollection("levels/common/ParticleCollection.xml");
	CSmartPointer<BaseNode> templates = loadTemplateCollection("levels/common/TemplateCollection.kscn");
	SceneManager* scenes = gGameApplication ? gGameApplication->getLevelSceneManager() : nullptr;
	// Without the collection or the level scene manager there is nothing to add the fireworks to,
	// so they are not loaded either.
	if (!templates || !scenes)
		return;
	auto* collection = static_cast<TemplateCollectionNode*>(templates.get());
	scenes->setTemplateCollection(collection);
	// The fireworks join the collection just handed to the level scene manager. One that does not
	// load is logged by load, and the others are still added.
	for (const char* path : {"levels/common/Fireworks/1/f.kscn", "levels/common/Fireworks/2/f.kscn",
			 "levels/common/Fireworks/3/f.kscn", "levels/common/Fireworks/4/f.kscn"}) {
		CSmartPointer<CContent> firework = load(ECT_SCENE_NODE, path);
		if (auto* node = dynamic_cast<BaseNode*>(firework.get()))
			collection->addTemplate(node);
	}
}

void GIntroScene::loadGameConfigurations()
{
	GGameApplication* game = gGameApplication;
	// A null configuration is passed on rather than skipped, which leaves both the file check and
	// the null check to loadConfiguration.
	loadConfiguration(game ? game->getBuildingsConfiguration() : nullptr, "levels/common/BuildingsConfiguration.xml");
	loadConfiguration(game ? game->getUpgradesConfiguration() : nullptr, "levels/common/UpgradesConfiguration.xml");
	loadConfiguration(game ? game->getLevelScores() : nullptr, "levels/common/LevelScores.xml");
}

void GIntroScene::loadComicsAndStartReporting()
{
	GGameApplication* game = gGameApplication;
	loadConfiguration(game ? game->getComicsConfiguration() : nullptr, "scenes/ComicsConfiguration.xml");
	// Reporting starts in the last step of the table, after the scores and the other
	// configurations were read, and does not depend on the comics file having loaded.
	if (GResultReporter* reporter = game ? game->getResultReporter() : nullptr)
		reporter->start();
}

} // namespace quellbay
