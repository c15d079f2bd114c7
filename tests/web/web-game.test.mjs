// The browser build in Debian's headless Chromium, on a phone-sized touch screen: the game
// comes up, a finger drags a shape onto the board, the screenshot shows it and the drop is
// heard (the audio context made before the first touch, so making it never stalls a drag), the
// best score and the game in progress survive a reload, the keyboard alone plays with the colour
// symbols on under a reduced-motion preference, the board fills the width at full device
// resolution, the page's handle answers an error, not a fault, before the game runs, every
// screen shape from 9:21 to 16:9 is filled without bars, and on a slow line the page's own title
// shows before the game's first frame (the times are printed) and the code is downloaded once.
// As an installed web app: the manifest names icons that exist, a second visit loads and plays
// with the network cut, and a new build takes over on the next visit while the game in progress
// goes on.
// BP_WEB_URL names the served folder and BP_WEB_ROOT its place on disk, a copy of web/ the test
// may change (scripts/test-web.sh serves it); BP_WEB_SHOTS, when set, a folder for screenshots
// of the keyboard play and of every screen shape.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const URL = process.env.BP_WEB_URL || "http://127.0.0.1:8080/";
const ROOT = process.env.BP_WEB_ROOT;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Only ends a run that hangs: every wait below is on the game's own state, and a loaded machine
// may take a while to start the browser and compile the game.
const GAME_TIMEOUT_MS = 120000;
const BOARD_FILL = 0.85;

function chromiumOnPath() {
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

async function state(page) {
  return page.evaluate(() => Module.bpState());
}

async function command(page, line) {
  return page.evaluate((text) => Module.bpCommand(text), line);
}

async function cssPoint(page, x, y) {
  return JSON.parse(await command(page, `csspoint ${x} ${y}`)).css;
}

async function frames(page, count) {
  await page.evaluate((n) => new Promise((done) => {
    const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
    step();
  }), count);
}

// Waits until the game's own state says so; the bound only ends a run that hangs. `arg` is
// handed to the predicate inside the page.
async function until(page, predicate, what, arg = null) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: GAME_TIMEOUT_MS });
  } catch (error) {
    throw new Error(`waited for ${what}: ${JSON.stringify(await state(page))}`);
  }
}

// Presses a key on the page's keyboard and waits until the game's state shows its effect.
async function key(page, name, predicate, what, arg = null) {
  await page.keyboard.press(name);
  await until(page, predicate, what, arg);
  return state(page);
}

// Moves the keyboard focus with Tab onto the named button, presses it with Enter and waits for
// `effect` to show. `shot` names a screenshot of the focus taken before the press (into
// BP_WEB_SHOTS, when set).
async function pressWithKeys(page, button, effect, what, shot = null) {
  let now = await state(page);
  for (let i = 0; i < 10 && now.focus !== button; ++i)
    now = await key(page, "Tab", (from) => Module.bpState().focus !== from, "the focus to move", now.focus);
  assert.equal(now.focus, button, `the focus reaches ${button}`);
  if (shot && process.env.BP_WEB_SHOTS)
    await page.screenshot({ path: `${process.env.BP_WEB_SHOTS}/${shot}` });
  return key(page, "Enter", effect, what);
}

// Loads the page and answers the start-up flow (a consent question on a first visit) until a
// game takes input: a press on a tray shape would pick it up.
async function openGame(page) {
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(URL);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.bpState, null,
                             { timeout: GAME_TIMEOUT_MS });
  const deadline = Date.now() + GAME_TIMEOUT_MS;
  for (;;) {
    const now = await state(page);
    if (now.scene === "Main" && now.ready)
      return now;
    if (now.buttons && now.buttons.includes("YesButton"))
      await command(page, "click YesButton");
    assert.ok(Date.now() < deadline, `no game came up: ${JSON.stringify(now)}; page errors: ${errors}`);
    await page.waitForTimeout(100);
  }
}

async function touch(cdp, type, point) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x: point[0], y: point[1], id: 1, radiusX: 1, radiusY: 1, force: 1 }],
  });
}

// The first shape of the tray with a board cell where all of its cells fit on the empty board.
function pickMove(game) {
  const slot = game.tray.find((entry) => entry);
  const xs = slot.cells.map((c) => c[0]);
  const ys = slot.cells.map((c) => c[1]);
  const size = game.board.length;
  const target = [Math.max(0, -Math.min(...xs)), Math.max(0, -Math.min(...ys))];
  assert.ok(target[0] + Math.max(...xs) < size && target[1] + Math.max(...ys) < size);
  return { slot, target, cells: slot.cells.map((c) => [c[0] + target[0], c[1] + target[1]]) };
}

