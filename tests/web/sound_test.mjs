// The page's speaker: a session played by the mouse (a tone after a quiet spell long enough
// for the page to suspend its sound, a refusal, a check) is heard as the samples the audio
// worklet played, each burst equal to `quadrivo-headless --wav` of the same clicks from its
// start to its first change of tone, within rounding; the mute and the level beside the
// canvas, by the keyboard, kept for the next visit.
//
// usage: node sound_test.mjs --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import {
  ClickScreen, CloseTestRun, OpenTestRun, WaitForGame
} from './browser_helpers.mjs';

const { values: options } = parseArgs({
  options: { dir: { type: 'string' }, native: { type: 'string' }, chromium: { type: 'string' } },
});
assert.ok(options.dir && options.native && options.chromium,
  'usage: --dir WEB_DIR --native NATIVE_BUILD_DIR --chromium PATH');

const kRate = 48000, kStepHalfWidth = 24;
const Square = (name) => [40 * (name.charCodeAt(0) - 96) + 20, 430 - 40 * Number(name[1])];

let served, browser, scratch;

before(async () => ({ served, browser, scratch } =
  await OpenTestRun(options.dir, options.chromium, 'sound')));
after(() => CloseTestRun({ served, browser, scratch }));

// The 16-bit samples of a WAV file's data chunk.
function WavSamples(path) {
  const bytes = readFileSync(path);
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') {
      return Int16Array.from({ length: size / 2 }, (_, i) => bytes.readInt16LE(at + 8 + 2 * i));
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path}: no data chunk`);
}

// The headless tool's sound and tones after the script lines.
function Headless(lines) {
  const script = join(scratch, 'session.txt'), wav = join(scratch, 'session.wav'), tones = join(scratch, 'tones.txt');
  writeFileSync(script, ['wait 500', ...lines, ''].join('\n'));
  const dist = resolve(options.native, 'dist');
  const run = spawnSync(join(dist, 'quadrivo-headless'), ['--dir', dist, '--wav', wav, '--tones', tones, script],
    { cwd: scratch, encoding: 'utf8' });
  assert.equal(run.status, 3, `the headless run ended with ${run.status}: ${run.stderr}`);
  const toneList = readFileSync(tones, 'utf8').trim().split('\n').map((line) => {
    const [start_ms, frequency_hz, duration_ms] = line.split(' ').map(Number);
    return { start_ms, frequency_hz, duration_ms };
  });
  return { samples: WavSamples(wav), tones: toneList };
}

// Bursts of tones: a tone that starts after the one before has ended and some silence begins
// one (the speaker comes to rest in about 30 ms).
function Bursts(tones) {
  const bursts = [];
  for (const tone of tones) {
    const last = bursts.at(-1)?.at(-1);
    if (last && tone.start_ms - (last.start_ms + last.duration_ms) < 40) bursts.at(-1).push(tone);
    else bursts.push([tone]);
  }
  return bursts;
}

describe('the speaker in the page', () => {
  it('plays the headless tool\'s samples, the first tone after a quiet spell whole', async (t) => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(served.url);
    await WaitForGame(page);
    const lines = [];
    const Click = async (x, y, settle_ms) => {
      await ClickScreen(page, x, y);
      await page.waitForTimeout(settle_ms);
      lines.push(`click ${x} ${y}`, `wait ${settle_ms}`);
    };
    // The first gesture starts the sound (on the status line: no tone); then a quiet spell.
    await Click(600, 460, 0);
    await page.waitForFunction(() => QuadrivoPage.soundOn());
    await page.evaluate(() => QuadrivoPage.captureSound());
    const audio = await page.evaluate(() => ({ rate: QuadrivoPage.soundRate(), latency: QuadrivoPage.soundLatency() }));
    await page.waitForTimeout(3500);
    lines.push('wait 3500');
    assert.equal(await page.evaluate(() => QuadrivoPage.soundState()), 'suspended', 'quiet, the sound rests');
    await Click(...Square('e4'), 500);  // an empty square
    await Click(...Square('e2'), 300);
    await Click(...Square('e5'), 500);  // refused
    for (const square of ['e2', 'e2', 'e4', 'd7', 'd5', 'f1']) await Click(...Square(square), 300);
    await Click(...Square('b5'), 1500);  // check
    const played = await page.evaluate(() => QuadrivoPage.capturedSound());
    const { samples, tones } = Headless(lines);
    const bursts = Bursts(tones);
    assert.deepEqual(bursts.map((b) => b.map((tone) => tone.frequency_hz)), [[100], [400], [1500, 1200]]);
    assert.equal(played.length, bursts.length, `${played.length} bursts played`);
    let largest = 0;
    bursts.forEach((burst, b) => {
      // From the burst's start to its first change, where the page's real clock first differs
      // from the tool's virtual one; then its length, which the page's timers stretch a little.
      const first = Math.round(burst[0].start_ms * kRate / 1000) - kStepHalfWidth;
      const common = Math.round(burst[0].duration_ms * kRate / 1000);
      for (let i = 0; i < common; ++i) {
        const difference = Math.abs(played[b][i] - samples[first + i]);
        largest = Math.max(largest, difference);
        assert.ok(difference <= 1, `burst ${b} sample ${i}: ${played[b][i]}, the tool's ${samples[first + i]}`);
      }
      const end = burst.at(-1).start_ms + burst.at(-1).duration_ms - burst[0].start_ms;
      const length_ms = played[b].length / kRate * 1000;
      assert.ok(length_ms > end && length_ms < end + 100, `burst ${b}: ${length_ms.toFixed(1)} ms for ${end} ms of tones`);
    });
    t.diagnostic(`${bursts.length} bursts, ${played.flat().length} samples at ${audio.rate} Hz, ` +
      `the largest difference from the tool's ${largest}; the context's own latency ${audio.latency}`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('mutes and sets the level beside the canvas by the keyboard, kept for the next visit', async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await page.goto(served.url);
    await WaitForGame(page);
    const mute = page.locator('#sound-mute'), level = page.locator('#sound-level');
    assert.equal(await mute.getAttribute('aria-label'), 'Silenciar');
    assert.equal(await level.getAttribute('aria-label'), 'Volumen');
    const [canvas, controls] = await Promise.all([page.locator('#screen').boundingBox(), page.locator('#controls').boundingBox()]);
    assert.ok(canvas.x + canvas.width <= controls.x || controls.y + controls.height <= canvas.y,
      'the controls beside the canvas, not on it');
    await mute.focus();
    await page.keyboard.press('Enter');  // the first gesture too: the sound starts
    assert.equal(await mute.getAttribute('aria-pressed'), 'true');
    await page.waitForFunction(() => QuadrivoPage.soundOn());
    assert.equal(await page.evaluate(() => QuadrivoPage.soundGain()), 0);
    await level.focus();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await level.inputValue(), '90');
    await page.keyboard.press('ArrowDown');  // the game's cursor keys stay with the slider
    assert.equal(await level.inputValue(), '85');
    await mute.click();
    assert.ok(Math.abs(await page.evaluate(() => QuadrivoPage.soundGain()) - 0.85) < 1e-6, 'the level heard');
    await mute.click();
    await page.reload();
    await WaitForGame(page);
    assert.equal(await mute.getAttribute('aria-pressed'), 'true');
    assert.equal(await level.inputValue(), '85');
    await mute.click();
    assert.equal(await mute.getAttribute('aria-pressed'), 'false');
    await context.close();
  });
});
