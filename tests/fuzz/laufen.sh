#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one
# over its corpus in tests/fuzz/corpus/<target>/ (new inputs stay in the
# build tree). Seconds per target: first argument, default 60.
#   tests/fuzz/laufen.sh [sekunden]
set -euo pipefail

sekunden=${1:-60}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$top/build-fuzz"

# The build's packages, clang, and libFuzzer's runtime from clang's compiler-rt.
source "$top/scripts/pakete.sh"
pakete_installieren clang libclang-rt-14-dev

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -g"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DSICHERHOF_FUZZ=ON -DSICHERHOF_FUZZ_SEKUNDEN="$sekunden" >/dev/null
ninja -C "$build" -j "${SICHERHOF_JOBS:-$(nproc)}" fuzz_jobzeilen fuzz_steuerdatei fuzz_einstellungen fuzz_platzhalter

cd "$build"
ctest --output-on-failure -L fuzz
