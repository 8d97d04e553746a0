/*
 * Animates properties of a node along a list of timed frames, moved on by timer ticks. The
 * position is the last frame reached plus the milliseconds since then, and a frame's T is counted
 * from the frame before it. read fills Frames and the columns in Values, attach maps those columns
 * to the node's property table and so must come after it, and apply sets the starting position.
 * onTick then lets advance move the position and writes a frame's values or a blend of two frames.
 */
#include "engine/scene/KeyFrame.h"

#include "engine/core/CLogger.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/BaseNode.h"

#include <algorithm>
#include <string>

namespace korvix {

namespace {

// Frames of one element read from a file; more is taken as a broken file.
constexpr size_t MaxFrames = 4096;
// Frame steps of one advance, per frame: a loop of zero-length frames (or a
// negative time shift) must not hold up the tick.
constexpr size_t MaxStepsPerFrame = 4;

// Columns count from 0, so the first property is Value0; read and write share this name.
std::wstring valueAttribute(size_t position) { return L"Value" + std::to_wstring(position); }

} // namespace

KeyFrame::KeyFrame() = default;

KeyFrame::~KeyFrame()
{
	// the state clears the listener before it lets an element go; a report
	// from a destructor could not hold the element
	Listener = nullptr;
	if (getTimerManager())
		getTimerManager()->removeTimer(this);
}

void KeyFrame::attach(BaseNode* node)
{
	Target = node;
	if (!Target || !Values)
		return;
	// Holds one table row per column, or -1 for a column to be skipped. The rows fit this node's
	// table only, so another node needs a new attach.
	Indices = mapProperties(*Target, *Values);
	Frame = 0;
	TimeInFrame = 0;
}

int32_t KeyFrame::jumpOf(const KeyFrameEntry& frame) const
{
	// A number outside the list counts as no jump, so callers may index Frames with any result but
	// -1.
	return frame.G >= 0 && static_cast<size_t>(frame.G) < Frames.size() ? frame.G : -1;
}

bool KeyFrame::advance(int32_t& frame, uint32_t& timeInFrame)
{
	bool looped = false;
	const size_t limit = Frames.size() * MaxStepsPerFrame;
	size_t steps = 0;
	// Takes off whole frames and leaves the rest of the time. With T of 0, 100 and 200, 250 ms
	// from frame 0 end at frame 1 with 150 ms left. If frame 1 jumps to 0, the same 250 ms pass it
	// twice and end at frame 0 with 50 ms left, reported as looped.
	while (frame + 1 < static_cast<int32_t>(Frames.size()) &&
		   timeInFrame >= Frames[static_cast<size_t>(frame) + 1].T) {
		if (++steps > limit) {
			if (!AdvanceLimitLogged) {
				AdvanceLimitLogged = true;
				getLogger()->log("Key frame: too many frames reached in one step, the rest waits for the next tick",
					ELL_WARNING);
			}
			break;
		}
		const int32_t reached = frame + 1;
		timeInFrame -= Frames[static_cast<size_t>(reached)].T;
		frame = reached;
		const int32_t jump = jumpOf(Frames[static_cast<size_t>(reached)]);
		if (jump != -1) {
			frame = jump;
			// A jump forwards only skips frames; a jump back is what counts as a loop.
			if (jump < reached)
				looped = true;
		}
	}
	return looped;
}

void KeyFrame::setProperty(int32_t property, const IPropertyData* value)
{
	const PropertyTable& table = Target->getPropertyTable();
	// Callers must have checked Target and the range of property; only the row is checked here.
	const int32_t row = Indices[static_cast<size_t>(property)];
	if (row >= 0 && static_cast<size_t>(row) < table.size() && table[static_cast<size_t>(row)].Setter)
		table[static_cast<size_t>(row)].Setter(*Target, value);
}

void KeyFrame::setFrameValues(int32_t frame)
{
	if (!Target || !Values || frame < 0 || static_cast<size_t>(frame) >= Frames.size())
		return;
	const KeyFrameEntry& entry = Frames[static_cast<size_t>(frame)];
	const size_t count = std::min(Indices.size(), static_cast<size_t>(Values->getCount()));
	for (size_t i = 0; i < count; ++i) {
		if (Indices[i] == -1 || i >= entry.Values.size() || !entry.Values[i])
			continue;
		// a current value that only this animation holds takes the frame's in
		// place: nothing is allocated per frame reached
		IPropertyData* current = Values->getPropertyDataAt(static_cast<int>(i));
		if (current && current->getReferenceCount() == 1 && current->assign(entry.Values[i].get())) {
			setProperty(static_cast<int32_t>(i), current);
			continue;
		}
		// A fresh copy, because interpolateFrames writes into the current value and would
		// otherwise change the frame's own.
		auto copy = CSmartPointer<IPropertyData>::adopt(entry.Values[i]->clone());
		Values->setAt(static_cast<int>(i), copy);
		setProperty(static_cast<int32_t>(i), copy.get());
	}
}

void KeyFrame::interpolateFrames(int32_t frame, uint32_t timeInFrame)
{
	if (frame + 1 < static_cast<int32_t>(Frames.size()) && timeInFrame != 0) {
		const KeyFrameEntry& from = Frames[static_cast<size_t>(frame)];
		const KeyFrameEntry& to = Frames[static_cast<size_t>(frame) + 1];
		// Possible only when advance stopped at its step limit and left more time than the next
		// frame takes.
		if (timeInFrame >= to.T) {
			setFrameValues(frame + 1);
			return;
		}
		// Without blending, the values of the frame reached last simply stay until the next one.
		if (to.I != 0 || !Target || !Values)
			return;
		// 50 ms into a frame of 200 gives 0.25. The divisor cannot be 0, since it is greater than
		// timeInFrame here.
		const float fraction = static_cast<float>(timeInFrame) / static_cast<float>(to.T);
		const size_t count = std::min(Indices.size(), static_cast<size_t>(Values->getCount()));
		for (size_t i = 0; i < count; ++i) {
			IPropertyData* current = Values->getPropertyDataAt(static_cast<int>(i));
			if (Indices[i] == -1 || !current || i >= from.Values.size() || i >= to.Values.size() || !from.Values[i] ||
				!to.Values[i])
				continue;
			if (from.Values[i]->interpolate(to.Values[i].get(), current, fraction, 0))
				setProperty(static_cast<int32_t>(i), current);
		}
		return;
	}
	setFrameValues(frame);
}

void KeyFrame::apply(uint32_t startTime, bool writeValues)
{
	// A start of 0 stands for the shift from the file. A negative shift wraps to a very large
	// unsigned time, which the step limit in advance cuts short.
	if (startTime == 0)
		startTime = static_cast<uint32_t>(TimeShift);
	Frame = 0;
	TimeInFrame = startTime;
	advance(Frame, TimeInFrame);
	if (!Values || !writeValues)
		return;
	// interpolateFrames writes nothing before an unblended frame, so the starting values have to
	// be set directly.
	if (TimeInFrame != 0 && Frame + 1 < static_cast<int32_t>(Frames.size()) &&
		Frames[static_cast<size_t>(Frame) + 1].I == -1)
		setFrameValues(Frame);
	else
		interpolateFrames(Frame, TimeInFrame);
}

bool KeyFrame::onTick(uint32_t milliseconds)
{
	if (!Target || !getTimerManager())
		return true;
	// the report may lead the state to let this element go
	CSmartPointer<KeyFrame> self(this);
	const int32_t before = Frame;
	TimeInFrame += milliseconds;
	const bool looped = advance(Frame, TimeInFrame);
	bool keep = true;
	// While a frame is still ahead the animation goes on. A last frame that jumps back does not
	// end it, because advance has already moved Frame away.
	if (Frame + 1 < static_cast<int32_t>(Frames.size())) {
		if (Frames[static_cast<size_t>(Frame) + 1].I != -1 || Frame == before)
			interpolateFrames(Frame, TimeInFrame);
		else
			setFrameValues(Frame);
	} else {
		// With no frames at all the index is -1, which setFrameValues ignores, and the animation
		// ends.
		setFrameValues(static_cast<int32_t>(Frames.size()) - 1);
		keep = false;
	}
	if (Running && (looped || !keep))
		notifyFinished(TimeInFrame, looped);
	return keep;
}

uint32_t KeyFrame::getElapsed() const
{
	// Adds up the frames reached and the rest: T of 0, 100 and 200 at frame 1 with 150 ms gives
	// 250. Earlier rounds of a loop are not included.
	uint32_t elapsed = TimeInFrame;
	for (size_t i = 0; i <= static_cast<size_t>(Frame) && i < Frames.size(); ++i)
		elapsed += Frames[i].T;
	return elapsed;
}

uint32_t KeyFrame::getLength() const
{
	uint32_t length = 0;
	// The length of one pass, without regard to jumps.
	for (const KeyFrameEntry& frame : Frames)
		length += frame.T;
	return length;
}

void KeyFrame::stop(bool jumpToEnd, bool report)
{
	// Written before the base class stops, so that whoever receives its report finds the final
	// values in place.
	if (jumpToEnd && !Frames.empty())
		setFrameValues(static_cast<int32_t>(Frames.size()) - 1);
	Base::stop(jumpToEnd, report);
}

bool KeyFrame::read(io::IXMLReader* reader, int, CContentManager* owner, const std::wstring& elementName)
{
	if (!reader)
		return false;
	Frames.clear();
	Values = nullptr;
	Indices.clear();
	setPeriod(static_cast<uint32_t>(reader->getAttributeValueAsInt(L"Period", 20)));
	TimeShift = reader->getAttributeValueAsInt(L"TimeShift", 0);
	bool tooManyLogged = false;
	if (!reader->isEmptyElement()) {
		while (reader->read()) {
			const io::EXmlNode type = reader->getNodeType();
			if (type == io::EXML_ELEMENT_END && reader->getNodeName() == elementName)
				break;
			if (type != io::EXML_ELEMENT)
				continue;
			// Must stand before the frames in the file, as the number and types of their values
			// are taken from it.
			if (reader->getNodeName() == L"Properties") {
				Values = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(owner));
				Values->readXml(reader, true, L"Properties");
			} else if (reader->getNodeName() == L"KeyFrame") {
				if (Frames.size() >= MaxFrames) {
					if (!tooManyLogged)
						getLogger()->log("Key frame: more frames than an element may hold, the rest is ignored",
							ELL_WARNING);
					tooManyLogged = true;
					continue;
				}
				KeyFrameEntry frame;
				frame.T = static_cast<uint32_t>(reader->getAttributeValueAsInt(L"t", 0));
				frame.G = reader->getAttributeValueAsInt(L"g", -1);
				// Only an explicit 0 asks for blending; a missing or different number becomes -1.
				frame.I = reader->getAttributeValueAsInt(L"i", -1) == 0 ? 0 : -1;
				const int count = Values ? Values->getCount() : 0;
				for (int n = 0; n < count; ++n) {
					IPropertyData* current = Values->getPropertyDataAt(n);
					CSmartPointer<IPropertyData> value;
					if (current) {
						// The clone gives the value the type of its column, and the text is then
						// parsed as that type.
						value = CSmartPointer<IPropertyData>::adopt(current->clone());
						value->fromStringW(reader->getAttributeValue(valueAttribute(static_cast<size_t>(n))));
					}
					// A null is stored as well, so that positions keep matching the columns.
					frame.Values.push_back(value);
				}
				Frames.push_back(std::move(frame));
			}
		}
	}
	// Waits until all frames are read, since each value is prepared against the same column of the
	// following frame.
	for (size_t j = 1; j < Frames.size(); ++j) {
		std::vector<CSmartPointer<IPropertyData>>& previous = Frames[j - 1].Values;
		const std::vector<CSmartPointer<IPropertyData>>& next = Frames[j].Values;
		for (size_t n = 0; n < previous.size() && n < next.size(); ++n) {
			if (previous[n] && next[n])
				previous[n]->prepareInterpolation(next[n].get());
		}
	}
	return true;
}

