# Entry points: `make demo` and `make test` do all set-up on a fresh Debian machine.
# Each area adds its own targets in mk/*.mk and appends to TEST_TARGETS.
.PHONY: all deps build test test-native test-asan bench clean

TEST_TARGETS := test-native test-asan

all: build

deps:
	@tools/deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release

test-native: build
	ctest --preset release

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	build/bench/bench/tessaline_bench

clean:
	rm -rf build out

-include mk/*.mk

test: $(TEST_TARGETS)
