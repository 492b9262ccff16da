// The npm package under node: zoom() and the stream bit for bit against the
// native audiozoom tool run on the same input in this run, the policy's
// errors, independent streams, the WAV reader, and the packed tarball
// installed offline into an empty folder, imported and type-checked there.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { firstDifference, packageDir, runTool, stereoSignal, tempDir, toolOutput } from './fixtures.mjs';

const az = await import(pathToFileURL(join(packageDir, 'index.js')).href);

let tmp;
before(() => {
  tmp = tempDir();
});
after(() => tmp.cleanup());

function assertSameSamples(actual, expected, what) {
  const at = firstDifference(actual, expected);
  assert.equal(at, -1, `${what}: first difference at value ${at} (${actual[at]} vs ${expected[at]}; lengths ${actual.length}, ${expected.length})`);
}

// Rates, lengths off the 256-frame grid (one shorter than the latency),
// constant positions, keyframes crossing 1.0 and the law's start, the
// pass-through case and the ends of the zoom_max range.
const cases = [
  { name: 'const-48k', rate: 48000, frames: 12001, zoom: 2.5 },
  { name: 'keys-44k', rate: 44100, frames: 20000, zoom: [[0, 1], [0.1, 3], [0.3, 1.5]], zoomMax: 3 },
  { name: 'below-law-22k', rate: 22050, frames: 9000, zoom: [[0, 0.5], [0.2, 4]] },
  { name: 'pass-16k', rate: 16000, frames: 5000, zoom: 1 },
  { name: 'full-32k', rate: 32000, frames: 7777, zoom: 1.2, zoomMax: 1.2 },
  { name: 'huge-24k', rate: 24000, frames: 6000, zoom: 700, zoomMax: 1000 },
  { name: 'short-48k', rate: 48000, frames: 500, zoom: 3 },
  { name: 'text-keys-48k', rate: 48000, frames: 10000, zoom: '0:4,0.1:1.25' },
];

const toolZoom = (zoom) => (Array.isArray(zoom) ? zoom.map(([t, z]) => `${t}:${z}`).join(',') : String(zoom));

describe('zoom() equals the native tool', () => {
  for (const [i, c] of cases.entries()) {
    test(c.name, async () => {
      const x = stereoSignal(c.frames, c.rate, 1000 + i);
      const expected = toolOutput(tmp.dir, c.name, x, c.rate, toolZoom(c.zoom), { zoomMax: c.zoomMax });
      const y = await az.zoom(x, c.rate, c.zoom, c.zoomMax === undefined ? undefined : { zoomMax: c.zoomMax });
      assert.equal(y.length, x.length);
      assertSameSamples(y, expected, c.name);
      if (c.name.startsWith('pass')) assertSameSamples(y, x, 'pass-through copies the input');
    });
  }
});

describe('AudioZoom stream', () => {
  test('any cut of the input equals the tool with its latency kept, and drain gives the held tail', async () => {
    const rate = 44100;
    const x = stereoSignal(15000, rate, 7);
    const kept = toolOutput(tmp.dir, 'kept', x, rate, '2', { keepLatency: true });
    const aligned = await az.zoom(x, rate, 2);
    const s = await az.AudioZoom.create({ rate });
    s.zoom = 2;
    assert.equal(s.latency, az.latencyFrames);
    const out = new Int16Array(x.length);
    // Calls of 1, 127, 2048, 3000 frames ... cyclically, in place for some.
    const sizes = [1, 127, 2048, 3000, 255, 256, 4097];
    for (let at = 0, k = 0; at < x.length; ++k) {
      const n = Math.min(2 * sizes[k % sizes.length], x.length - at);
      const part = x.slice(at, at + n);
      out.set(k % 2 ? s.process(part, part) : s.process(part), at);
      at += n;
    }
    assertSameSamples(out, kept, 'stream');
    const tail = s.drain();
    assert.equal(tail.length, 2 * az.latencyFrames);
    const whole = new Int16Array(out.length + tail.length);
    whole.set(out);
    whole.set(tail, out.length);
    assertSameSamples(whole.subarray(2 * az.latencyFrames), aligned, 'stream and drain');
    s.close();
    assert.throws(() => s.process(x), /closed/);
  });

  test('pass-through mode copies undelayed and resumes on a restarted stream', async () => {
    const rate = 48000;
    const x = stereoSignal(9000, rate, 11);
    const s = await az.AudioZoom.create({ rate, mode: 'pass_through' });
    s.zoom = 3;
    s.process(x.subarray(0, 6000));
    s.zoom = 1;
    assert.equal(s.latency, 0);
    assertSameSamples(s.process(x.subarray(6000, 12000)), x.subarray(6000, 12000), 'paused');
    s.zoom = 3;
    const resumed = s.process(x.subarray(12000));
    const fresh = await az.AudioZoom.create({ rate, mode: 'pass_through' });
    fresh.zoom = 3;
    assertSameSamples(resumed, fresh.process(x.subarray(12000)), 'resumed as a fresh stream');
    s.reset();
    assertSameSamples(s.process(x.subarray(0, 1024)), new Int16Array(1024), 'a reset stream starts with silence');
  });

  test('streams are independent: interleaved calls give what each gives alone', async () => {
    const rate = 32000;
    const a = stereoSignal(8192, rate, 21);
    const b = stereoSignal(8192, rate, 22);
    const alone = async (x) => {
      const s = await az.AudioZoom.create({ rate });
      s.zoom = 3.5;
      return s.process(x);
    };
    const [sa, sb] = [await az.AudioZoom.create({ rate }), await az.AudioZoom.create({ rate })];
    sa.zoom = 3.5;
    sb.zoom = 3.5;
    const oa = new Int16Array(a.length);
    const ob = new Int16Array(b.length);
    for (let at = 0; at < a.length; at += 512) {
      oa.set(sa.process(a.subarray(at, at + 512)), at);
      ob.set(sb.process(b.subarray(at, at + 512)), at);
    }
    assertSameSamples(oa, await alone(a), 'first stream');
    assertSameSamples(ob, await alone(b), 'second stream');
  });
});

