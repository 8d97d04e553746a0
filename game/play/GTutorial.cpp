/*
 * Plays a sequence of hints over a scene, each with a window, text, skip button and arrows. A
 * tutorial is loaded, then started, then driven by update(), which ends the current hint when one
 * of its actions completes, its message box is acknowledged or its kind is switched off. Events
 * reach the current hint's actions through onEvent(), which can consume them. CurrentIndex is the
 * shared state: past the last hint, nothing runs any more and update() removes the nodes. openOn()
 * and closeOn() form a pair around a host listener.
 */
#include "game/play/GTutorial.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/play/GTutorialHints.h"
#include "game/play/GTutorialReader.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr uint32_t TutorialCategories = EEC_KEYBOARD | EEC_MOUSE | EEC_SCENE;

// Takes the node out of its parent before dropping the reference, so it does not stay behind in
// the scene.
void detachNode(CSmartPointer<BaseNode>& node)
{
	if (node && node->getParent())
		node->getParent()->removeChild(node.get());
	node = nullptr;
}

CSoundManager* soundManager()
{
	CApplication* application = gGameApplication ? gGameApplication->getApplication() : nullptr;
	return application ? application->getSoundManager() : nullptr;
}

} // namespace

// Builds the nodes under the owner as far as the templates allow. Hints is created last, so a null
// Hints means there is no owner or no window, and the other methods treat that as a tutorial with
// nothing to show.
GTutorial::GTutorial(BaseNode* owner, TemplateCollectionNode* templates, CContentManager* content)
	: ContentManager(content), OwnerNode(owner)
{
	CategoryMask = TutorialCategories;
	if (!owner)
		return;
	ArrowLayer = CSmartPointer<BaseNode>(owner->addNewChild<BaseNode>());
	ArrowLayer->setPosition(irr::core::vector3df(0.f, 0.f, ArrowDepth));
	ArrowTemplate = CSmartPointer<BaseNode>(templates ? templates->getTemplate(NameId("TutorialArrow")) : nullptr);
	BaseNode* pattern = templates ? templates->getTemplate(NameId("TutorialWindow")) : nullptr;
	if (!pattern)
		return;
	Window = CSmartPointer<BaseNode>(pattern->clone(owner, owner->getOwner()));
	if (!Window)
		return;
	// the window's controls take their looks once they know the scene manager
	BaseNode* manager = dynamic_cast<SceneManager*>(owner->getOwner());
	Window->route(ERM_SELF_THEN_DOWN, CScopedEvent<CEventSceneAttached>(manager).get());
	// Stays hidden until showHint() finds a hint that needs it; that first appearance also
	// triggers the sound and the transition.
	Window->setVisible(false);
	TextNode = nodeCast<korvix::TextNode>(Window->findChild(NameId("Text"), 1));
	SkipButton = nodeCast<ButtonNode>(Window->findChild(NameId("SkipTutorialButton"), 1));
	SkipHighlight = SkipButton ? SkipButton->findChild(NameId("bg"), 1) : nullptr;
	Hints = CSmartPointer<GTutorialHints>::adopt(new GTutorialHints());
}

GTutorial::~GTutorial() { removeNodes(); }

// Loads the hints and puts the tutorial ahead of the host's own handling. The tutorial is returned
// even if loading failed, and it is not started: the caller must call start() and later closeOn().
CSmartPointer<GTutorial> GTutorial::openOn(IEventListener* host, BaseNode* scene, io::IXMLReader* reader,
	const std::string& source)
{
	if (!gGameApplication)
		return nullptr;
	SceneManager* scenes = gGameApplication->getMainSceneManager();
	auto tutorial = CSmartPointer<GTutorial>::adopt(
		new GTutorial(scene, scenes ? scenes->getTemplateCollection() : nullptr, gGameApplication->getContentManager()));
	// There is no target here, so postResume() sends nothing for a tutorial opened this way.
	tutorial->load(reader, nullptr, source);
	host->addPreListener(tutorial.get());
	return tutorial;
}

CSmartPointer<GTutorial> GTutorial::openFileOn(IEventListener* host, BaseNode* scene, const std::string& path)
{
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader) {
		getLogger()->logWithSource("Unable to open the tutorial", path.c_str(), ELL_WARNING);
		return nullptr;
	}
	if (!scene)
		return nullptr;
	return openOn(host, scene, reader.get(), path);
}

