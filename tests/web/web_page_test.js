// The web build in headless Chromium, as a player on a phone would meet it:
// the page loads, the main menu shows (and a screenshot of it is not
// blank), a touch on "Play" opens the mode selection, the autopilot inside
// the page plays level 0 of mode 1 to its completion, and after a reload
// the coins it earned are still there (IndexedDB). Everything runs on
// 127.0.0.1; every wait is bounded.
//
// node --experimental-websocket web_page_test.js WEB_BUILD_DIR OUTPUT_DIR
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: web_page_test.js WEB_BUILD_DIR OUTPUT_DIR");
  process.exit(2);
}
const serveScript = path.join(__dirname, "..", "..", "src", "host", "web", "serve.py");
const children = [];
let failures = 0;

function log(line) { console.log(`web test: ${line}`); }
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The first line a child prints, within `ms`.
function firstLine(child, ms, what) {
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
    child.stdout.on("data", (d) => {
      text += d;
      const nl = text.indexOf("\n");
      if (nl >= 0) { clearTimeout(timer); resolve(text.slice(0, nl).trim()); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`${what} exited (${code})`)); });
  });
}

async function waitForFile(file, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (fs.existsSync(file)) {
      const lines = fs.readFileSync(file, "utf8").split("\n");
      if (lines.length >= 2 && lines[1]) return lines;
    }
    await sleep(100);
  }
  throw new Error(`Chromium gave no debugging port within ${ms} ms`);
}

// A minimal DevTools protocol client.
class Page {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? reject(new Error(msg.error.message)) : resolve(msg.result);
      } else if (msg.method === "Runtime.consoleAPICalled") {
        this.console.push(msg.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      } else if (msg.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
      }
    };
  }
  open() {
    return new Promise((resolve, reject) => { this.ws.onopen = resolve; this.ws.onerror = () => reject(new Error("DevTools socket failed")); });
  }
  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { this.pending.delete(id); reject(new Error(`${method}: no answer`)); }, 30000);
      this.pending.set(id, { resolve: (v) => { clearTimeout(timer); resolve(v); }, reject: (e) => { clearTimeout(timer); reject(e); } });
    });
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    if (r.exceptionDetails) return undefined;
    return r.result.value;
  }
  // Polls `expression` until `accept(value)`, for at most `ms`.
  async waitFor(expression, accept, ms, what) {
    const end = Date.now() + ms;
    let last;
    while (Date.now() < end) {
      last = await this.eval(expression);
      if (last !== undefined && accept(last)) return last;
      await sleep(200);
    }
    throw new Error(`${what}: not within ${ms / 1000} s (last: ${JSON.stringify(last)})`);
  }
  state() { return this.eval("typeof bayline !== 'undefined' && Module._bl_web_state ? bayline.state() : null"); }
  // Fingers down at `points` ([x, y] CSS pixels) together, held `ms`, lifted.
  async hold(points, ms) {
    const touches = points.map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 }));
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: touches });
    await sleep(ms);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  touch(x, y) { return this.hold([[x, y]], 120); }  // a few frames held, as a tap is
  // Taps the button a tester means by `name` once it is shown.
  async tap(name) {
    const rect = await this.waitFor(`bayline.button(${JSON.stringify(name)})`, (r) => r !== "", 15000, `the button ${name}`);
    const [x, y, w, h] = rect.split(" ").map(Number);
    await this.touch(x + w / 2, y + h / 2);
    await sleep(150);
  }
}

