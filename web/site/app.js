// app.js - the page: a WAV file read in JavaScript (exactly: decodeAudioData
// would resample and round), played through the audio-zoom AudioWorklet with
// a live zoom slider, the original (delayed as much as the zoomed stream) a
// switch away, and the whole file rendered offline through the same worklet
// for download. window.audiozoomRender is that render, for tests.
import { createZoomNode, encodeWav, latencyFrames, parseWav, passesThrough, refusal, zoomGains } from './audiozoom/index.js';

const $ = (id) => document.getElementById(id);
const ui = {
  drop: $('drop'), file: $('file'), info: $('file-info'), message: $('message'),
  zoom: $('zoom'), zoomValue: $('zoom-value'), zoomMax: $('zoom-max'),
  centre: $('centre-gain'), centreDb: $('centre-db'), ambient: $('ambient-gain'), ambientDb: $('ambient-db'),
  play: $('play'), render: $('render'), download: $('download'), status: $('status'),
};

let wav = null;   // the loaded file: { name, rate, frames, samples }
let live = null;  // while playing: { context, source, node, original, zoomed }

// The stereo file's samples, or an Error saying why the file is refused.
function readStereo(bytes) {
  const w = parseWav(bytes);
  if (w.channels !== 2)
    throw new Error(`This file has ${w.channels} ${w.channels === 1 ? 'channel' : 'channels'}; the zoom needs a stereo (2-channel) file.`);
  const refused = refusal(w.rate);
  if (refused) throw new Error(`${refused[0].toUpperCase()}${refused.slice(1)}.`);
  return w;
}

function showMessage(text) {
  ui.message.textContent = text ?? '';
  ui.message.hidden = !text;
}

function zoomMax() {
  const m = Number(ui.zoomMax.value);
  return refusal(48000, m) === null ? m : 4;
}

const db = (g) => (g > 0 ? `${g >= 1 ? '+' : '−'}${Math.abs(20 * Math.log10(g)).toFixed(1)} dB` : '−∞ dB');

// The slider's position, its two gains, and the live node's parameter.
function updateZoom() {
  const m = zoomMax();
  ui.zoom.max = String(m);
  const z = Math.min(Number(ui.zoom.value), m);
  const g = zoomGains(z, m);
  ui.zoomValue.textContent = z.toFixed(2);
  ui.centre.textContent = `×${g.centre.toFixed(2)}`;
  ui.centreDb.textContent = db(g.centre);
  ui.ambient.textContent = `×${g.ambient.toFixed(2)}`;
  ui.ambientDb.textContent = db(g.ambient);
  if (live) live.node.parameters.get('zoom').setValueAtTime(z, live.context.currentTime);
}

function listenTo() {
  return document.querySelector('input[name=listen]:checked').value;
}

function updateSwitch() {
  if (!live) return;
  const t = live.context.currentTime;
  const zoomed = listenTo() === 'zoomed';
  // A short ramp: a hard switch between two different signals clicks.
  live.zoomed.gain.setTargetAtTime(zoomed ? 1 : 0, t, 0.01);
  live.original.gain.setTargetAtTime(zoomed ? 0 : 1, t, 0.01);
}

function audioBuffer(context, w) {
  const b = context.createBuffer(2, Math.max(w.frames, 1), w.rate);
  const l = b.getChannelData(0);
  const r = b.getChannelData(1);
  for (let i = 0; i < w.frames; ++i) {
    l[i] = w.samples[2 * i] / 32768;
    r[i] = w.samples[2 * i + 1] / 32768;
  }
  return b;
}

async function stop() {
  if (!live) return;
  const { context } = live;
  live = null;
  document.body.dataset.audioState = 'closed';
  ui.play.textContent = 'Play';
  await context.close();
}

async function play() {
  if (live) return stop();
  // The context runs at the file's rate, so the graph resamples nothing.
  const context = new AudioContext({ sampleRate: wav.rate });
  context.onstatechange = () => { document.body.dataset.audioState = context.state; };
  const m = zoomMax();
  const node = await createZoomNode(context, { zoomMax: m, zoom: Math.min(Number(ui.zoom.value), m) });
  const source = new AudioBufferSourceNode(context, { buffer: audioBuffer(context, wav), loop: true });
  const delay = new DelayNode(context, { maxDelayTime: 1, delayTime: latencyFrames / wav.rate });
  const zoomed = new GainNode(context, { gain: 0 });
  const original = new GainNode(context, { gain: 0 });
  source.connect(node).connect(zoomed).connect(context.destination);
  source.connect(delay).connect(original).connect(context.destination);
  live = { context, source, node, zoomed, original };
  updateSwitch();
  source.start();
  await context.resume();
  document.body.dataset.audioState = context.state;
  ui.play.textContent = 'Stop';
}

