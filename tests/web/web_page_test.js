// The web build in headless Chromium, as a player on a phone meets it
// (844x390 and 390x844 CSS pixels at device scale 3, touch): the loading
// screen and its bar up to 100%, the manifest and the server's encodings
// and cache headers, the main menu (no "Quit" in a browser), full screen on
// the first "Play", a level driven by touch and by tilt in both
// orientations, the autopilot winning it, progress kept over reloads,
// IndexedDB refusing writes, links, the tractor showroom (no "QUIT"
// either), a lost WebGL context coming back, an offline start after one
// visit, a new build taking over the offline copy, the motion question
// refused, one database per page folder, the "rotate your phone" hint, the
// address starting the autopilot, and a browser without WebGL2 told so
// before any large download. Everything runs on 127.0.0.1; every wait is
// bounded.
//
// node --experimental-websocket web_page_test.js WEB_BUILD_DIR OUTPUT_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser, Server, pngColours, sleep } = require("./browser.js");

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: web_page_test.js WEB_BUILD_DIR OUTPUT_DIR");
  process.exit(2);
}
let failures = 0;
const cleanups = [];

function log(line) { console.log(`web test: ${line}`); }
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}
const shot = (name) => path.join(outDir, name);

// Runs in every document before the page's own script: records the loading
// bar's values and what the page asked of the screen.
const RECORDER = `
  window.__progress = [];
  new MutationObserver(function(records) {
    records.forEach(function(r) { window.__progress.push(Number(r.target.getAttribute("aria-valuenow"))); });
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
  window.__asked = [];
  var fullscreen = Element.prototype.requestFullscreen;
  if (fullscreen) Element.prototype.requestFullscreen = function() { window.__asked.push("fullscreen"); return fullscreen.apply(this, arguments); };
  if (typeof ScreenOrientation !== "undefined" && ScreenOrientation.prototype.lock) {
    var lock = ScreenOrientation.prototype.lock;
    ScreenOrientation.prototype.lock = function(o) { window.__asked.push("lock " + o); return lock.apply(this, arguments); };
  }`;
// An iPhone's motion question, answered no.
const MOTION_REFUSED = `DeviceOrientationEvent.requestPermission = function() { return Promise.resolve("denied"); };`;

const MENU = (s) => s.scene === "MainMenu" && s.frames > 30;
const SOUND = ["Canvas/SoundOnBtn", "Canvas/SoundOffBtn"];  // the main menu's, one shown at a time
const centre = (rect) => { const [x, y, w, h] = rect.split(" ").map(Number); return [x + w / 2, y + h / 2]; };
const near = (a, b, within) => Math.abs(a - b) <= within;
// Degrees turned from one heading to another, -180 to 180.
const headingChange = (from, to) => ((to - from + 540) % 360) - 180;

// The dimensions in a PNG's header.
function pngSize(buffer) {
  return buffer.readUInt32BE(0) === 0x89504e47 ? [buffer.readUInt32BE(16), buffer.readUInt32BE(20)] : null;
}

async function notBlank(page, name, what) {
  const picture = pngColours(await page.screenshot(shot(name)));
  check(picture.colours >= 16, `${what} is not blank (${picture.width}x${picture.height}, ${picture.colours} colours sampled; ${shot(name)})`);
  return picture;
}

// The page as the player's visit leaves it: a loaded main menu.
async function reloadToMenu(page, what) {
  await page.send("Page.reload", {});
  await sleep(500);
  return page.waitForState(MENU, 90000, what);
}

// Holds the throttle by touch for `ms` (with the right arrow key held too
// when `key`), and says how far the car turned (degrees) and how fast it
// went.
async function drive(page, ms, key = false) {
  const pedals = await page.waitFor("bayline.state().controls", (c) => c.some((w) => w.control === "Throttle"), 10000, "the throttle pedal");
  const throttle = pedals.find((w) => w.control === "Throttle");
  const before = await page.state();
  const arrow = (type) => page.send("Input.dispatchKeyEvent", { type, code: "ArrowRight", key: "ArrowRight", windowsVirtualKeyCode: 39 });
  if (key) await arrow("keyDown");
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: throttle.x, y: throttle.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  // Held `ms`, and on (up to four times as long) while the car has turned
  // less than 5 degrees: a busy machine draws fewer frames in the time.
  const start = Date.now();
  const turned = (s) => Math.abs(headingChange(before.heading, s.heading));
  let during = null, after = before;
  do {
    await sleep(ms / 4);
    after = await page.state();
    if (!during && Date.now() - start >= ms / 2) during = after;
  } while (Date.now() - start < ms || (Date.now() - start < 4 * ms && turned(after) < 5));
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  if (key) await arrow("keyUp");
  // Stopped again, so each run starts alike.
  const brake = (type) => page.send("Input.dispatchKeyEvent", { type, code: "ArrowDown", key: "ArrowDown", windowsVirtualKeyCode: 40 });
  await brake("keyDown");
  await page.waitFor("bayline.state().speedKmh", (v) => Math.abs(v) < 1, 8000, "the car stopping").catch(() => {});
  await brake("keyUp");
  return { turn: headingChange(before.heading, after.heading), steer: during.steer, speed: after.speedKmh, canvas: `${after.width}x${after.height}` };
}

