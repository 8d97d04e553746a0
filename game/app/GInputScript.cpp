/*
 * Parses a text script of input and wait commands into SScriptLine records, refusing the whole
 * script at its first bad line. load checks the size and hands the bytes to read, which cuts them
 * into lines; readLine splits a line into words, finds the command and checks its arguments. A
 * failed check travels up as a reason, with an empty string for success, and read puts file name
 * and line number before it. Nothing is carried out here: the records stay in Lines, in script
 * order.
 */
#include "game/app/GInputScript.h"

#include "engine/core/TextConversion.h"
#include "engine/core/VirtualKeyCodes.h"
#include "game/app/GSteppedClock.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quellbay {

namespace {

constexpr int LayoutWidth = 1024;
constexpr int LayoutHeight = 768;

struct SCommandName
{
	const char* Name;
	EScriptCommand Command;
};

const SCommandName CommandNames[] = {
	{"wait", EScriptCommand::Wait},
	{"wait-scene", EScriptCommand::WaitScene},
	{"wait-visible", EScriptCommand::WaitVisible},
	{"wait-enabled", EScriptCommand::WaitEnabled},
	{"move", EScriptCommand::Move},
	{"click", EScriptCommand::Click},
	{"click-node", EScriptCommand::ClickNode},
	{"key", EScriptCommand::Key},
	{"type", EScriptCommand::Type},
	{"speed", EScriptCommand::Speed},
	{"shot", EScriptCommand::Shot},
};

// "\r" counts as a blank because the file is read as binary and getline drops only "\n"; without
// it the last word of a CRLF line would keep the "\r" and fail its check.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string> splitWords(const std::string& text)
{
	std::vector<std::string> words;
	size_t at = 0;
	while (at < text.size()) {
		while (at < text.size() && isSpace(text[at]))
			++at;
		const size_t begin = at;
		while (at < text.size() && !isSpace(text[at]))
			++at;
		// Trailing blanks leave at equal to begin, so no word is ever empty; readLine relies on
		// that when it looks at words[0][0].
		if (at > begin)
			words.push_back(text.substr(begin, at - begin));
	}
	return words;
}

// A whole number within the bounds; the reason when it is none.
std::string readNumber(const std::string& word, int low, int high, const char* what, int& value)
{
	// strtol sets errno on overflow but does not clear it on success, so an older error would
	// otherwise refuse a good number.
	errno = 0;
	char* end = nullptr;
	const long number = std::strtol(word.c_str(), &end, 10);
	// end stops at the first character that is no digit, so "12x" is refused; an empty word needs
	// its own test, as *end is "\0" there too.
	if (word.empty() || *end != '\0' || errno != 0)
		return std::string(what) + " is no whole number: '" + word + "'";
	if (number < low || number > high)
		return std::string(what) + " " + word + " is outside " + std::to_string(low) + " .. " + std::to_string(high);
	value = static_cast<int>(number);
	return std::string();
}

bool isNameCharacter(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isName(const std::string& text)
{
	if (text.empty())
		return false;
	for (char c : text) {
		if (!isNameCharacter(c))
			return false;
	}
	return true;
}

// Names joined by "/".
bool isNodePath(const std::string& text)
{
	size_t begin = 0;
	for (;;) {
		const size_t slash = text.find('/', begin);
		if (!isName(text.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin)))
			return false;
		if (slash == std::string::npos)
			return true;
		begin = slash + 1;
	}
}

} // namespace

