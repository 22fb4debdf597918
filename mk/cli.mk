# tessaline-batch, the command-line front end, and the demo that runs it on
# every sample: `make demo` on a fresh Debian machine installs what is
# missing, builds the program and writes out/<style>/.
.PHONY: batch demo

BATCH := build/release/cli/tessaline-batch
DEMO_SAMPLES := $(sort $(wildcard samples/*.pdb samples/*.cif samples/*.cif.gz))
# The dialog's bond length: the samples without CONECT records get their bonds from it.
DEMO_BONDS := --max-bond-length 1.7

batch: deps
	cmake --preset release
	cmake --build --preset release --target tessaline-batch

demo: batch
	rm -rf out
	mkdir -p out/ball-and-stick out/stick out/space-filling out/ribbons
	$(BATCH) -o out/ball-and-stick --viewer $(DEMO_BONDS) --anchor-atoms --anchor-bonds --link-html $(DEMO_SAMPLES)
	$(BATCH) -o out/stick --viewer --style stick $(DEMO_BONDS) $(DEMO_SAMPLES)
	$(BATCH) -o out/space-filling --viewer --style space-filling $(DEMO_BONDS) $(DEMO_SAMPLES)
	$(BATCH) -o out/ribbons --viewer --style ribbons $(DEMO_BONDS) $(DEMO_SAMPLES)
	tools/viewer/demo_index.sh out
	@echo
	@echo "Wrote:"
	@find out -type f | sort | sed 's/^/  /'
	@echo
	@echo "Open a .wrl file in a VRML97 browser (for example view3dscene or FreeWRL)."
	@echo "In out/ball-and-stick every atom and bond is an anchor: clicking one shows"
	@echo "its description and opens its rows in the .htm report beside it."
	@echo "The .htm reports open in any web browser; the .txt reports are plain text."
	@echo "out/index.html lists the viewer pages (NAME.view.html): each shows the world"
	@echo "beside its report in any web browser, opened straight from the file system."

# The Windows build of tessaline-batch, run under Wine, writes the same bytes
# as the native build for every sample in every style.
TEST_TARGETS += test-batch-wine
.PHONY: test-batch-wine

test-batch-wine: build
	cmake --preset mingw
	cmake --build --preset mingw --target tessaline-batch
	tests/cli/run_wine_batch.sh build/mingw/cli/tessaline-batch.exe $(BATCH)
