/*
 * Runs a parsed input script against the live game, driven by the update and draw events. An
 * update adds up scene time and plays lines until one has to wait, sends input or asks for a shot;
 * the draw writes the pending shot, moves past that line and, after a failure, posts the quit
 * message. LineIndex and LineStarted mark the line under way, and ShotPending hands control from
 * update to draw. fail() records the first error and requests a last shot, so a failure found
 * during an update can still be pictured before the program ends.
 */
#include "game/app/GInputScriptPlayer.h"

#include "engine/app/CApplication.h"
#include "engine/content/CImageRegistry.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GSteppedClock.h"

#include <IVideoDriver.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quellbay {

using namespace korvix;

namespace {

const char* commandName(EScriptCommand command)
{
	switch (command) {
	case EScriptCommand::Wait:
		return "wait";
	case EScriptCommand::WaitScene:
		return "wait-scene";
	case EScriptCommand::WaitVisible:
		return "wait-visible";
	case EScriptCommand::WaitEnabled:
		return "wait-enabled";
	case EScriptCommand::Move:
		return "move";
	case EScriptCommand::Click:
		return "click";
	case EScriptCommand::ClickNode:
		return "click-node";
	case EScriptCommand::Key:
		return "key";
	case EScriptCommand::Type:
		return "type";
	case EScriptCommand::Speed:
		return "speed";
	case EScriptCommand::Shot:
		return "shot";
	}
	return "";
}

// Lines that send input end the frame's lines: the game handles their
// messages before the next line looks at it.
bool sendsInput(EScriptCommand command)
{
	return command == EScriptCommand::Move || command == EScriptCommand::Click ||
		command == EScriptCommand::ClickNode || command == EScriptCommand::Key || command == EScriptCommand::Type;
}

// The node and every parent visible.
bool isShown(const BaseNode* node)
{
	// A null node falls through the loop and counts as shown, so callers test the node first.
	for (; node; node = node->getParent()) {
		if (!node->isVisible())
			return false;
	}
	return true;
}

// Takes one path segment per turn and searches below the node found so far: menu/ok looks for menu
// under the root, then for ok under menu. A segment that is not found makes node null, which ends
// the loop and is the result.
BaseNode* findPath(BaseNode* root, const std::string& path)
{
	BaseNode* node = root;
	size_t begin = 0;
	while (node) {
		const size_t slash = path.find('/', begin);
		const std::string name = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
		node = node->findChild(NameId(name), -1);
		if (slash == std::string::npos)
			break;
		begin = slash + 1;
	}
	return node;
}

} // namespace

KORVIX_EVENT_MAP(GInputScriptPlayer, IEventListener,
	map.on(CEventSystemFlowUpdate::TypeId, &GInputScriptPlayer::onUpdate);
	map.on(CEventSystemFlowDraw::TypeId, &GInputScriptPlayer::onDraw))

GInputScriptPlayer::GInputScriptPlayer(const GInputScript* script, GGameApplication* game, GSteppedClock* clock,
	const std::string& shotFolder)
	: Script(script), Game(game), Clock(clock), ShotFolder(shotFolder)
{
	CategoryMask = EEC_FLOW;
}

BaseNode* GInputScriptPlayer::findNode(const std::string& path) const
{
	// The main scene is searched first, so a path that exists in both trees gives the main scene's
	// node.
	for (SceneManager* scenes : {Game->getMainSceneManager(), Game->getLevelSceneManager()}) {
		SceneNode* active = scenes ? scenes->getActiveScene() : nullptr;
		if (BaseNode* node = active ? findPath(active, path) : nullptr)
			return node;
	}
	return nullptr;
}

bool GInputScriptPlayer::onUpdate(CEventSystemFlowUpdate* event)
{
	if (Failed || Quitting)
		return false;
	// Time counts even while the focus is awaited. LineStart is taken when a line first plays, so
	// the first line loses none of its time to that wait.
	SceneTime += event->getElapsedMs();
	if (!hasFocus())
		return false;
	if (Done) {
		// With DoneAt at 12000, a SceneTime of 17000 is still within the grace and 17001 fails.
		if (SceneTime - DoneAt > EndGraceMs)
			fail("the program did not end by itself after the script");
		return false;
	}
	playLines();
	return false;
}

