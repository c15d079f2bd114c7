// Browser benchmark (figures, not a pass/fail test), in Debian's headless Chromium: the time from
// navigation to the first drawing on the canvas, and the spacing of the game's drawn frames
// while the mouse drags shapes back and forth over the board. Beside each, the same figure of a
// plain canvas page that fills its canvas every animation frame, measured in the same run.
//   BP_WEB_URL=http://127.0.0.1:PORT/ node bench/browser_bench.mjs     (bench/README.md)
// With BP_WEB_URL_B naming a second served build, it compares the two builds' first draws
// instead: BP_WEB_PAIRS pairs (default 20), each pair's two loads in a random order, so a
// machine that slows down or speeds up during the run weighs on both alike.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";

// playwright-core is installed for the browser test (tests/web, npm ci there).
const { chromium } = createRequire(new URL("../tests/web/package.json", import.meta.url))("playwright-core");

const GAME_URL = process.env.BP_WEB_URL || "http://127.0.0.1:8080/";
const PLAIN = GAME_URL + "bench-plain-canvas.html";
const RUNS = 3;
const DRAG_MS = 3000;
const URL_B = process.env.BP_WEB_URL_B;
const PAIRS = Number(process.env.BP_WEB_PAIRS || 20);

// Notes the time of the first canvas drawing of each animation frame, from page start.
const RECORDER = () => {
  window.bpDraws = [];
  let noted = false;
  const note = () => {
    if (noted)
      return;
    noted = true;
    window.bpDraws.push(performance.now());
    queueMicrotask(() => { noted = false; });
  };
  for (const name of ["fillRect", "drawImage", "clearRect", "fillText"]) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) { note(); return original.apply(this, args); };
  }
};

const PLAIN_PAGE = `<!doctype html><canvas id="c" width="540" height="960"></canvas><script>
const g = document.getElementById("c").getContext("2d");
let x = 0;
(function frame() { g.fillStyle = "#141722"; g.fillRect(0, 0, 540, 960); g.fillStyle = "#3af";
  g.fillRect(x = (x + 3) % 500, 400, 40, 40); requestAnimationFrame(frame); })();
</script>`;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function measure(browser, url, drag) {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  // Only the plain page is served from here: a route on the game's page would hold each of its
  // requests for a round trip through this script, which the plain page's single one hardly feels.
  if (url === PLAIN)
    await page.route(PLAIN, (route) => route.fulfill({ contentType: "text/html", body: PLAIN_PAGE }));
  await page.addInitScript(RECORDER);
  await page.goto(url);
  await page.waitForFunction(() => window.bpDraws.length > 0, null, { timeout: 120000 });
  const firstDraw = await page.evaluate(() => window.bpDraws[0]);
  if (drag) {
    // The start-up flow (a consent question on a first visit) until a press would pick up a shape.
    await page.waitForFunction(() => window.Module && Module.calledRun && Module.bpState, null,
                               { timeout: 120000 });
    for (const deadline = Date.now() + 120000; Date.now() < deadline;) {
      const now = await page.evaluate(() => Module.bpState());
      if (now.scene === "Main" && now.ready)
        break;
      if (now.buttons && now.buttons.includes("YesButton"))
        await page.evaluate(() => Module.bpCommand("click YesButton"));
      await page.waitForTimeout(100);
    }
  } else {
    await page.waitForTimeout(500);
  }
  const from = await page.evaluate(() => performance.now());
  const end = Date.now() + DRAG_MS;
  await page.mouse.move(100, 800);
  await page.mouse.down();
  for (let i = 0; Date.now() < end; ++i)
    await page.mouse.move(100 + (i % 2 ? 300 : 0), i % 2 ? 300 : 800, { steps: 40 });
  await page.mouse.up();
  const deltas = await page.evaluate((start) => {
    const draws = window.bpDraws.filter((t) => t >= start);
    return draws.slice(1).map((t, i) => t - draws[i]);
  }, from);
  await page.close();
  return { firstDrawMs: firstDraw, p50: percentile(deltas, 0.5), p99: percentile(deltas, 0.99),
           max: Math.max(0, ...deltas),
           over25: 100 * deltas.filter((d) => d > 25).length / Math.max(1, deltas.length) };
}