bool GInputScript::findKeyOfCharacter(wchar_t character, int& keyCode, bool& shift)
{
	shift = false;
	if (character >= L'a' && character <= L'z') {
		// Letter keys have the code of the capital: "c" gives 'A' + 2 = 67, and "C" gives the same
		// 67 with shift set.
		keyCode = 'A' + (character - L'a');
		return true;
	}
	if (character >= L'A' && character <= L'Z') {
		keyCode = character;
		shift = true;
		return true;
	}
	if (character >= L'0' && character <= L'9') {
		keyCode = character;
		return true;
	}
	switch (character) {
	case L' ':
		keyCode = korvix::VK_SPACE;
		return true;
	case L'-':
		keyCode = korvix::VK_OEM_MINUS;
		return true;
	case L'.':
		keyCode = korvix::VK_OEM_PERIOD;
		return true;
	default:
		return false;
	}
}

// Path separators are not among the accepted characters, so the name cannot reach into another
// folder. "a..b" passes here; the shot command refuses it separately.
bool GInputScript::isPlainFileName(const std::string& name)
{
	if (name.empty() || name.size() > MaximumShotNameLength || name[0] == '.')
		return false;
	for (char c : name) {
		if (!isNameCharacter(c) && c != '.' && c != '-')
			return false;
	}
	return true;
}

std::string GInputScript::where(const SScriptLine& line) const { return FileName + ":" + std::to_string(line.Line); }

bool GInputScript::load(const std::string& path, std::string& error)
{
	// Binary keeps the size from tellg equal to the bytes read; with line ends translated, the
	// read could come up short and count as failed.
	std::ifstream file(path, std::ios::binary);
	if (!file) {
		error = path + ": cannot be read";
		return false;
	}
	file.seekg(0, std::ios::end);
	const std::streamoff size = file.tellg();
	if (size < 0 || size > MaximumFileSize) {
		error = path + ": larger than " + std::to_string(MaximumFileSize) + " bytes";
		return false;
	}
	file.seekg(0);
	std::string text(static_cast<size_t>(size), '\0');
	if (!file.read(&text[0], size)) {
		error = path + ": cannot be read";
		return false;
	}
	// Only here is the earlier script replaced; when load fails before this, FileName and Lines
	// stay as they were.
	return read(path, text, error);
}

bool GInputScript::read(const std::string& fileName, const std::string& text, std::string& error)
{
	FileName = fileName;
	Lines.clear();
	std::istringstream stream(text);
	std::string line;
	for (int number = 1; std::getline(stream, line); ++number) {
		const std::string reason = readLine(line, number);
		if (!reason.empty()) {
			error = fileName + ":" + std::to_string(number) + ": " + reason;
			// Drops the good lines before the bad one too, so a refused script never leaves a half
			// to be run.
			Lines.clear();
			return false;
		}
	}
	return true;
}

