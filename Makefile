# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: deps play test asan-test bench format

deps:
	@bash scripts/install-deps.sh

play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/runner $(ARGS)

# The tests print a short summary: the failures (their output is in the log)
# and ctest's closing line.
define run_tests
	@ctest --preset $(1) -j $(JOBS) >build/$(1)/ctest.log 2>&1; status=$$?; \
	grep -E '\((Failed|Timeout|SEGFAULT|Subprocess aborted|Not Run)\)' build/$(1)/ctest.log | sed 's/^ */  /'; \
	grep -E '^[0-9]+% tests passed' build/$(1)/ctest.log || tail -n 20 build/$(1)/ctest.log; \
	[ $$status -eq 0 ] || echo "the failing tests' output: build/$(1)/ctest.log"; exit $$status
endef

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	$(call run_tests,dev)

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	$(call run_tests,asan)

bench: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target runner_bench
	./build/dev/runner_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