bool GInputScriptPlayer::onDraw(CEventSystemFlowDraw*)
{
	if (Quitting)
		return false;
	// The focus is checked again before a shot is taken: if it went since the update, fail()
	// renames the pending shot to "failed" and the script does not advance.
	if (!Failed)
		hasFocus();
	if (ShotPending) {
		// Cleared before writing because writeShot() may call fail(), which sets it again. Failed
		// then posts the quit message in this same draw, and no second shot is tried.
		ShotPending = false;
		writeShot(PendingShotName);
		if (!Failed)
			nextLine();
	}
	if (Failed) {
		Quitting = true;
		if (platform::IWindowSystem* windows = Game->getApplication()->getWindowSystem())
			windows->postQuitMessage(FailedExitCode);
	}
	return false;
}

// Works in two phases: until Focused is set it waits against a real-time deadline, and afterwards
// a single check without focus is a failure. False means that no line may be played in this
// update, whether the script still waits or has just failed.
bool GInputScriptPlayer::hasFocus()
{
	CApplication* application = Game->getApplication();
	// the script's last line may well close the window
	if (Done)
		return true;
	if (Focused) {
		if (!application->isWindowFocused()) {
			fail("the window lost the focus");
			return false;
		}
		return true;
	}
	if (application->isWindowFocused()) {
		Focused = true;
		return true;
	}
	const auto now = std::chrono::steady_clock::now();
	if (!FocusWaitStarted) {
		FocusWaitStarted = true;
		FocusWaitStart = now;
	}
	if (now - FocusWaitStart > std::chrono::milliseconds(FocusDeadlineMs))
		fail("the window did not get the focus within " + std::to_string(FocusDeadlineMs / 1000) + " s");
	return false;
}

// Several lines can play in one update: a wait that has run out, a speed change and the first
// check of the next wait may share a single pass. The loop ends on an unfinished wait, an input
// line, a shot, a failure or the end of the script.
void GInputScriptPlayer::playLines()
{
	const std::vector<SScriptLine>& lines = Script->getLines();
	while (!Failed && !ShotPending) {
		if (LineIndex >= lines.size()) {
			Done = true;
			DoneAt = SceneTime;
			getLogger()->log("Input script done", ELL_INFORMATION);
			return;
		}
		const SScriptLine& line = lines[LineIndex];
		// playLine() is called again in each update for a waiting line, so the start time and the
		// log entry are taken on the first call only.
		if (!LineStarted) {
			LineStarted = true;
			LineStart = SceneTime;
			// the typed text stays out of the log: it may be a password
			getLogger()->logWithSource(
				(std::string("Input script ") + commandName(line.Command) + " " + line.Name).c_str(),
				Script->where(line).c_str(), ELL_INFORMATION);
		}
		if (!playLine(line))
			return;
		// A shot line stays current until onDraw() has written it, and a failed line stays current
		// so that getLineIndex() still points at it.
		if (!ShotPending && !Failed)
			nextLine();
		// the game handles the input's messages before the next line looks
		if (sendsInput(line.Command))
			return;
	}
}

void GInputScriptPlayer::nextLine()
{
	++LineIndex;
	LineStarted = false;
}

// The condition is tested before the deadline, so a node that gets ready in the very update the
// time runs out still passes. A line of 500 ms begun at 1000 keeps waiting at 1499 and fails at
// 1500; with 0 ms it is tested once.
bool GInputScriptPlayer::waitFor(const SScriptLine& line, bool reached, const char* what)
{
	if (reached)
		return true;
	if (SceneTime - LineStart >= line.Milliseconds)
		fail(line.Name + " " + what + " within " + std::to_string(line.Milliseconds) + " ms");
	return false;
}