std::string GInputScript::readLine(const std::string& text, int number)
{
	const std::vector<std::string> words = splitWords(text);
	// "#" counts only at the start of the first word: "wait 5 # pause" has four arguments too many
	// or too few for its usage and is refused.
	if (words.empty() || words[0][0] == '#')
		return std::string();
	SScriptLine line;
	line.Line = number;
	const SCommandName* command = nullptr;
	for (const SCommandName& entry : CommandNames) {
		if (words[0] == entry.Name)
			command = &entry;
	}
	if (!command)
		return "unknown command '" + words[0] + "'";
	line.Command = command->Command;
	const std::string name = words[0];
	const size_t arguments = words.size() - 1;
	// Counts the words after the command, and gives the usage text when there are too few or too
	// many.
	auto expect = [&](size_t least, size_t most, const char* usage) -> std::string {
		if (arguments < least || arguments > most)
			return "usage: " + name + " " + usage;
		return std::string();
	};
	std::string reason;
	switch (line.Command) {
	case EScriptCommand::Wait:
		if (!(reason = expect(1, 1, "<ms>")).empty())
			return reason;
		reason = readNumber(words[1], 0, MaximumWaitMs, "the time", line.Milliseconds);
		break;
	case EScriptCommand::WaitScene:
	case EScriptCommand::WaitVisible:
	case EScriptCommand::WaitEnabled: {
		const bool scene = line.Command == EScriptCommand::WaitScene;
		if (!(reason = expect(1, 2, scene ? "<TypeName> [ms]" : "<path> [ms]")).empty())
			return reason;
		if (scene ? !isName(words[1]) : !isNodePath(words[1]))
			return std::string(scene ? "not a type name: '" : "not a node path: '") + words[1] + "'";
		line.Name = words[1];
		// Set first, so that a second argument overwrites it; "wait-scene Menu 500" waits at most
		// 500 ms.
		line.Milliseconds = DefaultTimeoutMs;
		if (arguments == 2)
			reason = readNumber(words[2], 1, MaximumWaitMs, "the deadline", line.Milliseconds);
		break;
	}
	case EScriptCommand::Move:
	case EScriptCommand::Click:
		if (!(reason = expect(2, 2, "<x> <y>")).empty())
			return reason;
		reason = readNumber(words[1], 0, LayoutWidth - 1, "x", line.X);
		// y is read only after a good x, or its empty reason would hide the error of x. The bounds
		// are inclusive, hence 1023 and 767.
		if (reason.empty())
			reason = readNumber(words[2], 0, LayoutHeight - 1, "y", line.Y);
		break;
	case EScriptCommand::ClickNode:
		if (!(reason = expect(1, 1, "<path>")).empty())
			return reason;
		if (!isNodePath(words[1]))
			return "not a node path: '" + words[1] + "'";
		line.Name = words[1];
		break;
	case EScriptCommand::Key: {
		if (!(reason = expect(1, 2, "<vk> [char]")).empty())
			return reason;
		reason = readNumber(words[1], 1, 254, "the key code", line.KeyCode);
		if (reason.empty() && arguments == 2) {
			// Counted after decoding, so one character of several UTF-8 bytes still passes as one.
			// Without this argument Character stays 0.
			const std::wstring character = korvix::fromUtf8(words[2]);
			if (character.size() != 1)
				return "not one character: '" + words[2] + "'";
			line.Character = character[0];
		}
		break;
	}
	case EScriptCommand::Type: {
		// the rest of the line as written, inner spaces included
		const size_t start = text.find_first_not_of(" \t", text.find(name) + name.size());
		size_t end = text.find_last_not_of(" \t\r");
		// For "type\r" start is 4, at the "\r", and end is 3, so the line counts as having no
		// text.
		if (start == std::string::npos || end == std::string::npos || end < start)
			return "usage: type <text>";
		line.Text = korvix::fromUtf8(text.substr(start, end + 1 - start));
		// Each character is tried now, so one without a key fails at loading and not halfway
		// through the typing.
		for (wchar_t character : line.Text) {
			int keyCode = 0;
			bool shift = false;
			if (!findKeyOfCharacter(character, keyCode, shift))
				return "no key types '" + korvix::toUtf8(std::wstring(1, character)) + "'";
		}
		break;
	}
	case EScriptCommand::Speed:
		if (!(reason = expect(1, 1, "<n>")).empty())
			return reason;
		reason = readNumber(words[1], 1, GSteppedClock::MaximumSpeed, "the speed", line.Speed);
		break;
	case EScriptCommand::Shot:
		if (!(reason = expect(1, 1, "<name>")).empty())
			return reason;
		line.Name = words[1];
		// "title.png" and "title" name the same shot. A bare ".png" is not cut to an empty name;
		// its leading dot gets it refused below.
		if (line.Name.size() > 4 && line.Name.compare(line.Name.size() - 4, 4, ".png") == 0)
			line.Name.resize(line.Name.size() - 4);
		if (!isPlainFileName(line.Name) || line.Name.find("..") != std::string::npos)
			return "not a plain file name: '" + words[1] + "'";
		break;
	}
	// Catches the reasons the cases above left in place of returning, so a line is stored only
	// when all its arguments are good.
	if (!reason.empty())
		return reason;
	Lines.push_back(line);
	return std::string();
}

} // namespace quellbay
