#!/usr/bin/env node
// The glTF binary files of tessaline-batch, read by the programs people open
// them with: every sample and an edge-case file in every style, plain, with
// anchors (linked to the report or not) and with hidden hydrogens.
//
//   check_glb.mjs validate <tessaline-batch> <source folder>
//     Khronos' glTF-Validator finds no error and no warning in any file.
//   check_glb.mjs compare <tessaline-batch> <source folder>
//     three.js' GLTFLoader loads each file in headless Chromium (driven by
//     puppeteer-core, tools/viewer), and what it finds is the world of the
//     same settings (our .wrl, parsed here): spheres and cylinders per colour
//     and radius, each one's place within 1e-4 Angstrom, ribbon strips'
//     points, anchors' names, descriptions and links.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import http from "node:http";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const [mode, batch, source] = process.argv.slice(2);
if (!["validate", "compare"].includes(mode) || !batch || !source) {
  console.error("usage: check_glb.mjs validate|compare <tessaline-batch> <source folder>");
  process.exit(2);
}
const tools = path.join(source, "tools", "gltf", "node_modules");
if (!fs.existsSync(path.join(tools, ".installed"))) {
  console.log("the glTF tools are not installed (make gltf-deps)");
  process.exit(77);
}

const kStyles = ["ball-and-stick", "stick", "space-filling", "ribbons"];
const kSettings = {
  plain: [],
  linked: ["--anchor-atoms", "--anchor-bonds", "--link-html"],
  anchored: ["--anchor-atoms", "--anchor-bonds"],
  "no-hydrogens": ["--hide-hydrogens", "--anchor-atoms", "--link-html"],
};
// The edge cases under a name whose link needs escaping in JSON and
// percent-encoding: a quote and a '#'.
const kEdgeName = 'edge"cases#1.pdb';

function writeFiles(work) {
  const inputs = path.join(work, "in");
  fs.mkdirSync(inputs);
  for (const sample of ["small02", "pept", "il2", "big4999"])
    fs.copyFileSync(path.join(source, "samples", sample + ".pdb"), path.join(inputs, sample + ".pdb"));
  fs.copyFileSync(path.join(source, "tests", "data", "gltf", "edge-cases.pdb"), path.join(inputs, kEdgeName));
  const cases = [];
  for (const style of kStyles) {
    for (const [setting, args] of Object.entries(kSettings)) {
      const out = path.join(work, style + "-" + setting);
      fs.mkdirSync(out);
      const names = fs.readdirSync(inputs).map((name) => path.join(inputs, name));
      execFileSync(batch, ["-q", "-j", "1", "-o", out, "--style", style, "--max-bond-length", "1.7",
                           "--only", "vrml,glb", ...args, ...names]);
      for (const name of fs.readdirSync(inputs)) {
        const stem = name.slice(0, -3);
        cases.push({ what: `${name} ${style} ${setting}`, glb: path.join(out, stem + "glb"),
                     wrl: path.join(out, stem + "wrl") });
      }
    }
  }
  return cases;
}

async function validate(cases) {
  const validator = (await import(pathToFileURL(path.join(tools, "gltf-validator", "index.js")))).default;
  let failed = 0;
  const totals = { infos: 0, hints: 0 };
  for (const c of cases) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(c.glb)), { maxIssues: 0 });
    const issues = report.issues;
    totals.infos += issues.numInfos;
    totals.hints += issues.numHints;
    if (issues.numErrors > 0 || issues.numWarnings > 0) {
      failed++;
      console.log(`FAIL ${c.what}: ${issues.numErrors} errors, ${issues.numWarnings} warnings`);
      for (const m of issues.messages.filter((m) => m.severity <= 1).slice(0, 5))
        console.log(`     ${m.code} ${m.pointer || ""}: ${m.message}`);
    }
  }
  console.log(`${cases.length - failed} of ${cases.length} files: 0 errors, 0 warnings` +
              ` (infos ${totals.infos}, hints ${totals.hints} in all)`);
  return failed === 0;
}

