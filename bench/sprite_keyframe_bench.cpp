// One 16 ms update of the scene's timers while 1,000 sprites run a looping
// key-frame state that moves them and fades their tint: every element ticks,
// interpolates its values and writes them through the sprites' property
// table. Counter: sprites per second.
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/core/CTimerManager.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace korvix;

namespace {

// Parses one sprite from the XML text below, clones it into a shown scene and times the update of
// that scene's timer manager. Order matters: the node library is registered with the factory
// before the template is loaded through it, and the scene is shown before the clones are made in
// it. Loading, cloning and the first update stay outside the timed loop.
constexpr int SpriteCount = 1000;

// Value0 carries the position and Value1 the tint, in the order of the two properties above them.
// The last key frame repeats the values of the first, so the loop closes without a jump.
const char* const SpriteXml = R"(<SceneNode Type="SpriteNode">
	<Properties><vector3d Name="Bounds" Value="32;32;0"/></Properties>
	<States>
		<Properties><string Name="DefaultState" Value="Float"/></Properties>
		<State Name="Float">
			<Animator Type="KeyFrame" Name="Drift">
				<Properties>
					<vector3d Name="Position" Value="0;0;1"/>
					<color Name="TintColor" Value="ffffffff"/>
				</Properties>
				<KeyFrame t="0" Value0="0;0;1" Value1="ffffffff"/>
				<KeyFrame t="1000" i="0" Value0="200;100;1" Value1="40ffffff"/>
				<KeyFrame t="1000" i="0" Value0="0;0;1" Value1="ffffffff" g="0"/>
			</Animator>
		</State>
	</States>
</SceneNode>)";

CSmartPointer<BaseNode> loadTemplate()
{
	// Declared before the file and the reader, so it is destroyed after both and its buffer
	// outlives them.
	std::string text(SpriteXml);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(text.data(), static_cast<long>(text.size()), "sprite.kscn", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	// Stops on the root element, or at the end of the text, since load() is handed the reader
	// where it stands.
	while (reader->read() && reader->getNodeType() != io::EXML_ELEMENT) {
	}
	auto sprite = CSmartPointer<BaseNode>::adopt(new SpriteNode(ContentId()));
	sprite->load(reader.get(), CNodeFactory::getInstance());
	return sprite;
}

void BM_SpriteKeyFrameUpdate(benchmark::State& state)
{
	registerNodeLibrary(CNodeFactory::getInstance());
	auto manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
	manager->showScene(scene.get());
	CSmartPointer<BaseNode> sprite = loadTemplate();
	for (int i = 0; i < SpriteCount; ++i)
		sprite->clone(scene.get(), manager.get());
	CTimerManager* timers = scene->getSceneTimerManager();
	// the first update starts the states
	timers->update(1);
	for (auto _ : state)
		timers->update(16);
	// Each iteration updates all the clones, so 500 iterations count as 500,000 sprites before the
	// division by time.
	state.counters["sprites/s"] =
		benchmark::Counter(static_cast<double>(state.iterations()) * SpriteCount, benchmark::Counter::kIsRate);
	state.counters["timers"] = static_cast<double>(timers->getTimerCount());
}

} // namespace

BENCHMARK(BM_SpriteKeyFrameUpdate)->Unit(benchmark::kMicrosecond);