// Distinct colours in a PNG (8-bit RGB/RGBA, non-interlaced), from a sample
// of its pixels: a blank or single-colour screen has one or two.
function pngColours(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buffer.length) {
    const len = buffer.readUInt32BE(at), kind = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + len);
    if (kind === "IHDR") { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; if (body[8] !== 8 || body[12] !== 0) throw new Error("unsupported PNG"); }
    if (kind === "IDAT") idat.push(body);
    at += 12 + len;
  }
  const bpp = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!bpp) throw new Error(`PNG colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, colours = new Set();
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    if (y % 4 === 0) for (let x = 0; x < width; x += 4) colours.add(line.readUIntBE(x * bpp, 3));
    prev = line;
  }
  return { width, height, colours: colours.size };
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = spawn("python3", [serveScript, buildDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  children.push(server);
  const address = await firstLine(server, 10000, "the page server");
  if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(address)) throw new Error(`server address ${address}`);
  log(`page served at ${address}`);

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bayline-chromium-"));
  const args = ["--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "--window-size=1280,720", "--no-first-run", "--no-default-browser-check", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", "about:blank"];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const chromium = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  children.push(chromium);
  let chromiumErr = "";
  chromium.stderr.on("data", (d) => { chromiumErr = (chromiumErr + d).slice(-4000); });
  const [port] = await waitForFile(path.join(profile, "DevToolsActivePort"), 30000);
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((t) => t.type === "page");
  const page = new Page(target.webSocketDebuggerUrl);
  await page.open();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  // The desktop's window size, so the frame rates compare.
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await page.send("Page.navigate", { url: address });

  try {
    await page.waitFor("(()=>{const s=typeof bayline!=='undefined'&&Module._bl_web_state?bayline.state():null;return s&&s.scene==='MainMenu'&&s.frames>30?s:null})()",
      (s) => s !== null, 90000, "the main menu");
    check(true, "the main menu is shown");
    const rect = await page.waitFor("bayline.button('Play')", (r) => r !== "", 10000, "the Play button");
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    const png = Buffer.from(shot.data, "base64");
    fs.writeFileSync(path.join(outDir, "main-menu.png"), png);
    const picture = pngColours(png);
    check(picture.colours >= 16, `the main menu screenshot is not blank (${picture.width}x${picture.height}, ${picture.colours} colours sampled; ${path.join(outDir, "main-menu.png")})`);

    // The menu music plays through OpenAL (a Web Audio context underneath).
    const sound = await page.eval("(() => { const c = AL.currentCtx; if (!c) return null; " +
      "return { state: c.audioCtx.state, playing: Object.values(c.sources).filter((s) => s && s.state === 0x1012).length }; })()");
    check(sound && sound.playing > 0, `the menu music plays (${JSON.stringify(sound)})`);

    const [x, y, w, h] = rect.split(" ").map(Number);
    await page.touch(x + w / 2, y + h / 2);
    await page.waitFor("bayline.state().scene", (s) => s === "ModeSelection", 20000, "the mode selection after touching Play");
    check(true, "touching \"Play\" shows the mode selection");

    // On to level 0 as a player goes, by touch: mode, level, control
    // scheme (pedals and arrows), car, the level's start panel.
    for (const name of ["Canvas/Mode1Btn", "Canvas/Grid/Level01", "Canvas/ControlsMenu/Controls/Control0",
      "Canvas/ControlsMenu/ContinueBtn", "Canvas/SelectBtn"]) await page.tap(name);
    await page.waitFor("bayline.state().scene", (s) => s === "GamePlay", 30000, "the level after the car is chosen");
    // The level opens under a full-screen house advert: closed by its X,
    // then the objective panel's OK starts the clock.
    const centre = (rect) => { const [x, y, w, h] = rect.split(" ").map(Number); return [x + w / 2, y + h / 2]; };
    const advert = await page.waitFor("bayline.state()", (s) => s.advertClose || s.timeScale > 0 || s.frames > 0, 10000, "the level");
    if (advert.advertClose) {
      await page.touch(...centre(advert.advertClose));
      await page.waitFor("bayline.state()", (s) => !s.advertClose, 5000, "the advert closing at its X");
    }
    await page.tap("OkObj");
    await page.waitFor("bayline.state()", (s) => s.timeScale === 1, 5000, "the level running after OK");
    const pedals = await page.waitFor("bayline.state().controls", (c) => c.some((w) => w.control === "Throttle"), 10000, "the on-screen pedals");
    const at = (name) => { const w = pedals.find((c) => c.control === name); return w ? [w.x, w.y] : null; };
    check(at("Throttle") && at("Right"), `the pedals and arrows are on screen (${pedals.map((w) => w.control).join(", ")})`);
    // Two fingers at once: the throttle and the right arrow.
    const fingers = [at("Throttle"), at("Right")].map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 }));
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers });
    const speeds = [];
    for (let i = 0; i < 10; i++) { await sleep(250); speeds.push((await page.state()).speedKmh); }
    const driven = await page.state();
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    check(driven.scene === "GamePlay" && speeds[speeds.length - 1] > speeds[0] + 2,
      `holding the throttle by touch drives the car (km/h every 250 ms: ${speeds.join(" ")})`);
    // The keyboard drives too: the down arrow brakes.
    const key = (type) => page.send("Input.dispatchKeyEvent", { type, code: "ArrowDown", key: "ArrowDown", windowsVirtualKeyCode: 40 });
    await key("keyDown");
    await sleep(1500);
    const braked = await page.state();
    await key("keyUp");
    check(braked.speedKmh < driven.speedKmh - 10, `the down arrow key brakes (${driven.speedKmh} -> ${braked.speedKmh} km/h)`);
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

    const before = await page.state();
    check(await page.eval("bayline.autoplay(1, 0)") === true, "the autopilot starts level 0 of mode 1");
    const fps = [];
    const done = await page.waitFor("(()=>{const s=bayline.state();return s.autoplay})()", (line) => {
      if (/ driving$/.test(line)) page.state().then((s) => s && s.fps > 0 && fps.push(s.fps));
      return / (won|failed|timeout)/.test(line);
    }, 300000, "the end of the autopilot's level");
    check(done === "autoplay: mode 1 level 0 won", `the page reports "${done}"`);
    const title = await page.eval("document.title");
    check(title === done, `the page title reads the completion ("${title}")`);
    const after = await page.state();
    check(after.coins > before.coins, `the level's coins are counted (${before.coins} -> ${after.coins})`);
    const sorted = fps.slice(2).sort((a, b) => a - b);
    if (sorted.length) log(`gameplay frame rate (SwiftShader): median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} fps, ` +
      `min ${sorted[0].toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)} over ${sorted.length} samples, ` +
      `${after.width}x${after.height}, ${after.drawCalls} draw calls`);

    // The store's persist is synced to IndexedDB: a reload keeps the coins.
    await page.waitFor("bayline.state()", (s) => !s.unsynced && s.failedSyncs === 0, 10000, "a sync of the settings");
    await page.send("Page.reload", { ignoreCache: true });
    await sleep(500);
    const reloaded = await page.waitFor("(()=>{const s=typeof bayline!=='undefined'&&Module._bl_web_state?bayline.state():null;return s&&s.scene==='MainMenu'?s:null})()",
      (s) => s !== null, 90000, "the main menu after a reload");
    check(reloaded.persistent && reloaded.coins === after.coins, `the coins survive a reload (${reloaded.coins}, stored in IndexedDB)`);

    // IndexedDB refusing a write (storage full): the game carries on with the
    // change in memory, and a reload finds the last good settings.
    const mainMenu = "(()=>{const s=typeof bayline!=='undefined'&&Module._bl_web_state?bayline.state():null;return s&&s.scene==='MainMenu'&&s.syncs>0?s:null})()";
    const toggle = async () => {
      const name = (await page.eval("bayline.button('SoundOff')")) ? "SoundOff" : "SoundOn";
      await page.tap(name);
    };
    await page.eval("IDBFS.reconcile = function(src, dst, done) { done(new Error('QuotaExceededError (test)')); }, true");
    const full = await page.state();
    await toggle();
    const refused = await page.waitFor("bayline.state()", (s) => s.failedSyncs > full.failedSyncs, 10000, "a refused sync");
    check(refused.soundOn !== full.soundOn, `with IndexedDB full the sound switch still works (IsSoundOn ${full.soundOn} -> ${refused.soundOn})`);
    await page.send("Page.reload", { ignoreCache: true });
    await sleep(500);
    const kept = await page.waitFor(mainMenu, (s) => s !== null, 90000, "the main menu after a refused sync");
    check(kept.soundOn === full.soundOn && kept.coins === after.coins, `a refused sync leaves the last good settings (IsSoundOn ${kept.soundOn}, coins ${kept.coins})`);
    await toggle();
    await page.waitFor("bayline.state()", (s) => s.soundOn !== kept.soundOn && !s.unsynced, 10000, "a sync of the switch");
    await page.send("Page.reload", { ignoreCache: true });
    await sleep(500);
    const stored = await page.waitFor(mainMenu, (s) => s !== null, 90000, "the main menu after the switch was stored");
    check(stored.soundOn !== full.soundOn, `once IndexedDB takes writes again the switch is stored (IsSoundOn ${stored.soundOn})`);

    // Links: a new tab that gets no handle on the game's page.
    await page.eval("window.__opened = []; window.open = function(u, t, f) { window.__opened.push([u, t, f]); return null; }, true");
    await page.tap("RateUs");
    const opened = await page.waitFor("window.__opened", (o) => o.length > 0, 5000, "a link opened");
    check(opened[0][0] === "https://bayline.example/store/bayline" && opened[0][1] === "_blank" && /noopener/.test(opened[0][2]),
      `"Rate us" opens its address in a new tab without an opener (${JSON.stringify(opened[0])})`);
    // The device's roll is the tilt scheme's steering.
    await page.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 0, gamma: 15 });
    const tilted = await page.waitFor("bayline.state()", (s) => Math.abs(s.tilt - 15 / 30) < 0.01, 5000, "the tilt from the device's orientation");
    check(true, `a phone rolled 15 degrees right steers the tilt scheme by ${tilted.tilt}`);
    await page.send("DeviceOrientation.clearDeviceOrientationOverride");

    // A phone held upright: the canvas follows at the screen's pixel
    // density and the menu stays on it.
    await page.send("Emulation.setDeviceMetricsOverride", { width: 412, height: 915, deviceScaleFactor: 2, mobile: true });
    const upright = await page.waitFor("bayline.state()", (s) => s.width === 824 && s.height === 1830, 10000, "the canvas in portrait");
    await sleep(300);
    const [px, py, pw, ph] = (await page.eval("bayline.button('Play')")).split(" ").map(Number);
    check(px >= 0 && py >= 0 && px + pw <= 412 && py + ph <= 915, `in portrait (${upright.width}x${upright.height} pixels) "Play" is on the screen at ${px},${py} ${pw}x${ph}`);
    const tall = Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64");
    fs.writeFileSync(path.join(outDir, "main-menu-portrait.png"), tall);
    const tallPicture = pngColours(tall);
    check(tallPicture.colours >= 16 && tallPicture.height > tallPicture.width, `the portrait screenshot is not blank (${tallPicture.width}x${tallPicture.height}, ${tallPicture.colours} colours)`);

    // The address can start the autopilot: level 0 of mode 2, held upright.
    await page.send("Page.navigate", { url: `${address}?autoplay=1&mode=2&level=0` });
    const upright2 = await page.waitFor("document.title", (t) => / (won|failed|timeout)/.test(t), 300000, "the autopilot started by the address");
    check(upright2 === "autoplay: mode 2 level 0 won", `?autoplay=1&mode=2&level=0 plays to "${upright2}"`);
    fs.writeFileSync(path.join(outDir, "mode2-level0-portrait.png"), Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  } catch (e) {
    check(false, e.message);
  }
  const errors = page.console.filter((l) => /exception|cannot|abort|error/i.test(l));
  if (failures) {
    console.log("page console (last lines):\n  " + page.console.slice(-40).join("\n  "));
    if (chromiumErr) console.log("chromium stderr (tail):\n" + chromiumErr.slice(-1500));
  } else if (errors.length) {
    log("page complaints: " + errors.slice(0, 10).join(" | "));
  }
  page.ws.close();
  // The profile goes once Chromium has let go of it.
  const exited = new Promise((r) => chromium.exitCode !== null ? r() : chromium.on("exit", r));
  chromium.kill("SIGTERM");
  await Promise.race([exited, sleep(10000)]);
  // Chromium's helper processes may still write into the profile for a
  // moment after the browser exits: retry, and never fail the page checks
  // over a temporary folder.
  for (let attempt = 0; ; ++attempt) {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
      break;
    } catch (e) {
      if (attempt >= 10) {
        log(`could not remove the browser profile ${profile}: ${e.message}`);
        break;
      }
      await sleep(500);
    }
  }
}

main().catch((e) => { check(false, e.message); }).finally(() => {
  for (const c of children) if (c.exitCode === null) c.kill("SIGTERM");
  log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
});
