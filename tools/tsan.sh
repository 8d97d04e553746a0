#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs those of the audio update
# thread and the sounds it refills. Separate from tools/test.sh, which keeps to
# two builds: tools/tsan.sh [FOLDER] (default build-tsan).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-build-tsan}"
"$top/tools/build.sh" "$folder" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" -DCMAKE_C_FLAGS="-fsanitize=thread -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
export ALSOFT_DRIVERS=null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$top/$folder/tests/engine_tests" --gtest_filter='COpenALAudioDriver*:CStreamedSound*:CStaticSound*:CApplicationAudio*'
