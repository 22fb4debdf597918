# The Windows dialog program: cross-built with mingw-w64, tested in real
# windows under Wine and Xvfb.
.PHONY: mingw gui test-app app-pictures

TEST_TARGETS += test-app

APP_REFERENCE_WRITER := build/release/tests/app/app_reference_writer
# The batch tool's files are compared as well once it is part of the tree.
APP_BATCH := $(if $(wildcard cli/CMakeLists.txt),build/release/cli/tessaline-batch)

mingw: deps
	cmake --preset mingw
	cmake --build --preset mingw

# Starts the program on the current display.
gui: mingw
	WINEDEBUG=-all wine build/mingw/app/Tessaline.exe

test-app: build mingw
	TESSALINE_BATCH=$(APP_BATCH) tests/app/run_wine_tests.sh build/mingw $(APP_REFERENCE_WRITER)

# Runs the same tests and keeps pictures of the dialog and the About box.
app-pictures: build mingw
	TESSALINE_BATCH=$(APP_BATCH) tests/app/run_wine_tests.sh build/mingw $(APP_REFERENCE_WRITER) docs
