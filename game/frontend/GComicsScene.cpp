/*
 * Plays a page of panels as a chain of named states, where the end of one state triggers the next
 * step. showNextPart moves PartIndex and brings a panel in; when that has appeared, showNextText
 * walks TextIndex through its texts, helped on by presses. The end of the last text leads to
 * endPanel, and the panel's own disappearance leads back to showNextPart. The chain depends on
 * listening to "Parts" and the current "Bg", so listen must be on while the page runs.
 */
#include "game/frontend/GComicsScene.h"

#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/sound/CSoundManager.h"
#include "game/frontend/GLoadingLevelScene.h"

namespace quellbay {

using namespace korvix;

namespace {

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

bool isText(const BaseNode* node)
{
	return named(node, "TextBg") || named(node, "TextBgNoWait") || named(node, "TextBgNoDisappear");
}

// The reference keeps the node alive while setState runs, since whatever the change sets off might
// drop it.
void enter(BaseNode* node, const char* state)
{
	CSmartPointer<BaseNode> keep(node);
	node->setState(NameId(state), nullptr, NameId());
}

} // namespace

GComicsScene::GComicsScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
}

void GComicsScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findPart(this, NameId("Scene"));
	DarkBg = findPart(scene, NameId("DarkBg"));
	BackButton = findPart(scene, NameId("BackButton"));
	if (BackButton)
		BackButton->setVisible(false);
	PartsNode = findPart(scene, NameId("Parts"));
	if (PartsNode) {
		for (uint32_t i = 0; i < PartsNode->getChildCount(); ++i) {
			BaseNode* part = PartsNode->getChild(i);
			Parts.push_back(part);
			part->setVisible(false);
		}
	}
	// With no panels there is nothing to wait for, so the way out is shown at once.
	if (BackButton && Parts.empty())
		BackButton->setVisible(true);
}

void GComicsScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

BaseNode* GComicsScene::currentPart() const { return hasCurrentPart() ? Parts[PartIndex] : nullptr; }

BaseNode* GComicsScene::currentText() const
{
	return TextIndex >= 0 && TextIndex < static_cast<int>(Texts.size()) ? Texts[TextIndex] : nullptr;
}

// At most one "Bg" is listened to: the old one is let go before the new one is taken, and the same
// one again is skipped so that it is not registered twice.
void GComicsScene::listenToBg(BaseNode* bg)
{
	if (ListenedBg == bg)
		return;
	if (ListenedBg)
		ListenedBg->removePreListener(this);
	ListenedBg = bg;
	if (ListenedBg)
		ListenedBg->addPreListener(this);
}

void GComicsScene::listen(bool on)
{
	if (on == Listening)
		return;
	Listening = on;
	if (PartsNode) {
		if (on)
			PartsNode->addPreListener(this);
		else
			PartsNode->removePreListener(this);
	}
	// Coming back in the middle of a panel picks up its "Bg" again; showNextPart covers the panels
	// that follow.
	BaseNode* part = currentPart();
	listenToBg(on && part ? findPart(part, NameId("Bg")) : nullptr);
}

void GComicsScene::showNextPart()
{
	CSmartPointer<BaseNode> self(this);
	listenToBg(nullptr);
	++PartIndex;
	if (PartIndex >= static_cast<int>(Parts.size())) {
		// Clamped, so further calls stay just past the end and hasCurrentPart stays false.
		PartIndex = static_cast<int>(Parts.size());
		if (BackButton) {
			BackButton->setVisible(true);
			enter(BackButton, "OnAppear");
		}
		return;
	}
	BaseNode* part = Parts[PartIndex];
	if (!MiniGameDone && findPart(part, NameId("NavToMini3Marker"))) {
		MiniGameDone = true;
		// Steps back so that the next call lands on this panel again: from 2 it returns to 1, the
		// next call makes it 2, and the flag now lets the panel show.
		--PartIndex;
		openAuction();
		return;
	}
	Texts.clear();
	BaseNode* bg = findPart(part, NameId("Bg"));
	if (bg) {
		if (Listening)
			listenToBg(bg);
		for (uint32_t i = 0; i < bg->getChildCount(); ++i) {
			if (isText(bg->getChild(i)))
				Texts.push_back(bg->getChild(i));
		}
	}
	// Hidden before the panel shows, so that each text waits for its turn.
	for (BaseNode* text : Texts)
		text->setVisible(false);
	TextIndex = -1;
	part->setVisible(true);
	enter(part, "OnAppear");
	playCue("ObjectivesWindow");
}

