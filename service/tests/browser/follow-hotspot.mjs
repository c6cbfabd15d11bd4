// Opens a map page from the map service in Debian's Chromium (driven by
// playwright-core), checks that its picture arrived, and follows a hotspot:
// finds a point of the picture where an <area> of the image map takes the
// click, clicks it, and reports where the browser went.
//
// Usage: node follow-hotspot.mjs PAGE_URL SCREENSHOT.png
// Prints one line of JSON: { image: {...}, areas, point, expected, navigated }.
//
// Requests to the service's own address go through; every other request is
// answered here with an empty page (the hotspots point at the map site, which
// is not on this machine), and a navigation among them is recorded.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { createRequire } from 'node:module';

// playwright-core lives in the test packages' folder (PLENVIA_NODE_MODULES).
const require = createRequire(join(process.env.PLENVIA_NODE_MODULES || '.', 'index.js'));
const { chromium } = require('playwright-core');

const [pageUrl, screenshot] = process.argv.slice(2);
const service = new URL(pageUrl).origin;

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
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  timeout: 60000,
});
let report = {};
try {
  const context = await browser.newContext({ viewport: { width: 1200, height: 1000 } });
  const page = await context.newPage();
  let navigated = null;
  let heard = () => {};
  await page.route('**/*', async (route) => {
    const url = route.request().url();
    if (url.startsWith(service + '/')) return route.continue();
    if (route.request().isNavigationRequest()) {
      navigated = url;
      heard();
    }
    return route.fulfill({ status: 200, contentType: 'text/html', body: '<!DOCTYPE html><title>hit</title>' });
  });
  const response = await page.goto(pageUrl, { waitUntil: 'load' });
  await page.screenshot({ path: screenshot });

  // The picture as the browser has it, and a point where an area takes the
  // click: a grid over each area's bounding box until the browser's own hit
  // test names that area (the topmost area wins where they overlap).
  const found = await page.evaluate(() => {
    const img = document.querySelector('img');
    const box = img.getBoundingClientRect();
    const areas = [...document.querySelectorAll('area')];
    for (const area of areas) {
      const c = area.coords.split(',').map(Number);
      const xs = c.filter((_, i) => i % 2 === 0);
      const ys = c.filter((_, i) => i % 2 === 1);
      const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
      for (let i = 1; i < 12; i++) {
        for (let j = 1; j < 12; j++) {
          const x = box.left + x0 + ((x1 - x0) * i) / 12;
          const y = box.top + y0 + ((y1 - y0) * j) / 12;
          if (document.elementFromPoint(x, y) === area) {
            return { areas: areas.length, point: { x, y }, expected: area.href };
          }
        }
      }
    }
    return { areas: areas.length, point: null, expected: null };
  });
  const image = await page.evaluate(() => {
    const img = document.querySelector('img');
    return { src: img.currentSrc, complete: img.complete, width: img.naturalWidth, height: img.naturalHeight };
  });
  report = { status: response.status(), image, ...found, navigated: null };
  if (found.point) {
    const navigation = new Promise((resolve) => { heard = resolve; });
    await page.mouse.click(found.point.x, found.point.y);
    await Promise.race([navigation, new Promise((resolve) => setTimeout(resolve, 5000))]);
    report.navigated = navigated;
    if (navigated) {
      await page.waitForURL((url) => url.href === navigated, { timeout: 10000 }).catch(() => {});
      report.landed = page.url();
    }
  }
  await context.close();
} finally {
  await browser.close();
}
process.stdout.write(JSON.stringify(report) + '\n');
