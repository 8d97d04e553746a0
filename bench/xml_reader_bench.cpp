// Our XML reader against Irrlicht's own readers on every kind of document the
// engine reads: a small and a large scene-style document in each encoding the
// reader detects, and a hand-written scene file of the game. Each run loads the
// bytes, reads every node and looks up the attributes a scene loader reads.
// After the runs a table gives, per document, Irrlicht's time over ours
// (medians when run with repetitions).
#include "engine/core/CSmartPointer.h"
#include "engine/core/TextConversion.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace korvix;

namespace {

// The engine writes UTF-16LE: the document as wide text, without its mark.
std::wstring sceneText(int groups)
{
	// Reserves 48 KiB per group and one share more for the header and the root element: 2 groups
	// give 147,456 bytes. A sprite line is roughly 100 characters, so the twenty of a group need
	// only about 4 KB in UTF-16.
	std::string buffer(static_cast<size_t>(groups + 1) * 48 * 1024, '\0');
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
	    new io::CMemoryFile(buffer.data(), static_cast<long>(buffer.size()), "scene.xml", false));
	auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
	writer->writeXMLHeader();
	writer->writeElement(L"Scene", false, L"Name", L"MainMenu", L"Width", L"1024", L"Height", L"768");
	writer->writeLineBreak();
	for (int group = 0; group < groups; ++group) {
		const std::wstring groupName = L"group_" + std::to_wstring(group);
		writer->writeElement(L"Node", false, L"Type", L"ControlNode", L"Name", groupName.c_str());
		writer->writeLineBreak();
		writer->writeComment(L"sprites of one panel");
		writer->writeLineBreak();
		for (int i = 0; i < 20; ++i) {
			const std::wstring name = L"sprite_" + std::to_wstring(group * 20 + i);
			// std::to_wstring writes a double with six decimals, so i = 3 gives "37.500000" and
			// the readers get a fraction to parse.
			const std::wstring x = std::to_wstring(i * 12.5);
			const std::wstring texture = L"images/ui/button_" + std::to_wstring(i) + L".png";
			writer->writeElement(L"Node", true, L"Type", L"SpriteNode", L"Name", name.c_str(), L"X", x.c_str(), L"Y",
			                     L"-40", L"Texture", texture.c_str());
			writer->writeLineBreak();
		}
		writer->writeElement(L"Text");
		// The accented letter takes two bytes in UTF-8 but one unit in UTF-16, and the ampersand
		// and angle brackets are markup characters in XML.
		writer->writeText(L"Caf\u00E9 \"Quellbay\" & <friends>");
		writer->writeClosingTag(L"Text");
		writer->writeLineBreak();
		writer->writeClosingTag(L"Node");
		writer->writeLineBreak();
	}
	writer->writeClosingTag(L"Scene");
	writer->writeLineBreak();
	// The write position is the end of the document; the zeros left in the buffer after it stay
	// out.
	std::wstring text = fromUtf16LE(buffer.data(), static_cast<size_t>(file->getPos()));
	// Drops the leading byte order mark. encode() puts one in front for each encoding, so keeping
	// this one would give the document two.
	return text.substr(1);
}

enum class EEncoding
{
	Utf8,
	Utf16LE,
	Utf16BE,
	Utf32LE,
	Utf32BE
};

// Turns the wide text into the bytes of a file, byte order mark first. UTF-16 goes through
// toUtf16(), while UTF-32 writes one unit per wchar_t; that holds for the generated text because
// its characters all lie below U+10000.
std::string encode(const std::wstring& text, EEncoding encoding)
{
	if (encoding == EEncoding::Utf8)
		return "\xEF\xBB\xBF" + toUtf8(text);
	std::string bytes;
	auto put = [&bytes](char32_t unit, int width, bool bigEndian) {
		// Picks the bytes by shifting: 0xFEFF at width 2 comes out as FE FF when big-endian and FF
		// FE when little-endian; at width 4 little-endian it is FF FE 00 00.
		for (int i = 0; i < width; ++i)
			bytes += static_cast<char>(unit >> (8 * (bigEndian ? width - 1 - i : i)));
	};
	const bool bigEndian = encoding == EEncoding::Utf16BE || encoding == EEncoding::Utf32BE;
	if (encoding == EEncoding::Utf16LE || encoding == EEncoding::Utf16BE) {
		put(0xFEFF, 2, bigEndian);
		for (char16_t unit : toUtf16(text))
			put(unit, 2, bigEndian);
	} else {
		put(0xFEFF, 4, bigEndian);
		for (wchar_t c : text)
			put(static_cast<char32_t>(c), 4, bigEndian);
	}
	return bytes;
}

