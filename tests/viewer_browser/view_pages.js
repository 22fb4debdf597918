#!/usr/bin/env node
// Viewer pages written by tessaline-batch --viewer, opened as a user opens
// them (from file://, by double-click; once over http) in Debian's Chromium
// and Firefox ESR, with their default settings.
//
// For every sample, style and anchoring, what the page draws (the arrays it
// hands to WebGL) is compared with the world of the same settings, read from
// the .wrl by the small VRML reader below: each sphere's centre, radius and
// colour, each cylinder's ends, radius and colour, each ribbon strip's
// points and triangles, and each anchor's description and link. Then the
// mouse: pointing describes, a click shows the rows in the report pane and
// highlights, an atom without rows says so, zoom keeps the point under the
// pointer, and the page never leaves itself.
//
// usage: view_pages.js check <tessaline-batch> <source folder>
//        view_pages.js firefox <tessaline-batch> <source folder>   (under xvfb-run)
//        view_pages.js picture <page.view.html> <out.png>
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const http = require("http");
const { execFileSync } = require("child_process");

const puppeteer = require(path.join(__dirname, "..", "..", "tools", "viewer", "node_modules", "puppeteer-core"));
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((file) => fs.existsSync(file));
const firefox = ["/usr/bin/firefox-esr", "/usr/bin/firefox"].find((file) => fs.existsSync(file));

const kLine = "tests/data/viewer_line.pdb";
const kAnchors = ["--anchor-atoms", "--anchor-bonds", "--link-html"];
const kStyles = ["ball-and-stick", "stick", "space-filling", "ribbons"];
const kTolerance = 1e-4; // Angstrom
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- The world, read from its VRML text ------------------------------------

