// Type declarations of @tovelin/audiozoom/wav (wav.js).

export interface WavFile {
  rate: number;
  channels: number;
  bitsPerSample: 16;
  frames: number;
  /** Interleaved samples, channels per frame. */
  samples: Int16Array;
}

/** Parses a 16-bit PCM WAV file (also WAVE_FORMAT_EXTENSIBLE); throws an Error naming what
 *  it is otherwise. A data chunk cut short gives the whole frames that are there. */
export function parseWav(bytes: ArrayBuffer | ArrayBufferView): WavFile;

/** A 16-bit PCM WAV file of interleaved samples. */
export function encodeWav(samples: Int16Array, rate: number, channels?: number): ArrayBuffer;
