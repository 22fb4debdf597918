#!/usr/bin/env node
// The viewer pages against a peer molecular viewer (NGL, pinned in
// bench/viewer/package.json, used here only as a yardstick), in headless
// Chromium with software WebGL, each page opened from file:// in a fresh
// browser, ours and the peer's interleaved so that they share the machine's
// load. First frame: from the start of navigation until the page marks
// itself shown after drawing the whole structure (for the peer, once its
// representation is built and a frame read back), medians of the runs.
// Clicks (ours): five atoms clicked on every page, the first as soon as the
// report has loaded, each timed from the pointerup to the frame that shows
// the pane scrolled to its rows, read from Chromium's trace.
//
// usage: viewer_bench.js <tessaline-batch> [--runs N] [--million] [--only NAME,...]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const root = path.resolve(__dirname, "..");
const puppeteer = require(path.join(root, "tools", "viewer", "node_modules", "puppeteer-core"));
const nglScript = path.join(__dirname, "viewer", "node_modules", "ngl", "dist", "ngl.js");
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((file) => fs.existsSync(file));

const args = process.argv.slice(2);
const batch = path.resolve(args[0] || "build/release/cli/tessaline-batch");
const runs = args.includes("--runs") ? Number(args[args.indexOf("--runs") + 1]) : 3;
const million = args.includes("--million");

// big4999 tiled: copies side by side 100 Angstrom apart, serials moved on by
// 5000 per copy (hybrid-36 past 99999, as the reader takes them).
function hybrid36(value) {
  if (value < 100000) return String(value).padStart(5);
  return (value - 100000 + 10 * 36 ** 4).toString(36).toUpperCase();
}
function tiled(copies, file) {
  const lines = fs
    .readFileSync(path.join(root, "samples", "big4999.pdb"), "latin1")
    .split(/\r?\n/)
    .filter((l) => /^(ATOM  |HETATM|CONECT)/.test(l));
  const out = [];
  for (let copy = 0; copy < copies; ++copy) {
    const shift = copy * 5000;
    const d = [100 * (copy % 6), 100 * (Math.floor(copy / 6) % 6), 100 * Math.floor(copy / 36)];
    for (const line of lines) {
      let text = line.padEnd(54);
      const fields = line.startsWith("CONECT") ? [6, 11, 16, 21, 26] : [6];
      for (const at of fields) {
        const field = text.slice(at, at + 5);
        if (!field.trim()) continue;
        text = text.slice(0, at) + hybrid36(parseInt(field, 10) + shift) + text.slice(at + 5);
      }
      if (!line.startsWith("CONECT"))
        for (let k = 0; k < 3; ++k) {
          const v = parseFloat(text.slice(30 + 8 * k, 38 + 8 * k)) + d[k];
          text = text.slice(0, 30 + 8 * k) + v.toFixed(3).padStart(8) + text.slice(38 + 8 * k);
        }
      out.push(text);
    }
  }
  fs.writeFileSync(file, out.join("\n") + "\nEND\n");
  return file;
}

// The peer's page: the same PDB text in the page, its library beside it.
function nglPage(pdb, style, file) {
  const text = fs.readFileSync(pdb, "latin1").replace(/</g, "");
  const representation = style === "space-filling" ? "spacefill" : "ball+stick";
  fs.writeFileSync(
    file,
    `<!DOCTYPE html><html><head><meta charset="utf-8"><script src="ngl.js"></script></head>
<body style="margin:0"><div id="view" style="width:600px;height:600px"></div>
<script type="text/plain" id="pdb">${text}</script>
<script>
const stage = new NGL.Stage("view", { backgroundColor: "black" });
const pdb = new Blob([document.getElementById("pdb").textContent], { type: "text/plain" });
stage.loadFile(pdb, { ext: "pdb" }).then((component) => {
  component.addRepresentation("${representation}");
  stage.autoView(0);
  // Once every task (the representation's build) is done: one frame, read back.
  const drawn = () => {
    if (stage.tasks.count > 0) return requestAnimationFrame(drawn);
    stage.viewer.render();
    const gl = stage.viewer.renderer.getContext();
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    document.body.dataset.state = "shown";
  };
  drawn();
});
</script></body></html>`,
  );
  return file;
}

async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking"],
  });
}

// Five atoms in front that have rows, found in a browser of their own so
// that the pages timed have picked nothing before the pointer comes.
async function clickTargets(address) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-bench-"));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 600 });
    await page.goto(address, { waitUntil: "domcontentloaded", timeout: 600000 });
    await page.waitForFunction(() => document.body.dataset.state, { timeout: 600000, polling: 100 });
    return await page.evaluate(() => {
      const v = TessalineViewer.page;
      const anchors = v.anchors().balls;
      const found = [];
      for (let i = 0; i < anchors.length && found.length < 5; i += 37) {
        const p = v.whereIs("ball", i);
        const hit = v.partAt(p.x, p.y);
        if (hit && hit.kind === "ball" && hit.index === i && anchors[i][2]) found.push(p);
      }
      return found;
    });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// From the trace of the clicks, for each pointerup on the view: when the
