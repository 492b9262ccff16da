// index.js - the audio zoom for JavaScript: whole signals (zoom), streams
// (AudioZoom) and Web Audio nodes (createZoomNode), on the library built for
// WebAssembly. Loading this module compiles the library once (read from disk
// under node, fetched beside this file in a browser): audiozoom-simd.wasm
// where the engine has WebAssembly SIMD, audiozoom.wasm otherwise. Both give
// the same output, bit for bit.
import { Library, Stream } from './core.js';

export { parseWav, encodeWav } from './wav.js';

// A module of one SIMD instruction (i8x16.popcnt) and one bulk memory copy
// (memory.copy), the two features the SIMD build uses beyond the portable
// one: valid where the engine has both. AZ_PORTABLE=1 in node's
// environment takes the portable build all the same, as it selects the
// portable kernels natively.
const SIMD_PROBE = Uint8Array.of(0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 5, 3, 1, 0, 0,
  10, 20, 1, 18, 0, 65, 0, 65, 0, 65, 0, 252, 10, 0, 0, 65, 0, 253, 15, 253, 98, 11);
const useSimd = WebAssembly.validate(SIMD_PROBE) && globalThis.process?.env?.AZ_PORTABLE !== '1';

async function compileLibrary(url) {
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return WebAssembly.compile(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

const build = {
  module: await compileLibrary(new URL(useSimd ? './audiozoom-simd.wasm' : './audiozoom.wasm', import.meta.url)),
  simd: useSimd,
};

/** The compiled library; every stream and node instantiates its own copy. */
export const wasmModule = build.module;
/** Whether it is the build with the WebAssembly SIMD forms. */
export const simd = build.simd;

// The copy for whole signals and the policy's queries: a whole-signal call
// runs to its end before anything else, so one copy serves them all.
const shared = await Library.create(build);

export const rates = shared.rates;
export const latencyFrames = shared.latencyFrames;
export const zoomMaxLowest = shared.zoomMaxLowest;
export const zoomMaxHighest = shared.zoomMaxHighest;
export const zoomLawStart = shared.zoomLawStart;

function checkZoomMax(zoomMax) {
  if (typeof zoomMax !== 'number') throw new TypeError('zoomMax must be a number');
}

/** The policy's message refusing a rate or zoomMax, or null if both are fine. */
export function refusal(rate, zoomMax = 4) {
  if (typeof rate !== 'number') throw new TypeError('rate must be a number');
  checkZoomMax(zoomMax);
  return shared.refusal(rate, zoomMax);
}

/** True where a pass-through stream copies the audio undelayed (positions up to 1.0). */
export function passesThrough(zoom) {
  if (typeof zoom !== 'number') throw new TypeError('zoom must be a number');
  return shared.passesThrough(zoom);
}

/** The zoom law's gains that a stream applies at this position. */
export function zoomGains(zoom, zoomMax = 4) {
  if (typeof zoom !== 'number') throw new TypeError('zoom must be a number');
  checkZoomMax(zoomMax);
  return shared.gains(zoom, zoomMax);
}

// A position or keyframes in the audiozoom tool's --zoom syntax. String(x)
// is the shortest decimal that reads back as x, so the tool's parser sees
// the caller's numbers exactly.
function zoomText(zoom) {
  if (typeof zoom === 'number' || typeof zoom === 'string') return String(zoom);
  if (!Array.isArray(zoom) || zoom.length === 0)
    throw new TypeError('zoom must be a number or keyframes [[timeSeconds, zoom], ...]');
  return zoom
    .map((key) => {
      if (!Array.isArray(key) || key.length !== 2 || typeof key[0] !== 'number' || typeof key[1] !== 'number')
        throw new TypeError('zoom keyframes must be [timeSeconds, zoom] pairs of numbers');
      return `${key[0]}:${key[1]}`;
    })
    .join(',');
}

function checkSamples(samples) {
  if (!(samples instanceof Int16Array)) throw new TypeError('samples must be an Int16Array (interleaved stereo)');
  if (samples.length % 2 !== 0) throw new RangeError('samples must hold whole stereo frames (an even length)');
}

/** A whole signal zoomed exactly as the audiozoom tool zooms a file. */
export async function zoom(samples, rate, zoom, { zoomMax = 4 } = {}) {
  checkSamples(samples);
  const refused = refusal(rate, zoomMax);
  if (refused) throw new RangeError(refused);
  return shared.zoom(samples, rate, zoomText(zoom), zoomMax);
}

/** A stream on a copy of the library of its own. */
export class AudioZoom extends Stream {
  static async create({ rate, zoomMax = 4, mode = 'constant_latency' } = {}) {
    const refused = refusal(rate, zoomMax);
    if (refused) throw new RangeError(refused);
    return new AudioZoom(await Library.create(build), rate, zoomMax, mode);
  }
}

const workletUrl = new URL('./worklet.js', import.meta.url);
const workletsAdded = new WeakMap();

/** An AudioWorkletNode zooming a stereo stream, with the AudioParam `zoom`. */
export async function createZoomNode(context, { zoomMax = 4, zoom = 1, mode = 'constant_latency' } = {}) {
  const refused = refusal(context.sampleRate, zoomMax);
  if (refused) throw new RangeError(refused);
  if (mode !== 'constant_latency' && mode !== 'pass_through')
    throw new RangeError(`mode must be 'constant_latency' or 'pass_through', not '${mode}'`);
  if (!workletsAdded.has(context)) workletsAdded.set(context, context.audioWorklet.addModule(workletUrl));
  await workletsAdded.get(context);
  return new AudioWorkletNode(context, 'audiozoom', {
    numberOfInputs: 1,
    numberOfOutputs: 1,
    outputChannelCount: [2],
    channelCount: 2,
    channelCountMode: 'explicit',
    channelInterpretation: 'speakers',
    parameterData: { zoom },
    processorOptions: { build, zoomMax, mode },
  });
}