const tilt = (page, beta, gamma) => page.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta, gamma });

async function firstVisit(page, server) {
  // A slow line, so the loading screen is seen at work.
  await page.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 256 * 1024, uploadThroughput: 64 * 1024 });
  await page.send("Page.navigate", { url: server.address });
  const loading = await page.waitFor("typeof bayline !== 'undefined' ? bayline.progress.percent : null", (p) => p > 5 && p < 95, 60000, "the loading bar under way");
  const picture = pngColours(await page.screenshot(shot("loading-landscape.png")));
  const screen = await page.eval("(() => { const l = document.getElementById('loading'); return { shown: getComputedStyle(l).display !== 'none', text: l.innerText }; })()");
  check(screen.shown && /BAYLINE/.test(screen.text) && /Tip: \w/.test(screen.text) && /Loading [\d.]+ of [\d.]+ MB/.test(screen.text) && picture.colours >= 8,
    `the loading screen shows the name, a tip and the bar at ${loading}% (${JSON.stringify(screen.text.replace(/\s+/g, " "))}; ${shot("loading-landscape.png")})`);
  await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  const menu = await page.waitForState(MENU, 90000, "the main menu");
  check(true, "the main menu is shown");
  const bar = await page.eval("({ values: window.__progress, hidden: getComputedStyle(document.getElementById('loading')).display === 'none' })");
  const rising = bar.values.every((v, i) => i === 0 || v >= bar.values[i - 1]);
  check(bar.values[bar.values.length - 1] === 100 && rising && bar.values.some((v) => v > 0 && v < 100) && bar.hidden,
    `the loading bar rose to 100% and the loading screen went (${bar.values.length} steps: ${bar.values.slice(0, 3).join(", ")} ... ${bar.values.slice(-2).join(", ")})`);
  check(menu.width === 1688 && menu.height === 780, `at device scale 3 the canvas is drawn at scale 2 (${menu.width}x${menu.height} pixels for 844x390)`);

  const game = server.requests.filter((r) => /\.(wasm|data)$/.test(r.path));
  const sizes = await page.eval("build.files");
  check(game.length === 2 && game.every((r) => r.encoding === "br" && r.status === 200) &&
    game.every((r) => r.bytes < sizes[r.path.includes("wasm") ? "bayline.wasm" : "bayline.data"].size / 2),
    `the code and the content come compressed (${game.map((r) => `${r.path} ${r.bytes} bytes ${r.encoding}`).join(", ")})`);
  check(await page.eval("bayline.button('Quit')") === "" && await page.eval("bayline.button('YesQuit')") === "",
    "the main menu offers no \"Quit\" in a browser");
  await inTheMiddle(page, SOUND, 844, "sideways, the sound button");
  await notBlank(page, "main-menu-landscape.png", "the main menu screenshot");
  // The menu music plays through OpenAL (a Web Audio context underneath).
  const sound = await page.eval("(() => { const c = AL.currentCtx; if (!c) return null; " +
    "return { state: c.audioCtx.state, playing: Object.values(c.sources).filter((s) => s && s.state === 0x1012).length }; })()");
  check(sound && sound.playing > 0, `the menu music plays (${JSON.stringify(sound)})`);
}

