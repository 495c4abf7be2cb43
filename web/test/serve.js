// Serves the built page from one folder on 127.0.0.1 (never on other addresses), with the types a
// browser needs (application/wasm for streaming compilation). Used by scripts/web.sh and the tests.
//   node serve.js <site folder> [port]      prints the page's address; port 0 picks a free one
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

function serve(root, port) {
  const base = path.resolve(root);
  const server = http.createServer(function (req, res) {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    // Only files inside the site folder are served.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, function (err, body) {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(body);
    });
  });
  return new Promise(function (resolve, reject) {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', function () { resolve(server); });
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.js <site folder with index.html> [port]');
    process.exit(2);
  }
  serve(root, port).then(function (server) {
    console.log('Tarrowby: http://127.0.0.1:' + server.address().port + '/');
  }, function (err) {
    console.error('serve: ' + err.message);
    process.exit(1);
  });
}
