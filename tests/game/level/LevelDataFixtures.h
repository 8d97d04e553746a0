#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IXMLReader.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <string>

namespace korvix {
class CProfile;
class CProfileManager;
class CPropertyContainer;
namespace io {
class CFileSystem;
}
} // namespace korvix

namespace korvix::test {

// An XML reader over a document written in the test.
class CLevelXml
{
public:
	explicit CLevelXml(const std::string& text);

	io::IXMLReader* reader() const { return Reader.get(); }
	// Reads on to the start tag of that element; false when there is none.
	bool advanceTo(const std::wstring& element);

private:
	CSmartPointer<io::IXMLReader> Reader;
};

// Whether some captured line has the text anywhere in it.
bool anyLineMentions(CScopedLogCapture& capture, const std::string& text);
// The captured warnings and errors, one per line, for failure messages.
std::string warningLines(CScopedLogCapture& capture);

// A profile manager of the test's own over a temporary data folder, the one
// getProfileManager answers while it lives; no player is active at first.
class CProfileBed
{
public:
	CProfileBed();
	~CProfileBed();

	CProfile* addActivePlayer(const std::wstring& name = L"Ann");
	// The active player as the next run finds it in the saved file; null when none.
	CProfile* reloadActivePlayer();
	CProfileManager* manager() const { return Manager.get(); }

	CTemporaryFolder Root;
	CScopedEnvironment DataHome{"XDG_DATA_HOME", (Root / "xdg").c_str()};

private:
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<io::CFileSystem> Files;
	CSmartPointer<CProfileManager> Manager;
};

// The bytes of a file of the game's asset folder; empty when it cannot be read.
std::string readAssetFile(const std::string& path);

} // namespace korvix::test
