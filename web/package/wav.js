// wav.js - 16-bit PCM WAV files to and from interleaved Int16Array samples,
// read exactly (the browser's decodeAudioData resamples to the context's
// rate and converts through floats, so it cannot give the file's samples).

const FORMAT_PCM = 1;
const FORMAT_EXTENSIBLE = 0xfffe;

/** Parses a WAV file: { rate, channels, bitsPerSample, frames, samples }. */
export function parseWav(bytes) {
  const buffer = bytes instanceof ArrayBuffer ? bytes : bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  const view = new DataView(buffer);
  const tag = (at) => String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
  if (view.byteLength < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') throw new Error('not a WAV file (no RIFF/WAVE header)');
  let fmt = null;
  for (let at = 12; at + 8 <= view.byteLength; ) {
    const id = tag(at);
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    if (id === 'fmt ') {
      if (size < 16 || body + 16 > view.byteLength) throw new Error('WAV fmt chunk too short');
      let format = view.getUint16(body, true);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format GUID starts with the format tag.
      if (format === FORMAT_EXTENSIBLE && size >= 40) format = view.getUint16(body + 24, true);
      fmt = {
        format,
        channels: view.getUint16(body + 2, true),
        rate: view.getUint32(body + 4, true),
        bitsPerSample: view.getUint16(body + 14, true),
      };
    } else if (id === 'data') {
      if (!fmt) throw new Error('WAV data chunk before its fmt chunk');
      if (fmt.format !== FORMAT_PCM || fmt.bitsPerSample !== 16)
        throw new Error(`only 16-bit PCM WAV files are read (this one is ${fmt.format === FORMAT_PCM ? `${fmt.bitsPerSample}-bit PCM` : `format ${fmt.format}`})`);
      if (fmt.channels < 1) throw new Error('WAV file with no channels');
      // A recording cut short keeps the frames that are there.
      const available = Math.min(size, view.byteLength - body);
      const frames = Math.floor(available / (2 * fmt.channels));
      const samples = new Int16Array(frames * fmt.channels);
      for (let i = 0; i < samples.length; ++i) samples[i] = view.getInt16(body + 2 * i, true);
      return { rate: fmt.rate, channels: fmt.channels, bitsPerSample: 16, frames, samples };
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  throw new Error(fmt ? 'WAV file without a data chunk' : 'WAV file without a fmt chunk');
}

/** A 16-bit PCM WAV file (ArrayBuffer) of interleaved samples. */
export function encodeWav(samples, rate, channels = 2) {
  const dataBytes = samples.length * 2;
  const buffer = new ArrayBuffer(44 + dataBytes);
  const view = new DataView(buffer);
  const put = (at, text) => { for (let i = 0; i < 4; ++i) view.setUint8(at + i, text.charCodeAt(i)); };
  put(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  put(8, 'WAVE');
  put(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, FORMAT_PCM, true);
  view.setUint16(22, channels, true);
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * channels * 2, true);
  view.setUint16(32, channels * 2, true);
  view.setUint16(34, 16, true);
  put(36, 'data');
  view.setUint32(40, dataBytes, true);
  for (let i = 0; i < samples.length; ++i) view.setInt16(44 + 2 * i, samples[i], true);
  return buffer;
}