function tokens(text) {
  const list = [];
  const n = text.length;
  let i = 0;
  while (i < n) {
    const c = text[i];
    if (c === "#") {
      while (i < n && text[i] !== "\n") ++i;
    } else if (/[\s,]/.test(c)) ++i;
    else if ("{}[]".includes(c)) list.push(text[i++]);
    else if (c === '"') {
      let s = "";
      for (++i; i < n && text[i] !== '"'; ++i) s += text[i] === "\\" ? text[++i] : text[i];
      ++i;
      list.push({ string: s });
    } else {
      const start = i;
      while (i < n && !/[\s,{}[\]"#]/.test(text[i])) ++i;
      list.push(text.slice(start, i));
    }
  }
  return list;
}

function parseWorld(text) {
  const t = tokens(text.replace(/^#VRML[^\n]*\n/, ""));
  const defs = new Map();
  let at = 0;
  const isNode = (tok) => typeof tok === "string" && /^[A-Z]/.test(tok);
  function node() {
    let tok = t[at++];
    if (tok === "USE") return defs.get(t[at++]);
    let name = null;
    if (tok === "DEF") {
      name = t[at++];
      tok = t[at++];
    }
    if (t[at++] !== "{") throw new Error(`VRML: '{' expected after ${tok} at token ${at}`);
    const fields = {};
    while (t[at] !== "}") fields[t[at++]] = value();
    ++at;
    const made = { type: tok, name, fields };
    if (name) defs.set(name, made);
    return made;
  }
  function value() {
    if (t[at] === "[") {
      ++at;
      const items = [];
      while (t[at] !== "]") items.push(isNode(t[at]) ? node() : atom());
      ++at;
      return items;
    }
    if (isNode(t[at])) return node();
    const items = [];
    while (at < t.length && (typeof t[at] === "object" || /^[-+.\d]|^nan$|^-?inf$/.test(t[at]))) items.push(atom());
    return items.length === 1 ? items[0] : items;
  }
  const atom = () => {
    const tok = t[at++];
    return typeof tok === "object" ? tok.string : Number(tok);
  };
  const roots = [];
  while (at < t.length) roots.push(node());
  return roots;
}

// 3x4 affine matrices as arrays of 12, row by row.
const identity = () => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0];
function multiply(a, b) {
  const m = new Array(12);
  for (let r = 0; r < 3; ++r) {
    for (let c = 0; c < 4; ++c) {
      let v = c === 3 ? a[4 * r + 3] : 0;
      for (let k = 0; k < 3; ++k) v += a[4 * r + k] * b[4 * k + c];
      m[4 * r + c] = v;
    }
  }
  return m;
}
function transformOf(fields) {
  const [tx, ty, tz] = fields.translation || [0, 0, 0];
  let [x, y, z, angle] = fields.rotation || [0, 0, 1, 0];
  const len = Math.hypot(x, y, z);
  if (len === 0) [x, y, z, angle] = [0, 0, 1, 0];
  else [x, y, z] = [x / len, y / len, z / len];
  const c = Math.cos(angle), s = Math.sin(angle), k = 1 - c;
  return [
    c + x * x * k, x * y * k - z * s, x * z * k + y * s, tx,
    y * x * k + z * s, c + y * y * k, y * z * k - x * s, ty,
    z * x * k - y * s, z * y * k + x * s, c + z * z * k, tz,
  ];
}
const apply = (m, [x, y, z]) => [0, 1, 2].map((r) => m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3]);

// Every sphere, cylinder and face set of the world with its place, colour
// and the anchor around it.
function worldParts(text) {
  const parts = { balls: [], sticks: [], strips: [] };
  function walk(n, matrix, anchor) {
    if (Array.isArray(n)) return n.forEach((child) => walk(child, matrix, anchor));
    if (!n || typeof n !== "object") return;
    const f = n.fields;
    if (n.type === "Transform") return walk(f.children, multiply(matrix, transformOf(f)), anchor);
    if (n.type === "Anchor") return walk(f.children, matrix, { description: f.description, url: [].concat(f.url)[0] });
    if (n.type === "Group") return walk(f.children, matrix, anchor);
    if (n.type !== "Shape") return;
    const colour = f.appearance.fields.material.fields.diffuseColor;
    const g = f.geometry;
    if (g.type === "Sphere") {
      parts.balls.push({ shape: n.name, centre: apply(matrix, [0, 0, 0]), radius: g.fields.radius, colour, anchor });
    } else if (g.type === "Cylinder") {
      const h = g.fields.height / 2;
      parts.sticks.push({ a: apply(matrix, [0, h, 0]), b: apply(matrix, [0, -h, 0]), radius: g.fields.radius, colour, anchor });
    } else if (g.type === "IndexedFaceSet") {
      const points = g.fields.coord.fields.point;
      const triangles = [];
      const index = g.fields.coordIndex;
      for (let i = 0; i < index.length; i += 4) triangles.push(index[i], index[i + 1], index[i + 2]);
      const place = [];
      for (let i = 0; i < points.length; i += 3) place.push(...apply(matrix, points.slice(i, i + 3)));
      parts.strips.push({ points: place, triangles, colour });
    }
  }
  walk(parseWorld(text), identity(), null);
  return parts;
}

// ---- The comparison -------------------------------------------------------

function compare(world, drawn, anchors) {
  const faults = [];
  const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
  const fault = (text) => faults.length < 12 && faults.push(text);
  const tally = (list) => {
    const byClass = new Map();
    for (const b of list) {
      const key = `radius ${b.radius.toFixed(5)}, colour ${b.colour.map((c) => c.toFixed(4)).join(" ")}`;
      byClass.set(key, (byClass.get(key) || 0) + 1);
    }
    return JSON.stringify([...byClass].sort());
  };
  const pageBalls = Array.from({ length: drawn.balls.count }, (_, i) => ({
    centre: drawn.balls.centre.slice(3 * i, 3 * i + 3),
    radius: drawn.balls.radius[i],
    colour: drawn.balls.colour.slice(3 * i, 3 * i + 3),
  }));
  if (tally(pageBalls) !== tally(world.balls)) fault(`sphere classes: page ${tally(pageBalls)}, world ${tally(world.balls)}`);
  if (drawn.balls.count !== world.balls.length) fault(`${drawn.balls.count} spheres drawn, the world has ${world.balls.length}`);
  world.balls.forEach((w, i) => {
    const p = pageBalls[i];
    if (!p) return;
    if (!near(p.centre, w.centre, kTolerance)) fault(`sphere ${i} at ${p.centre}, the world's at ${w.centre}`);
    if (Math.abs(p.radius - w.radius) > 1e-6) fault(`sphere ${i} radius ${p.radius}, the world's ${w.radius}`);
    if (!near(p.colour, w.colour, 1e-6)) fault(`sphere ${i} colour ${p.colour}, the world's ${w.colour}`);
    checkAnchor(`sphere ${i}`, w.anchor, anchors.balls[i]);
  });
  if (drawn.sticks.count !== world.sticks.length) fault(`${drawn.sticks.count} cylinders drawn, the world has ${world.sticks.length}`);
  world.sticks.forEach((w, i) => {
    if (i >= drawn.sticks.count) return;
    const ends = drawn.sticks.ends.slice(6 * i, 6 * i + 6);
    if (!near(ends, [...w.a, ...w.b], kTolerance)) fault(`cylinder ${i} from ${ends}, the world's ${w.a} ${w.b}`);
    if (Math.abs(drawn.sticks.radius - w.radius) > 1e-6) fault(`cylinder radius ${drawn.sticks.radius}, the world's ${w.radius}`);
    if (!near(drawn.sticks.colour.slice(3 * i, 3 * i + 3), w.colour, 1e-6)) fault(`cylinder ${i} colour differs`);
    checkAnchor(`cylinder ${i}`, w.anchor, anchors.sticks[i]);
  });
  const s = drawn.strips;
  if (s.count !== world.strips.length) fault(`${s.count} strips drawn, the world has ${world.strips.length}`);
  let first = 0;
  let triangle = 0;
  world.strips.forEach((w, i) => {
    if (i >= s.count) return;
    if (!near(w.colour, [1, 1, 1], 0)) fault(`strip ${i} colour ${w.colour}`);
    if (s.sizes[i] * 3 !== w.points.length) fault(`strip ${i}: ${s.sizes[i]} points, the world's ${w.points.length / 3}`);
    else if (!near(s.points.slice(3 * first, 3 * (first + s.sizes[i])), w.points, kTolerance)) fault(`strip ${i}: points differ`);
    const mine = s.triangles.slice(triangle, triangle + w.triangles.length).map((v) => v - first);
    if (mine.join() !== w.triangles.join()) fault(`strip ${i}: triangles ${mine.slice(0, 9)}…, the world's ${w.triangles.slice(0, 9)}…`);
    first += s.sizes[i];
    triangle += w.triangles.length;
  });
  if (triangle !== s.triangles.length) fault(`${s.triangles.length / 3} triangles drawn, the world has ${triangle / 3}`);
  return faults;

  // The page's [description, fragment] of a part, against the world's anchor.
  function checkAnchor(what, anchor, [description, fragment]) {
    if (!anchor) {
      if (description !== null) fault(`${what}: the page describes '${description}', the world has no anchor`);
      return;
    }
    if (description !== anchor.description) fault(`${what}: the page says '${description}', the world '${anchor.description}'`);
    const target = anchor.url === "#" ? null : anchor.url.slice(anchor.url.indexOf("#") + 1);
    if (fragment !== target) fault(`${what}: the page links to '${fragment}', the world to '${anchor.url}'`);
  }
}

// ---- Browsers and pages ------------------------------------------------------

async function launchChromium(profile, extra = []) {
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
      ...extra,
    ],
  });
}

