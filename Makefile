# Zelvio: `make run` installs what is missing, builds and starts the program;
# `make test` installs, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench build deps configure clean

deps:
	bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/zelvio

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j2

bench: build
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD)
