# Fuzzing: `make fuzz` runs each libFuzzer target for FUZZ_SECONDS (default
# 600) and keeps what it learns in build/fuzz/corpus; `make test` runs each
# for 60 seconds from the seeds alone, with a fixed seed.
.PHONY: fuzz fuzz-build fuzz-coverage test-fuzz

FUZZ_SECONDS ?= 600
FUZZ_TARGETS := read_write two_reads archive
FUZZ_BIN := build/fuzz/fuzz
# Inputs stay small enough that a run takes milliseconds; a slow input is a
# finding, not a hazard of the machine.
FUZZ_FLAGS := -max_len=16384 -dict=fuzz/pdb.dict -timeout=60 -print_final_stats=1

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@mkdir -p build/fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s, corpus build/fuzz/corpus/$$t"; \
	  $(FUZZ_BIN)/fuzz_$$t $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/artifacts/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Line and branch coverage of the core by the learnt corpus and the seeds,
# from a separate source-coverage build that replays every input once.
FUZZ_COV := build/fuzz-coverage
fuzz-coverage: deps
	cmake -S . -B $(FUZZ_COV) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping" \
	  -DTESSALINE_TESTS=OFF -DTESSALINE_FUZZ=ON
	cmake --build $(FUZZ_COV)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  LLVM_PROFILE_FILE=$(FUZZ_COV)/$$t.profraw $(FUZZ_COV)/fuzz/fuzz_$$t -runs=0 -max_len=16384 \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t > $(FUZZ_COV)/$$t.log 2>&1 || exit 1; \
	done
	llvm-profdata-14 merge -o $(FUZZ_COV)/corpus.profdata $(FUZZ_COV)/*.profraw
	llvm-cov-14 report $(FUZZ_COV)/fuzz/fuzz_read_write -object $(FUZZ_COV)/fuzz/fuzz_two_reads \
	  -instr-profile=$(FUZZ_COV)/corpus.profdata textio molecule vrml report

# New inputs go to a scratch corpus that each run starts empty, so the
# checked-in seeds are never changed and every run starts the same way.
test-fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  work=build/fuzz/bounded/$$t; rm -rf $$work; mkdir -p $$work/corpus; \
	  echo "fuzz_$$t: 60 s, seed 1"; \
	  if $(FUZZ_BIN)/fuzz_$$t $(FUZZ_FLAGS) -seed=1 -max_total_time=60 \
	      -artifact_prefix=$$work/ $$work/corpus fuzz/corpus/$$t > $$work/log 2>&1; then \
	    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' $$work/log; \
	  else \
	    tail -n 60 $$work/log; echo "fuzz_$$t failed: input kept in $$work/"; exit 1; \
	  fi; \
	done

TEST_TARGETS += test-fuzz

# Memcheck of the batch tool over every sample in every style (release
# build, no sanitizers), once the batch tool is part of the tree.
ifneq ($(wildcard cli/CMakeLists.txt),)
.PHONY: test-memcheck
MEMCHECK_STYLES := ball-and-stick stick space-filling ribbons
MEMCHECK := valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --track-origins=yes -q

test-memcheck: build
	@for style in $(MEMCHECK_STYLES) plain; do \
	  out=build/memcheck/$$style; rm -rf $$out; mkdir -p $$out; \
	  case $$style in \
	    plain) options="--style ball-and-stick --hide-hydrogens --no-conect --only vrml,html,text,glb,bonds,angles,torsions,residues,deviations,rmsz";; \
	    *) options="--style $$style --anchor-atoms --anchor-bonds --link-html";; \
	  esac; \
	  echo "memcheck: tessaline-batch $$options --max-bond-length 1.7 samples/*.pdb"; \
	  if ! $(MEMCHECK) --log-file=$$out.log build/release/cli/tessaline-batch -q --out-dir $$out \
	      $$options --max-bond-length 1.7 samples/*.pdb || [ -s $$out.log ]; then \
	    cat $$out.log; echo "memcheck failed for $$style (log in $$out.log)"; exit 1; \
	  fi; \
	done

TEST_TARGETS += test-memcheck
endif
