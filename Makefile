# Set-up and entry points. Each target installs missing Debian packages first.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --frames 600

.PHONY: deps run test test-tsan bench debug clean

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

clean:
	rm -rf build
