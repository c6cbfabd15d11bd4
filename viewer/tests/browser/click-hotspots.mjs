// Clicks points of map pages in Debian's Chromium (driven by playwright-core)
// and reports where each click navigated.
//
// Usage: node click-hotspots.mjs PLAN.json
// PLAN: { "pages": [ { "file": "/abs/map.svg", "clicks": [ { "x": 10, "y": 20, "what": "..." } ] } ] }
// Prints { "results": [ { "page": ..., "what": ..., "navigated": URL or null } ] }.
//
// The pages are served from their files under http://viewer.test/ by the
// route handler, which also intercepts every other request: a hotspot's
// navigation is recorded and answered with an empty page, never sent out.
import { readFileSync, existsSync } from 'node:fs';
import { delimiter, join, basename, dirname, extname } from 'node:path';
import { createRequire } from 'node:module';

// playwright-core lives in the test packages' folder (PLENVIA_NODE_MODULES).
const require = createRequire(join(process.env.PLENVIA_NODE_MODULES || '.', 'index.js'));
const { chromium } = require('playwright-core');

const plan = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const site = 'http://viewer.test/';
const types = { '.svg': 'image/svg+xml', '.html': 'text/html', '.png': 'image/png' };

function onPath(name) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(folder, name);
    if (existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not on PATH`);
}

const browser = await chromium.launch({
  executablePath: onPath('chromium'),
  headless: true,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync'],
  timeout: 60000,
});
const results = [];
try {
  for (const entry of plan.pages) {
    const folder = dirname(entry.file);
    const context = await browser.newContext({ viewport: { width: 1200, height: 1100 } });
    const page = await context.newPage();
    let navigated = null;
    let heard = () => {};
    await page.route('**/*', async (route) => {
      const url = route.request().url();
      if (url.startsWith(site)) {
        const name = decodeURIComponent(url.slice(site.length).split(/[?#]/)[0]);
        const path = join(folder, basename(name));
        if (!existsSync(path)) return route.fulfill({ status: 404, body: 'not found' });
        return route.fulfill({ status: 200, contentType: types[extname(path)] || 'application/octet-stream',
                               body: readFileSync(path) });
      }
      if (route.request().isNavigationRequest()) {
        navigated = url;
        heard();
      }
      return route.fulfill({ status: 200, contentType: 'text/html', body: '<!DOCTYPE html><title>hit</title>' });
    });
    const address = site + basename(entry.file);
    for (const click of entry.clicks) {
      await page.goto(address, { waitUntil: 'load' });
      navigated = null;
      const navigation = new Promise((resolve) => { heard = resolve; });
      await page.mouse.click(click.x, click.y);
      // A click that navigates does so at once; one that does not is given
      // the time to prove it.
      await Promise.race([navigation, new Promise((resolve) => setTimeout(resolve, 2000))]);
      // Let the hotspot's page arrive before the map is loaded again.
      const target = navigated;
      if (target !== null) await page.waitForURL((url) => url.href === target, { timeout: 10000 }).catch(() => {});
      results.push({ page: basename(entry.file), what: click.what, navigated });
    }
    await context.close();
  }
} finally {
  await browser.close();
}
process.stdout.write(JSON.stringify({ results }) + '\n');
