#include "engine/sound/COggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace korvix {

namespace {

// Largest single read asked of a file: a file read answers a signed 32-bit count.
constexpr size_t MAX_FILE_READ = size_t(1) << 30;

size_t readCallback(void* destination, size_t size, size_t count, void* source)
{
	if (size == 0 || count == 0)
		return 0;
	const size_t items = std::min(count, MAX_FILE_READ / size);
	const int32_t got = static_cast<irr::io::IReadFile*>(source)->read(destination, uint32_t(items * size));
	return got > 0 ? size_t(got) / size : 0;
}

int seekCallback(void* source, ogg_int64_t offset, int origin)
{
	auto* file = static_cast<irr::io::IReadFile*>(source);
	int64_t base = 0;
	if (origin == SEEK_CUR)
		base = file->getPos();
	else if (origin == SEEK_END)
		base = file->getSize();
	else if (origin != SEEK_SET)
		return -1;
	// refuse wrapping and positions outside the file
	if ((offset > 0 && base > INT64_MAX - offset))
		return -1;
	const int64_t target = base + offset;
	if (target < 0 || target > file->getSize())
		return -1;
	return file->seek(long(target)) ? 0 : -1;
}

// the decoder releases the file itself
int closeCallback(void*) { return 0; }

long tellCallback(void* source) { return static_cast<irr::io::IReadFile*>(source)->getPos(); }

const ov_callbacks FILE_CALLBACKS = {readCallback, seekCallback, closeCallback, tellCallback};

uint32_t formatForChannels(int channels)
{
	switch (channels) {
	case 1:
		return ESF_MONO16;
	case 2:
		return ESF_STEREO16;
	case 4:
		return ESF_QUAD16;
	case 6:
		return ESF_51CHN16;
	default:
		return ESF_UNSUPPORTED;
	}
}

// Vorbis 5.1 order (FL, C, FR, RL, RR, LFE) to OpenAL's (FL, FR, C, LFE, RL, RR).
void reorder51(uint8_t* bytes, uint32_t frames)
{
	for (uint32_t i = 0; i < frames; ++i, bytes += 12) {
		int16_t in[6];
		std::memcpy(in, bytes, sizeof(in));
		const int16_t out[6] = {in[0], in[2], in[1], in[5], in[3], in[4]};
		std::memcpy(bytes, out, sizeof(out));
	}
}

} // namespace

COggDecoder::COggDecoder(irr::io::IReadFile* file) : File(file), Vorbis(new OggVorbis_File())
{
	if (!File || !open())
		return;

	const vorbis_info* info = ov_info(Vorbis.get(), -1);
	if (info && info->rate > 0 && info->rate <= long(UINT32_MAX)) {
		SampleRate = uint32_t(info->rate);
		Channels = uint32_t(std::max(info->channels, 0));
		Format = formatForChannels(info->channels);
	}
	if (Format != ESF_UNSUPPORTED) {
		const ogg_int64_t total = ov_pcm_total(Vorbis.get(), -1);
		if (total > 0)
			TotalFrames = total > ogg_int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(total);
		Name = File->getFileName().c_str();
	}
	if (TotalFrames == 0)
		close();
}

COggDecoder::~COggDecoder() { close(); }

bool COggDecoder::open()
{
	// on failure vorbisfile clears its own state
	if (!File->seek(0) || ov_open_callbacks(File.get(), Vorbis.get(), nullptr, 0, FILE_CALLBACKS) != 0)
		return false;
	Opened = true;
	AtStart = true;
	// the open has looked for the links of a chained file and stands in the
	// last one
	if (ov_raw_seek(Vorbis.get(), 0) != 0) {
		close();
		return false;
	}
	return true;
}

void COggDecoder::close()
{
	if (Opened)
		ov_clear(Vorbis.get());
	Opened = false;
}

bool COggDecoder::recognises(irr::io::IReadFile* file)
{
	if (!file)
		return false;
	OggVorbis_File trial;
	if (ov_test_callbacks(file, &trial, nullptr, 0, FILE_CALLBACKS) != 0)
		return false;
	const bool hasInfo = ov_info(&trial, -1) != nullptr;
	ov_clear(&trial);
	return hasInfo;
}

// Opened again rather than PCM-seeked: vorbisfile's seek corrupts the heap on
// some damaged files that a fresh open decodes without harm.
bool COggDecoder::rewind()
{
	if (!Opened)
		return false;
	// nothing read since the open: already at the first frame (a play of a
	// fresh stream would open the file twice)
	if (AtStart)
		return true;
	close();
	if (!open())
		return false;
	const vorbis_info* info = ov_info(Vorbis.get(), -1);
	if (!info || uint32_t(info->channels) != Channels || info->rate != long(SampleRate)) {
		close();
		return false;
	}
	return true;
}

uint32_t COggDecoder::read(void* destination, uint32_t frames)
{
	if (!Opened || !destination)
		return 0;
	AtStart = false;
	const uint64_t frameBytes = getFrameBytes();
	const uint64_t wanted = uint64_t(frames) * frameBytes;
	auto* bytes = static_cast<char*>(destination);
	uint64_t done = 0;
	while (done < wanted) {
		const int length = int(std::min<uint64_t>(wanted - done, MAX_FILE_READ));
		int section = 0;
		const long got = ov_read(Vorbis.get(), bytes + done, length, 0, 2, 1, &section);
		if (got <= 0)
			break;
		// a chained link with another layout would be read as the wrong frames
		const vorbis_info* info = ov_info(Vorbis.get(), section);
		if (!info || uint32_t(info->channels) != Channels)
			break;
		done += uint64_t(got);
	}
	const uint32_t whole = uint32_t(done / frameBytes);
	if (Format == ESF_51CHN16)
		reorder51(static_cast<uint8_t*>(destination), whole);
	return whole;
}

} // namespace korvix
