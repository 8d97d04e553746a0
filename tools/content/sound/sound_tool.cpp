// Synthesises the sounds of a description file:
//
//   sound_tool DESCRIPTION OUTPUT_FOLDER
//
// Each "sound" line writes a mono 16-bit WAV or an Ogg Vorbis file.
#include "common/DescriptionFile.h"
#include "common/TextFiles.h"
#include "sound/OggVorbisEncoder.h"
#include "sound/SoundSynth.h"

#include <cstdio>
#include <string>

using namespace contenttools;

namespace {

// A stream serial from the file name, so that the same file always gets the same one.
int serialOf(const std::string& name)
{
	uint32_t hash = 2166136261u;
	for (char c : name)
		hash = (hash ^ uint8_t(c)) * 16777619u;
	return int(hash & 0x7fffffff);
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: sound_tool DESCRIPTION OUTPUT_FOLDER\n");
		return 2;
	}
	const std::string outputFolder = argv[2];
	try {
		for (const SSoundRecipe& recipe : readSoundRecipes(readDescriptionFile(argv[1]))) {
			const std::vector<float> samples = synthesise(recipe);
			std::vector<uint8_t> bytes;
			if (recipe.Output.size() > 4 && recipe.Output.compare(recipe.Output.size() - 4, 4, ".ogg") == 0) {
				bytes = encodeOggVorbis(1, recipe.Rate, uint32_t(samples.size()),
					[&](uint32_t frame, int) { return samples[frame]; }, serialOf(recipe.Output), 0.3f);
				if (bytes.empty())
					recipe.Line.fail("the Vorbis encoder refuses this rate");
			} else {
				bytes = makeWav(samples, recipe.Rate);
			}
			const std::string file = outputFolder + "/" + recipe.Output;
			if (!writeFile(file, std::string(bytes.begin(), bytes.end())))
				recipe.Line.fail("cannot write " + file);
		}
	} catch (const DescriptionError& error) {
		std::fprintf(stderr, "%s\n", error.what());
		return 1;
	}
	return 0;
}
