// The measuring peer's page: a generic web chessboard from npm (peer/board.js with its styles),
// bundled and minified as such a page ships, into a folder of its own beside the game's.
import { copyFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const here = join(dirname(fileURLToPath(import.meta.url)), 'peer');

export async function BuildPeerBoard(folder) {
  mkdirSync(folder, { recursive: true });
  await build({
    entryPoints: [join(here, 'board.js'), join(here, 'board.css')],
    bundle: true, minify: true, format: 'iife', target: 'es2020', outdir: folder, logLevel: 'error',
  });
  copyFileSync(join(here, 'index.html'), join(folder, 'index.html'));
}