void GTutorial::closeOn(IEventListener* host, CSmartPointer<GTutorial>& holder)
{
	if (!holder)
		return;
	// The local reference keeps the tutorial alive through removal and stop(), while the caller's
	// holder is already empty for anything that looks at it meanwhile.
	CSmartPointer<GTutorial> tutorial = holder;
	holder = nullptr;
	host->removePreListener(tutorial.get());
	tutorial->stop();
}

bool GTutorial::load(io::IXMLReader* reader, IEventListener* target, const std::string& source)
{
	Target = target;
	if (!Hints) {
		getLogger()->logWithSource(
			"Tutorial: no template \"TutorialWindow\", the tutorial shows nothing", source.c_str(), ELL_WARNING);
		return false;
	}
	Hints->clear();
	return GTutorialReader(source).read(reader, *Hints);
}

GTutorialHint* GTutorial::getCurrentHint() const { return Hints ? Hints->at(CurrentIndex) : nullptr; }

bool GTutorial::isRunning() const { return Hints && CurrentIndex < Hints->size(); }

// Tips and tutorial hints have separate switches; the hint's Tip flag picks the one that applies.
bool GTutorial::isSwitchedOff(const GTutorialHint& hint) const
{
	return hint.Tip ? TipsDisabled : TutorialHintsDisabled;
}

void GTutorial::start()
{
	CurrentIndex = 0;
	// Set before the check below, so a tutorial without hints is seen as finished by the next
	// update().
	Started = true;
	if (!Hints || !OwnerNode)
		return;
	CApplication* application = gGameApplication ? gGameApplication->getApplication() : nullptr;
	// A second start() does not register again while Application is set. It is remembered only
	// when registration succeeded, so stop() removes just what was added.
	if (application && !Application && application->addEventListener(this, GGameApplication::ListenerPriority))
		Application = application;
	showHint();
}

// Shows the hint at CurrentIndex or the next one not switched off. With tips disabled and hints
// tip, tip, tutorial, index 0 moves on to 2. If none is left it returns, and the next update()
// clears the nodes.
void GTutorial::showHint()
{
	if (!Hints)
		return;
	while (isRunning() && isSwitchedOff(*Hints->at(CurrentIndex)))
		++CurrentIndex;
	if (!isRunning())
		return;
	// Held so that the hint stays valid while its actions are activated, even if the list changes.
	CSmartPointer<GTutorialHint> hint(Hints->at(CurrentIndex));
	MessageBoxAcknowledged = false;
	CurrentHintIsTip = hint->Tip;
	for (const CSmartPointer<GTutorialAction>& action : hint->Actions)
		action->activate(Target.get());

	if (Window) {
		// A hint needs the window for text or for Linnet; otherwise only its arrows are shown.
		if (!hint->Text.empty() || hint->Linnet) {
			const bool wasHidden = !Window->isVisible();
			Window->setPosition(irr::core::vector3df(hint->Position.X, hint->Position.Y, WindowDepth));
			Window->setVisible(true);
			// Sound and transition belong to the window appearing. Between two hints that both use
			// it, the window just moves.
			if (wasHidden) {
				if (CSoundManager* sounds = soundManager())
					sounds->playCue(NameId("TutorialWindow"), false, 0);
				Window->setState(NameId("NavTo"), nullptr, NameId());
			}
		} else {
			Window->setVisible(false);
		}
	}
	const bool withText = !hint->Text.empty();
	if (TextNode) {
		TextNode->setVisible(withText);
		if (withText) {
			TextNode->setPosition(irr::core::vector3df(hint->TextPosition.X, hint->TextPosition.Y, 1.f));
			// Background type 0 selects "Type1"; every other value selects "Type2".
			TextNode->setChildrenState(NameId(hint->TextBgType == 0 ? "Type1" : "Type2"), nullptr);
			TextNode->setText(hint->Text);
		}
	}
	if (SkipButton) {
		SkipButton->setVisible(withText);
		if (withText) {
			const irr::core::vector3df& at = SkipButton->getPosition();
			// Only the height follows the text; X and depth keep their current values.
			SkipButton->setPosition(irr::core::vector3df(at.X, hint->TextPosition.Y + SkipButtonOffsetY, at.Z));
			SkipButton->setText(hint->Tip ? L"%GamePlay_SkipTipsBtn%" : L"%GamePlay_SkipTutorialBtn%");
		}
	}

	if (!ArrowLayer)
		return;
	// The old arrows go before the template is checked, so arrows of the previous hint never
	// remain.
	ArrowLayer->removeAllChildren();
	if (!ArrowTemplate)
		return;
	for (const GTutorialArrow& arrow : hint->Arrows) {
		BaseNode* shown = ArrowTemplate->clone(ArrowLayer.get(), ArrowLayer->getOwner());
		if (!shown)
			continue;
		shown->setVisible(true);
		shown->setPosition(arrow.getPosition());
		shown->setRotation(arrow.getRotation());
	}
}

