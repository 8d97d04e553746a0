/*
 * Pulls samples from a callback, encodes them with libvorbis and collects the Ogg pages in memory.
 * Samples become blocks, blocks become packets and packets become pages; each round drains what is
 * ready before more samples go in. An empty result means that the encoder refused the channels,
 * rate or quality.
 */
#include "sound/OggVorbisEncoder.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace contenttools {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
	out.insert(out.end(), page.header, page.header + page.header_len);
	out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> encodeOggVorbis(int channels, int rate, uint32_t frames,
	const std::function<float(uint32_t, int)>& sample, int serial, float quality)
{
	vorbis_info info;
	vorbis_info_init(&info);
	if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
		vorbis_info_clear(&info);
		return {};
	}
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block block;
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	ogg_stream_init(&stream, serial);

	std::vector<uint8_t> out;
	ogg_packet header, headerComment, headerCode;
	vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &headerComment);
	ogg_stream_packetin(&stream, &headerCode);
	ogg_page page;
	// Flushing closes the header pages, so that the audio starts on a page of its own, as Vorbis
	// in Ogg requires.
	while (ogg_stream_flush(&stream, &page))
		appendPage(out, page);

	const uint32_t step = 1024;
	bool end = false;
	bool finished = false;
	for (uint32_t done = 0; !end;) {
		const uint32_t count = std::min(step, frames - done);
		// Writing 0 samples tells libvorbis that the input is over, and is done once: 2500 frames
		// go in as 1024, 1024, 452 and then 0.
		if (count == 0 && !finished) {
			vorbis_analysis_wrote(&dsp, 0);
			finished = true;
		} else if (count != 0) {
			float** buffer = vorbis_analysis_buffer(&dsp, int(count));
			for (uint32_t i = 0; i < count; ++i) {
				for (int c = 0; c < channels; ++c)
					buffer[c][i] = sample(done + i, c);
			}
			vorbis_analysis_wrote(&dsp, int(count));
			done += count;
		}
		while (vorbis_analysis_blockout(&dsp, &block) == 1) {
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page)) {
					appendPage(out, page);
					if (ogg_page_eos(&page))
						end = true;
				}
			}
		}
		// Forces out what pageout still holds back, and ends the loop even when no page carried
		// the end mark.
		if (finished && !end) {
			while (ogg_stream_flush(&stream, &page))
				appendPage(out, page);
			end = true;
		}
	}

	// Cleared in reverse order of set-up; info goes last because the encoder state refers to it.
	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	return out;
}

} // namespace contenttools
