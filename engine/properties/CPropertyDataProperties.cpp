/*
 * Lets one property container sit inside another as a value. Reading and writing are handed to the
 * nested container, wrapped in a "properties" element. A per-thread counter follows how deep the
 * current read is, and blocks past the limit are logged and skipped.
 */
#include "engine/properties/CPropertyDataProperties.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

namespace korvix {

namespace {

// Thread-local, so reads on different threads do not add to each other's depth.
thread_local int ReadDepth = 0;

// Lowers the count on every way out of readXml(), exceptions included; otherwise later reads would
// start too deep.
struct SReadDepthGuard
{
	SReadDepthGuard() { ++ReadDepth; }
	~SReadDepthGuard() { --ReadDepth; }
};

} // namespace

const std::wstring& CPropertyDataProperties::getKeyword() const
{
	static const std::wstring keyword(L"properties");
	return keyword;
}

const std::wstring& CPropertyDataProperties::getClassName() const
{
	static const std::wstring name(L"CPropertyDataProperties");
	return name;
}

IPropertyData* CPropertyDataProperties::clone() const
{
	auto* copy = new CPropertyDataProperties();
	// clone() hands over a reference; adopt() takes it without adding a second one that nobody
	// would release.
	if (Container)
		copy->Container = CSmartPointer<CPropertyContainer>::adopt(Container->clone());
	return copy;
}

bool CPropertyDataProperties::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataProperties*>(other);
	return value && value->Container == Container.get();
}

void CPropertyDataProperties::readXml(io::IXMLReader* reader)
{
	if (!reader)
		return;
	// The outermost block arrives with depth 0, so 64 levels are read and the 65th is skipped. The
	// name is logged before skipElement() moves the reader on.
	if (ReadDepth >= MaxReadDepth) {
		getLogger()->log(("Property blocks nested deeper than " + std::to_string(MaxReadDepth) +
		                  " levels, skipped: " + toUtf8(reader->getAttributeValue(L"Name")))
		                     .c_str(),
		                 ELL_WARNING);
		io::skipElement(reader);
		return;
	}
	if (!Container)
		Container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(nullptr));
	SReadDepthGuard guard;
	Container->readXml(reader, true, getKeyword());
}

void CPropertyDataProperties::writeXml(io::IXMLWriter* writer, const std::string& name) const
{
	if (!writer || !Container)
		return;
	const std::wstring wideName = fromUtf8(name);
	writer->writeElement(getKeyword().c_str(), false, L"Name", wideName.c_str());
	writer->writeLineBreak();
	Container->writeXml(writer, false, std::wstring(), false);
	writer->writeClosingTag(getKeyword().c_str());
}

} // namespace korvix
