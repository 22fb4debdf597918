#!/usr/bin/env node
// Viewer pages written by tessaline-batch --viewer, opened from file:// in
// headless Chromium with its default file access, as a user opens them by
// double-click (and one served over http). Each case checks that the scene loads without a console
// error, that the canvas shows the molecule, and, for anchored worlds, that
// pointing at the centre atom (or bond) describes it and clicking it shows
// its rows in the report pane.
//
// usage: view_pages.js check <tessaline-batch> <source folder>
//        view_pages.js time <page.view.html>           time until the first frame
//        view_pages.js picture <page.view.html> <out.png>
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const { execFileSync } = require("child_process");

const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((file) => fs.existsSync(file));
if (!chromium) {
  console.log("chromium is not installed (tools/packages/html.txt)");
  process.exit(77);
}
const puppeteer = require(path.join(__dirname, "..", "..", "tools", "viewer", "node_modules", "puppeteer-core"));

// The molecule H-O-H on a line, serials 5, 6, 7: the fitted camera puts the
// oxygen at the centre of the canvas and the bond 6-7 to its right.
const kLine = "tests/data/viewer_line.pdb";
const kAnchors = ["--anchor-atoms", "--anchor-bonds", "--link-html"];
const kCases = [
  // style, anchored, where to click (fraction of the canvas width right of its centre), expected target
  { style: "ball-and-stick", anchors: true, right: 0, target: "A6", describes: "Atom #6" },
  { style: "space-filling", anchors: true, right: 0, target: "A6", describes: "Atom #6" },
  { style: "stick", anchors: true, right: 0.08, target: "A6+7", describes: "0.96 Angstroms" },
  { style: "ball-and-stick", anchors: false, right: 0, target: "" },
  { style: "space-filling", anchors: false, right: 0, target: "" },
  { style: "stick", anchors: false, right: 0.08, target: "" },
  // Ribbons have no anchors; the peptide sample has units to show.
  { style: "ribbons", anchors: false, input: "samples/pept.pdb" },
  { style: "ribbons", anchors: true, input: "samples/pept.pdb" },
  // Without the HTML report the page has no report pane.
  { style: "ball-and-stick", anchors: true, only: "vrml", right: 0, noReport: true },
  // A name with '#' and '%': the world's links and the page's report pane
  // still name the whole file.
  { style: "ball-and-stick", anchors: true, right: 0, target: "A6", describes: "Atom #6", rename: "a#1%2.pdb" },
  // The same page served by a web server (on this machine's loopback).
  { style: "ball-and-stick", anchors: true, right: 0, target: "A6", describes: "Atom #6", served: true },
];

// Serves folder's files on 127.0.0.1 until closed.
async function serve(folder) {
  const types = { ".html": "text/html", ".htm": "text/html", ".js": "text/javascript" };
  const server = http.createServer((request, response) => {
    // Asked for by the browser itself, not by the page.
    if (request.url === "/favicon.ico") return response.writeHead(204).end();
    const file = path.join(folder, path.basename(decodeURIComponent(new URL(request.url, "http://x").pathname)));
    fs.readFile(file, (error, bytes) => {
      response.writeHead(error ? 404 : 200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(error ? "" : bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Root needs --no-sandbox; the machine has no GPU (software WebGL) and no
    // network for the browser's own services. Nothing here widens file access.
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--enable-unsafe-swiftshader",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// Opens a page and waits until the viewer says the world is shown; returns
// the page and what went wrong on the way (console errors, failed loads).
async function open(browser, address, timeout) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 600 });
  const problems = [];
  page.on("console", (message) => message.type() === "error" && problems.push("console: " + message.text()));
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  page.on("requestfailed", (request) => problems.push("failed load: " + request.url()));
  const started = Date.now();
  await page.goto(address, { waitUntil: "domcontentloaded", timeout });
  await page.waitForFunction(() => document.body.dataset.state, { timeout, polling: "raf" });
  const shownAfter = await page.evaluate(() => performance.now());
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "shown") problems.push("the viewer says: " + (await page.$eval("#status", (e) => e.textContent)));
  return { page, problems, shownAfter, wallTime: Date.now() - started };
}

// Pixels of the canvas other than the black background, counted in a PNG
// screenshot that a second page decodes.
async function litPixels(browser, page) {
  const box = await (await page.$("x3d-canvas")).boundingBox();
  const png = await page.screenshot({ clip: box, encoding: "base64" });
  const decoder = await browser.newPage();
  const lit = await decoder.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data: rgba } = context.getImageData(0, 0, image.width, image.height);
    let count = 0;
    for (let i = 0; i < rgba.length; i += 4) if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 30) ++count;
    return count;
  }, png);
  await decoder.close();
  return { lit, box };
}