// Opens a page and waits until the viewer says how it went; returns the
// page and what went wrong on the way (console errors, failed loads).
async function open(browser, address, timeout = 60000) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 600 });
  const problems = [];
  page.on("console", (message) => message.type() === "error" && problems.push("console: " + message.text()));
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  page.on("requestfailed", (request) => problems.push("failed load: " + request.url()));
  await page.goto(address, { waitUntil: "domcontentloaded", timeout });
  await page.waitForFunction(() => document.body.dataset.state, { timeout, polling: 50 });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "shown") problems.push("the viewer says: " + (await page.$eval("#status", (e) => e.textContent)));
  return { page, problems, state };
}

// The canvas's pixels (the page keeps its drawing buffer): how many are lit,
// and the colour at a point.
async function pixels(page, x, y) {
  return page.evaluate(
    (x, y) => {
      const canvas = document.querySelector("#view canvas");
      const box = canvas.getBoundingClientRect();
      const copy = Object.assign(document.createElement("canvas"), { width: canvas.width, height: canvas.height });
      const context = copy.getContext("2d");
      context.drawImage(canvas, 0, 0);
      const { data } = context.getImageData(0, 0, copy.width, copy.height);
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 30) ++lit;
      let at = null;
      if (x !== undefined) {
        const px = Math.round(((x - box.left) / box.width) * copy.width);
        const py = Math.round(((y - box.top) / box.height) * copy.height);
        at = Array.from(data.slice(4 * (py * copy.width + px), 4 * (py * copy.width + px) + 3));
      }
      return { lit, at, box: { x: box.left, y: box.top, width: box.width, height: box.height } };
    },
    x,
    y,
  );
}