// The first draw alone: the page loaded in a fresh context, as on a first visit.
async function firstDraw(browser, url) {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  await page.addInitScript(RECORDER);
  await page.goto(url);
  await page.waitForFunction(() => window.bpDraws.length > 0, null, { timeout: 120000 });
  const ms = await page.evaluate(() => window.bpDraws[0]);
  await page.close();
  return ms;
}

// The browser compiles the game's code function by function, on the page's thread, at each
// function's first call: how many it compiles in the task that starts the game (instantiation,
// main and the first frame) and how long that took, from a trace of one more load. Unlike the
// times above, the count is the same from run to run.
async function startCompiles(browser, url) {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  await browser.startTracing(page, { categories: ["disabled-by-default-devtools.timeline", "v8.wasm"] });
  await page.addInitScript(RECORDER);
  await page.goto(url);
  await page.waitForFunction(() => window.bpDraws.length > 0, null, { timeout: 120000 });
  const trace = JSON.parse((await browser.stopTracing()).toString());
  await page.close();
  const events = trace.traceEvents || trace;
  const start = events.find((e) => e.name === "wasm.SyncInstantiate");
  const task = start && events.find((e) => e.name === "RunTask" && e.tid === start.tid &&
                                      e.ts <= start.ts && start.ts <= e.ts + (e.dur || 0));
  if (!task)
    return null;
  const compiles = events.filter((e) => e.name === "wasm.CompileLazy" && e.tid === task.tid &&
                                        task.ts <= e.ts && e.ts <= task.ts + task.dur);
  return { functions: compiles.length,
           ms: +(compiles.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000).toFixed(2) };
}

async function comparePairs(browser) {
  const a = [], b = [], differences = [];
  for (let pair = 0; pair < PAIRS; ++pair) {
    const bFirst = Math.random() < 0.5;
    const first = await firstDraw(browser, bFirst ? URL_B : GAME_URL);
    const second = await firstDraw(browser, bFirst ? GAME_URL : URL_B);
    const [msA, msB] = bFirst ? [second, first] : [first, second];
    a.push(msA);
    b.push(msB);
    differences.push(msB - msA);
  }
  const stats = (values) => ({ min: +Math.min(...values).toFixed(2),
                               median: +percentile(values, 0.5).toFixed(2) });
  return { pairs: PAIRS,
           a: { url: GAME_URL, firstDrawMs: stats(a), startCompiles: await startCompiles(browser, GAME_URL) },
           b: { url: URL_B, firstDrawMs: stats(b), startCompiles: await startCompiles(browser, URL_B) },
           bMinusAMs: { median: +percentile(differences, 0.5).toFixed(2),
                        bFasterPairs: differences.filter((d) => d < 0).length } };
}

const executablePath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const browser = await chromium.launch({ executablePath, headless: true });
if (URL_B) {
  console.log(JSON.stringify(await comparePairs(browser), null, 2));
  await browser.close();
  process.exit(0);
}
const game = [], plain = [];
for (let run = 0; run < RUNS; ++run) {
  game.push(await measure(browser, GAME_URL, true));
  plain.push(await measure(browser, PLAIN, false));
}
const compiles = await startCompiles(browser, GAME_URL);
await browser.close();
const summary = (runs, key) => {
  const values = runs.map((r) => r[key]).sort((a, b) => a - b);
  return { min: +values[0].toFixed(2), median: +values[Math.floor(values.length / 2)].toFixed(2) };
};
const report = {};
for (const [name, runs] of [["game", game], ["plainCanvas", plain]])
  report[name] = { firstDrawMs: summary(runs, "firstDrawMs"), rafDeltaP50Ms: summary(runs, "p50"),
                   rafDeltaP99Ms: summary(runs, "p99"), rafDeltaMaxMs: summary(runs, "max"),
                   framesOver25MsPercent: summary(runs, "over25") };
report.game.startCompiles = compiles;
console.log(JSON.stringify(report, null, 2));
