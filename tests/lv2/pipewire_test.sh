#!/usr/bin/env bash
# The plug-in in PipeWire's filter-chain, headless, as the README sets it up:
# a private D-Bus session, PipeWire with its dummy driver and WirePlumber, all
# on private runtime, configuration and state directories; the README's
# filter-chain configuration; the README's live control command setting the
# amount to 1 (zoom_max 4: position 4). A generated clip is played into the
# filter with pw-cat while pw-record records what comes out (32-bit float, so
# nothing is rounded on the way); the recording, once aligned, must equal the
# audiozoom tool's output for the clip at --zoom 4, sample for sample.
#   pipewire_test.sh README LV2_PATH AUDIOZOOM_TOOL PYTHON   (exit 77: skipped)
# Every wait is bounded; the whole run takes a few seconds.
set -euo pipefail
readme="$1" lv2_path="$2" tool="$3" python="$4"
[[ -n "$tool" ]] || { echo "the audiozoom tool is not built"; exit 77; }
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "timed out waiting for: $*" >&2
  return 1
}

if [[ -z "${AZ_PIPEWIRE_INNER:-}" ]]; then
  # Outside: a private environment and D-Bus session, then this script again.
  work="$(mktemp -d "${TMPDIR:-/tmp}/az_pipewire_test.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/run"
  mkdir -p "$work/config/pipewire/pipewire.conf.d" "$work/state" "$work/data"
  # The README's configuration, exactly as written there.
  sed -n "/^cat > ~\/.config\/pipewire\/pipewire.conf.d\/audiozoom.conf <<'EOF'$/,/^EOF$/p" "$readme" |
    sed '1d;$d' >"$work/config/pipewire/pipewire.conf.d/audiozoom.conf"
  grep -q "urn:tovelin:audiozoom" "$work/config/pipewire/pipewire.conf.d/audiozoom.conf" ||
    { echo "no filter-chain configuration found in $readme" >&2; exit 1; }
  # The README's live control command, with the amount 1.
  set_amount="$(grep -m1 "^pw-cli s audiozoom_input Props" "$readme" |
                sed 's/"audiozoom:amount" [0-9.]*/"audiozoom:amount" 1.0/')"
  [[ -n "$set_amount" ]] || { echo "no pw-cli command found in $readme" >&2; exit 1; }
  env -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
    AZ_PIPEWIRE_INNER=1 AZ_WORK="$work" AZ_SET_AMOUNT="$set_amount" \
    XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
    XDG_DATA_HOME="$work/data" LV2_PATH="$lv2_path" \
    timeout 60 dbus-run-session -- bash "$0" "$@" 2>&1 | grep -v "acquire_rt\|Failed to set fd limit"
  exit "${PIPESTATUS[0]}"
fi

# Inside the D-Bus session.
work="$AZ_WORK"
trap stop_all EXIT
cd "$work"

# The clip: 2 s of a centred tone over noise, then 1 s of silence, so that
# the tail the library holds comes out while playback still runs.
"$python" - <<'PY'
import numpy as np, soundfile as sf
rate, n = 48000, 96000
rng = np.random.default_rng(7)
t = np.arange(n) / rate
x = (7000 * np.sin(2 * np.pi * 330 * t))[:, None] + rng.normal(0, 2000, (n, 2))
x = np.concatenate([np.clip(np.rint(x), -32768, 32767), np.zeros((rate, 2))])
sf.write("clip.wav", x.astype(np.int16), rate, subtype="PCM_16")
PY
"$tool" clip.wav tool.wav --zoom 4 --zoom-max 4 --quiet

pipewire >pipewire.log 2>&1 &
pids+=($!)
wait_for pw-cli info 0
wireplumber >wireplumber.log 2>&1 &
pids+=($!)
wait_for sh -c "pw-cli ls Node | grep -q 'node.name = \"audiozoom_output\"'"

eval "$AZ_SET_AMOUNT" >/dev/null
wait_for sh -c "pw-cli e audiozoom_input Props | grep -A1 'audiozoom:amount' | grep -q 'Float 1.0'"

pw-record --target audiozoom_output --format f32 --rate 48000 --channels 2 rec.wav >record.log 2>&1 &
recorder=$!
pids+=($recorder)
wait_for sh -c "pw-link -l | grep -q 'audiozoom_output:capture_FR'; pw-link -l | grep -A1 'audiozoom_output:capture_FR' | grep -q 'pw-record'"
timeout 20 pw-cat --playback --target audiozoom_input clip.wav >play.log 2>&1
sleep 0.3
kill -INT "$recorder"
wait "$recorder" || true

"$python" - <<'PY'
import sys
import numpy as np, soundfile as sf
rec, _ = sf.read("rec.wav", dtype="float32")
want, _ = sf.read("tool.wav", dtype="int16")
got = rec * 32768
if not np.array_equal(got, np.rint(got)):
    sys.exit("the recording holds values that are not 16-bit samples")
got = got.astype(np.int32)
# The tool's output is aligned with the clip; the filter's is 768 frames
# late and starts wherever the recording caught it: find the clip's frames.
compare = 96000 + 768  # the clip, and the tail its last frames leave
head = want[:64].astype(np.int32)
starts = np.nonzero((got[:, 0] == head[0, 0]) & (got[:, 1] == head[0, 1]))[0]
at = next((s for s in starts if np.array_equal(got[s:s + 64], head)), None)
if at is None:
    sys.exit(f"the tool's first frames are nowhere in the recording ({len(got)} frames)")
if len(got) < at + compare:
    sys.exit(f"the recording stops {at + compare - len(got)} frames too early")
differ = np.nonzero(np.any(got[at:at + compare] != want[:compare], axis=1))[0]
if len(differ):
    sys.exit(f"{len(differ)} of {compare} frames differ from the tool's, the first at {differ[0]}")
print(f"PipeWire's filter-chain output equals the tool's: {compare} frames, from frame {at} "
      f"of {len(got)} recorded")
PY
