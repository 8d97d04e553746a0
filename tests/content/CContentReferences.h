#pragma once

#include "tests/content/CContentCheckBed.h"

#include <set>
#include <string>
#include <vector>

namespace korvix::test {

// Reads the content files as text and checks that everything they name
// exists: included scenes, atlas textures, fonts and their sheets, sheets of
// atlas collections, sound files, cues, particle emitters and dictionary keys. Each miss is one
// line "FILE: what is missing".
class CContentReferences
{
public:
	explicit CContentReferences(CContentCheckBed& bed);

	// By the file's kind: scene files, fonts, atlas collections, sound packs
	// and dictionaries; other files name nothing. Every XML file is UTF-8 with
	// a byte-order mark.
	void checkFile(const std::string& name);
	// A cue that code or content plays must be in a loaded sound pack.
	void checkCue(const std::string& file, const std::string& cue);
	// An emitter a particle system names must be in a loaded particle collection.
	void checkEmitter(const std::string& file, const std::string& emitter);
	// A key that code or content looks up must be in the dictionary.
	void checkKey(const std::string& file, const std::string& key);
	// Every %key% of a text.
	void checkKeysOf(const std::string& file, const std::wstring& text);

	const std::vector<std::string>& problems() const { return Problems; }

private:
	void checkScene(const std::string& name);
	void checkFont(const std::string& name);
	void checkAtlasCollection(const std::string& name);
	void checkSoundPack(const std::string& name);
	void checkDictionary(const std::string& name);
	// A property value of a kind that names content.
	void checkValue(const std::string& file, const std::wstring& kind, const std::wstring& propertyName,
		const std::wstring& value);
	void missing(const std::string& file, const std::string& what);
	std::string folderOf(const std::string& file) const;

	CContentCheckBed& Bed;
	std::set<std::string> Cues;
	std::vector<std::string> Problems;
};

} // namespace korvix::test
