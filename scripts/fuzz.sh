#!/usr/bin/env bash
# Runs every fuzz target under libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for FUZZ_SECONDS each (default 60), one after the other,
# each from its seed corpus in the tree and its dictionary. FUZZ_TARGETS picks some of
# them by name. A crash or a broken property stops that target with the input that
# caused it left in build/fuzz/<target>/; the script goes on with the others and fails
# at the end if any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

build=build/fuzz
seconds="${FUZZ_SECONDS:-60}"

# name, folder under host/tests, stem of its seeds (<stem>_seeds/) and dictionary
# (<stem>.dict), longest input
targets=(
  "fuzz_window_state_reader window_state fuzz_reader 16384"
  "fuzz_json_reader shell fuzz_json 4096"
  "fuzz_url_parser shell fuzz_url 4096"
  "fuzz_grant_resolver security fuzz_grants 1024"
  "fuzz_asset_lookup assets fuzz_lookup 1024"
)
chosen="${FUZZ_TARGETS:-$(for t in "${targets[@]}"; do echo "${t%% *}"; done)}"

cmake -S host -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $chosen -j "${JOBS:-8}"

failed=()
for t in "${targets[@]}"; do
  read -r name folder stem max_len <<<"$t"
  [[ " $(echo $chosen) " == *" $name "* ]] || continue
  work="$repo/$build/$name"
  mkdir -p "$work/corpus"
  cp -n "host/tests/$folder/${stem}_seeds"/* "$work/corpus"/ 2>/dev/null || true
  echo "== $name: ${seconds} s"
  if ! (cd "$work" && "$repo/$build/tests/$folder/$name" corpus \
    -dict="$repo/host/tests/$folder/$stem.dict" -artifact_prefix="$work/" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1); then
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz targets that failed: ${failed[*]} (inputs in $build/<target>/)" >&2
  exit 1
fi
