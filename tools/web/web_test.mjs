// Plays the browser build in Debian's Chromium, headless, with emulated
// touch, and checks what a phone player would see:
//   node tools/web/web_test.mjs --page build/web --native build/default/squidge --out build/web-test
// The page is served on 127.0.0.1 only. Chromium is driven through its
// DevTools protocol over a pipe (no network port, no packages to install).
// Exit status 0 when every check passed; screenshots land in --out.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const options = { page: 'build/web', native: 'build/default/squidge', out: 'build/web-test',
                  chromium: process.env.CHROMIUM || '/usr/bin/chromium', assets: 'assets' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
fs.rmSync(options.out, { recursive: true, force: true });
fs.mkdirSync(options.out, { recursive: true });

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// ---- a static server for the page ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(options.page, name === '/' ? 'index.html' : path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (error, data) => {
    if (error) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(data);
  });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium over the DevTools pipe (fd 3 in, fd 4 out, NUL-separated JSON) ----
const profile = path.resolve(options.out, 'profile');
const browser = spawn(options.chromium, [
  '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run', '--mute-audio',
  '--autoplay-policy=user-gesture-required', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
browser.stderr.on('data', () => {});
let nextId = 1, buffered = '';
const pending = new Map(), listeners = [];
browser.stdio[4].on('data', chunk => {
  buffered += chunk.toString();
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
    } else if (message.method) {
      for (const listener of listeners) listener(message);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const console_ = [];
listeners.push(message => {
  if (message.sessionId !== sessionId) return;
  if (message.method === 'Runtime.consoleAPICalled')
    console_.push(message.params.args.map(a => a.value ?? a.description ?? '').join(' '));
  if (message.method === 'Runtime.exceptionThrown')
    console_.push('exception: ' + (message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text));
});
const requests = [];
listeners.push(message => {
  if (message.sessionId === sessionId && message.method === 'Network.requestWillBeSent')
    requests.push(message.params.request.url);
});
await page('Runtime.enable');
await page('Page.enable');
await page('Network.enable');

async function evaluate(expression) {
  const result = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (result.exceptionDetails) return undefined;
  return result.result.value;
}
const dump = () => evaluate('window.squidgeDump ? window.squidgeDump() : null');
async function waitFor(predicate, timeoutMs, stepMs = 50) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    const value = await predicate();
    if (value) return value;
    await sleep(stepMs);
  }
  return null;
}
async function screen(width, height, deviceScaleFactor = 1) {
  await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: true });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
async function open(query, width, height, deviceScaleFactor = 1) {
  await screen(width, height, deviceScaleFactor);
  const started = Date.now();
  await page('Page.navigate', { url: `${origin}/index.html${query}` });
  const first = await waitFor(async () => { const d = await dump(); return d && d.frame >= 1 ? d : null; }, 30000);
  return { state: first, ms: Date.now() - started };
}
async function shoot(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(options.out, name), Buffer.from(data, 'base64'));
}
const touch = (type, points) => page('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })) });
async function drag(from, to, steps, stepMs) {
  await touch('touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    await touch('touchMove', [[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
    await sleep(stepMs);
  }
}
// Samples the player until `test` holds for one of its states.
async function watchPlayer(test, timeoutMs) {
  return waitFor(async () => { const d = await dump(); return d && d.player && test(d.player) ? d.player : null; }, timeoutMs, 30);
}

try {
  // ---- the page fits a phone's download ----
  const sizes = ['index.html', 'squidge.js', 'squidge.wasm', 'squidge.data']
    .map(f => [f, fs.statSync(path.join(options.page, f)).size]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  check(total <= 12 * 1024 * 1024, 'the page with its assets and fonts is at most 12 MB before compression',
        sizes.map(([f, size]) => `${f} ${(size / 1048576).toFixed(2)} MB`).join(', '));

  // ---- it starts, and the blob answers touch ----
  const started = await open('?args=--level%20Sandbox', 844, 390);
  check(!!started.state, 'the page starts and draws its first frame', started.state ? `${started.ms} ms` : 'never');
  if (!started.state) throw new Error('the game did not start');
  await sleep(800);  // let the blob settle on the floor
  let state = await dump();
  const controls = state.controls;
  check(!!controls && controls.visible, 'the touch controls are on screen', JSON.stringify(controls));
  await shoot('landscape-844x390.png');

  const audioBefore = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const x0 = state.player.position[0];
  const stick = controls.stick;
  await drag(stick, [stick[0] + 90, stick[1]], 6, 30);
  const walked = await watchPlayer(p => p.position[0] > x0 + 40, 3000);
  await touch('touchEnd', []);
  const audioAfter = await waitFor(() => evaluate(
      'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running" ? "running" : null'), 2000);
  check(audioAfter === 'running', 'sound is running after the first touch', `${audioBefore} -> ${audioAfter || 'not running'}`);
  check(!!walked, 'dragging the stick right walks the blob right', walked ? `x ${x0.toFixed(1)} -> ${walked.position[0].toFixed(1)}` : 'it did not move');

  await sleep(500);
  state = await dump();
  const y0 = state.player.position[1];
  await touch('touchStart', [controls.jump]);
  const jumped = await watchPlayer(p => p.position[1] > y0 + 30, 2000);
  await touch('touchEnd', []);
  check(!!jumped, 'tapping the jump button jumps', jumped ? `y ${y0.toFixed(1)} -> ${jumped.position[1].toFixed(1)}` : 'it stayed down');

  await watchPlayer(p => p.grounded, 3000);
  await sleep(300);
  state = await dump();
  const x1 = state.player.position[0];
  const swipeFrom = [controls.screen[0] * 0.7, controls.screen[1] * 0.45];
  await drag(swipeFrom, [swipeFrom[0] - 160, swipeFrom[1]], 3, 16);
  await touch('touchEnd', []);
  const dashed = await watchPlayer(p => !p.dashFlags.side || p.position[0] < x1 - 60, 1500);
  check(!!dashed, 'a swipe to the left dashes left', dashed ? `x ${x1.toFixed(1)} -> ${dashed.position[0].toFixed(1)}` : 'no dash');

  await screen(390, 844);
  await sleep(700);
  state = await dump();
  check(state.controls.screen[0] === 390 && state.controls.screen[1] === 844, 'the canvas follows a turn to portrait',
        JSON.stringify(state.controls.screen));
  await shoot('portrait-390x844.png');
  await open('?args=--level%20Sandbox', 390, 844, 3);
  await sleep(700);
  state = await dump();
  check(state.controls.screen[0] === 1170 && state.controls.screen[1] === 2532,
        'on a dense screen the game draws at the screen\'s own pixels', JSON.stringify(state.controls.screen));
  await shoot('portrait-390x844-dpr3.png');

  // ---- progress kept in the browser's storage survives the page ----
  const savedFile = () => evaluate(`(() => { try { return new TextDecoder().decode(Module.FS.readFile('/save/Data')); }
                                             catch (e) { return null; } })()`);
  const writtenThrough = () => waitFor(() => evaluate('(window.squidgeSyncs || 0) >= 1'), 10000);
  await open('?args=--level%20Mechanisms1', 844, 390);
  check(!!(await writtenThrough()), 'a level\'s first save is written through to the browser storage');
  await open('?args=--level%20Playground', 844, 390);
  await writtenThrough();
  let kept = [];
  try { kept = JSON.parse(await savedFile()).Items.map(item => item.Name); } catch (e) { /* checked below */ }
  check(kept.includes('Mechanisms1') && kept.includes('Playground'),
        'the level file read back after a reload keeps the earlier level\'s record beside the new one', kept.join(', '));

  // ---- each recorded solution gives the same state as in the desktop build ----
  // Levels whose maths reach the C library's transcendental functions (the
  // water's waves) can differ in the last bit between the two builds' C
  // libraries: for those the whole state must agree to a thousandth, which
  // still catches any replay that goes another way.
  const lastBitDrift = new Set(['Mechanisms2']);
  const closeEnough = (a, b) => {
    if (typeof a === 'number' && typeof b === 'number') return Math.abs(a - b) <= 1e-3 * Math.max(1, Math.abs(a));
    if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((v, i) => closeEnough(v, b[i]));
    if (a && b && typeof a === 'object' && typeof b === 'object') {
      const keys = Object.keys(a).filter(k => k !== 'hash');
      return keys.length === Object.keys(b).filter(k => k !== 'hash').length && keys.every(k => closeEnough(a[k], b[k]));
    }
    return a === b;
  };
  const scripts = fs.readdirSync(path.join(options.assets, 'levels')).filter(f => f.endsWith('.input')).sort();
  check(scripts.length > 0, 'there are recorded solutions to replay', scripts.join(' '));
  for (const scriptFile of scripts) {
    const level = scriptFile.replace(/\.input$/, '');
    const lines = fs.readFileSync(path.join(options.assets, 'levels', scriptFile), 'utf8').split('\n')
      .filter(l => /^\d+/.test(l));
    const frames = parseInt(lines[lines.length - 1], 10) + 120;
    const native = path.join(options.out, `${level}.native.json`);
    execFileSync(options.native, ['--headless', '--level', level, '--input', path.join(options.assets, 'levels', scriptFile),
                                  '--frames', String(frames), '--size', '1280x720', '--dump-state', native], { stdio: 'ignore' });
    const nativeState = JSON.parse(fs.readFileSync(native, 'utf8'));
    await page('Page.navigate', { url: `${origin}/index.html?args=` + encodeURIComponent(
        `--headless --level ${level} --input /assets/levels/${scriptFile} --frames ${frames} --size 1280x720`) });
    const replayed = await waitFor(async () => { const d = await dump(); return d && d.frame === frames ? d : null; }, 90000, 100);
    if (lastBitDrift.has(level) && replayed && replayed.hash !== nativeState.hash) {
      check(closeEnough(nativeState, replayed), `${level}'s recorded solution replays in the browser to the desktop's state`,
            `equal to a thousandth (hashes ${replayed.hash} vs ${nativeState.hash}: last-bit drift), ${frames} frames`);
      continue;
    }
    check(!!replayed && replayed.hash === nativeState.hash, `${level}'s recorded solution replays in the browser to the desktop's hash`,
          replayed ? `${replayed.hash} vs ${nativeState.hash}, ${frames} frames` : 'the replay did not finish');
    if (replayed && replayed.hash !== nativeState.hash) {
      fs.writeFileSync(path.join(options.out, `${level}.browser.json`), JSON.stringify(replayed, null, 2));
      const differing = Object.keys(nativeState).filter(k => JSON.stringify(nativeState[k]) !== JSON.stringify(replayed[k]));
      console.log('     parts that differ: ' + differing.join(', '));
    }
  }
  const outside = requests.filter(url => !url.startsWith(origin + '/') && !/^(data|blob|about):/.test(url));
  check(requests.length > 0 && outside.length === 0, 'the page asks nothing of anywhere but its own server',
        outside.length ? outside.slice(0, 5).join(' ') : `${requests.length} requests, all local`);
} catch (error) {
  check(false, 'the browser test ran to its end', error.message);
} finally {
  if (failures) console.log('page console:\n  ' + console_.slice(-40).join('\n  '));
  browser.kill();
  server.close();
}
console.log(failures ? `${failures} check(s) failed` : 'every browser check passed');
process.exit(failures ? 1 : 0);
