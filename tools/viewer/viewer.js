// The viewer pages' renderer. A page calls TessalineViewer.show() with its
// scene: balls, sticks and ribbon strips as little-endian arrays in base64,
// each value already as the world writes it. Spheres and cylinders are drawn
// as impostors, one quad each: four vertices per atom or bond and the
// surface found per pixel, so that software WebGL keeps up at any size.
import {
  BufferAttribute,
  BufferGeometry,
  DoubleSide,
  FrontSide,
  GLSL3,
  Mesh,
  PerspectiveCamera,
  Quaternion,
  RawShaderMaterial,
  Scene,
  Vector2,
  Vector3,
  WebGLRenderer,
} from "three";

const kStickRadius = 0.05;
const kEagerReportAtoms = 100000;
const kHighlight = "vec3(1.0, 0.2, 1.0)";

// Lighting shared by the three shaders: a head light, as a VRML browser's,
// with a little ambient light and a soft highlight.
const kShade = `
vec3 shade(vec3 colour, vec3 normal, vec3 toEye, float picked) {
  vec3 base = picked > 0.5 ? mix(colour, ${kHighlight}, 0.75) : colour;
  float diffuse = max(dot(normal, toEye), 0.0);
  float glint = pow(max(dot(reflect(-toEye, normal), toEye), 0.0), 40.0) * 0.25;
  return base * (0.2 + 0.8 * diffuse) + vec3(glint);
}
float depthOf(vec3 viewPoint) {
  vec4 clip = projectionMatrix * vec4(viewPoint, 1.0);
  return 0.5 * clip.z / clip.w + 0.5;
}
`;

// Every sphere and cylinder is one quad of four vertices (its corner is
// the vertex's number modulo four) in one buffer per class: one draw call
// each. Not instanced: software WebGL pays per instance of a draw about what
// it pays for twenty vertices.
const kCorner = `
vec2 corner() {
  int k = gl_VertexID % 4;
  return vec2(k == 1 || k == 2 ? 1.0 : -1.0, k >= 2 ? 1.0 : -1.0);
}
`;

// The sphere's quad faces the eye, just wide enough for its outline in
// perspective; the fragment shader finds where the ray from the eye meets
// the sphere and writes that depth.
const kSphereVertex = `
precision highp float;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
uniform int picked;
in vec3 position;
in float radius;
in vec3 colour;
out vec3 viewPoint;
flat out vec3 viewCentre;
flat out float sphereRadius;
flat out vec3 sphereColour;
flat out float isPicked;
${kCorner}
void main() {
  vec3 c = (modelViewMatrix * vec4(position, 1.0)).xyz;
  float d = length(c);
  vec3 towards = c / d;
  // The outline's radius on the plane through the centre, square to the
  // line of sight: r d / sqrt(d^2 - r^2).
  float spread = d > radius * 1.001 ? radius * d / sqrt(d * d - radius * radius) : 0.0;
  vec3 side = normalize(cross(towards, abs(towards.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 up = cross(side, towards);
  vec2 q = corner();
  viewPoint = c + (side * q.x + up * q.y) * spread;
  viewCentre = c;
  sphereRadius = radius;
  sphereColour = colour;
  isPicked = gl_VertexID / 4 == picked ? 1.0 : 0.0;
  gl_Position = projectionMatrix * vec4(viewPoint, 1.0);
}
`;

const kSphereFragment = `
precision highp float;
uniform mat4 projectionMatrix;
in vec3 viewPoint;
flat in vec3 viewCentre;
flat in float sphereRadius;
flat in vec3 sphereColour;
flat in float isPicked;
out vec4 fragColour;
${kShade}
void main() {
  vec3 ray = normalize(viewPoint);
  float along = dot(ray, viewCentre);
  vec3 miss = viewCentre - along * ray;
  float h = sphereRadius * sphereRadius - dot(miss, miss);
  if (h < 0.0) discard;
  vec3 hit = ray * (along - sqrt(h));
  vec3 normal = (hit - viewCentre) / sphereRadius;
  fragColour = vec4(shade(sphereColour, normal, -ray, isPicked), 1.0);
  gl_FragDepth = depthOf(hit);
}
`;

