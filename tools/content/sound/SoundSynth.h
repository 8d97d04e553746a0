#pragma once

#include "common/DescriptionFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contenttools {

// One sound line, checked:
//   sound OUTPUT.wav|.ogg wave=sine|square|triangle|saw|noise notes=C5,E5,-,G5
//         [note=MS] [attack=MS] [decay=MS] [sustain=0..1] [release=MS]
//         [slide=SEMITONES] [volume=0..1] [rate=HZ] [loop=yes|no] [seed=N]
// A note is a name (C4, F#5, Bb3) or "-" for a rest; each lasts note ms with
// its own envelope; slide bends each note's pitch over its length.
struct SSoundRecipe
{
	DescriptionLine Line;
	std::string Output;
	std::string Wave;
	std::vector<double> Frequencies;
	int NoteMs = 200;
	int AttackMs = 5, DecayMs = 40, ReleaseMs = 40;
	double Sustain = 0.7;
	double Slide = 0;
	double Volume = 0.7;
	int Rate = 22050;
	bool Loop = false;
	uint32_t Seed = 1;
};

// The frequency of a note name, or a negative value when it is not one.
double noteFrequency(const std::string& name);

std::vector<SSoundRecipe> readSoundRecipes(const std::vector<DescriptionLine>& lines);

// The samples in [-1, 1]. A loop is cut at its last rising zero crossing, so
// that its end joins its start without a click.
std::vector<float> synthesise(const SSoundRecipe& recipe);

// A mono 16-bit PCM WAV file.
std::vector<uint8_t> makeWav(const std::vector<float>& samples, int rate);

} // namespace contenttools