const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const paneUrl = async (page) => page.evaluate(() => (document.getElementById("report") || {}).src || null);
async function paneShows(page, wanted, timeout = 3000) {
  let shown = await paneUrl(page);
  for (let waited = 0; waited < timeout && !(shown || "").endsWith(wanted); waited += 50) {
    await sleep(50);
    shown = await paneUrl(page);
  }
  return shown;
}

function run(batch, folder, input, style, anchored, more = []) {
  fs.mkdirSync(folder, { recursive: true });
  const args = ["-q", "-o", folder, "--viewer", "--max-bond-length", "1.7", "--style", style, ...more];
  if (anchored) args.push(...kAnchors);
  execFileSync(batch, [...args, input]);
  const base = path.basename(input).replace(/\.gz$/, "");
  return path.join(folder, base.slice(0, -3));
}

// ---- The checks ------------------------------------------------------------------

// Every sample in every style, anchored or not: the page draws the world.
async function checkSamples(browser, batch, work) {
  // And a fixture far from the origin, where the world's six digits leave
  // out the third decimal.
  const samples = fs.readdirSync("samples").filter((f) => /\.(pdb|cif|cif\.gz)$/.test(f)).sort().map((f) => "samples/" + f);
  samples.push("tests/data/viewer_far.pdb");
  let failed = 0;
  for (const sample of samples)
    for (const style of kStyles)
      for (const anchored of [false, true]) {
        const name = `${sample} ${style}${anchored ? " anchored" : ""}`;
        const stem = run(batch, path.join(work, "samples", `${style}${anchored ? "-a" : ""}`), sample, style, anchored);
        const world = worldParts(fs.readFileSync(stem + "wrl", "latin1"));
        const { page, problems } = await open(browser, "file://" + stem + "view.html");
        const faults = [...problems];
        if (!problems.length) {
          const drawn = await page.evaluate(() => TessalineViewer.page.drawn());
          const anchors = await page.evaluate(() => TessalineViewer.page.anchors());
          faults.push(...compare(world, drawn, anchors));
          const calls = await page.evaluate(() => TessalineViewer.page.drawCount());
          if (calls > 3) faults.push(`${calls} draw calls`);
          const { lit } = await pixels(page);
          if (lit < 200 && world.balls.length + world.sticks.length + world.strips.length) faults.push(`${lit} lit pixels`);
          const counts = `${world.balls.length} spheres, ${world.sticks.length} cylinders, ${world.strips.length} strips`;
          if (anchored && style !== "ribbons") faults.push(...(await clickSeveral(page, world, stem)));
          if (!faults.length) console.log(`ok: ${name}: ${counts}`);
        }
        if (faults.length) {
          ++failed;
          console.log(`FAIL: ${name}${faults.map((f) => "\n  " + f).join("")}`);
        }
        await page.close();
      }
  return failed;
}

