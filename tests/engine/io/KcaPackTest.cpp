#include "engine/io/CFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/CTemporaryFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace korvix::io {
namespace {

// The packer in tools/ writes what the engine's reader reads.
TEST(KcaPack, FolderPackedAndMountedWithTheKey)
{
	test::CTemporaryFolder root;
	std::string binary;
	for (int i = 0; i < 3000; ++i)
		binary += static_cast<char>(i * 7);
	root.writeFile("in/scenes/Main.kscn", "<Scene/>");
	root.writeFile("in/images/a.bin", binary);
	root.writeFile("in/readme.txt", "text");
	root.writeFile("in/empty", "");

	struct SCase
	{
		const char* Environment;
		const char* Argument;
		const wchar_t* Setting;
	};
	const SCase cases[] = {
		{"from the environment", nullptr, L"from the environment"},
		{"ignored", "on the line", L"on the line"},
		{nullptr, nullptr, L""},
	};
	for (const SCase& c : cases) {
		std::string command;
		if (c.Environment)
			command += std::string("KORVIX_ASSETS_KEY='") + c.Environment + "' ";
		else
			command += "env -u KORVIX_ASSETS_KEY ";
		command += std::string("'") + KCA_PACK_PROGRAM + "' ";
		if (c.Argument)
			command += std::string("--key '") + c.Argument + "' ";
		command += "'" + (root / "in") + "' '" + (root / "in/content.kca") + "' >/dev/null";
		ASSERT_EQ(std::system(command.c_str()), 0) << command;

		auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		settings->setStringW("AssetsCryptKey", c.Setting);
		auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem(settings.get()));
		IArchive* archive = fileSystem->addArchive(root / "in/content.kca");
		ASSERT_TRUE(archive);
		// the archive being written is not packed into itself
		EXPECT_EQ(archive->getFileCount(), 4u);
		const std::pair<const char*, std::string> expected[] = {
			{"scenes/Main.kscn", "<Scene/>"}, {"images/a.bin", binary}, {"readme.txt", "text"}};
		for (const auto& [name, data] : expected) {
			auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
			ASSERT_TRUE(file) << name;
			EXPECT_EQ(test::readRest(file.get()), data) << name;
		}
		EXPECT_NE(archive->findFile("empty"), -1);
	}
}

} // namespace
} // namespace korvix::io
