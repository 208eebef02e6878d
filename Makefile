# Kestrabo: `make play` builds and starts the game, `make test` builds and runs
# every test. Both install missing Debian packages first.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
RELEASE_BUILD ?= build-release
WEB_BUILD ?= build-web
# The web libraries, built once from Debian's sources and kept across builds.
WEB_CACHE ?= $(or $(KESTRABO_WEB_CACHE),$(or $(XDG_CACHE_HOME),$(HOME)/.cache)/kestrabo-web)
WEB_PORT ?= 8080
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CTEST_FLAGS ?= --output-on-failure -j $(JOBS) --timeout 600

.PHONY: all deps configure build install test play test-sanitize release format format-check fuzz bench balance \
  balance-deps soak clean web web-serve test-web

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRABO_WERROR=ON >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game, its data, menu entry, icons and manual under PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	ctest --test-dir $(BUILD) $(CTEST_FLAGS)

play: build
	./$(BUILD)/kestrabo

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRABO_SANITIZE=ON -DKESTRABO_BENCH=OFF -DKESTRABO_WERROR=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) $(CTEST_FLAGS) -LE no-sanitize

# The optimised build of what a package ships (the game and its tools),
# compiled with warnings as errors; RELEASE_ALL=1 compiles the tests and
# benchmarks too.
release: deps
	@cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRABO_WERROR=ON \
	  $(if $(RELEASE_ALL),-DBUILD_TESTING=ON -DKESTRABO_BENCH=ON,-DBUILD_TESTING=OFF -DKESTRABO_BENCH=OFF) >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

format: deps
	@bash scripts/check-format.sh --fix

format-check: deps
	@bash scripts/check-format.sh

fuzz: deps
	bash scripts/fuzz.sh

bench: build
	@for b in $$(find $(BUILD)/bench -mindepth 2 -maxdepth 2 -type f -executable | sort); do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# The balance report: RUNS headless games of LEVELS levels, as many at once
# as there are processors to run on; plots and levels.csv in BUILD/balance.
RUNS ?= 16
LEVELS ?= 40
BOT ?= exact
balance-deps:
	@bash scripts/install-deps.sh --balance

balance: build balance-deps
	/usr/bin/python3 scripts/balance/balance.py --kestrabo $(BUILD)/kestrabo --out $(BUILD)/balance --runs $(RUNS) --levels $(LEVELS) --bot $(BOT)

# The soak: SOAK_RUNS games of SOAK_LEVELS levels in each of two sets (the
# first-start purse, and SOAK_MONEY coins), played by the person bot with
# the game's rules checked, several at once, each recorded. Any stuck level
# or broken rule fails it; BUILD/soak/summary.txt names the recordings.
SOAK_RUNS ?= 8
SOAK_LEVELS ?= 60
SOAK_MONEY ?= 2000000
soak: build
	/usr/bin/python3 scripts/soak/soak.py --kestrabo $(BUILD)/kestrabo --out $(BUILD)/soak --runs $(SOAK_RUNS) \
	  --levels $(SOAK_LEVELS) --rich-money $(SOAK_MONEY) --jobs $(JOBS)

# The game for browsers in $(WEB_BUILD)/ (index.html, kestrabo.js, .wasm and
# .data), built with Debian's emscripten. The data is the desktop build's.
web: configure
	@bash scripts/install-deps.sh --web
	@KESTRABO_WEB_CACHE=$(WEB_CACHE) JOBS=$(JOBS) bash scripts/web/build-deps.sh
	cmake --build $(BUILD) -j $(JOBS) --target kestrabo_models_assets kestrabo_sounds kestrabo_config_assets
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DBUILD_TESTING=OFF -DKESTRABO_BENCH=OFF -DKESTRABO_WERROR=ON \
	  -DKESTRABO_WEB_PREFIX=$(WEB_CACHE)/prefix -DKESTRABO_WEB_ASSETS=$(abspath $(BUILD))/assets >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target kestrabo

# Serves the web build on 127.0.0.1:$(WEB_PORT) for a browser on this machine.
web-serve: web
	python3 scripts/web/serve.py --dir $(WEB_BUILD) --port $(WEB_PORT)

# Loads the page in headless Chromium, shoots once and checks voxels fell.
test-web: web
	python3 tests/web/web_smoke.py --dir $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD) $(WEB_BUILD) build-fuzz
