// fixtures.mjs - what the package and page tests share: where the build put
// the package, seeded stereo signals, and the native audiozoom tool run on
// them in the same test run (the reference every wasm result must equal).
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { encodeWav, parseWav } from '../package/wav.js';

const here = new URL('.', import.meta.url).pathname;
/** The wasm build tree (build/wasm), AZ_WASM_BUILD to override. */
export const buildDir = resolve(process.env.AZ_WASM_BUILD ?? join(here, '../../build/wasm'));
export const packageDir = join(buildDir, 'package');
export const siteDir = join(buildDir, 'site');

/** The native tool, AZ_TOOL (scripts/wasm.sh sets it). */
export function toolPath() {
  const tool = process.env.AZ_TOOL;
  if (!tool) throw new Error('AZ_TOOL must name the native audiozoom tool (scripts/wasm.sh sets it)');
  return tool;
}

/** A fresh temporary folder, removed by the returned cleanup. */
export function tempDir(prefix = 'azweb-') {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  // Retried: a browser's last helper processes may still be writing there.
  return { dir, cleanup: () => rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }) };
}

/** Interleaved stereo: a tone common to both channels (the centre), seeded
 *  xorshift32 noise per channel (the ambience), every fifth of a second a
 *  full-scale burst for the limiter. Integer arithmetic but for the tone. */
export function stereoSignal(frames, rate, seed) {
  const x = new Int16Array(2 * frames);
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return (s >> 16) >> 3;  // signed, 13 bits
  };
  const burstEvery = Math.floor(rate / 5);
  for (let i = 0; i < frames; ++i) {
    const tone = Math.round(6000 * Math.sin((2 * Math.PI * 440 * i) / rate));
    const burst = i % burstEvery < 200 ? (i & 32 ? 26000 : -26000) : 0;
    x[2 * i] = Math.max(-32768, Math.min(32767, tone + next() + burst));
    x[2 * i + 1] = Math.max(-32768, Math.min(32767, tone + next() + (burst >> 1)));
  }
  return x;
}

/** Runs the native tool: `zoom` in its --zoom syntax; returns { status,
 *  stderr, samples } (samples of OUT when it succeeded). */
export function runTool(dir, name, samples, rate, zoom, { zoomMax, keepLatency = false, channels = 2 } = {}) {
  const input = join(dir, `${name}-in.wav`);
  const output = join(dir, `${name}-out.wav`);
  writeFileSync(input, Buffer.from(encodeWav(samples, rate, channels)));
  const args = [input, output, `--zoom=${zoom}`, '--quiet', '--force'];
  if (zoomMax !== undefined) args.push(`--zoom-max=${zoomMax}`);
  if (keepLatency) args.push('--keep-latency');
  const r = spawnSync(toolPath(), args, { encoding: 'utf8' });
  if (r.error) throw r.error;
  return {
    status: r.status,
    stderr: r.stderr,
    samples: r.status === 0 ? parseWav(readFileSync(output)).samples : null,
  };
}

/** The tool's output, which must exist (throws with its message otherwise). */
export function toolOutput(dir, name, samples, rate, zoom, options) {
  const r = runTool(dir, name, samples, rate, zoom, options);
  if (r.status !== 0) throw new Error(`audiozoom failed (${r.status}): ${r.stderr}`);
  return r.samples;
}

/** Index of the first value where a and b differ, or -1 (lengths included). */
export function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
}

export { execFileSync };
