# make run   - install what is missing, build, and build the example project
#              from the command line (EMULATOR=openmsx starts it in openMSX)
# make test  - install what is missing, build, run all tests (also under
#              sanitizers) and fuzz the assembler and the expression compiler
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)

EXAMPLE ?= examples/hello/hello.msxproj
EMULATOR ?=
FUZZ_SECONDS ?= 60

.PHONY: all setup setup-test build build-asan run test fuzz bench clean

all: build

setup:
	./tools/setup.sh build

setup-test:
	./tools/setup.sh test

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

build-asan: setup-test
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

run: build
ifeq ($(ARGS),)
	./build/vorlane -FILEPROJ=$(abspath $(EXAMPLE)) -TARGET=ROM \
	  $(if $(EMULATOR),-EMULPATH=$(EMULATOR) "-EMULCOMM=-machine C-BIOS_MSX2 -cart")
else
	./build/vorlane $(ARGS)
endif

test: setup-test build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -LE slow
	./tools/run-fuzz.sh $(FUZZ_SECONDS)

fuzz: setup-test
	./tools/run-fuzz.sh $(FUZZ_SECONDS)

bench: build
	./tools/run-benchmarks.sh

clean:
	rm -rf build build-asan build-fuzz