describe('the policy', () => {
  const rateMessage = /^unsupported sampling rate (8000|44100\.5) Hz; the rates are 16000, 22050, 24000, 32000, 44100 and 48000 Hz$/;
  const zoomMaxMessage = /^zoom_max must lie between 1\.2 and 1000$/;
  const x = new Int16Array(512);
  const refused = [
    ['rate 8000', () => az.zoom(x, 8000, 2), RangeError, rateMessage],
    ['fractional rate', () => az.AudioZoom.create({ rate: 44100.5 }), RangeError, rateMessage],
    ['zoomMax 1.1', () => az.zoom(x, 48000, 1.05, { zoomMax: 1.1 }), RangeError, zoomMaxMessage],
    ['zoomMax 1001', () => az.AudioZoom.create({ rate: 48000, zoomMax: 1001 }), RangeError, zoomMaxMessage],
    ['zoomMax NaN', () => az.zoom(x, 48000, 2, { zoomMax: NaN }), RangeError, zoomMaxMessage],
    ['zoom above zoomMax', () => az.zoom(x, 48000, 5), RangeError, /^invalid zoom '5': above zoomMax 4$/],
    ['negative zoom', () => az.zoom(x, 48000, -1), RangeError, /must not be negative/],
    ['keyframe times', () => az.zoom(x, 48000, [[1, 2], [1, 3]]), RangeError, /times must be strictly increasing/],
    ['mode', () => az.AudioZoom.create({ rate: 48000, mode: 'bypass' }), RangeError, /mode must be/],
    ['samples type', () => az.zoom(new Float32Array(4), 48000, 2), TypeError, /Int16Array/],
    ['odd length', () => az.zoom(new Int16Array(3), 48000, 2), RangeError, /whole stereo frames/],
    ['keyframe shape', () => az.zoom(x, 48000, [[0, 2, 3]]), TypeError, /pairs/],
  ];
  for (const [name, call, type, message] of refused) {
    test(`refuses ${name}`, async () => {
      await assert.rejects(async () => call(), (e) => e instanceof type && message.test(e.message));
    });
  }

  test('stream setters keep the policy and the stream as it was', async () => {
    const s = await az.AudioZoom.create({ rate: 48000, zoomMax: 4 });
    s.zoom = 2;
    assert.throws(() => { s.zoom = 4.5; }, (e) => e instanceof RangeError && /^zoom 4\.5\d* outside 0\.\.4\.0+$/.test(e.message));
    assert.throws(() => { s.zoomMax = 0.9; }, (e) => e instanceof RangeError && zoomMaxMessage.test(e.message));
    assert.equal(s.zoom, 2);
    s.zoomMax = 1.5;
    assert.equal(s.zoom, 1.5, 'a position above the new zoomMax is lowered to it');
  });

  test('the build: SIMD where the engine has it, portable with AZ_PORTABLE=1', () => {
    assert.equal(az.simd, process.env.AZ_PORTABLE !== '1');
  });

  test('gains and refusals come from the library', () => {
    assert.deepEqual(az.rates, [16000, 22050, 24000, 32000, 44100, 48000]);
    assert.equal(az.refusal(48000, 4), null);
    assert.match(az.refusal(96000), /^unsupported sampling rate 96000 Hz/);
    // At the law's start and at zoomMax, and below the start (sent as 1.1).
    const f = Math.fround;
    assert.deepEqual(az.zoomGains(4, 4), { centre: 4, ambient: 0 });
    assert.deepEqual(az.zoomGains(0.3, 4), az.zoomGains(f(1.1), 4));
    assert.ok(Math.abs(az.zoomGains(f(1.1), 4).centre - 1.1) < 1e-6);
    assert.ok(Math.abs(az.zoomGains(2.55, 4).ambient - 0.5) < 1e-6);
  });

  // The tool's number syntax, which the wasm build reads without the C++
  // library's from_chars: the same numbers accepted and refused.
  test('zoom numbers are read as the native tool reads them', async () => {
    const x = stereoSignal(600, 48000, 3);
    for (const text of ['2', '2.', '.5e1', '2.5E0', '1e-1', '-0', '+2', ' 2', '2 ', '0x2', 'inf', '1e400', '2e', '1..2', '3.9999999999999999999']) {
      const tool = runTool(tmp.dir, 'syntax', x, 48000, text);
      const ours = await az.zoom(x, 48000, text).then((y) => y, (e) => e);
      if (tool.status === 0) assertSameSamples(ours, tool.samples, `'${text}'`);
      else assert.ok(ours instanceof RangeError, `'${text}' is refused by the tool (${tool.stderr.trim()}) but not here`);
    }
  });
});

