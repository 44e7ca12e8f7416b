// The page on every screen and in every hand: the canvas fitted to five windows (a phone among
// them) without scroll bars; sharp pixels at every device-pixel ratio, read back from the
// screenshot; the full-screen button clear of the game; nothing moving on a slow load; the
// program's first screen standing in before it runs, equal to its first frame; the
// keyboard's focus and keys; a whole game's actions by taps alone on the phone, the screen
// compared with the headless tool's after the same clicks, with no drawn pointer; the
// installable page working with the network gone; a new build started at the next start; the
// end screen and a second run in the same page; and the page's figures (bytes of a first
// visit, the first frame, the idle tab and pointer motion beside a blank page).
//
// usage: node page_test.mjs --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH [--shots DIR]
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import {
  Area, ClickScreen, CloseTestRun, FramePixel, LightCyan, LightRed, MoveTo, OpenTestRun,
  PagePoint, PieceCell, Rgb, Shot, ShownScreen, WaitForGame, WaitForPixel, White
} from './browser_helpers.mjs';
import { ServeFolder } from './static_server.mjs';

const { values: options } = parseArgs({
  options: {
    dir: { type: 'string' }, native: { type: 'string' }, chromium: { type: 'string' },
    shots: { type: 'string' },
  },
});
assert.ok(options.dir && options.native && options.chromium,
  'usage: --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH [--shots DIR]');

// The centre of a square (column 1..8, row 1..8) and the toolbar's buttons, in screen pixels.
const Square = (column, row) => [40 * column + 20, 430 - 40 * row];
const NewGameButton = [26, 34], UndoButton = [49, 34], AboutButton = [72, 34], QuitButton = [95, 34];
// Below the toolbar, where a tip can show: the board, the status panel and the status line.
const BelowToolbar = { x: 0, y: 90, w: 640, h: 390 };
const Phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

let served, browser, scratch;

before(async () => ({ served, browser, scratch } =
  await OpenTestRun(options.dir, options.chromium, 'page')));
after(() => CloseTestRun({ served, browser, scratch }));

// A page of the game in a context of its own (its own cache and service worker), started.
async function OpenGame(contextOptions, url = served.url, prepare = async () => {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(url);
  await WaitForGame(page);
  return { context, page, errors };
}

// The screen after a headless run of the given script lines (clicks in place of taps), as PNG.
// The pointer rests at the top right, where no tip shows, unless told where.
function HeadlessShot(name, lines, [restX, restY] = [630, 5]) {
  const script = join(scratch, name + '.txt'), shot = join(scratch, name + '.png');
  writeFileSync(script,
    ['wait 500', ...lines, `move ${restX} ${restY}`, 'wait 400', `shot ${shot}`, ''].join('\n'));
  const dist = resolve(options.native, 'dist');
  const run = spawnSync(join(dist, 'quadrivo-headless'), ['--dir', dist, script],
    { cwd: scratch, encoding: 'utf8' });
  assert.ok(run.status === 3, `the headless run of ${name} ended with ${run.status}: ${run.stderr}`);
  return readFileSync(shot).toString('base64');
}

// How many pixels of the area differ between the canvas (or what ShownScreen kept) and a PNG
// of the screen.
async function PixelsDiffering(page, png, area, shown = false) {
  return page.evaluate(async ([data, a, shown]) => {
    const picture = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const copy = new OffscreenCanvas(640, 480).getContext('2d');
    copy.drawImage(picture, 0, 0);
    const want = copy.getImageData(a.x, a.y, a.w, a.h).data;
    const got = shown
      ? (() => { const out = new OffscreenCanvas(640, 480).getContext('2d'); out.putImageData(window.shownScreen, 0, 0); return out; })()
        .getImageData(a.x, a.y, a.w, a.h).data
      : document.getElementById('screen').getContext('2d').getImageData(a.x, a.y, a.w, a.h).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++differing;
    }
    return differing;
  }, [png, area, shown]);
}