// The cylinder's quad is drawn on the screen itself: it covers the outlines
// of the two spheres of the cylinder's radius around its ends, and so the
// cylinder. A point p of the view plane (in units of the tangent of the
// angle from the line of sight) is the ray (p, -1). A sphere of radius r at
// depth D, seen at t, stays within r (1 + |t|) / (D - r) of t.
const kCylinderVertex = `
precision highp float;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
uniform int picked;
in vec3 position;
in vec3 endB;
in vec3 colour;
out vec3 viewPoint;
flat out vec3 viewA;
flat out vec3 viewMiddle;
flat out vec3 axis;
flat out float height;
flat out vec3 stickColour;
flat out float isPicked;
${kCorner}
void main() {
  const float r = ${kStickRadius.toFixed(2)};
  vec3 a = (modelViewMatrix * vec4(position, 1.0)).xyz;
  vec3 b = (modelViewMatrix * vec4(endB, 1.0)).xyz;
  float len = length(b - a);
  viewA = a;
  viewMiddle = 0.5 * (a + b);
  height = len;
  stickColour = colour;
  isPicked = gl_VertexID / 4 == picked ? 1.0 : 0.0;
  axis = len > 1e-6 ? (b - a) / len : vec3(0.0, 0.0, 1.0);
  float depthA = -a.z - r, depthB = -b.z - r;
  if (len <= 1e-6 || depthA <= 1e-4 || depthB <= 1e-4) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // nothing to draw, or behind the eye: outside the view
    return;
  }
  vec2 ta = a.xy / -a.z, tb = b.xy / -b.z;
  float spread = max(r * (1.0 + length(ta)) / depthA, r * (1.0 + length(tb)) / depthB);
  vec2 along = tb - ta;
  float l = length(along);
  vec2 u = l > 1e-9 ? along / l : vec2(1.0, 0.0);
  vec2 v = vec2(-u.y, u.x);
  vec2 q = corner();
  vec2 p = (q.x < 0.0 ? ta - u * spread : tb + u * spread) + v * (q.y * spread);
  viewPoint = vec3(p, -1.0);
  gl_Position = vec4(p.x * projectionMatrix[0][0], p.y * projectionMatrix[1][1], 0.0, 1.0);
}
`;

const kCylinderFragment = `
precision highp float;
uniform mat4 projectionMatrix;
in vec3 viewPoint;
flat in vec3 viewA;
flat in vec3 viewMiddle;
flat in vec3 axis;
flat in float height;
flat in vec3 stickColour;
flat in float isPicked;
out vec4 fragColour;
${kShade}
void main() {
  const float r = ${kStickRadius.toFixed(2)};
  vec3 ray = normalize(viewPoint);
  // The ray from its point nearest the cylinder's middle: the numbers stay
  // small; the front hit is the one of least t.
  vec3 origin = ray * dot(ray, viewMiddle);
  vec3 from = origin - viewA;
  float rayAlong = dot(ray, axis), fromAlong = dot(from, axis);
  vec3 rayAcross = ray - rayAlong * axis, fromAcross = from - fromAlong * axis;
  float best = 1e30;
  vec3 normal = vec3(0.0);
  float a = dot(rayAcross, rayAcross);
  if (a > 1e-12) {
    float b = dot(fromAcross, rayAcross);
    float h = b * b - a * (dot(fromAcross, fromAcross) - r * r);
    if (h >= 0.0) {
      float t = (-b - sqrt(h)) / a;
      float y = fromAlong + t * rayAlong;
      if (y >= 0.0 && y <= height) {
        best = t;
        normal = (fromAcross + t * rayAcross) / r;
      }
    }
  }
  if (abs(rayAlong) > 1e-9) {
    for (int end = 0; end < 2; ++end) {
      float y = end == 0 ? 0.0 : height;
      float t = (y - fromAlong) / rayAlong;
      vec3 q = fromAcross + t * rayAcross;
      if (dot(q, q) <= r * r && t < best) {
        best = t;
        normal = end == 0 ? -axis : axis;
      }
    }
  }
  if (best == 1e30) discard;
  vec3 hit = origin + best * ray;
  fragColour = vec4(shade(stickColour, normal, -ray, isPicked), 1.0);
  gl_FragDepth = depthOf(hit);
}
`;

const kStripVertex = `
precision highp float;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
uniform mat3 normalMatrix;
in vec3 position;
in vec3 normal;
out vec3 viewPoint;
out vec3 viewNormal;
void main() {
  vec4 p = modelViewMatrix * vec4(position, 1.0);
  viewPoint = p.xyz;
  viewNormal = normalMatrix * normal;
  gl_Position = projectionMatrix * p;
}
`;

const kStripFragment = `
precision highp float;
uniform mat4 projectionMatrix;
in vec3 viewPoint;
in vec3 viewNormal;
out vec4 fragColour;
${kShade}
void main() {
  vec3 n = normalize(viewNormal);
  fragColour = vec4(shade(vec3(1.0), n, -normalize(viewPoint), 0.0), 1.0);
}
`;

function bytesOf(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}
const floats = (base64) => new Float32Array(bytesOf(base64).buffer);
const int32s = (base64) => new Int32Array(bytesOf(base64).buffer);
const uint32s = (base64) => new Uint32Array(bytesOf(base64).buffer);
const uint16s = (base64) => new Uint16Array(bytesOf(base64).buffer);

