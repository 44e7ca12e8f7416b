// The screen read aloud beside the canvas: after a move, a refusal, a check, the about box, a
// mate and a promotion, played by the mouse, the page's live region holds the texts that the
// headless tool reports in the message box and on the status line after the same clicks; the
// move list is a list, every text is there on request, nothing of it shows or takes room, and
// axe finds no violation.
//
// usage: node read_aloud_test.mjs --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import AxeBuilder from '@axe-core/playwright';

import {
  ClickScreen, CloseTestRun, MoveTo, OpenTestRun, WaitForGame
} from './browser_helpers.mjs';

const { values: options } = parseArgs({
  options: {
    dir: { type: 'string' }, native: { type: 'string' }, chromium: { type: 'string' },
    shots: { type: 'string' },
  },
});
assert.ok(options.dir && options.native && options.chromium,
  'usage: --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH');

const Square = (name) => [40 * (name.charCodeAt(0) - 96) + 20, 430 - 40 * Number(name[1])];
const NewGameButton = [26, 34], AboutButton = [72, 34];
// The areas the page speaks, as page.js has them.
const kMessageBox = [411, 361, 599, 409], kStatusBar = [5, 457, 634, 474];
const Inside = (t, [x1, y1, x2, y2]) => t.left >= x1 && t.right <= x2 && t.top >= y1 && t.bottom <= y2;

// One step of a session: what the page does and the same as headless script lines.
const Moves = (moves) => {
  const squares = moves.split(' ').flatMap((move) => [move.slice(0, 2), move.slice(2, 4)]);
  return {
    lines: squares.flatMap((square) => [`click ${Square(square).join(' ')}`, 'wait 300']),
    async play(page) {
      for (const square of squares) {
        await ClickScreen(page, ...Square(square));
        await page.waitForTimeout(300);
      }
    },
  };
};
// A toolbar button is pointed at first, so that the toolbar watches it.
const Button = (button) => ({
  lines: [`move ${button.join(' ')}`, 'wait 150', `click ${button.join(' ')}`, 'wait 400'],
  async play(page) {
    await MoveTo(page, ...button);
    await page.waitForTimeout(150);
    await ClickScreen(page, ...button);
    await page.waitForTimeout(400);
  },
});
const Click = (x, y) => ({
  lines: [`click ${x} ${y}`, 'wait 300'],
  async play(page) {
    await ClickScreen(page, x, y);
    await page.waitForTimeout(300);
  },
});
const Key = (name, key) => ({
  lines: [`key ${name}`, 'wait 200'],
  async play(page) {
    await page.keyboard.press(key);
    await page.waitForTimeout(200);
  },
});

let served, browser, scratch;

before(async () => ({ served, browser, scratch } =
  await OpenTestRun(options.dir, options.chromium, 'read')));
after(() => CloseTestRun({ served, browser, scratch }));

// The texts quadrivo-headless reports after the script lines, once their tones are over.
let runs = 0;
function HeadlessTexts(lines) {
  const script = join(scratch, `texts-${++runs}.txt`);
  writeFileSync(script, ['wait 500', ...lines, 'wait 1500', 'texts', ''].join('\n'));
  const dist = resolve(options.native, 'dist');
  const run = spawnSync(join(dist, 'quadrivo-headless'), ['--dir', dist, script],
    { cwd: scratch, encoding: 'utf8' });
  assert.equal(run.status, 3, `the headless run ended with ${run.status}: ${run.stderr}`);
  const report = run.stdout.split('\n');
  return report.slice(report.findIndex((line) => line.startsWith('texts at ')) + 1)
    .filter((line) => line !== '').map((line) => {
      const fields = line.split(' ');
      const [left, top, right, bottom] = fields.slice(0, 4).map(Number);
      return { left, top, right, bottom, text: fields.slice(7).join(' ') };
    });
}

const LiveTexts = (page) => page.locator('#reader-live p').allTextContents();

