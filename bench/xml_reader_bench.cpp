// Our XML reader against Irrlicht's own readers on the same scene-style
// document (a few MB of UTF-16LE, as the engine writes it). Each run loads the
// bytes, reads every node and looks up the attributes a scene loader reads.
#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <string>

using namespace korvix;

namespace {

const std::string& sceneDocument()
{
	static const std::string bytes = [] {
		std::string buffer(32 << 20, '\0');
		auto file = CSmartPointer<io::CMemoryFile>::adopt(
		    new io::CMemoryFile(buffer.data(), static_cast<long>(buffer.size()), "scene.xml", false));
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
		writer->writeXMLHeader();
		writer->writeElement(L"Scene", false, L"Name", L"MainMenu", L"Width", L"1024", L"Height", L"768");
		writer->writeLineBreak();
		for (int group = 0; group < 800; ++group) {
			const std::wstring groupName = L"group_" + std::to_wstring(group);
			writer->writeElement(L"Node", false, L"Type", L"ControlNode", L"Name", groupName.c_str());
			writer->writeLineBreak();
			writer->writeComment(L"sprites of one panel");
			writer->writeLineBreak();
			for (int i = 0; i < 20; ++i) {
				const std::wstring name = L"sprite_" + std::to_wstring(group * 20 + i);
				const std::wstring x = std::to_wstring(i * 12.5);
				const std::wstring texture = L"images/ui/button_" + std::to_wstring(i) + L".png";
				writer->writeElement(L"Node", true, L"Type", L"SpriteNode", L"Name", name.c_str(), L"X", x.c_str(),
				                     L"Y", L"-40", L"Texture", texture.c_str());
				writer->writeLineBreak();
			}
			writer->writeElement(L"Text");
			writer->writeText(L"Caf\u00E9 \"Quellbay\" & <friends>");
			writer->writeClosingTag(L"Text");
			writer->writeLineBreak();
			writer->writeClosingTag(L"Node");
			writer->writeLineBreak();
		}
		writer->writeClosingTag(L"Scene");
		writer->writeLineBreak();
		buffer.resize(static_cast<size_t>(file->getPos()));
		return buffer;
	}();
	return bytes;
}

void BM_KorvixReader(benchmark::State& state)
{
	std::string bytes = sceneDocument();
	for (auto _ : state) {
		auto file = CSmartPointer<io::CMemoryFile>::adopt(
		    new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "scene.xml", false));
		auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
		size_t nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == io::EXML_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue(L"Name").size());
				sum += reader->getAttributeValueAsFloat(L"X", 0.f);
			}
		}
		benchmark::DoNotOptimize(sum);
		state.counters["nodes"] = static_cast<double>(nodes);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_KorvixReader)->Unit(benchmark::kMillisecond);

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
void BM_IrrlichtReader(benchmark::State& state)
{
	const std::string& bytes = sceneDocument();
	for (auto _ : state) {
		CBufferCallback callback(bytes);
		irr::io::IrrXMLReader* reader = irr::io::createIrrXMLReader(&callback, false);
		size_t nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == irr::io::EXN_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue("Name"));
				sum += reader->getAttributeValueAsFloat("X");
			}
		}
		delete reader;
		benchmark::DoNotOptimize(sum);
		state.counters["nodes"] = static_cast<double>(nodes);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IrrlichtReader)->Unit(benchmark::kMillisecond);

// The wide reader of Irrlicht's file system (null driver), the closest to ours.
void BM_IrrlichtFileSystemReader(benchmark::State& state)
{
	std::string bytes = sceneDocument();
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	parameters.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
	if (!device) {
		state.SkipWithError("no Irrlicht null device");
		return;
	}
	irr::io::IFileSystem* fileSystem = device->getFileSystem();
	for (auto _ : state) {
		irr::io::IReadFile* file =
		    fileSystem->createMemoryReadFile(bytes.data(), static_cast<irr::s32>(bytes.size()), "scene.xml", false);
		irr::io::IXMLReader* reader = fileSystem->createXMLReader(file);
		size_t nodes = 0;
		float sum = 0.f;
		while (reader->read()) {
			++nodes;
			if (reader->getNodeType() == irr::io::EXN_ELEMENT) {
				benchmark::DoNotOptimize(reader->getAttributeValue(L"Name"));
				sum += reader->getAttributeValueAsFloat(L"X");
			}
		}
		reader->drop();
		file->drop();
		benchmark::DoNotOptimize(sum);
		state.counters["nodes"] = static_cast<double>(nodes);
	}
	device->drop();
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IrrlichtFileSystemReader)->Unit(benchmark::kMillisecond);

} // namespace
