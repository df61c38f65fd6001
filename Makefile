# make run   - install what is missing, build, and run the program
# make test  - install what is missing, build, run all tests (also under sanitizers)
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)

.PHONY: all setup setup-test build build-asan run test test-asan bench clean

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
	./build/vorlane $(ARGS)

test: setup-test build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -LE slow

bench: build
	./tools/run-benchmarks.sh

clean:
	rm -rf build build-asan
