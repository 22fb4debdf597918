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

# Benchmarks and the ratios their targets are stated in, then tessaline-batch
# beside a build of the revision before the compact core, then one job
# against two on a folder of a few hundred files, and what the log costs.
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	bench/ratios.py build/bench/bench/tessaline_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	bench/batch_bench.py build/bench/cli/tessaline-batch
	bench/jobs_bench.py build/bench/cli/tessaline-batch
	bench/log_bench.py build/bench/cli/tessaline-batch

clean:
	rm -rf build out

-include mk/*.mk

test: $(TEST_TARGETS)
