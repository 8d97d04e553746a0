#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "game/app/GInputScript.h"

#include <chrono>
#include <string>

namespace korvix {
class BaseNode;
}

namespace quellbay {

class GGameApplication;
class GSteppedClock;

// Plays an input script into the running game: after every frame's update it
// takes the next line, sends its input through the window system as the
// desktop would, waits in scene time for what the line waits for, and after
// the frame is drawn writes the shot a line asks for. A line that fails ends
// the program (exit code 3) with its shot; once the script is done the
// program must end by itself within a short grace.
class GInputScriptPlayer : public korvix::IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// After every other listener: the frame has been updated and presented.
	static constexpr int ListenerPriority = korvix::ELP_SCENE_TIMERS + 1;
	// Real time the first line waits for the window's focus.
	static constexpr int FocusDeadlineMs = 30000;
	// Scene time the program has to end by itself after the last line.
	static constexpr int EndGraceMs = 5000;
	static constexpr int FailedExitCode = 3;

	// All borrowed: the game and the script outlive the player; clock may be
	// null (no speed to set); without a shot folder no shots are written.
	GInputScriptPlayer(const GInputScript* script, GGameApplication* game, GSteppedClock* clock,
		const std::string& shotFolder);

	bool hasFailed() const { return Failed; }
	bool isDone() const { return Done; }
	// The index of the line under way; the line count once done.
	size_t getLineIndex() const { return LineIndex; }
	int getShotCount() const { return ShotCount; }
	// The first node of the path below the active scene, then below the
	// level's; null when none.
	korvix::BaseNode* findNode(const std::string& path) const;

protected:
	virtual bool onUpdate(korvix::CEventSystemFlowUpdate* event);
	virtual bool onDraw(korvix::CEventSystemFlowDraw* event);

private:
	// Plays lines until one must wait; false when the script has failed.
	void playLines();
	// True when the line has ended (it may have failed).
	bool playLine(const SScriptLine& line);
	bool waitFor(const SScriptLine& line, bool reached, const char* what);
	bool clickAt(float clientX, float clientY);
	bool typeKey(int keyCode, wchar_t character, bool shift);
	void nextLine();
	void fail(const std::string& reason);
	// Checks the focus: waits for it before the first line, fails when it goes.
	bool hasFocus();
	void writeShot(const std::string& name);
	// The layout point through the fit to the screen.
	void toClient(int layoutX, int layoutY, float& x, float& y) const;

	const GInputScript* Script;
	GGameApplication* Game;
	GSteppedClock* Clock;
	std::string ShotFolder;
	size_t LineIndex = 0;
	// scene time: all updates so far, and when the line under way began
	int SceneTime = 0;
	int LineStart = 0;
	bool LineStarted = false;
	bool Focused = false;
	std::chrono::steady_clock::time_point FocusWaitStart;
	bool FocusWaitStarted = false;
	bool Done = false;
	int DoneAt = 0;
	bool Failed = false;
	bool Quitting = false;
	// the shot of the line under way, taken at the next draw
	bool ShotPending = false;
	std::string PendingShotName;
	int ShotCount = 0;
	bool ShotFolderMissingLogged = false;
};

} // namespace quellbay
