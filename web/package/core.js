// core.js - one copy of the library (a WebAssembly instance) and the streams
// on it, for index.js and the AudioWorklet. Nothing here fetches or reads a
// file: the caller hands over the compiled build, { module, simd }: the
// module of audiozoom.wasm (portable kernels) or of audiozoom-simd.wasm
// (WebAssembly SIMD forms), and which one it is.
//
// The policy (rates, zoom_max range, constant latency, clean resume and the
// messages) is the C++ wrapper's, compiled into the module; this file only
// moves samples and turns the module's errors into exceptions.
import portableFactory from './audiozoom.mjs';
import simdFactory from './audiozoom-simd.mjs';

// The build's loader with the instance made from its module: synchronously
// where sync is true (allowed off the browser's main thread), otherwise by
// WebAssembly.instantiate.
function emscriptenModule({ module, simd }, sync) {
  const factory = simd ? simdFactory : portableFactory;
  const m = {
    // Given, so that the loader does not resolve the file's URL with URL,
    // which an AudioWorkletGlobalScope lacks; the file is never fetched.
    locateFile: (path) => path,
    instantiateWasm(imports, receive) {
      if (sync) {
        const instance = new WebAssembly.Instance(module, imports);
        receive(instance, module);
        return instance.exports;
      }
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  };
  const ready = factory(m);
  return { m, ready };
}

/** One copy of the library, with its own process-wide state. */
export class Library {
  /** A copy of a compiled build { module, simd }. */
  static async create(build) {
    const { ready } = emscriptenModule(build, false);
    return new Library(await ready, build.simd);
  }

  /** The same, synchronously (AudioWorklet, workers, node). */
  static createSync(build) {
    const { m } = emscriptenModule(build, true);
    return new Library(m, build.simd);
  }

  constructor(m, simd) {
    this.m = m;
    this.simd = simd;
    this.latencyFrames = m._azw_latency_frames();
    this.zoomMaxLowest = m._azw_zoom_max_lowest();
    this.zoomMaxHighest = m._azw_zoom_max_highest();
    this.zoomLawStart = m._azw_zoom_law_start();
    const rates = [];
    for (let i = 0, r; (r = m._azw_rate(i)) !== 0; ++i) rates.push(r);
    this.rates = Object.freeze(rates);
  }

  // The exception for the module's last error.
  error() {
    const text = this.m.UTF8ToString(this.m._azw_error_message());
    const kind = this.m._azw_error_kind();
    return kind === 1 ? new RangeError(text) : new Error(text);
  }

  // The message refusing rate (Hz) or zoomMax, or null when both are accepted.
  refusal(rate, zoomMax) {
    return this.m._azw_check(rate, zoomMax) === 0 ? null : this.error().message;
  }

  passesThrough(zoom) {
    return this.m._azw_passes_through(zoom) === 1;
  }

  gains(zoom, zoomMax) {
    const p = this.m._malloc(8);
    try {
      this.m._azw_gains(zoom, zoomMax, p);
      const g = new Float32Array(this.m.HEAPU8.buffer, p, 2);
      return { centre: g[0], ambient: g[1] };
    } finally {
      this.m._free(p);
    }
  }

  // Whole signal through the tool's runner; zoomText in the tool's syntax.
  zoom(samples, rate, zoomText, zoomMax) {
    const m = this.m;
    const bytes = samples.length * 2;
    const textBytes = m.lengthBytesUTF8(zoomText) + 1;
    const pin = m._malloc(Math.max(bytes, 2));
    const pout = m._malloc(Math.max(bytes, 2));
    const ptext = m._malloc(textBytes);
    try {
      if (!pin || !pout || !ptext) throw new Error('out of memory');
      m.stringToUTF8(zoomText, ptext, textBytes);
      new Int16Array(m.HEAPU8.buffer, pin, samples.length).set(samples);
      if (m._azw_zoom(pin, samples.length / 2, rate, ptext, zoomMax, pout) !== 0) throw this.error();
      // The heap may have grown during the call: a fresh view.
      return new Int16Array(m.HEAPU8.buffer, pout, samples.length).slice();
    } finally {
      m._free(pin);
      m._free(pout);
      m._free(ptext);
    }
  }
}

const MODES = ['constant_latency', 'pass_through'];

/** A stream on one copy of the library (see index.d.ts for the contract). */
export class Stream {
  constructor(library, rate, zoomMax = 4, mode = 'constant_latency') {
    const m = library.m;
    const code = MODES.indexOf(mode);
    if (code < 0) throw new RangeError(`mode must be 'constant_latency' or 'pass_through', not '${mode}'`);
    this.library = library;
    this.m = m;
    this.rate = rate;
    this.mode = mode;
    this.handle = m._azw_stream_new(rate, zoomMax, code);
    if (!this.handle) throw library.error();
    // Scratch of the interleaved path (grown on demand) and the planar path
    // (fixed: the worklet's render quantum).
    this.capacity = 0;
    this.io = 0;
  }

  check() {
    if (!this.handle) throw new Error('the stream is closed');
  }

  get zoom() {
    this.check();
    return this.m._azw_stream_zoom(this.handle);
  }

  set zoom(value) {
    this.check();
    if (typeof value !== 'number') throw new TypeError('zoom must be a number');
    if (this.m._azw_stream_set_zoom(this.handle, value) !== 0) throw this.library.error();
  }

  get zoomMax() {
    this.check();
    return this.m._azw_stream_zoom_max(this.handle);
  }

  set zoomMax(value) {
    this.check();
    if (typeof value !== 'number') throw new TypeError('zoomMax must be a number');
    if (this.m._azw_stream_set_zoom_max(this.handle, value) !== 0) throw this.library.error();
  }

  get latency() {
    this.check();
    return this.m._azw_stream_latency(this.handle);
  }

  // A heap buffer for at least `values` 16-bit values.
  scratch(values) {
    if (values > this.capacity) {
      this.m._free(this.io);
      this.io = this.m._malloc(values * 2);
      if (!this.io) {
        this.capacity = 0;
        throw new Error('out of memory');
      }
      this.capacity = values;
    }
    return this.io;
  }

  process(input, output) {
    this.check();
    if (!(input instanceof Int16Array)) throw new TypeError('input must be an Int16Array');
    if (input.length % 2 !== 0) throw new RangeError('input must hold whole stereo frames (an even length)');
    const out = output ?? new Int16Array(input.length);
    if (!(out instanceof Int16Array) || out.length !== input.length)
      throw new RangeError('output must be an Int16Array of the input\'s length');
    if (input.length === 0) return out;
    const p = this.scratch(input.length);
    new Int16Array(this.m.HEAPU8.buffer, p, input.length).set(input);
    this.m._azw_stream_process(this.handle, p, p, input.length / 2);
    out.set(new Int16Array(this.m.HEAPU8.buffer, p, input.length));
    return out;
  }

  drain() {
    this.check();
    const values = 2 * this.latency;
    const p = this.scratch(Math.max(values, 2));
    const frames = this.m._azw_stream_drain(this.handle, p);
    return new Int16Array(this.m.HEAPU8.buffer, p, 2 * frames).slice();
  }

  reset() {
    this.check();
    this.m._azw_stream_reset(this.handle);
  }

  close() {
    if (!this.handle) return;
    this.m._azw_stream_delete(this.handle);
    this.m._free(this.io);
    this.m._free(this.planar);
    this.handle = 0;
    this.io = 0;
    this.planar = 0;
    this.capacity = 0;
  }

  // Planar single-precision frames (the AudioWorklet's), in place; the
  // position is any host value, clamped by the policy. Allocates only on the
  // first call or when `frames` grows.
  processPlanar(left, right, outLeft, outRight, zoom) {
    const m = this.m;
    const frames = outLeft.length;
    if (frames > (this.planarFrames ?? 0)) {
      m._free(this.planar);
      this.planar = m._malloc(frames * 8);
      this.planarFrames = frames;
    }
    const pl = this.planar;
    const pr = pl + frames * 4;
    // One view of the heap, renewed only when the heap has grown.
    if (this.heapF32?.buffer !== m.HEAPU8.buffer) this.heapF32 = new Float32Array(m.HEAPU8.buffer);
    const heap = this.heapF32;
    const l = pl >> 2;
    const r = pr >> 2;
    if (left) heap.set(left.subarray(0, frames), l);
    else heap.fill(0, l, l + frames);
    if (right) heap.set(right.subarray(0, frames), r);
    else heap.fill(0, r, r + frames);
    m._azw_stream_set_zoom_clamped(this.handle, zoom);
    m._azw_stream_process_planar(this.handle, pl, pr, pl, pr, frames);
    outLeft.set(heap.subarray(l, l + frames));
    outRight.set(heap.subarray(r, r + frames));
  }
}
