# make run   - install what is missing, build the program, and open the example project in
#              the environment's window; without a display (or with EMULATOR=...)
#              build it from the command line (EMULATOR=openmsx starts it in openMSX)
# make test  - install what is missing, build the program and its tests, run all
#              tests, the sanitizer run (tests not labelled slow) and the fuzzers
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)

EXAMPLE ?= examples/hello/hello.msxproj
EMULATOR ?=
FUZZ_SECONDS ?= 60

.PHONY: all setup setup-test build build-all build-asan run test fuzz bench clean

all: build

setup:
	./tools/setup.sh build

setup-test:
	./tools/setup.sh test

# The program alone: what make run needs.
build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS) --target vorlane

# The program with its tests, tools and benchmarks.
build-all: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

# The sanitizer tree holds only what its run runs: no end-to-end tests, no
# benchmarks.
build-asan: setup-test
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON \
	  -DVORLANE_E2E_TESTS=OFF -DVORLANE_BENCHMARKS=OFF
	cmake --build build-asan -j $(JOBS)

run: build
ifneq ($(ARGS),)
	./build/vorlane $(ARGS)
else ifneq ($(EMULATOR),)
	./build/vorlane -FILEPROJ=$(abspath $(EXAMPLE)) -TARGET=ROM \
	  -EMULPATH=$(EMULATOR) "-EMULCOMM=-machine C-BIOS_MSX2 -cart"
else
	@# The window needs a display and a build that found GLFW, OpenGL and stb.
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ -f build/platform/window/libplatform_window.a ]; then \
	  echo './build/vorlane "$(abspath $(EXAMPLE))"'; \
	  ./build/vorlane "$(abspath $(EXAMPLE))"; \
	else \
	  ./build/vorlane "-FILEPROJ=$(abspath $(EXAMPLE))" -TARGET=ROM || exit $$?; \
	  echo "No display (or no window in this build): the example was built from the command line."; \
	  echo "On a desktop, 'make run' opens the environment on it: ./build/vorlane $(abspath $(EXAMPLE))"; \
	fi
endif

test: setup-test build-all build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -LE slow
	./tools/run-fuzz.sh $(FUZZ_SECONDS)

fuzz: setup-test
	./tools/run-fuzz.sh $(FUZZ_SECONDS)

bench: build-all
	./tools/run-benchmarks.sh

clean:
	rm -rf build build-asan build-fuzz