async function manifestAndHeaders(page, server) {
  const manifest = await page.send("Page.getAppManifest");
  const data = JSON.parse(manifest.data || "{}");
  check(manifest.errors.length === 0 && data.name === "Bayline" && data.orientation === "landscape" &&
    data.display === "fullscreen" && /^#[0-9a-f]{6}$/i.test(data.theme_color || "") && /manifest\.webmanifest$/.test(manifest.url),
    `the manifest is served and Chromium reads it without error (${manifest.url}: ${data.name}, ${data.display}, ${data.orientation}, ${data.theme_color}; errors ${JSON.stringify(manifest.errors)})`);
  const icons = [];
  for (const icon of data.icons || []) {
    const r = await fetch(new URL(icon.src, manifest.url));
    const size = pngSize(Buffer.from(await r.arrayBuffer()));
    icons.push(`${icon.src} ${r.status} ${size && size.join("x")}`);
    check(r.ok && r.headers.get("content-type") === "image/png" && size && `${size[0]}x${size[1]}` === icon.sizes,
      `the manifest's icon ${icon.src} is a ${icon.sizes} PNG (${r.status}, ${size && size.join("x")})`);
  }
  check(icons.length >= 2 && data.icons.some((i) => i.purpose === "maskable"), `the manifest names icons, a maskable one among them (${icons.join("; ")})`);

  const wasm = (await page.eval("build.files"))["bayline.wasm"].url;
  const long = await fetch(server.address + wasm, { headers: { "Accept-Encoding": "gzip" } });
  const pageResponse = await fetch(server.address);
  const again = await fetch(server.address, { headers: { "If-None-Match": pageResponse.headers.get("etag") } });
  check(long.headers.get("content-encoding") === "gzip" && /immutable/.test(long.headers.get("cache-control")) &&
    /max-age=31536000/.test(long.headers.get("cache-control")) && long.headers.get("vary") === "Accept-Encoding" &&
    pageResponse.headers.get("cache-control") === "no-cache" && again.status === 304,
    `hashed files are kept a year and sent in the encoding asked for (${long.headers.get("cache-control")}, ${long.headers.get("content-encoding")}); ` +
    `the page is revalidated (${pageResponse.headers.get("cache-control")}, then ${again.status})`);
}

async function playByTouchAndTilt(page) {
  const playRect = await page.waitFor("bayline.button('Play')", (r) => r !== "", 10000, "the Play button");
  check((await page.eval("window.__asked")).length === 0, "nothing asked for the screen before \"Play\"");
  await page.touch(...centre(playRect));
  await page.waitFor("bayline.state().scene", (s) => s === "ModeSelection", 20000, "the mode selection after touching Play");
  check(true, "touching \"Play\" shows the mode selection");
  const asked = await page.eval("window.__asked");
  check(asked[0] === "fullscreen" && asked[1] === "lock landscape",
    `the first "Play" asks for the whole screen, held sideways (${JSON.stringify(asked)})`);

  // On to level 0 as a player goes, by touch: mode, level, the tilt
  // controls, car, the level's start panel.
  for (const name of ["Canvas/Mode1Btn", "Canvas/Grid/Level01", "Canvas/ControlsMenu/Controls/Control1",
    "Canvas/ControlsMenu/ContinueBtn", "Canvas/SelectBtn"]) await page.tap(name);
  await page.waitFor("bayline.state().scene", (s) => s === "GamePlay", 30000, "the level after the car is chosen");
  check((await page.eval("window.__asked")).length === 2, "later taps ask for the screen no more");
  // The level opens under a full-screen house advert: closed by its X,
  // then the objective panel's OK starts the clock.
  const advert = await page.waitFor("bayline.state()", (s) => s.advertClose || s.timeScale > 0 || s.frames > 0, 10000, "the level");
  if (advert.advertClose) {
    await page.touch(...centre(advert.advertClose));
    await page.waitFor("bayline.state()", (s) => !s.advertClose, 5000, "the advert closing at its X");
  }
  await page.tap("OkObj");
  const running = await page.waitFor("bayline.state()", (s) => s.timeScale === 1, 5000, "the level running after OK");
  check(running.scheme === "tilt", `the level runs with the tilt controls (${running.scheme})`);

  // The right arrow key turns the car one way: tilting the phone right
  // must turn it the same way, in landscape and in portrait.
  const reference = await drive(page, 1000, true);
  const turns = (a) => Math.sign(a.turn) === Math.sign(reference.turn) && Math.abs(a.turn) > 3;
  const orientations = [
    { name: "sideways (844x390, screen angle 90)", size: [844, 390], right: [15, 0], across: [0, 15] },
    { name: "upright (390x844, screen angle 0)", size: [390, 844], right: [0, 15], across: [15, 0] },
  ];
  for (const o of orientations) {
    await page.screen(o.size[0], o.size[1], 3);
    await tilt(page, ...o.right);
    const rolled = await page.waitFor("bayline.state()", (s) => near(s.tilt, 0.5, 0.02), 5000, `the tilt ${o.name}`);
    await tilt(page, ...o.across);
    const tipped = await page.waitFor("bayline.state()", (s) => near(s.tilt, 0, 0.02), 5000, `no tilt from tipping ${o.name}`);
    check(true, `held ${o.name}, rolling the phone 15 degrees right reads ${rolled.tilt}, tipping it towards the face ${tipped.tilt}`);
    await tilt(page, ...o.right);
    const right = await drive(page, 1000);
    await tilt(page, -o.right[0], -o.right[1]);
    const left = await drive(page, 1000);
    check(turns(right) && turns({ turn: -left.turn }) && right.steer > 0.3 && left.steer < -0.3 && right.speed > 3,
      `held ${o.name}, the throttle by touch with the phone rolled right turns the car as the right arrow does ` +
      `(${right.turn.toFixed(1)} vs ${reference.turn.toFixed(1)} degrees, steer ${right.steer}, ${right.speed} km/h, canvas ${right.canvas}), rolled left the other way (${left.turn.toFixed(1)}, steer ${left.steer})`);
    await notBlank(page, `level-${o.size.join("x")}.png`, `the level's screenshot at ${o.size.join("x")}`);
  }
  await page.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
    screenOrientation: { type: "landscapeSecondary", angle: 270 } });
  await tilt(page, 15, 0);
  const turned = await page.waitFor("bayline.state()", (s) => near(s.tilt, -0.5, 0.02), 5000, "the tilt sideways the other way");
  check(true, `held sideways the other way (screen angle 270), the same roll of the device reads ${turned.tilt}`);
  // The phone laid level again before the override goes, so the next checks
  // do not steer by the last roll still held.
  await tilt(page, 0, 0);
  await page.waitFor("bayline.state()", (s) => near(s.tilt, 0, 0.02), 5000, "the tilt of a level phone");
  await page.send("DeviceOrientation.clearDeviceOrientationOverride");
  await page.screen(844, 390, 3);
}

