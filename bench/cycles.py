#!/usr/bin/python3
"""Cycle view of the chain and its kernels on ARM cores, from qemu block counts.

Reads the log of scripts/icount.sh --blocks (the icount drivers under
qemu-user with the counting plugin in its per-block mode): for every
measured interval, each translated block that ran, its instruction bytes and
how often it ran. Each distinct block gets a cycle cost from a core model;
an interval's cycles are the sum over its blocks of cost x count, less the
markers' own interval ("overhead"). Run by bench/cycles.sh.

Core models:
  aarch64  Cortex-A55, in order, dual issue: llvm-mca-14 -mcpu=cortex-a55,
           each block's steady-state cycles (total cycles of 100 back-to-back
           iterations / 100; a call timed as a branch). Not modelled:
           taken-branch bubbles, cache and TLB misses, a dependency that
           crosses from one block into the next.
  armv5te  ARM926EJ-S (ARM9E-S core, single issue), the latency table in
           ARM926_MODEL below: issue cycles per instruction class plus the
           interlock when the next instruction reads the result of a load or
           a multiply. Not modelled: cache misses and write-buffer stalls,
           an interlock across a block boundary, a failed condition
           (every conditional instruction is counted as executed).
"""
import argparse
import bisect
import collections
import re
import subprocess
import sys
import tempfile

# ---------------------------------------------------------------------------
# Log reading


class Interval:
    def __init__(self, label):
        self.label = label
        self.icount = 0
        self.blocks = collections.Counter()  # code key -> runs


def read_log(path, codes):
    """Intervals of one driver log, in order; fills codes (key -> (n, hex)).

    A block's key is its address and bytes, so a block translated again
    with other contents stays apart from the first."""
    intervals = []
    label = None
    current = None
    by_addr = {}
    with open(path) as f:
        for line in f:
            fld = line.split()
            if not fld:
                continue
            if fld[0] == "label":
                label = fld[1]
            elif fld[0] == "icount" and label is not None:
                current = Interval(label)
                current.icount = int(fld[1])
                intervals.append(current)
                label = None
            elif fld[0] == "code":
                key = (int(fld[1], 16), fld[3])
                codes[key] = int(fld[2])
                by_addr[int(fld[1], 16)] = key
            elif fld[0] == "tb" and current is not None:
                current.blocks[by_addr[int(fld[1], 16)]] += int(fld[2])
    return intervals


# ---------------------------------------------------------------------------
# Disassembly


def disassemble_aarch64(codes):
    """Key -> list of assembly lines, through llvm-mc's disassembler."""
    keys = sorted(codes)
    text = "\n".join(" ".join("0x" + h[i:i + 2] for i in range(0, len(h), 2)) for _, h in keys) + "\n"
    out = subprocess.run(["llvm-mc-14", "--disassemble", "-triple=aarch64", "-mattr=+neon,+fp-armv8,+crc"],
                         input=text, capture_output=True, text=True, check=True).stdout
    lines = [l.strip() for l in out.splitlines() if l.strip() and not l.strip().startswith(".")]
    total = sum(codes[k] for k in keys)
    if len(lines) != total:
        sys.exit("cycles: llvm-mc decoded %d instructions of %d" % (len(lines), total))
    result, at = {}, 0
    for k in keys:
        result[k] = lines[at:at + codes[k]]
        at += codes[k]
    return result