void GComicsScene::showNextText()
{
	if (!hasCurrentPart())
		return;
	CSmartPointer<BaseNode> self(this);
	// Only a plain "TextBg" leaves when the next text is due; the other two kinds stay.
	if (BaseNode* text = currentText(); named(text, "TextBg"))
		enter(text, "OnDisappear");
	++TextIndex;
	if (TextIndex < static_cast<int>(Texts.size())) {
		BaseNode* text = Texts[TextIndex];
		text->setVisible(true);
		enter(text, "OnAppear");
		playCue("ComicsText");
		return;
	}
	// Without texts, no text's end will lead to endPanel, so the panel is sent off from here.
	if (Texts.empty()) {
		PartEnding = true;
		enter(Parts[PartIndex], "OnDisappear");
	}
}

void GComicsScene::endPanel()
{
	for (BaseNode* text : Texts) {
		if (!named(text, "TextBgNoDisappear"))
			text->setVisible(false);
	}
	// Set before the state is entered, because the end of "OnDisappear" clears it; until then
	// presses do not advance the texts.
	PartEnding = true;
	// Copied because the state change may already move PartIndex on.
	const int ending = PartIndex;
	enter(Parts[ending], "OnDisappear");
	if (!DarkBg)
		return;
	if (ending == 0) {
		enter(DarkBg, "OnAppear");
	} else if (ending == static_cast<int>(Parts.size()) - 1) {
		enter(DarkBg, "OnDisappear");
		// Of four panels, the end of index 3 unhides 0 to 2.
		for (int i = 0; i < ending; ++i)
			enter(Parts[i], "Unhide");
	}
}

void GComicsScene::openAuction()
{
	SceneNode* loading = openSceneFile(LoadingFile, true, NameId("NavFromComics3"), NameId("NavToComics3"));
	if (!loading) {
		getLogger()->logWithSource("Comic: the loading scene could not be opened for the auction", LoadingFile,
			ELL_WARNING);
		return;
	}
	// The cast is valid only for this kind of scene; another kind gets no level name.
	if (loading->isKindOf(EGT_LOADING_LEVEL_SCENE))
		static_cast<GLoadingLevelScene*>(loading)->setLevelName(AuctionLevel);
}

bool GComicsScene::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	BaseNode* part = currentPart();
	if (!part || event->getNode() != part)
		return GBaseSceneNode::onChildrenStateDone(event);
	CSmartPointer<BaseNode> self(this);
	if (event->getStateName() == NameId("OnAppear")) {
		showNextText();
	} else if (event->getStateName() == NameId("OnDisappear")) {
		PartEnding = false;
		showNextPart();
	}
	return false;
}

bool GComicsScene::onChildStateDone(CEventNodeStateDone* event)
{
	BaseNode* node = event->getNode();
	if (!node || !isText(node) || !hasCurrentPart())
		return GBaseSceneNode::onChildStateDone(event);
	CSmartPointer<BaseNode> self(this);
	const int count = static_cast<int>(Texts.size());
	if (node == currentText()) {
		// The two special kinds call up the next text as soon as they have appeared, while a
		// "TextBg" waits for a press.
		if (event->getStateName() == NameId("OnAppear") && !named(node, "TextBg"))
			showNextText();
	} else if (count > 0 && TextIndex >= count && node == Texts.back() &&
		event->getStateName() == NameId("OnDisappear")) {
		// With two texts, a press on the last one makes TextIndex 2, and the panel ends only when
		// that text's "OnDisappear" is over.
		endPanel();
	}
	return false;
}

void GComicsScene::goBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")); }

bool GComicsScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this) {
		if (event->getFromScene() == this)
			listen(false);
		return false;
	}
	listen(true);
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId("ComicsMusic"), true, 0);
	return true;
}

bool GComicsScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() != this)
		return false;
	CSmartPointer<BaseNode> self(this);
	// The flag starts the page afresh, as showNextPart turns -1 into 0; without it the page goes
	// on with the panel after PartIndex.
	if (event->getFlag())
		PartIndex = -1;
	showNextPart();
	return true;
}

bool GComicsScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	CSmartPointer<BaseNode> self(this);
	// A press on anything but the button asks for the next text, unless the panel is already on
	// its way out.
	if (BackButton && event->getControl() == BackButton)
		goBack();
	else if (!PartEnding)
		showNextText();
	return true;
}

bool GComicsScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE)
		return false;
	CSmartPointer<BaseNode> self(this);
	goBack();
	return true;
}

} // namespace quellbay
