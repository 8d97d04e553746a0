#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"

#include <map>
#include <string>
#include <vector>

namespace korvix {

class BaseEmitter;
namespace io {
class IXMLReader;
}

// One file of named particle emitters ("prtc", never cached):
//
// <ParticleCollection>
//   <ParticleEmitter Type="PointEmitter">
//     <Properties>
//       <string Name="Name" Value="Sparks"/>
//       <vector2d Name="PPSRange" Value="20.000000, 30.000000"/>
//     </Properties>
//   </ParticleEmitter>
// </ParticleCollection>
//
// Loading registers each named emitter with the content manager as "pemt"
// content under its name, where particle systems look it up.
class ParticleCollection : public CContent
{
public:
	explicit ParticleCollection(const ContentId& id);
	~ParticleCollection() override;

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_COLLECTION; }

	// Replaces the emitters by those of the reader's input, up to the end tag
	// "ParticleCollection". Emitters of an unknown type and emitters without a
	// name are left out; nothing is made without a content manager. False
	// when the input holds no element at all.
	bool load(io::IXMLReader* reader);
	void clear();
	// Takes a reference; a name in the map already keeps its first emitter.
	void addEmitter(BaseEmitter* emitter);

	size_t getEmitterCount() const { return Emitters.size(); }
	// Lent; null for an unknown name.
	BaseEmitter* getEmitter(const std::string& name) const;
	// In ascending order.
	std::vector<std::string> getEmitterNames() const;

private:
	std::map<std::string, CSmartPointer<BaseEmitter>> Emitters;
};

} // namespace korvix
