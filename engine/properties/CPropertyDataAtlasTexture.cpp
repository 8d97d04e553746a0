/*
 * Animates between two atlas textures whose names carry frame numbers, by working out the number
 * in between and taking the texture of that name. prepareInterpolation fills the frame list for
 * one target, and interpolate indexes it by distance from the start frame. The list doesn't record
 * its target, so both calls must get the same one. Frames missing from the list are loaded on
 * demand.
 */
#include "engine/properties/CPropertyDataAtlasTexture.h"

#include "engine/properties/AtlasFrameName.h"

#include <algorithm>
#include <cstdlib>

namespace korvix {

namespace {

SAtlasFrameName frameNameOf(const CContent* content)
{
	// Without content the frame number is -1, which callers treat like a name without a number.
	return content ? splitAtlasFrameName(content->getContentId().getName()) : SAtlasFrameName();
}

} // namespace

const std::wstring& CPropertyDataAtlasTexture::getKeyword() const
{
	static const std::wstring keyword(L"atlasTexture");
	return keyword;
}

const std::wstring& CPropertyDataAtlasTexture::getClassName() const
{
	static const std::wstring name(L"CPropertyDataAtlasTexture");
	return name;
}

IPropertyData* CPropertyDataAtlasTexture::clone() const
{
	auto* copy = new CPropertyDataAtlasTexture(Content.get(), Manager);
	copy->Frames = Frames;
	return copy;
}

bool CPropertyDataAtlasTexture::assign(const IPropertyData* source)
{
	const auto* other = dynamic_cast<const CPropertyDataAtlasTexture*>(source);
	if (!other || !CPropertyDataContent::assign(source))
		return false;
	// the list keeps its capacity from frame to frame
	Frames = other->Frames;
	return true;
}

void CPropertyDataAtlasTexture::prepareInterpolation(const IPropertyData* target)
{
	// Cleared before the checks, so an early return can't leave the frames of an earlier target
	// behind.
	Frames.clear();
	const auto* to = dynamic_cast<const CPropertyDataAtlasTexture*>(target);
	if (!to || !Content || !to->Content)
		return;
	const SAtlasFrameName from = frameNameOf(Content.get());
	const SAtlasFrameName until = frameNameOf(to->Content.get());
	if (from.Frame < 0 || until.Frame < 0 || from.Frame == until.Frame)
		return;
	const int64_t step = until.Frame > from.Frame ? 1 : -1;
	// frames beyond the bound are loaded when they are shown
	const int64_t count = std::min<int64_t>(std::llabs(int64_t(until.Frame) - from.Frame) + 1, MaxPreparedFrames);
	Frames.reserve(static_cast<size_t>(count));
	// Each number gets a slot, even when its load gives null, so an index equals the distance from
	// the start. From 5 to 2 the step is -1 and the four slots hold 0005, 0004, 0003 and 0002.
	for (int64_t i = 0; i < count; ++i) {
		const std::string path = makeAtlasFrameName(from.Prefix, from.Frame + i * step, from.Suffix);
		Frames.push_back(CSmartPointer<CContent>::adopt(loadContent(path, false)));
	}
}

bool CPropertyDataAtlasTexture::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataAtlasTexture*>(target);
	auto* out = dynamic_cast<CPropertyDataAtlasTexture*>(output);
	if (!to || !out)
		return false;
	CSmartPointer<CContent> chosen;
	if (t >= 1.f) {
		chosen = to->Content;
	} else {
		// Stays the choice until t reaches 1 when either texture has no frame number.
		chosen = Content;
		const SAtlasFrameName from = frameNameOf(Content.get());
		const SAtlasFrameName until = frameNameOf(to->Content.get());
		if (from.Frame >= 0 && until.Frame >= 0) {
			// below 0 (or not a number) stays on this frame
			const double fraction = t > 0.f ? static_cast<double>(t) : 0.0;
			// The cast cuts toward zero, so the target's number waits for t = 1. From 1 to 5 at t
			// = 0.6, 4 * 0.6 = 2.4 gives step 2, frame 0003; from 5 to 2 at t = 0.5, -1.5 gives
			// step -1, frame 0004.
			const auto step = static_cast<int64_t>(static_cast<double>(int64_t(until.Frame) - from.Frame) * fraction);
			const auto at = static_cast<uint64_t>(std::llabs(step));
			if (at < Frames.size() && Frames[at])
				chosen = Frames[at];
			else
				chosen = CSmartPointer<CContent>::adopt(
				    loadContent(makeAtlasFrameName(from.Prefix, from.Frame + step, from.Suffix), false));
		}
	}
	if (out->Content == chosen.get())
		return false;
	out->setContent(chosen.get());
	return true;
}

} // namespace korvix
