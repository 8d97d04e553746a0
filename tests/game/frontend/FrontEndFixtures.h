#pragma once

#include "engine/app/CApplication.h"
#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"
#include "tests/game/support/CGameBed.h"

#include <string>
#include <vector>

namespace korvix {
class CContent;
}

namespace quellbay::test {

// The engine's application with a shell that only notes what it was asked to open.
class CRecordingShellApplication : public korvix::CApplication
{
public:
	using korvix::CApplication::CApplication;
	bool openUrl(const std::wstring& text) override
	{
		Opened.push_back(text);
		return true;
	}
	std::vector<std::wstring> Opened;
};

// Stand-ins of the scenes the main menu is entered from or leaves for.
class CLevelResultsStandIn : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(CLevelResultsStandIn, EGT_LEVEL_COMPLETED_SCENE, GBaseSceneNode)
public:
	using GBaseSceneNode::GBaseSceneNode;
};

class CMapStandIn : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(CMapStandIn, EGT_MAP_SCENE, GBaseSceneNode)
public:
	using GBaseSceneNode::GBaseSceneNode;
};

// A game bed on the recording shell, started, with the start-up classes, the
// sound pack and the templates of the content, as after the start-up loading.
class CFrontEndBed : public CGameBed
{
public:
	explicit CFrontEndBed(const std::string& contentFolder = BuiltAssetsFolder);
	CRecordingShellApplication* shell() const { return Shell; }

	// A player made active (the profiles file starts empty).
	korvix::CProfile* addActivePlayer(const std::wstring& name);
	// The scene file opened over the active scene, its transition run.
	korvix::SceneNode* open(const std::string& path, bool keepBelow = false);
	// A scene of the class shown alone (as the first scene), its transition run.
	template <class TScene>
	korvix::CSmartPointer<TScene> showStandIn()
	{
		auto scene = korvix::CSmartPointer<TScene>::adopt(new TScene(korvix::ContentId(game()->getContentManager(), "")));
		showAlone(scene.get());
		return scene;
	}
	void showAlone(korvix::SceneNode* scene);
	// A press of the control of that name under the scene, as the control reports it.
	bool press(korvix::SceneNode* scene, const std::string& path);
	bool keyUpAt(korvix::SceneNode* scene, int keyCode);
	// A click at a point of the 1024 x 768 layout, in the window's pixels.
	void clickLayout(int x, int y);

private:
	CRecordingShellApplication* Shell = nullptr;
	std::vector<korvix::CSmartPointer<korvix::CContent>> Atlases;
};

// The child by names, one level each ("Scene/QuitButton").
korvix::BaseNode* childAt(korvix::BaseNode* root, const std::string& path);
// The name of the state the node is in; empty when none.
std::string stateOf(const korvix::BaseNode* node);

} // namespace quellbay::test
