#include "engine/nodes/NodeLibrary.h"

#include "engine/nodes/BackButtonNode.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/EditNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/MessageBoxNode.h"
#include "engine/nodes/NineGridSpriteNode.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/nodes/ProgressBarNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/SoundNode.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/CNodeFactory.h"

namespace korvix {

namespace {

struct SLibraryNodeClass
{
	const wchar_t* Name;
	NodeCreator Create;
};

// The library's node classes in the order they are registered; each class
// adds its row here when it becomes part of the library.
const SLibraryNodeClass LibraryNodeClasses[] = {
	{L"TextNode", &createNodeOfClass<TextNode>},
	{L"SpriteNode", &createNodeOfClass<SpriteNode>},
	{L"NineGridSpriteNode", &createNodeOfClass<NineGridSpriteNode>},
	{L"ParticleSystemNode", &createNodeOfClass<ParticleSystemNode>},
	{L"ProgressBarNode", &createNodeOfClass<ProgressBarNode>},
	{L"SliderNode", &createNodeOfClass<SliderNode>},
	{L"ButtonNode", &createNodeOfClass<ButtonNode>},
	{L"BackButtonNode", &createNodeOfClass<BackButtonNode>},
	{L"CheckBoxNode", &createNodeOfClass<CheckBoxNode>},
	{L"SpawnerNode", &createNodeOfClass<SpawnerNode>},
	{L"SoundNode", &createNodeOfClass<SoundNode>},
	{L"TabSceneNode", &createNodeOfClass<TabSceneNode>},
	{L"ListNode", &createNodeOfClass<ListNode>},
	{L"EditNode", &createNodeOfClass<EditNode>},
};

} // namespace

void registerNodeLibrary(CNodeFactory* factory)
{
	if (!factory)
		return;
	for (const auto& entry : LibraryNodeClasses)
		factory->registerNode(entry.Name, entry.Create);
	// made only by the scene manager, never by name from a file
	factory->registerTemplateScene(&createNodeOfClass<MessageBoxNode>);
}

} // namespace korvix