// The first tray shape and origin, row by row, where the shape fits the board; with the cells
// it would fill.
function firstFit(game) {
  const size = game.board.length;
  const free = (x, y) => x >= 0 && y >= 0 && x < size && y < size && game.board[size - 1 - y][x] === ".";
  for (const slot of game.tray) {
    if (!slot) continue;
    for (let y = 0; y < size; ++y)
      for (let x = 0; x < size; ++x)
        if (slot.cells.every(([cx, cy]) => free(x + cx, y + cy)))
          return { slot: slot.slot, x, y, cells: slot.cells.map(([cx, cy]) => [x + cx, y + cy]) };
  }
  throw new Error(`no shape fits: ${JSON.stringify(game.board)}`);
}

// Colour of the screenshot around a CSS point (device pixels), averaged over a small square.
async function colourAt(page, png, css, ratio) {
  return page.evaluate(async ({ data, x, y }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(x - 2, y - 2, 5, 5).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < pixels.length; i += 4)
      for (let c = 0; c < 3; ++c) sum[c] += pixels[i + c];
    return sum.map((v) => v / (pixels.length / 4));
  }, { data: png.toString("base64"), x: Math.round(css[0] * ratio), y: Math.round(css[1] * ratio) });
}

function distance(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

async function cellCss(page, game, cell) {
  const { origin, pitch } = game.geometry;
  return cssPoint(page, origin[0] + pitch * cell[0], origin[1] + pitch * cell[1]);
}

const results = [];
async function test(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok - ${name}`);
  } catch (error) {
    results.push(false);
    console.log(`not ok - ${name}\n  ${String(error && error.stack || error).replace(/\n/g, "\n  ")}`);
  }
}

const browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true });
try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  page.setDefaultTimeout(GAME_TIMEOUT_MS);
  page.setDefaultNavigationTimeout(GAME_TIMEOUT_MS);
  let bestAfterDrop = 0;
  let afterDrop = null;

  await test("a finger drags a shape from the tray onto the board, the screenshot shows it and the drop is heard", async () => {
    // When the page makes its audio contexts, and how many sounds start.
    await page.addInitScript(() => {
      const probe = { contextsBeforeTouch: 0, contextsAfterTouch: 0, touched: false, sounds: 0 };
      window.bpAudioProbe = probe;
      const Context = window.AudioContext;
      window.AudioContext = class extends Context {
        constructor(...args) {
          super(...args);
          probe[probe.touched ? "contextsAfterTouch" : "contextsBeforeTouch"]++;
        }
      };
      document.addEventListener("touchstart", () => { probe.touched = true; }, true);
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        probe.sounds++;
        return start.apply(this, args);
      };
    });
    const game = await openGame(page);
    assert.ok(game.board.every((row) => /^\.+$/.test(row)), "a new game starts on an empty board");
    const move = pickMove(game);
    const emptyCell = [game.board.length - 1, game.board.length - 1];
    assert.ok(!move.cells.some((c) => c[0] === emptyCell[0] && c[1] === emptyCell[1]));
    const before = await page.screenshot();

    const soundsBefore = await page.evaluate(() => window.bpAudioProbe.sounds);
    const cdp = await context.newCDPSession(page);
    const grab = await cssPoint(page, move.slot.center[0], move.slot.center[1]);
    await touch(cdp, "touchStart", grab);
    // The shape lifts above the finger: once it is up, move it by the gap between its origin
    // and the target cell.
    await until(page, () => { const now = Module.bpState(); return now.dragging && !now.lifting; },
                "the touched shape to be picked up and lifted");
    const lifted = (await state(page)).tray[move.slot.slot].origin;
    const goal = await cellCss(page, game, move.target);
    const from = await cssPoint(page, lifted[0], lifted[1]);
    const drop = [grab[0] + goal[0] - from[0], grab[1] + goal[1] - from[1]];
    const steps = 8;
    for (let i = 1; i <= steps; ++i) {
      await touch(cdp, "touchMove", [grab[0] + (drop[0] - grab[0]) * i / steps, grab[1] + (drop[1] - grab[1]) * i / steps]);
      await frames(page, 1);
    }
    await touch(cdp, "touchEnd", drop);
    await until(page, () => { const now = Module.bpState(); return now.ready && now.score > 0; },
                "the drop to land and the game to take input again");
    await until(page, (from) => window.bpAudioProbe.sounds > from, "the drop's sound to start", soundsBefore);
    const audio = await page.evaluate(() => window.bpAudioProbe);
    assert.deepEqual([audio.contextsBeforeTouch, audio.contextsAfterTouch], [1, 0],
                     `one audio context, made before the first touch: ${JSON.stringify(audio)}`);

    const after = await state(page);
    assert.equal(after.motion, 1, "full motion without a reduced-motion preference");
    const size = after.board.length;
    for (const [x, y] of move.cells)
      assert.notEqual(after.board[size - 1 - y][x], ".", `cell ${x},${y} holds a piece: ${after.board}`);
    assert.equal(after.score, move.cells.length);
    bestAfterDrop = after.best;
    afterDrop = after;
    assert.ok(bestAfterDrop >= after.score);

    const shot = await page.screenshot();
    const ratio = PHONE.deviceScaleFactor;
    const placedCss = await cellCss(page, after, move.target);
    const emptyCss = await cellCss(page, after, emptyCell);
    const placedBefore = await colourAt(page, before, placedCss, ratio);
    const placedAfter = await colourAt(page, shot, placedCss, ratio);
    const emptyAfter = await colourAt(page, shot, emptyCss, ratio);
    assert.ok(distance(placedBefore, placedAfter) > 60,
              `the target cell changed colour: ${placedBefore} -> ${placedAfter}`);
    assert.ok(distance(placedAfter, emptyAfter) > 60, `a piece differs from an empty cell: ${placedAfter} vs ${emptyAfter}`);
    assert.ok(distance(await colourAt(page, before, emptyCss, ratio), emptyAfter) < 30, "an untouched cell stays as it was");
  });

  await test("the best score and the unfinished game survive a reload of the page", async () => {
    assert.ok(bestAfterDrop > 0, "a drop scored before the reload");
    const stored = await page.evaluate(() => localStorage.getItem("blockpuzzle:BEST_SCORE"));
    assert.equal(stored, `i:${bestAfterDrop}`);
    await page.reload();
    const game = await openGame(page);
    assert.equal(game.best, bestAfterDrop);
    // The game in progress comes back as it was after its last finished move.
    assert.equal(game.score, afterDrop.score);
    assert.deepEqual(game.board, afterDrop.board);
    const shapes = (tray) => tray.map((slot) => slot && { cells: slot.cells, color: slot.color });
    assert.deepEqual(shapes(game.tray), shapes(afterDrop.tray));
  });

  await test("another tab's higher best stays, and a write the storage refuses lands once it can, at the latest when the page hides", async () => {
    const game = await state(page);
    assert.ok(game.ready, "the game takes input");
    const item = (key) => page.evaluate((name) => localStorage.getItem(name), `blockpuzzle:${key}`);
    const savedScore = async () => JSON.parse((await item("SavedGame")).substring(2)).score;
    // Another tab of the game has set a higher best since this page read the storage.
    const higher = game.best + 1000;
    await page.evaluate((text) => localStorage.setItem("blockpuzzle:BEST_SCORE", text), `i:${higher}`);
    // The storage is full for a while.
    await page.evaluate(() => {
      window.bpSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function() {
        throw new DOMException("the quota is exceeded", "QuotaExceededError");
      };
    });
    // Two moves while it is full: the session goes on, and each refused key is logged once.
    const log = [];
    let played = game;
    for (let i = 0; i < 2; ++i) {
      const move = firstFit(played);
      assert.equal(await command(page, `place ${move.slot} ${move.x} ${move.y}`), '{"placed":true}\n');
      await command(page, "frames 2");
      const now = await state(page);
      assert.ok(now.score > played.score, "the session goes on with the move");
      log.push(...now.log);
      played = now;
    }
    const refused = log.filter((line) => line.startsWith("[store] cannot write key 'SavedGame'"));
    assert.equal(refused.length, 1, `logged once: ${log}`);
    assert.equal(await savedScore(), game.score, "the refused write has not reached the storage");

    // Writing works again; the page hides before the store's next try, and the write lands.
    const landed = await page.evaluate(() => {
      Storage.prototype.setItem = window.bpSetItem;
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
      delete document.visibilityState;
      return { saved: localStorage.getItem("blockpuzzle:SavedGame"), best: localStorage.getItem("blockpuzzle:BEST_SCORE") };
    });
    assert.equal(JSON.parse(landed.saved.substring(2)).score, played.score);
    assert.equal(landed.best, `i:${higher}`, "the other tab's higher best is never lowered");
    assert.ok(played.score < higher);
    const after = await state(page);
    assert.ok(after.log.some((line) => line.startsWith("[store] writes reach")), `logged: ${after.log}`);
  });

  await test("the keyboard alone answers the first question, switches the symbols on and plays; the symbols show", async () => {
    const keys = await browser.newContext({ ...PHONE, reducedMotion: "reduce" });
    const tab = await keys.newPage();
    tab.setDefaultTimeout(GAME_TIMEOUT_MS);
    await tab.goto(URL);
    await tab.waitForFunction(() => window.Module && Module.calledRun && Module.bpState, null,
                              { timeout: GAME_TIMEOUT_MS });
    await until(tab, () => { const s = Module.bpState(); return (s.buttons || []).includes("YesButton") || (s.scene === "Main" && s.ready); },
                "the first question or the game");
    if ((await state(tab)).buttons.includes("YesButton"))
      await pressWithKeys(tab, "YesButton", () => !Module.bpState().buttons.includes("YesButton"),
                          "the question to be answered", "browser-question-focus.png");
    await until(tab, () => { const s = Module.bpState(); return s.scene === "Main" && s.ready; }, "the game");
    let game = await state(tab);
    assert.ok(game.motion < 1, `the page's reduced-motion preference lowers the motion: ${game.motion}`);
    assert.equal(game.store.REDUCE_MOTION, undefined, "the preference is the page's, not a stored setting");

    await key(tab, "Escape", () => Module.bpState().panels.MorePanel === "Show", "the pause panel");
    game = await pressWithKeys(tab, "MoreSymbolsSwitch", () => Module.bpState().store.COLOR_SYMBOLS === 1,
                               "the symbols to be switched on", "browser-pause-focus.png");
    assert.equal(game.store.COLOR_SYMBOLS, 1);
    await key(tab, "Escape", () => Module.bpState().ready, "the pause panel to close");

    for (let moves = 0; moves < 3; ++moves) {
      game = await state(tab);
      const move = firstFit(game);
      const score = game.score;
      game = await key(tab, String(move.slot + 1), (slot) => (Module.bpState().keyboard || {}).slot === slot,
                       "the shape to be selected", move.slot);
      while (game.keyboard.cell[0] !== move.x || game.keyboard.cell[1] !== move.y) {
        const [x, y] = game.keyboard.cell;
        const name = x < move.x ? "ArrowRight" : x > move.x ? "ArrowLeft" : y < move.y ? "ArrowUp" : "ArrowDown";
        game = await key(tab, name, (from) => String(Module.bpState().keyboard.cell) !== from, "the aim to move", String([x, y]));
      }
      await until(tab, () => { const s = Module.bpState(); return !s.lifting && s.keyboard.fits; }, "the preview");
      if (moves === 2 && process.env.BP_WEB_SHOTS)
        await tab.screenshot({ path: `${process.env.BP_WEB_SHOTS}/browser-symbols-keys-aiming.png` });
      game = await key(tab, "Enter", () => Module.bpState().ready, "the drop to land");
      const size = game.board.length;
      const at = (x, y) => game.board[size - 1 - y][x];
      const cleared = (x, y) => [...Array(size).keys()].every((i) => at(i, y) === ".") ||
                                [...Array(size).keys()].every((i) => at(x, i) === ".");
      for (const [cx, cy] of move.cells)
        assert.ok(at(cx, cy) !== "." || cleared(cx, cy), `cell ${cx},${cy} is filled or cleared: ${game.board}`);
      assert.ok(game.score >= score + move.cells.length, `the move scored: ${score} -> ${game.score}`);
    }

    // A placed piece carries its colour's symbol: somewhere in its middle the picture differs
    // from its corner. The symbols differ in shape (a ring is hollow, a bar is wide), so the
    // middle is sampled at several points. Under load the page may show a frame from before the
    // drop for a while: the check is repeated over the game's next frames.
    const size = game.board.length;
    const filled = [];
    for (let y = 0; y < size; ++y)
      for (let x = 0; x < size; ++x)
        if (game.board[size - 1 - y][x] !== ".") filled.push([x, y]);
    const { origin, pitch } = game.geometry;
    const cell = filled[0];
    const ratio = PHONE.deviceScaleFactor;
    const point = (dx, dy) => cssPoint(tab, origin[0] + pitch * (cell[0] + dx), origin[1] + pitch * (cell[1] + dy));
    const corner = await point(0.32, 0.32);
    const middles = [];
    for (const dx of [-0.2, -0.1, 0, 0.1, 0.2])
      for (const dy of [-0.2, -0.1, 0, 0.1, 0.2]) middles.push(await point(dx, dy));
    let contrast = 0;
    let seen = "";
    for (let attempt = 0; attempt < 30 && contrast <= 60; ++attempt) {
      const frame = (await state(tab)).frame;
      await until(tab, (from) => Module.bpState().frame >= from + 2, "two more frames", frame);
      const shot = await tab.screenshot();
      const rim = await colourAt(tab, shot, corner, ratio);
      contrast = 0;
      for (const at of middles) contrast = Math.max(contrast, distance(await colourAt(tab, shot, at, ratio), rim));
      seen = `${rim}`;
    }
    if (process.env.BP_WEB_SHOTS)
      await tab.screenshot({ path: `${process.env.BP_WEB_SHOTS}/browser-symbols-board.png` });
    assert.ok(contrast > 60, `a symbol in the middle of the piece at ${cell}: contrast ${contrast} to its corner ${seen}`);
    await keys.close();
  });

  await test("on a phone the board fills the width at the full device resolution", async () => {
    const game = await state(page);
    const { canvas } = game;
    assert.deepEqual(canvas.pixels, [PHONE.viewport.width * PHONE.deviceScaleFactor,
                                     PHONE.viewport.height * PHONE.deviceScaleFactor]);
    const element = await page.evaluate(() => {
      const c = document.querySelector("#canvas");
      return { width: c.width, height: c.height, css: c.getBoundingClientRect().width };
    });
    assert.equal(element.width, PHONE.viewport.width * PHONE.deviceScaleFactor);
    assert.equal(element.css, PHONE.viewport.width);
    const { origin, pitch } = game.geometry;
    const size = game.board.length;
    const left = await cssPoint(page, origin[0] - pitch / 2, origin[1]);
    const right = await cssPoint(page, origin[0] + pitch * (size - 0.5), origin[1]);
    assert.ok(right[0] - left[0] >= BOARD_FILL * PHONE.viewport.width,
              `the board spans ${right[0] - left[0]} of ${PHONE.viewport.width} CSS pixels`);
    assert.ok(left[0] >= -1 && right[0] <= PHONE.viewport.width + 1, "the board is inside the screen");
  });

  await test("at 9:21, 9:16, 3:4 and 16:9 the game fills the page without bars, board and tray whole", async () => {
    const shapes = [["9x21", 390, 910], ["9x16", 405, 720], ["3x4", 600, 800], ["16x9", 1280, 720]];
    for (const [name, width, height] of shapes) {
      const shaped = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
      const tab = await shaped.newPage();
      tab.setDefaultTimeout(GAME_TIMEOUT_MS);
      const game = await openGame(tab);
      assert.equal(game.canvas.bars, false, `${name}: no bars on ${JSON.stringify(game.canvas)}`);
      assert.deepEqual(game.canvas.css, [width, height], `${name}: the canvas fills the page`);
      const inside = ([x, y]) => x >= -1 && y >= -1 && x <= width + 1 && y <= height + 1;
      const { origin, pitch } = game.geometry;
      const size = game.board.length;
      for (const corner of [[-0.5, -0.5], [size - 0.5, size - 0.5]]) {
        const css = await cssPoint(tab, origin[0] + pitch * corner[0], origin[1] + pitch * corner[1]);
        assert.ok(inside(css), `${name}: board corner ${corner} at ${css}`);
      }
      for (const slot of game.tray.filter((entry) => entry)) {
        const css = await cssPoint(tab, slot.center[0], slot.center[1]);
        assert.ok(inside(css), `${name}: tray slot ${slot.slot} at ${css}`);
      }
      const move = firstFit(game);
      const placed = JSON.parse(await command(tab, `place ${move.slot} ${move.x} ${move.y}`));
      assert.equal(placed.placed, true, `${name}: a move is taken`);
      if (process.env.BP_WEB_SHOTS)
        await tab.screenshot({ path: `${process.env.BP_WEB_SHOTS}/browser-${name}.png` });
      await shaped.close();
    }
  });

  await test("on a 1.6 Mbit/s line with 150 ms latency the title shows before the game's first frame", async () => {
    const slow = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const tab = await slow.newPage();
    tab.setDefaultTimeout(GAME_TIMEOUT_MS);
    const cdp = await slow.newCDPSession(tab);
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    let transferred = 0;
    cdp.on("Network.loadingFinished", (event) => { transferred += event.encodedDataLength; });
    const wasmRequests = [];
    cdp.on("Network.requestWillBeSent", (event) => {
      if (event.request.url.endsWith(".wasm")) wasmRequests.push(event.request.url);
    });
    await tab.goto(URL, { waitUntil: "commit" });
    await tab.waitForFunction(() => window.bpBootTimes && window.bpBootTimes.frame, null,
                              { timeout: GAME_TIMEOUT_MS, polling: 20 });
    const times = await tab.evaluate(() => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0];
      return { title: paint ? paint.startTime : null, frame: window.bpBootTimes.frame,
               boot: document.querySelector("#boot").className };
    });
    console.log(`# throttled first visit: title at ${(times.title / 1000).toFixed(2)} s, first game ` +
                `frame at ${(times.frame / 1000).toFixed(2)} s, ${Math.round(transferred / 1024)} KB transferred`);
    assert.ok(times.title !== null, "the page painted its title");
    assert.ok(times.title < times.frame, `the title (${times.title} ms) before the frame (${times.frame} ms)`);
    assert.equal(times.boot, "gone", "the loading screen gives way to the game");
    assert.equal(wasmRequests.length, 1, `the code is downloaded once, its preload taken: ${wasmRequests}`);
    await slow.close();
  });

  await test("the game logs to console.debug only, a drop buzzes, and the privacy page is served", async () => {
    const quiet = await browser.newContext(PHONE);
    await quiet.addInitScript(() => {
      window.bpBuzzes = [];
      Object.defineProperty(navigator, "vibrate", {
        configurable: true,
        value: (ms) => { window.bpBuzzes.push(ms); return true; },
      });
    });
    const tab = await quiet.newPage();
    tab.setDefaultTimeout(GAME_TIMEOUT_MS);
    const messages = [];
    tab.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
    const game = await openGame(tab);
    const move = firstFit(game);
    const placed = JSON.parse(await command(tab, `place ${move.slot} ${move.x} ${move.y}`));
    assert.equal(placed.placed, true);
    const buzzes = await tab.evaluate(() => window.bpBuzzes);
    assert.ok(buzzes.length >= 1 && buzzes[0] > 0, `a drop buzzes: ${JSON.stringify(buzzes)}`);
    const gameLines = messages.filter((m) => /^(Canvas Width:|N:|\/data$)/.test(m.text));
    assert.ok(gameLines.length >= 2, `the game's lines reach the console: ${JSON.stringify(messages)}`);
    assert.ok(gameLines.every((m) => m.type === "debug"), `at the debug level: ${JSON.stringify(gameLines)}`);
    const page = await tab.evaluate(async () => {
      const response = await fetch("privacy.html");
      return { status: response.status, text: await response.text() };
    });
    assert.equal(page.status, 200);
    assert.match(page.text, /privacy/i);
    await quiet.close();
  });

  await test("before the game runs, bpState and bpCommand answer a not-ready error instead of failing", async () => {
    // The page's start is held twice: the game's wasm is held until the first questions are
    // asked, then the font (a run dependency of the start) until the compiled game is asked.
    const early = await browser.newContext(PHONE);
    const tab = await early.newPage();
    tab.setDefaultTimeout(GAME_TIMEOUT_MS);
    const gate = async (pattern) => {
      let open;
      const opened = new Promise((resolve) => { open = resolve; });
      await tab.route(pattern, async (route) => { await opened; await route.continue(); });
      return open;
    };
    const releaseWasm = await gate("**/*.wasm");
    const releaseFonts = await gate("**/assets/fonts/**");
    const ask = () => tab.evaluate(() => ({
      calledRun: Boolean(Module.calledRun),
      command: JSON.parse(Module.bpCommand("state")),
      state: Module.bpState(),
    }));
    const notReady = (answer, when) => {
      assert.equal(answer.calledRun, false, `${when}: the runtime has not started`);
      for (const reply of [answer.command, answer.state])
        assert.match(String(reply.error), /not running yet/, `${when}: ${JSON.stringify(reply)}`);
    };
    await tab.goto(URL, { waitUntil: "commit" });
    await tab.waitForFunction(() => window.Module && Module.bpCommand && Module.bpState);
    notReady(await ask(), "before the wasm arrived");
    releaseWasm();
    await tab.waitForFunction(() => Module.asm);
    notReady(await ask(), "with the wasm compiled and the start waiting on the font");
    releaseFonts();
    await tab.waitForFunction(() => Module.calledRun);
    await until(tab, () => typeof Module.bpState().scene === "string", "the game to answer");
    await early.close();
  });

  await test("the web app's manifest parses and names icons that exist at their sizes", async () => {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      return { type: response.headers.get("content-type"), body: await response.json() };
    });
    const app = manifest.body;
    assert.equal(app.name, "Block Puzzle");
    assert.equal(app.display, "standalone");
    assert.equal(app.orientation, "portrait");
    assert.match(app.theme_color, /^#[0-9a-f]{6}$/);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content),
                 app.theme_color);
    assert.ok(app.icons.some((icon) => icon.sizes === "512x512") && app.icons.some((icon) => icon.sizes === "192x192"));
    const favicon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
    const icons = app.icons.map((icon) => ({ src: icon.src, sizes: icon.sizes }))
      .concat([{ src: favicon, sizes: "32x32" }]);
    for (const icon of icons) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = new window.URL(src, document.baseURI).href;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, `${icon.src} is ${icon.sizes}`);
    }
  });

  // The first visit installed the service worker; with the network cut, the page and every
  // file of the game come from its cache.
  await test("after a visit online the game loads and plays with the network cut", async () => {
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await until(page, () => navigator.serviceWorker.controller !== null, "the service worker to control the page");
    await context.setOffline(true);
    try {
      await page.reload();
      const game = await openGame(page);
      const move = firstFit(game);
      assert.deepEqual(JSON.parse(await command(page, `place ${move.slot} ${move.x} ${move.y}`)), { placed: true });
      await until(page, () => Module.bpState().ready, "the drop to land offline");
      const after = await state(page);
      assert.ok(after.score >= game.score + move.cells.length, `the offline move scored: ${game.score} -> ${after.score}`);
      // What the cache does not hold cannot be had: the network is really cut.
      const probe = await page.evaluate(() => fetch(`no-such-file-${Date.now()}`).then(
        (response) => `answered ${response.status}`, (error) => `failed: ${error}`));
      assert.match(probe, /^failed/);
    } finally {
      await context.setOffline(false);
    }
  });

  // A new build on the server: the running page finds it, the game in progress goes on without
  // a reload, and the next visit is the new build.
  await test("a new build takes over on the next visit and the game in progress goes on", async () => {
    assert.ok(ROOT, "BP_WEB_ROOT names the served folder");
    const worker = join(ROOT, "sw.js");
    const page0 = readFileSync(join(ROOT, "index.html"), "utf8");
    writeFileSync(join(ROOT, "index.html"), page0.replace("</body>", "<!-- the next build -->\n</body>"));
    writeFileSync(worker, readFileSync(worker, "utf8").replace(/var VERSION = "([^"]*)"/, 'var VERSION = "$1-next"'));

    await page.evaluate(() => { window.bpSameVisit = true; });
    const before = await state(page);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const changed = new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
      await registration.update();
      await changed;
    });
    assert.equal(await page.evaluate(() => window.bpSameVisit), true, "the page was not reloaded");
    const move = firstFit(before);
    assert.deepEqual(JSON.parse(await command(page, `place ${move.slot} ${move.x} ${move.y}`)), { placed: true });
    await until(page, () => Module.bpState().ready, "the drop to land after the update");
    const played = await state(page);
    assert.ok(played.score >= before.score + move.cells.length, "the game in progress goes on");

    await page.reload();
    const next = await openGame(page);
    assert.ok((await page.content()).includes("the next build"), "the next visit is the new build");
    assert.deepEqual(next.board, played.board, "the game in progress comes back in the new build");
    const names = await page.evaluate(() => caches.keys());
    assert.equal(names.filter((name) => name.startsWith("blockpuzzle-")).length, 1, `one build kept: ${names}`);
  });
} finally {
  await browser.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 && results.length > 0 ? 0 : 1);
