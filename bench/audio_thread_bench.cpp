// What the audio update thread costs: CPU time per second of wall time of the
// process and of each thread the driver made, with the OpenAL device alone,
// with the driver idle; and the update thread's CPU time over a whole Ogg
// stream against a bare decode of the same file. OpenAL Soft runs on its null
// back end.
#include "engine/core/CSmartPointer.h"
#include "engine/sound/COggDecoder.h"
#include "engine/sound/COpenALAudioDriver.h"
#include "engine/sound/ISound.h"
#include "tests/support/SoundFiles.h"

#include <AL/alc.h>
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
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

// CPU ms of each of the threads, by id.
std::map<std::string, double> threadCpuMs(const std::set<std::string>& ids)
{
	std::map<std::string, double> times;
	for (const std::string& id : ids) {
		std::ifstream stat("/proc/self/task/" + id + "/schedstat");
		double nanoseconds = 0;
		if (stat >> nanoseconds)
			times[id] = nanoseconds / 1e6;
	}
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

// CPU ms a bare decode of the whole file takes (best of five).
double decodeMs()
{
	const test::Bytes& bytes = oggFile();
	double best = 1e9;
	for (int round = 0; round < 5; ++round) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "bench.ogg"));
		auto decoder = CSmartPointer<COggDecoder>::adopt(new COggDecoder(file.get()));
		std::vector<uint8_t> chunk(size_t(COpenALAudioDriver::STREAM_CHUNK_FRAMES) * decoder->getFrameBytes());
		const double start = processCpuMs();
		while (decoder->read(chunk.data(), COpenALAudioDriver::STREAM_CHUNK_FRAMES) != 0) {
		}
		best = std::min(best, processCpuMs() - start);
	}
	return best;
}

// The whole file streamed to its end; "over_decode": the update thread's CPU
// time over the bare decode of the file.
void BM_StreamedOgg(benchmark::State& state)
{
	setenv("ALSOFT_DRIVERS", "null", 0);
	const std::set<std::string> before = taskIds();
	auto driver = CSmartPointer<COpenALAudioDriver>::adopt(
		static_cast<COpenALAudioDriver*>(createOpenALAudioDriver(nullptr)));
	if (!driver) {
		state.SkipWithError("no OpenAL device");
		return;
	}
	const std::set<std::string> threads = {updateThreadOf(threadsSince(before))};
	const double decode = decodeMs();
	double threadMs = 0;
	for (auto _ : state) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(oggFile(), "bench.ogg"));
		auto sound = CSmartPointer<ISound>::adopt(driver->createStreamedSound(file.get(), ContentId()));
		const auto cpuBefore = threadCpuMs(threads);
		if (!sound || !sound->play()) {
			state.SkipWithError("the stream does not play");
			return;
		}
		while (sound->getState() != ESS_STOPPED)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		for (const auto& [id, ms] : threadCpuMs(threads))
			threadMs += ms - (cpuBefore.count(id) ? cpuBefore.at(id) : 0.0);
	}
	state.counters["decode_ms"] = decode;
	state.counters["update_thread_ms"] = threadMs / static_cast<double>(state.iterations());
	if (decode > 0)
		state.counters["over_decode"] = threadMs / static_cast<double>(state.iterations()) / decode;
}

} // namespace

BENCHMARK(BM_OpenALDeviceAlone)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleDriver)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedOgg)->Iterations(2)->Unit(benchmark::kMillisecond);
