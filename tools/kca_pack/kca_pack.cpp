// Packs a folder into a scrambled content archive (".kca") that the engine
// mounts with the same "AssetsCryptKey" setting:
//
//   kca_pack [--key KEY] FOLDER OUTPUT.kca
//
// Without --key the key comes from the environment variable KORVIX_ASSETS_KEY
// (safer: a command line is visible to every user); with neither the archive
// is stored plain. Layout: a 16-byte header "KCA\0", directory offset, entry
// count, 0; then every file's bytes; then the directory (name length, name,
// data offset, data size per file). Every byte at offset X >= 16 is XORed with
// key[(X - 16) % n].
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t HeaderSize = 16;

// The setting is text; the engine takes each character's low byte.
bool keyFromUtf8(const std::string& text, std::string& key)
{
	// Each character gives one key byte, however many bytes encode it: 0xC3 0xA9 is 0x03 << 6 |
	// 0x29 = 0xE9, and U+20AC keeps only 0xAC. After a failure the key may hold the characters
	// before the bad one, so the caller must not use it.
	for (size_t i = 0; i < text.size();) {
		const auto lead = static_cast<unsigned char>(text[i]);
		uint32_t code = lead;
		size_t length = 1;
		// no sequence starts with 0xf8 to 0xff, and none with a continuation byte
		if (lead >= 0xf8) {
			return false;
		} else if (lead >= 0xf0) {
			code = lead & 0x07;
			length = 4;
		} else if (lead >= 0xe0) {
			code = lead & 0x0f;
			length = 3;
		} else if (lead >= 0xc0) {
			code = lead & 0x1f;
			length = 2;
		} else if (lead >= 0x80) {
			return false;
		}
		// Tested before the continuation bytes are read, so a sequence cut off by the end of the
		// text is refused.
		if (i + length > text.size())
			return false;
		for (size_t k = 1; k < length; ++k) {
			const auto next = static_cast<unsigned char>(text[i + k]);
			if ((next & 0xc0) != 0x80)
				return false;
			code = code << 6 | (next & 0x3f);
		}
		key += static_cast<char>(code & 0xff);
		i += length;
	}
	return true;
}

// Writes the archive and counts its bytes, since the key byte for each depends on its place in the
// file. write() needs the whole header out first: below HeaderSize the unsigned subtraction would
// wrap. Stream and key are held by reference and must outlive the writer. Stream errors are left
// for the caller to check.
class CScrambledWriter
{
public:
	CScrambledWriter(std::ofstream& stream, const std::string& key) : Stream(stream), Key(key) {}

	void writePlain(const void* bytes, size_t size)
	{
		Stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
		Offset += size;
	}

	void write(const void* bytes, size_t size)
	{
		std::vector<char> buffer(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
		if (!Key.empty()) {
			for (char& c : buffer) {
				// With a key of 3 bytes, offset 20 takes key byte (20 - 16) % 3 = 1. The offset
				// moves on with each byte, so the result does not depend on how the data is split
				// into calls.
				c = static_cast<char>(c ^ Key[(Offset - HeaderSize) % Key.size()]);
				++Offset;
			}
		} else {
			Offset += size;
		}
		Stream.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
	}

	void write16(uint32_t value)
	{
		// Low byte first on any machine: 0x1234 is stored as 34 12.
		const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
		write(bytes, 2);
	}

	void write32(uint32_t value, bool plain = false)
	{
		const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
			static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
		plain ? writePlain(bytes, 4) : write(bytes, 4);
	}

	uint64_t offset() const { return Offset; }

private:
	std::ofstream& Stream;
	const std::string& Key;
	uint64_t Offset = 0;
};

struct SEntry
{
	std::string Name;
	fs::path Path;
	uint32_t Offset = 0;
	uint32_t Size = 0;
};

int fail(const std::string& message)
{
	std::fprintf(stderr, "kca_pack: %s\n", message.c_str());
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	std::string keyText;
	bool keyGiven = false;
	std::vector<std::string> arguments;
	for (int i = 1; i < argc; ++i) {
		if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
			keyText = argv[++i];
			keyGiven = true;
		} else {
			arguments.push_back(argv[i]);
		}
	}
	if (arguments.size() != 2)
		return fail("usage: kca_pack [--key KEY] FOLDER OUTPUT.kca (or the key in KORVIX_ASSETS_KEY)");
	// The flag decides, not the text, so a key given on the command line always wins over the
	// environment.
	if (!keyGiven) {
		if (const char* environment = std::getenv("KORVIX_ASSETS_KEY"))
			keyText = environment;
	}
	std::string key;
	if (!keyFromUtf8(keyText, key))
		return fail("the key is not valid UTF-8");

