/*
 * Turns description lines into mono samples and samples into the bytes of a WAV file.
 * readSoundRecipes() checks the ranges and resolves the note names, so synthesise() can divide by
 * lengths and rates without testing them again. For each note it multiplies wave, envelope and
 * volume frame by frame. makeWav() then rounds the samples to 16 bits.
 */
#include "sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

namespace contenttools {

double noteFrequency(const std::string& name)
{
	static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
	if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
		return -1;
	int semitone = steps[name[0] - 'A'];
	size_t position = 1;
	if (name[position] == '#') {
		++semitone;
		++position;
	} else if (name[position] == 'b') {
		--semitone;
		++position;
	}
	// Exactly one octave digit must remain, so "C#" and "C10" are refused. The length is tested
	// first, which keeps the digit test inside the name.
	if (position + 1 != name.size() || name[position] < '0' || name[position] > '8')
		return -1;
	const int octave = name[position] - '0';
	// Counts semitones from A4, which lies 9 above C4. C5 gives 12 + 0 - 9 = 3, about 523.25 Hz;
	// Cb4 gives 0 - 1 - 9 = -10, the same pitch as B3.
	const int fromA4 = (octave - 4) * 12 + semitone - 9;
	return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::vector<SSoundRecipe> readSoundRecipes(const std::vector<DescriptionLine>& lines)
{
	std::vector<SSoundRecipe> recipes;
	std::set<std::string> outputs;
	for (const DescriptionLine& line : lines) {
		if (line.Keyword != "sound")
			line.fail("unknown keyword \"" + line.Keyword + "\" (sound)");
		line.expectWords(1);
		line.allowOnly({"wave", "notes", "note", "attack", "decay", "sustain", "release", "slide", "volume", "rate",
			"loop", "seed"});
		SSoundRecipe recipe;
		recipe.Line = line;
		recipe.Output = line.assetPath(line.Words[0]);
		const std::string extension = std::filesystem::path(recipe.Output).extension().string();
		if (extension != ".wav" && extension != ".ogg")
			line.fail("a sound file ends in \".wav\" or \".ogg\": " + recipe.Output);
		if (!outputs.insert(recipe.Output).second)
			line.fail("the sound " + recipe.Output + " is listed twice");
		recipe.Wave = line.text("wave");
		if (recipe.Wave != "sine" && recipe.Wave != "square" && recipe.Wave != "triangle" && recipe.Wave != "saw" &&
		    recipe.Wave != "noise")
			line.fail("unknown wave \"" + recipe.Wave + "\" (sine, square, triangle, saw, noise)");
		std::istringstream notes(line.text("notes"));
		std::string note;
		while (std::getline(notes, note, ',')) {
			// A rest is stored as frequency 0, which synthesise() turns into silence of the same
			// length; only negative values mean a bad name.
			const double frequency = note == "-" ? 0.0 : noteFrequency(note);
			if (frequency < 0)
				line.fail("not a note: \"" + note + "\" (C4, F#5, Bb3 or - for a rest)");
			recipe.Frequencies.push_back(frequency);
		}
		if (recipe.Frequencies.empty() || recipe.Frequencies.size() > 256)
			line.fail("1 to 256 notes");
		recipe.NoteMs = line.integer("note", 10, 10000, recipe.NoteMs);
		recipe.AttackMs = line.integer("attack", 0, 10000, recipe.AttackMs);
		recipe.DecayMs = line.integer("decay", 0, 10000, recipe.DecayMs);
		recipe.ReleaseMs = line.integer("release", 0, 10000, recipe.ReleaseMs);
		// Keeps the release from starting before the attack is over. The decay has no such limit:
		// it may run into the release, which then scales the falling level.
		if (recipe.AttackMs + recipe.ReleaseMs > recipe.NoteMs)
			line.fail("attack and release are longer than the note");
		recipe.Sustain = line.number("sustain", 0, 1, recipe.Sustain);
		recipe.Slide = line.number("slide", -48, 48, recipe.Slide);
		recipe.Volume = line.number("volume", 0, 1, recipe.Volume);
		recipe.Rate = line.integer("rate", 8000, 48000, recipe.Rate);
		recipe.Seed = static_cast<uint32_t>(line.integer("seed", 0, 1 << 30, 1));
		const std::string loop = line.text("loop", "no");
		if (loop != "yes" && loop != "no")
			line.fail("\"loop\" is yes or no: " + loop);
		recipe.Loop = loop == "yes";
		recipes.push_back(recipe);
	}
	return recipes;
}

namespace {

double envelope(const SSoundRecipe& recipe, double ms)
{
	const double releaseStart = recipe.NoteMs - recipe.ReleaseMs;
	double level;
	if (ms < recipe.AttackMs)
		level = ms / recipe.AttackMs;
	else if (ms < recipe.AttackMs + recipe.DecayMs)
		level = 1.0 - (1.0 - recipe.Sustain) * (ms - recipe.AttackMs) / recipe.DecayMs;
	else
		level = recipe.Sustain;
	if (ms >= releaseStart && recipe.ReleaseMs > 0)
		level *= std::max(0.0, (recipe.NoteMs - ms) / recipe.ReleaseMs);
	return level;
}

double wave(const std::string& kind, double phase, uint32_t& noise)
{
	const double cycle = phase - std::floor(phase);
	if (kind == "sine")
		return std::sin(2 * M_PI * cycle);
	if (kind == "square")
		return cycle < 0.5 ? 0.8 : -0.8;
	if (kind == "triangle")
		return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
	if (kind == "saw")
		return 0.8 * (2 * cycle - 1);
	// a fixed generator: the same seed, the same noise
	noise = noise * 1664525u + 1013904223u;
	// Drops the low 8 bits, which repeat in short cycles in a generator of this kind, and scales
	// the other 24 to -1 up to just below 1.
	return (double(noise >> 8) / double(1u << 24)) * 2 - 1;
}

} // namespace

std::vector<float> synthesise(const SSoundRecipe& recipe)
{
	// Rounded down to whole frames: 200 ms at 22050 Hz are 4410.
	const size_t noteFrames = size_t(recipe.NoteMs) * size_t(recipe.Rate) / 1000;
	std::vector<float> samples;
	samples.reserve(noteFrames * recipe.Frequencies.size());
	// The noise state runs on from note to note, while the phase starts afresh in each.
	uint32_t noise = recipe.Seed;
	for (double frequency : recipe.Frequencies) {
		double phase = 0;
		for (size_t i = 0; i < noteFrames; ++i) {
			const double ms = 1000.0 * double(i) / recipe.Rate;
			double value = 0;
			if (frequency > 0) {
				const double bent = frequency * std::pow(2.0, recipe.Slide * double(i) / double(noteFrames) / 12.0);
				// triangle and saw start at their lowest point: start every wave at its zero
				const double start = recipe.Wave == "triangle" ? 0.25 : recipe.Wave == "saw" ? 0.5 : 0.0;
				value = wave(recipe.Wave, phase + start, noise) * envelope(recipe, ms);
				// Adding up small steps keeps the wave unbroken while the pitch moves. With a
				// slide of 12, the step halfway through the note is 2^(6/12), about 1.41 times the
				// first.
				phase += bent / recipe.Rate;
			}
			samples.push_back(static_cast<float>(value * recipe.Volume));
		}
	}
	if (recipe.Loop) {
		// the last rising zero crossing: the sample there is the first at or above zero after one below
		for (size_t k = samples.size(); k > 1; --k) {
			// The sample at or above zero is dropped too, so the loop ends on the negative one: of
			// 0.2, -0.1, 0.1 the last goes. Without such a crossing the samples stay whole.
			if (samples[k - 2] < 0 && samples[k - 1] >= 0) {
				samples.resize(k - 1);
				break;
			}
		}
	}
	return samples;
}

std::vector<uint8_t> makeWav(const std::vector<float>& samples, int rate)
{
	std::vector<uint8_t> out;
	auto put16 = [&](uint32_t v) {
		out.push_back(uint8_t(v));
		out.push_back(uint8_t(v >> 8));
	};
	auto put32 = [&](uint32_t v) {
		for (int i = 0; i < 4; ++i)
			out.push_back(uint8_t(v >> (8 * i)));
	};
	auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
	const uint32_t dataBytes = uint32_t(samples.size() * 2);
	tag("RIFF");
	// The RIFF size leaves out its own tag and size field: 44 header bytes less 8 are 36.
	put32(36 + dataBytes);
	tag("WAVE");
	tag("fmt ");
	put32(16);
	put16(1);
	put16(1);
	put32(uint32_t(rate));
	put32(uint32_t(rate) * 2);
	put16(2);
	put16(16);
	tag("data");
	put32(dataBytes);
	for (float sample : samples) {
		// Clamped before it is narrowed, so that a loud sample cannot wrap around. The range is
		// symmetric: 1 gives 32767 and -1 gives -32767.
		const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
		put16(uint32_t(uint16_t(int16_t(value))));
	}
	return out;
}

} // namespace contenttools