// The keyboard steers like a wheel, the mouse moving from one pedal to the
// other in one go holds only the second, and key C and the on-screen view
// button step the camera view.
async function controlsFeel(page) {
  const pedals = await page.waitFor("bayline.state().controls", (c) => c.some((w) => w.control === "Brake"), 10000, "the pedals");
  const at = (name) => { const w = pedals.find((c) => c.control === name); return [w.x, w.y]; };
  // A tap of the right arrow key turns the wheels a little, not to full
  // lock; held, they reach it.
  const right = (type) => page.send("Input.dispatchKeyEvent", { type, code: "ArrowRight", key: "ArrowRight", windowsVirtualKeyCode: 39 });
  await right("keyDown");
  await sleep(120);
  const tapped = await page.state();
  await sleep(900);
  const heldRight = await page.state();
  await right("keyUp");
  check(tapped.steer > 0 && tapped.steer < 0.9 && heldRight.steer > 0.95,
    `the arrow key steers like a wheel (${tapped.steer} after 0.12 s, ${heldRight.steer} after 1 s)`);
  // The mouse let go of GO and pressed on BRAKE between two frames: only
  // the brake is held.
  const mouse = (type, [x, y]) => page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
  await mouse("mousePressed", at("Throttle"));
  await page.waitFor("bayline.state().held", (h) => h.includes("Throttle"), 5000, "GO held by the mouse");
  await Promise.all([mouse("mouseReleased", at("Throttle")), mouse("mousePressed", at("Brake"))]);
  const moved = await page.waitFor("bayline.state().held", (h) => h.includes("Brake"), 5000, "BRAKE held by the mouse");
  await mouse("mouseReleased", at("Brake"));
  check(!moved.includes("Throttle"), `off GO and onto BRAKE in one go leaves only BRAKE held (${moved.join(", ")})`);
  // Key C and the on-screen view button step the camera view.
  const keyC = (type) => page.send("Input.dispatchKeyEvent", { type, code: "KeyC", key: "c", windowsVirtualKeyCode: 67 });
  await keyC("keyDown");
  await keyC("keyUp");
  const high = await page.waitFor("bayline.state().view", (v) => v === "HIGH", 5000, "the high view after C");
  await page.tap("cycleView");
  const top = await page.waitFor("bayline.state().view", (v) => v === "TOP", 5000, "the top-down view after the view button");
  check(high === "HIGH" && top === "TOP", "key C and the view button step the camera view");
}