describe('WAV files', () => {
  test('round trip, extensible format, a data chunk cut short, refusals', () => {
    const x = stereoSignal(100, 48000, 5);
    const wav = new Uint8Array(az.encodeWav(x, 48000));
    assert.deepEqual(az.parseWav(wav.buffer).samples, x);
    const cut = az.parseWav(wav.slice(0, 44 + 4 * 60 + 3));
    assert.equal(cut.frames, 60);
    // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format, and a chunk before fmt.
    const ext = new Uint8Array(12 + 8 + 2 + 8 + 40 + 8 + 4);
    const v = new DataView(ext.buffer);
    const put = (at, s) => [...s].forEach((c, i) => v.setUint8(at + i, c.charCodeAt(0)));
    put(0, 'RIFF'); put(8, 'WAVE');
    put(12, 'LIST'); v.setUint32(16, 1, true);               // odd size: one pad byte
    put(22, 'fmt '); v.setUint32(26, 40, true);
    v.setUint16(30, 0xfffe, true); v.setUint16(32, 1, true); v.setUint32(34, 16000, true);
    v.setUint16(44, 16, true); v.setUint16(54, 1, true);      // sub-format GUID starts with 1 (PCM)
    put(70, 'data'); v.setUint32(74, 4, true); v.setInt16(78, -2, true); v.setInt16(80, 7, true);
    assert.deepEqual(az.parseWav(ext), { rate: 16000, channels: 1, bitsPerSample: 16, frames: 2, samples: Int16Array.of(-2, 7) });
    const float = new Uint8Array(wav);
    new DataView(float.buffer).setUint16(20, 3, true);
    assert.throws(() => az.parseWav(float), /only 16-bit PCM WAV files are read \(this one is format 3\)/);
    assert.throws(() => az.parseWav(new Uint8Array(20)), /not a WAV file/);
  });
});

describe('npm pack', () => {
  test('the tarball installs offline into an empty folder, imports, zooms and type-checks', async () => {
    const t = tempDir('azweb-pack-');
    try {
      const npm = (args, cwd) => execFileSync('npm', args, { cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
      const packed = JSON.parse(npm(['pack', '--json', '--pack-destination', t.dir, packageDir], t.dir));
      const files = packed[0].files.map((f) => f.path).sort();
      for (const f of ['audiozoom.mjs', 'audiozoom.wasm', 'audiozoom-simd.mjs', 'audiozoom-simd.wasm', 'core.js', 'index.d.ts', 'index.js', 'package.json', 'README.md', 'wav.js', 'worklet.js'])
        assert.ok(files.includes(f), `${f} is packed (${files.join(' ')})`);
      const project = join(t.dir, 'app');
      execFileSync('mkdir', [project]);
      writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'app', private: true, type: 'module' }));
      npm(['install', '--offline', '--no-audit', '--no-fund', join(t.dir, packed[0].filename)], project);
      const x = stereoSignal(3000, 24000, 9);
      writeFileSync(join(project, 'in.json'), JSON.stringify(Array.from(x)));
      writeFileSync(join(project, 'main.mjs'), `
        import { readFileSync } from 'node:fs';
        import { zoom, rates } from '@tovelin/audiozoom';
        import { parseWav } from '@tovelin/audiozoom/wav';
        const x = Int16Array.from(JSON.parse(readFileSync('in.json', 'utf8')));
        const y = await zoom(x, 24000, [[0, 1.5], [0.05, 3]]);
        process.stdout.write(JSON.stringify({ rates, parse: typeof parseWav, y: Array.from(y) }));
      `);
      const result = JSON.parse(execFileSync('node', ['main.mjs'], { cwd: project, encoding: 'utf8' }));
      assert.deepEqual(result.rates, az.rates);
      assert.equal(result.parse, 'function');
      assertSameSamples(Int16Array.from(result.y), await az.zoom(x, 24000, [[0, 1.5], [0.05, 3]]), 'installed package');
      // The declarations, as a TypeScript user of the installed package sees them.
      writeFileSync(join(project, 'use.ts'), readFileSync(new URL('./types_use.ts', import.meta.url)));
      const tsc = new URL('../node_modules/typescript/bin/tsc', import.meta.url).pathname;
      const checked = spawnSync('node', [tsc, '--noEmit', '--strict', '--target', 'es2022', '--module', 'nodenext',
        '--moduleResolution', 'nodenext', '--lib', 'es2022,dom,dom.iterable', 'use.ts'], { cwd: project, encoding: 'utf8' });
      assert.equal(checked.status, 0, `tsc: ${checked.stdout}${checked.stderr}`);
    } finally {
      t.cleanup();
    }
  });
});
