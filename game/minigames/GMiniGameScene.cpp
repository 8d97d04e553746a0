#include "game/minigames/GMiniGameScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GResultReporter.h"
#include "game/minigames/GHintPathsFile.h"
#include "game/minigames/GMiniCompletedScene.h"

#include <SColor.h>

namespace quellbay {

using namespace korvix;

namespace {

BaseNode* childNamed(const BaseNode* parent, const char* name)
{
	return parent ? parent->findChild(NameId(name), 1) : nullptr;
}

// The result record as the reporter takes it: name, seconds, points.
std::wstring resultRecord(const std::wstring& playerName, uint32_t seconds)
{
	return playerName + L";" + std::to_wstring(seconds) + L";0";
}

} // namespace

GMiniGameScene::GMiniGameScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	setInterval(TimerIntervalMs);
}

void GMiniGameScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* ui = childNamed(childNamed(this, "Scene"), "UI");
	if (!ui)
		return;
	LinetNode = childNamed(ui, "Linet");
	LinetTextNode = childNamed(ui, "LinetText");
}

void GMiniGameScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GMiniGameScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	IntroPhaseTime += static_cast<int>(milliseconds);
	if (IntroPhase == EIP_PROMPT_HIDDEN && IntroPhaseTime >= PromptDelay)
		setIntroPhase(EIP_PROMPT_SHOWN);
	return true;
}

bool GMiniGameScene::loadConfiguration(const std::string& levelFolder)
{
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	const std::string path = levelFolder + ConfigurationFileName;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader) {
		getLogger()->logWithSource("Unable to find configuration for the minigame", levelFolder.c_str(), ELL_ERROR);
		return false;
	}
	readConfiguration(reader.get());
	return true;
}

bool GMiniGameScene::readConfiguration(io::IXMLReader* reader)
{
	if (!reader)
		return false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		const std::wstring& name = reader->getNodeName();
		if (type == io::EXML_ELEMENT_END && name == L"MiniGame")
			return true;
		if (type != io::EXML_ELEMENT)
			continue;
		if (name == L"MaxLevelTime")
			MaxLevelTime = reader->getAttributeValueAsInt(L"Value", MaxLevelTime);
		else if (name == L"ExpertScore")
			ExpertScore = reader->getAttributeValueAsInt(L"Value", ExpertScore);
		else
			readGameElement(reader);
	}
	return false;
}

void GMiniGameScene::readGameElement(io::IXMLReader*) {}

void GMiniGameScene::setIntroPhase(int phase)
{
	IntroPhase = phase;
	IntroPhaseTime = 0;
	if (phase == EIP_PROMPT_HIDDEN) {
		if (LinetTextNode)
			LinetTextNode->setTintColor(irr::video::SColor(0, 255, 255, 255));
	} else if (phase == EIP_PROMPT_SHOWN) {
		if (LinetTextNode)
			LinetTextNode->setState(NameId("Appear"), nullptr, NameId());
	} else if (phase == EIP_PLAYING) {
		if (LinetNode)
			LinetNode->setState(NameId("Disappear"), nullptr, NameId());
		if (LinetTextNode)
			LinetTextNode->setState(NameId("Disappear"), nullptr, NameId());
	}
}

bool GMiniGameScene::takePlayingAction()
{
	if (IntroPhase == EIP_PROMPT_SHOWN) {
		setIntroPhase(EIP_PLAYING);
		return false;
	}
	return IntroPhase == EIP_PLAYING;
}

int GMiniGameScene::storeResult()
{
	CProfile* profile = getProfileManager() ? getProfileManager()->getActiveProfile() : nullptr;
	if (!profile)
		return 0;
	const int32_t levelIndex = profile->getInt("LevelIndex");
	int gain = 0;
	if (!GProfileNumberList::isIndexInRange(levelIndex)) {
		// a profile value never sizes a list
		getLogger()->logWithSource("Mini game result not stored: level index out of range",
			std::to_string(levelIndex).c_str(), ELL_WARNING);
	} else {
		if (profile->getInt("MaxUnlockedLevelIndex") < levelIndex) {
			profile->setInt("MaxUnlockedLevelIndex", levelIndex);
			profile->setInt("LevelIndex", levelIndex + 1);
		}
		std::vector<int32_t> scores = GProfileNumberList::read(profile->getStringW("Scores"));
		GProfileNumberList::extendTo(scores, levelIndex);
		if (scores[levelIndex] < Score) {
			gain = Score - scores[levelIndex];
			scores[levelIndex] = Score;
		}
		profile->setStringW("Scores", GProfileNumberList::write(scores));
		// the last time counts, not the fastest
		std::vector<int32_t> times = GProfileNumberList::read(profile->getStringW("Times"));
		GProfileNumberList::extendTo(times, levelIndex);
		times[levelIndex] = static_cast<int32_t>(std::min<uint32_t>(ElapsedTime, INT32_MAX));
		profile->setStringW("Times", GProfileNumberList::write(times));
		if (!profile->save())
			getLogger()->logWithSource("Mini game result: the profile could not be saved", toUtf8(profile->getName()).c_str(),
				ELL_ERROR);
	}
	if (gGameApplication && gGameApplication->getResultReporter())
		gGameApplication->getResultReporter()->reportLevelResult(
			profile->getString("LevelName"), resultRecord(profile->getName(), ElapsedTime / 1000));
	return gain;
}

void GMiniGameScene::finishGame()
{
	// a result is stored once, also when the dialog cannot open
	if (IntroPhase == EIP_FINISHED)
		return;
	setIntroPhase(EIP_FINISHED);
	CSmartPointer<BaseNode> self(this);
	const int gain = storeResult();
	if (gGameApplication)
		gGameApplication->onLevelBreak("");
	CContentManager* content = getContentId().getOwner();
	auto loaded = CSmartPointer<BaseNode>::adopt(content ? content->loadScene(ResultsScenePath) : nullptr);
	auto* results = nodeCast<GMiniCompletedScene>(loaded.get());
	if (!results) {
		getLogger()->logWithSource("Unable to open the mini game results", ResultsScenePath, ELL_ERROR);
		return;
	}
	results->setResults(static_cast<uint32_t>(std::max(MaxLevelTime, 0)), ElapsedTime, static_cast<uint32_t>(gain));
	openScene(results, true, NameId("NavFrom"), NameId("NavTo"));
}

void GMiniGameScene::playMiniGameMusic()
{
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId("MiniGamesMusic"), true, 0);
}

void GMiniGameScene::loadHintPathsOf(io::IXMLReader* reader, GLevelPaths& paths)
{
	CApplication* application = findApplication();
	loadHintPaths(application ? application->getFileSystem() : nullptr, toUtf8(reader->getAttributeValue(L"Value")), paths);
}

} // namespace quellbay
