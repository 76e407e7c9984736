# Larkspan: `make run` starts the app, `make test` runs every test. Both install what is missing.
SHELL := /bin/bash
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# Debian 12 packages the project builds, tests and runs with.
PACKAGES := cmake make g++ pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev \
	fonts-wine fonts-dejavu-core xvfb xauth openbox x11-utils nodejs \
	help2man dpkg-dev file lintian desktop-file-utils appstream bash-completion \
	libgumbo-dev libtomlplusplus-dev libyaml-cpp-dev hugo ruby jekyll \
	clang libclang-rt-14-dev nettle-dev cmark-gfm mandoc clang-format

# npm, for the web tests' clients (tests/web). Installed from Debian only when the machine has no
# npm yet: a Node.js package of another origin brings its own npm and conflicts with Debian's.
NPM_PACKAGE := npm
WEB_TEST_DIR := tests/web

# Chromium refuses to start as root with its sandbox on.
ifeq ($(shell id -u),0)
WEBENGINE_ENV := QTWEBENGINE_DISABLE_SANDBOX=1
endif

SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

# Where make install puts the programs; DESTDIR is put in front of it for staged installs.
PREFIX ?= /usr/local

# What make fuzz needs, so that make fuzz alone installs no Qt (make test builds the fuzz target
# too, so PACKAGES holds these as well).
FUZZ_PACKAGES := cmake make clang libclang-rt-14-dev nlohmann-json3-dev libcli11-dev pkg-config \
	nettle-dev libgumbo-dev

.PHONY: all deps build test test-sanitized test-fuzz-target fuzz-target bench fuzz run screenshot template-screenshots clean \
	format format-check install package package-check

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	done); \
	command -v npm >/dev/null || missing="$$missing $(NPM_PACKAGE)"; \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi
	@$(MAKE) --no-print-directory $(WEB_TEST_DIR)/node_modules/.package-lock.json

# html-validate and axe-core at the versions package-lock.json pins.
$(WEB_TEST_DIR)/node_modules/.package-lock.json: $(WEB_TEST_DIR)/package.json $(WEB_TEST_DIR)/package-lock.json
	cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Each test program is built and run once: the plain C++ tests in the sanitized tree only, the
# window, web and package tests in the plain one, and no benchmarks (make bench builds them).
# The fuzz target is built and run briefly too, so that it keeps compiling.
test: deps test-sanitized test-fuzz-target
	cmake -S . -B $(BUILD_DIR) -DLARKSPAN_BUILD_BENCH=OFF -DLARKSPAN_BUILD_CORE_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && $(WEBENGINE_ENV) QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS) --timeout 300

# The plain C++ core and its tests, under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR := $(BUILD_DIR)-sanitize
test-sanitized: deps
	cmake -S . -B $(SANITIZE_DIR) -DLARKSPAN_SANITIZE=ON -DLARKSPAN_BUILD_UI=OFF \
		-DLARKSPAN_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	cmake -S . -B $(BUILD_DIR) -DLARKSPAN_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/larkspan-bench-*; do \
		[ -x "$$b" ] || continue; echo "== $$(basename $$b)"; \
		$(WEBENGINE_ENV) "$$b" || exit 1; \
	done

# The project reader under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, for
# FUZZ_SECONDS; new inputs collect in $(FUZZ_DIR)/corpus, findings as crash-* files in the
# working directory.
FUZZ_DIR := $(BUILD_DIR)-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	@$(MAKE) --no-print-directory fuzz-target
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/larkspan-fuzz-project -max_total_time=$(FUZZ_SECONDS) -dict=fuzz/project.dict \
		$(FUZZ_DIR)/corpus fuzz/corpus

# The fuzz target, built with clang as make fuzz builds it.
fuzz-target:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DLARKSPAN_FUZZ=ON \
		-DLARKSPAN_BUILD_UI=OFF -DLARKSPAN_BUILD_TESTS=OFF -DLARKSPAN_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target larkspan-fuzz-project

# Part of make test, so that the fuzz target keeps compiling: builds it and runs it over the
# seed corpus and a fixed number of inputs derived from it (a few seconds), in a scratch corpus.
test-fuzz-target: deps fuzz-target
	rm -rf $(FUZZ_DIR)/test-corpus && mkdir -p $(FUZZ_DIR)/test-corpus
	$(FUZZ_DIR)/larkspan-fuzz-project -seed=1 -runs=20000 -dict=fuzz/project.dict \
		$(FUZZ_DIR)/test-corpus fuzz/corpus

# The app itself turns the preview's sandbox off when it runs as root, and says so.
run: build
	$(BUILD_DIR)/larkspan

# Renders the main window offscreen into docs/screenshot.png, and its preview side by side into
# docs/preview-side-by-side.png.
screenshot: build
	tools/screenshot $(BUILD_DIR) docs/screenshot.png
	tools/screenshot $(BUILD_DIR) docs/preview-side-by-side.png dropdown side-by-side

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, in $(BUILD_DIR)/packages/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Builds the package and checks it with lintian, desktop-file-validate, appstreamcli and an
# unpacked copy (also part of make test).
package-check: build
	packaging/check-package $(BUILD_DIR)

# Renders the navbar, dropdown and jumpmenu pages into docs/<id>-desktop.png and docs/<id>-360.png.
template-screenshots: build
	tools/template-screenshots $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_TEST_DIR)/node_modules

# The C++ of src/, tests/, bench/ and fuzz/ in the style of .clang-format.
FORMAT_FILES = $$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
	'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
format:
	clang-format -i $(FORMAT_FILES)

# Names the files make format would change, and fails if there are any.
format-check:
	clang-format --dry-run -Werror $(FORMAT_FILES)