bool GInputScriptPlayer::playLine(const SScriptLine& line)
{
	switch (line.Command) {
	case EScriptCommand::Wait:
		return SceneTime - LineStart >= line.Milliseconds;
	case EScriptCommand::WaitScene: {
		SceneManager* scenes = Game->getMainSceneManager();
		SceneNode* active = scenes ? scenes->getActiveScene() : nullptr;
		// a change of scene still queued is under way too
		const bool reached = active && toUtf8(active->getTypeName()) == line.Name && !scenes->isInTransition(active) &&
			scenes->getQueuedEventCount() == 0;
		if (reached || SceneTime - LineStart < line.Milliseconds)
			return reached;
		fail(line.Name + " was not shown within " + std::to_string(line.Milliseconds) + " ms (the active scene: " +
			(active ? toUtf8(active->getTypeName()) : std::string("none")) + ")");
		return false;
	}
	case EScriptCommand::WaitVisible: {
		BaseNode* node = findNode(line.Name);
		return waitFor(line, node && isShown(node), node ? "was not visible" : "was not found");
	}
	case EScriptCommand::WaitEnabled: {
		BaseNode* node = findNode(line.Name);
		// Checked before the cast below, which is valid only for a ControlNode. A node of another
		// kind fails at once, since waiting would not turn it into a control.
		if (node && !node->isKindOf(ControlNode::NodeTypeId)) {
			fail(line.Name + " is no control");
			return false;
		}
		const bool enabled = node && isShown(node) && static_cast<ControlNode*>(node)->isEnabled();
		return waitFor(line, enabled, node ? "was not enabled" : "was not found");
	}
	case EScriptCommand::Move: {
		float x = 0;
		float y = 0;
		toClient(line.X, line.Y, x, y);
		platform::IWindowSystem* windows = Game->getApplication()->getWindowSystem();
		if (!windows->deliverPointerMove(Game->getApplication()->getWindowHandle(), static_cast<int>(std::lround(x)),
				static_cast<int>(std::lround(y))))
			fail("the pointer could not be moved");
		return true;
	}
	case EScriptCommand::Click: {
		float x = 0;
		float y = 0;
		toClient(line.X, line.Y, x, y);
		clickAt(x, y);
		return true;
	}
	case EScriptCommand::ClickNode: {
		BaseNode* node = findNode(line.Name);
		if (!node) {
			// Returning true after a failure does not advance the script: playLines() looks at
			// Failed before it calls nextLine().
			fail(line.Name + " was not found");
			return true;
		}
		if (!isShown(node)) {
			fail(line.Name + " is not visible");
			return true;
		}
		// the centre of its box, where it is drawn
		const irr::core::vector3df& bounds = node->getBounds();
		// Half the box size is the centre in the node's own coordinates; the absolute transform
		// then carries it into those of its tree.
		irr::core::vector3df centre(bounds.X / 2.f, bounds.Y / 2.f, 0.f);
		node->getAbsoluteTransform().transformVect(centre);
		const BaseNode* root = node;
		while (root->getParent())
			root = root->getParent();
		float x = centre.X;
		float y = centre.Y;
		// a tree the fit is not part of (the level's) draws in layout units
		if (root != Game->getMainSceneManager()) {
			const irr::core::vector3df& position = Game->getMainSceneManager()->getPosition();
			const irr::core::vector3df& scale = Game->getMainSceneManager()->getScale();
			// With position (0, 100) and scale 0.5, a centre of (512, 384) becomes (256, 292).
			x = position.X + centre.X * scale.X;
			y = position.Y + centre.Y * scale.Y;
		}
		clickAt(x, y);
		return true;
	}
	case EScriptCommand::Key:
		typeKey(line.KeyCode, line.Character, false);
		return true;
	case EScriptCommand::Type:
		for (wchar_t character : line.Text) {
			int keyCode = 0;
			bool shift = false;
			if (!GInputScript::findKeyOfCharacter(character, keyCode, shift) || !typeKey(keyCode, character, shift))
				break;
		}
		return true;
	case EScriptCommand::Speed:
		if (Clock)
			Clock->setSpeed(line.Speed);
		return true;
	case EScriptCommand::Shot:
		// Only requested here: the picture has to wait until the frame is drawn, so onDraw() takes
		// it and ends the line.
		ShotPending = true;
		PendingShotName = line.Name;
		return true;
	}
	return true;
}

// The main scene manager's position and scale hold the fit: with position (160, 0) and scale 1.5,
// the layout point (100, 200) becomes (310, 300).
void GInputScriptPlayer::toClient(int layoutX, int layoutY, float& x, float& y) const
{
	const irr::core::vector3df& position = Game->getMainSceneManager()->getPosition();
	const irr::core::vector3df& scale = Game->getMainSceneManager()->getScale();
	x = position.X + static_cast<float>(layoutX) * scale.X;
	y = position.Y + static_cast<float>(layoutY) * scale.Y;
}