def disassemble_arm(codes, objdump):
    """Key -> list of (mnemonic, operands, backward), through GNU objdump in
    ARM state; backward tells a branch whose target is not after it."""
    keys = sorted(codes)
    blob = b"".join(bytes.fromhex(h) for _, h in keys)
    with tempfile.NamedTemporaryFile(suffix=".bin") as f:
        f.write(blob)
        f.flush()
        out = subprocess.run([objdump, "-D", "-b", "binary", "-m", "arm", f.name],
                             capture_output=True, text=True, check=True).stdout
    insns = {}
    for line in out.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\s+[0-9a-f]{8}\s+(\S+)\s*(.*)", line)
        if m:
            at = int(m.group(1), 16)
            ops = m.group(3).split(";")[0].strip()
            target = re.match(r"([0-9a-f]+)\s+<", ops)
            backward = target is not None and int(target.group(1), 16) <= at
            insns[at] = (m.group(2), ops, backward)
    result, at = {}, 0
    for k in keys:
        n_bytes = len(k[1]) // 2
        result[k] = [insns.get(at + 4 * i, ("udf", "", False)) for i in range(n_bytes // 4)]
        at += n_bytes
    return result


# ---------------------------------------------------------------------------
# Cortex-A55: llvm-mca


def cycles_a55(asm):
    """Key -> steady-state cycles per run, one llvm-mca-14 call for all blocks."""
    keys = sorted(asm)
    iterations = 100
    src = []
    for i, k in enumerate(keys):
        src.append("# LLVM-MCA-BEGIN b%d" % i)
        # llvm-mca gives a call a fixed 100-cycle latency; a call here is
        # timed as the branch it is (bl -> b, blr -> br).
        src.extend(re.sub(r"^bl(r?)\b", r"b\1", line) for line in asm[k])
        src.append("# LLVM-MCA-END")
    proc = subprocess.run(["llvm-mca-14", "-mtriple=aarch64", "-mcpu=cortex-a55", "-iterations=%d" % iterations,
                           "-all-views=false", "-summary-view"],
                          input="\n".join(src) + "\n", capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit("cycles: llvm-mca-14 failed:\n" + proc.stderr[-2000:])
    result = {}
    region = None
    for line in proc.stdout.splitlines():
        m = re.match(r"\[\d+\] Code Region - b(\d+)", line)
        if m:
            region = int(m.group(1))
        m = re.match(r"Total Cycles:\s+(\d+)", line)
        if m and region is not None:
            result[keys[region]] = int(m.group(1)) / iterations
            region = None
    missing = [k for k in keys if k not in result]
    if missing:
        sys.exit("cycles: llvm-mca-14 gave no cycles for %d blocks" % len(missing))
    return result


# ---------------------------------------------------------------------------
# ARM926EJ-S: a stated latency table (ARM9E-S core timings)

ARM926_MODEL = """ARM926EJ-S model (single issue, cycles per instruction; 'then +k' is the
interlock when the next instruction reads the result):
  data processing, CLZ, QADD/QSUB family   1            (QADD family then +1)
    with a register-specified shift          2
    writing PC, BX, BLX register             3
  B, BL taken                                3   (a block's last branch: taken when backward or
                                                  unconditional, else not taken = 1)
  MUL, MLA                                   2   then +1;  MULS, MLAS 4
  SMULL, UMULL, SMLAL, UMLAL                 3   then +1;  with S 5
  SMULxy, SMULWy, SMLAxy, SMLAWy             1   then +1
  SMLALxy                                    2   then +1
  LDR, LDRB/H/SB/SH                          1   then +1 (word) or +2 (byte, halfword)
  LDR to PC                                  5
  LDRD, STRD                                 2   then +1 (LDRD)
  LDM of n registers                         max(n, 2), then +1; with PC +4
  STR, STRB/H                                1
  STM of n registers                         max(n, 2)"""

_CONDS = {"eq", "ne", "cs", "cc", "hs", "lo", "mi", "pl", "vs", "vc", "hi", "ls", "ge", "lt", "gt", "le", "al"}
_STEMS = {"b", "bl", "bx", "blx", "add", "adc", "sub", "sbc", "rsb", "rsc", "and", "orr", "eor", "bic", "mov", "mvn",
          "cmp", "cmn", "tst", "teq", "lsl", "lsr", "asr", "ror", "rrx", "clz", "mul", "mla", "smull", "umull",
          "smlal", "umlal", "qadd", "qsub", "qdadd", "qdsub", "ldr", "ldrb", "ldrh", "ldrsb", "ldrsh", "ldrd",
          "str", "strb", "strh", "strd", "push", "pop", "mrs", "msr", "svc", "pld", "ldrex", "strex", "nop"}
_STEMS |= {s + "s" for s in ("add", "adc", "sub", "sbc", "rsb", "rsc", "and", "orr", "eor", "bic", "mov", "mvn",
                              "lsl", "lsr", "asr", "ror", "rrx", "mul", "mla", "smull", "umull", "smlal", "umlal")}
_STEMS |= {"smul" + x for x in ("bb", "bt", "tb", "tt", "wb", "wt")} | {"smla" + x for x in ("bb", "bt", "tb", "tt", "wb", "wt")}
_STEMS |= {"smlal" + x for x in ("bb", "bt", "tb", "tt")}
_STEMS |= {m + x for m in ("ldm", "stm") for x in ("", "ia", "ib", "da", "db", "fd", "ed", "fa", "ea")}
_REG_ALIAS = {"sb": "r9", "sl": "r10", "fp": "r11", "ip": "r12", "sp": "r13", "lr": "r14", "pc": "r15"}
_REG = re.compile(r"\b(r1[0-5]|r[0-9]|sb|sl|fp|ip|sp|lr|pc)\b")


def _regs(text):
    return [_REG_ALIAS.get(r, r) for r in _REG.findall(text)]


def _split_condition(mnemonic):
    """(stem, conditional) of a UAL mnemonic, whose condition comes last."""
    if mnemonic in _STEMS:
        return mnemonic, False
    if mnemonic[-2:] in _CONDS and mnemonic[:-2] in _STEMS:
        return mnemonic[:-2], mnemonic[-2:] != "al"
    return mnemonic, False


def cost_arm926(insns):
    """Cycles of one run of a block of (mnemonic, operands, backward) under
    ARM926_MODEL; backward tells a branch whose target is not after it."""
    cycles = 0
    pending = None  # (registers written, interlock cycles) of the previous instruction
    for mn, ops, backward in insns:
        stem, conditional = _split_condition(mn)
        regs = _regs(ops)
        writes, reads, issue, lock = regs[:1], regs[1:], 1, 0
        if stem in ("b", "bl"):
            writes, reads = [], []
            issue = 3 if (not conditional or backward) else 1
        elif stem in ("bx", "blx"):
            writes, reads, issue = [], regs, 3
        elif stem in ("str", "strb", "strh", "cmp", "cmn", "tst", "teq", "pld", "msr", "svc", "nop"):
            writes, reads = [], regs
        elif stem == "strd":
            writes, reads, issue = [], regs, 2
        elif stem in ("smull", "umull", "smlal", "umlal", "smulls", "umulls", "smlals", "umlals"):
            issue, lock = (5 if stem.endswith("s") else 3), 1
            writes = regs[:2]
            reads = regs if stem.startswith(("smla", "umla")) else regs[2:]
        elif stem.startswith("smlal"):
            issue, lock, writes, reads = 2, 1, regs[:2], regs
        elif stem.startswith(("smul", "smla")):
            issue, lock = 1, 1
        elif stem in ("mul", "mla"):
            issue, lock = 2, 1
        elif stem in ("muls", "mlas"):
            issue, lock = 4, 1
        elif stem in ("qadd", "qsub", "qdadd", "qdsub"):
            lock = 1
        elif stem in ("ldr", "ldrb", "ldrh", "ldrsb", "ldrsh", "ldrex"):
            lock = 1 if stem in ("ldr", "ldrex") else 2
            if writes == ["r15"]:
                issue, lock = 5, 0
        elif stem == "ldrd":
            issue, lock, writes, reads = 2, 1, regs[:2], regs[2:]
        elif stem.startswith("ldm") or stem == "pop":
            listed = re.search(r"\{(.*)\}", ops)
            listed = _regs(listed.group(1)) if listed else []
            issue = max(len(listed), 2) + (4 if "r15" in listed else 0)
            lock = 1
            writes, reads = listed, (regs[:1] if stem != "pop" else [])
        elif stem.startswith("stm") or stem == "push":
            listed = re.search(r"\{(.*)\}", ops)
            issue = max(len(_regs(listed.group(1))) if listed else 1, 2)
            writes, reads = [], regs
        else:
            # data processing: a register-specified shift costs a cycle more
            if re.search(r"(lsl|lsr|asr|ror)\s+(r1[0-5]|r[0-9]|sl|fp|ip|lr)\b", ops) or \
                    (stem in ("lsl", "lsr", "asr", "ror", "lsls", "lsrs", "asrs", "rors") and len(regs) == 3):
                issue = 2
            if writes == ["r15"]:
                issue = 3
        if pending is not None and any(r in pending[0] for r in reads):
            cycles += pending[1]
        cycles += issue
        pending = (writes, lock) if lock else None
    return cycles


# ---------------------------------------------------------------------------
# Report


class Symbols:
    """Address -> function name, from nm of a non-PIE driver."""

    def __init__(self, nm, exe):
        rows = []
        out = subprocess.run([nm, "-C", "--defined-only", exe], capture_output=True, text=True).stdout
        for line in out.splitlines():
            fld = line.split(None, 2)
            if len(fld) == 3 and fld[1] in "tTwW":
                rows.append((int(fld[0], 16), fld[2]))
        rows.sort()
        self.addrs = [a for a, _ in rows]
        self.names = [n for _, n in rows]

    def name(self, addr):
        i = bisect.bisect_right(self.addrs, addr) - 1
        return "%s+0x%x" % (self.names[i], addr - self.addrs[i]) if i >= 0 else "0x%x" % addr


def summarise(intervals, cost):
    """label -> (calls, mean instructions, mean cycles, block runs in all calls)."""
    acc = collections.OrderedDict()
    for iv in intervals:
        e = acc.setdefault(iv.label, [0, 0, 0.0, collections.Counter()])
        e[0] += 1
        e[1] += iv.icount
        for key, runs in iv.blocks.items():
            e[2] += cost[key] * runs
            e[3][key] += runs
    return {k: (c, i / c, y / c, w) for k, (c, i, y, w) in acc.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--preset", required=True, choices=("aarch64", "armv5te"))
    ap.add_argument("--log", required=True, help="build/PRESET/icount.log of scripts/icount.sh --blocks")
    ap.add_argument("--kernels-exe", help="the kernels driver, for naming the hot blocks")
    ap.add_argument("--top", type=int, default=0, help="list each kernel's N most costly blocks")
    args = ap.parse_args()

    codes = {}
    intervals = read_log(args.log, codes)
    if args.preset == "aarch64":
        cost = cycles_a55(disassemble_aarch64(codes))
        model = "Cortex-A55 (llvm-mca-14 -mcpu=cortex-a55, steady state per translated block)"
        cross = "aarch64-linux-gnu-"
    else:
        cost = {k: cost_arm926(v) for k, v in disassemble_arm(codes, "arm-linux-gnueabi-objdump").items()}
        model = "ARM926EJ-S (latency table below)"
        cross = "arm-linux-gnueabi-"

    # The chain's intervals are "MODE:block", after its own "MODE:overhead";
    # the kernels driver's are "MODE:kernel", after a plain "overhead".
    chain = [iv for iv in intervals if iv.label.split(":")[-1] == "block" or iv.label.endswith(":overhead")]
    kernels = [iv for iv in intervals if iv not in chain]
    ks = summarise(kernels, cost)
    cs = summarise(chain, cost)

    def row(name, summary, over, shown):
        oi, oc = (over[1], over[2]) if over else (0, 0)
        p, f = summary["portable:" + name], summary["fast:" + name]
        pi, pc, fi, fc = p[1] - oi, p[2] - oc, f[1] - oi, f[2] - oc
        return "%-16s %5d %10.0f %10.0f %10.0f %10.0f %5.2f" % (shown, f[0], pi, pc, fi, fc, fi / fc if fc else 0)

    print("=== %s: %s ===" % (args.preset, model))
    print("per call, less the markers' overhead; instructions as counted under qemu")
    print("%-16s %5s %10s %10s %10s %10s %5s" % ("kernel", "calls", "port.insn", "port.cyc", "fast.insn",
                                                "fast.cyc", "IPC"))
    names = [k.split(":", 1)[1] for k in ks if k.startswith("fast:")]
    for name in names:
        print(row(name, ks, ks.get("overhead"), name))
    print(row("block", cs, cs.get("fast:overhead"), "chain per block"))
    if args.preset == "armv5te":
        print(ARM926_MODEL)
    if args.top > 0 and args.kernels_exe:
        sym = Symbols(cross + "nm", args.kernels_exe)
        for name in names:
            calls, _, total, runs_all = ks["fast:" + name]
            print("--- fast %s: its %d most costly blocks (cycles per call, share, runs per call, insns)"
                  % (name, args.top))
            ranked = sorted(runs_all.items(), key=lambda kv: -cost[kv[0]] * kv[1])
            for key, runs in ranked[:args.top]:
                c = cost[key] * runs / calls
                print("  %8.0f %5.1f %% %7.1f %4d  %s" % (c, 100 * c / total if total else 0, runs / calls,
                                                         codes[key], sym.name(key[0])))


if __name__ == "__main__":
    main()
