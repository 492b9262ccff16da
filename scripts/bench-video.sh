#!/usr/bin/env bash
# Times the audiozoom tool on a video against the same work done by FFmpeg
# through the LV2 plug-in: a generated 10-minute 1080p30 clip (FFmpeg's
# test pattern, x264 ultrafast, with a 48 kHz stereo scene as 160 kb/s AAC),
# the video copied and the audio zoomed (zoom 3, zoom-max 3) and re-encoded
# as 160 kb/s AAC by both:
#   audiozoom  CLIP OUT.mp4 --zoom 3 --zoom-max 3 --bitrate 160k
#   ffmpeg     -c:v copy -af apad,lv2,atrim,asetpts -c:a aac -b:a 160k
# The runs alternate; it prints each run's wall-clock seconds and the
# minimum and median of each. Needs the default build and Debian's ffmpeg.
# Not part of CI: it measures, it checks nothing. Generating the clip takes
# a few minutes. Usage: scripts/bench-video.sh [RUNS] [SECONDS]
set -euo pipefail

runs="${1:-5}"
seconds="${2:-600}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/build/default/tools/audiozoom"
export LV2_PATH="$root/build/default/lib/lv2"
command -v ffmpeg >/dev/null || { echo "ffmpeg not found (apt-get install ffmpeg)" >&2; exit 1; }
[[ -x "$tool" ]] || { echo "$tool not built" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
clip="$work/clip.mp4"
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=1920x1080:rate=30 \
  -f lavfi -i "sine=f=300:r=48000" -f lavfi -i "anoisesrc=r=48000:a=0.05:c=pink" \
  -filter_complex "[1][2]amerge=inputs=2[a]" -map 0:v -map "[a]" -t "$seconds" \
  -c:v libx264 -preset ultrafast -crf 40 -c:a aac -b:a 160k "$clip"

lv2='apad=pad_len=768,lv2=p=urn\\:tovelin\\:audiozoom:c=amount=1|zoom_max=3,atrim=start_sample=768,asetpts=PTS-STARTPTS'
seconds_of() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
stats() { sort -n | awk '{v[NR]=$1} END {printf "min %.2f s, median %.2f s\n", v[1], v[int((NR+1)/2)]}'; }
: >"$work/tool" && : >"$work/ffmpeg"
for ((i = 0; i < runs; i++)); do
  seconds_of "$tool" "$clip" "$work/tool.mp4" --zoom 3 --zoom-max 3 --bitrate 160k --force -q >>"$work/tool"
  seconds_of ffmpeg -nostdin -v error -y -i "$clip" -c:v copy -af "$lv2" -c:a aac -b:a 160k \
    "$work/ffmpeg.mp4" >>"$work/ffmpeg"
done
echo "audiozoom: $(tr '\n' ' ' <"$work/tool")-> $(stats <"$work/tool")"
echo "ffmpeg:    $(tr '\n' ' ' <"$work/ffmpeg")-> $(stats <"$work/ffmpeg")"