	const fs::path folder = arguments[0];
	const fs::path output = arguments[1];
	std::error_code error;
	if (!fs::is_directory(folder, error))
		return fail("not a folder: " + folder.string());
	const fs::path outputFull = fs::weakly_canonical(fs::absolute(output), error);

	std::vector<SEntry> entries;
	for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
		if (!it->is_regular_file(error))
			continue;
		// The output may lie inside the folder; an archive from an earlier run must not be packed
		// into the new one. Both paths are made canonical, so different spellings still match.
		if (fs::weakly_canonical(fs::absolute(it->path()), error) == outputFull)
			continue;
		SEntry entry;
		entry.Path = it->path();
		// Names are relative to the folder and use forward slashes: data/ui/a.png packed from data
		// becomes ui/a.png.
		entry.Name = it->path().lexically_relative(folder).generic_string();
		// The directory stores the name length in 16 bits.
		if (entry.Name.size() > 0xffff)
			return fail("name too long: " + entry.Name);
		entries.push_back(entry);
	}
	if (error)
		return fail("cannot list " + folder.string() + ": " + error.message());
	// The file system lists entries in no fixed order; sorting makes the layout depend on the
	// names alone.
	std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.Name < b.Name; });

	uint64_t dataEnd = HeaderSize;
	// Places every file before anything is written, because the header already holds the
	// directory's offset. Files of 10 and 5 bytes start at 16 and 26, and the directory at 31. The
	// data must later be written in this same order.
	for (SEntry& entry : entries) {
		const uintmax_t size = fs::file_size(entry.Path, error);
		if (error)
			return fail("cannot read " + entry.Path.string());
		entry.Offset = static_cast<uint32_t>(dataEnd);
		entry.Size = static_cast<uint32_t>(size);
		dataEnd += size;
		// Sizes and offsets were narrowed to 32 bits just above; when one does not fit, the run
		// ends here before any output is opened.
		if (size > 0xffffffffu || dataEnd > 0xffffffffu)
			return fail("the archive would exceed 4 GiB");
	}

	// The archive grows under a temporary name, so an existing one keeps its contents until the
	// rename.
	const fs::path temporary = output.string() + ".tmp";
	std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
	if (!stream)
		return fail("cannot write " + temporary.string());
	CScrambledWriter writer(stream, key);
	// The fourth byte is the zero that ends the literal.
	writer.writePlain("KCA", 4);
	writer.write32(static_cast<uint32_t>(dataEnd), true);
	writer.write32(static_cast<uint32_t>(entries.size()), true);
	writer.write32(0, true);

	std::vector<char> buffer;
	for (const SEntry& entry : entries) {
		std::ifstream input(entry.Path, std::ios::binary);
		buffer.assign(entry.Size, '\0');
		// Asks for exactly the size measured before: a file that has shrunk since then fails here
		// instead of shifting the offsets of those after it.
		if (!input.read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
			return fail("cannot read " + entry.Path.string());
		writer.write(buffer.data(), buffer.size());
	}
	for (const SEntry& entry : entries) {
		writer.write16(static_cast<uint32_t>(entry.Name.size()));
		writer.write(entry.Name.data(), entry.Name.size());
		writer.write32(entry.Offset);
		writer.write32(entry.Size);
	}
	stream.close();
	// Closing writes out what is still buffered, so a full disk may show only now. The error state
	// sticks, so this one test covers the earlier writes too.
	if (!stream) {
		fs::remove(temporary, error);
		return fail("cannot write " + temporary.string());
	}
	fs::rename(temporary, output, error);
	if (error) {
		const std::string reason = error.message();
		// nothing half-made is left behind
		fs::remove(temporary, error);
		return fail("cannot replace " + output.string() + ": " + reason);
	}
	std::printf("kca_pack: %zu files into %s%s\n", entries.size(), output.string().c_str(),
		key.empty() ? " (no key: stored plain)" : "");
	return 0;
}