// Clicks on parts that are in front at their own centre: the pane goes to
// the world's link when the report has rows there, else a note says so.
async function clickSeveral(page, world, stem) {
  const faults = [];
  const report = path.basename(stem) + "htm";
  let clicked = 0;
  for (const kind of ["ball", "stick"]) {
    const parts = kind === "ball" ? world.balls : world.sticks;
    const anchors = await page.evaluate(() => TessalineViewer.page.anchors());
    for (let i = 0; i < parts.length && clicked < 6; i += Math.max(1, Math.floor(parts.length / 300))) {
      const where = await page.evaluate((k, i) => TessalineViewer.page.whereIs(k, i), kind, i);
      const hit = await page.evaluate((x, y) => TessalineViewer.page.partAt(x, y), where.x, where.y);
      if (!hit || hit.kind !== kind || hit.index !== i) continue;
      ++clicked;
      const before = await paneUrl(page);
      await page.mouse.click(where.x, where.y);
      const [, , rows] = (kind === "ball" ? anchors.balls : anchors.sticks)[i];
      const url = parts[i].anchor.url;
      if (rows) {
        const shown = await paneShows(page, url);
        if (!(shown || "").endsWith("/" + url)) faults.push(`a click on ${kind} ${i} shows ${shown}, not …/${url}`);
        if (!url.startsWith(report + "#")) faults.push(`the world links ${kind} ${i} to ${url}`);
      } else {
        const note = await page.$eval("#note", (e) => e.textContent);
        if (!/no (dihedral )?rows/.test(note)) faults.push(`a click on ${kind} ${i} without rows notes '${note}'`);
        if ((await paneUrl(page)) !== before) faults.push(`a click on ${kind} ${i} without rows moved the pane`);
      }
      const selected = await page.evaluate(() => TessalineViewer.page.selected());
      if (!selected || selected.kind !== kind || selected.index !== i) faults.push(`${kind} ${i} is not highlighted`);
    }
  }
  if (clicked === 0 && world.balls.length + world.sticks.length > 0) faults.push("no part could be clicked");
  return faults;
}

// The H-O-H line (serials 5, 6, 7): the fitted view puts the oxygen at the
// centre and the bond 6-7 to its right. Pointing, clicking, highlighting,
// zooming, and the pages without a report, renamed, or served.
const kMouseCases = [
  { style: "ball-and-stick", right: 0, describes: " O  - Atom #6", target: "A6" },
  { style: "space-filling", right: 0, describes: " O  - Atom #6", target: "A6" },
  // The bond 6-7 has no dihedral rows (hydrogen 7 has one bond): a note.
  { style: "stick", right: 0.08, describes: "0.96 Angstroms", noRows: true },
  // An atom with one bond: no angle rows.
  { style: "ball-and-stick", part: ["ball", 2], describes: " H  - Atom #7", noRows: true },
  { style: "ball-and-stick", right: 0, anchors: false, describes: null },
  { style: "stick", right: 0.08, anchors: false, describes: null },
  { style: "ball-and-stick", right: 0, only: "vrml", describes: " O  - Atom #6", noReport: true },
  // A name with '#' and '%': the pane still names the whole file.
  { style: "ball-and-stick", right: 0, describes: " O  - Atom #6", target: "A6", rename: "a#1%2.pdb" },
  { style: "ball-and-stick", right: 0, describes: " O  - Atom #6", target: "A6", served: true },
];

