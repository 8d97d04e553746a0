/*
 * Works through a queue of logos with a countdown. nextLogo takes the front entry off the game's
 * logo configuration, puts its picture on the sprites and sets the countdown; onTick asks for the
 * next one when the time has run out. An empty queue leads to one closing pass that removes the
 * last picture and sets Finished, and only then does onTick try to open the next scene. The
 * entries are consumed as they are shown, so the shared configuration is empty at the end.
 */
#include "game/frontend/GLogosScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CLogger.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/properties/CPropertyContainer.h"
#include "game/app/GGameApplication.h"
#include "game/app/GLogosConfiguration.h"

namespace quellbay {

using namespace korvix;

namespace {

// A null parent gives null, so onLoaded can pass on a missing "Scene" node without a test of its
// own.
SpriteNode* findSprite(const BaseNode* parent, const char* name)
{
	return parent ? nodeCast<SpriteNode>(parent->findChild(NameId(name), 1)) : nullptr;
}

} // namespace

GLogosScene::GLogosScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
}

void GLogosScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	const BaseNode* scene = findChild(NameId("Scene"), 1);
	Logo1 = CSmartPointer<SpriteNode>(findSprite(scene, "Logo1"));
	Logo2 = CSmartPointer<SpriteNode>(findSprite(scene, "Logo2"));
}

void GLogosScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

GLogosConfiguration* GLogosScene::getConfiguration() const
{
	return gGameApplication ? gGameApplication->getLogosConfiguration() : nullptr;
}

bool GLogosScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	CApplication* application = findApplication();
	if (!application)
		return true;
	std::wstring caption;
	if (CTextDictionary* dictionary = application->getTextDictionary()) {
		// The dictionary has to be read before the lookup, as the title is one of its entries.
		dictionary->load(DictionaryPath);
		caption = dictionary->lookup("TitleName");
	}
	// Covers both a missing dictionary and a title that came back empty.
	if (caption.empty())
		caption = L"Quellbay";
	application->getSettings()->setStringW("TitleCaption", caption);
	application->setWindowCaption(caption);
	return true;
}

bool GLogosScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() != this)
		return false;
	nextLogo();
	return true;
}

bool GLogosScene::onControlPressed(CEventControlActivated* event) { return GBaseSceneNode::onControlPressed(event); }

bool GLogosScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	LogoTimeLeft -= static_cast<int>(milliseconds);
	// Zero still counts as time left: an entry of 100 ms under 50 ms ticks goes 50, 0, -50 and
	// changes on the third tick.
	if (LogoTimeLeft >= 0)
		return true;
	const GLogosConfiguration* configuration = getConfiguration();
	// An empty queue alone is not enough to leave. Until Finished is set, nextLogo must run once
	// more to clear the last picture and start the final wait.
	if ((configuration && !configuration->Logos.empty()) || !Finished) {
		nextLogo();
		return true;
	}
	// the timer ends once the loading scene is open; until then it tries again
	return !openNextScene();
}

bool GLogosScene::openNextScene()
{
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	if (files && files->fileExists(NextScenePath) && openSceneFile(NextScenePath, false, NameId("NavFrom"), NameId("NavTo")))
		return true;
	// The opening is tried again on later ticks, so the flag keeps the error to a single log
	// entry.
	if (!NextSceneMissingLogged) {
		getLogger()->logWithSource("Could not open the start-up loading scene; trying again", NextScenePath, ELL_ERROR);
		NextSceneMissingLogged = true;
	}
	return false;
}

bool GLogosScene::sendDown(int mode, CEvent* event)
{
	// The press is consumed even when the logo cannot be skipped, because skipLogo answers true
	// either way.
	if (event && event->isKindOf(CEventSystemMouseLeftDown::TypeId))
		return skipLogo();
	return GBaseSceneNode::sendDown(mode, event);
}

bool GLogosScene::skipLogo()
{
	if (LogoSkippable) {
		// The logo is not changed here; the next tick takes the time below zero and onTick moves
		// on. Clearing the flag makes further presses before that do nothing.
		LogoTimeLeft = 0;
		LogoSkippable = false;
	}
	return true;
}

bool GLogosScene::nextLogo()
{
	GLogosConfiguration* configuration = getConfiguration();
	if (!configuration || configuration->Logos.empty()) {
		if (Logo2) {
			// Logo1 takes over the picture before Logo2 is emptied, so the last logo can still be
			// shown going.
			if (Logo1) {
				Logo1->setState(NameId("Swap"), nullptr, NameId());
				Logo1->setAtlasTexture(Logo2->getAtlasTexture());
			}
			Logo2->setAtlasTexture(nullptr);
		}
		Finished = true;
		LogoTimeLeft = FinalWaitMs;
		return false;
	}
	// Copied by value, because pop_front destroys the entry in the list.
	const GLogoEntry entry = configuration->Logos.front();
	configuration->Logos.pop_front();
	CContentManager* content = getContentId().getOwner();
	auto texture = CSmartPointer<AtlasTexture>::adopt(
		content && !entry.Image.empty() ? content->loadAtlasTexture(entry.Image, true) : nullptr);
	// The time is set even when no picture was loaded, so such an entry acts as a blank pause of
	// its length.
	LogoTimeLeft = entry.Time;
	LogoSkippable = entry.Skippable;
	if (Logo2) {
		// Read before the textures move. With no picture on Logo2 there is nothing to swap from,
		// so the "Swap0" state is used in place of "Swap".
		const bool first = Logo2->getAtlasTexture() == nullptr;
		if (Logo1) {
			Logo1->setState(NameId("Swap"), nullptr, NameId());
			Logo1->setAtlasTexture(Logo2->getAtlasTexture());
		}
		Logo2->setState(NameId(first ? "Swap0" : "Swap"), nullptr, NameId());
		Logo2->setAtlasTexture(texture.get());
	}
	return true;
}

} // namespace quellbay
