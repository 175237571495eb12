# shellcheck shell=bash
# Sourced by the benchmark scripts: the program to measure and the bench
# programs beside it.
#   source bench/gemeinsam.sh; programm_bereitstellen; bench_bauen bench_<name>

# Both need top, the repository folder, set by the caller.

# Sets bin: SICHERHOF_BIN, else sicherhof built (Release) into build/.
programm_bereitstellen() {
  local build="$top/build" typ
  if [ -n "${SICHERHOF_BIN:-}" ]; then
    bin=$SICHERHOF_BIN
  else
    if [ ! -f "$build/build.ninja" ]; then
      cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    typ=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
    [ "$typ" = Release ] || echo "Warnung: $build ist kein Release-Build ($typ)." >&2
    cmake --build "$build" --target sicherhof -j 2
    bin="$build/src/shell/sicherhof"
  fi
  [ -x "$bin" ] || { echo "Kein Programm: $bin" >&2; exit 1; }
}

# bench_bauen <target>: builds it in its own build folder (SICHERHOF_BENCH_BUILD,
# else build-bench/) and sets bench_build.
bench_bauen() {
  bench_build=${SICHERHOF_BENCH_BUILD:-$top/build-bench}
  if [ ! -f "$bench_build/build.ninja" ]; then
    cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSICHERHOF_BENCH=ON >/dev/null
  fi
  cmake --build "$bench_build" --target "$1" -j 2
}