// Waits until the area of the canvas shows what the PNG shows.
async function WaitForScreen(page, png, area, what) {
  const deadline = Date.now() + 10000;
  let differing;
  while ((differing = await PixelsDiffering(page, png, area)) !== 0 && Date.now() < deadline) {
    await page.waitForTimeout(50);
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ from the headless run's`);
}

// Headless script lines for taps: a click, and the pointer to the corner when the finger lifts.
// A toolbar button is pointed at first, as the page does, so that the toolbar watches it.
const Lift = ['wait 100', 'move 639 479', 'wait 100'];
const ClickTap = (square) => [`click ${square.join(' ')}`, ...Lift];
const ClickMoves = (moves) => moves.flat().flatMap(ClickTap);
const ClickButton = (button) => [`move ${button.join(' ')}`, 'wait 150', ...ClickTap(button), 'wait 400'];

// Plays 1. e4 by two clicks and waits until e2 shows its empty light square; returns e2's cell.
async function PlayE4(page) {
  await ClickScreen(page, ...Square(5, 2));
  await ClickScreen(page, ...Square(5, 4));
  const e2 = PieceCell(5, 2);
  await WaitForPixel(page, e2.x + 1, e2.y + 1, LightCyan);
  return e2;
}

describe('the canvas fitted to the window', () => {
  // Window, whether it is a phone's, and the scale the page must report (0 for "fits").
  const cases = [
    { name: '1920x1080', viewport: { width: 1920, height: 1080 }, scale: 2 },
    { name: '1366x768', viewport: { width: 1366, height: 768 }, scale: 1 },
    { name: '800x600', viewport: { width: 800, height: 600 }, scale: 1 },
    { name: '500x700', viewport: { width: 500, height: 700 }, scale: 0 },
    { name: 'phone 390x844', ...Phone, scale: 0 },
  ];
  for (const { name, scale, ...contextOptions } of cases) {
    it(`${name}: the whole canvas in the window at scale ${scale || 'to fit'}, no scroll bars`, async () => {
      const { context, page, errors } = await OpenGame(contextOptions);
      const shown = await page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        const root = document.documentElement;
        return {
          innerWidth, innerHeight, box: box.toJSON(), scale: Number(document.body.dataset.scale),
          scrolls: [root.scrollWidth, root.scrollHeight, document.body.scrollWidth, document.body.scrollHeight],
          rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
        };
      });
      const { width, height } = contextOptions.viewport;
      assert.deepEqual([shown.innerWidth, shown.innerHeight], [width, height], 'the layout viewport is the window');
      assert.ok(shown.scrolls.every((size, i) => size <= (i % 2 ? height : width)), `scrolls: ${shown.scrolls}`);
      const { x, y, width: w, height: h } = shown.box;
      assert.ok(x >= 0 && y >= 0 && x + w <= width && y + h <= height, `canvas at ${JSON.stringify(shown.box)}`);
      if (scale) {
        assert.equal(shown.scale, scale);
        assert.deepEqual([w, h], [640 * scale, 480 * scale]);
        assert.equal(shown.rendering, 'pixelated');
      } else {
        const fit = Math.min(width / 640, height / 480);
        assert.ok(Math.abs(shown.scale - fit) < 0.002, `scale ${shown.scale}, fit ${fit}`);
        assert.ok(w >= width - 1 || h >= height - 1, 'the canvas fills one side of the window');
        assert.ok(Math.abs(w / h - 4 / 3) < 0.01, `shape ${w} x ${h}`);
      }
      if (name === '1920x1080') await Shot(page, options.shots, 'page-1920x1080.png');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  it('switches full screen by Alt+Enter to the canvas alone', async () => {
    const { context, page } = await OpenGame({ viewport: { width: 1366, height: 768 } });
    await page.locator('#screen').focus();
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.ok(await page.locator('#full-screen').isVisible(), 'the page has a full-screen button');
    await context.close();
  });
});

// Device pixels that do not repeat the canvas's screen pixel they show, in a screenshot (PNG,
// device pixels) where the canvas is shown k device pixels a screen pixel from the device
// pixel (left, top): 0 when every screen pixel is a uniform k x k block of its colour.
async function UnevenPixels(page, png, { left, top, k }) {
  return page.evaluate(async ([data, x0, y0, size]) => {
    const picture = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const copy = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    copy.drawImage(picture, 0, 0);
    const shot = copy.getImageData(x0, y0, 640 * size, 480 * size).data;
    const screen = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let uneven = 0;
    for (let y = 0; y < 480 * size; ++y) {
      for (let x = 0; x < 640 * size; ++x) {
        const at = 4 * (y * 640 * size + x), want = 4 * (Math.floor(y / size) * 640 + Math.floor(x / size));
        if (shot[at] !== screen[want] || shot[at + 1] !== screen[want + 1] || shot[at + 2] !== screen[want + 2]) ++uneven;
      }
    }
    return uneven;
  }, [png, left, top, k]);
}

// The canvas's place in device pixels, as the page reports it.
const DevicePlace = (page) => page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  return { left: box.left * devicePixelRatio, top: box.top * devicePixelRatio,
    width: box.width * devicePixelRatio, k: Number(document.body.dataset.devicePixels) };
});

