#!/usr/bin/env bash
# Times the audiozoom tool against FFmpeg's surround filter on one generated
# 120 s, 48 kHz, 16-bit stereo WAV, on one pinned core, and prints a table of
# medians with the figures net of decoding and encoding:
#   audiozoom  zoom 2.5 (fast forms, then AZ_PORTABLE=1) minus the same tool
#              at zoom 1.0, which reads, converts and writes the same file but
#              passes the audio through the library untouched;
#   ffmpeg     surround=chl_out=3.0 downmixed back to stereo (-ac 2), one
#              thread, minus the same command with the anull filter.
# Needs the default build (cmake --preset default && cmake --build --preset
# default) and Debian's ffmpeg. Not part of CI: it measures, it checks
# nothing. Usage: scripts/bench-vs-ffmpeg.sh [CPU] [RUNS]
set -euo pipefail

cpu="${1:-2}"
runs="${2:-5}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/build/default/tools/audiozoom"
command -v ffmpeg >/dev/null || { echo "ffmpeg not found (apt-get install ffmpeg)" >&2; exit 1; }
[[ -x "$tool" ]] || { echo "$tool not built" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
in="$work/in.wav"
# A centred tone pair over independent noise per channel, deterministic.
ffmpeg -v error -f lavfi -i \
  "aevalsrc=0.25*sin(2*PI*440*t)+0.1*sin(2*PI*1250*t)+0.08*(random(0)-0.5)|0.25*sin(2*PI*440*t)+0.1*sin(2*PI*1250*t)+0.08*(random(1)-0.5):s=48000:d=120" \
  -c:a pcm_s16le "$in"

# Median wall-clock seconds of `runs` runs of the command, pinned to $cpu.
median() {
  local t=()
  for ((r = 0; r < runs; r++)); do
    local s e
    s=$(date +%s.%N)
    taskset -c "$cpu" "$@" >/dev/null 2>&1
    e=$(date +%s.%N)
    t+=("$(echo "$e - $s" | bc -l)")
  done
  printf '%s\n' "${t[@]}" | sort -g | awk -v n="$runs" 'NR == int((n + 1) / 2) { print }'
}

zoom_fast=$(median "$tool" "$in" "$work/fast.wav" --zoom 2.5 --force --quiet)
zoom_port=$(median env AZ_PORTABLE=1 "$tool" "$in" "$work/portable.wav" --zoom 2.5 --force --quiet)
cmp -s "$work/fast.wav" "$work/portable.wav" || { echo "fast and portable outputs differ" >&2; exit 1; }
zoom_io=$(median "$tool" "$in" "$work/z.wav" --zoom 1.0 --force --quiet)
ff_sur=$(median ffmpeg -v error -threads 1 -filter_threads 1 -y -i "$in" -af surround=chl_out=3.0 -ac 2 \
  -c:a pcm_s16le "$work/f.wav")
ff_io=$(median ffmpeg -v error -threads 1 -filter_threads 1 -y -i "$in" -af anull -c:a pcm_s16le "$work/f.wav")

row() {  # name total io
  awk -v n="$1" -v t="$2" -v io="$3" 'BEGIN {
    net = t - io; printf "| %s | %.3f | %.3f | %.3f | %.0fx |\n", n, t, io, net, 120 / net }'
}
echo "120 s, 48 kHz stereo, one core (CPU $cpu), median of $runs runs; $(date -u +%Y-%m-%d), $(ffmpeg -version | head -1 | cut -d' ' -f1-3)"
echo "(the fast-form and portable outputs are byte-identical)"
echo
echo "| command | total s | decode + encode s | net s | net x real time |"
echo "|---|---:|---:|---:|---:|"
row "audiozoom --zoom 2.5 (fast forms)" "$zoom_fast" "$zoom_io"
row "audiozoom --zoom 2.5, AZ_PORTABLE=1" "$zoom_port" "$zoom_io"
row "ffmpeg surround=chl_out=3.0 -ac 2, 1 thread" "$ff_sur" "$ff_io"
awk -v a="$zoom_fast" -v b="$zoom_port" -v io="$zoom_io" -v f="$ff_sur" -v fio="$ff_io" 'BEGIN {
  printf "\nnet speed against ffmpeg surround: fast forms %.1fx, portable %.1fx\n", (f - fio) / (a - io), (f - fio) / (b - io) }'
