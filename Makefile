# The two set-up commands of the README. Each installs what is missing, then builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps sanitize clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The program keeps its files (tavi.ini, the skin files) in its own folder, and looks for
# readme.txt in the folder it was started from: start it from its own folder.
run: build
	cd $(BUILD)/app && ./novu-skin-tool

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize CMAKE_FLAGS="-DNOVU_SANITIZE=ON -DNOVU_BENCH=OFF"

clean:
	rm -rf build build-sanitize build-fuzz
