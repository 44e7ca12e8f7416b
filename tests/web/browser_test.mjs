// The browser build played in Chromium: the board on the canvas at a whole scale, the
// pointer, keys, the speaker, 1. e4 by two clicks, the about box, a toolbar tip, an idle page,
// Esc to the closing lines of the text panel; and the driver prompt answered in the panel's
// line field.
//
// usage: node browser_test.mjs --dir WEB_DIR --chromium PATH [--shots DIR]
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';

import {
  Area, AreaSum, Black, ClickScreen, FramePixel, LaunchBrowser, LightBlue, LightCyan, LightGreen,
  LightRed, MoveTo, PieceCell, Pixel, Rgb, Same, Shot, ShownArea, ShownPixel, SquareX, SquareY, WaitForPixel,
  WaitForGame, WaitForShownPixel, White, Yellow,
} from './browser_helpers.mjs';
import { ServeFolder } from './static_server.mjs';

const { values: options } = parseArgs({
  options: { dir: { type: 'string' }, chromium: { type: 'string' }, shots: { type: 'string' } },
});
assert.ok(options.dir && options.chromium, 'usage: --dir WEB_DIR --chromium PATH [--shots DIR]');

let served, browser;

before(async () => {
  served = await ServeFolder(options.dir);
  browser = await LaunchBrowser(options.chromium);
});

after(async () => {
  await browser?.close();
  served?.server.close();
});

// A new page of the game, with the errors it throws collected.
async function OpenGame(pageErrors, prepare = async () => {}) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1200 } });
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await prepare(page);
  await page.goto(served.url);
  return page;
}

