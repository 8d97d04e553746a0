/*
 * Starts content tools through the shell and parses the XML they write, for tests that compare
 * results. A run yields an exit status and the captured output; element attributes come back as
 * maps, whose number lists can then be split into integers.
 */
#include "tests/tools/content/ContentToolRun.h"

#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "tests/support/CTemporaryFolder.h"

#include <cstdlib>
#include <cwchar>
#include <sys/wait.h>

namespace korvix::test {

SToolRun runContentTool(const std::string& program, const std::vector<std::string>& arguments)
{
	CTemporaryFolder folder;
	std::string command = "'" + program + "'";
	// Single quotes keep spaces and shell characters literal, so an argument must not contain a
	// single quote itself.
	for (const std::string& argument : arguments)
		command += " '" + argument + "'";
	command += " >'" + (folder / "output") + "' 2>&1";
	SToolRun run;
	const int status = std::system(command.c_str());
	// A program that did not exit normally gives -1, which no real exit code can equal.
	run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	run.Output = readWholeFile(folder / "output");
	return run;
}

std::vector<std::map<std::wstring, std::wstring>> readXmlElements(const std::string& path, const std::wstring& name)
{
	std::string bytes = readWholeFile(path);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), path.c_str(), false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	std::vector<std::map<std::wstring, std::wstring>> elements;
	// Without a reader the result is simply empty, so callers check the element count.
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT || reader->getNodeName() != name)
			continue;
		std::map<std::wstring, std::wstring> attributes;
		for (int i = 0; i < reader->getAttributeCount(); ++i)
			attributes[reader->getAttributeName(i)] = reader->getAttributeValue(i);
		elements.push_back(attributes);
	}
	return elements;
}

std::vector<int> readIntegers(const std::wstring& text)
{
	std::vector<int> numbers;
	for (size_t i = 0; i < text.size() && numbers.size() < 4;) {
		if (text[i] == L'-' || (text[i] >= L'0' && text[i] <= L'9')) {
			wchar_t* end = nullptr;
			// wcstol leaves end just past the number, where the scan resumes: "12,5" gives 12,
			// then 5.
			numbers.push_back(static_cast<int>(std::wcstol(text.c_str() + i, &end, 10)));
			i = static_cast<size_t>(end - text.c_str());
		} else {
			++i;
		}
	}
	return numbers;
}

} // namespace korvix::test