// Serves folder's files on 127.0.0.1 until closed.
async function serve(folder) {
  const types = { ".html": "text/html", ".htm": "text/html", ".js": "text/javascript" };
  const server = http.createServer((request, response) => {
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

async function checkMouse(browser, batch, work, c, index) {
  const name = `line ${c.style}${c.anchors === false ? "" : " anchored"}${c.only ? " only " + c.only : ""}${
    c.rename ? " renamed" : ""}${c.served ? " served" : ""}${c.noRows ? " without rows" : ""}`;
  const folder = path.join(work, "mouse", String(index));
  let input = kLine;
  if (c.rename) {
    fs.mkdirSync(folder, { recursive: true });
    fs.copyFileSync(input, path.join(folder, c.rename));
    input = path.join(folder, c.rename);
  }
  const stem = run(batch, folder, input, c.style, c.anchors !== false, c.only ? ["--only", c.only] : []);
  const file = encodeURIComponent(path.basename(stem));
  const server = c.served ? await serve(folder) : null;
  const address = server
    ? `http://127.0.0.1:${server.address().port}/${file}view.html`
    : "file://" + folder + "/" + file + "view.html";
  const { page, problems } = await open(browser, address);
  const faults = [...problems];
  try {
    if (problems.length) return faults;
    const { box } = await pixels(page);
    let x = box.x + box.width * (0.5 + (c.right || 0)), y = box.y + box.height / 2;
    if (c.part) ({ x, y } = await page.evaluate((k, i) => TessalineViewer.page.whereIs(k, i), ...c.part));
    const report = await paneShows(page, `/${file}htm`);
    if (c.noReport ? report !== null : !(report || "").endsWith(`/${file}htm`)) faults.push(`report pane: ${report}`);

    await page.mouse.move(x, y);
    await frames(page);
    await sleep(50);
    const tip = await page.$eval("#tip", (e) => (e.style.display === "none" ? null : e.textContent));
    if (tip !== c.describes) faults.push(`pointing shows '${tip}', not '${c.describes}'`);

    const before = (await pixels(page, x, y)).at;
    await page.mouse.click(x, y);
    // The rows first; the highlight two frames later.
    await frames(page);
    await frames(page);
    const after = (await pixels(page, x, y)).at;
    const highlighted = Math.abs(after[0] - before[0]) + Math.abs(after[1] - before[1]) + Math.abs(after[2] - before[2]) > 60;
    if (c.describes && !highlighted) faults.push(`no highlight: ${before} became ${after}`);
    if (!c.describes && highlighted) faults.push(`a part without an anchor was highlighted`);
    if (c.target) {
      const shown = await paneShows(page, `/${file}htm#${c.target}`);
      if (!(shown || "").endsWith(`/${file}htm#${c.target}`)) faults.push(`after the click the pane shows ${shown}`);
      const frame = page.frames().find((f) => f !== page.mainFrame());
      const rows = await frame.evaluate((target) => document.getElementsByName(target).length, c.target);
      if (rows !== 1) faults.push(`the report has ${rows} anchors named ${c.target}`);
    } else if (!c.noReport) {
      const shown = await paneUrl(page);
      if (shown !== report) faults.push(`the pane moved to ${shown}`);
    }
    const note = await page.$eval("#note", (e) => e.textContent);
    if (c.noRows && !c.noReport && !/no (dihedral )?rows/.test(note)) faults.push(`no note for a part without rows: '${note}'`);
    if (page.url() !== address) faults.push("the page left itself");

    // The wheel zooms towards the pointer: the part under it stays there.
    if (c.describes && !c.noRows) {
      const under = await page.evaluate((x, y) => TessalineViewer.page.partAt(x, y), x + 3, y);
      await page.mouse.move(x + 3, y);
      await page.mouse.wheel({ deltaY: -300 });
      await frames(page);
      const still = await page.evaluate((x, y) => TessalineViewer.page.partAt(x, y), x + 3, y);
      if (JSON.stringify(under) !== JSON.stringify(still)) faults.push(`zoom moved the part under the pointer`);
      const zoomed = (await pixels(page)).lit;
      await page.keyboard.press("r");
      await frames(page);
      if ((await pixels(page)).lit >= zoomed) faults.push("reset did not zoom back out");
    }
  } finally {
    await page.close();
    if (server) server.close();
    console.log(`${faults.length ? "FAIL" : "ok"}: ${name}${faults.map((f) => "\n  " + f).join("")}`);
  }
  return faults;
}

// Without WebGL the page says so instead of failing obscurely, and the
// report still loads.
async function checkWithoutWebgl(batch, work) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-profile-"));
  const browser = await launchChromium(profile, ["--disable-webgl", "--disable-3d-apis"]);
  const faults = [];
  try {
    const stem = run(batch, path.join(work, "nogl"), kLine, "ball-and-stick", true);
    const { page, state } = await open(browser, "file://" + stem + "view.html");
    const status = await page.$eval("#status", (e) => e.textContent);
    if (state !== "no-webgl" || !status.includes("WebGL")) faults.push(`state ${state}, status '${status}'`);
    if (!((await paneShows(page, "/viewer_line.htm")) || "").endsWith("/viewer_line.htm")) faults.push("no report");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${faults.length ? "FAIL" : "ok"}: without WebGL${faults.map((f) => "\n  " + f).join("")}`);
  return faults.length;
}

async function check(batch, work) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-profile-"));
  const browser = await launchChromium(profile);
  let failed = 0;
  try {
    for (const [i, c] of kMouseCases.entries()) if ((await checkMouse(browser, batch, work, c, i)).length) ++failed;
    failed += await checkSamples(browser, batch, work);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  failed += await checkWithoutWebgl(batch, work);
  return failed;
}

// Firefox ESR (not headless: headless it has no WebGL here; the test runs
// it under xvfb-run): the pages open from file:// and behave the same.
async function checkFirefox(batch, work) {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: firefox,
    headless: false,
    extraPrefsFirefox: { "browser.shell.checkDefaultBrowser": false },
  });
  let failed = 0;
  try {
    for (const [i, c] of kMouseCases.entries()) {
      if (c.served || c.anchors === false) continue;
      if ((await checkMouse(browser, batch, work, c, i)).length) ++failed;
    }
    const stem = run(batch, path.join(work, "firefox-pept"), "samples/pept.pdb", "ball-and-stick", true);
    const world = worldParts(fs.readFileSync(stem + "wrl", "latin1"));
    const { page, problems } = await open(browser, "file://" + stem + "view.html");
    const faults = [...problems];
    if (!problems.length) {
      const drawn = await page.evaluate(() => TessalineViewer.page.drawn());
      const anchors = await page.evaluate(() => TessalineViewer.page.anchors());
      faults.push(...compare(world, drawn, anchors), ...(await clickSeveral(page, world, stem)));
    }
    await page.close();
    console.log(`${faults.length ? "FAIL" : "ok"}: pept in Firefox${faults.map((f) => "\n  " + f).join("")}`);
    if (faults.length) ++failed;
  } finally {
    await browser.close();
  }
  // Headless, Firefox may offer no WebGL: the page must say so, not fail.
  const headless = await puppeteer.launch({ browser: "firefox", executablePath: firefox, headless: true });
  try {
    const stem = run(batch, path.join(work, "firefox-headless"), kLine, "ball-and-stick", true);
    const { page, state } = await open(headless, "file://" + stem + "view.html");
    const status = await page.$eval("#status", (e) => e.textContent);
    const fine = state === "shown" || (state === "no-webgl" && status.includes("WebGL"));
    console.log(`${fine ? "ok" : "FAIL"}: headless Firefox: ${state}${status ? ": " + status : ""}`);
    if (!fine) ++failed;
  } finally {
    await headless.close();
  }
  return failed;
}

async function main() {
  const [mode, ...args] = process.argv.slice(2);
  if (mode === "check" || mode === "firefox") {
    const [batch, source] = args;
    const browserFile = mode === "check" ? chromium : firefox;
    if (!browserFile) {
      console.log(`${mode === "check" ? "chromium" : "firefox-esr"} is not installed (tools/packages/html.txt, viewer.txt)`);
      return 77;
    }
    process.chdir(source);
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-pages-"));
    try {
      const failed = mode === "check" ? await check(batch, work) : await checkFirefox(batch, work);
      console.log(failed ? `${failed} failed` : "all passed");
      return failed ? 1 : 0;
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
  if (mode === "picture") {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "viewer-profile-"));
    const browser = await launchChromium(profile);
    try {
      const { page, problems } = await open(browser, "file://" + path.resolve(args[0]), 120000);
      // An atom near the centre, pointed at and clicked: its description in
      // the view, its rows in the report.
      const { box } = await pixels(page);
      const target = await page.evaluate((box) => {
        const v = TessalineViewer.page;
        const anchors = v.anchors().balls;
        const n = anchors.length;
        let best = null;
        for (let i = 0; i < n; ++i) {
          const p = v.whereIs("ball", i);
          const hit = v.partAt(p.x, p.y);
          if (!hit || hit.kind !== "ball" || hit.index !== i || !anchors[i][2]) continue;
          const d = Math.hypot(p.x - box.x - box.width / 2, p.y - box.y - box.height / 2);
          if (!best || d < best.d) best = { ...p, d };
        }
        return best;
      }, box);
      if (target) {
        // Closer, so that the highlight shows: the wheel zooms towards it.
        await page.mouse.move(target.x, target.y);
        await page.mouse.wheel({ deltaY: -350 });
        await frames(page);
        await page.mouse.click(target.x, target.y);
        await page.mouse.move(target.x + 1, target.y);
      }
      await sleep(1500);
      await page.screenshot({ path: args[1] });
      console.log(problems.join("\n"));
      return problems.length ? 1 : 0;
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  console.error("usage: view_pages.js check|firefox|picture ...");
  return 2;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.error(error);
    process.exit(1);
  },
);