// A number as the world writes it: printf's %.6g with at least three
// exponent digits.
function worldNumber(value) {
  if (Number.isNaN(value)) return "nan";
  if (!Number.isFinite(value)) return value < 0 ? "-inf" : "inf";
  if (value === 0) return "0";
  const exponent = Math.floor(Math.log10(Math.abs(value)));
  let text = value.toPrecision(6);
  let [mantissa, power] = text.split("e");
  const p = power === undefined ? exponent : Number(power);
  if (power === undefined && (p < -4 || p >= 6)) [mantissa, power] = value.toExponential(5).split("e");
  else if (power !== undefined && p >= -4 && p < 6) {
    mantissa = value.toFixed(Math.max(0, 5 - p));
    power = undefined;
  }
  if (mantissa.includes(".")) mantissa = mantissa.replace(/0+$/, "").replace(/\.$/, "");
  if (power === undefined) return mantissa;
  const sign = power[0] === "-" ? "-" : "+";
  return mantissa + "e" + sign + power.replace(/^[-+]/, "").padStart(3, "0");
}

// The scene of the page, decoded: what the view draws and what each part's
// anchor says.
function decodeScene(data) {
  const shapes = floats(data.shapes);
  const n = data.balls.count;
  const centre = floats(data.balls.centre);
  const shape = uint16s(data.balls.shape);
  const radius = new Float32Array(n);
  const ballColour = new Float32Array(3 * n);
  for (let i = 0; i < n; ++i) {
    const s = 4 * shape[i];
    radius[i] = shapes[s];
    ballColour.set(shapes.subarray(s + 1, s + 4), 3 * i);
  }
  const sizes = uint32s(data.strips.sizes);
  return {
    balls: {
      count: n,
      centre,
      radius,
      colour: ballColour,
      serial: int32s(data.balls.serial),
      symbol: bytesOf(data.balls.symbol),
      rows: bytesOf(data.balls.rows),
    },
    sticks: {
      count: data.sticks.count,
      ends: floats(data.sticks.ends),
      colour: floats(data.sticks.colour),
      length: floats(data.sticks.length),
      serials: int32s(data.sticks.serials),
      rows: bytesOf(data.sticks.rows),
    },
    strips: { count: data.strips.count, sizes, windings: bytesOf(data.strips.windings), points: floats(data.strips.points) },
  };
}

function describe(scene, data, kind, i) {
  if (kind === "ball") {
    if (!data.anchorAtoms) return null;
    const b = scene.balls;
    const symbol = (c) => (c < 32 || c >= 127 ? " " : String.fromCharCode(c));
    return symbol(b.symbol[2 * i]) + symbol(b.symbol[2 * i + 1]) + "  - Atom #" + b.serial[i];
  }
  if (!data.anchorBonds) return null;
  return worldNumber(scene.sticks.length[i]) + " Angstroms";
}

// The fragment of the report that the world's anchor links to ("A12",
// "A7+12"), or null when the world's anchors link nowhere.
function fragmentOf(scene, data, kind, i) {
  if (!data.links) return null;
  if (kind === "ball") return data.anchorAtoms ? "A" + scene.balls.serial[i] : null;
  return data.anchorBonds ? "A" + scene.sticks.serials[2 * i] + "+" + scene.sticks.serials[2 * i + 1] : null;
}

function hasRows(scene, kind, i) {
  return (kind === "ball" ? scene.balls.rows : scene.sticks.rows)[i] !== 0;
}

// Four copies of each part's values, one per corner of its quad.
function fourTimes(values, size) {
  const copies = new Float32Array(values.length * 4);
  for (let i = 0, n = values.length / size; i < n; ++i)
    for (let k = 0; k < 4; ++k) copies.set(values.subarray(size * i, size * i + size), size * (4 * i + k));
  return copies;
}

function quadIndex(count) {
  const index = new Uint32Array(6 * count);
  for (let i = 0; i < count; ++i) index.set([4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3], 6 * i);
  return new BufferAttribute(index, 1);
}

// While the view moves, a molecule of more parts than this shows an even
// sample of them, so that turning keeps up in software; the whole of it once
// the motion stops.
const kMovingParts = 100000;

function sampleIndex(count) {
  const every = Math.ceil(count / kMovingParts);
  const kept = Math.ceil(count / every);
  const index = new Uint32Array(6 * kept);
  for (let j = 0; j < kept; ++j) {
    const i = 4 * j * every;
    index.set([i, i + 1, i + 2, i, i + 2, i + 3], 6 * j);
  }
  return new BufferAttribute(index, 1);
}

