# icount-report.awk - the report of scripts/icount.sh from the log of one
# preset's runs: each "label MODE:NAME" line names the interval whose
# "icount N" line follows (MODE portable or fast; the markers' own interval
# "overhead" has no mode). Prints the mean per call of each interval and
# mode, less the markers' overhead, in the order the intervals first
# appear, with the MIPS of a whole block at 48 kHz (per block x 48000 /
# 256); the "digest MODE X" lines must agree, as the chain's output must
# not depend on the forms.
#   -v preset=NAME   the preset, for its bounds
#   -v check=1       exit 1 where a fast count exceeds its bound
#   -v bounds=FILE   bench/icount/bounds.txt: "preset interval bound" lines
# The bounds of this preset, by interval.
BEGIN {
  while ((getline line < bounds) > 0) {
    if (line ~ /^#/ || split(line, fld, " ") < 3) continue
    if (fld[1] == preset) limit[fld[2]] = fld[3]
  }
}
# An interval's label, then its count: summed per mode and name.
$1 == "label" { label = $2; next }
$1 == "icount" && label != "" {
  if (split(label, part, ":") == 2) {
    mode = part[1]; name = part[2]
  } else {
    mode = ""; name = label
  }
  if (!(name in seen)) { seen[name] = 1; order[++n] = name }
  sum[mode, name] += $2
  calls[mode, name]++
  label = ""
  next
}
$1 == "digest" { digest[$2] = $3 }
$1 == "isa" { isa = $2 }
# The table, the bounds and the digests.
END {
  overhead = sum["", "overhead"] / calls["", "overhead"]
  printf "%-20s %6s %12s %12s   (fast forms: %s)\n", "kernel", "calls", "portable", "fast", isa
  bad = 0
  for (i = 1; i <= n; ++i) {
    k = order[i]
    if (k == "overhead") continue
    p = sum["portable", k] / calls["portable", k] - overhead
    f = sum["fast", k] / calls["fast", k] - overhead
    extra = ""
    if (k == "block") extra = sprintf("   %.1f -> %.1f MIPS at 48 kHz", p * 48000 / 256 / 1e6, f * 48000 / 256 / 1e6)
    if (check && (k in limit) && f > limit[k]) { extra = extra sprintf("   ABOVE BOUND %d", limit[k]); bad = 1 }
    printf "%-20s %6d %12.0f %12.0f%s\n", (k == "block" ? "chain per block" : k), calls["fast", k], p, f, extra
  }
  if (digest["portable"] != digest["fast"] || digest["fast"] == "") {
    printf "error: chain output differs between portable and fast forms (%s, %s)\n", digest["portable"], digest["fast"]
    bad = 1
  } else {
    printf "chain output digest %s with both\n", digest["fast"]
  }
  exit bad
}
