// The move count from the starting position by three programs in one run: the game's routines
// (quadrivo-perft), the outside engine (stockfish's "go perft") and chess.js's perft(). Each
// time is of the count alone: the engine is started and ready before its clock starts, and
// quadrivo-perft times itself. Usage: node compare_perft.mjs QUADRIVO_PERFT STOCKFISH DEPTH RUNS
import { spawn, execFileSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { performance } from 'node:perf_hooks';
import { Chess } from 'chess.js';

const [quadrivoPerft, stockfish, depthText = '5', runsText = '3'] = process.argv.slice(2);
const depth = Number(depthText);
const runs = Number(runsText);

function ours() {
  const out = execFileSync(quadrivoPerft, [String(depth)], { encoding: 'utf8' });
  const [, , count, ms] = out.trim().split(/\s+/);
  return { count: Number(count), ms: Number(ms) };
}

// One engine process for all runs, ready before the first; its clock starts when the command
// is written.
async function startEngine() {
  const child = spawn(stockfish, [], { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = createInterface({ input: child.stdout });
  const waiters = [];
  lines.on('line', (line) => {
    if (waiters.length && waiters[0].test(line)) waiters.shift().resolve(line);
  });
  const until = (pattern) => new Promise((resolve) => waiters.push({ test: (l) => pattern.test(l), resolve }));
  child.stdin.write('uci\nisready\n');
  await until(/^readyok/);
  return {
    async count() {
      const done = until(/^Nodes searched/);
      const start = performance.now();
      child.stdin.write(`go perft ${depth}\n`);
      const line = await done;
      return { count: Number(line.split(':')[1]), ms: performance.now() - start };
    },
    quit() { child.stdin.write('quit\n'); },
  };
}

// The engine as a command: started, counting, ended; its clock covers the whole process.
function engineProcess() {
  const start = performance.now();
  const out = execFileSync(stockfish, [], { input: `go perft ${depth}\nquit\n`, encoding: 'utf8' });
  const line = out.split('\n').find((l) => l.startsWith('Nodes searched'));
  return { count: Number(line.split(':')[1]), ms: performance.now() - start };
}

function chessJs() {
  const chess = new Chess();
  const start = performance.now();
  const count = chess.perft(depth);
  return { count, ms: performance.now() - start };
}

const best = (list) => list.reduce((a, b) => (b.ms < a.ms ? b : a));
// The two fast counts take turns, so that both see the machine in the same moods.
const engine = await startEngine();
const oursRuns = [], engineRuns = [];
for (let i = 0; i < runs; ++i) {
  oursRuns.push(ours());
  engineRuns.push(await engine.count());
}
engine.quit();
const quadrivo = best(oursRuns);
const sf = best(engineRuns);
const pairRatios = oursRuns.map((r, i) => r.ms / engineRuns[i].ms).sort((a, b) => a - b);
const medianRatio = pairRatios[Math.floor(pairRatios.length / 2)];
const sfProcess = best(Array.from({ length: runs }, engineProcess));
const cj = best(Array.from({ length: Math.max(1, Math.min(runs, 2)) }, chessJs));

const row = (name, r, note) =>
  `| ${name} | ${r.count} | ${(r.ms / 1000).toFixed(3)} | ${note} |`;
console.log(`Move count from the starting position, depth ${depth} (best of ${runs}, the game and the engine taking turns; chess.js best of ${Math.max(1, Math.min(runs, 2))})`);
console.log('');
console.log('| program | count | seconds | ratio |');
console.log('|---|---|---|---|');
console.log(row('Quadrivo (MarkTargets, trial, TestCheck)', quadrivo, '1'));
console.log(row('stockfish go perft', sf,
  `Quadrivo takes ${(quadrivo.ms / sf.ms).toFixed(1)} x its time (median of the ${runs} pairs: ${medianRatio.toFixed(1)} x)`));
console.log(row('stockfish as a whole process (start, network, count)', sfProcess,
  `Quadrivo takes ${(quadrivo.ms / sfProcess.ms).toFixed(1)} x its time`));
console.log(row('chess.js perft()', cj, `Quadrivo is ${(cj.ms / quadrivo.ms).toFixed(1)} x faster`));
console.log('');
console.log('The counts differ by the en passant captures, which the game does not allow');
console.log(`(stockfish and chess.js count them): ${sf.count - quadrivo.count} at this depth.`);