function quadMesh(attributes, count, vertexShader, fragmentShader) {
  const geometry = new BufferGeometry();
  for (const [name, values, size] of attributes) geometry.setAttribute(name, new BufferAttribute(fourTimes(values, size), size));
  geometry.setIndex(quadIndex(count));
  geometry.userData.whole = geometry.getIndex();
  geometry.userData.sample = count > kMovingParts ? sampleIndex(count) : null;
  const material = new RawShaderMaterial({
    glslVersion: GLSL3,
    vertexShader,
    fragmentShader,
    uniforms: { picked: { value: -1 } },
    side: DoubleSide,
  });
  const mesh = new Mesh(geometry, material);
  mesh.frustumCulled = false;
  return mesh;
}

function sphereMesh(balls) {
  const attributes = [["position", balls.centre, 3], ["radius", balls.radius, 1], ["colour", balls.colour, 3]];
  return quadMesh(attributes, balls.count, kSphereVertex, kSphereFragment);
}

function cylinderMesh(sticks) {
  const n = sticks.count;
  const a = new Float32Array(3 * n), b = new Float32Array(3 * n);
  for (let i = 0; i < n; ++i) {
    a.set(sticks.ends.subarray(6 * i, 6 * i + 3), 3 * i);
    b.set(sticks.ends.subarray(6 * i + 3, 6 * i + 6), 3 * i);
  }
  const attributes = [["position", a, 3], ["endB", b, 3], ["colour", sticks.colour, 3]];
  return quadMesh(attributes, n, kCylinderVertex, kCylinderFragment);
}

function stripMesh(strips) {
  let vertices = 0;
  let triangles = 0;
  for (const size of strips.sizes) {
    vertices += size;
    triangles += Math.max(0, size - 2);
  }
  const index = new Uint32Array(3 * triangles);
  let at = 0;
  let first = 0;
  for (let s = 0; s < strips.count; ++s) {
    const size = strips.sizes[s];
    const firstWinding = strips.windings[s] !== 0;
    // Triangle k joins points k-2, k-1, k; the windings alternate so that
    // the strip shows one face, and the second strip the other.
    for (let k = 2; k < size; ++k) {
      const ascending = (k % 2 === 0) === firstWinding;
      const [p, q, r] = ascending ? [k - 2, k - 1, k] : [k, k - 1, k - 2];
      index[at++] = first + p;
      index[at++] = first + q;
      index[at++] = first + r;
    }
    first += size;
  }
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(strips.points.subarray(0, 3 * vertices), 3));
  geometry.setIndex(new BufferAttribute(index, 1));
  geometry.computeVertexNormals();
  const material = new RawShaderMaterial({
    glslVersion: GLSL3,
    vertexShader: kStripVertex,
    fragmentShader: kStripFragment,
    side: FrontSide,
  });
  const mesh = new Mesh(geometry, material);
  mesh.frustumCulled = false;
  return mesh;
}

// The nearest ball or stick on a ray (origin o, unit direction d), by
// testing every instance: a few milliseconds for thousands. The tests run
// in loops that allocate nothing once compiled, one loop per function with
// nothing after it but its return: a line after a loop that had not run
// before the loop was compiled would throw the compiled loop away at every
// call.
function pick(scene, o, d) {
  const { balls, sticks } = scene;
  const ball = nearestBall(balls.centre, balls.radius, balls.count, o.x, o.y, o.z, d.x, d.y, d.z);
  const best = ball < 0 ? Infinity : ballDistance(balls.centre, balls.radius, ball, o.x, o.y, o.z, d.x, d.y, d.z);
  const stick = nearestStick(sticks.ends, sticks.count, o.x, o.y, o.z, d.x, d.y, d.z, best);
  if (stick >= 0) return { kind: "stick", index: stick };
  return ball >= 0 ? { kind: "ball", index: ball } : null;
}

// How far along the ray it meets ball i (NaN when it misses).
function ballDistance(centre, radius, i, ox, oy, oz, dx, dy, dz) {
  const cx = centre[3 * i] - ox, cy = centre[3 * i + 1] - oy, cz = centre[3 * i + 2] - oz;
  const along = cx * dx + cy * dy + cz * dz;
  const mx = cx - along * dx, my = cy - along * dy, mz = cz - along * dz;
  return along - Math.sqrt(radius[i] * radius[i] - (mx * mx + my * my + mz * mz));
}

function nearestBall(centre, radius, n, ox, oy, oz, dx, dy, dz) {
  let best = Infinity;
  let found = -1;
  for (let i = 0; i < n; ++i) {
    const cx = centre[3 * i] - ox, cy = centre[3 * i + 1] - oy, cz = centre[3 * i + 2] - oz;
    const along = cx * dx + cy * dy + cz * dz;
    const mx = cx - along * dx, my = cy - along * dy, mz = cz - along * dz;
    const h = radius[i] * radius[i] - (mx * mx + my * my + mz * mz);
    if (h < 0) continue;
    const t = along - Math.sqrt(h);
    if (t > 0 && t < best) {
      best = t;
      found = i;
    }
  }
  return found;
}

