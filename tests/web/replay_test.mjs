// Sessions played in the page with random input (clicks, keys, tips, the about box, promotions,
// take-backs, new games, the right button, held buttons, resizes, full screen; on a phone, one
// session in four, taps and keys), side by side, each saved by the link beside the canvas at
// rest and, once Esc has ended it, by the end screen's link; replayed by quadrivo-headless, each
// gives the canvas's last picture pixel for pixel (on the phone, which never draws the driver's
// pointer, but for the pointer's 16 x 16 pixels), the page's tones and its exit code. The seeds
// are printed; a seed repeats its input.
//
// usage: node replay_test.mjs --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH
// QUADRIVO_REPLAY_SEEDS   the sessions' seeds, separated by commas (default 1,2,3,4)
// QUADRIVO_REPLAY_SECONDS the random input's length in each session (default 15)
// QUADRIVO_WITHOUT_JSPI   set: the page runs the Asyncify program (browser_helpers.mjs)
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import {
  ClickScreen, CloseTestRun, MoveTo, OpenTestRun, PagePoint, WaitForGame
} from './browser_helpers.mjs';

const { values: options } = parseArgs({
  options: { dir: { type: 'string' }, native: { type: 'string' }, chromium: { type: 'string' } },
});
assert.ok(options.dir && options.native && options.chromium,
  'usage: --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH');
const kSeeds = (process.env.QUADRIVO_REPLAY_SEEDS ?? '1,2,3,4').split(',').map(Number);
const kSeconds = Number(process.env.QUADRIVO_REPLAY_SECONDS ?? 15);
const kWindow = { width: 1366, height: 768 };
const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

let served, browser, scratch;

before(async () => ({ served, browser, scratch } =
  await OpenTestRun(options.dir, options.chromium, 'replay')));
after(() => CloseTestRun({ served, browser, scratch }));

// Screen pixels: a square's centre (column 1..8, row 1..8) and the toolbar's buttons (new
// game, take back, about, quit: the last is pointed at, never clicked).
const Square = (column, row) => [40 * column + 20, 430 - 40 * row];
const Toolbar = [[26, 34], [49, 34], [72, 34], [95, 34]];
const kKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Enter', 'Control+z',
  'Control+n', 'F1', 'Space', 'Numpad7', 'Numpad9', 'Numpad1', 'Numpad3', 'Backspace'];

// The same numbers for a seed, whatever the machine.
function Randomness(seed) {
  let state = seed;
  return (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * n);
  };
}

const Pause = (page, ms) => page.waitForTimeout(ms);
async function ClickSquare(page, column, row) {
  await ClickScreen(page, ...Square(column, row));
  await Pause(page, 150);
}

// White's b-pawn walks to b7, taking on its way, then takes the rook on a8: the promotion
// dialog opens.
async function WalkToPromotion(page) {
  for (const move of [[1, 2, 1, 4], [2, 7, 2, 5], [1, 4, 2, 5], [1, 7, 1, 6], [2, 5, 1, 6],
    [3, 8, 2, 7], [1, 6, 2, 7], [2, 8, 3, 6], [2, 7, 1, 8]]) {
    await ClickSquare(page, move[0], move[1]);
    await ClickSquare(page, move[2], move[3]);
    await Pause(page, 200);
  }
}

// A finger: a tap is a click where it lands, and the pointer goes to the screen's corner as it
// lifts (the page never draws the pointer on a device of fingers alone).
async function Tap(page, x, y) {
  await page.touchscreen.tap(...(await PagePoint(page, x, y)));
  await Pause(page, 250);
}

async function RandomTap(page, Random) {
  switch (Random(12)) {
    case 0: case 1: case 2: case 3: case 4: case 5:
      await Tap(page, ...Square(Random(8) + 1, Random(8) + 1));
      break;
    case 6: case 7: case 8:
      await page.keyboard.press(kKeys[Random(kKeys.length)]);
      break;
    case 9: case 10:
      await Tap(page, ...Toolbar[Random(3)]);
      break;
    default:
      await Tap(page, Random(640), 90 + Random(390));  // below the toolbar
  }
  await Pause(page, Random(300));
}