describe('the game in the browser', () => {
  let page;
  const pageErrors = [];

  before(async () => {
    page = await OpenGame(pageErrors, async (p) => {
      await p.addInitScript(`window.AreaSum = ${AreaSum.toString()};`);
    });
  });
  after(async () => page?.close());

  it('shows the board with the cursor frame on e2', async () => {
    await WaitForGame(page);
    assert.deepEqual(await Pixel(page, SquareX(4) + 2, SquareY(2) + 2), LightBlue);  // d2 dark
    assert.deepEqual(await Pixel(page, SquareX(5) + 5, SquareY(3) + 5), LightBlue);  // e3 dark
    assert.deepEqual(await Pixel(page, SquareX(5) + 5, SquareY(4) + 5), LightCyan);  // e4 light
    assert.deepEqual(await Pixel(page, ...FramePixel(5, 3)), LightBlue);  // no frame on e3
    await Shot(page, options.shots, 'start.png');
  });

  it('scales the canvas by the largest whole number that fits, with crisp pixels', async () => {
    const shown = async () => page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { w: box.width, h: box.height, rendering: getComputedStyle(canvas).imageRendering,
        cursor: getComputedStyle(canvas).cursor, bitmap: [canvas.width, canvas.height] };
    });
    const menuShown = await page.evaluate(() => document.getElementById('screen')
      .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
    assert.equal(menuShown, false, 'the canvas has no context menu');
    const large = await shown();
    assert.deepEqual([large.w, large.h], [1280, 960]);
    assert.equal(large.rendering, 'pixelated');
    assert.equal(large.cursor, 'none');
    assert.deepEqual(large.bitmap, [640, 480]);
    await page.setViewportSize({ width: 1000, height: 900 });  // 2 x 480 no longer fits
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 640);
    const small = await shown();
    assert.deepEqual([small.w, small.h], [640, 480]);
    await page.setViewportSize({ width: 1400, height: 1200 });
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 1280);
  });

  it('draws the pointer where the mouse is, at screen scale', async () => {
    // What the player sees: the canvas, and the browser's cursor where it shows the pointer.
    let at = await MoveTo(page, 500, 250);  // the move list: the arrow pointer, its tip at the hot spot
    await WaitForShownPixel(page, at, 501, 251, White);
    assert.deepEqual(await ShownPixel(page, at, 500, 250), Black);
    const under = await ShownArea(page, at, { x: 500, y: 250, w: 8, h: 8 });
    at = await MoveTo(page, 560, 300);
    await WaitForShownPixel(page, at, 561, 301, White);
    const uncovered = await ShownArea(page, at, { x: 500, y: 250, w: 8, h: 8 });
    assert.ok(!Same(under, uncovered), 'the pointer left its old place');
    assert.ok(uncovered.every((v) => v === uncovered[0]), 'the list shows through where it was');
  });

  it('moves the cursor by the arrow keys and keeps them from the browser', async () => {
    await page.evaluate(() => {
      window.keysKept = [];
      window.addEventListener('keydown', (e) => window.keysKept.push([e.key, e.defaultPrevented]));
    });
    await page.locator('#screen').focus();
    await page.keyboard.press('ArrowUp');
    await WaitForPixel(page, ...FramePixel(5, 3), LightRed);
    assert.deepEqual(await Pixel(page, ...FramePixel(5, 2)), LightCyan);
    await page.keyboard.press('ArrowDown');
    await WaitForPixel(page, ...FramePixel(5, 2), LightRed);
    assert.deepEqual(await page.evaluate(() => window.keysKept),
      [['ArrowUp', true], ['ArrowDown', true]]);
  });

  it('sounds the short low tone when the square holds no piece of the side to move', async (t) => {
    // The keys before were the first gesture: the sound runs; the worklet's output is kept.
    await page.waitForFunction(() => QuadrivoPage.soundOn());
    await page.evaluate(() => QuadrivoPage.captureSound());
    await ClickScreen(page, 220, 270);  // e4, empty
    await page.waitForFunction(() => QuadrivoPage.capturedSound().length === 1);
    const [burst] = await page.evaluate(() => QuadrivoPage.capturedSound());
    // The wave's rising edges, from below to above half its peak (the speaker's band-pass
    // rings on either side of zero between them): one a period.
    const half = Math.max(...burst.map(Math.abs)) / 2, rising = [];
    let low = false;
    burst.forEach((v, i) => {
      if (v < -half) low = true;
      else if (low && v > half) {
        rising.push(i);
        low = false;
      }
    });
    const period = (rising.at(-1) - rising[0]) / (rising.length - 1);
    const frequency = 48000 / period, duration = (rising.length * period * 1000) / 48000;
    t.diagnostic(`the 40 ms tone lasted ${duration.toFixed(1)} ms at ${frequency.toFixed(2)} Hz`);
    assert.ok(Math.abs(frequency - 100) < 0.5, `the tone at ${frequency} Hz, not 100`);
    assert.ok(duration >= 35 && duration < 250, `the tone lasted ${duration} ms, not about 40`);
    await WaitForPixel(page, ...FramePixel(5, 4), LightRed);  // the cursor went to the click
  });

  it('plays 1. e4 by two clicks', async () => {
    const e2 = PieceCell(5, 2), e4 = PieceCell(5, 4);
    await MoveTo(page, 600, 460);  // the pointer away from the squares read
    const pawn = await Area(page, e2);
    assert.ok(pawn.some((v) => !Same(Rgb(v), LightCyan)), 'a pawn stands on e2');
    await ClickScreen(page, 220, 350);
    await WaitForPixel(page, e2.x + 1, e2.y + 1, LightGreen);  // picked up
    await ClickScreen(page, 220, 270);
    await WaitForPixel(page, e2.x + 1, e2.y + 1, LightCyan);
    await MoveTo(page, 600, 460);
    await page.waitForTimeout(100);
    const e2After = await Area(page, e2);
    assert.ok(e2After.every((v) => Same(Rgb(v), LightCyan)), 'e2 is empty');
    assert.ok(Same(await Area(page, e4), pawn), 'the pawn stands on e4 as it stood on e2');
    await Shot(page, options.shots, 'after-e4.png');
  });

  it('opens the about box on F1 and puts the screen back when a key closes it', async () => {
    const middle = { x: 150, y: 150, w: 340, h: 200 };  // under the box, clear of the pointer
    const before = await page.evaluate(AreaSum, middle);
    const shows = (differ) => page.waitForFunction(([sum, area, differ]) => {
      return (window.AreaSum(area) === sum) !== differ;
    }, [before, middle, differ], { timeout: 10000, polling: 10 });
    await page.locator('#screen').focus();
    await page.keyboard.press('F1');
    await shows(true);
    await page.waitForTimeout(300);  // typing the first line, a click a character
    await page.keyboard.press('Space');
    const start = Date.now();
    await shows(false);
    assert.ok(Date.now() - start < 1000, 'a key closes the box at once');
  });

  it('shows a toolbar tip after the pointer rests on a button for about 0.3 s', async (t) => {
    const tipPixel = [25 + 12, 34 + 13];  // inside the yellow box beside the pointer
    assert.notDeepEqual(await Pixel(page, ...tipPixel), Yellow);
    // From the move's own time: the browser may hand the page a move later than it came, when
    // the program was computing (it gives the browser its turn every 50 ms).
    await page.evaluate(() => document.getElementById('screen').addEventListener('pointermove',
      (event) => { window.tipMove_ms = event.timeStamp; }));
    await MoveTo(page, 25, 34);  // the new-game button
    await page.waitForFunction(([x, y, want]) => {
      const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
      if (d[0] !== want[0] || d[1] !== want[1] || d[2] !== want[2]) return false;
      window.tipShown_ms = performance.now();
      return true;
    }, [...tipPixel, Yellow], { timeout: 5000, polling: 20 });
    const waited = Math.round(await page.evaluate(() => window.tipShown_ms - window.tipMove_ms));
    t.diagnostic(`tip after ${waited} ms`);
    // 301 waits of 1 ms after the next tick; each of them a browser timer would make 4 ms.
    assert.ok(waited >= 280 && waited < 700, `the tip came after ${waited} ms`);
    await MoveTo(page, 600, 460);
    await page.waitForFunction(([x, y]) => {
      const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
      return !(d[0] === 255 && d[1] === 255 && d[2] === 0);
    }, tipPixel);
  });

  it('stays idle without work when nothing happens', async (t) => {
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const busy = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const start = await busy(), startWall = Date.now();
    await page.waitForTimeout(3000);
    const share = (await busy() - start) / ((Date.now() - startWall) / 1000);
    t.diagnostic(`idle: ${(share * 100).toFixed(1)} % of a core`);
    assert.ok(share < 0.15, `the idle page kept ${(share * 100).toFixed(1)} % of a core busy`);
  });

  it('ends on Esc with the closing lines and exit code 0 in the text panel', async () => {
    await page.locator('#screen').focus();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout: 10000 });
    const text = await page.locator('#text-screen').textContent();
    assert.match(text, /\nQuadrivo, ajedrez para dos jugadores, por el equipo de Quadrivo\.\n\nTaller de Juegos Quadrivo, 2026\.\n/);
    assert.match(text, /código de salida 0\b/);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.deepEqual(await Pixel(page, 320, 240), Black);  // the text mode: the canvas is dark
    await Shot(page, options.shots, 'ended.png');
    assert.deepEqual(pageErrors, []);
  });
});

