// The viewer pages' own part of tessaline-viewer.js, after X_ITE and the
// components that VRML97 worlds use. A page calls TessalineViewer.show()
// with its world and the address of its report.
(function (X3D) {
  "use strict";

  // Every component a VRML97 world needs is part of this file. Pages opened
  // from the file system may not import scripts, so nothing is imported.
  X3D.X3DBrowser.prototype.loadComponents = function () {
    return Promise.resolve();
  };

  // A click on an anchor goes to the page, which shows the link's target in
  // its report pane; the page itself never navigates away.
  X3D.Anchor.prototype.requestImmediateLoad = function () {
    const url = this._url.length ? String(this._url[0]) : "";
    const element = this.getBrowser().getElement()[0];
    element.dispatchEvent(new CustomEvent("tessaline-link", { detail: url }));
    return Promise.resolve();
  };

  // The world's bytes, one character per byte, decoded as a VRML browser
  // decodes a file: UTF-8, with a replacement for what is not.
  function decode(bytes) {
    const buffer = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) buffer[i] = bytes.charCodeAt(i);
    return new TextDecoder("utf-8").decode(buffer);
  }

  // "1abc.htm#A12" gives "A12"; a link without a target gives "".
  function fragmentOf(url) {
    const hash = url.indexOf("#");
    return hash < 0 ? "" : url.substring(hash + 1);
  }

  async function show({ world, report }) {
    const canvas = document.querySelector("x3d-canvas");
    const pane = document.getElementById("report");
    const status = document.getElementById("status");
    const browser = canvas.browser;
    canvas.addEventListener("tessaline-link", (event) => {
      const fragment = fragmentOf(event.detail);
      if (pane && report && fragment) pane.src = report + "#" + fragment;
    });
    try {
      const scene = await browser.createX3DFromString(decode(world));
      await browser.replaceWorld(scene);
      browser.viewAll(0);
      // "shown" once a frame of the fitted scene has been drawn: what a test
      // (or anything else that waits for the view) looks for.
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      document.body.dataset.state = "shown";
    } catch (error) {
      status.textContent = "The world could not be shown: " + error;
      document.body.dataset.state = "failed";
      throw error;
    }
  }

  window.TessalineViewer = { show };
})(window.X3D);