// Returns true while the tutorial goes on and false once it has run out. The update that ends the
// last hint still returns true; the next one removes the nodes and returns false.
bool GTutorial::update(uint32_t elapsedMs)
{
	// the play screen ticks before the tutorial starts: nothing is shown yet
	if (!Started)
		return true;
	// Actions and endHint() can lead to the tutorial being released, so it holds itself for the
	// length of the call.
	CSmartPointer<GTutorial> self(this);
	if (isRunning()) {
		CSmartPointer<GTutorialHint> hint(Hints->at(CurrentIndex));
		bool done = false;
		for (const CSmartPointer<GTutorialAction>& action : hint->Actions) {
			action->update(static_cast<int32_t>(elapsedMs));
			// One completed action is enough, but the loop does not stop there: every action gets
			// the elapsed time.
			done = action->isCompleted() || done;
		}
		if (!done && !(hint->MessageBox && MessageBoxAcknowledged) && !isSwitchedOff(*hint))
			return true;
		endHint(*hint);
		return true;
	}
	removeNodes();
	return false;
}

// Finishes all actions, also those that did not complete, before the index moves and the next
// hint's actions are activated.
void GTutorial::endHint(GTutorialHint& hint)
{
	for (const CSmartPointer<GTutorialAction>& action : hint.Actions)
		action->finish();
	++CurrentIndex;
	showHint();
}

void GTutorial::stop()
{
	CSmartPointer<GTutorial> self(this);
	if (Application) {
		Application->removeEventListener(this);
		Application = nullptr;
	}
	if (Hints)
		CurrentIndex = Hints->size();
	removeNodes();
}

void GTutorial::removeNodes()
{
	// the parts live in the window: none may outlive it
	TextNode = nullptr;
	SkipButton = nullptr;
	SkipHighlight = nullptr;
	detachNode(ArrowLayer);
	detachNode(Window);
}

void GTutorial::postResume()
{
	if (Target)
		sendGameEvent(Target.get(), new GPauseRequestEvent(false));
}

// True consumes the event. Skip clicks, message box clicks and mouse moves are settled here and do
// not reach the actions, so a click on the skip button cannot complete a hint that waits for any
// click.
bool GTutorial::onEvent(CEvent* event)
{
	if (!event || !Started || !isRunning())
		return false;
	CSmartPointer<GTutorial> self(this);
	CSmartPointer<GTutorialHint> hint(Hints->at(CurrentIndex));
	if (event->getTypeId() == CEventControlActivated::TypeId) {
		const BaseNode* control = static_cast<CEventControlActivated*>(event)->getControl();
		const NameId name = control ? control->getName() : NameId();
		// the screen's own handler skips; a hidden window has nothing to skip
		if (name == NameId("SkipTutorialButton"))
			return !Window || !Window->isVisible();
		if (hint->MessageBox && name == NameId("Button")) {
			// Only noted here; the hint ends in the next update(), so the hint list does not
			// advance in the middle of event handling.
			MessageBoxAcknowledged = true;
			postResume();
			return false;
		}
	} else if (event->getTypeId() == CEventSystemMouseMove::TypeId) {
		if (SkipButton && SkipHighlight) {
			const auto* move = static_cast<CEventSystemMouseMove*>(event);
			const irr::core::vector3df point(static_cast<float>(move->getX()), static_cast<float>(move->getY()), 0.f);
			// The highlight follows the pointer on every move, shown over the button and hidden
			// elsewhere.
			SkipHighlight->setVisible(SkipButton->findNodeAt(point) != nullptr);
		}
		return false;
	}
	bool consumed = false;
	// The action is called before consumed is tested; the other way round, one consuming action
	// would keep the event from the rest.
	for (const CSmartPointer<GTutorialAction>& action : hint->Actions)
		consumed = action->onEvent(event) || consumed;
	return consumed;
}

} // namespace quellbay
