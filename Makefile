# The README's commands. Each installs what is missing, then builds.
#   make           build both programs (novu-skin-tool, novu-skin)
#   make run       build and start the window
#   make test      build with the tests and run every test
# CMAKE_FLAGS adds CMake options (CI passes -DNOVU_WERROR=ON: warnings are errors).
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all run test build test-build deps test-deps sanitize clean package windows test-windows windows-package

all: build

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# A first plain build leaves the tests out (they need libraries `make` does not install); once
# `make test` has switched them on, the build folder keeps them.
build: deps
	@cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test-build: test-deps
	@cmake -S . -B $(BUILD) -DBUILD_TESTING=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The program keeps its files (tavi.ini, the skin files) in its own folder, and looks for
# readme.txt in the folder it was started from: start it from its own folder.
run: build
	cd $(BUILD)/app && ./novu-skin-tool

test: test-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of both programs, build/novu-skin-tool_<version>_<arch>.deb.
package: build
	@scripts/install-deps.sh --package
	@cmake --build $(BUILD) --target package

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize CMAKE_FLAGS="$(CMAKE_FLAGS) -DNOVU_SANITIZE=ON -DNOVU_BENCH=OFF"

# Both programs and the tests for 64-bit Windows, in build-windows/: Qt for MinGW-w64 is built
# once into the user's cache folder (scripts/windows.sh says how).
windows:
	@JOBS=$(JOBS) scripts/windows.sh build

# The same with the tests, run under Wine.
test-windows:
	@JOBS=$(JOBS) scripts/windows.sh test

# The portable zip and the installer for Windows, in build-windows/.
windows-package:
	@JOBS=$(JOBS) scripts/windows.sh package

# Removes what the build made, never what the program wrote: the settings file and the skins
# in the program folder (build/app) stay.
clean:
	-@[ ! -f $(BUILD)/CMakeCache.txt ] || cmake --build $(BUILD) --target clean
	rm -rf build-sanitize build-fuzz build-windows