async function autopilotAndProgress(page) {
  const before = await page.state();
  // Asked by the page's script to play on the stored progress, so the
  // coins it earns are there for the checks that follow.
  check(await page.eval("bayline.autoplay(1, 0, true)") === true, "the autopilot starts level 0 of mode 1");
  const fps = [];
  const done = await page.waitFor("bayline.state().autoplay", (line) => {
    if (/ driving$/.test(line)) page.state().then((s) => s && s.fps > 0 && fps.push(s.fps));
    return / (won|failed|timeout)/.test(line);
  }, 300000, "the end of the autopilot's level");
  check(done === "autoplay: mode 1 level 0 won", `the page reports "${done}"`);
  check(await page.eval("document.title") === done, "the page title reads the completion");
  const after = await page.state();
  check(after.coins > before.coins, `the level's coins are counted (${before.coins} -> ${after.coins})`);
  const sorted = fps.slice(2).sort((a, b) => a - b);
  if (sorted.length) log(`gameplay frame rate (SwiftShader, informative): median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} fps ` +
    `over ${sorted.length} samples, ${after.width}x${after.height}, ${after.drawCalls} draw calls, ${after.triangles} triangles`);

  // The store's persist is synced to IndexedDB: a reload keeps the coins.
  await page.waitFor("bayline.state()", (s) => !s.unsynced && s.failedSyncs === 0, 10000, "a sync of the settings");
  const reloaded = await reloadToMenu(page, "the main menu after a reload");
  const databases = await page.eval("indexedDB.databases().then((d) => d.map((x) => x.name))", true);
  check(reloaded.persistent && reloaded.coins === after.coins && databases.includes("/data"),
    `the coins survive a reload (${reloaded.coins}, in IndexedDB ${JSON.stringify(databases)})`);
  return after.coins;
}

async function refusedWrites(page, coins) {
  // IndexedDB refusing a write (storage full): the game carries on with the
  // change in memory, and a reload finds the last good settings.
  const menuSynced = (s) => s.scene === "MainMenu" && s.syncs > 0;
  const toggle = async () => page.tap((await page.eval("bayline.button('SoundOff')")) ? "SoundOff" : "SoundOn");
  await page.eval("IDBFS.reconcile = function(src, dst, done) { done(new Error('QuotaExceededError (test)')); }, true");
  const full = await page.state();
  await toggle();
  const refused = await page.waitFor("bayline.state()", (s) => s.failedSyncs > full.failedSyncs, 10000, "a refused sync");
  check(refused.soundOn !== full.soundOn, `with IndexedDB full the sound switch still works (IsSoundOn ${full.soundOn} -> ${refused.soundOn})`);
  await page.send("Page.reload", {});
  await sleep(500);
  const kept = await page.waitForState(menuSynced, 90000, "the main menu after a refused sync");
  check(kept.soundOn === full.soundOn && kept.coins === coins, `a refused sync leaves the last good settings (IsSoundOn ${kept.soundOn}, coins ${kept.coins})`);
  await toggle();
  await page.waitFor("bayline.state()", (s) => s.soundOn !== kept.soundOn && !s.unsynced, 10000, "a sync of the switch");
  await page.send("Page.reload", {});
  await sleep(500);
  const stored = await page.waitForState(menuSynced, 90000, "the main menu after the switch was stored");
  check(stored.soundOn !== full.soundOn, `once IndexedDB takes writes again the switch is stored (IsSoundOn ${stored.soundOn})`);
  // Sound on again for what follows.
  if (stored.soundOn === 0) await toggle();
}

async function links(page) {
  await page.eval("window.__opened = []; window.open = function(u, t, f) { window.__opened.push([u, t, f]); return null; }, true");
  await page.tap("RateUs");
  const opened = await page.waitFor("window.__opened", (o) => o.length > 0, 5000, "a link opened");
  check(opened[0][0] === "https://bayline.example/store/bayline" && opened[0][1] === "_blank" && /noopener/.test(opened[0][2]),
    `"Rate us" opens its address in a new tab without an opener (${JSON.stringify(opened[0])})`);
}

