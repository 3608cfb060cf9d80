# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
GAME := $(BUILD_DIR)/app/cockpit-city

.PHONY: all deps configure build run test test-sanitize bench fuzz clean format models icons

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(GAME) $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	bench/run-all $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

# The test suite under the address and undefined-behaviour sanitizers, in its own build folder.
test-sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCC_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Rewrites every C++ file of the tree with the checked-in .clang-format (the test suite checks it).
format:
	git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.inl' | xargs -r clang-format -i

# The libFuzzer targets (clang), each run for FUZZ_SECONDS seconds, in their own build folder.
# New inputs collect in build-fuzz/fuzz-corpus; a failing input is written to this folder.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -DSOURCE_DIR=$(CURDIR) -DBUILD_DIR=$(CURDIR)/build-fuzz -DCLANG=clang -DCLANGXX=clang++ \
	  "-DTARGETS=save_fuzz;prefs_fuzz;template_fuzz" -DSECONDS=$(FUZZ_SECONDS) -DJOBS=$(JOBS) \
	  -P fuzz/BuildAndRun.cmake

# Regenerates the committed models (assets/models/*.glb) from their Blender scripts; needs
# `scripts/install-deps --models`. Building and running the game never needs Blender.
MODEL_SCRIPTS := $(filter-out tools/models/modelkit.py,$(wildcard tools/models/*.py))
models:
	@scripts/install-deps --models
	@for s in $(MODEL_SCRIPTS); do \
	  name=$$(basename $$s .py); \
	  blender -b --factory-startup -P $$s -- assets/models/$$name.glb >/tmp/models-$$name.log 2>&1 \
	    || { cat /tmp/models-$$name.log; echo "models: $$s failed"; exit 1; }; \
	  grep -E "triangles \(budget" /tmp/models-$$name.log; \
	done

# Renders the vehicle pictures (assets/sprites/*Picture.png) from the committed models with
# the game's renderer, in a virtual display; run it after `make models`. The unlock card shows
# the 512x256 ones, the level progress bar the car's small one.
ICONS := Taxi:TaxiPicture:512:256 CraneTruck:CraneTruckPicture:512:256 FireTruck:FireTruckPicture:512:256 \
  TowTruck:TowTruckPicture:512:256 Car:CarHandlePicture:120:60
icons: build
	@for icon in $(ICONS); do \
	  set -- $$(echo $$icon | tr ':' ' '); \
	  xvfb-run -a -s "-screen 0 1280x1280x24" $(BUILD_DIR)/tools/icons/render-icon --model Models/$$1 \
	    --width $$3 --height $$4 --out assets/sprites/$$2.png || { echo "icons: $$1 failed"; exit 1; }; \
	  echo "assets/sprites/$$2.png"; \
	done
