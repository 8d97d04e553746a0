#pragma once

#include "engine/content/CContent.h"
#include "engine/content/CContentManager.h"
#include "engine/app/CApplication.h"
#include "engine/core/CSmartPointer.h"
#include "engine/scene/TemplateCollectionNode.h"

#include <string>
#include <vector>

namespace quellbay {

// Loads what a content file lists to be loaded before any scene, and keeps it:
//
//   <LoadFirst>
//     <Dictionary File="strings/Dictionary.xml"/>            merged into the application's dictionary
//     <AtlasTextureCollection File="demo/DemoAtlas.xml"/>    its atlas textures become known by name
//     <SoundPack File="demo/sounds/DemoSoundPack.xml"/>      its cues are registered with the sound manager
//     <ParticleCollection File="..."/>
//     <TemplateCollection File="demo/DemoTemplates.kscn"/>   the scene manager's control templates
//   </LoadFirst>
//
// Paths are relative to the list's folder and stay inside the content.
class GLoadFirstContent
{
public:
	GLoadFirstContent(korvix::CApplication* application, korvix::CContentManager* content);
	~GLoadFirstContent();
	GLoadFirstContent(const GLoadFirstContent&) = delete;
	GLoadFirstContent& operator=(const GLoadFirstContent&) = delete;

	// Everything the list names, in its order; false when the list or any entry
	// could not be loaded (each failure is logged, the rest still loads).
	bool load(const std::string& listPath);
	// Lets go of what was loaded.
	void release();

	// What was loaded and is held, in list order (the dictionary is not content).
	const std::vector<korvix::CSmartPointer<korvix::CContent>>& getLoaded() const { return Loaded; }
	// The last template collection the list named (lent); null for none.
	korvix::TemplateCollectionNode* getTemplateCollection() const { return Templates.get(); }

private:
	bool loadEntry(const std::wstring& element, const std::string& path);

	korvix::CApplication* Application;
	korvix::CSmartPointer<korvix::CContentManager> Content;
	std::vector<korvix::CSmartPointer<korvix::CContent>> Loaded;
	korvix::CSmartPointer<korvix::TemplateCollectionNode> Templates;
};

} // namespace quellbay