bool GInputScriptPlayer::clickAt(float clientX, float clientY)
{
	CApplication* application = Game->getApplication();
	platform::IWindowSystem* windows = application->getWindowSystem();
	const platform::WindowHandle window = application->getWindowHandle();
	const int x = static_cast<int>(std::lround(clientX));
	const int y = static_cast<int>(std::lround(clientY));
	getLogger()->logWithSource("Input script click", (std::to_string(x) + ", " + std::to_string(y)).c_str(), ELL_INFORMATION);
	// The pointer is moved first so that the press comes with it already in place; the first
	// delivery that is refused ends the chain.
	if (windows->deliverPointerMove(window, x, y) && windows->deliverPointerButton(window, x, y, true) &&
		windows->deliverPointerButton(window, x, y, false))
		return true;
	fail("the click at " + std::to_string(x) + ", " + std::to_string(y) + " could not be delivered");
	return false;
}

bool GInputScriptPlayer::typeKey(int keyCode, wchar_t character, bool shift)
{
	CApplication* application = Game->getApplication();
	platform::IWindowSystem* windows = application->getWindowSystem();
	const platform::WindowHandle window = application->getWindowHandle();
	if (windows->deliverKey(window, keyCode, character, shift, true) &&
		windows->deliverKey(window, keyCode, character, shift, false))
		return true;
	fail("the key " + std::to_string(keyCode) + " could not be delivered");
	return false;
}

void GInputScriptPlayer::fail(const std::string& reason)
{
	if (Failed)
		return;
	Failed = true;
	const std::vector<SScriptLine>& lines = Script->getLines();
	// Once the script is done LineIndex equals the line count and indexes nothing, so the end of
	// the script is given as the place.
	const std::string where =
		LineIndex < lines.size() ? Script->where(lines[LineIndex]) : Script->getFileName() + ":end";
	getLogger()->log((where + ": " + reason).c_str(), ELL_ERROR);
	// the screen as the failure left it
	ShotPending = true;
	PendingShotName = "failed";
}

void GInputScriptPlayer::writeShot(const std::string& name)
{
	char number[16];
	// The number keeps the shots in order and their names apart: a first shot named menu becomes
	// 01-menu.png. It counts up even when no folder is set.
	std::snprintf(number, sizeof(number), "%02d-", ++ShotCount);
	if (ShotFolder.empty()) {
		if (!ShotFolderMissingLogged)
			getLogger()->log("No shot folder: the input script's shots are not written", ELL_INFORMATION);
		ShotFolderMissingLogged = true;
		return;
	}
	CApplication* application = Game->getApplication();
	std::vector<uint32_t> pixels;
	int width = 0;
	int height = 0;
	if (!application->getWindowSystem()->readClientArea(application->getWindowHandle(), pixels, width, height)) {
		fail("the window could not be read for the shot " + name);
		return;
	}
	std::error_code error;
	std::filesystem::create_directories(ShotFolder, error);
	const std::string path = ShotFolder + "/" + number + name + ".png";
	CImageRegistry* registry = getImageRegistry();
	irr::video::IVideoDriver* factory = registry->getImageFactory();
	CSmartPointer<irr::video::IImage> image = factory
		? CSmartPointer<irr::video::IImage>::adopt(factory->createImage(
			  irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(static_cast<irr::u32>(width), static_cast<irr::u32>(height))))
		: CSmartPointer<irr::video::IImage>();
	auto file = CSmartPointer<irr::io::IWriteFile>::adopt(application->getFileSystem()->openFileForWriting(path));
	if (!image || !file) {
		fail("the shot could not be written (" + path + ")");
		return;
	}
	std::memcpy(image->lock(), pixels.data(), pixels.size() * sizeof(uint32_t));
	image->unlock();
	if (!registry->writeImage(image.get(), file.get())) {
		fail("the shot could not be written (" + path + ")");
		return;
	}
	getLogger()->logWithSource("Input script shot", path.c_str(), ELL_INFORMATION);
}

} // namespace quellbay