// A stick nearer than best, or -1.
function nearestStick(ends, n, ox, oy, oz, dx, dy, dz, best) {
  let found = -1;
  const r = kStickRadius;
  for (let i = 0; i < n; ++i) {
    const e = 6 * i;
    const ax = ends[e + 3] - ends[e], ay = ends[e + 4] - ends[e + 1], az = ends[e + 5] - ends[e + 2];
    const len = Math.hypot(ax, ay, az);
    if (!(len > 1e-6)) continue;
    const ux = ax / len, uy = ay / len, uz = az / len;
    const fx = ox - ends[e], fy = oy - ends[e + 1], fz = oz - ends[e + 2];
    const rayAlong = dx * ux + dy * uy + dz * uz;
    const fromAlong = fx * ux + fy * uy + fz * uz;
    const rx = dx - rayAlong * ux, ry = dy - rayAlong * uy, rz = dz - rayAlong * uz;
    const qx = fx - fromAlong * ux, qy = fy - fromAlong * uy, qz = fz - fromAlong * uz;
    const a = rx * rx + ry * ry + rz * rz;
    if (a > 1e-12) {
      const bb = qx * rx + qy * ry + qz * rz;
      const h = bb * bb - a * (qx * qx + qy * qy + qz * qz - r * r);
      if (h >= 0) {
        const t = (-bb - Math.sqrt(h)) / a;
        const y = fromAlong + t * rayAlong;
        if (t > 0 && t < best && y >= 0 && y <= len) {
          best = t;
          found = i;
        }
      }
    }
    if (Math.abs(rayAlong) > 1e-9) {
      for (let end = 0; end < 2; ++end) {
        const t = ((end === 0 ? 0 : len) - fromAlong) / rayAlong;
        const px = qx + t * rx, py = qy + t * ry, pz = qz + t * rz;
        if (t > 0 && t < best && px * px + py * py + pz * pz <= r * r) {
          best = t;
          found = i;
        }
      }
    }
  }
  return found;
}

// The sphere around everything drawn: the view is fitted to it.
function boundsOf(scene) {
  const min = [Infinity, Infinity, Infinity];
  const max = [-Infinity, -Infinity, -Infinity];
  const grow = (array, stride, pad) => {
    for (let i = 0; i + 2 < array.length; i += stride)
      for (let k = 0; k < 3; ++k) {
        const v = array[i + k];
        if (!Number.isFinite(v)) continue;
        const p = pad ? pad(i / stride) : 0;
        if (v - p < min[k]) min[k] = v - p;
        if (v + p > max[k]) max[k] = v + p;
      }
  };
  grow(scene.balls.centre, 3, (i) => scene.balls.radius[i]);
  grow(scene.sticks.ends, 3, () => kStickRadius);
  grow(scene.strips.points, 3);
  if (!(min[0] <= max[0])) return { centre: new Vector3(), radius: 1 };
  const centre = new Vector3((min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2);
  const radius = Math.max(0.5, 0.5 * Math.hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]));
  return { centre, radius };
}

function webglMissing() {
  try {
    const probe = document.createElement("canvas");
    return !probe.getContext("webgl2");
  } catch (error) {
    return true;
  }
}

