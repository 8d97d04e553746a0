#pragma once

#include "engine/content/CContent.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

#include <vector>

namespace quellbay {

class GIntroScene;

// One step of the start-up loading and its share of the progress bar.
struct SIntroStep
{
	void (GIntroScene::*Run)();
	float Weight;
};

// The start-up loading: registers the game's node classes and loads what every
// later scene shares, one step of a fixed table every step period, moves the
// bar "Scene"/"Progress" over "Scene"/"ProgressBg" by the weights done, and
// opens the main menu once every step ran and the bar caught up. It keeps the
// atlas and particle collections it loaded for as long as it lives.
class GIntroScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GIntroScene, EGT_INTRO_SCENE, GBaseSceneNode)
public:
	static constexpr const char* NextScenePath = "scenes/MainMenuScene.kscn";
	static constexpr int StepPeriodMs = 50;

	explicit GIntroScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// The steps in order; made on first use.
	static const std::vector<SIntroStep>& getSteps();

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;
	void updateProgressBar();

	float getShownProgress() const { return ShownProgress; }
	float getDoneWeight() const { return DoneWeight; }
	float getTotalWeight() const { return TotalWeight; }
	size_t getStepIndex() const { return StepIndex; }
	size_t getAtlasCollectionCount() const { return AtlasCollections.size(); }
	size_t getParticleCollectionCount() const { return ParticleCollections.size(); }

private:
	void registerNodeClasses();
	void loadSoundPack();
	void loadBuildingAtlases();
	void loadEnvironmentAtlases();
	void loadMiniGameAtlases();
	void loadMainMenuAtlas();
	void loadGameMenuAtlas();
	void loadMenuAtlases();
	void loadMainTemplates();
	void loadLevelTemplates();
	void loadGameConfigurations();
	void loadComicsAndStartReporting();

	// Null, with a warning naming the path, when the file does not load.
	korvix::CSmartPointer<korvix::CContent> load(korvix::ContentTypeCode type, const char* path);
	void loadAtlasCollection(const char* path);
	void loadParticleCollection(const char* path);
	// The scene's root when it is a template collection; null otherwise.
	korvix::CSmartPointer<korvix::BaseNode> loadTemplateCollection(const char* path);
	// Opens the file with the file system's XML reader and hands it to load.
	template <class TConfiguration>
	void loadConfiguration(TConfiguration* configuration, const char* path);

	korvix::BaseNode* ProgressBg = nullptr;
	korvix::BaseNode* Progress = nullptr;
	float ShownProgress = 0;
	float DoneWeight = 0;
	float TotalWeight = 0;
	size_t StepIndex = 0;
	int StepClock = 0;
	std::vector<korvix::CSmartPointer<korvix::CContent>> AtlasCollections;
	std::vector<korvix::CSmartPointer<korvix::CContent>> ParticleCollections;
};

} // namespace quellbay
