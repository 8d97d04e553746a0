/*
 * Gives tests scoped changes to the process's surroundings: a folder, an environment variable and
 * the working folder. Each constructor makes the change and remembers what its destructor needs to
 * undo it, so nested scopes unwind in reverse order. The environment and working folder belong to
 * the whole process, not to one thread.
 */
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace korvix::test {

CTemporaryFolder::CTemporaryFolder()
{
	// mkdtemp replaces the X's in place, so this must be a writable array.
	char pattern[] = "/tmp/korvix-test-XXXXXX";
	if (!mkdtemp(pattern))
		throw std::runtime_error("mkdtemp failed");
	Path = pattern;
}

CTemporaryFolder::~CTemporaryFolder()
{
	// The error_code overload reports a failed removal here instead of throwing out of the
	// destructor; the error is dropped.
	std::error_code error;
	std::filesystem::remove_all(Path, error);
}

void CTemporaryFolder::writeFile(const std::string& name, const std::string& bytes) const
{
	const std::filesystem::path file = std::filesystem::path(Path) / name;
	std::filesystem::create_directories(file.parent_path());
	std::ofstream stream(file, std::ios::binary | std::ios::trunc);
	stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	// A failed open is caught here too, since writing to a failed stream leaves it failed.
	if (!stream)
		throw std::runtime_error("could not write " + file.string());
}

CScopedEnvironment::CScopedEnvironment(const char* name, const char* value) : Name(name)
{
	const char* previous = std::getenv(name);
	// Tells a variable set to an empty string from one that was not set; the destructor restores
	// the first and removes the second.
	HadPrevious = previous != nullptr;
	if (previous)
		Previous = previous;
	if (value)
		setenv(name, value, 1);
	else
		unsetenv(name);
}

CScopedEnvironment::~CScopedEnvironment()
{
	if (HadPrevious)
		setenv(Name.c_str(), Previous.c_str(), 1);
	else
		unsetenv(Name.c_str());
}

CScopedWorkingFolder::CScopedWorkingFolder(const std::string& folder)
{
	char buffer[PATH_MAX];
	// If this fails, Previous stays empty and the destructor does not change folder.
	if (getcwd(buffer, sizeof(buffer)))
		Previous = buffer;
	if (chdir(folder.c_str()) != 0)
		ADD_FAILURE() << "cannot enter the working folder " << folder;
}

CScopedWorkingFolder::~CScopedWorkingFolder()
{
	if (!Previous.empty() && chdir(Previous.c_str()) != 0)
		ADD_FAILURE() << "cannot go back to the working folder " << Previous;
}

std::string readWholeFile(const std::string& path)
{
	std::ifstream stream(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace korvix::test