// --- The world, as our VRML writer lays it out: top-level nodes start at
// the line's start; strips, then balls, then sticks.

function numbers(text) {
  return text.trim().split(/\s+/).map(Number);
}

function unescapeVrml(text) {
  return text.replace(/\\(.)/g, "$1");
}

// A point turned by the VRML rotation (axis, angle). The world turns y onto
// the stick about the axis y x stick, which is zero for a stick along y: its
// angle is then 0 or a half turn, the same about any axis across y.
function rotate([ax, ay, az, angle], [x, y, z]) {
  let n = Math.hypot(ax, ay, az);
  if (n === 0) [ax, n] = [1, 1];
  const [kx, ky, kz] = [ax / n, ay / n, az / n];
  const c = Math.cos(angle), s = Math.sin(angle);
  const dot = kx * x + ky * y + kz * z;
  const cross = [ky * z - kz * y, kz * x - kx * z, kx * y - ky * x];
  return [0, 1, 2].map((i) => [x, y, z][i] * c + cross[i] * s + [kx, ky, kz][i] * dot * (1 - c));
}

function parseWorld(text) {
  const world = { strips: [], balls: [], sticks: [] };
  const shapes = {};
  const blocks = text.replace(/\r\n/g, "\n").split(/\n(?=Anchor\{|Group ?\{)/).slice(1);
  for (const block of blocks) {
    const anchor = {};
    const description = block.match(/^\tdescription "((?:[^"\\]|\\.)*)"$/m);
    if (description) anchor.description = unescapeVrml(description[1]);
    const url = block.match(/^\turl (?:\[)?"((?:[^"\\]|\\.)*)"/m);
    if (url) anchor.url = unescapeVrml(url[1]);
    if (block.includes("IndexedFaceSet")) {
      const points = block.split("point[")[1].split("]")[0].split(",").filter((p) => p.trim()).map(numbers);
      const index = block.split("coordIndex[")[1].split("]")[0].split(/[\s,]+/).filter((t) => t).map(Number);
      world.strips.push({ points, firstTriangle: index.slice(0, 3) });
    } else if (block.includes("Cylinder")) {
      const start = numbers(block.match(/translation {2}(.*)/)[1]);
      const rotation = numbers(block.match(/rotation (.*)/)[1]);
      const height = Number(block.match(/height (.*)/)[1]);
      const along = rotate(rotation, [0, -height, 0]);
      world.sticks.push({ ends: [start, start.map((v, i) => v + along[i])],
                          radius: Number(block.match(/radius (.*)/)[1]),
                          color: numbers(block.match(/diffuseColor (.*)/)[1]), anchor });
    } else {
      const centre = numbers(block.match(/translation (.*)/)[1]);
      const defined = block.match(/DEF (A-?\d+) Shape/);
      if (defined) {
        shapes[defined[1]] = { color: numbers(block.match(/diffuseColor (.*)/)[1]),
                               radius: Number(block.match(/radius (.*)/)[1]) };
      }
      const shape = shapes[defined ? defined[1] : block.match(/USE (A-?\d+)/)[1]];
      world.balls.push({ centre, radius: shape.radius, color: shape.color, anchor });
    }
  }
  return world;
}

// --- The glb, as three.js loads it in a web browser.

// Module scripts do not load from file://: three.js and the files are served
// on the loopback to a page that loads the GLTFLoader.
const kLoaderPage = `<!DOCTYPE html>
<script type="importmap">{"imports": {"three": "/three/build/three.module.js"}}</script>
<script type="module">
import * as THREE from "three";
import { GLTFLoader } from "/three/examples/jsm/loaders/GLTFLoader.js";
window.THREE = THREE;
window.loader = new GLTFLoader();
document.title = "ready";
</script>`;

