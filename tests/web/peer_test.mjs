// The page beside a generic web chessboard from npm (the peer, peer_board.mjs), measured in the
// same browser build and served by the same server, in interleaved rounds at 1366 x 768: the
// bytes and requests of a first visit, the time from the navigation to the first frame with the
// board drawn, the processor time of the page's renderer and of the GPU process while the
// pointer moves over the board every 10 ms for 5 s, and of the renderers of both left idle for
// 10 s. The game's first frame with the board is its first screen, drawn at build time by the
// same program, which stands in until the program presents its own; the time to that present
// is a row of its own. The pointer moves over both pages, and over a plain canvas page with no
// script (plain/index.html: what the browser itself spends on the moves), at the same moments,
// each page in a browser of its own: the machine's changing pace then falls on all alike (two
// peer pages measured so were within 7 % of each other in every round, where rounds taken in
// turn swung from 0.71 to 1.70). Prints the table; the game must stay within three times the
// peer's bytes and draw its board and move its pointer about as the peer does (bounds below,
// from the spread).
//
// usage: node peer_test.mjs --dir WEB_DIR --chromium PATH [--rounds N]
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { LaunchBrowser } from './browser_helpers.mjs';
import { BuildPeerBoard } from './peer_board.mjs';
import { BrowserProcesses, ProcessTime_ms, RendererOf } from './process_times.mjs';
import { ServeFolder } from './static_server.mjs';

const { values: options } = parseArgs({
  options: { dir: { type: 'string' }, chromium: { type: 'string' }, rounds: { type: 'string' } },
});
assert.ok(options.dir && options.chromium, 'usage: --dir WEB_DIR --chromium PATH [--rounds N]');
const kRounds = Number(options.rounds ?? 4);
const kWindow = { width: 1366, height: 768 };
const here = dirname(fileURLToPath(import.meta.url));

// The game's board: 320 px square from (40, 90) of its 640 x 480 canvas.
async function CanvasBoard(page) {
  const box = await page.locator('#screen').boundingBox();
  const scale = box.width / 640;
  return { x: box.x + 40 * scale, y: box.y + 90 * scale, size: 320 * scale };
}

// The two pages: where each is served, how it tells that its board is drawn (checked at every
// animation frame from the start, so both are timed alike), the area the pointer circles in,
// and when a first visit is over (the game's service worker has kept its files).
const game = {
  name: 'Quadrivo',
  boardDrawn: () => {
    const canvas = document.getElementById('screen');
    if (!canvas?.checkVisibility({ visibilityProperty: true })) return false;
    const d = canvas.getContext('2d').getImageData(201, 350, 1, 1).data;  // e2's red cursor frame
    return d[0] === 255 && d[1] === 0 && d[2] === 0;
  },
  board: CanvasBoard,
  visitOver: (page) => page.waitForFunction(async () => (await navigator.serviceWorker.ready) &&
    (await caches.keys()).some((name) => name.startsWith('quadrivo-'))),
  // The program's own first frame, since the navigation.
  programFrame: (page) => page.evaluate(() => QuadrivoPage.figures.firstFrame_ms),
};
const peer = {
  name: 'peer board',
  boardDrawn: () => document.querySelectorAll('cg-board piece').length === 32 &&
    document.querySelector('cg-board').getBoundingClientRect().width > 0,
  board: async (page) => {
    const box = await page.locator('cg-board').boundingBox();
    return { x: box.x, y: box.y, size: box.width };
  },
  visitOver: (page) => page.waitForLoadState('load'),
};
// An empty canvas where the game's is, and nothing else: the browser's own cost of the moves.
const plain = { name: 'plain canvas', board: CanvasBoard };

// A browser for each page, so that each page's GPU process is its own (a browser has one); the
// pages go from one browser to the next every round.
const browsers = [];
let scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'quadrivo-peer-'));
  await BuildPeerBoard(join(scratch, 'peer'));
  game.served = await ServeFolder(options.dir);
  peer.served = await ServeFolder(join(scratch, 'peer'));
  plain.served = await ServeFolder(join(here, 'plain'));
  for (let i = 0; i < 3; ++i) browsers.push(await LaunchBrowser(options.chromium));
});