// The tractor showroom's "QUIT" ends the game after its question: a page
// cannot close, so it is not offered there either.
async function showroomQuit(page) {
  await page.tap("Play");
  await page.waitFor("bayline.state().scene", (s) => s === "ModeSelection", 20000, "the mode selection");
  await page.tap("Canvas/TractorBtn");
  await page.waitFor("bayline.state()", (s) => s.scene === "TractorMenu" && s.frames > 0, 30000, "the tractor showroom");
  await sleep(300);
  const back = await page.eval("bayline.button('Canvas/Main_Menu_Panel/MainMenuBtn')");
  check(await page.eval("bayline.button('QUIT')") === "" && back !== "",
    `the tractor showroom offers no "QUIT" in a browser, its way back to the main menu stays (${back})`);
  await notBlank(page, "tractor-showroom.png", "the tractor showroom's screenshot");
  // Upright, the way back shared its row with "QUIT": alone, it stands in
  // the middle.
  await page.screen(390, 844, 3);
  await page.waitFor("bayline.state()", (s) => s.width === 780 && s.height === 1688, 10000, "the showroom upright");
  await sleep(300);
  await inTheMiddle(page, ["Canvas/Main_Menu_Panel/MainMenuBtn"], 390, "upright, the showroom's way back");
  await notBlank(page, "tractor-showroom-portrait.png", "the upright tractor showroom's screenshot");
  await page.screen(844, 390, 3);
  await reloadToMenu(page, "the main menu again after the showroom");
}

async function lostContext(page) {
  await page.eval("window.__lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context'), window.__lose.loseContext(), true");
  const lost = await page.waitFor("bayline.state()", (s) => s.contextLost, 5000, "the context lost");
  await sleep(500);
  const still = await page.state();
  await page.eval("window.__lose.restoreContext(), true");
  const back = await page.waitFor("bayline.state()", (s) => !s.contextLost && s.contextRestores === 1 && s.frames > still.frames + 10, 10000, "the context restored");
  check(still.frames > lost.frames, `with the WebGL context lost the game runs on undrawn (${lost.frames} -> ${still.frames} frames)`);
  await sleep(300);
  const picture = await notBlank(page, "main-menu-restored.png", "after the context comes back, the screenshot");
  check(picture.colours >= 16 && back.drawCalls > 10 && await page.eval("bayline.button('Play')") !== "",
    `after the context comes back the menu is drawn again (${back.drawCalls} draw calls)`);
}

async function offline(page, server, coins, what) {
  await page.waitFor("navigator.serviceWorker.controller ? navigator.serviceWorker.controller.state : ''", (s) => s === "activated", 30000, "the service worker in charge");
  const kept = await page.eval("caches.keys()", true);
  await server.stop();
  const menu = await reloadToMenu(page, `the main menu offline ${what}`);
  check(menu.coins === coins, `with the server gone the game starts from the service worker's copy ${what} (caches ${JSON.stringify(kept)}), progress kept (coins ${menu.coins})`);
  return Server.start(server.folder, server.port);
}

async function motionRefused(page) {
  const { identifier } = await page.send("Page.addScriptToEvaluateOnNewDocument", { source: MOTION_REFUSED });
  const menu = await reloadToMenu(page, "the main menu with motion access to ask");
  check(menu.scheme === "tilt" && await page.eval("bayline.motion()") === "unasked", `an iPhone's page has motion access to ask for (scheme ${menu.scheme})`);
  await page.tap("SoundOff");
  await page.tap("SoundOn");
  const refused = await page.waitFor("bayline.state()", (s) => s.scheme === "steering wheel", 5000, "the wheel after motion access was refused");
  const notice = await page.eval("(() => { const n = document.getElementById('notice'); return n.classList.contains('shown') ? n.textContent : ''; })()");
  check(await page.eval("bayline.motion()") === "refused" && /wheel/.test(notice),
    `motion access refused on the first tap: the tilt controls turn to the wheel (${refused.scheme}) and the page says so ("${notice}")`);
  await page.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
}

async function ownDatabase(page, server, coins) {
  await page.send("Page.navigate", { url: server.address + "beta/" });
  await sleep(500);
  const beta = await page.waitForState(MENU, 90000, "the main menu of the build in /beta/");
  const databases = await page.eval("indexedDB.databases().then((d) => d.map((x) => x.name))", true);
  check(beta.coins === 0 && databases.includes("/beta/data") && databases.includes("/data"),
    `a build served from /beta/ keeps its own progress (coins ${beta.coins} there, ${coins} at the root; databases ${JSON.stringify(databases)})`);
  await page.send("Page.navigate", { url: server.address });
  await sleep(500);
  const root = await page.waitForState(MENU, 90000, "the main menu at the root again");
  check(root.coins === coins, `the root's progress is untouched (${root.coins})`);
}

