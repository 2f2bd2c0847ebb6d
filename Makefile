# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := prefs saved_data scene input
.PHONY: deps play test asan-test clang-test fuzz bench format maps web serve web-test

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

# The same tests built by clang 14 (with ASan + UBSan); also builds the fuzz targets.
# A failing test is run once more: LeakSanitizer's own tracer now and then crashes at
# the exit of a drawing test while Mesa's threads wind down ("Tracer caught signal 11",
# after the test passed). A real failure fails twice; both runs are in the log.
clang-test: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	$(call run_tests,clang)

# Each fuzz target for FUZZ_SECONDS; new inputs collect in build/fuzz/corpus/,
# crashing ones in build/fuzz/crashes/ (the run stops at the first crash).
fuzz: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  seeds=fuzz/corpus/$$(echo $$t | tr _ -); mkdir -p build/fuzz/corpus/$$t build/fuzz/crashes; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ./build/clang/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -dict=fuzz/json.dict -artifact_prefix=build/fuzz/crashes/$$t- -print_final_stats=1 \
	    build/fuzz/corpus/$$t $$seeds 2>build/fuzz/$$t.log || { tail -60 build/fuzz/$$t.log; exit 1; }; \
	  grep -E "^stat::number_of_executed_units|^Done " build/fuzz/$$t.log || true; \
	done

bench: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target runner_bench
	./build/dev/runner_bench

# The README's level maps: each level drawn from above with the bot's route over it.
maps: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target runner
	@for n in 1 2 3 4 5 6 7 8 9 10; do \
	  ./build/release/runner map --level $$n docs/map-level$$(printf %02d $$n).png --autoplay || exit 1; \
	done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The game for the browser in build/web/ (emscripten; SDL2, SDL2_mixer and
# Bullet built from Debian's sources once, kept under build/web-deps/).
web:
	@bash scripts/install-web-deps.sh
	JOBS=$(JOBS) bash scripts/build-web.sh

# Serves build/web/ on http://localhost:8080; HOST=0.0.0.0 lets a phone on the
# same network in (http://THIS-MACHINE'S-ADDRESS:8080).
HOST ?= 127.0.0.1
PORT ?= 8080
serve:
	@[ -f build/web/index.html ] || $(MAKE) web
	@echo "serving build/web/ on http://$(HOST):$(PORT)/ (Ctrl-C stops)"
	cd build/web && python3 -m http.server $(PORT) --bind $(HOST)

# The browser test (headless Chromium); FIGURES=1 also measures level 1's frames.
web-test:
	timeout 600 node web/browser-test.cjs $(if $(FIGURES),--figures)