// Waits until the live region says what it must (the page plays in real time).
async function WaitForLive(page, want, what) {
  const deadline = Date.now() + 10000;
  let got;
  while (JSON.stringify(got = await LiveTexts(page)) !== JSON.stringify(want) && Date.now() < deadline) {
    await page.waitForTimeout(50);
  }
  assert.deepEqual(got, want, what);
}

describe('the screen read aloud beside the canvas', () => {
  let context, page, errors;
  const played = [];
  before(async () => {
    context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    page = await context.newPage();
    errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(served.url);
    await WaitForGame(page);
  });
  after(async () => context?.close());

  // Plays the steps in the page, then compares the live region with the headless tool's
  // message box and status line after every step played so far.
  async function Play(what, ...steps) {
    return PlayAndSettle(what, 0, ...steps);
  }
  // The same, then both wait settle_ms (for the tones to end before the next step).
  async function PlayAndSettle(what, settle_ms, ...steps) {
    for (const step of steps) {
      await step.play(page);
      played.push(...step.lines);
    }
    const reported = HeadlessTexts(played);
    const spoken = reported.filter((t) => Inside(t, kMessageBox) || Inside(t, kStatusBar)).map((t) => t.text);
    assert.ok(spoken.length >= 2, `${what}: the headless tool reports ${JSON.stringify(spoken)}`);
    await WaitForLive(page, spoken, what);
    if (settle_ms > 0) {
      await page.waitForTimeout(settle_ms);
      played.push(`wait ${settle_ms}`);
    }
    return reported;
  }

  it('speaks the first screen, a refusal, a move and a check as the headless tool reads them', async () => {
    const live = page.locator('#reader-live');
    assert.equal(await live.getAttribute('aria-live'), 'polite');
    assert.equal(await live.getAttribute('lang'), 'es');
    await Play('the first screen');
    await Play('a refusal', Moves('e2e5'));
    await Play('a move', Click(...Square('e2')), Moves('e2e4'));  // e2 again lets it go
    await Play('a check', Moves('d7d5 f1b5'));
    assert.deepEqual(await page.locator('#reader-moves li').allTextContents(), ['0 Pe2-e4 Pd7-d5', '1 Af1-b5']);
  });

  it('keeps its texts through the about box and gives every text on request', async () => {
    await Play('the about box open', Button(AboutButton));
    await page.evaluate(() => { document.getElementById('reader-all').open = true; });
    const all = page.locator('#reader-texts li');
    await page.waitForFunction(() => [...document.querySelectorAll('#reader-texts li')]
      .some((li) => 'Taller de Juegos Quadrivo'.startsWith(li.textContent) && li.textContent.length > 3));
    const texts = await all.allTextContents();
    for (const text of ['Quadrivo', 'Estado de juego', 'Turno :', 'Jug    Blancas       Negras']) {
      assert.ok(texts.includes(text), `${text} in ${JSON.stringify(texts)}`);
    }
    await Play('the about box closed', Click(320, 240));
    const axe = await new AxeBuilder({ page }).analyze();
    assert.deepEqual(axe.violations.map((v) => `${v.id}: ${v.help}`), []);
  });

  it('speaks a mate and a promotion, and takes no room on the page', async () => {
    await PlayAndSettle('a mate', 3000, Button(NewGameButton), Moves('f2f3 e7e5 g2g4 d8h4'));
    await Play('the promotion dialog', Button(NewGameButton),
      Moves('h2h4 g7g5 h4g5 g8f6 g5f6 a7a6 f6e7 a6a5 e7d8'));
    await Play('a promotion', Key('Right', 'ArrowRight'), Key('Enter', 'Enter'));
    const box = await page.locator('#reader').boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, `the reader takes ${box.width} x ${box.height}`);
    const axe = await new AxeBuilder({ page }).analyze();
    assert.deepEqual(axe.violations.map((v) => `${v.id}: ${v.help}`), []);
    assert.deepEqual(errors, []);
  });
});