void KeyFrame::write(io::IXMLWriter* writer, int, const std::wstring& elementName) const
{
	if (!writer)
		return;
	std::vector<std::wstring> names;
	std::vector<std::wstring> values;
	// Attributes are left out at the values read assumes for missing ones: 20, 0 and -1. A default
	// changed there must change here too.
	if (getPeriod() != 20) {
		names.push_back(L"Period");
		values.push_back(std::to_wstring(getPeriod()));
	}
	if (TimeShift != 0) {
		names.push_back(L"TimeShift");
		values.push_back(std::to_wstring(TimeShift));
	}
	writeStart(writer, elementName, names, values);
	if (Values && Values->getCount() > 0)
		Values->writeXml(writer, false, L"Properties", true);
	for (const KeyFrameEntry& frame : Frames) {
		if (frame.Values.empty())
			continue;
		names = {L"t"};
		values = {std::to_wstring(frame.T)};
		if (frame.G != -1) {
			names.push_back(L"g");
			values.push_back(std::to_wstring(frame.G));
		}
		if (frame.I != -1) {
			names.push_back(L"i");
			values.push_back(std::to_wstring(frame.I));
		}
		for (size_t n = 0; n < frame.Values.size(); ++n) {
			names.push_back(valueAttribute(n));
			// An empty text holds the place of a null value and keeps the numbering.
			values.push_back(frame.Values[n] ? frame.Values[n]->toStringW() : std::wstring());
		}
		writer->writeElement(L"KeyFrame", true, names, values);
		writer->writeLineBreak();
	}
	writer->writeClosingTag(elementName.c_str());
	writer->writeLineBreak();
}

Base* KeyFrame::clone(BaseNode*, INodeOwner*) const
{
	auto* copy = new KeyFrame();
	copyBaseTo(*copy);
	copy->TimeShift = TimeShift;
	if (Values)
		copy->Values = CSmartPointer<CPropertyContainer>::adopt(Values->clone());
	// The copy shares the value objects of the frames, which are not written once read has
	// finished; the current values in Values do change and so are cloned. Target and Indices are
	// not set here, so the copy needs its own attach.
	copy->Frames = Frames;
	return copy;
}

} // namespace korvix