// The driver and font files moved into a folder of their own before the program starts, as
// if the game had been installed without them beside it: it asks for their directory.
function MoveLibraryFilesAway(page) {
  return page.addInitScript(() => {
    // The page loads the program's loader itself: its CreateQuadrivo is wrapped as it is set.
    let create;
    Object.defineProperty(window, 'CreateQuadrivo', {
      configurable: true,
      get: () => create && ((options) => {
        const started = options.onRuntimeInitialized;
        options.onRuntimeInitialized = () => {
          options.FS.mkdir('/bgi');
          for (const name of ['EGAVGA.BGI', 'LITT.CHR']) options.FS.rename('/' + name, '/bgi/' + name);
          started();
        };
        return create(options);
      }),
      set: (value) => { create = value; },
    });
  });
}

const kPromptLines = 'Error Gr\u00e1fico: Archivos *.BGI o *.CHR no encontrados\n' +
  'Directorio *.BGI o <Ctrl-C> para salir: ';

describe('the driver directory prompt in the text panel', () => {
  it('takes the directory typed into the line field and starts the game', async () => {
    const pageErrors = [];
    const page = await OpenGame(pageErrors, MoveLibraryFilesAway);
    const panel = page.locator('#text-screen'), field = page.locator('#line-field');
    await page.waitForFunction((want) => document.getElementById('text-screen').textContent.endsWith(want),
      kPromptLines);
    assert.ok(await field.isEnabled());
    assert.ok(await field.evaluate((f) => f === document.activeElement), 'the field has the keyboard');
    await field.pressSequentially('\\bgi');
    await field.press('Enter');
    await WaitForGame(page);
    assert.equal(await panel.textContent(), kPromptLines + '\\bgi\n\n');
    assert.ok(!(await field.isEnabled()), 'the field is closed again');
    assert.ok(await page.locator('#screen').evaluate((c) => c === document.activeElement));
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  it('breaks off on Ctrl-C with exit code 255', async () => {
    const pageErrors = [];
    const page = await OpenGame(pageErrors, MoveLibraryFilesAway);
    await page.waitForFunction((want) => document.getElementById('text-screen').textContent.endsWith(want),
      kPromptLines);
    await page.locator('#line-field').press('Control+C');
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '255');
    assert.ok((await page.locator('#text-screen').textContent()).startsWith(kPromptLines + '^C\n'));
    assert.deepEqual(pageErrors, []);
    await page.close();
  });
});
