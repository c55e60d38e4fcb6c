include(${CMAKE_CURRENT_LIST_DIR}/ZelvioPrecompiled.cmake)

# zelvio_add_library(<folder> [WINDOWLESS] SOURCES ... LINKS ...)
# Builds src/<folder> as the static library zelvio_<folder>. WINDOWLESS: a library on Qt Core
# alone, whose files see no widget header.
function(zelvio_add_library folder)
    cmake_parse_arguments(ARG "WINDOWLESS" "" "SOURCES;LINKS" ${ARGN})
    add_library(zelvio_${folder} STATIC ${ARG_SOURCES})
    target_include_directories(zelvio_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zelvio_${folder} PUBLIC ${ARG_LINKS})
    if(ARG_WINDOWLESS)
        zelvio_precompile(zelvio_${folder} CORE)
    else()
        zelvio_precompile(zelvio_${folder} WIDGETS)
    endif()
endfunction()

# A test program's files are compiled eight at a time, as one file each (a unity build): the
# Qt, gtest and gmock headers and the support headers they share are then parsed and
# instantiated once a batch instead of once a file (a batch compiles in about a quarter of the
# time its files take one by one). As a file may land in a batch with any other file of its
# program once one is added, two rules follow:
# - a name a test file keeps to itself (in an anonymous namespace, or static) must not name
#   something else in another file of its program: give helpers names of their own;
# - a file includes what it uses: a batch hides a missing include that another file brings.
# -DZELVIO_UNITY_TESTS=OFF compiles each file alone, which shows both.
option(ZELVIO_UNITY_TESTS "Compile the test files in batches" ON)
set(ZELVIO_UNITY_BATCH 8)

# zelvio_add_test(<folder> [SERIAL] SOURCES ... LINKS ...)
# One test executable per src folder, linked with the test support library; SERIAL runs its
# tests while no other test runs.
function(zelvio_add_test folder)
    cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LINKS" ${ARGN})
    set(target test_${folder})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE zelvio_testsupport ${ARG_LINKS})
    add_dependencies(${target} zelvio_data)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${ZELVIO_UNITY_TESTS}
        UNITY_BUILD_BATCH_SIZE ${ZELVIO_UNITY_BATCH})
    if(ZELVIO_UNITY_TESTS)
        # In a batch each test file is an included file, so GCC warns of every fixture kept in
        # an anonymous namespace that a TEST_F derives from; that is what such a fixture is for.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set(serial FALSE)
    if(ARG_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial})
endfunction()

# zelvio_add_benchmark(<name> SOURCES ... LINKS ...)
# Google Benchmark program in build/bin; `make test` builds it, `make bench` runs it.
function(zelvio_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LINKS})
    # The fakes of the neighbours (support/FakeNeighbours.h) are compiled once, in the test
    # support library.
    if(TARGET zelvio_testsupport)
        target_link_libraries(${name} PRIVATE zelvio_testsupport)
    endif()
    set_property(GLOBAL APPEND PROPERTY ZELVIO_BENCHMARKS ${name})
endfunction()
