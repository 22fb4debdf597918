# Pictures of il2.pdb in each style for docs/vrml.md, rendered by the VRML
# browser that the world check uses (view3dscene under Xvfb).
.PHONY: vrml-pictures

VRML_STYLES := ball-and-stick stick space-filling ribbons

vrml-pictures: build
	mkdir -p out
	build/release/tests/vrml_browser/vrml_sample_worlds samples/il2.pdb out/il2
	for style in $(VRML_STYLES); do \
	  sh tests/vrml_browser/view_world.sh out/il2-$$style.wrl docs/style-$$style.png || exit 1; \
	done
