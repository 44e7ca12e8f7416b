// The page beside a generic web chessboard from npm (the peer, peer_board.mjs), measured in the
// same browser and served by the same server, in interleaved rounds at 1366 x 768: the bytes and
// requests of a first visit, the time from the navigation to the first frame with the board
// drawn, the processor time of the page's renderer and of the GPU process while the pointer
// moves over the board every 10 ms for 5 s, and of the renderers of both left idle for 10 s.
// The game's first frame with the board is its first screen, drawn at build time by the same
// program, which stands in until the program presents its own; the time to that present is a
// row of its own. Prints the table; the game must stay within three times the peer's bytes and
// draw its board and move its pointer about as the peer does (bounds below, from the spread).
//
// usage: node peer_test.mjs --dir WEB_DIR --chromium PATH [--rounds N]
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
  // The game's board: 320 px square from (40, 90) of the 640 x 480 screen.
  board: async (page) => {
    const box = await page.locator('#screen').boundingBox();
    const scale = box.width / 640;
    return { x: box.x + 40 * scale, y: box.y + 90 * scale, size: 320 * scale };
  },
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

let browser, scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'quadrivo-peer-'));
  await BuildPeerBoard(join(scratch, 'peer'));
  game.served = await ServeFolder(options.dir);
  peer.served = await ServeFolder(join(scratch, 'peer'));
  browser = await LaunchBrowser(options.chromium);
});

after(async () => {
  await browser?.close();
  game.served?.server.close();
  peer.served?.server.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A first visit in a fresh context: the bytes and requests the server answered, and the time
// from the navigation to the first animation frame that found the board drawn.
async function FirstVisit(side) {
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

// The pointer circles over the board every 10 ms for 5 s (sent at their times, not one after
// the other's answer): the processor time of the page's renderer and of the GPU process.
async function PointerMotion(side, page, renderer) {
  const board = await side.board(page);
  const centre = [board.x + board.size / 2, board.y + board.size / 2], radius = 0.375 * board.size;
  const At = (i) => [centre[0] + radius * Math.cos(i / 20), centre[1] + radius * Math.sin(i / 20)];
  await page.bringToFront();
  await page.mouse.move(...At(0));
  await page.waitForTimeout(300);
  const [gpu] = await BrowserProcesses(browser, 'GPU');
  const start = [ProcessTime_ms(renderer), ProcessTime_ms(gpu)], startWall = Date.now();
  const moves = [];
  for (let i = 1; i <= 500; ++i) {
    moves.push(page.mouse.move(...At(i)));
    const early = startWall + 10 * i - Date.now();
    if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
  }
  await Promise.all(moves);
  await page.waitForTimeout(100);  // the last frames drawn
  return { renderer_ms: ProcessTime_ms(renderer) - start[0], gpu_ms: ProcessTime_ms(gpu) - start[1] };
}

const Median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
// The spread of a row: the largest of the rounds' ratios over the smallest.
const Spread = (ratios) => Math.max(...ratios) / Math.min(...ratios);

describe('the page beside a generic web chessboard', () => {
  it(`measures both in ${kRounds} interleaved rounds at 1366 x 768 and prints the table`, async (t) => {
    const rows = { visit: [], frame: [], program: [], pointer: [], gpu: [] };
    const open = [];
    for (let round = 0; round < kRounds; ++round) {
      const order = round % 2 ? [peer, game] : [game, peer];
      const figures = new Map();
      for (const side of order) {
        const visit = await FirstVisit(side);
        const renderer = await RendererOf(browser, visit.page);
        figures.set(side, { ...visit, ...(await PointerMotion(side, visit.page, renderer)), renderer });
      }
      const [g, p] = [figures.get(game), figures.get(peer)];
      rows.visit.push({ game: g.bytes, peer: p.bytes, requests: [g.requests, p.requests] });
      rows.frame.push({ game: g.boardFrame_ms, peer: p.boardFrame_ms });
      rows.program.push({ game: g.programFrame_ms, peer: p.boardFrame_ms });
      rows.pointer.push({ game: g.renderer_ms, peer: p.renderer_ms });
      rows.gpu.push({ game: g.gpu_ms, peer: p.gpu_ms });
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
    // The pointer's moves cost what the peer's do: a round's ratio swings from 0.7 to 1.7 on a
    // loaded machine, the medians of 4 rounds from 0.8 to 1.25; a pointer drawn into the canvas
    // at every move gave 1.87 to 2.3. The bound lies between.
    for (const name of ['pointer', 'gpu']) {
      const ratio = Median(ratios(rows[name]));
      assert.ok(ratio <= 1.5, `the pointer's moves cost ${ratio.toFixed(2)} times the peer's (${name} row)`);
    }
  });
});
