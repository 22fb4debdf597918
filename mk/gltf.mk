# The glTF binary files (--only glb). Their checks in `make test`
# (tests/gltf) run Khronos' validator and three.js' loader, npm packages
# pinned in tools/gltf/package-lock.json that `npm ci` installs here, and
# Debian's Blender.
.PHONY: gltf-deps gltf-blender gltf-pictures

GLTF_TOOLS := tools/gltf
GLTF_STAMP := $(GLTF_TOOLS)/node_modules/.installed

deps: gltf-deps
gltf-deps: $(GLTF_STAMP)

$(GLTF_STAMP): $(GLTF_TOOLS)/package.json $(GLTF_TOOLS)/package-lock.json
	@tools/deps.sh
	cd $(GLTF_TOOLS) && npm ci --no-audit --no-fund
	touch $@

# Blender imports the largest sample's file and counts what it made, as the
# test gltf.blender does, keeping the files in build/gltf-blender.
gltf-blender: batch
	sh tests/gltf/blender_check.sh $(BATCH) . build/gltf-blender

# The pictures in the README and docs/gltf.md: il2 and big4999 in ball and
# stick, rendered from their .glb by f3d.
gltf-pictures: batch
	@tools/deps.sh gltf/apps.txt
	rm -rf build/gltf-pictures && mkdir -p build/gltf-pictures
	$(BATCH) -q -o build/gltf-pictures --only glb $(DEMO_BONDS) samples/il2.pdb samples/big4999.pdb
	for sample in il2 big4999; do \
	  xvfb-run -a f3d --output=docs/gltf-$$sample.png --resolution=819,614 --bg-color=0.1,0.1,0.1 -a -t \
	    build/gltf-pictures/$$sample.glb || exit 1; \
	done