// rows were on the screen, that is the end of the compositor's first draw
// after the frame that painted the pane scrolled to its anchor was
// committed and activated. (The pane's hashchange may come before that
// frame or after it.)
function shownTimes(trace) {
  const events = JSON.parse(trace).traceEvents.filter((e) => e.ph === "X");
  const ups = events.filter((e) => e.name === "EventDispatch" && e.args.data.type === "pointerup");
  const first = (name, from, test = () => true) =>
    events.filter((e) => e.name === name && e.ts >= from && test(e)).reduce((a, e) => (a && a.ts <= e.ts ? a : e), null);
  const end = (e) => e.ts + e.dur;
  return ups.map((up, k) => {
    const next = k + 1 < ups.length ? ups[k + 1].ts : Infinity;
    const renderer = (e) => e.pid === up.pid;
    const scroll = first("ElementFragmentAnchor::Invoke", up.ts, renderer);
    const frame = scroll && first("ProxyMain::BeginMainFrame", up.ts, (e) => e.tid === up.tid && renderer(e) && end(e) >= scroll.ts);
    const active = frame && first("LayerTreeHostImpl::ActivateSyncTree", end(frame), renderer);
    const drawn = active && first("Display::DrawAndSwap", end(active));
    return drawn && drawn.ts < next ? (end(drawn) - up.ts) / 1000 : null;
  });
}

// One page in a fresh browser: when it marked itself shown (seen by an
// observer injected before the page's own scripts), and for ours the times
// of clicks on the targets, the first as soon as the report has loaded
// (while the browser collects the garbage of its loading), and the time per
// frame while turning.
async function timePage(address, ours, measureMore, targets) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-bench-"));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: ours ? 1000 : 600, height: 600 });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
      new MutationObserver(() => {
        if (document.body && document.body.dataset.state && !window.__shownAt) window.__shownAt = performance.now();
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-state"] });
      document.addEventListener("DOMContentLoaded", () => {
        const pane = document.getElementById("report");
        if (pane) pane.addEventListener("load", () => (window.__paneLoaded = true));
      });
    });
    await page.goto(address, { waitUntil: "domcontentloaded", timeout: 600000 });
    await page.waitForFunction(() => window.__shownAt, { timeout: 600000, polling: 100 });
    const result = await page.evaluate(() => ({ shown: window.__shownAt, state: document.body.dataset.state }));
    if (result.state !== "shown") throw new Error(`${address}: ${result.state}`);
    if (errors.length) throw new Error(`${address}: ${errors.join("; ")}`);
    if (ours && measureMore) {
      result.heap = (await page.metrics()).JSHeapUsedSize;
      result.calls = await page.evaluate(() => TessalineViewer.page.drawCount());
    }
    if (ours && targets && targets.length) {
      await page.waitForFunction(() => window.__paneLoaded, { timeout: 600000, polling: 10 });
      const frame = page.frames().find((f) => f !== page.mainFrame());
      const now = () => performance.timeOrigin + performance.now();
      await frame.evaluate(`window.__hashes = []; addEventListener("hashchange", () => __hashes.push((${now})()));`);
      await page.evaluate(`window.__ups = []; document.querySelector("#view canvas").addEventListener("pointerup", () => __ups.push((${now})()), { capture: true });`);
      await page.tracing.start({ categories: ["devtools.timeline", "blink", "cc", "viz"] });
      for (const [k, target] of targets.entries()) {
        await page.mouse.click(target.x, target.y);
        for (let i = 0; i < 3000 && (await frame.evaluate(() => __hashes.length)) <= k; ++i) await new Promise((r) => setTimeout(r, 20));
        await new Promise((r) => setTimeout(r, 300));
      }
      const trace = Buffer.from(await page.tracing.stop()).toString("utf8");
      const shown = shownTimes(trace);
      const ups = await page.evaluate(() => __ups);
      const hashes = await frame.evaluate(() => __hashes);
      result.clicks = ups.map((up, k) => ({ shown: shown[k] ?? null, hashchange: k < hashes.length ? hashes[k] - up : null }));
    }
    if (ours && measureMore) result.frame = await page.evaluate(() => TessalineViewer.page.frameTime(5));
    return result;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// "52 ms (41-66) (hashchange 20 ms)": the median and range of the clicks'
// rows on the screen, the median of their hashchanges; clicks that the
// trace does not show reaching the screen are counted apart.
function clickFigure(clicks) {
  const shown = clicks.map((c) => c.shown).filter((v) => v !== null);
  const hashes = clicks.map((c) => c.hashchange).filter((v) => v !== null);
  if (!shown.length) return "-";
  const ms = (v) => v.toFixed(0);
  const missed = clicks.length - shown.length;
  return `${ms(median(shown))} ms (${ms(Math.min(...shown))}-${ms(Math.max(...shown))})` +
    (hashes.length ? ` (hashchange ${ms(median(hashes))} ms)` : "") + (missed ? `, ${missed} not seen drawn` : "");
}
const seconds = (ms) => (ms / 1000).toFixed(2) + " s";
const range = (values) => `${seconds(Math.min(...values))}-${seconds(Math.max(...values))}`;

