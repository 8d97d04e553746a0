#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

// What the scene manager needs of a scene it makes from a template: the texts
// it is given when opened and the result the scene below receives when it
// closes. The node library's message box is the class that does it; the
// node factory makes it (CNodeFactory::createTemplateScene).
class ITemplateScene
{
public:
	virtual void setButtonTexts(const std::vector<std::wstring>& captions) = 0;
	virtual void setTitleText(const std::wstring& title) = 0;
	virtual void setBodyText(const std::wstring& body) = 0;
	// The position of the button that closed the scene; -1 when none did.
	virtual int32_t getResult() const = 0;

protected:
	~ITemplateScene() = default;
};

} // namespace korvix