// Name becomes the part of the benchmark name after the slash and the row title in the table;
// Bytes is read in place by the runs.
struct SDocument
{
	std::string Name;
	std::string Bytes;
};

// Gives ten generated documents, two sizes in five encodings, and the scene file as an eleventh
// when it can be read. The small size holds 40 sprites, the large one 16,000.
std::vector<SDocument> testDocuments()
{
	std::vector<SDocument> documents;
	const std::pair<const char*, int> sizes[] = {{"small", 2}, {"large", 800}};
	const std::pair<const char*, EEncoding> encodings[] = {{"utf8", EEncoding::Utf8},
	                                                       {"utf16le", EEncoding::Utf16LE},
	                                                       {"utf16be", EEncoding::Utf16BE},
	                                                       {"utf32le", EEncoding::Utf32LE},
	                                                       {"utf32be", EEncoding::Utf32BE}};
	for (const auto& [sizeName, groups] : sizes) {
		// Built once per size, so that the five encodings carry the same text and differ only in
		// their bytes.
		const std::wstring text = sceneText(groups);
		for (const auto& [encodingName, encoding] : encodings)
			documents.push_back({std::string(sizeName) + "_" + encodingName, encode(text, encoding)});
	}
	std::ifstream scene(SCENE_FILE, std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
	// A file that cannot be opened also ends up as an empty string here; the benchmark then goes
	// on without it.
	if (!bytes.empty())
		documents.push_back({"scene_file", std::move(bytes)});
	else
		std::fprintf(stderr, "no scene file at %s\n", SCENE_FILE);
	return documents;
}

// nodes is the count of a single pass, while the bytes are multiplied by the iterations, from
// which the library works out the throughput.
void finish(benchmark::State& state, size_t nodes, size_t size)
{
	state.counters["nodes"] = static_cast<double>(nodes);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void korvixReader(benchmark::State& state, const std::string& bytes)
{
	size_t nodes = 0;
	// File and reader are made anew in each iteration, so their set-up is part of the measured
	// time.
	for (auto _ : state) {
		auto file = CSmartPointer<io::CMemoryFile>::adopt(new io::CMemoryFile(
		    const_cast<char*>(bytes.data()), static_cast<long>(bytes.size()), "scene.xml", false));
		auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
		nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == io::EXML_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue(L"Name").size());
				// Elements without an X, such as Scene or the group nodes, add the default of 0.
				sum += reader->getAttributeValueAsFloat(L"X", 0.f);
			}
		}
		// Keeps the compiler from dropping the float look-ups as unused work.
		benchmark::DoNotOptimize(sum);
	}
	finish(state, nodes, bytes.size());
}

// Feeds a string to Irrlicht piece by piece. It holds only a reference, so the string must outlive
// it. Pos never passes the size: with 10 bytes, Pos 8 and a request for 4, read() hands over 2,
// and the next call returns 0 as the end of the data.
class CBufferCallback : public irr::io::IFileReadCallBack
{
public:
	explicit CBufferCallback(const std::string& bytes) : Bytes(bytes) {}
	int read(void* buffer, int sizeToRead) override
	{
		const size_t n = std::min(static_cast<size_t>(sizeToRead), Bytes.size() - Pos);
		Bytes.copy(static_cast<char*>(buffer), n, Pos);
		Pos += n;
		return static_cast<int>(n);
	}
	long getSize() const override { return static_cast<long>(Bytes.size()); }

private:
	const std::string& Bytes;
	size_t Pos = 0;
};

// irr::io::createIrrXMLReader: characters as 8-bit text.
void irrlichtReader(benchmark::State& state, const std::string& bytes)
{
	size_t nodes = 0;
	for (auto _ : state) {
		// Made per iteration because its position only moves forward; a used one would deliver no
		// more data.
		CBufferCallback callback(bytes);
		// The callback lives on the stack, so false tells the reader not to delete it.
		irr::io::IrrXMLReader* reader = irr::io::createIrrXMLReader(&callback, false);
		nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == irr::io::EXN_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue("Name"));
				sum += reader->getAttributeValueAsFloat("X");
			}
		}
		// This reader is not reference counted, so it is deleted rather than dropped.
		delete reader;
		benchmark::DoNotOptimize(sum);
	}
	finish(state, nodes, bytes.size());
}

