#include "tests/game/level/LevelDataFixtures.h"

#include "tests/support/ArchiveFixtures.h"

#include <IReadFile.h>
#include <fstream>
#include <sstream>

namespace korvix::test {

CLevelXml::CLevelXml(const std::string& text)
{
	irr::io::IReadFile* file = createBytesFile(text, "level.xml");
	Reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file));
	file->drop();
}

bool CLevelXml::advanceTo(const std::wstring& element)
{
	while (Reader->read()) {
		if (Reader->getNodeType() == io::EXML_ELEMENT && Reader->getNodeName() == element)
			return true;
	}
	return false;
}

bool anyLineMentions(CScopedLogCapture& capture, const std::string& text)
{
	for (const auto& line : capture.sink().Lines) {
		if (line.Text.find(text) != std::string::npos)
			return true;
	}
	return false;
}

std::string warningLines(CScopedLogCapture& capture)
{
	std::string lines;
	for (const auto& line : capture.sink().Lines) {
		if (line.Level >= ELL_WARNING)
			lines += line.Text + "\n";
	}
	return lines;
}

std::string readAssetFile(const std::string& path)
{
	std::ifstream in(std::string(QUELLBAY_ASSETS_DIR) + "/" + path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

} // namespace korvix::test
