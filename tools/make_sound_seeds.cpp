// Writes the seed files of the WAV and Ogg decoder fuzz targets. Built by hand:
//   g++ -std=c++17 -I. -Itools/content -I/usr/include/irrlicht tools/make_sound_seeds.cpp tests/support/SoundFiles.cpp \
//       tools/content/sound/OggVorbisEncoder.cpp engine/io/CMemoryFile.cpp -lvorbisenc -lvorbis -logg \
//       -o /tmp/make_sound_seeds && /tmp/make_sound_seeds fuzz/corpus
#include "tests/support/SoundFiles.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace korvix::test;

namespace {

// A failure is printed and the run goes on, so one bad path does not stop the later seeds. The
// target directory must already exist, because fopen does not create it.
void write(const std::string& path, const Bytes& bytes)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
		std::perror(path.c_str());
	if (file)
		std::fclose(file);
}

// The phase step grows with the channel, 0.05 radians per frame for channel 0 and 0.10 for channel
// 1, so stereo sides differ. The 0.4 factor keeps peaks inside -1..1.
float wave(uint32_t frame, int channel) { return 0.4f * std::sin(0.05f * float(frame) * float(channel + 1)); }

} // namespace

int main(int argc, char** argv)
{
	const std::string top = argc > 1 ? argv[1] : "fuzz/corpus";
	const std::string wav = top + "/wav_decoder_fuzz/";
	write(wav + "mono8.wav", pcmWav(1, 8000, 8, 64));
	write(wav + "stereo16.wav", pcmWav(2, 22050, 16, 32));
	// RIFF aligns chunks to even offsets, so the 3-byte body ahead of "data" tests whether a
	// reader accounts for the pad byte.
	write(wav + "odd_chunk.wav", riffWave({wavChunk("fmt ", pcmFormat(1, 11025, 16)), wavChunk("junk", countingBytes(3)),
		wavChunk("data", countingBytes(40)), wavChunk("LIST", countingBytes(9))}));
	// Mask 0x3F has six bits set, one per channel; 48 bytes make 4 frames of 6 two-byte samples.
	write(wav + "extensible51.wav",
		riffWave({wavChunk("fmt ", extensibleFormat(6, 48000, 16, 0x3F)), wavChunk("data", countingBytes(48))}));
	// The data header claims 4000 bytes but only 20 follow.
	write(wav + "cut.wav", riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16)), wavChunkClaiming("data", 4000, countingBytes(20))}));

	const std::string ogg = top + "/ogg_decoder_fuzz/";
	write(ogg + "mono.ogg", encodeOgg(1, 8000, 600, wave));
	write(ogg + "stereo.ogg", encodeOgg(2, 11025, 400, wave));
	Bytes chained = encodeOgg(1, 8000, 300, wave);
	const Bytes second = encodeOgg(2, 8000, 300, wave);
	// Ogg allows whole streams back to back; here the channel count changes from 1 to 2 at the
	// join while the rate stays 8000.
	chained.insert(chained.end(), second.begin(), second.end());
	write(ogg + "chained.ogg", chained);
	return 0;
}
