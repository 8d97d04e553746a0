#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"

#include <cstdint>
#include <string>

namespace korvix {
class BaseNode;
class ButtonNode;
class CApplication;
class CContentManager;
class TemplateCollectionNode;
class TextNode;
namespace io {
class IXMLReader;
}
} // namespace korvix

namespace quellbay {

class GTutorialHint;
class GTutorialHints;

// Runs a tutorial file: one hint at a time in a window ("TutorialWindow") with
// arrows ("TutorialArrow") under an owner node, each hint ending when one of
// its actions completes. Hints are tutorial hints or tips, and either kind can
// be switched off. The screen that runs it registers it ahead of its own
// handlers, so that the hint's actions see the player's clicks first and can
// refuse them.
class GTutorial : public korvix::IEventListener
{
public:
	static constexpr float WindowDepth = 1999.f;
	static constexpr float ArrowDepth = 2000.f;
	// the skip button sits this far below the text
	static constexpr float SkipButtonOffsetY = 85.f;

	// The owner node, the template collection and the content manager are
	// borrowed for the constructor; the content manager is held.
	GTutorial(korvix::BaseNode* owner, korvix::TemplateCollectionNode* templates, korvix::CContentManager* content);
	~GTutorial() override;

	// Reads the "Tutorial" element (earlier hints are dropped) and keeps the
	// target of the requests (may be null). source names the file in log
	// lines. True when the reader stopped at the end tag "Tutorial".
	bool load(korvix::io::IXMLReader* reader, korvix::IEventListener* target, const std::string& source = {});
	// A tutorial over the scene node of a screen, with the application's templates and content, read from
	// reader and registered ahead of host's own handlers; null without a running game application.
	static korvix::CSmartPointer<GTutorial> openOn(korvix::IEventListener* host, korvix::BaseNode* scene,
		korvix::io::IXMLReader* reader, const std::string& source);
	// The same read from the file at path; null, logged, when the file cannot be opened, and null
	// without a scene node.
	static korvix::CSmartPointer<GTutorial> openFileOn(
		korvix::IEventListener* host, korvix::BaseNode* scene, const std::string& path);
	// Stops the tutorial and takes it from host's listeners; the holder is cleared first, so that
	// what stopping triggers does not see it. Nothing happens when it holds none.
	static void closeOn(korvix::IEventListener* host, korvix::CSmartPointer<GTutorial>& holder);
	void disableTutorialHints() { TutorialHintsDisabled = true; }
	void disableTips() { TipsDisabled = true; }
	// Joins the application's listeners and shows the first hint.
	void start();
	// The per-tick step. True while the tutorial runs (and before start);
	// false once it has run out.
	bool update(uint32_t elapsedMs);
	// Leaves the application's listeners; the window and arrows go at once.
	void stop();
	void showHint();
	bool onEvent(korvix::CEvent* event) override;

	GTutorialHints* getHints() const { return Hints.get(); }
	GTutorialHint* getCurrentHint() const;
	size_t getCurrentIndex() const { return CurrentIndex; }
	bool isStarted() const { return Started; }
	bool isCurrentHintTip() const { return CurrentHintIsTip; }
	bool isMessageBoxAcknowledged() const { return MessageBoxAcknowledged; }
	bool areTutorialHintsDisabled() const { return TutorialHintsDisabled; }
	bool areTipsDisabled() const { return TipsDisabled; }
	korvix::IEventListener* getTarget() const { return Target.get(); }
	korvix::BaseNode* getWindow() const { return Window.get(); }
	korvix::BaseNode* getArrowLayer() const { return ArrowLayer.get(); }
	korvix::TextNode* getTextNode() const { return TextNode; }
	korvix::ButtonNode* getSkipButton() const { return SkipButton; }

private:
	bool isRunning() const;
	bool isSwitchedOff(const GTutorialHint& hint) const;
	void endHint(GTutorialHint& hint);
	void removeNodes();
	void postResume();

	korvix::CSmartPointer<korvix::CContentManager> ContentManager;
	// the level, for the play screen: held, as its requests may outlive a tick
	korvix::CSmartPointer<korvix::IEventListener> Target;
	korvix::CSmartPointer<GTutorialHints> Hints;
	size_t CurrentIndex = 0;
	korvix::BaseNode* OwnerNode = nullptr;
	korvix::CSmartPointer<korvix::BaseNode> ArrowLayer;
	korvix::CSmartPointer<korvix::BaseNode> ArrowTemplate;
	korvix::CSmartPointer<korvix::BaseNode> Window;
	// parts of the window, cleared when it goes
	korvix::TextNode* TextNode = nullptr;
	korvix::ButtonNode* SkipButton = nullptr;
	korvix::BaseNode* SkipHighlight = nullptr;
	// the application the tutorial joined, until stop
	korvix::CApplication* Application = nullptr;
	bool Started = false;
	bool MessageBoxAcknowledged = false;
	bool CurrentHintIsTip = false;
	bool TutorialHintsDisabled = false;
	bool TipsDisabled = false;
};

} // namespace quellbay