// The wide reader of Irrlicht's file system (null driver), the closest to ours.
void irrlichtFileSystemReader(benchmark::State& state, const std::string& bytes)
{
	// The device is created once, before the loop, so its start-up is not timed.
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	parameters.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
	if (!device) {
		// The run is marked as failed, the reporter keeps no time for it, and the table shows a
		// dash.
		state.SkipWithError("no Irrlicht null device");
		return;
	}
	irr::io::IFileSystem* fileSystem = device->getFileSystem();
	size_t nodes = 0;
	for (auto _ : state) {
		irr::io::IReadFile* file = fileSystem->createMemoryReadFile(
		    const_cast<char*>(bytes.data()), static_cast<irr::s32>(bytes.size()), "scene.xml", false);
		irr::io::IXMLReader* reader = fileSystem->createXMLReader(file);
		nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == irr::io::EXN_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue(L"Name"));
				sum += reader->getAttributeValueAsFloat(L"X");
			}
		}
		// Both objects came from create calls, so one reference to each is ours to drop; otherwise
		// every iteration would leak a copy.
		reader->drop();
		file->drop();
		benchmark::DoNotOptimize(sum);
	}
	device->drop();
	finish(state, nodes, bytes.size());
}

// These names are half of a key: main() registers "name/document" and printRatios() looks up the
// same string. The order of the baselines also sets the order of the columns.
const char* const KorvixName = "BM_KorvixReader";
const char* const Baselines[] = {"BM_IrrlichtReader", "BM_IrrlichtFileSystemReader"};

// Prints as the console does and keeps each benchmark's time (the median
// when repeated) for the table of ratios.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run& run : runs) {
			const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
			// Leaves out failed runs and the other aggregates, such as mean and standard
			// deviation.
			if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
				continue;
			// The run name has no aggregate suffix, so single runs and their median share one key.
			// Repetitions of 10, 12 and 11 overwrite each other in turn, then the median 11 takes
			// the place and stays.
			const std::string name = run.run_name.str();
			// a median replaces single runs; single runs replace nothing
			if (median || !Medians.count(name))
				Times[name] = run.GetAdjustedRealTime();
			if (median)
				Medians[name] = true;
		}
	}

	// Divides Irrlicht's time by ours, so 500 against 200 prints 2.50x and a value above 1 means
	// ours is faster. Both times must be in the same unit, which main() ensures by registering
	// everything in microseconds.
	void printRatios(const std::vector<SDocument>& documents) const
	{
		std::printf("\n%-16s %10s %24s %30s\n", "document", "bytes", "IrrlichtReader/Korvix",
		            "IrrlichtFileSystemReader/Korvix");
		for (const SDocument& document : documents) {
			const auto ours = Times.find(std::string(KorvixName) + "/" + document.Name);
			// Without a time of ours, as when a filter left the run out, there is nothing to
			// divide by and the row is skipped.
			if (ours == Times.end() || ours->second <= 0.)
				continue;
			std::printf("%-16s %10zu", document.Name.c_str(), document.Bytes.size());
			for (const char* baseline : Baselines) {
				const auto theirs = Times.find(std::string(baseline) + "/" + document.Name);
				// The dash is one column wider than the numbers, which are followed by an x, so
				// the columns stay aligned.
				if (theirs == Times.end())
					std::printf(" %*s", baseline == Baselines[0] ? 24 : 30, "-");
				else
					std::printf(" %*.2fx", baseline == Baselines[0] ? 23 : 29, theirs->second / ours->second);
			}
			std::printf("\n");
		}
	}

private:
	std::map<std::string, double> Times;
	std::map<std::string, bool> Medians;
};

} // namespace

int main(int argc, char** argv)
{
	// Must stay alive and unchanged until the runs are over, since the registered lambdas refer to
	// the bytes inside it.
	const std::vector<SDocument> documents = testDocuments();
	// side by side: each document's three readers one after the other
	for (const SDocument& document : documents) {
		const std::string& bytes = document.Bytes;
		benchmark::RegisterBenchmark((std::string(KorvixName) + "/" + document.Name).c_str(),
		                             [&bytes](benchmark::State& state) { korvixReader(state, bytes); })
		    ->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((std::string(Baselines[0]) + "/" + document.Name).c_str(),
		                             [&bytes](benchmark::State& state) { irrlichtReader(state, bytes); })
		    ->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((std::string(Baselines[1]) + "/" + document.Name).c_str(),
		                             [&bytes](benchmark::State& state) { irrlichtFileSystemReader(state, bytes); })
		    ->Unit(benchmark::kMicrosecond);
	}
	// Takes the library's own flags out of argv; whatever is left over is reported and ends the
	// program with 1.
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	CRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	// Comes after the runs, which fill the reporter's times.
	reporter.printRatios(documents);
	benchmark::Shutdown();
	return 0;
}
