// The page in headless Chromium, driven over the DevTools protocol and
// served by a static server on 127.0.0.1: it loads, window.audiozoomRender
// (the AudioWorklet in an OfflineAudioContext) gives the native tool's bytes,
// the live path runs, and unsupported files are refused with their message.
// AZ_SCREENSHOT=PATH also saves a screenshot of the page playing a file.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createReadStream, existsSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { after, before, describe, test } from 'node:test';

import CDP from 'chrome-remote-interface';

import { encodeWav, parseWav } from '../package/wav.js';
import { firstDifference, siteDir, stereoSignal, tempDir, toolOutput } from './fixtures.mjs';

const chromium = process.env.AZ_CHROMIUM ?? '/usr/bin/chromium';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png' };

// Any static server will do; this one serves siteDir and nothing above it.
function serve(root) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(root, path);
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!file.startsWith(root) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Headless Chromium with a fresh profile; resolves with the process and its
// DevTools port. --no-sandbox only where it must (as root).
function launch(profile) {
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--remote-debugging-address=127.0.0.1', 'about:blank'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let err = '';
    const timer = setTimeout(() => reject(new Error(`chromium did not start: ${err}`)), 30000);
    child.stderr.on('data', (d) => {
      err += d;
      const m = /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//.exec(err);
      if (m) {
        clearTimeout(timer);
        resolve({ child, port: Number(m[1]) });
      }
    });
    child.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${err}`)));
  });
}

let server, browser, client, tmp, url;

async function evaluate(expression, { userGesture = false } = {}) {
  const r = await client.Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true, userGesture });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}

async function until(expression, what, seconds = 20) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await new Promise((r) => setTimeout(r, 50)))
    if (await evaluate(expression)) return;
  throw new Error(`timed out waiting for ${what}`);
}

async function chooseFile(path) {
  const { root } = await client.DOM.getDocument();
  const { nodeId } = await client.DOM.querySelector({ nodeId: root.nodeId, selector: '#file' });
  await client.DOM.setFileInputFiles({ nodeId, files: [path] });
}

// audiozoomRender in the page on a WAV file's bytes; the result's samples.
async function renderInPage(wav, zoom, zoomMax) {
  const b64 = Buffer.from(wav).toString('base64');
  const out = await evaluate(`(async () => {
    const bytes = Uint8Array.from(atob('${b64}'), (c) => c.charCodeAt(0));
    const out = new Uint8Array(await window.audiozoomRender(bytes.buffer, ${zoom}, ${zoomMax}));
    let s = '';
    for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  return parseWav(Buffer.from(out, 'base64')).samples;
}

before(async () => {
  tmp = tempDir('azweb-page-');
  server = await serve(siteDir);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch(join(tmp.dir, 'profile'));
  const target = await CDP.New({ port: browser.port, url: 'about:blank' });
  client = await CDP({ port: browser.port, target });
  await client.Page.enable();
  await client.Runtime.enable();
  await client.Emulation.setDeviceMetricsOverride({ width: 900, height: 700, deviceScaleFactor: 1, mobile: false });
  await client.Page.navigate({ url });
  await until("document.body?.dataset.ready === 'true'", 'the page to load');
});

after(async () => {
  if (browser && browser.child.exitCode === null) {
    const exited = new Promise((resolve) => browser.child.once('exit', resolve));
    // Closed through the protocol, so that its helper processes end too.
    await client?.Browser.close().catch(() => browser.child.kill());
    await exited;  // before its profile is removed
  }
  await client?.close().catch(() => {});
  server?.close();
  tmp?.cleanup();
});

describe('page', () => {
  test('loads with the law\'s gains at the slider\'s position', async () => {
    assert.equal(await evaluate("document.getElementById('zoom-value').textContent"), '2.00');
    assert.equal(await evaluate("document.getElementById('centre-gain').textContent"), '×2.00');
    assert.equal(await evaluate("document.getElementById('ambient-gain').textContent"), '×0.69');
    await evaluate("(() => { const z = document.getElementById('zoom'); z.value = '4'; z.dispatchEvent(new Event('input')); })()");
    assert.equal(await evaluate("document.getElementById('ambient-gain').textContent"), '×0.00');
    assert.equal(await evaluate('typeof window.audiozoomRender'), 'function');
    assert.equal(await evaluate("import('./audiozoom/index.js').then((m) => m.simd)"), true, 'the SIMD build runs');
  });

  // Positions above the law's start, below it (sent as 1.1), a pass-through
  // one, and a short file; every result the tool's output bit for bit.
  const renders = [
    { name: 'zoom 2.5 at 44100 Hz', rate: 44100, frames: 30011, zoom: 2.5, zoomMax: 4 },
    { name: 'zoom 1.05 at 48000 Hz', rate: 48000, frames: 9000, zoom: 1.05, zoomMax: 3 },
    { name: 'zoom 1 (pass-through) at 16000 Hz', rate: 16000, frames: 4000, zoom: 1, zoomMax: 4 },
    { name: 'zoom 8, a short file at 22050 Hz', rate: 22050, frames: 300, zoom: 8, zoomMax: 8 },
  ];
  for (const [i, c] of renders.entries()) {
    test(`audiozoomRender equals the native tool: ${c.name}`, async () => {
      const x = stereoSignal(c.frames, c.rate, 500 + i);
      const expected = toolOutput(tmp.dir, `page${i}`, x, c.rate, String(c.zoom), { zoomMax: c.zoomMax });
      const y = await renderInPage(encodeWav(x, c.rate), c.zoom, c.zoomMax);
      const at = firstDifference(y, expected);
      assert.equal(at, -1, `first difference at value ${at} (${y[at]} vs ${expected[at]})`);
    });
  }

  const refusals = [
    ['mono', encodeWav(new Int16Array(4800), 48000, 1), /has 1 channel; the zoom needs a stereo \(2-channel\) file/],
    ['8000 Hz', encodeWav(new Int16Array(1600), 8000), /Unsupported sampling rate 8000 Hz; the rates are 16000, 22050, 24000, 32000, 44100 and 48000 Hz/],
    ['not a WAV', new TextEncoder().encode('just text, not audio').buffer, /not a WAV file/],
  ];
  for (const [name, bytes, message] of refusals) {
    test(`refuses a ${name} file with its message`, async () => {
      const file = `refused-${name.replace(/\W/g, '')}.wav`;
      const path = join(tmp.dir, file);
      writeFileSync(path, Buffer.from(bytes));
      await chooseFile(path);
      // The message names the file: the previous test's refusal may still be shown.
      await until(`(() => { const m = document.getElementById('message');
        return !m.hidden && m.textContent.startsWith(${JSON.stringify(file + ':')}); })()`, 'the refusal');
      assert.match(await evaluate("document.getElementById('message').textContent"), message);
      assert.equal(await evaluate("document.getElementById('play').disabled"), true);
      await assert.rejects(evaluate(`window.audiozoomRender(Uint8Array.from(atob('${Buffer.from(bytes).toString('base64')}'), (c) => c.charCodeAt(0)).buffer, 2, 4)`), message);
    });
  }

  test('plays a file live through the AudioWorklet, the zoom and the switch following', async () => {
    const path = join(tmp.dir, 'voice-over-noise.wav');
    writeFileSync(path, Buffer.from(encodeWav(stereoSignal(48000 * 3, 48000, 77), 48000)));
    await chooseFile(path);
    await until("!document.getElementById('play').disabled", 'the file to load');
    assert.equal(await evaluate("document.getElementById('message').hidden"), true);
    await evaluate("document.getElementById('play').click()", { userGesture: true });
    await until("document.body.dataset.audioState === 'running'", 'the AudioContext to run');
    await until("document.getElementById('play').textContent === 'Stop'", 'the page to show it plays');
    await evaluate("(() => { const z = document.getElementById('zoom'); z.value = '3'; z.dispatchEvent(new Event('input')); })()");
    await evaluate("document.querySelector('input[value=original]').click()");
    await evaluate("document.querySelector('input[value=zoomed]').click()");
    assert.equal(await evaluate('document.body.dataset.audioState'), 'running');
    if (process.env.AZ_SCREENSHOT) {
      const { data } = await client.Page.captureScreenshot({ format: 'png' });
      writeFileSync(process.env.AZ_SCREENSHOT, Buffer.from(data, 'base64'));
    }
    await evaluate("document.getElementById('play').click()", { userGesture: true });
    await until("document.body.dataset.audioState === 'closed'", 'the playback to stop');
  });
});
