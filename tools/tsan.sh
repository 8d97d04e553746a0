#!/usr/bin/env bash
# Builds the engine's tests with ThreadSanitizer and runs those of the audio
# update thread and the sounds it refills: tools/tsan.sh [FOLDER] (default
# build-tsan). tools/test.sh runs it last.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-build-tsan}"
jobs="$(nproc 2>/dev/null || echo 8)"
cmake -S "$top" -B "$top/$folder" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" -DCMAKE_C_FLAGS="-fsanitize=thread -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$top/$folder" -j "$jobs" --target engine_tests
export ALSOFT_DRIVERS=null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tools/tsan.supp"
"$top/$folder/tests/engine_tests" --gtest_filter='COpenALAudioDriver*:CStreamedSound*:CStaticSound*:CApplicationAudio*:CSoundPack*'