async function main() {
  if (!chromium) throw new Error("chromium is not installed");
  if (!fs.existsSync(nglScript)) throw new Error(`${nglScript} is missing: run 'make viewer-bench-deps'`);
  const work = path.join(root, "build", "viewer-bench");
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  fs.copyFileSync(nglScript, path.join(work, "ngl.js"));

  const cases = [
    { name: "pept", pdb: path.join(root, "samples", "pept.pdb"), style: "ball-and-stick" },
    { name: "il2", pdb: path.join(root, "samples", "il2.pdb"), style: "ball-and-stick" },
    { name: "big4999", pdb: path.join(root, "samples", "big4999.pdb"), style: "ball-and-stick", more: true },
    { name: "big4999", pdb: path.join(root, "samples", "big4999.pdb"), style: "space-filling" },
    { name: "50,000 atoms", pdb: tiled(10, path.join(work, "tiled10.pdb")), style: "ball-and-stick", more: true },
  ];
  const only = args.includes("--only") ? args[args.indexOf("--only") + 1].split(",") : null;
  if (only) cases.splice(0, cases.length, ...cases.filter((c) => only.some((o) => c.name.startsWith(o))));
  if (million) {
    const pdb = tiled(200, path.join(work, "tiled200.pdb"));
    // No click: its report (365 MB) loads only when asked for, in minutes.
    cases.push({ name: "1,000,000 atoms", pdb, style: "space-filling", more: true, noClick: true });
    cases.push({ name: "1,000,000 atoms", pdb, style: "ball-and-stick", more: true, noClick: true });
  }
  for (const c of cases) {
    const folder = path.join(work, `${path.basename(c.pdb, ".pdb")}-${c.style}`);
    fs.mkdirSync(folder, { recursive: true });
    execFileSync(batch, ["-q", "-o", folder, "--viewer", "--max-bond-length", "1.7", "--style", c.style, "--anchor-atoms",
      "--anchor-bonds", "--link-html", "--max-output-size", "4G", c.pdb]);
    c.ours = "file://" + path.join(folder, path.basename(c.pdb, ".pdb") + ".view.html");
    c.pageBytes = fs.statSync(path.join(folder, path.basename(c.pdb, ".pdb") + ".view.html")).size;
    execFileSync(batch, ["-q", "-o", folder, "--only", "glb", "--max-bond-length", "1.7", "--style", c.style, "--max-output-size", "4G", c.pdb]);
    c.glbBytes = fs.statSync(path.join(folder, path.basename(c.pdb, ".pdb") + ".glb")).size;
    c.peer = "file://" + nglPage(c.pdb, c.style, path.join(work, `${path.basename(c.pdb, ".pdb")}-${c.style}.ngl.html`));
  }

  const script = fs.statSync(path.join(work, path.basename(cases[0].pdb, ".pdb") + "-ball-and-stick", "tessaline-viewer.js")).size;
  console.log(`load average at the start: ${os.loadavg().map((v) => v.toFixed(2)).join(" ")}`);
  console.log(`shared script: ${(script / 1024).toFixed(0)} KB`);
  const rows = [];
  for (const c of cases) {
    const ours = [], peer = [], clicks = [];
    let more = null;
    const targets = c.more && !c.noClick ? await clickTargets(c.ours) : null;
    for (let run = 0; run < runs; ++run) {
      const mine = await timePage(c.ours, true, c.more && run === 0, targets);
      if (run === 0 && c.more) more = mine;
      ours.push(mine.shown);
      if (mine.clicks) clicks.push(mine.clicks);
      peer.push((await timePage(c.peer, false, false)).shown);
    }
    const row = {
      structure: c.name, style: c.style,
      ours: `${seconds(median(ours))} (${range(ours)})`,
      peer: `${seconds(median(peer))} (${range(peer)})`,
      ratio: (median(ours) / median(peer)).toFixed(2),
      page: `${(c.pageBytes / 1024).toFixed(0)} KB = ${(c.pageBytes / c.glbBytes).toFixed(2)} x .glb`,
    };
    if (more)
      Object.assign(row, {
        calls: more.calls,
        heap: `${(more.heap / 1048576).toFixed(1)} MB`,
        first: clickFigure(clicks.map((page) => page[0])),
        clicks: clickFigure(clicks.flat()),
        frame: `${more.frame.toFixed(0)} ms`,
      });
    rows.push(row);
    console.log(JSON.stringify(row));
  }
  console.log(`load average at the end: ${os.loadavg().map((v) => v.toFixed(2)).join(" ")}`);
  console.log(`\n| structure | style | first frame, ours | NGL | ours/NGL | page | draw calls | JS heap | first click to rows on screen (hashchange), median of ${runs} pages (range) | every click, 5 a page | frame while turning |`);
  console.log("|---|---|---|---|---|---|---|---|---|---|---|");
  for (const r of rows)
    console.log(`| ${r.structure} | ${r.style} | ${r.ours} | ${r.peer} | ${r.ratio} | ${r.page} | ${r.calls ?? ""} | ${r.heap ?? ""} | ${r.first ?? ""} | ${r.clicks ?? ""} | ${r.frame ?? ""} |`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
