# Lirma Wallet: the two everyday commands are `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Local runs and tests talk to loopback nodes only; a release build passes real hosts.
NODES ?= 127.0.0.1;127.0.0.2;127.0.0.3;127.0.0.4;127.0.0.5;127.0.0.6
CMAKE_FLAGS ?=
# `make build TARGETS=lirma-wallet` builds only the named targets.
TARGETS ?=

.PHONY: deps configure build run localnet test check bench screenshots package check-package clean format san-build sanitize fuzz include-cycles no-style-sheets translations

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) "-DLIRMA_BUILTIN_NODES=$(NODES)" $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) $(if $(TARGETS),--target $(TARGETS))

# Builds only the wallet and the local chain; with the loopback nodes above, the local chain is
# started when nothing answers on the first of them, and stopped when the wallet exits.
run:
	@$(MAKE) --no-print-directory build TARGETS="lirma-wallet lirma-localnet"
	@./scripts/run-wallet.sh $(BUILD_DIR) "$(NODES)"

# The local chain alone, in the foreground, on the loopback nodes (LOCALNET_ARGS=--reset starts
# it again from genesis).
LOCALNET_ARGS ?=
localnet:
	@$(MAKE) --no-print-directory build TARGETS=lirma-localnet
	./$(BUILD_DIR)/lirma-localnet $(foreach h,$(subst ;, ,$(NODES)),--listen $(h):8000) $(LOCALNET_ARGS)

# The suite in the optimised build of `make run` (no sanitizers); `make test` is the full check.
check: build
	./scripts/run-tests.sh $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

screenshots: build
	@if [ -x $(BUILD_DIR)/lirma-screenshots ]; then QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/lirma-screenshots $(BUILD_DIR)/screenshots; fi

# The .deb of the optimised program (in $(BUILD_DIR)); cpack installs only the program's files.
package: configure
	@cmake --build $(BUILD_DIR) --target lirma-wallet
	@cd $(BUILD_DIR) && cpack -G DEB

# What CI checks of the package: both validators, then the .deb unpacked into a scratch root and
# the unpacked program asked for its version.
check-package: package
	@./scripts/check-package.sh $(BUILD_DIR)

# The whole suite built with clang under AddressSanitizer + UndefinedBehaviorSanitizer; the same
# build carries the libFuzzer targets. Line tables are all a sanitizer report needs (full debug
# information makes the build a fifth slower); benchmarks and the screenshot tool are left out.
# Unoptimised, it builds several times faster than the optimised build of `make run`.
SAN_DIR ?= build-asan
FUZZ_SECONDS ?= 30
TEST_FUZZ_SECONDS ?= 10

# The full check: no include cycle between source folders and no style sheet set (seconds, so
# before the build), the whole suite under the sanitizers, then every fuzz target for a short
# bounded time from its committed seeds.
test: include-cycles no-style-sheets sanitize
	./scripts/run-fuzzers.sh $(SAN_DIR) $(TEST_FUZZ_SECONDS)

include-cycles:
	@./scripts/check-include-cycles.sh

no-style-sheets:
	@./scripts/check-no-style-sheets.sh

san-build: deps
	@cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DLIRMA_SANITIZE=ON -DLIRMA_FUZZ=ON \
	  -DLIRMA_BUILD_BENCH=OFF -DLIRMA_BUILD_SCREENSHOTS=OFF "-DLIRMA_BUILTIN_NODES=$(NODES)" >/dev/null
	@cmake --build $(SAN_DIR)

sanitize: san-build
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./scripts/run-tests.sh $(SAN_DIR)

fuzz: san-build
	./scripts/run-fuzzers.sh $(SAN_DIR) $(FUZZ_SECONDS)

# Every translatable text of the sources into translations/*.ts (lupdate), for the translators;
# the build compiles and embeds them.
translations: configure
	@cmake --build $(BUILD_DIR) --target translations

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