function show(data) {
  const status = document.getElementById("status");
  const pane = document.getElementById("report");
  // Unless a click has loaded it already.
  function loadReport() {
    if (!pane || pane.getAttribute("src")) return;
    // A large molecule's report is tens of megabytes of table, which would
    // hold the page's thread (and gigabytes) while the view waits: it loads
    // when asked for.
    if (data.atoms > kEagerReportAtoms) {
      const link = data.report.replace(/"/g, "%22");
      pane.srcdoc =
        `<p style="font: 14px sans-serif; margin: 1em">The report of these ${data.atoms.toLocaleString("en-US")} atoms ` +
        `is large: it loads at the first click on an atom or bond, or <a href="${link}">now</a>.</p>`;
    } else pane.src = data.report;
  }
  let warm = null;
  try {
    warm = start(data, pane);
  } catch (error) {
    status.textContent = "The molecule could not be shown: " + error.message;
    document.body.dataset.state = "failed";
    throw error;
  } finally {
    // Once the first frame is on the screen: picking warmed, then the
    // report.
    if (warm)
      requestAnimationFrame(() =>
        setTimeout(() => {
          try {
            warm();
          } finally {
            loadReport();
          }
        }, 0),
      );
    else loadReport();
  }
}

function start(data, pane) {
  const view = document.getElementById("view");
  const canvas = view.querySelector("canvas");
  const tip = document.getElementById("tip");
  const note = document.getElementById("note");
  performance.mark("tessaline-start");
  const scene = decodeScene(data);
  performance.mark("tessaline-decoded");

  const info = document.getElementById("info");
  const count = (n, one) => n.toLocaleString("en-US") + " " + one + (n === 1 ? "" : "s");
  info.textContent = `${document.title}: ${count(data.atoms, "atom")}, ${count(data.bonds, "bond")}`;
  const legend = document.getElementById("legend");
  for (const [symbol, r, g, b] of data.legend) {
    const swatch = document.createElement("span");
    swatch.style.background = `rgb(${Math.round(r * 255)}, ${Math.round(g * 255)}, ${Math.round(b * 255)})`;
    legend.append(swatch, symbol);
  }

  if (webglMissing()) {
    document.getElementById("status").textContent =
      "This browser offers no WebGL 2, which the 3D view needs (turn on hardware acceleration, or try another browser).";
    document.body.dataset.state = "no-webgl";
    return;
  }

  const renderer = new WebGLRenderer({ canvas, antialias: false, preserveDrawingBuffer: true });
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0x000000, 1);
  const world = new Scene();
  const camera = new PerspectiveCamera(40, 1, 0.1, 1000);
  const spheres = scene.balls.count ? sphereMesh(scene.balls) : null;
  const cylinders = scene.sticks.count ? cylinderMesh(scene.sticks) : null;
  const ribbons = scene.strips.count ? stripMesh(scene.strips) : null;
  for (const mesh of [spheres, cylinders, ribbons]) if (mesh) world.add(mesh);

  const bounds = boundsOf(scene);
  const home = { target: bounds.centre.clone(), turn: new Quaternion(), distance: 0 };
  const eye = { target: new Vector3(), turn: new Quaternion(), distance: 0 };

  function fit() {
    const fov = (camera.fov * Math.PI) / 180;
    const narrowest = camera.aspect < 1 ? 2 * Math.atan(Math.tan(fov / 2) * camera.aspect) : fov;
    home.distance = (bounds.radius / Math.sin(narrowest / 2)) * 1.02;
    eye.target.copy(home.target);
    eye.turn.copy(home.turn);
    eye.distance = home.distance;
  }

  function place() {
    const back = new Vector3(0, 0, 1).applyQuaternion(eye.turn);
    camera.position.copy(eye.target).addScaledVector(back, eye.distance);
    camera.quaternion.copy(eye.turn);
    const toCentre = camera.position.distanceTo(bounds.centre);
    camera.far = toCentre + bounds.radius * 1.1 + 1;
    camera.near = Math.max(camera.far * 1e-5, toCentre - bounds.radius * 1.1, 0.01);
    camera.updateProjectionMatrix();
    camera.updateMatrixWorld();
  }

  let queued = false;
  let moving = false;
  let settling = 0;
  function draw() {
    queued = false;
    place();
    for (const mesh of [spheres, cylinders]) {
      if (!mesh) continue;
      const { whole, sample } = mesh.geometry.userData;
      mesh.geometry.setIndex(moving && sample ? sample : whole);
    }
    renderer.render(world, camera);
  }
  // Marks the view as moving until a moment passes without motion.
  function moved() {
    moving = true;
    clearTimeout(settling);
    settling = setTimeout(() => {
      moving = false;
      redraw();
    }, 250);
  }
  function redraw() {
    if (!queued) {
      queued = true;
      requestAnimationFrame(draw);
    }
  }

  function resize() {
    const { clientWidth: w, clientHeight: h } = view;
    renderer.setSize(Math.max(1, w), Math.max(1, h), false);
    camera.aspect = Math.max(1, w) / Math.max(1, h);
  }
  resize();
  fit();
  new ResizeObserver(() => {
    resize();
    redraw();
  }).observe(view);

  // The ray under a point of the canvas, in the molecule's coordinates.
  function rayAt(x, y) {
    place();
    const box = canvas.getBoundingClientRect();
    const ndc = new Vector2(((x - box.left) / box.width) * 2 - 1, -((y - box.top) / box.height) * 2 + 1);
    const to = new Vector3(ndc.x, ndc.y, 0.5).unproject(camera);
    return { origin: camera.position.clone(), direction: to.sub(camera.position).normalize() };
  }
  function partAt(x, y) {
    const { origin, direction } = rayAt(x, y);
    return pick(scene, origin, direction);
  }
  // Where the centre of a ball or stick is drawn, in page coordinates.
  function whereIs(kind, i) {
    place();
    const p =
      kind === "ball"
        ? new Vector3().fromArray(scene.balls.centre, 3 * i)
        : new Vector3().fromArray(scene.sticks.ends, 6 * i).add(new Vector3().fromArray(scene.sticks.ends, 6 * i + 3)).multiplyScalar(0.5);
    p.project(camera);
    const box = canvas.getBoundingClientRect();
    return { x: box.left + ((p.x + 1) / 2) * box.width, y: box.top + ((1 - p.y) / 2) * box.height };
  }

  // A first pick runs as cold code, in which every number is an object: a
  // click while the collector traces the report that has just loaded (a
  // hundred thousand elements for big4999) paid for that tracing, 0.2 to
  // 0.5 s. So before the report loads, rays are cast at balls and sticks,
  // hits and misses, until the pick is compiled.
  function warmPicking() {
    const { balls, sticks } = scene;
    const parts = balls.count + sticks.count;
    const times = parts ? Math.max(4, Math.min(16, Math.ceil(200000 / parts))) : 0;
    for (let k = 0; k < times; ++k) {
      const stick = balls.count === 0 || (k % 2 === 1 && sticks.count > 0);
      const i = Math.floor(((k + 0.5) / times) * (stick ? sticks.count : balls.count));
      const { x, y } = whereIs(stick ? "stick" : "ball", i);
      const part = partAt(x, y);
      if (part) describe(scene, data, part.kind, part.index);
    }
  }

  let selected = null;
  function highlight(part) {
    selected = part;
    if (spheres) spheres.material.uniforms.picked.value = part && part.kind === "ball" ? part.index : -1;
    if (cylinders) cylinders.material.uniforms.picked.value = part && part.kind === "stick" ? part.index : -1;
    redraw();
  }

  function pointAt(x, y) {
    const part = partAt(x, y);
    const text = part && describe(scene, data, part.kind, part.index);
    const box = view.getBoundingClientRect();
    if (text) {
      tip.textContent = text;
      tip.style.display = "block";
      tip.style.left = x - box.left + 14 + "px";
      tip.style.top = y - box.top + 14 + "px";
      canvas.style.cursor = "pointer";
    } else {
      tip.style.display = "none";
      canvas.style.cursor = "";
    }
    return text;
  }

  // What a click on an anchored part does: its rows in the report pane, or
  // a note saying why there are none; the page itself stays.
  function choose(part) {
    note.textContent = "";
    if (!part || !describe(scene, data, part.kind, part.index)) return null;
    selected = part;
    const fragment = fragmentOf(scene, data, part.kind, part.index);
    if (!fragment || !pane) return null;
    if (!hasRows(scene, part.kind, part.index)) {
      note.textContent =
        part.kind === "ball"
          ? `Atom #${scene.balls.serial[part.index]} has no rows in the report (it has fewer than two bonds).`
          : "This bond has no dihedral rows in the report.";
      return null;
    }
    pane.removeAttribute("srcdoc");
    pane.src = data.report + "#" + fragment;
    return fragment;
  }

  // The rows first: the pane's navigation commits after this frame and its
  // scroll is painted in the next, so the view, which takes as long as that
  // paint to draw in software (and holds back the frame it is drawn in),
  // shows the highlight in the one after.
  function click(part) {
    const fragment = choose(part);
    if (fragment) requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => selected === part && highlight(part), 0)));
    else if (part && describe(scene, data, part.kind, part.index)) highlight(part);
  }

  // Rotation by dragging, panning with the right button or Shift, zoom by the
  // wheel towards the pointer.
  let drag = null;
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("pointerdown", (event) => {
    canvas.focus();
    drag = { x: event.clientX, y: event.clientY, pan: event.button === 2 || event.shiftKey, moved: false };
    canvas.setPointerCapture(event.pointerId);
  });
  canvas.addEventListener("pointerup", (event) => {
    const wasClick = drag && !drag.moved && event.button === 0;
    drag = null;
    if (wasClick) click(partAt(event.clientX, event.clientY));
  });
  let hover = null;
  canvas.addEventListener("pointermove", (event) => {
    if (drag) {
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (!drag.moved && Math.hypot(dx, dy) < 3) return;
      drag.moved = true;
      drag.x = event.clientX;
      drag.y = event.clientY;
      if (drag.pan) pan(dx, dy);
      else rotate(dx, dy);
      tip.style.display = "none";
      return;
    }
    if (!hover) requestAnimationFrame(() => {
      pointAt(hover.x, hover.y);
      hover = null;
    });
    hover = { x: event.clientX, y: event.clientY };
  });
  canvas.addEventListener("pointerleave", () => (tip.style.display = "none"));
  canvas.addEventListener(
    "wheel",
    (event) => {
      event.preventDefault();
      const step = event.deltaMode === 1 ? event.deltaY * 16 : event.deltaY;
      zoom(Math.exp(Math.max(-1, Math.min(1, step * 0.002))), event.clientX, event.clientY);
    },
    { passive: false },
  );
  canvas.addEventListener("keydown", (event) => {
    const k = event.key;
    const box = canvas.getBoundingClientRect();
    if (k === "r" || k === "R" || k === "Home") reset();
    else if (k === "+" || k === "=") zoom(0.8, box.left + box.width / 2, box.top + box.height / 2);
    else if (k === "-" || k === "_") zoom(1.25, box.left + box.width / 2, box.top + box.height / 2);
    else if (k.startsWith("Arrow")) {
      const dx = k === "ArrowLeft" ? -20 : k === "ArrowRight" ? 20 : 0;
      const dy = k === "ArrowUp" ? -20 : k === "ArrowDown" ? 20 : 0;
      if (event.shiftKey) pan(dx, dy);
      else rotate(dx, dy);
    } else return;
    event.preventDefault();
  });
  document.getElementById("reset").addEventListener("click", reset);

  function rotate(dx, dy) {
    const angle = (Math.hypot(dx, dy) / Math.max(1, canvas.clientHeight)) * Math.PI;
    if (!angle) return;
    const axis = new Vector3(dy, dx, 0).normalize();
    eye.turn.multiply(new Quaternion().setFromAxisAngle(axis, -angle)).normalize();
    moved();
    redraw();
  }
  function pan(dx, dy) {
    const perPixel = (2 * eye.distance * Math.tan((camera.fov * Math.PI) / 360)) / Math.max(1, canvas.clientHeight);
    const shift = new Vector3(-dx * perPixel, dy * perPixel, 0).applyQuaternion(eye.turn);
    eye.target.add(shift);
    moved();
    redraw();
  }
  // The point under the pointer on the plane of the target stays put.
  function zoom(factor, x, y) {
    const { origin, direction } = rayAt(x, y);
    const forward = new Vector3(0, 0, -1).applyQuaternion(eye.turn);
    const t = eye.distance / Math.max(1e-6, direction.dot(forward));
    const under = origin.addScaledVector(direction, t);
    const next = Math.min(home.distance * 20, Math.max(bounds.radius * 1e-3, eye.distance * factor));
    const f = next / eye.distance;
    eye.target.sub(under).multiplyScalar(f).add(under);
    eye.distance = next;
    moved();
    redraw();
  }
  function reset() {
    eye.target.copy(home.target);
    eye.turn.copy(home.turn);
    eye.distance = home.distance;
    redraw();
  }

  // What tests and scripts may ask of the page: the arrays handed to WebGL,
  // and where a part is on the screen.
  window.TessalineViewer.page = {
    drawn() {
      // What WebGL is given, read back from the first corner of each quad.
      const first = (mesh, name, size) => {
        if (!mesh) return [];
        const values = mesh.geometry.getAttribute(name).array;
        const out = [];
        for (let i = 0; i < values.length; i += 4 * size) for (let k = 0; k < size; ++k) out.push(values[i + k]);
        return out;
      };
      const ends = [];
      const a = first(cylinders, "position", 3), b = first(cylinders, "endB", 3);
      for (let i = 0; i < a.length; i += 3) ends.push(a[i], a[i + 1], a[i + 2], b[i], b[i + 1], b[i + 2]);
      const quads = (mesh) => (mesh ? mesh.geometry.userData.whole.count / 6 : 0);
      return {
        balls: { count: quads(spheres), centre: first(spheres, "position", 3), radius: first(spheres, "radius", 1), colour: first(spheres, "colour", 3) },
        sticks: { count: quads(cylinders), ends, radius: kStickRadius, colour: first(cylinders, "colour", 3) },
        strips: {
          count: scene.strips.count,
          sizes: Array.from(scene.strips.sizes),
          windings: Array.from(scene.strips.windings),
          points: ribbons ? Array.from(ribbons.geometry.getAttribute("position").array) : [],
          triangles: ribbons ? Array.from(ribbons.geometry.getIndex().array) : [],
        },
      };
    },
    anchors() {
      const list = (kind, n) =>
        Array.from({ length: n }, (_, i) => [describe(scene, data, kind, i), fragmentOf(scene, data, kind, i), hasRows(scene, kind, i)]);
      return { balls: list("ball", scene.balls.count), sticks: list("stick", scene.sticks.count) };
    },
    whereIs,
    partAt,
    selected: () => selected,
    drawCount: () => renderer.info.render.calls,
    // Milliseconds per frame while turning (a sample of the parts when there
    // are many), each frame drawn to the end.
    frameTime(frames) {
      const gl = renderer.getContext();
      const started = performance.now();
      for (let i = 0; i < frames; ++i) {
        rotate(10, 0);
        draw();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      }
      return (performance.now() - started) / frames;
    },
  };

  performance.mark("tessaline-ready");
  place();
  renderer.render(world, camera);
  // Reading a pixel waits until the frame is really drawn.
  const gl = renderer.getContext();
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
  document.body.dataset.state = "shown";
  performance.mark("tessaline-shown");
  return warmPicking;
}

window.TessalineViewer = { show, worldNumber };
