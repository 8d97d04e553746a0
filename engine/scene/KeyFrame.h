#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/Base.h"

namespace korvix {

// One frame of a KeyFrame: a value per property of the element's current
// values (shared with clones, never changed by the element), the time from the
// previous frame, a jump and how the values are reached.
struct KeyFrameEntry
{
	std::vector<CSmartPointer<IPropertyData>> Values;
	// ms from the previous frame to this one; frame 0's is not waited for
	uint32_t T = 0;
	// frame to jump to when this one is reached; -1 none
	int32_t G = -1;
	// 0: interpolated from the previous frame; -1: set when reached
	int32_t I = -1;
};

// Moves properties of its node through timed frames.
class KeyFrame : public Base
{
public:
	static constexpr int TypeId = 1;

	KeyFrame();
	~KeyFrame() override;

	const wchar_t* getTypeName() const override { return L"KeyFrame"; }
	int getTypeId() const override { return TypeId; }
	bool isKindOf(int typeId) const override { return typeId == TypeId || Base::isKindOf(typeId); }

	void attach(BaseNode* node) override;
	void apply(uint32_t startTime, bool writeValues) override;
	uint32_t getElapsed() const override;
	uint32_t getLength() const override;
	void stop(bool jumpToEnd, bool report) override;
	bool read(io::IXMLReader* reader, int unused, CContentManager* owner, const std::wstring& elementName) override;
	void write(io::IXMLWriter* writer, int unused, const std::wstring& elementName) const override;
	Base* clone(BaseNode* node, INodeOwner* owner) const override;
	bool onTick(uint32_t milliseconds) override;

	// Open to game code: values and times may be replaced before a run.
	std::vector<KeyFrameEntry>& getFrames() { return Frames; }
	const std::vector<KeyFrameEntry>& getFrames() const { return Frames; }
	// The current values (lent; may be null). Replacing them takes effect at
	// the next attach.
	CPropertyContainer* getValues() const { return Values.get(); }
	void setValues(CPropertyContainer* values) { Values = values; }
	int32_t getTimeShift() const { return TimeShift; }
	void setTimeShift(int32_t milliseconds) { TimeShift = milliseconds; }
	int32_t getCurrentFrame() const { return Frame; }
	uint32_t getTimeInFrame() const { return TimeInFrame; }

	// Moves through the frames that the time reaches; true when a jump went back.
	bool advance(int32_t& frame, uint32_t& timeInFrame);

private:
	void setFrameValues(int32_t frame);
	void interpolateFrames(int32_t frame, uint32_t timeInFrame);
	void setProperty(int32_t property, const IPropertyData* value);
	// The frame's jump, -1 when it names no frame.
	int32_t jumpOf(const KeyFrameEntry& frame) const;

	std::vector<int32_t> Indices;
	std::vector<KeyFrameEntry> Frames;
	int32_t Frame = 0;
	uint32_t TimeInFrame = 0;
	CSmartPointer<CPropertyContainer> Values;
	int32_t TimeShift = 0;
	bool AdvanceLimitLogged = false;
};

} // namespace korvix
