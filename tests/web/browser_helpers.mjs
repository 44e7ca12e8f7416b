// What the browser tests share: the colours and squares of the screen, the canvas's pixels
// read in the page, positions and clicks at screen pixels, and the browser they drive.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

import { ServeFolder } from './static_server.mjs';

// Colours of the start palette: 6-bit DAC components 63 and 0 shown as 255 and 0.
export const LightBlue = [0, 0, 255];    // colour 9, the dark squares
export const LightCyan = [0, 255, 255];  // colour 11, the light squares
export const LightGreen = [0, 255, 0];   // colour 10, a picked-up piece's square
export const LightRed = [255, 0, 0];     // colour 12, the cursor frame
export const Yellow = [255, 255, 0];     // colour 14, a tip's box
export const Black = [0, 0, 0];
export const White = [255, 255, 255];

// Square (column 1..8, row 1..8): top-left corner on the screen, its piece cell inside.
export const SquareX = (column) => 40 * column;
export const SquareY = (row) => 410 - 40 * row;
export const PieceCell = (column, row) => ({ x: SquareX(column) + 3, y: SquareY(row) + 3, w: 34, h: 34 });
export const FramePixel = (column, row) => [SquareX(column) + 1, SquareY(row) + 20];  // left side

// A checksum of a canvas area, computed in the page (window.AreaSum there too).
export function AreaSum(area) {
  const d = document.getElementById('screen').getContext('2d')
    .getImageData(area.x, area.y, area.w, area.h).data;
  let sum = 0;
  for (let i = 0; i < d.length; ++i) sum = (Math.imul(sum, 31) + d[i]) | 0;
  return sum;
}

// The canvas's pixels, read in the page.
export async function Pixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

export async function Area(page, { x, y, w, h }) {
  return page.evaluate(([ax, ay, aw, ah]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(ax, ay, aw, ah).data;
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return rgb;
  }, [x, y, w, h]);
}

export async function WaitForPixel(page, x, y, rgb, timeout = 10000) {
  await page.waitForFunction(([px, py, want]) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
    return d[0] === want[0] && d[1] === want[1] && d[2] === want[2];
  }, [x, y, rgb], { timeout, polling: 20 });
}

// Waits until the program runs and shows the first screen, e2's cursor frame red: presented by
// the program itself (the page shows the same picture before the program runs), or, in a second
// run of the same page, again.
export async function WaitForGame(page, timeout = 20000) {
  await page.waitForFunction(() => window.QuadrivoPage?.figures.firstFrame_ms != null, null,
    { timeout, polling: 20 });
  await WaitForPixel(page, ...FramePixel(5, 2), LightRed, timeout);
}

// Where a screen pixel's centre is on the page.
export async function PagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 480];
}

export async function ClickScreen(page, x, y) {
  const [px, py] = await PagePoint(page, x, y);
  await page.mouse.move(px, py);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
}

// Moves the mouse over a screen pixel; where on the page it went.
export async function MoveTo(page, x, y) {
  const [px, py] = await PagePoint(page, x, y);
  await page.mouse.move(px, py);
  return [px, py];
}

// What the player sees with the mouse at the page's point `at`: the canvas, and over it the
// page's image cursor where the browser shows it (its hot spot at the mouse, each opaque pixel
// where it lands), kept in the page as window.shownScreen (ImageData, 640 x 480). False while
// the canvas has no image cursor (the screen is the canvas's alone). Throws where a block of the
// image (k x k for k CSS pixels a screen pixel) is not one colour or off the screen's grid.
export async function ShownScreen(page, [atX, atY]) {
  return page.evaluate(async ([atX, atY]) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect(), k = box.width / 640;
    const screen = canvas.getContext('2d').getImageData(0, 0, 640, 480);
    window.shownScreen = screen;
    const style = canvas.style.cursor.match(/^url\("?(data:[^")]*)"?\) (\d+) (\d+), auto$/);
    if (!style) return false;
    const image = await createImageBitmap(await (await fetch(style[1])).blob());
    const copy = new OffscreenCanvas(image.width, image.height).getContext('2d');
    copy.drawImage(image, 0, 0);
    const cursor = copy.getImageData(0, 0, image.width, image.height).data;
    const left = Math.floor(atX - box.left) - Number(style[2]), top = Math.floor(atY - box.top) - Number(style[3]);
    if (left % k !== 0 || top % k !== 0) throw new Error(`the cursor lands at ${left}, ${top}: off the grid`);
    const Rgba = (x, y) => cursor.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 4);
    for (let y = 0; y < image.height; ++y) {
      for (let x = 0; x < image.width; ++x) {
        if (Rgba(x, y).join() !== Rgba(x - (x % k), y - (y % k)).join()) throw new Error(`cursor block at ${x}, ${y} uneven`);
        if (x % k || y % k || Rgba(x, y)[3] === 0) continue;
        const sx = (left + x) / k, sy = (top + y) / k;
        if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) throw new Error('the cursor beyond the screen');
        screen.data.set(Rgba(x, y), (sy * 640 + sx) * 4);
      }
    }
    return true;
  }, [atX, atY]);
}

// An area of what the player sees (ShownScreen), as Area gives the canvas's.
export async function ShownArea(page, at, { x, y, w, h }) {
  await ShownScreen(page, at);
  return page.evaluate(([ax, ay, aw, ah]) => {
    const rgb = [];
    for (let row = ay; row < ay + ah; ++row) {
      for (let col = ax; col < ax + aw; ++col) {
        const i = (row * 640 + col) * 4, d = window.shownScreen.data;
        rgb.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      }
    }
    return rgb;
  }, [x, y, w, h]);
}
export const ShownPixel = async (page, at, x, y) => Rgb((await ShownArea(page, at, { x, y, w: 1, h: 1 }))[0]);

// Waits until the player sees the colour at the screen pixel (ShownScreen); a cursor off the
// grid is one still moving within its block, put back on the grid once it rests.
export async function WaitForShownPixel(page, at, x, y, rgb, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    let error;
    try {
      if (Same(await ShownPixel(page, at, x, y), rgb)) return;
    } catch (e) {
      error = e;
    }
    if (Date.now() > deadline) throw error ?? new Error(`pixel ${x}, ${y} never showed ${rgb}`);
    await page.waitForTimeout(20);
  }
}

export const Rgb = (value) => [(value >> 16) & 255, (value >> 8) & 255, value & 255];
export const Same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// Debian's Chromium, without its calls home. With QUADRIVO_WITHOUT_JSPI set, its pages have no
// JavaScript promise integration, as browsers without it: the page runs the Asyncify program.
export async function LaunchBrowser(executablePath) {
  const browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'],
  });
  if (process.env.QUADRIVO_WITHOUT_JSPI) {
    const newContext = browser.newContext.bind(browser);
    browser.newContext = async (contextOptions) => {
      const context = await newContext(contextOptions);
      await context.addInitScript(() => {
        delete WebAssembly.Suspending;
        delete WebAssembly.promising;
      });
      return context;
    };
  }
  return browser;
}

// What a test file's games share: the page folder served, one browser, and a scratch folder
// named after the file; ended together after its tests.
export async function OpenTestRun(folder, executablePath, scratchName) {
  const scratch = mkdtempSync(join(tmpdir(), `quadrivo-${scratchName}-`));
  return { scratch, served: await ServeFolder(folder), browser: await LaunchBrowser(executablePath) };
}
export async function CloseTestRun({ served, browser, scratch }) {
  await browser?.close();
  served?.server.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
}

// A screenshot of the page into the folder given (none when it is not).
export async function Shot(page, folder, name) {
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: join(folder, name) });
}
