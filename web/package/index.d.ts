// Type declarations of @tovelin/audiozoom (index.js).

export { parseWav, encodeWav } from './wav.js';
export type { WavFile } from './wav.js';

/** The compiled library (audiozoom-simd.wasm where the engine has WebAssembly SIMD, else
 *  audiozoom.wasm; the same output bit for bit); every stream and node instantiates its own copy. */
export const wasmModule: WebAssembly.Module;
/** Whether wasmModule is the build with the WebAssembly SIMD forms. */
export const simd: boolean;

/** The supported sampling rates in Hz, ascending: 16000, 22050, 24000, 32000, 44100, 48000. */
export const rates: readonly number[];
/** Delay of a processed stream, in frames (768). */
export const latencyFrames: number;
/** The accepted range of zoomMax (1.2 to 1000, as single-precision values). */
export const zoomMaxLowest: number;
export const zoomMaxHighest: number;
/** The zoom law's start (1.1): positions below it are processed as 1.1. */
export const zoomLawStart: number;

/** Keyframes: [timeSeconds, zoom] pairs, times strictly increasing; the position is linear
 *  between them, held before the first and after the last, and sampled at the start of every
 *  256-frame call (as the audiozoom tool's --zoom T:Z,...). */
export type Keyframes = ReadonlyArray<readonly [number, number]>;

/** The policy's message refusing `rate` (Hz) or `zoomMax`, or null when both are accepted. */
export function refusal(rate: number, zoomMax?: number): string | null;

/** True where a 'pass_through' stream copies the audio undelayed (every position up to 1.0);
 *  zoom() and the audiozoom tool copy a signal whose positions all pass through. */
export function passesThrough(zoom: number): boolean;

/** The zoom law's gains that a stream applies at position `zoom` (positions below 1.1 are
 *  processed as 1.1): centre 1.1 -> 4.0 and ambient 1.0 -> 0.0 between 1.1 and zoomMax. */
export function zoomGains(zoom: number, zoomMax?: number): { centre: number; ambient: number };

/**
 * Zooms a whole signal exactly as the audiozoom tool zooms a file with the same options:
 * latency compensated, the result as long as the input. `zoom` is a position (0..zoomMax; a
 * signal whose positions never exceed 1.0 is returned unchanged), keyframes, or the tool's
 * --zoom text. Rejects with a RangeError carrying the policy's message for an unsupported
 * rate, a zoomMax outside 1.2..1000, or a position or keyframe the tool refuses; with a
 * TypeError for arguments of the wrong type.
 * @param samples interleaved stereo 16-bit PCM, left first
 * @param rate sampling rate in Hz, one of `rates`
 */
export function zoom(
  samples: Int16Array,
  rate: number,
  zoom: number | Keyframes | string,
  options?: { zoomMax?: number },
): Promise<Int16Array>;

export type Mode = 'constant_latency' | 'pass_through';

/**
 * A stream, as the C++ wrapper tovelin::AudioZoom: in 'constant_latency' mode (the default)
 * always processed and delayed by latencyFrames, positions below 1.1 sent as 1.1; in
 * 'pass_through' mode positions up to 1.0 pass the audio through undelayed, and processing
 * resumes on a restarted stream. Each stream has a copy of the library of its own, so
 * streams are independent. The position starts at 1.0.
 */
export class AudioZoom {
  /** Rejects with a RangeError for an unsupported rate, zoomMax or mode. */
  static create(options: { rate: number; zoomMax?: number; mode?: Mode }): Promise<AudioZoom>;
  private constructor();
  readonly rate: number;
  readonly mode: Mode;
  /** The position from the next process call; setting one outside 0..zoomMax throws a RangeError. */
  zoom: number;
  /** Changes zoomMax (1.2..1000) like a change of position; a higher position is lowered to it. */
  zoomMax: number;
  /** Delay of the output behind the input, in frames: latencyFrames, or 0 while a
   *  pass-through stream is at a position up to 1.0. */
  readonly latency: number;
  /** Processes interleaved stereo frames; returns `output` (or a new array) of the input's
   *  length. Any length is accepted; the result does not depend on how a stream is cut. */
  process(input: Int16Array, output?: Int16Array): Int16Array;
  /** End of stream: the last `latency` frames still held (2 * latency values). */
  drain(): Int16Array;
  /** Restarts the stream (flush or seek): nothing from before comes out. */
  reset(): void;
  /** Frees the stream's memory; any later call throws. */
  close(): void;
}

/**
 * An AudioWorkletNode 'audiozoom' on `context`, whose sampleRate must be one of `rates`: one
 * stereo input and output, zoomed as an AudioZoom stream in `mode` (constant latency by
 * default: delayed by latencyFrames at every position); the k-rate AudioParam `zoom` (any
 * value, clamped to 0..zoomMax) sets the position per render quantum. Its port takes
 * { type: 'reset' } and { type: 'zoomMax', value }.
 */
export function createZoomNode(
  context: BaseAudioContext,
  options?: { zoomMax?: number; zoom?: number; mode?: Mode },
): Promise<AudioWorkletNode>;