// Checks the canvas shown at k device pixels a screen pixel, in a screenshot at device pixels
// (shoot: a PNG in base64).
async function AssertSharp(page, shoot, k, what) {
  const place = await DevicePlace(page);
  assert.equal(place.k, k, `${what}: device pixels a screen pixel`);
  // The page's layout keeps positions in 64ths of a CSS pixel; the picture snaps to the nearest.
  for (const edge of [place.left, place.top, place.width]) {
    assert.ok(Math.abs(edge - Math.round(edge)) < 0.05, `${what}: the canvas on whole device pixels ${JSON.stringify(place)}`);
  }
  const png = await shoot();
  const uneven = await UnevenPixels(page, png, { left: Math.round(place.left), top: Math.round(place.top), k });
  assert.equal(uneven, 0, `${what}: device pixels out of their screen pixel's ${k} x ${k} block`);
}

describe('sharp pixels at every device-pixel ratio', () => {
  // The window in CSS pixels, its device pixels per CSS pixel, the device pixels a screen pixel.
  const cases = [
    [1536, 864, 1.25, 2], [1093, 614, 1.25, 1], [1280, 720, 1.5, 2], [1280, 800, 1.75, 2],
    [1180, 820, 2, 3], [1024, 768, 2.625, 4], [1000, 700, 3, 4], [1920, 1080, 1, 2], [1366, 768, 1, 1],
  ];
  for (const [width, height, ratio, k] of cases) {
    it(`${width}x${height} at ${ratio}: ${k} x ${k} device pixels a screen pixel`, async () => {
      const { context, page, errors } = await OpenGame({ viewport: { width, height }, deviceScaleFactor: ratio });
      await AssertSharp(page, async () => (await page.screenshot()).toString('base64'), k, `${width}x${height} at ${ratio}`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  it('stays sharp after a zoom from 125 to 150 %', async () => {
    const { context, page } = await OpenGame({ viewport: { width: 1536, height: 864 }, deviceScaleFactor: 1.25 });
    const session = await context.newCDPSession(page);
    // The same 1920 x 1080 device pixels, fewer and larger CSS pixels.
    await session.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1.5, mobile: false });
    await page.waitForFunction(() => document.body.dataset.scale === String(Math.round(2000 / 1.5) / 1000));
    // Playwright's own screenshot would put back the context's ratio first.
    const shoot = async () => (await session.send('Page.captureScreenshot', { format: 'png' })).data;
    await AssertSharp(page, shoot, 2, 'zoomed to 150 %');
    await context.close();
  });
});

describe('the driver\'s pointer as the browser\'s cursor', () => {
  const OverBoard = [300, 250];
  // Whole CSS pixels of the page at a screen pixel, `within` pixels into its block.
  const At = async (page, [x, y], k, within) => {
    const box = await page.locator('#screen').boundingBox();
    return [Math.round(box.x) + x * k + within, Math.round(box.y) + y * k + within];
  };
  const cases = [
    { name: '1366x768, 1 CSS pixel a pixel', viewport: { width: 1366, height: 768 }, k: 1, within: 0 },
    { name: '1920x1080, 2 a pixel, a pointer off the block\'s corner', viewport: { width: 1920, height: 1080 }, k: 2, within: 1 },
  ];
  for (const { name, viewport, k, within } of cases) {
    it(`${name}: the cursor and the canvas show the headless screen; moves draw nothing`, async () => {
      const { context, page, errors } = await OpenGame({ viewport });
      assert.equal(Number(await page.evaluate(() => document.body.dataset.devicePixels)), k);
      await page.mouse.move(...(await At(page, [250, 250], k, within)));
      await page.waitForFunction(() => document.getElementById('screen').style.cursor.startsWith('url('));
      await page.evaluate(() => {
        const present = QuadrivoPage.present;
        window.presents = 0;
        QuadrivoPage.present = (...args) => { ++window.presents; present(...args); };
      });
      for (let x = 251; x <= OverBoard[0]; x += 7) {
        await page.mouse.move(...(await At(page, [x, 250], k, within)));
        await page.waitForTimeout(10);
      }
      const rest = await At(page, OverBoard, k, within);
      await page.mouse.move(...rest);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.presents), 0, 'frames presented while the pointer moved');
      assert.ok(await ShownScreen(page, rest), 'no image cursor');
      const want = HeadlessShot(`cursor-${k}`, [], OverBoard);
      assert.equal(await PixelsDiffering(page, want, BelowToolbar, true), 0, 'the cursor over the canvas');
      assert.equal(await PixelsDiffering(page, HeadlessShot('start', []), BelowToolbar), 0,
        'the canvas holds no drawn pointer');

      // The player's pointer leaves the canvas: the driver's stays where it was, drawn.
      await page.mouse.move(1, viewport.height - 1);
      await WaitForScreen(page, want, BelowToolbar, 'the pointer left behind');
      assert.equal(await page.evaluate(() => document.getElementById('screen').style.cursor), '');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('the page\'s controls beside the game', () => {
  // Windows where the corner is free, and where the game has to make room (about 4:3).
  const windows = [[640, 480], [660, 500], [700, 525], [1280, 960], [1366, 768], [844, 390], [390, 844]];
  for (const [width, height] of windows) {
    it(`${width}x${height}: the full-screen button covers none of the game`, async () => {
      const { context, page } = await OpenGame({ viewport: { width, height } });
      const shown = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect(), button = document.getElementById('full-screen').getBoundingClientRect();
        // The game's minimise and close buttons, and the canvas's corners, on the page.
        const points = [[605, 14], [622, 14], [1, 1], [638, 1], [1, 478], [638, 478]].map(([x, y]) =>
          document.elementFromPoint(box.left + ((x + 0.5) * box.width) / 640, box.top + ((y + 0.5) * box.height) / 480) === canvas);
        return { box: box.toJSON(), button: button.toJSON(), points };
      });
      const { box, button } = shown;
      assert.ok(button.width > 0, 'the button shows');
      assert.ok(box.right <= button.left || button.right <= box.left || box.bottom <= button.top || button.bottom <= box.top,
        `the button at ${JSON.stringify(button)} over the canvas at ${JSON.stringify(box)}`);
      assert.deepEqual(shown.points, shown.points.map(() => true), 'the canvas under its buttons and corners');
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height, 'the canvas in the window');
      await context.close();
    });
  }
});

describe('a slow load', () => {
  // The scripts come late, so that the browser paints the page before they run; the large
  // files later still.
  const Slow = async (page) => {
    await page.addInitScript(() => {
      window.painted = { shifts: [], largest: [] };
      new PerformanceObserver((list) => window.painted.shifts.push(...list.getEntries().map((e) => e.value)))
        .observe({ type: 'layout-shift', buffered: true });
      new PerformanceObserver((list) => window.painted.largest.push(...list.getEntries().map((e) => e.element?.id)))
        .observe({ type: 'largest-contentful-paint', buffered: true });
    });
    await page.route(/\/(page|quadrivo)\.js$|\.wasm$|\.data$/, async (route) => {
      await new Promise((resolve) => setTimeout(resolve, route.request().url().endsWith('.js') ? 400 : 800));
      await route.continue();
    });
  };
  for (const [name, contextOptions] of [['1366x768', { viewport: { width: 1366, height: 768 } }], ['phone', Phone]]) {
    it(`${name}: nothing moves while the page loads, and its largest paint is the note`, async () => {
      const { context, page } = await OpenGame(contextOptions, served.url, Slow);
      await page.waitForTimeout(200);  // the entries of the last frames are reported after it
      const painted = await page.evaluate(() => window.painted);
      assert.deepEqual(painted.shifts, [], 'layout shifts');
      assert.deepEqual(painted.largest, ['loading-note'], 'the largest contentful paint');
      await context.close();
    });
  }
});

describe('the first screen before the program runs', () => {
  const Whole = { x: 0, y: 0, w: 640, h: 480 };
  const Picture = (name) => readFileSync(join(options.dir, name)).toString('base64');
  // A page whose program is held back (its compiled file comes only on release()).
  async function HeldBack(contextOptions) {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const context = await browser.newContext(contextOptions);
    const page = await context.newPage();
    await page.route(/quadrivo(-jspi)?\.wasm/, async (route) => {
      await released;
      await route.continue();
    });
    await page.goto(served.url);
    return { context, page, release };
  }
  const Presented = (page) => page.evaluate(() => QuadrivoPage.figures.firstFrame_ms !== null);

  // The mouse's screen has the pointer; a touch screen's has none.
  for (const [name, contextOptions, picture] of [
    ['1366x768', { viewport: { width: 1366, height: 768 } }, 'first-screen.png'],
    ['phone', Phone, 'first-screen-touch.png'],
  ]) {
    it(`${name}: stands in the canvas until the program presents its first frame, the same picture`, async () => {
      const { context, page, release } = await HeldBack(contextOptions);
      await WaitForPixel(page, ...FramePixel(5, 2), LightRed);
      assert.equal(await Presented(page), false, 'the program has presented nothing yet');
      assert.equal(await PixelsDiffering(page, Picture(picture), Whole), 0, 'the picture in the canvas');
      // The canvas as the program's first present leaves it (kept as ShownScreen keeps a screen).
      await page.evaluate(() => {
        const Present = QuadrivoPage.present;
        QuadrivoPage.present = (...args) => {
          Present(...args);
          queueMicrotask(() => {
            window.shownScreen ??= document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480);
          });
        };
      });
      release();
      await page.waitForFunction(() => window.shownScreen !== undefined, null, { timeout: 20000 });
      assert.equal(await PixelsDiffering(page, Picture(picture), Whole, true), 0, 'the program\'s first frame');
      await context.close();
    });
  }

  it('hands the program the clicks and keys given while it stands', async () => {
    const { context, page, release } = await HeldBack({ viewport: { width: 1366, height: 768 } });
    await WaitForPixel(page, ...FramePixel(5, 2), LightRed);
    await ClickScreen(page, ...Square(5, 2));
    await ClickScreen(page, ...Square(5, 4));
    await page.keyboard.press('ArrowRight');
    assert.equal(await Presented(page), false, 'all given before the program ran');
    release();
    const e2 = PieceCell(5, 2);
    await WaitForPixel(page, e2.x + 1, e2.y + 1, LightCyan);  // 1. e4 played
    await WaitForPixel(page, ...FramePixel(6, 4), LightRed);  // the cursor frame from e4 to f4
    await context.close();
  });
});

describe('the keyboard', () => {
  it('shows its focus, and the game keeps its keys wherever the focus is', async () => {
    const { context, page, errors } = await OpenGame({ viewport: { width: 1366, height: 768 } });
    const Focus = () => page.evaluate(() => {
      const focused = document.activeElement, style = getComputedStyle(focused);
      return { id: focused.id, ring: focused.matches(':focus-visible') && style.outlineStyle !== 'none' &&
        parseFloat(style.outlineWidth) > 0 };
    });
    assert.deepEqual(await Focus(), { id: 'screen', ring: false }, 'at load');
    await page.keyboard.press('Tab');
    assert.deepEqual(await Focus(), { id: 'full-screen', ring: true }, 'after Tab');
    await page.keyboard.press('ArrowUp');
    await WaitForPixel(page, ...FramePixel(5, 3), LightRed);  // the cursor frame went to e3
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await Focus(), { id: 'screen', ring: true }, 'after Shift+Tab');
    await page.keyboard.press('ArrowDown');
    await WaitForPixel(page, ...FramePixel(5, 2), LightRed);
    await ClickScreen(page, 600, 460);
    assert.deepEqual(await Focus(), { id: 'screen', ring: false }, 'after a click');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the game by taps alone on a phone', () => {
  let context, page, errors;
  before(async () => ({ context, page, errors } = await OpenGame(Phone)));
  after(async () => context?.close());

  async function Tap(x, y, settle = 250) {
    const [px, py] = await PagePoint(page, x, y);
    await page.touchscreen.tap(px, py);
    await page.waitForTimeout(settle);
  }
  const TapMoves = async (moves) => {
    for (const square of moves.flat()) await Tap(...square);
  };
  const e4e5 = [[Square(5, 2), Square(5, 4)], [Square(5, 7), Square(5, 5)]];

  it('never draws the pointer on a device without hover, from the first screen on', async () => {
    assert.ok(await page.evaluate(() => matchMedia('(hover: none) and (pointer: coarse)').matches),
      'the phone has no hover');
    await WaitForScreen(page, HeadlessShot('start', []), BelowToolbar, 'the first screen');
  });

  it('plays 1. e4 e5 with the drawn pointer hidden, and shows it again when the mouse moves', async () => {
    await TapMoves(e4e5);
    await WaitForScreen(page, HeadlessShot('e4e5', ClickMoves(e4e5)), BelowToolbar, '1. e4 e5');
    await Shot(page, options.shots, 'page-phone.png');
    await MoveTo(page, 500, 250);  // a mouse: the arrow pointer over the move list
    await WaitForPixel(page, 501, 251, White);
  });

  it('takes the move back, starts a new game, opens and closes the about box by the toolbar', async () => {
    await Tap(...UndoButton, 600);
    await WaitForScreen(page, HeadlessShot('undo', [...ClickMoves(e4e5), ...ClickButton(UndoButton)]),
      BelowToolbar, 'undo');
    await Tap(...NewGameButton, 600);
    await WaitForScreen(page, HeadlessShot('new-game', [...ClickMoves(e4e5), ...ClickButton(NewGameButton)]),
      BelowToolbar, 'new game');
    const underBox = await Area(page, { x: 210, y: 120, w: 221, h: 261 });
    await Tap(...AboutButton, 800);
    assert.notDeepEqual(await Area(page, { x: 210, y: 120, w: 221, h: 261 }), underBox, 'the about box shows');
    await Tap(320, 240, 500);
    assert.deepEqual(await Area(page, { x: 210, y: 120, w: 221, h: 261 }), underBox, 'the box closed');
  });

  it('promotes a pawn to the knight chosen by a double tap', async () => {
    const moves = [[Square(8, 2), Square(8, 4)], [Square(7, 7), Square(7, 5)],  // 1. h4 g5
      [Square(8, 4), Square(7, 5)], [Square(7, 8), Square(6, 6)],  // 2. hxg5 Nf6
      [Square(7, 5), Square(6, 6)], [Square(1, 7), Square(1, 6)],  // 3. gxf6 a6
      [Square(6, 6), Square(5, 7)], [Square(1, 6), Square(1, 5)],  // 4. fxe7 a5
      [Square(5, 7), Square(4, 8)]];  // 5. exd8, the dialog opens
    await Tap(...NewGameButton, 600);
    await TapMoves(moves);
    await page.waitForTimeout(300);
    await Tap(300, 247, 100);  // the knight, twice in a row
    await Tap(300, 247, 600);
    // The knight chosen by the keys in the headless run: the dialog closed on the same choice.
    const knightByKeys = [...ClickButton(NewGameButton), ...ClickMoves(moves), 'wait 300',
      'key Right', 'wait 100', 'key Enter', 'wait 500'];
    await WaitForScreen(page, HeadlessShot('promotion', knightByKeys), BelowToolbar, 'the promotion');
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, 'the double tap zoomed nothing');
  });

  it('quits by the toolbar to the end screen', async () => {
    await Tap(...QuitButton, 100);
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.ok(await page.locator('#play-again').isVisible());
    assert.equal(await page.evaluate(() => [scrollX, scrollY].join()), '0,0', 'the page never scrolled');
    assert.deepEqual(errors, []);
  });

  it('starts again by a tap with no drawn pointer', async () => {
    const box = await page.locator('#play-again').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await WaitForGame(page);
    await WaitForScreen(page, HeadlessShot('start', []), BelowToolbar, 'the first screen again');
    assert.deepEqual(errors, []);
  });
});

describe('the page installed and without the network', () => {
  it('is installable, keeps every file on the first visit and starts with the network gone', async (t) => {
    // Every text the loading note shows, until the game starts.
    const watchLoading = (page) => page.addInitScript(() => {
      window.loadingNotes = [];
      new MutationObserver(() => {
        const note = document.getElementById('loading')?.textContent;
        if (note !== undefined && note !== window.loadingNotes.at(-1)) window.loadingNotes.push(note);
      }).observe(document, { childList: true, characterData: true, subtree: true });
    });
    served.sent();
    const { context, page, errors } = await OpenGame({ viewport: { width: 1366, height: 768 } },
      served.url, watchLoading);
    const notes = await page.evaluate(() => window.loadingNotes);
    assert.equal(notes[0], 'Cargando…');
    assert.ok(notes.some((note) => /^Cargando… [1-9]\d? %$/.test(note)), `the notes: ${notes}`);
    assert.equal(notes.at(-1), 'Cargando… 100 %');
    assert.ok(!(await page.locator('#loading').isVisible()), 'the note goes when the game starts');
    const firstFrame = await page.evaluate(() => QuadrivoPage.figures.firstFrame_ms);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).some((name) => name.startsWith('quadrivo-')));
    const firstVisit = served.sent();
    t.diagnostic(`first visit: ${(firstVisit.bytes / 1024).toFixed(0)} KiB in ${firstVisit.requests} requests; ` +
      `navigation to the first frame ${firstFrame.toFixed(0)} ms`);

    const session = await context.newCDPSession(page);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    // The test's browser contexts are private windows, where nothing is installed.
    const errorIds = installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito');
    assert.deepEqual(errorIds, [], 'the browser would install the page');
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, '#000000');
    assert.match(manifest.description, /ajedrez/i);
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (src) => {
      const picture = await createImageBitmap(await (await fetch(src)).blob());
      return [picture.width, picture.height];
    })), [...manifest.icons.map((icon) => icon.src), 'favicon.png']);
    assert.deepEqual(sizes, [[192, 192], [512, 512], [32, 32]]);

    await context.setOffline(true);
    await page.reload();
    await WaitForGame(page);
    const e2 = await PlayE4(page);
    await page.goto(served.url + 'index.html');  // the page kept once answers by its name too
    await WaitForGame(page);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('replaces the kept files when a new build comes', async () => {
    const copy = join(scratch, 'web');
    cpSync(options.dir, copy, { recursive: true });
    const copyServed = await ServeFolder(copy);
    try {
      const { context, page } = await OpenGame({}, copyServed.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const before = await page.evaluate(() => caches.keys());
      const worker = join(copy, 'service-worker.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/quadrivo-[0-9a-f]+/, 'quadrivo-0123456789abcdef'));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === 'quadrivo-0123456789abcdef';
      }, null, { timeout: 10000 });
      assert.equal(before.length, 1);
      await context.close();
    } finally {
      copyServed.server.close();
    }
  });
});