async function RandomAction(page, Random) {
  switch (Random(20)) {
    case 0: case 1: case 2: case 3: case 4:
      await ClickSquare(page, Random(8) + 1, Random(8) + 1);
      break;
    case 5: case 6: case 7: case 8:
      await page.keyboard.press(kKeys[Random(kKeys.length)]);
      break;
    case 9: case 10:  // a tip, perhaps
      await MoveTo(page, ...Toolbar[Random(4)]);
      await Pause(page, Random(900));
      break;
    case 11:
      await MoveTo(page, ...Toolbar[Random(3)]);
      await Pause(page, 50);
      await page.mouse.down();
      await page.mouse.up();
      break;
    case 12:
      await MoveTo(page, Random(640), Random(480));
      await page.mouse.down({ button: 'right' });
      await page.mouse.up({ button: 'right' });
      break;
    case 13:
      await page.setViewportSize({ width: 480 + Random(921), height: 360 + Random(641) });
      break;
    case 14:
      await page.keyboard.press('Alt+Enter');
      break;
    case 15:
      await page.mouse.down();
      await Pause(page, Random(300));
      await page.mouse.up();
      break;
    default:
      for (let i = 0; i < 3; ++i) {
        await MoveTo(page, Random(640), Random(480));
        await Pause(page, Random(60));
      }
  }
  await Pause(page, Random(300));
}

// The canvas as a PNG, and how many pixels two PNGs of the screen differ in, with the
// rectangle that holds them.
const CanvasPng = (page) => page.evaluate(() => document.getElementById('screen').toDataURL('image/png').split(',')[1]);
const PngsDiffering = (page, a, b) => page.evaluate(async ([x, y]) => {
  const Pixels = async (data) => {
    const picture = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const copy = new OffscreenCanvas(640, 480).getContext('2d');
    copy.drawImage(picture, 0, 0);
    return copy.getImageData(0, 0, 640, 480).data;
  };
  const [p, q] = [await Pixels(x), await Pixels(y)];
  let differing = 0;
  const box = { left: 640, top: 480, right: -1, bottom: -1 };
  for (let i = 0; i < p.length; i += 4) {
    if (p[i] === q[i] && p[i + 1] === q[i + 1] && p[i + 2] === q[i + 2]) continue;
    ++differing;
    const px = (i / 4) % 640, py = Math.floor(i / 4 / 640);
    Object.assign(box, { left: Math.min(box.left, px), top: Math.min(box.top, py),
      right: Math.max(box.right, px), bottom: Math.max(box.bottom, py) });
  }
  return { differing, width: box.right - box.left + 1, height: box.bottom - box.top + 1 };
}, [a, b]);
const Saved = async (page, link) => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(link).click()]);
  return readFileSync(await download.path(), 'utf8');
};

// The game brought to rest in the first window size, out of full screen, no tip to come and
// the about box closed (it types on until a key closes it); its last picture, with the
// player's pointer off the canvas, so that the canvas draws the driver's pointer (the headless
// tool's screenshot has it) instead of the browser's cursor showing it.
async function SettledPicture(page, phone) {
  if (!phone) {
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    await page.setViewportSize(kWindow);
    await MoveTo(page, 200, 250);
    await page.mouse.move(1, kWindow.height - 1);
  }
  for (let tries = 0; ; ++tries) {
    await Pause(page, 1200);
    const last = await CanvasPng(page);
    await Pause(page, 400);
    if ((await PngsDiffering(page, last, await CanvasPng(page))).differing === 0) return last;
    assert.ok(tries < 10, 'the canvas never came to rest');
    await page.keyboard.press('ArrowLeft');
  }
}

// Esc ends the game; a first Esc may only close the about box, and the promotion dialog takes
// Enter alone. The keys go to the canvas (the link that saved keeps Enter).
async function EndByEsc(page) {
  await page.evaluate(() => document.getElementById('screen').focus());
  for (const keys of [['Escape'], ['Escape'], ['Enter', 'Escape']]) {
    for (const key of keys) await page.keyboard.press(key);
    const ended = await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null,
      { timeout: 3000 }).then(() => true, () => false);
    if (ended) return Number(await page.evaluate(() => document.body.dataset.exitCode));
  }
  assert.fail('Esc did not end the game');
}

