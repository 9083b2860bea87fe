# The two commands of the README: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD := build/host
PROGRAM := $(BUILD)/qel-console

.PHONY: run build test deps web host test-web test-e2e test-host bench bench-web soak fuzz clean lint format

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "No display found: run it under a virtual one with 'xvfb-run -a $(PROGRAM)'."; \
	else exec $(PROGRAM); fi

build: deps web host

deps:
	@scripts/install-deps.sh

web:
	cd web && npm run build

host: web
	cmake -S host -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: lint build test-web test-e2e test-host

# The front end's code by ESLint, its and the host's script files by Prettier, the host's C++ by
# clang-format. ESLint's cache lives beside node_modules and follows the files and the config.
PRETTIER_FILES := . '../host/**/*.{js,mjs}'
CXX_FILES = $(shell git ls-files 'host/*.cpp' 'host/*.hpp')
ESLINT := npx eslint --cache --cache-location node_modules/.cache/eslint/

lint: deps
	cd web && npx prettier --check --log-level warn $(PRETTIER_FILES)
	cd web && $(ESLINT) --max-warnings 0 .
	@clang-format --dry-run -Werror $(CXX_FILES)

format: deps
	cd web && $(ESLINT) --fix .
	cd web && npx prettier --write --log-level warn $(PRETTIER_FILES)
	@clang-format -i $(CXX_FILES)

test-web:
	cd web && npx vitest run

# The browser tests run against both builds: the shipped console and the test-only harness page.
test-e2e:
	cd web && npm run build && npm run build:harness && npx vitest run --config vitest.e2e.config.ts

test-host:
	scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j 4

bench: build
	scripts/with-display.sh $(BUILD)/bench/qel-startup-bench

# SOAK_CYCLES=N changes the number of cycles (300).
soak: build
	scripts/with-display.sh node host/bench/soak/soak.mjs $(BUILD)/bench/qel-console-soak

# The browser rows: both front ends built, then headless Chromium under the production policy.
bench-web: deps
	cd web && npm run build && npm run build:harness && npx vitest run --config vitest.bench.config.ts

fuzz:
	scripts/fuzz.sh

clean:
	rm -rf build web/dist-preview web/dist-harness
