// Prints the Google benchmarks' JSON output as a table, each figure beside its baseline: the
// rules against one look at every square, the drawing against writing every pixel once.
// Usage: node ratios.mjs RESULTS.json
import { readFileSync } from 'node:fs';

const results = JSON.parse(readFileSync(process.argv[2], 'utf8')).benchmarks;
const ns = (b) => b.cpu_time * { ns: 1, us: 1e3, ms: 1e6, s: 1e9 }[b.time_unit];
const byName = Object.fromEntries(results.map((b) => [b.name, b]));
const baselineOf = (name) => (/Draw|Scroll/.test(name) ? 'BM_BaselineScreenFill' : 'BM_BaselineBoardScan');
const shown = (t) => (t >= 1e6 ? `${(t / 1e6).toFixed(2)} ms` : t >= 1e3 ? `${(t / 1e3).toFixed(1)} µs` : `${t.toFixed(0)} ns`);

console.log('| benchmark | processor time | baseline | ratio |');
console.log('|---|---|---|---|');
for (const b of results) {
  if (b.name.startsWith('BM_Baseline')) continue;
  if (b.name.startsWith('BM_MoveCount')) {
    // Its baseline is the outside programs' count, in the table of the move count.
    console.log(`| ${b.name.replace(/^BM_/, '')} | ${shown(ns(b))} | (${(b['nodes/s'] / 1e6).toFixed(2)} M sequences/s; see the move count) | |`);
    continue;
  }
  const base = byName[baselineOf(b.name)];
  console.log(`| ${b.name.replace(/^BM_/, '')} | ${shown(ns(b))} | ${base.name.replace(/^BM_/, '')} ${shown(ns(base))} | ${(ns(b) / ns(base)).toFixed(1)} |`);
}
