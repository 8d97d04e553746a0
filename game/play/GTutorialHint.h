#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/play/GTutorialAction.h"
#include "game/play/GTutorialArrow.h"

#include <string>
#include <vector>
#include <vector3d.h>

namespace quellbay {

// One hint of a tutorial: the window's text and place, its arrows, and the
// actions it waits for.
class GTutorialHint : public virtual korvix::CRefCounted
{
public:
	static constexpr float DefaultX = 570.f;
	static constexpr float DefaultY = 516.f;
	static constexpr float DefaultTextX = -35.f;
	static constexpr float DefaultTextY = -11.f;

	bool Tip = false;
	// also ends when the window's "Button" is clicked
	bool MessageBox = false;
	// the window is shown even without a text
	bool Linnet = false;
	std::wstring Text;
	// read and kept; nothing shows it
	std::string ImageFilename;
	irr::core::vector3df Position{DefaultX, DefaultY, 0.f};
	// 0: the text background "Type1", else "Type2"
	int32_t TextBgType = 0;
	irr::core::vector3df TextPosition{DefaultTextX, DefaultTextY, 1.f};
	std::vector<GTutorialArrow> Arrows;
	std::vector<korvix::CSmartPointer<GTutorialAction>> Actions;
};

} // namespace quellbay
