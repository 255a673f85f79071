// The web page's figures, in headless Chromium (SwiftShader: the CPU draws)
// as a phone of 390x844 CSS pixels at device scale 3:
// - the bytes the server sends on a first visit (until the game runs and
//   the service worker holds the game) and on a repeat visit;
// - the frame rate of a level (the page's autopilot driving level 0 of
//   mode 1), beside a trivial WebGL2 page drawing the same number of
//   triangles in the same number of draw calls at the same canvas size,
//   measured in the same browser straight after.
//
// node --experimental-websocket bench/web_page_bench.js WEB_BUILD_DIR OUT.json
//   [--seconds N]      seconds of frame-rate samples of each page (20)
//   [--triangles N]    for a build whose state reports no triangle count
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, Server, sleep } = require("../tests/web/browser.js");

const argv = process.argv.slice(2);
const option = (name, fallback) => { const i = argv.indexOf(name); return i >= 0 ? argv.splice(i, 2)[1] : fallback; };
const seconds = Number(option("--seconds", 20));
const trianglesGiven = Number(option("--triangles", 0));
const [buildDir, outFile] = argv;
if (!buildDir || !outFile) {
  console.error("usage: web_page_bench.js WEB_BUILD_DIR OUT.json [--seconds N] [--triangles N]");
  process.exit(2);
}
const log = (line) => console.error(`web bench: ${line}`);
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : 0; };

// Waits until the server has sent nothing for `quietMs` (at most `ms`).
async function quiet(server, quietMs, ms) {
  const end = Date.now() + ms;
  let count = server.requests.length, since = Date.now();
  while (Date.now() < end) {
    await sleep(200);
    if (server.requests.length !== count) { count = server.requests.length; since = Date.now(); }
    else if (Date.now() - since >= quietMs) return;
  }
}

// Frame-rate samples of `expression` (a number, or null while not ready),
// one every half second for `seconds`.
async function sampleFps(page, expression, what) {
  const samples = [];
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await sleep(500);
    const fps = await page.eval(expression);
    if (typeof fps === "number" && fps > 0) samples.push(fps);
  }
  if (samples.length < 4) throw new Error(`${what}: too few frame-rate samples (${samples.length})`);
  return samples.slice(2);  // the first second settles
}

async function main() {
  const server = await Server.start(buildDir);
  const browser = await Browser.launch();
  const result = { screen: "390x844 CSS px, device scale 3, SwiftShader" };
  try {
    const page = await browser.page();
    await page.screen(390, 844, 3);
    const menu = (s) => s.scene === "MainMenu" && s.frames > 30;

    await page.send("Page.navigate", { url: server.address });
    await page.waitForState(menu, 120000, "the main menu on a first visit");
    // The service worker fills its cache once the game runs (a build
    // without one has no registration to wait for).
    await page.eval(`(async () => {
      for (let i = 0; navigator.serviceWorker && i < 50; i++) {
        const r = await navigator.serviceWorker.getRegistration();
        if (r && r.active && r.active.state === "activated") return true;
        await new Promise((done) => setTimeout(done, 200));
      }
      return false;
    })()`);
    await quiet(server, 3000, 60000);
    result.firstVisitBytes = server.bytesSince(0);
    // What the files sent weigh uncompressed, each counted as often as sent.
    result.rawBytes = server.requests.filter((r) => r.status === 200).reduce((sum, r) => {
      const file = path.join(buildDir, decodeURIComponent(r.path.split("?")[0]).replace(/\/$/, "/index.html"));
      return sum + fs.statSync(file).size;
    }, 0);
    result.firstVisitRequests = server.requests.length;
    log(`first visit: ${result.firstVisitBytes} bytes in ${result.firstVisitRequests} responses`);

    const mark = server.requests.length;
    await page.send("Page.reload", {});
    await sleep(500);
    await page.waitForState(menu, 120000, "the main menu on a repeat visit");
    await quiet(server, 3000, 30000);
    result.repeatVisitBytes = server.bytesSince(mark);
    result.repeatVisitRequests = server.requests.length - mark;
    log(`repeat visit: ${result.repeatVisitBytes} bytes in ${result.repeatVisitRequests} responses`);

    await page.send("Page.navigate", { url: `${server.address}?autoplay=1&mode=1&level=0` });
    await page.waitForState((s) => / driving$/.test(s.autoplay), 120000, "the autopilot driving");
    const samples = await sampleFps(page, "(() => { const s = bayline.state(); return / driving$/.test(s.autoplay) ? s.fps : null; })()", "the level");
    const level = await page.state();
    Object.assign(result, { levelFps: median(samples), levelFpsMin: Math.min(...samples), levelFpsMax: Math.max(...samples),
      canvasWidth: level.width, canvasHeight: level.height, drawCalls: level.drawCalls,
      triangles: level.triangles || trianglesGiven });
    log(`level: median ${result.levelFps.toFixed(1)} fps (${samples.length} samples), canvas ${level.width}x${level.height}, ` +
      `${level.drawCalls} draw calls, ${result.triangles} triangles`);
    if (!result.triangles) throw new Error("the build reports no triangle count: give --triangles");

    const html = fs.readFileSync(path.join(__dirname, "web_reference.html"));
    const hash = `triangles=${result.triangles}&draws=${result.drawCalls}&width=${level.width}&height=${level.height}`;
    await page.send("Page.navigate", { url: `data:text/html;base64,${html.toString("base64")}#${hash}` });
    await page.waitFor("typeof reference !== 'undefined' && reference.frames > 10", (v) => v === true, 30000, "the reference page");
    const refSamples = await sampleFps(page, "reference.fps", "the reference page");
    result.referenceFps = median(refSamples);
    log(`reference: median ${result.referenceFps.toFixed(1)} fps (${refSamples.length} samples)`);
  } finally {
    await browser.close();
    await server.stop();
  }
  fs.writeFileSync(outFile, JSON.stringify(result, null, 2) + "\n");
}

main().catch((e) => { log(e.message); process.exit(1); });
