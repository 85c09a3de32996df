# Set-up and entry points. Each target installs missing Debian packages first.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --frames 600

.PHONY: deps run test test-tsan bench fuzz debug clean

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

test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# libFuzzer on a copy of the seed corpus (the repo stays clean); a crash fails the target.
FUZZ_TIME ?= 45
FUZZ_REMOTE_TIME ?= 15
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus build/fuzz/artifacts
	@cp -r fuzz/corpus/record build/fuzz/corpus/record
	@UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build/fuzz/fuzz_record_reader \
		-max_total_time=$(FUZZ_TIME) -timeout=10 -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/record
	@cp -r fuzz/corpus/remote build/fuzz/corpus/remote
	@UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build/fuzz/fuzz_remote_value \
		-max_total_time=$(FUZZ_REMOTE_TIME) -timeout=10 -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus/remote

clean:
	rm -rf build
