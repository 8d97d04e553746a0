#pragma once

#include "engine/properties/CPropertyDataContent.h"

#include <vector>

namespace korvix {

class AtlasTexture;

// An atlas texture content object ("atex"). Between two numbered frames of
// one animation ("run0001.png" to "run0005.png") it interpolates through the
// frames in between, which prepareInterpolation loads once beforehand.
class CPropertyDataAtlasTexture : public CPropertyDataContent
{
public:
	// Frames 0000 to 9999 are all the names four digits can give.
	static constexpr int64_t MaxPreparedFrames = 10000;

	// Takes a reference to the texture; its owner, when there is one, is the
	// content manager, else the one given.
	explicit CPropertyDataAtlasTexture(CContent* texture = nullptr, CContentManager* manager = nullptr)
		: CPropertyDataContent(texture, manager)
	{
	}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_ATLAS_TEXTURE; }
	// Shares the texture and the prepared frames.
	IPropertyData* clone() const override;
	// Also shares the prepared frames.
	bool assign(const IPropertyData* source) override;
	// The numbered frame at t (from the prepared frames, else loaded now); the
	// target's texture once t reaches 1. False when the output already holds it.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;
	// Loads every frame from this texture's number to the target's, both
	// included (null where one does not load).
	void prepareInterpolation(const IPropertyData* target) override;

	const std::vector<CSmartPointer<CContent>>& getFrames() const { return Frames; }

	// Lent; null when the value holds none. AtlasTexture is only declared
	// here (it lives in the node library): the cast is made by the caller,
	// which has its definition.
	template <class T = AtlasTexture>
	T* getAtlasTexture() const
	{
		return dynamic_cast<T*>(getContent());
	}

protected:
	ContentTypeCode getContentType() const override { return ECT_ATLAS_TEXTURE; }

private:
	std::vector<CSmartPointer<CContent>> Frames;
};

} // namespace korvix