async function reportUrl(page) {
  const frame = page.frames().find((f) => f !== page.mainFrame());
  return frame ? frame.url() : null;
}

async function checkCase(browser, batch, work, c) {
  const name = `${c.style}${c.anchors ? "-anchored" : ""}${c.only ? "-only-" + c.only : ""}${c.served ? "-served" : ""}${
    c.rename ? "-renamed" : ""}`;
  const folder = path.join(work, name);
  fs.mkdirSync(folder);
  let input = c.input || kLine;
  if (c.rename) {
    fs.copyFileSync(input, path.join(work, c.rename));
    input = path.join(work, c.rename);
  }
  const args = ["-q", "-o", folder, "--viewer", "--max-bond-length", "1.7", "--style", c.style];
  if (c.anchors) args.push(...kAnchors);
  if (c.only) args.push("--only", c.only);
  execFileSync(batch, [...args, input]);
  const stem = encodeURIComponent(path.basename(input).slice(0, -3));
  const server = c.served ? await serve(folder) : null;
  const address = server
    ? `http://127.0.0.1:${server.address().port}/${stem}view.html`
    : "file://" + path.resolve(folder, stem + "view.html");
  const { page, problems } = await open(browser, address, 60000);
  const failures = [...problems];

  const { lit, box } = await litPixels(browser, page);
  if (lit < 200) failures.push(`the canvas shows ${lit} lit pixels`);
  const report = await reportUrl(page);
  if (c.noReport ? report !== null : !report || !report.endsWith("/" + stem + "htm"))
    failures.push(`report pane: ${report}`);

  if (c.target !== undefined) {
    const x = box.x + box.width * (0.5 + c.right);
    const y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const described = await page.evaluate(() => document.querySelector("x3d-canvas").browser.getDescription());
    if (c.describes && !described.includes(c.describes)) failures.push(`pointing describes '${described}'`);
    await page.mouse.click(x, y);
    const wanted = c.target ? `/${stem}htm#${c.target}` : `/${stem}htm`;
    let shown = await reportUrl(page);
    for (let waited = 0; waited < 5000 && !(shown || "").endsWith(wanted); waited += 100) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      shown = await reportUrl(page);
    }
    if (c.noReport) {
      if (page.url() !== address) failures.push("the page left itself");
    } else if (!(shown || "").endsWith(wanted)) failures.push(`after the click the report pane shows ${shown}, not …${wanted}`);
    if (c.target && !c.noReport) {
      const frame = page.frames().find((f) => f !== page.mainFrame());
      const rows = await frame.evaluate((target) => document.getElementsByName(target).length, c.target);
      if (c.target === "A6" && rows !== 1) failures.push(`the report has ${rows} anchors named ${c.target}`);
    }
  }
  await page.close();
  if (server) server.close();
  console.log(`${failures.length ? "FAIL" : "ok"}: ${name}: ${lit} lit pixels${failures.map((f) => "\n  " + f).join("")}`);
  return failures.length === 0;
}

async function main() {
  const [mode, ...args] = process.argv.slice(2);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-profile-"));
  const browser = await launch(profile);
  try {
    if (mode === "check") {
      const [batch, source] = args;
      process.chdir(source);
      const work = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-pages-"));
      let passed = 0;
      for (const c of kCases) if (await checkCase(browser, batch, work, c)) ++passed;
      fs.rmSync(work, { recursive: true, force: true });
      console.log(`${passed} passed, ${kCases.length - passed} failed`);
      return passed === kCases.length ? 0 : 1;
    }
    if (mode === "time") {
      const address = "file://" + path.resolve(args[0]);
      const { page, problems, shownAfter, wallTime } = await open(browser, address, 900000);
      console.log(`${args[0]}: first frame ${Math.round(shownAfter)} ms after the start of navigation` +
                  ` (${wallTime} ms wall clock)${problems.map((p) => "\n  " + p).join("")}`);
      await page.close();
      return problems.length ? 1 : 0;
    }
    if (mode === "picture") {
      const { page, problems } = await open(browser, "file://" + path.resolve(args[0]), 120000);
      const { box } = await litPixels(browser, page);
      // The atom at the centre, pointed at and clicked: its description in
      // the view, its rows in the report.
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await page.screenshot({ path: args[1] });
      console.log(problems.join("\n"));
      return problems.length ? 1 : 0;
    }
    console.error("usage: view_pages.js check|time|picture ...");
    return 2;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.error(error);
    process.exit(1);
  },
);