async function PlaySession(seed) {
  const Random = Randomness(seed);
  const phone = seed % 4 === 3;
  const context = await browser.newContext(phone ? kPhone : { viewport: kWindow });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(served.url);
  await WaitForGame(page);
  // The program the page runs: the one the browser suspends itself where the page has
  // JavaScript promise integration (hidden with QUADRIVO_WITHOUT_JSPI, browser_helpers.mjs).
  const { program, suspends } = await page.evaluate(() => ({
    program: performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname.split('/').pop())
      .find((name) => /^quadrivo(-jspi)?\.wasm/.test(name)),
    suspends: typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function',
  }));
  assert.ok(!(suspends && process.env.QUADRIVO_WITHOUT_JSPI), 'the integration is hidden');
  assert.match(program, suspends ? /^quadrivo-jspi\.wasm/ : /^quadrivo\.wasm/);
  if (seed % 4 === 0) await WalkToPromotion(page);
  for (const stop = Date.now() + kSeconds * 1000; Date.now() < stop;) {
    await (phone ? RandomTap : RandomAction)(page, Random);
  }
  const last = await SettledPicture(page, phone);
  const soFar = await Saved(page, '#save-session');
  const exitCode = await EndByEsc(page);
  const recording = await Saved(page, '#save-ended');
  assert.ok(recording.startsWith(soFar) && recording.length > soFar.length, 'the session so far, then its end');
  const tones = await page.evaluate(() => QuadrivoPage.tones());
  assert.deepEqual(errors, []);
  await context.close();

  // The headless tool's screen before the first input after the picture was taken.
  const lines = recording.split('\n');
  let first = soFar.split('\n').length - 1;
  while (lines[first].startsWith('wait ')) ++first;
  const script = join(scratch, `${seed}.txt`), shot = join(scratch, `${seed}.png`), toneLog = join(scratch, `${seed}-tones.txt`);
  writeFileSync(script, [...lines.slice(0, first), `shot ${shot}`, ...lines.slice(first)].join('\n'));
  const dist = resolve(options.native, 'dist');
  const run = spawnSync(join(dist, 'quadrivo-headless'), ['--dir', dist, '--tones', toneLog, script],
    { cwd: scratch, encoding: 'utf8' });
  // What a failure leaves for a look: the recording with its shot, both pictures, both tone lists.
  const Keep = (what) => {
    const kept = join(tmpdir(), `quadrivo-web-replay-${seed}`);
    cpSync(script, kept + '.txt');
    writeFileSync(kept + '-page.png', Buffer.from(last, 'base64'));
    if (existsSync(shot)) cpSync(shot, kept + '-replayed.png');
    writeFileSync(kept + '-page-tones.json', JSON.stringify(tones));
    if (existsSync(toneLog)) cpSync(toneLog, kept + '-replayed-tones.txt');
    return `${what} (recording, pictures and tones in ${kept}*)`;
  };
  if (run.status !== exitCode) assert.fail(Keep(`the replay's exit code ${run.status}, the page's ${exitCode} (${run.stderr})`));
  // Each tone's start, frequency and duration, in thousandths of a millisecond as the log has them.
  const Thousandths = (tone) => tone.map((value) => Math.round(value * 1000));
  const replayed = readFileSync(toneLog, 'utf8').split('\n').filter((line) => line !== '')
    .map((line) => line.split(' ').map(Number));
  if (JSON.stringify(replayed.map(Thousandths)) !== JSON.stringify(tones.map(Thousandths))) assert.fail(Keep('the tone logs differ'));
  // On the phone the page never draws the driver's pointer, which the tool's screenshot has:
  // there the pictures may differ within the pointer's 16 x 16 pixels, nowhere else.
  const verdictPage = await browser.newPage();
  const { differing, width, height } = await PngsDiffering(verdictPage, last, readFileSync(shot).toString('base64'));
  await verdictPage.close();
  if (differing !== 0 && !(phone && width <= 16 && height <= 16)) {
    assert.fail(Keep(`${differing} pixels differ from the replay's, within ${width} x ${height}`));
  }
  const picture = differing === 0 ? 'the same' : `the same but for the driver's pointer (${differing} pixels)`;
  return `${program}, ${phone ? 'phone, ' : ''}exit code ${exitCode}, ${tones.length} tones, the last picture ${picture}; ` +
    `${lines.length - 1} lines, ${recording.length} bytes`;
}

describe('sessions recorded in the page', () => {
  it(`replay in the headless tool to the canvas's last picture, tones and exit code (seeds ${kSeeds.join(', ')})`, async (t) => {
    const results = await Promise.allSettled(kSeeds.map(PlaySession));
    results.forEach((result, i) => t.diagnostic(`seed ${kSeeds[i]}: ` +
      (result.status === 'fulfilled' ? result.value : `FAILED: ${result.reason?.message ?? result.reason}`)));
    for (const result of results) if (result.status === 'rejected') throw result.reason;
  });
});