async function rotateHint(page) {
  const shown = () => page.eval("getComputedStyle(document.getElementById('rotate')).display !== 'none'");
  const seen = [];
  for (const [w, h, want] of [[300, 640, true], [390, 844, false], [844, 390, false], [280, 300, false]]) {
    await page.screen(w, h, 2);
    await sleep(300);
    if (want) await page.screenshot(shot("rotate-hint.png"));
    seen.push(`${w}x${h} ${await shown() ? "shown" : "hidden"}`);
    check(await shown() === want, `the "rotate your phone" hint is ${want ? "shown" : "hidden"} at ${w}x${h}`);
  }
}

// A button that shared its row with a "Quit" the page hides stands alone
// there, in the middle of a screen `width` CSS px across: the first of
// `names` that is shown.
async function inTheMiddle(page, names, width, what) {
  let rect = "";
  for (const name of names) rect = rect || await page.eval(`bayline.button('${name}')`);
  const [x, , w] = rect.split(" ").map(Number);
  check(rect !== "" && Math.abs(x + w / 2 - width / 2) < 1.5,
    `${what} stands in the middle of its row (${rect || "not found"}; the screen is ${width} CSS px across)`);
}
async function portraitMenu(page) {
  await page.screen(390, 844, 3);
  const upright = await page.waitFor("bayline.state()", (s) => s.width === 780 && s.height === 1688, 10000, "the canvas in portrait");
  await sleep(300);
  const [px, py, pw, ph] = (await page.eval("bayline.button('Play')")).split(" ").map(Number);
  check(px >= 0 && py >= 0 && px + pw <= 390 && py + ph <= 844, `in portrait (${upright.width}x${upright.height} pixels) "Play" is on the screen at ${px},${py} ${pw}x${ph}`);
  const tall = await notBlank(page, "main-menu-portrait.png", "the portrait screenshot");
  check(tall.height > tall.width, "the portrait screenshot stands upright");
  await inTheMiddle(page, SOUND, 390, "upright, the sound button");
  // A notch and a home bar: the page measures them (CSS env()) and the
  // game keeps its buttons clear of them.
  await page.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  const notched = await page.waitFor("bayline.state()", (s) => s.safe && s.safe[1] === 47 && s.safe[3] === 34, 10000, "the safe area from the page");
  await sleep(300);
  // The bottom row stands its 24 units (of 720 across) above the home bar.
  const [nx, ny, nw, nh] = (await page.eval("bayline.button('Canvas/RateUsBtn')")).split(" ").map(Number);
  const above = 844 - 34 - 24 * 390 / 720;
  check(Math.abs(ny + nh - above) < 1.5 && nx >= notched.safe[0], `with a notch and a home bar the safe area is ${JSON.stringify(notched.safe)} CSS px and the bottom row keeps above the bar (${nx},${ny} ${nw}x${nh}; bottom ${(ny + nh).toFixed(1)}, expected ${above.toFixed(1)})`);
  await page.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
}

// A new build served over the old one: the page is the new one at once,
// and the service worker's copy becomes the new build.
async function newBuild(page, server) {
  const site = server.folder;
  const oldId = await page.eval("build.id");
  const newId = oldId.split("").reverse().join("");
  const index = fs.readFileSync(path.join(site, "index.html"), "utf8").replaceAll(oldId, newId)
    .replace("<title>Bayline</title>", "<title>Bayline</title><meta name=\"test-build\" content=\"2\">");
  fs.writeFileSync(path.join(site, "index.html"), index);
  fs.writeFileSync(path.join(site, "sw.js"), fs.readFileSync(path.join(site, "sw.js"), "utf8").replaceAll(oldId, newId));
  for (const f of ["index.html", "sw.js"]) for (const z of [".gz", ".br"]) fs.rmSync(path.join(site, f + z), { force: true });
  await page.send("Page.navigate", { url: server.address });
  await sleep(500);
  await page.waitForState(MENU, 90000, "the main menu of the new build");
  const isNew = await page.eval("!!document.querySelector('meta[name=test-build]') && build.id");
  // The new worker takes over once the page leaves the browser some time
  // (a page drawing the game flat out, as SwiftShader's does, holds a new
  // worker's start back): the player switches to another tab a moment.
  const caches = await page.away(() => page.waitFor("caches.keys()", (k) => k.length === 1 && k[0] === `bayline-${newId}`, 30000, "the service worker of the new build"));
  check(isNew === newId, `a new build served is the page at once (${isNew}), and its service worker replaces the old copy (${JSON.stringify(caches)})`);
  return newId;
}