/**
 * The file rendered through the AudioWorklet in an OfflineAudioContext, at a
 * constant position, as a 16-bit WAV of the input's length and timing: the
 * stream's latency is dropped from the start and played out at the end, and
 * a position that passes through is copied, as the audiozoom tool does.
 */
async function render(bytes, zoom, zoomMaxValue) {
  const w = readStereo(bytes);
  const mode = passesThrough(zoom) ? 'pass_through' : 'constant_latency';
  const latency = mode === 'pass_through' ? 0 : latencyFrames;
  const context = new OfflineAudioContext({ numberOfChannels: 2, length: w.frames + latency, sampleRate: w.rate });
  const node = await createZoomNode(context, { zoomMax: zoomMaxValue, zoom, mode });
  const source = new AudioBufferSourceNode(context, { buffer: audioBuffer(context, w) });
  source.connect(node).connect(context.destination);
  source.start(0);
  const out = await context.startRendering();
  const l = out.getChannelData(0);
  const r = out.getChannelData(1);
  const y = new Int16Array(2 * w.frames);
  // The worklet's samples are 16-bit values / 32768: exact both ways.
  for (let i = 0; i < w.frames; ++i) {
    y[2 * i] = Math.round(l[i + latency] * 32768);
    y[2 * i + 1] = Math.round(r[i + latency] * 32768);
  }
  return encodeWav(y, w.rate);
}
window.audiozoomRender = render;

async function renderForDownload() {
  ui.render.disabled = true;
  ui.status.textContent = 'Rendering…';
  const started = performance.now();
  try {
    const m = zoomMax();
    const z = Math.min(Number(ui.zoom.value), m);
    const out = await render(wav.bytes, z, m);
    const url = URL.createObjectURL(new Blob([out], { type: 'audio/wav' }));
    if (ui.download.href) URL.revokeObjectURL(ui.download.href);
    ui.download.href = url;
    ui.download.download = `${wav.name.replace(/\.wav$/i, '')}-zoom-${z.toFixed(2)}.wav`;
    ui.download.textContent = `Download ${ui.download.download}`;
    ui.download.hidden = false;
    ui.status.textContent = `Rendered ${(wav.frames / wav.rate).toFixed(1)} s in ${((performance.now() - started) / 1000).toFixed(1)} s.`;
  } catch (e) {
    showMessage(e.message);
    ui.status.textContent = '';
  } finally {
    ui.render.disabled = false;
  }
}

async function load(file) {
  await stop();
  ui.download.hidden = true;
  ui.play.disabled = ui.render.disabled = true;
  wav = null;
  ui.info.textContent = '';
  try {
    const bytes = await file.arrayBuffer();
    const w = readStereo(bytes);
    wav = { ...w, bytes, name: file.name };
    showMessage(null);
    ui.info.textContent = `${file.name}: ${w.rate} Hz stereo, ${(w.frames / w.rate).toFixed(2)} s`;
    ui.play.disabled = ui.render.disabled = false;
    ui.status.textContent = '';
  } catch (e) {
    showMessage(`${file.name}: ${e.message}`);
  }
}

ui.file.addEventListener('change', () => ui.file.files[0] && load(ui.file.files[0]));
ui.drop.addEventListener('dragover', (e) => { e.preventDefault(); ui.drop.classList.add('over'); });
ui.drop.addEventListener('dragleave', () => ui.drop.classList.remove('over'));
ui.drop.addEventListener('drop', (e) => {
  e.preventDefault();
  ui.drop.classList.remove('over');
  if (e.dataTransfer.files[0]) load(e.dataTransfer.files[0]);
});
ui.zoom.addEventListener('input', updateZoom);
ui.zoomMax.addEventListener('change', async () => {
  updateZoom();
  if (live) live.node.port.postMessage({ type: 'zoomMax', value: zoomMax() });
});
for (const r of document.querySelectorAll('input[name=listen]')) r.addEventListener('change', updateSwitch);
ui.play.addEventListener('click', () => play().catch((e) => showMessage(e.message)));
ui.render.addEventListener('click', renderForDownload);
updateZoom();
document.body.dataset.ready = 'true';