describe('a new build published', () => {
  it('is the one that starts next: at the next visit, and by "Jugar otra vez"', async () => {
    const copy = join(scratch, 'published');
    cpSync(options.dir, copy, { recursive: true });
    const copyServed = await ServeFolder(copy);
    // A build that marks the page with its number, under a new cache name as the build makes.
    const Publish = (number) => {
      const script = join(copy, 'page.js'), worker = join(copy, 'service-worker.js');
      writeFileSync(script, readFileSync(script, 'utf8') + `document.documentElement.dataset.build = '${number}';\n`);
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/quadrivo-[0-9a-f]+/, `quadrivo-${String(number).repeat(16)}`));
    };
    const Build = (page) => page.evaluate(() => document.documentElement.dataset.build ?? 'first');
    try {
      const { context, page, errors } = await OpenGame({ viewport: { width: 1366, height: 768 } }, copyServed.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      Publish(1);
      await page.reload();
      await WaitForGame(page);
      assert.equal(await Build(page), '1', 'the build of the visit after it was published');
      Publish(2);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 10000 });
      await Promise.all([page.waitForEvent('load'), page.locator('#play-again').click()]);
      await WaitForGame(page);
      assert.equal(await Build(page), '2', 'the build started by "Jugar otra vez"');
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['quadrivo-2222222222222222']);
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      copyServed.server.close();
    }
  });
});

