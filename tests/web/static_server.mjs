// A tiny static file server for the page's folder, on 127.0.0.1 only. It serves as common
// servers do: every answer may be kept by the browser if it asks again first (no-cache with
// an entity tag, 304 when unchanged). It counts the bytes of the bodies it sends.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves root on a free port; resolves to { server, url, sent }, where sent() tells the body
// bytes and requests answered since the last call.
export function ServeFolder(root) {
  const base = normalize(root);
  let sentBytes = 0, requests = 0;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(base, path === '/' ? 'index.html' : path));
    if (file !== base && !file.startsWith(base.endsWith(sep) ? base : base + sep)) {
      response.writeHead(403).end();
      return;
    }
    ++requests;
    try {
      const body = await readFile(file);
      const tag = '"' + createHash('sha1').update(body).digest('hex') + '"';
      const headers = { 'Cache-Control': 'no-cache', ETag: tag };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, {
        ...headers,
        'Content-Type': kTypes[extname(file).toLowerCase()] ?? 'application/octet-stream',
        'Content-Length': body.length,
      });
      sentBytes += body.length;
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  const sent = () => {
    const counted = { bytes: sentBytes, requests };
    sentBytes = 0;
    requests = 0;
    return counted;
  };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, sent });
    });
  });
}
