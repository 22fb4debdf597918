# The viewer pages of tessaline-batch --viewer. Their script is built from
# npm packages pinned in tools/viewer/package-lock.json, which `npm ci`
# installs here before any build: every build of tessaline-batch embeds it.
.PHONY: viewer-deps viewer-bench-deps viewer-timing viewer-picture

VIEWER_TOOLS := tools/viewer
VIEWER_STAMP := $(VIEWER_TOOLS)/node_modules/.installed
VIEWER_BENCH_STAMP := bench/viewer/node_modules/.installed

deps: viewer-deps
viewer-deps: $(VIEWER_STAMP)

$(VIEWER_STAMP): $(VIEWER_TOOLS)/package.json $(VIEWER_TOOLS)/package-lock.json
	@tools/deps.sh
	cd $(VIEWER_TOOLS) && npm ci --no-audit --no-fund
	touch $@

# The peer viewer that the benchmark measures against: only the benchmark
# installs it, nothing ships it.
viewer-bench-deps: $(VIEWER_BENCH_STAMP)

$(VIEWER_BENCH_STAMP): bench/viewer/package.json bench/viewer/package-lock.json
	cd bench/viewer && npm ci --no-audit --no-fund
	touch $@

# First frame of pept, il2, big4999 (both sphere styles) and 50,000 atoms in
# headless Chromium, ours beside the peer's, medians of 3 with the load
# average; VIEWER_BENCH_FLAGS=--million adds the million-atom structure.
viewer-timing: batch viewer-bench-deps
	node bench/viewer_bench.js $(BATCH) $(VIEWER_BENCH_FLAGS)

# The picture of a viewer page in the README and docs/viewer.md: big4999.pdb,
# ball and stick with anchors, an atom clicked.
viewer-picture: batch
	rm -rf build/viewer-picture && mkdir -p build/viewer-picture
	$(BATCH) -q -o build/viewer-picture --viewer $(DEMO_BONDS) --anchor-atoms --anchor-bonds --link-html samples/big4999.pdb
	node tests/viewer_browser/view_pages.js picture build/viewer-picture/big4999.view.html docs/viewer-page.png