describe('the end and a second run in the same page', () => {
  it('shows the end screen on Esc and plays again from the first screen', async () => {
    const { context, page, errors } = await OpenGame({ viewport: { width: 1366, height: 768 } });
    await ClickScreen(page, ...Square(5, 2));
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 10000 });
    const panel = page.locator('#text-screen');
    assert.match(await panel.textContent(), /Taller de Juegos Quadrivo, 2026\.\n\n\[El programa terminó con el código de salida 0\.\]/);
    assert.ok(await panel.isVisible() && await page.locator('#play-again').isVisible());
    await page.locator('#play-again').click();
    await WaitForGame(page);  // the first screen again
    assert.ok(!(await page.locator('#panel').isVisible()), 'the text screen went with the game');
    const e2 = await PlayE4(page);
    assert.ok((await Area(page, e2)).every((v) => Rgb(v).join() === LightCyan.join()), 'e2 is empty');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the page\'s processor time beside a blank page\'s', () => {
  it('idles as a blank page does and prints the cost of pointer motion', async (t) => {
    const { context, page } = await OpenGame({ viewport: { width: 1366, height: 768 } });
    await ClickScreen(page, 600, 460);  // a click starts the sound, which is suspended when quiet
    await MoveTo(page, 620, 470);
    const blankContext = await browser.newContext();
    const blank = await blankContext.newPage();
    await blank.goto('about:blank');
    // The renderer's processor time (ProcessTime) and its main thread's tasks (TaskDuration).
    const Times = async (session) => {
      const { metrics } = await session.send('Performance.getMetrics');
      return ['ProcessTime', 'TaskDuration'].map((name) => metrics.find((m) => m.name === name).value);
    };
    const sessions = await Promise.all([page, blank].map(async (p) => {
      const session = await p.context().newCDPSession(p);
      await session.send('Performance.enable');
      return session;
    }));
    await page.waitForTimeout(4000);  // the last tone's sound goes quiet
    const start = await Promise.all(sessions.map(Times)), startWall = Date.now();
    await page.waitForTimeout(10000);
    const end = await Promise.all(sessions.map(Times));
    const seconds = (Date.now() - startWall) / 1000;
    const [game, empty] = end.map((times, i) => times.map((v, j) => (100 * (v - start[i][j])) / seconds));
    t.diagnostic(`idle over ${seconds.toFixed(1)} s, % of a core: the game's renderer ${game[0].toFixed(2)} ` +
      `(main thread ${game[1].toFixed(3)}), a blank page's ${empty[0].toFixed(2)} (main thread ${empty[1].toFixed(3)})`);
    // The process clock counts in 10 ms steps (0.1 % over the 10 s): a few of them, such as a
    // garbage collection takes, are allowed; waking every frame cost 3 %.
    assert.ok(game[0] <= Math.max(2 * empty[0], 0.5),
      `the idle game kept its renderer ${game[0].toFixed(2)} % busy, a blank page ${empty[0].toFixed(2)} %`);

    const box = await page.locator('#screen').boundingBox();
    const moveStart = await Times(sessions[0]), moveWall = Date.now();
    for (let i = 0; i < 300; ++i) {
      const angle = i / 20;
      await page.mouse.move(box.x + 200 + 120 * Math.cos(angle), box.y + 250 + 120 * Math.sin(angle));
      await page.waitForTimeout(10);
    }
    const moveEnd = await Times(sessions[0]), moveSeconds = (Date.now() - moveWall) / 1000;
    const moving = moveEnd.map((v, j) => (100 * (v - moveStart[j])) / moveSeconds);
    t.diagnostic(`pointer moving over the board every 10 ms (300 moves in ${moveSeconds.toFixed(1)} s): ` +
      `the game's renderer ${moving[0].toFixed(1)} % of a core (main thread ${moving[1].toFixed(1)} %)`);
    await blankContext.close();
    await context.close();
  });
});
