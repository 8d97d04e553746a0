// What the audio update thread costs: CPU time per second of wall time of the
// process and of each thread the driver made, with the OpenAL device alone,
// with the driver idle; and the CPU time of streaming a whole Ogg file against
// a bare decode of the same file, side by side. OpenAL Soft runs on its null
// back end.
#include "engine/core/CSmartPointer.h"
#include "engine/sound/COggDecoder.h"
#include "engine/sound/COpenALAudioDriver.h"
#include "engine/sound/CStreamedSound.h"
#include "engine/sound/ISound.h"
#include "tests/support/CForwardingDecoder.h"
#include "tests/support/SoundFiles.h"

#include <AL/alc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <atomic>
#include <utility>
#include <vector>

using namespace korvix;

namespace {

constexpr int Rate = 44100;
constexpr uint32_t Seconds = 4;

double processCpuMs()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::set<std::string> taskIds()
{
	std::set<std::string> ids;
	if (DIR* folder = opendir("/proc/self/task")) {
		while (dirent* entry = readdir(folder))
			if (entry->d_name[0] != '.')
				ids.insert(entry->d_name);
		closedir(folder);
	}
	return ids;
}

// CPU ms of one thread by its id: the clock that CLOCK_THREAD_CPUTIME_ID
// reads on that thread (Linux encodes a thread's CPU clock from its id, as
// pthread_getcpuclockid does).
double threadCpuMs(pid_t tid)
{
	const clockid_t clock = clockid_t((~unsigned(tid) << 3) | 6);
	timespec now{};
	if (clock_gettime(clock, &now) != 0)
		return 0;
	return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// CPU ms of each of the threads, by id.
std::map<std::string, double> threadCpuMs(const std::set<std::string>& ids)
{
	std::map<std::string, double> times;
	for (const std::string& id : ids)
		times[id] = threadCpuMs(pid_t(std::stol(id)));
	return times;
}

// The threads share the program's name: the update thread is the one the
// driver starts last, after OpenAL made its own.
std::string updateThreadOf(const std::set<std::string>& threads)
{
	std::string last;
	for (const std::string& id : threads)
		if (last.empty() || std::stol(id) > std::stol(last))
			last = id;
	return last;
}

const test::Bytes& oggFile()
{
	static const test::Bytes bytes = test::encodeOgg(2, Rate, Rate * Seconds,
		[](uint32_t frame, int channel) { return 0.4f * std::sin(frame * (0.03f + 0.01f * channel)); });
	return bytes;
}

// CPU ms per wall second of the process and of the update thread (when
// there is one), over one wait.
template <class TWait>
void measure(benchmark::State& state, const std::set<std::string>& threads, const std::string& updateThread, TWait wait)
{
	double cpu = 0, wall = 0;
	std::map<std::string, double> perThread;
	for (auto _ : state) {
		const double cpuStart = processCpuMs();
		const auto before = threadCpuMs(threads);
		const auto start = std::chrono::steady_clock::now();
		wait();
		cpu += processCpuMs() - cpuStart;
		wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
		for (const auto& [id, ms] : threadCpuMs(threads))
			perThread[id == updateThread ? "update_thread" : "openal"] += ms - (before.count(id) ? before.at(id) : 0.0);
	}
	if (wall <= 0)
		return;
	state.counters["cpu_ms_per_s"] = cpu * 1000 / wall;
	for (const auto& [name, ms] : perThread)
		state.counters[name + "_ms_per_s"] = ms * 1000 / wall;
}

std::set<std::string> threadsSince(const std::set<std::string>& before)
{
	std::set<std::string> made;
	for (const std::string& id : taskIds())
		if (!before.count(id))
			made.insert(id);
	return made;
}

void BM_OpenALDeviceAlone(benchmark::State& state)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const std::set<std::string> before = taskIds();
	ALCdevice* device = alcOpenDevice(nullptr);
	ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
	if (!context) {
		state.SkipWithError("no OpenAL device");
		return;
	}
	alcMakeContextCurrent(context);
	measure(state, threadsSince(before), "", [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(context);
	alcCloseDevice(device);
}

void BM_IdleDriver(benchmark::State& state)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const std::set<std::string> before = taskIds();
	auto driver = CSmartPointer<IAudioDriver>::adopt(createOpenALAudioDriver(nullptr));
	if (!driver) {
		state.SkipWithError("no OpenAL device");
		return;
	}
	const std::set<std::string> threads = threadsSince(before);
	measure(state, threads, updateThreadOf(threads), [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
}

// Times a thread went to sleep and page faults it took, by its id.
struct SThreadEvents
{
	double Sleeps = 0;
	double Faults = 0;
};
SThreadEvents threadEvents(pid_t tid)
{
	SThreadEvents events;
	const std::string folder = "/proc/self/task/" + std::to_string(tid);
	std::ifstream status(folder + "/status");
	for (std::string line; std::getline(status, line);)
		if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
			events.Sleeps = std::stod(line.substr(line.find(':') + 1));
	// the fields after the name in parentheses; minor faults are the 8th
	std::ifstream stat(folder + "/stat");
	std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
	std::istringstream fields(text.substr(text.rfind(')') + 1));
	std::string field;
	for (int i = 0; i < 8 && fields >> field; ++i) {
	}
	if (!field.empty())
		events.Faults = std::stod(field);
	return events;
}

double ownThreadCpuMs()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Vorbisfile over one of our files, as the decoder reads it.
size_t readFile(void* destination, size_t size, size_t count, void* source)
{
	const int32_t got = static_cast<irr::io::IReadFile*>(source)->read(destination, uint32_t(size * count));
	return got > 0 ? size_t(got) / size : 0;
}
int seekFile(void* source, ogg_int64_t offset, int origin)
{
	auto* file = static_cast<irr::io::IReadFile*>(source);
	const long base = origin == SEEK_CUR ? file->getPos() : origin == SEEK_END ? file->getSize() : 0;
	return file->seek(long(base + offset)) ? 0 : -1;
}
long tellFile(void* source) { return static_cast<irr::io::IReadFile*>(source)->getPos(); }
const ov_callbacks FILE_CALLBACKS = {readFile, seekFile, nullptr, tellFile};

// The bare decode: an ov_read loop over the whole file into one block of a
// stream buffer's size; answers the frames decoded and the CPU ms it took.
std::pair<uint64_t, double> bareDecode()
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(oggFile(), "bench.ogg"));
	OggVorbis_File vorbis;
	if (ov_open_callbacks(file.get(), &vorbis, nullptr, 0, FILE_CALLBACKS) != 0)
		return {0, 0};
	const int channels = ov_info(&vorbis, -1)->channels;
	const size_t blockBytes = size_t(COpenALAudioDriver::STREAM_CHUNK_FRAMES) * 2 * channels;
	std::vector<char> block(blockBytes);
	uint64_t bytes = 0;
	const double start = ownThreadCpuMs();
	for (;;) {
		size_t filled = 0;
		long got = 0;
		int section = 0;
		while (filled < blockBytes &&
			(got = ov_read(&vorbis, block.data() + filled, int(blockBytes - filled), 0, 2, 1, &section)) > 0)
			filled += size_t(got);
		bytes += filled;
		if (filled < blockBytes)
			break;
	}
	const double ms = ownThreadCpuMs() - start;
	ov_clear(&vorbis);
	return {bytes / (2 * channels), ms};
}

// Counts the frames a stream decodes.
class CCountingDecoder : public test::CForwardingDecoder
{
public:
	using CForwardingDecoder::CForwardingDecoder;
	uint32_t read(void* destination, uint32_t frames) override
	{
		const uint32_t got = CForwardingDecoder::read(destination, frames);
		Frames.fetch_add(got);
		return got;
	}
	std::atomic<uint64_t> Frames{0};
};

// Side by side in each round, the same file decoded whole: the bare ov_read
// loop on this thread, then the file streamed to its end. The stream's cost
// is the update thread's CPU time plus the main thread's in play(); OpenAL's
// own threads, which mix and which a bare decode does not have, are counted
// apart as "device_ms". "over_decode": the stream's cost over the bare decode.
void BM_StreamedOggAgainstBareDecode(benchmark::State& state)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const std::set<std::string> before = taskIds();
	auto driver = CSmartPointer<COpenALAudioDriver>::adopt(
		static_cast<COpenALAudioDriver*>(createOpenALAudioDriver(nullptr)));
	if (!driver) {
		state.SkipWithError("no OpenAL device");
		return;
	}
	std::set<std::string> deviceThreads = threadsSince(before);
	const std::string updateThread = updateThreadOf(deviceThreads);
	deviceThreads.erase(updateThread);
	const pid_t updateTid = pid_t(std::stol(updateThread));

	double decodeMs = 0, playMs = 0, updateMs = 0, deviceMs = 0;
	double sleeps = 0, faults = 0;
	uint64_t decodedFrames = 0, streamedFrames = 0;
	for (auto _ : state) {
		const auto [frames, ms] = bareDecode();
		decodedFrames += frames;
		decodeMs += ms;

		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(oggFile(), "bench.ogg"));
		auto ogg = CSmartPointer<COggDecoder>::adopt(new COggDecoder(file.get()));
		auto decoder = CSmartPointer<CCountingDecoder>::adopt(new CCountingDecoder(ogg.get()));
		auto sound = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(
			ContentId(), driver.get(), decoder.get(), COpenALAudioDriver::STREAM_CHUNK_FRAMES));
		const double updateBefore = threadCpuMs(updateTid);
		const SThreadEvents eventsBefore = threadEvents(updateTid);
		const auto deviceBefore = threadCpuMs(deviceThreads);
		const double playStart = ownThreadCpuMs();
		if (!sound->play()) {
			state.SkipWithError("the stream does not play");
			return;
		}
		playMs += ownThreadCpuMs() - playStart;
		while (sound->getState() != ESS_STOPPED)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		updateMs += threadCpuMs(updateTid) - updateBefore;
		const SThreadEvents eventsAfter = threadEvents(updateTid);
		sleeps += eventsAfter.Sleeps - eventsBefore.Sleeps;
		faults += eventsAfter.Faults - eventsBefore.Faults;
		for (const auto& [id, ms] : threadCpuMs(deviceThreads))
			deviceMs += ms - (deviceBefore.count(id) ? deviceBefore.at(id) : 0.0);
		streamedFrames += decoder->Frames.load();
	}
	const auto perRound = [&](double value) {
		return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
	};
	state.counters["decode_ms"] = perRound(decodeMs);
	state.counters["stream_ms"] = perRound(playMs + updateMs);
	state.counters["update_thread_ms"] = perRound(updateMs);
	state.counters["play_ms"] = perRound(playMs);
	state.counters["device_ms"] = perRound(deviceMs);
	state.counters["update_thread_sleeps"] = perRound(sleeps);
	state.counters["update_thread_faults"] = perRound(faults);
	state.counters["decoded_frames"] = perRound(double(decodedFrames));
	state.counters["streamed_frames"] = perRound(double(streamedFrames));
	if (decodeMs > 0)
		state.counters["over_decode"] = (playMs + updateMs) / decodeMs;
}

} // namespace

BENCHMARK(BM_OpenALDeviceAlone)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleDriver)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedOggAgainstBareDecode)->Iterations(3)->Unit(benchmark::kMillisecond);
