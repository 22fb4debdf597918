#!/usr/bin/env node
// Builds tessaline-viewer.js, the one classic script that every viewer page
// loads: X_ITE, the components that VRML97 worlds use (Scripting, Text, and
// X_ITE's own, which shares the shapes a world reuses), then viewer.js. With
// a second argument it also writes a C++ source that holds the same bytes,
// for tessaline-batch to write beside its pages.
//
// usage: make_runtime.js OUT.js [OUT.cpp]
"use strict";
const fs = require("fs");
const path = require("path");

const here = __dirname;
const dist = path.join(here, "node_modules", "x_ite", "dist");
if (!fs.existsSync(path.join(dist, "x_ite.min.js"))) {
  console.error(`make_runtime.js: ${dist} is missing: run 'make viewer-deps' (npm ci in tools/viewer)`);
  process.exit(1);
}
const version = require(path.join(here, "node_modules", "x_ite", "package.json")).version;

const read = (file) => fs.readFileSync(file, "utf8").replace(/\s*$/, "\n");
const license = read(path.join(dist, "LICENSE.md")).replace(/\*\//g, "* /");

// X_ITE loads files from beside its script: its style sheet (with the
// pictures it names), its own UI font, a line-type texture and the tangent
// generator that every shape needs. Pages opened from the file system may
// fetch none of them, so the pictures, the texture and the generator come
// inside this script as data: addresses; the font is left out, and the
// style sheet falls back to the system's sans-serif.
const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString("base64")}`;
const asset = (file) => fs.readFileSync(path.join(dist, file));

function inlineStyleSheet(script) {
  const css = asset("x_ite.css")
    .toString("utf8")
    .replace(/url\((assets\/images\/[\w.-]+\.svg)\)/g, (_, file) => `url("${dataUrl("image/svg+xml", asset(file))}")`);
  if (/url\((?!"data:)/.test(css)) fail("x_ite.css names a file that is not inlined");
  // The integrity hash is the original sheet's: the inlined one differs.
  const link = /integrity:"[^"]*",crossorigin:"anonymous",rel:"stylesheet",href:new URL\("x_ite\.css",[\w$]+\.getScriptURL\(\)\)/g;
  const found = script.match(link);
  if (!found || found.length !== 1) fail(`the style sheet's link is found ${found ? found.length : 0} times, not once`);
  return script.replace(link, () => `rel:"stylesheet",href:"${dataUrl("text/css", css)}"`);
}

// Each field keeps the interests of its listeners in a map that X_ITE copies
// at every addition, so that an event being sent goes only to the listeners
// it started with. Every node of a scene listens to the scene's live state,
// which makes loading quadratic in the number of nodes: minutes for a few
// thousand atoms. Copying only while the field is sending keeps that promise
// at no cost otherwise.
function interestsCopiedOnlyWhileSending(script) {
  const sending = 'Symbol.for("Tessaline.sendingInterests")';
  const add = /this\[([\w$]+)\]=new Map\(this\[\1\]\),(this\[[\w$]+\]\.register\()/g;
  const send =
    /return function\(\)\{(for\(const\{callback:t,weakRef:i,args:n\}of this\[[\w$]+\]\?\.values\(\)\?\?e\)\{const e=i\.deref\(\);e&&t\.call\(e,\.\.\.n,this\)\})\}/g;
  for (const pattern of [add, send]) {
    const found = script.match(pattern);
    if (!found || found.length !== 1) fail(`${pattern} is found ${found ? found.length : 0} times, not once`);
  }
  return script
    .replace(add, (_, map, next) => `this[${map}]=this[${sending}]?new Map(this[${map}]):this[${map}]??new Map,${next}`)
    .replace(
      send,
      (_, loop) => `return function(){const k=${sending};this[k]=(this[k]??0)+1;try{${loop}}finally{--this[k]}}`,
    );
}

const withoutUiFont =
  "document.fonts.add = function (face) {\n" +
  '  return face.family.includes("X_ITE PT Sans") ? this : FontFaceSet.prototype.add.call(this, face);\n' +
  "};\n";
const uiFontRestored = "delete document.fonts.add;\n";

const inlinedFiles =
  ";(() => {\n" +
  "  const urls = window.X3D.URLs;\n" +
  `  const linetypes = "${dataUrl("image/png", asset("assets/linetype/linetypes.png"))}";\n` +
  `  const mikktspace = "${dataUrl("application/wasm", asset("assets/lib/mikktspace_bg.wasm"))}";\n` +
  "  const library = urls.getLibraryURL;\n" +
  "  urls.getLinetypeURL = () => linetypes;\n" +
  '  urls.getLibraryURL = (file) => (file === "mikktspace_bg.wasm" ? mikktspace : library.call(urls, file));\n' +
  "})();\n";

function fail(message) {
  console.error(`make_runtime.js: X_ITE ${version}: ${message}`);
  process.exit(1);
}

const parts = [
  `/* tessaline-viewer.js: X_ITE ${version} with the components that VRML97 worlds use, and the\n` +
    `   Tessaline viewer pages' own script. X_ITE comes with this license:\n\n${license}*/\n`,
  withoutUiFont,
  interestsCopiedOnlyWhileSending(inlineStyleSheet(read(path.join(dist, "x_ite.min.js")))),
  uiFontRestored,
  inlinedFiles,
  // Each component declares its names at its top level: one scope each.
  ...["Scripting", "Text", "X_ITE"].map(
    (name) => `;(() => {\n${read(path.join(dist, "assets", "components", `${name}Component.min.js`))}})();\n`,
  ),
  read(path.join(here, "viewer.js")),
];
// Output files of tessaline-batch end their lines with CR LF, and so does
// this one, so that the two copies are the same bytes.
const text = parts.join("").replace(/\r?\n/g, "\r\n");
const [outJs, outCpp] = process.argv.slice(2);
fs.writeFileSync(outJs, text);

if (outCpp) {
  // The C++ copy keeps bare line ends: the output file widens them again.
  const bytes = Buffer.from(text.replace(/\r\n/g, "\n"), "utf8");
  const kChunk = 2000;  // well below every compiler's limit for one literal
  const chunks = [];
  for (let start = 0; start < bytes.length; start += kChunk) {
    const piece = bytes.subarray(start, start + kChunk);
    let literal = "";
    for (const byte of piece) {
      const c = String.fromCharCode(byte);
      if (c === "\n") literal += "\\n";
      else if (c === '"' || c === "\\" || c === "?") literal += "\\" + c;  // "?" never starts a trigraph
      else if (byte >= 0x20 && byte < 0x7f) literal += c;
      else literal += "\\" + byte.toString(8).padStart(3, "0");
    }
    chunks.push(`    {"${literal}", ${piece.length}}`);
  }
  fs.writeFileSync(
    outCpp,
    `// Generated by tools/viewer/make_runtime.js from X_ITE ${version}: do not edit.\n` +
      `#include "formats/viewer/viewer_runtime.h"\n\nnamespace tessaline {\n\nnamespace {\n\n` +
      `constexpr std::string_view kParts[] = {\n${chunks.join(",\n")}};\n\n}  // namespace\n\n` +
      `std::vector<std::string_view> ViewerRuntimeParts() { return {std::begin(kParts), std::end(kParts)}; }\n\n` +
      `}  // namespace tessaline\n`,
  );
}
