#pragma once

#include "engine/core/CRefCounted.h"

#include <string>
#include <vector>

namespace quellbay {

enum class EScriptCommand
{
	Wait,
	WaitScene,
	WaitVisible,
	WaitEnabled,
	Move,
	Click,
	ClickNode,
	Key,
	Type,
	Speed,
	Shot
};

// One command of an input script, as read.
struct SScriptLine
{
	EScriptCommand Command = EScriptCommand::Wait;
	// 1 for the file's first line
	int Line = 0;
	// the scene's type name, the node's path ("Panel/OkButton") or the shot's
	// file name without ".png"
	std::string Name;
	// what "type" types
	std::wstring Text;
	// a point of the 1024 x 768 layout
	int X = 0;
	int Y = 0;
	// the length of "wait", the deadline of the others that wait
	int Milliseconds = 0;
	int KeyCode = 0;
	wchar_t Character = 0;
	int Speed = 1;
};

// The commands of an input script, one a line, "#" lines and empty ones
// skipped. The script is data: nothing of it becomes a command line or a path
// outside the shot folder.
class GInputScript : public korvix::CRefCounted
{
public:
	// Deadline of the waits that name none, in scene time.
	static constexpr int DefaultTimeoutMs = 10000;
	static constexpr int MaximumWaitMs = 3600000;
	static constexpr long MaximumFileSize = 1024 * 1024;
	static constexpr size_t MaximumShotNameLength = 64;

	// False at the first bad line, with "FILE:LINE: reason" in error.
	bool read(const std::string& fileName, const std::string& text, std::string& error);
	// The file read whole; false, with the reason, when it cannot be.
	bool load(const std::string& path, std::string& error);

	const std::string& getFileName() const { return FileName; }
	const std::vector<SScriptLine>& getLines() const { return Lines; }
	// "FILE:LINE"
	std::string where(const SScriptLine& line) const;

	// The key that types the character on a US layout (Shift for capitals);
	// false for one the script cannot type.
	static bool findKeyOfCharacter(wchar_t character, int& keyCode, bool& shift);
	// A file name of letters, digits, ".", "_" and "-", not starting with ".".
	static bool isPlainFileName(const std::string& name);

private:
	// Empty when the line was read; the reason otherwise.
	std::string readLine(const std::string& text, int number);

	std::string FileName;
	std::vector<SScriptLine> Lines;
};

} // namespace quellbay
