// A TypeScript user of the installed package: compiled with --strict by the
// package test, so the declarations must match the package's exports.
import { AudioZoom, createZoomNode, passesThrough, rates, refusal, zoom, zoomGains, type Keyframes } from '@tovelin/audiozoom';
import { encodeWav, parseWav, type WavFile } from '@tovelin/audiozoom/wav';

const keys: Keyframes = [[0, 1], [2, 3]];
const samples = new Int16Array(512);
const zoomed: Promise<Int16Array> = zoom(samples, rates[0], keys, { zoomMax: 3 });
const gains: { centre: number; ambient: number } = zoomGains(2);
const message: string | null = refusal(44100, 4);
const copied: boolean = passesThrough(1);

async function stream(): Promise<Int16Array> {
  const s: AudioZoom = await AudioZoom.create({ rate: 48000, zoomMax: 4, mode: 'pass_through' });
  s.zoom = 2;
  const out: Int16Array = s.process(samples);
  const tail: Int16Array = s.drain();
  s.reset();
  s.close();
  return tail.length > 0 ? tail : out;
}

async function node(context: BaseAudioContext): Promise<AudioParam | undefined> {
  const n: AudioWorkletNode = await createZoomNode(context, { zoomMax: 4, zoom: 2, mode: 'constant_latency' });
  return n.parameters.get('zoom');
}

const file: WavFile = parseWav(encodeWav(samples, 48000));
export { zoomed, gains, message, copied, stream, node, file };
