# Zelvio: `make run` installs what is missing, builds the program and the data it reads, and
# starts it; `make test` installs, builds everything (tests, benchmarks, tools) and runs every
# test.
BUILD ?= build
JOBS ?= $(shell nproc)

# What the program needs at run time: itself (its data folder comes with it) and the demo song
# the README plays.
RUN_TARGETS = zelvio zelvio_demo_song

.PHONY: run test bench build program deps configure clean

deps:
	bash scripts/install-deps.sh

# A CI build (CI set, as CI services set it) leaves out the debug info: see CMakeLists.txt.
CONFIGURE_FLAGS = $(if $(CI),-DZELVIO_DEBUG_INFO=OFF)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

program: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

run: program
	$(BUILD)/bin/zelvio

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j2

bench: build
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD)