async function addressAutopilot(page, server) {
  // The address can start the autopilot: level 0 of mode 2, held upright.
  // A link cannot change the player's progress: it plays in memory only.
  await page.screen(390, 844, 3);
  const before = await reloadToMenu(page, "the main menu before the address's autopilot");
  await page.send("Page.navigate", { url: `${server.address}?autoplay=1&mode=2&level=0` });
  const line = await page.waitFor("document.title", (t) => / (won|failed|timeout)/.test(t), 300000, "the autopilot started by the address");
  check(line === "autoplay: mode 2 level 0 won", `?autoplay=1&mode=2&level=0 plays to "${line}"`);
  await page.screenshot(shot("mode2-level0-portrait.png"));
  const played = await page.state();
  check(played.memoryOnly && played.coins > before.coins,
    `the address's autopilot keeps its progress in memory only (coins ${before.coins} -> ${played.coins} there)`);
  await page.send("Page.navigate", { url: server.address });
  await sleep(500);
  const after = await page.waitForState(MENU, 90000, "the main menu after the address's autopilot");
  check(after.coins === before.coins && after.unlocked === before.unlocked && !after.memoryOnly,
    `the stored progress is as it was before it (coins ${after.coins}, unlocked ${after.unlocked})`);
}

async function withoutWebGl2(site) {
  const server = await Server.start(site);
  const browser = await Browser.launch(["--disable-webgl2"]);
  cleanups.push(() => browser.close(), () => server.stop());
  const page = await browser.page();
  await page.screen(390, 844, 3);
  await page.send("Page.navigate", { url: server.address });
  const text = await page.waitFor("(() => { const l = document.getElementById('loading'); return l.classList.contains('unsupported') ? l.innerText : null; })()",
    (t) => t !== null, 20000, "the message of a browser without WebGL2");
  await sleep(1000);
  await page.screenshot(shot("no-webgl2.png"));
  const fetched = server.requests.map((r) => r.path);
  check(/needs WebGL2/.test(text) && !fetched.some((p) => /\.(wasm|data|js)$/.test(p)),
    `a browser without WebGL2 is told so at once ("${text.replace(/\s+/g, " ").slice(0, 90)}..."), having fetched only ${JSON.stringify(fetched)}`);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  // A copy of the build is served, so a new build can be put over it; its
  // folder /beta/ is the same build served from another path.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "bayline-site-"));
  cleanups.push(() => fs.rmSync(site, { recursive: true, force: true }));
  fs.cpSync(buildDir, site, { recursive: true });
  fs.symlinkSync(".", path.join(site, "beta"));
  let server = await Server.start(site);
  cleanups.push(() => server.stop());
  log(`page served at ${server.address}`);
  const browser = await Browser.launch();
  cleanups.push(() => browser.close());
  const page = await browser.page();
  try {
    await page.send("Network.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: RECORDER });
    await page.screen(844, 390, 3);
    await firstVisit(page, server);
    await manifestAndHeaders(page, server);
    await playByTouchAndTilt(page);
    await controlsFeel(page);
    const coins = await autopilotAndProgress(page);
    await refusedWrites(page, coins);
    await links(page);
    await showroomQuit(page);
    await lostContext(page);
    server = await offline(page, server, coins, "after one visit");
    await motionRefused(page);
    await ownDatabase(page, server, coins);
    await rotateHint(page);
    await portraitMenu(page);
    await newBuild(page, server);
    server = await offline(page, server, coins, "of the new build");
    check(await page.eval("!!document.querySelector('meta[name=test-build]')"), "offline, the kept page is the new build's");
    await addressAutopilot(page, server);
    await withoutWebGl2(buildDir);
  } catch (e) {
    check(false, e.message);
  }
  const errors = page.console.filter((l) => /exception|cannot|abort|error/i.test(l));
  if (failures) {
    console.log("page console (last lines):\n  " + page.console.slice(-40).join("\n  "));
    if (browser.stderr) console.log("chromium stderr (tail):\n" + browser.stderr.slice(-1500));
  } else if (errors.length) {
    log("page complaints: " + errors.slice(0, 10).join(" | "));
  }
}

main().catch((e) => { check(false, e.message); }).finally(async () => {
  for (const c of cleanups.reverse()) await Promise.resolve().then(c).catch(() => {});
  log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
});
