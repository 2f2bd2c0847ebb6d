# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: deps play test asan-test bench format

deps:
	@bash scripts/install-deps.sh

play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./build/release/runner $(ARGS)

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target runner_bench
	./build/dev/runner_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
