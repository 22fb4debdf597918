# The viewer pages of tessaline-batch --viewer. Their script is built from
# npm packages pinned in tools/viewer/package-lock.json, which `npm ci`
# installs here before any build: every build of tessaline-batch embeds it.
.PHONY: viewer-deps viewer-timing viewer-picture

VIEWER_TOOLS := tools/viewer
VIEWER_STAMP := $(VIEWER_TOOLS)/node_modules/.installed

deps: viewer-deps
viewer-deps: $(VIEWER_STAMP)

$(VIEWER_STAMP): $(VIEWER_TOOLS)/package.json $(VIEWER_TOOLS)/package-lock.json
	@tools/deps.sh
	cd $(VIEWER_TOOLS) && npm ci --no-audit --no-fund
	touch $@

# Time until the first frame of the largest sample's page in headless Chromium.
viewer-timing: batch
	rm -rf build/viewer-timing && mkdir -p build/viewer-timing
	$(BATCH) -q -o build/viewer-timing --viewer $(DEMO_BONDS) --anchor-atoms --anchor-bonds --link-html samples/big4999.pdb
	node tests/viewer_browser/view_pages.js time build/viewer-timing/big4999.view.html

# The picture of a viewer page in the README and docs/viewer.md: pept.pdb, ball
# and stick with anchors.
viewer-picture: batch
	rm -rf build/viewer-picture && mkdir -p build/viewer-picture
	$(BATCH) -q -o build/viewer-picture --viewer $(DEMO_BONDS) --anchor-atoms --anchor-bonds --link-html samples/pept.pdb
	node tests/viewer_browser/view_pages.js picture build/viewer-picture/pept.view.html docs/viewer-page.png
