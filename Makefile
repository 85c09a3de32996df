# Set-up and entry points. Each target installs missing Debian packages first.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --mode 1 --input assets/input/course.json --frames 1800

.PHONY: deps run test test-tsan bench fuzz debug clean check-build-order soak

deps:
	@bash scripts/deps.sh

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

run: debug
	@./build/debug/palewick $(RUN_ARGS)

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The ad reliability run over many seeds under asan; prints the seed of the first broken rule.
SOAK_SEEDS ?= 1-40
SOAK_REQUESTS ?= 20000
soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target test_mediation
	@PALEWICK_SOAK_SEEDS=$(SOAK_SEEDS) PALEWICK_SOAK_REQUESTS=$(SOAK_REQUESTS) ./build/asan/test_mediation \
		--gtest_also_run_disabled_tests --gtest_filter='AdReliabilityTest.DISABLED_Soak' | grep -E "^soak|FIRST BROKEN|FAILED|PASSED"

test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# libFuzzer on a copy of the seed corpus (the repo stays clean); a crash fails the target.
# FUZZ_TIME seconds in all, shared: the in-memory readers get most of it, the store's file path
# (18 files written per input) a short run.
FUZZ_TIME ?= 60
FUZZ_RUN = UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus build/fuzz/artifacts
	@cp -r fuzz/corpus/record build/fuzz/corpus/record
	@cp -r fuzz/corpus/record build/fuzz/corpus/store
	@cp -r fuzz/corpus/preferences build/fuzz/corpus/preferences
	@$(FUZZ_RUN) ./build/fuzz/fuzz_record_reader -max_total_time=$$(( $(FUZZ_TIME) * 7 / 20 )) -timeout=10 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/record
	@$(FUZZ_RUN) ./build/fuzz/fuzz_preferences_reader -max_total_time=$$(( $(FUZZ_TIME) / 5 )) -timeout=10 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/preferences
	@$(FUZZ_RUN) ./build/fuzz/fuzz_record_store -max_total_time=$$(( $(FUZZ_TIME) * 3 / 20 )) -timeout=10 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/store
	@cp -r fuzz/corpus/remote build/fuzz/corpus/remote
	@$(FUZZ_RUN) ./build/fuzz/fuzz_remote_value -max_total_time=$$(( $(FUZZ_TIME) / 5 )) -timeout=10 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/remote
	@cp -r fuzz/corpus/conversion build/fuzz/corpus/conversion
	@$(FUZZ_RUN) ./build/fuzz/fuzz_conversion_data -max_total_time=$$(( $(FUZZ_TIME) / 10 )) -timeout=10 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/conversion

# No library includes a header of a library above it (also a ctest test of make test).
check-build-order:
	@python3 scripts/check_build_order.py

clean:
	rm -rf build
