// What the page's browser test and the web benchmark share: the page
// server (src/host/web/serve.py) on 127.0.0.1, headless Chromium on a
// profile of its own, a small DevTools protocol client and a PNG reader.
// Every wait is bounded.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const serveScript = path.join(__dirname, "..", "..", "src", "host", "web", "serve.py");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Lines a child prints, handed to `onLine` one by one; resolves with the
// first within `ms`.
function readLines(child, ms, what, onLine) {
  return new Promise((resolve, reject) => {
    let text = "", first = true;
    const timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
    child.stdout.on("data", (d) => {
      text += d;
      for (let nl = text.indexOf("\n"); nl >= 0; nl = text.indexOf("\n")) {
        const line = text.slice(0, nl).trim();
        text = text.slice(nl + 1);
        if (first) { first = false; clearTimeout(timer); resolve(line); } else if (onLine) onLine(line);
      }
    });
    child.on("exit", (code) => { clearTimeout(timer); if (first) reject(new Error(`${what} exited (${code})`)); });
  });
}

// The page server on `folder`, logging each response it sends:
// server.requests holds {method, path, status, bytes, encoding} in order.
class Server {
  static async start(folder, port = 0) {
    const s = new Server();
    s.folder = folder;
    s.child = spawn("python3", [serveScript, "--log", folder, String(port)], { stdio: ["ignore", "pipe", "inherit"] });
    s.requests = [];
    s.address = await readLines(s.child, 10000, "the page server", (line) => {
      const [method, p, status, bytes, encoding] = line.split(" ");
      s.requests.push({ method, path: p, status: Number(status), bytes: Number(bytes), encoding, at: Date.now() });
    });
    if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(s.address)) throw new Error(`server address ${s.address}`);
    s.port = Number(new URL(s.address).port);
    return s;
  }
  bytesSince(index) { return this.requests.slice(index).reduce((sum, r) => sum + r.bytes, 0); }
  stop() {
    if (this.child.exitCode !== null) return Promise.resolve();
    const exited = new Promise((r) => this.child.on("exit", r));
    this.child.kill("SIGTERM");
    return exited;
  }
}

// A minimal DevTools protocol client on one target.
class Page {
  // The game's state once it runs (the page marks its body "running").
  static kState = "typeof bayline !== 'undefined' && document.body.classList.contains('running') ? bayline.state() : null";
  constructor(url) {
    this.ws = new WebSocket(url);
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];
    this.listeners = [];
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? reject(new Error(msg.error.message)) : resolve(msg.result);
        return;
      }
      if (msg.method === "Runtime.consoleAPICalled") {
        this.console.push(msg.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      } else if (msg.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
      }
      for (const l of this.listeners) if (l.method === msg.method) l.handler(msg.params);
    };
  }
  open() {
    return new Promise((resolve, reject) => { this.ws.onopen = resolve; this.ws.onerror = () => reject(new Error("DevTools socket failed")); });
  }
  on(method, handler) { this.listeners.push({ method, handler }); }
  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { this.pending.delete(id); reject(new Error(`${method}: no answer`)); }, 30000);
      this.pending.set(id, { resolve: (v) => { clearTimeout(timer); resolve(v); }, reject: (e) => { clearTimeout(timer); reject(e); } });
    });
  }
  async eval(expression, awaitPromise = true) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise });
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
  state() { return this.eval(Page.kState); }
  // The running game's state once `accept(state)`.
  waitForState(accept, ms, what) { return this.waitFor(Page.kState, (s) => s !== null && accept(s), ms, what); }
  // A phone (or a desktop window when `mobile` is false) of `width` x
  // `height` CSS pixels; sideways phones report screen angle 90.
  screen(width, height, scale, mobile = true) {
    const landscape = width > height;
    return this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile,
      screenOrientation: { type: landscape ? "landscapePrimary" : "portraitPrimary", angle: landscape ? 90 : 0 } });
  }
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
  // Another tab in front for a while, as a player leaving the game does:
  // the page is hidden (and its frame loop stops) until `until()` is done.
  async away(until) {
    const other = await this.send("Target.createTarget", { url: "about:blank" });
    try {
      return await until();
    } finally {
      await this.send("Target.activateTarget", { targetId: this.targetId });
      await this.send("Target.closeTarget", { targetId: other.targetId });
    }
  }
  async screenshot(file) {
    const png = Buffer.from((await this.send("Page.captureScreenshot", { format: "png" })).data, "base64");
    if (file) fs.writeFileSync(file, png);
    return png;
  }
}

// Headless Chromium on a fresh profile, kept off the network but for
// 127.0.0.1. `extraArgs` add switches (--disable-webgl2, ...).
class Browser {
  static async launch(extraArgs = []) {
    const b = new Browser();
    b.profile = fs.mkdtempSync(path.join(os.tmpdir(), "bayline-chromium-"));
    const args = ["--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", `--user-data-dir=${b.profile}`,
      "--window-size=1280,720", "--no-first-run", "--no-default-browser-check", "--mute-audio",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=no-user-gesture-required", ...extraArgs, "about:blank"];
    // Chromium's sandbox refuses to start as root; the project's users are not.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    // Chromium makes folders of its own in the temp folder: keep them in
    // the profile, which close() removes.
    const scratch = path.join(b.profile, "tmp");
    fs.mkdirSync(scratch);
    b.child = spawn(process.env.CHROMIUM || "chromium", args,
      { stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, TMPDIR: scratch } });
    b.stderr = "";
    b.child.stderr.on("data", (d) => { b.stderr = (b.stderr + d).slice(-4000); });
    const end = Date.now() + 30000;
    const portFile = path.join(b.profile, "DevToolsActivePort");
    while (!b.port) {
      if (Date.now() > end) throw new Error("Chromium gave no debugging port within 30 s");
      if (fs.existsSync(portFile)) b.port = Number(fs.readFileSync(portFile, "utf8").split("\n")[0]) || 0;
      if (!b.port) await sleep(100);
    }
    return b;
  }
  // The first page target, with the domains the tests use enabled.
  async page() {
    const targets = await (await fetch(`http://127.0.0.1:${this.port}/json/list`)).json();
    const target = targets.find((t) => t.type === "page");
    const page = new Page(target.webSocketDebuggerUrl);
    page.targetId = target.id;
    await page.open();
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    this.pages = [...(this.pages || []), page];
    return page;
  }
  async close() {
    for (const p of this.pages || []) p.ws.close();
    const exited = new Promise((r) => this.child.exitCode !== null ? r() : this.child.on("exit", r));
    this.child.kill("SIGTERM");
    await Promise.race([exited, sleep(10000)]);
    // Chromium's helper processes may still write into the profile for a
    // moment after the browser exits: retry, and never fail over a
    // temporary folder.
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        return;
      } catch (e) {
        if (attempt >= 10) { console.log(`could not remove the browser profile ${this.profile}: ${e.message}`); return; }
        await sleep(500);
      }
    }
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

module.exports = { Browser, Page, Server, pngColours, sleep };