after(async () => {
  for (const browser of browsers) await browser.close();
  for (const side of [game, peer, plain]) side.served?.server.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A first visit in a fresh context: the bytes and requests the server answered, and the time
// from the navigation to the first animation frame that found the board drawn.
async function FirstVisit(side, browser) {
  const context = await browser.newContext({ viewport: kWindow });
  const page = await context.newPage();
  await page.addInitScript(`(() => {
    const drawn = ${side.boardDrawn.toString()};
    const look = () => {
      if (drawn()) window.boardFrame_ms = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  })();`);
  side.served.sent();
  await page.goto(side.served.url);
  await page.waitForFunction(() => window.boardFrame_ms !== undefined, null, { timeout: 20000 });
  await side.visitOver(page);
  await page.waitForTimeout(300);  // the last requests of the visit come in
  const { bytes, requests } = side.served.sent();
  const boardFrame_ms = await page.evaluate(() => window.boardFrame_ms);
  return { context, page, bytes, requests, boardFrame_ms,
    programFrame_ms: side.programFrame ? await side.programFrame(page) : boardFrame_ms };
}

async function PlainVisit(browser) {
  const context = await browser.newContext({ viewport: kWindow });
  const page = await context.newPage();
  await page.goto(plain.served.url);
  return { context, page };
}

// The pointer circles over each page's board every 10 ms for 5 s, over all of them at the same
// moments (sent at their times, not one after the other's answer, the pages in turn first): the
// processor time of each page's renderer and of its browser's GPU process.
async function PointerMotion(visits) {
  const circles = [];
  for (const visit of visits) {
    const board = await visit.side.board(visit.page);
    const centre = [board.x + board.size / 2, board.y + board.size / 2], radius = 0.375 * board.size;
    circles.push((i) => [centre[0] + radius * Math.cos(i / 20), centre[1] + radius * Math.sin(i / 20)]);
    await visit.page.mouse.move(...circles.at(-1)(0));
  }
  await visits[0].page.waitForTimeout(300);
  const gpus = await Promise.all(visits.map(async (visit) => (await BrowserProcesses(visit.browser, 'GPU'))[0]));
  const Times = () => visits.map((visit, i) => [ProcessTime_ms(visit.renderer), ProcessTime_ms(gpus[i])]);
  const start = Times(), startWall = Date.now();
  const moves = [];
  for (let i = 1; i <= 500; ++i) {
    for (let k = 0; k < visits.length; ++k) {
      const v = (i + k) % visits.length;
      moves.push(visits[v].page.mouse.move(...circles[v](i)));
    }
    const early = startWall + 10 * i - Date.now();
    if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
  }
  await Promise.all(moves);
  await visits[0].page.waitForTimeout(100);  // the last frames drawn
  return Times().map(([renderer, gpu], i) => ({ renderer_ms: renderer - start[i][0], gpu_ms: gpu - start[i][1] }));
}

const Median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
// The spread of a row: the largest of the rounds' ratios over the smallest.
const Spread = (ratios) => Math.max(...ratios) / Math.min(...ratios);

describe('the page beside a generic web chessboard', () => {
  it(`measures both in ${kRounds} interleaved rounds at 1366 x 768 and prints the table`, async (t) => {
    const rows = { visit: [], frame: [], program: [], pointer: [], gpu: [], plain: [] };
    const open = [];
    for (let round = 0; round < kRounds; ++round) {
      // The game, the peer and the plain page each in the next browser from the last round's.
      const BrowserOf = (side) => browsers[([game, peer, plain].indexOf(side) + round) % 3];
      const figures = new Map();
      for (const side of round % 2 ? [peer, game] : [game, peer])
        figures.set(side, { side, browser: BrowserOf(side), ...(await FirstVisit(side, BrowserOf(side))) });
      figures.set(plain, { side: plain, browser: BrowserOf(plain), ...(await PlainVisit(BrowserOf(plain))) });
      const visits = [game, peer, plain].map((side) => figures.get(side));
      for (const visit of visits) visit.renderer = await RendererOf(visit.browser, visit.page);
      (await PointerMotion(visits)).forEach((times, i) => Object.assign(visits[i], times));
      const [g, p, c] = visits;
      rows.visit.push({ game: g.bytes, peer: p.bytes, requests: [g.requests, p.requests] });
      rows.frame.push({ game: g.boardFrame_ms, peer: p.boardFrame_ms });
      rows.program.push({ game: g.programFrame_ms, peer: p.boardFrame_ms });
      rows.pointer.push({ game: g.renderer_ms, peer: p.renderer_ms });
      rows.gpu.push({ game: g.gpu_ms, peer: p.gpu_ms });
      rows.plain.push({ game: c.renderer_ms, peer: p.renderer_ms });
      await c.context.close();
      if (round < kRounds - 1) {
        await g.context.close();
        await p.context.close();
      } else {
        open.push(g, p);
      }
    }

    // Both pages of the last round left alone together for 10 s.
    const [g, p] = open;
    await g.page.waitForTimeout(2000);
    const idleStart = [ProcessTime_ms(g.renderer), ProcessTime_ms(p.renderer)];
    await g.page.waitForTimeout(10000);
    const idle = { game: ProcessTime_ms(g.renderer) - idleStart[0], peer: ProcessTime_ms(p.renderer) - idleStart[1] };
    await g.context.close();
    await p.context.close();

    const ratios = (row) => row.map((r) => r.game / r.peer);
    const Cells = (row, unit) => {
      const [gm, pm] = [Median(row.map((r) => r.game)), Median(row.map((r) => r.peer))];
      return `${unit(gm)} | ${unit(pm)} | ${Median(ratios(row)).toFixed(2)} (${Math.min(...ratios(row)).toFixed(2)}` +
        `-${Math.max(...ratios(row)).toFixed(2)})`;
    };
    const ms = (v) => `${v.toFixed(0)} ms`, kib = (v) => `${(v / 1024).toFixed(0)} KiB`;
    const requests = (i) => Median(rows.visit.map((r) => r.requests[i]));
    t.diagnostic(`| row (median of ${kRounds} rounds) | Quadrivo | peer board | ratio (range) |`);
    t.diagnostic('|---|---|---|---|');
    t.diagnostic(`| pointer over the board every 10 ms for 5 s, renderer CPU | ${Cells(rows.pointer, ms)} |`);
    t.diagnostic(`| the same, GPU process | ${Cells(rows.gpu, ms)} |`);
    t.diagnostic(`| the same pointer over a plain canvas with no script (the browser's own cost), renderer CPU ` +
      `| ${Cells(rows.plain, ms)} |`);
    t.diagnostic(`| navigation to the first frame with the board drawn (the game's: its first screen, ` +
      `drawn at build time) | ${Cells(rows.frame, ms)} |`);
    t.diagnostic(`| navigation to the game program's own first frame (the peer: its first frame) | ` +
      `${Cells(rows.program, ms)} |`);
    t.diagnostic(`| first visit, bytes sent by the server (no compression), requests ${requests(0)} and ` +
      `${requests(1)} | ${Cells(rows.visit, kib)} |`);
    t.diagnostic(`| idle 10 s, renderer CPU | ${idle.game.toFixed(1)} ms | ${idle.peer.toFixed(1)} ms | ` +
      `${idle.peer > 0 ? (idle.game / idle.peer).toFixed(2) : '-'} |`);
    for (const [name, row] of Object.entries(rows)) t.diagnostic(`spread of the ${name} row's ratios: ${Spread(ratios(row)).toFixed(2)}`);

    // The bytes are exact: the same build sends the same files every round.
    const visitRatio = Median(ratios(rows.visit));
    assert.ok(visitRatio <= 3, `a first visit sends ${visitRatio.toFixed(2)} times the peer's bytes`);
    // The board on the first frame no later than the peer's: the first screen stands in from the
    // page's first frames. Three runs gave medians of 0.88 to 0.95, a round's ratio 0.70 to 1.36
    // (frames come at the display's refresh: one more or less is a third of the time); the
    // program's own first frame, were nothing to stand in, 1.74 to 1.78. The bound lies between.
    const frameRatio = Median(ratios(rows.frame));
    assert.ok(frameRatio <= 1.2, `the board is drawn ${frameRatio.toFixed(2)} times as late as the peer's`);
    // The pointer's moves cost about what the peer's do. Moved at the same moments, nine runs
    // gave the renderer medians of 1.00 to 1.24 of the peer's (a round's ratio 0.77 to 1.46),
    // the GPU process 0.88 to 1.02; the plain canvas 0.79 to 0.90, and the same page with its
    // pointer drawn into the canvas at every move 1.78 (1.72 to 1.90). The bound lies between.
    // Since the browser suspends the program itself: the renderer 0.96 on the whole machine,
    // 1.04 to 1.06 on four cores alone, the GPU process 0.98 to 1.03.
    for (const name of ['pointer', 'gpu']) {
      const ratio = Median(ratios(rows[name]));
      assert.ok(ratio <= 1.4, `the pointer's moves cost ${ratio.toFixed(2)} times the peer's (${name} row)`);
    }
  });
});
