#!/usr/bin/env bash
# Builds the libFuzzer targets (cmake --preset fuzz: clang, ASan + UBSan) and runs each for SECONDS
# (default 60), all at once. Fails when any target finds a crash, a sanitizer report, a leak, a hang or
# a runaway allocation. The corpora grow in build/fuzz/corpus/TARGET (seeded from content/ and
# tests/fuzz/corpus/); findings are written to build/fuzz/findings/TARGET/, logs to build/fuzz/logs/.
# A target stops at its first finding; with --keep-going it runs in libFuzzer's fork mode, goes on
# after findings and collects them all (the run still fails when there was one). With --seed N every
# target starts from libFuzzer's seed N, so a run over the same seeds and the same time explores the
# same inputs in the same order (CI uses this, so that its verdict does not change from run to run;
# without it each run explores new ground).
#
#   scripts/fuzz.sh [--keep-going] [--seed N] [SECONDS] [TARGET...]   e.g. scripts/fuzz.sh 600 fuzz_script
set -euo pipefail
cd "$(dirname "$0")/.."
keep_going=()
seed=()
while [ $# -gt 0 ]; do
  case "$1" in
    --keep-going)
      keep_going=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
      shift
      ;;
    --seed)
      case "${2:-}" in '' | *[!0-9]*)
        echo "fuzz.sh: --seed needs a whole number, not '${2:-}'" >&2
        exit 2
        ;;
      esac
      seed=(-seed="$2")
      shift 2
      ;;
    *) break ;;
  esac
done
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_scene_bytes fuzz_scene_structured fuzz_script fuzz_command_line fuzz_store_open fuzz_content_folder)
fi
case "$seconds" in '' | *[!0-9]*)
  echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2
  exit 2
  ;;
esac

./scripts/install-deps.sh
echo "fuzz.sh: building the fuzz targets (build/fuzz)"
./scripts/build.sh fuzz >/dev/null
out=build/fuzz
bin="$out/tests/fuzz"

# The seeds of each target: the shipped scenes and templates for the scene loader, small hand-made
# files for the others.
seeds_of() {
  case "$1" in
    fuzz_scene_bytes | fuzz_scene_structured) echo "content/scenes content/prefabs" ;;
    fuzz_script) echo "tests/fuzz/corpus/script" ;;
    fuzz_command_line) echo "tests/fuzz/corpus/command_line" ;;
    fuzz_store_open) echo "tests/fuzz/corpus/store_open" ;;
    fuzz_content_folder) echo "tests/fuzz/corpus/content_folder" ;;
  esac
}
dict_of() {
  case "$1" in
    fuzz_scene_bytes | fuzz_scene_structured) echo "tests/fuzz/scene.dict" ;;
    *) echo "tests/fuzz/${1#fuzz_}.dict" ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# The one leak of a library the game cannot mend, with its reason, in tests/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
pids=()
for t in "${targets[@]}"; do
  if [ ! -x "$bin/$t" ]; then
    echo "fuzz.sh: no fuzz target '$t'" >&2
    exit 2
  fi
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs" "$out/tmp/$t"
  touch "$out/logs/$t.start"
  # -close_fd_mask=3 keeps the loader's own error lines out of the log; libFuzzer and the sanitizers
  # still report there. The scene targets load files of up to 256 KiB (the shipped mine is 66 KiB).
  # Each process keeps its scratch files (a copy of the content, a data folder) under TMPDIR; one that
  # crashed cannot clean up, so the folder is emptied at the end.
  # shellcheck disable=SC2046
  TMPDIR="$PWD/$out/tmp/$t" "$bin/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=262144 \
    -close_fd_mask=3 -print_final_stats=1 -dict="$(dict_of "$t")" "${keep_going[@]}" "${seed[@]}" \
    -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" $(seeds_of "$t") \
    >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  rm -rf "${out:?}/tmp/$t"
  runs=$(grep -o '^#[0-9][0-9]*' "$out/logs/$t.log" | tail -1 | tr -d '#' || true)
  cov=$(grep -o 'cov: [0-9]*' "$out/logs/$t.log" | tail -1 | grep -o '[0-9]*' || true)
  found=$(find "$out/findings/$t" -type f -newer "$out/logs/$t.start" | wc -l)
  if [ "$found" -gt 0 ]; then  # fork mode goes on after findings and may still exit with 0
    status=FAILED
    failed=1
  fi
  echo "fuzz.sh: $t: $status, ${runs:-?} runs, ${cov:-?} coverage edges, $found findings"
  if [ "$status" = FAILED ]; then
    # What was found, once per kind (addresses dropped), then where the inputs are.
    grep -E '^SUMMARY|runtime error|what\(\)|broken promise' "$out/logs/$t.log" | grep -v 'deadly signal' |
      sed -E 's/0x[0-9a-f]+/0x.../g' | sort | uniq -c | sort -rn | head -10 >&2 || true
    echo "fuzz.sh: $t: inputs in $out/findings/$t/, log in $out/logs/$t.log" >&2
  fi
done
exit $failed