function serve(roots) {
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (url === "/") {
      response.setHeader("Content-Type", "text/html");
      response.end(kLoaderPage);
      return;
    }
    for (const [prefix, folder] of Object.entries(roots)) {
      const file = path.join(folder, url.slice(prefix.length));
      if (!url.startsWith(prefix) || !file.startsWith(folder + path.sep) || !fs.existsSync(file)) continue;
      response.setHeader("Content-Type", file.endsWith(".js") ? "text/javascript" : "application/octet-stream");
      response.end(fs.readFileSync(file));
      return;
    }
    response.statusCode = 404;
    response.end();
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// What a viewer shows for a linear base colour: the display value.
function displayed(color) {
  return [color.r, color.g, color.b].map((c) => (c <= 0.0031308 ? c * 12.92 : 1.055 * Math.pow(c, 1 / 2.4) - 0.055));
}

function key(kind, color, radius) {
  return `${kind} ${color.map((c) => c.toFixed(3)).join(" ")} r=${radius.toFixed(4)}`;
}

function compareWorld(THREE, c, world, gltf) {
  const faults = [];
  const near = (a, b, what, tolerance = 1e-4) => {
    if (a.length !== b.length || a.some((v, i) => !(Math.abs(v - b[i]) <= tolerance)))
      faults.push(`${what}: ${JSON.stringify(a)} in the glb, ${JSON.stringify(b)} in the world`);
  };
  const same = (a, b, what) => {
    if (a !== b) faults.push(`${what}: ${JSON.stringify(a)} in the glb, ${JSON.stringify(b)} in the world`);
  };
  gltf.scene.updateMatrixWorld(true);
  const nodes = gltf.scene.children;
  same(nodes.length, world.strips.length + world.balls.length + world.sticks.length, "nodes");
  if (faults.length) return faults;
  const at = (node, point) => new THREE.Vector3(...point).applyMatrix4(node.matrixWorld).toArray();
  const anchorOf = (node, expected, serials) => {
    if (!expected.description) {
      same(node.name, "", `${serials}: name`);
      return;
    }
    same(node.name, serials, `${serials}: name`);
    same(node.userData.description, expected.description, `${serials}: description`);
    same(node.userData.link, expected.url === "#" ? undefined : expected.url, `${serials}: link`);
  };
  const counts = { glb: {}, world: {} };
  const count = (side, k) => (counts[side][k] = (counts[side][k] || 0) + 1);

  world.strips.forEach((strip, i) => {
    const node = nodes[i];
    const points = node.geometry.attributes.position;
    same(points.count, strip.points.length, `strip ${i}: points`);
    for (let p = 0; p < Math.min(points.count, strip.points.length); ++p)
      near(at(node, [points.getX(p), points.getY(p), points.getZ(p)]), strip.points[p], `strip ${i} point ${p}`);
    same(node.geometry.index.count, 3 * (strip.points.length - 2), `strip ${i}: triangle corners`);
    same(Array.from(node.geometry.index.array.slice(0, 3)).join(), strip.firstTriangle.join(), `strip ${i}: winding`);
    count("glb", `strip of ${points.count}`);
    count("world", `strip of ${strip.points.length}`);
  });
  world.balls.forEach((ball, i) => {
    const node = nodes[world.strips.length + i];
    node.geometry.computeBoundingBox();
    const box = node.geometry.boundingBox;
    const centre = at(node, box.getCenter(new THREE.Vector3()).toArray());
    const radius = (at(node, [box.max.x, 0, 0])[0] - at(node, [box.min.x, 0, 0])[0]) / 2;
    const serial = ball.anchor.description ? ball.anchor.description.split("#")[1] : i;
    near(centre, ball.centre, `atom ${serial}: centre`);
    near([radius], [ball.radius], `atom ${serial}: radius`);
    near(displayed(node.material.color), ball.color, `atom ${serial}: colour`);
    if (ball.anchor.description) anchorOf(node, ball.anchor, "A" + serial);
    count("glb", key("sphere", displayed(node.material.color), radius));
    count("world", key("sphere", ball.color, ball.radius));
  });
  world.sticks.forEach((stick, i) => {
    const node = nodes[world.strips.length + world.balls.length + i];
    node.geometry.computeBoundingBox();
    const box = node.geometry.boundingBox;
    let ends = [at(node, [0, box.max.y, 0]), at(node, [0, box.min.y, 0])];
    // Either way round draws the same stick.
    const d = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    if (d(ends[0], stick.ends[0]) > d(ends[1], stick.ends[0])) ends = [ends[1], ends[0]];
    const radius = d(at(node, [box.max.x, 0, 0]), at(node, [0, 0, 0]));
    near(ends[0], stick.ends[0], `stick ${i}: first end`);
    near(ends[1], stick.ends[1], `stick ${i}: second end`);
    near([radius], [stick.radius], `stick ${i}: radius`);
    near(displayed(node.material.color), stick.color, `stick ${i}: colour`);
    if (stick.anchor.description) {
      // Without a link the world does not name the bond's atoms.
      const name = stick.anchor.url === "#" ? node.name : stick.anchor.url.replace(/^.*#/, "");
      if (!/^A\d+\+\d+$/.test(name)) faults.push(`stick ${i}: name ${node.name}`);
      anchorOf(node, stick.anchor, name);
    }
    count("glb", key("cylinder", displayed(node.material.color), radius));
    count("world", key("cylinder", stick.color, stick.radius));
  });
  const kinds = [...new Set([...Object.keys(counts.glb), ...Object.keys(counts.world)])].sort();
  for (const k of kinds) same(counts.glb[k], counts.world[k], `count of ${k}`);
  return faults;
}

async function compare(cases, work) {
  const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((file) => fs.existsSync(file));
  const driver = path.join(source, "tools", "viewer", "node_modules", "puppeteer-core");
  if (!chromium || !fs.existsSync(driver)) {
    console.log("no Chromium or no puppeteer-core (make viewer-deps)");
    return 77;
  }
  const puppeteer = createRequire(import.meta.url)(driver);
  const server = await serve({ "/three/": path.join(tools, "three"), "/files/": work });
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-glb-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Root needs --no-sandbox; no GPU and no network for the browser's own services.
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  let failed = 0;
  const totals = { strips: 0, balls: 0, sticks: 0 };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(base + "/");
    await page.waitForFunction(() => document.title === "ready", { timeout: 60000 });
    await page.addScriptTag({ content: [displayed, key, compareWorld].map(String).join("\n") });
    for (const c of cases) {
      const world = parseWorld(fs.readFileSync(c.wrl, "latin1"));
      const url = base + "/files/" + path.relative(work, c.glb).split(path.sep).map(encodeURIComponent).join("/");
      const faults = await page.evaluate(async (address, what, expected) => {
        try {
          return compareWorld(window.THREE, what, expected, await window.loader.loadAsync(address));
        } catch (error) {
          return [`three.js cannot load it: ${error.message || error}`];
        }
      }, url, c, world);
      for (const kind of Object.keys(totals)) totals[kind] += world[kind].length;
      if (faults.length) {
        failed++;
        console.log(`FAIL ${c.what}: ${faults.length} differences`);
        for (const f of faults.slice(0, 5)) console.log("     " + f);
      }
    }
    if (errors.length) {
      failed++;
      console.log(`FAIL the page: ${errors.join("; ")}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${cases.length - failed} of ${cases.length} files show their world in Chromium ` +
              `(${totals.balls} spheres, ${totals.sticks} cylinders, ${totals.strips} strips in all)`);
  return failed === 0 ? 0 : 1;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-glb-"));
try {
  const cases = writeFiles(work);
  process.exitCode = mode === "validate" ? ((await validate(cases)) ? 0 : 1) : await compare(cases, work);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
