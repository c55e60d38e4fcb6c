# zelvio_add_library(<folder> SOURCES ... LINKS ...)
# Builds src/<folder> as the static library zelvio_<folder>.
function(zelvio_add_library folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(zelvio_${folder} STATIC ${ARG_SOURCES})
    target_include_directories(zelvio_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zelvio_${folder} PUBLIC ${ARG_LINKS})
endfunction()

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
    set_property(GLOBAL APPEND PROPERTY ZELVIO_BENCHMARKS ${name})
endfunction()
