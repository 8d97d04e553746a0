#pragma once

#include <string>

namespace korvix::test {

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class CTemporaryFolder
{
public:
	CTemporaryFolder();
	~CTemporaryFolder();
	CTemporaryFolder(const CTemporaryFolder&) = delete;
	CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

	// Absolute, without a trailing '/'.
	const std::string& path() const { return Path; }
	std::string operator/(const std::string& name) const { return Path + "/" + name; }
	// Writes bytes to the relative name, making its folders.
	void writeFile(const std::string& name, const std::string& bytes) const;

private:
	std::string Path;
};

// Sets an environment variable (or removes it, for a null value) for a scope.
class CScopedEnvironment
{
public:
	CScopedEnvironment(const char* name, const char* value);
	~CScopedEnvironment();

private:
	std::string Name;
	std::string Previous;
	bool HadPrevious;
};

// Makes a folder the working folder for a scope, and goes back to the one before.
class CScopedWorkingFolder
{
public:
	explicit CScopedWorkingFolder(const std::string& folder);
	~CScopedWorkingFolder();
	CScopedWorkingFolder(const CScopedWorkingFolder&) = delete;
	CScopedWorkingFolder& operator=(const CScopedWorkingFolder&) = delete;

private:
	std::string Previous;
};

// Reads a whole file; empty when it cannot be opened.
std::string readWholeFile(const std::string& path);

} // namespace korvix::test
