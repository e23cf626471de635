# Helpers shared by the folders' CMakeLists.

# tavrin_sources(<var> <dir>): every .cpp/.h under <dir>, picked up without editing CMake.
function(tavrin_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# tavrin_test(<name> LIBS <libs...>): one test program from tests/<name>/*.cpp, run by CTest
# headless, with the shared test support linked in.
function(tavrin_test name)
    cmake_parse_arguments(T "" "" "LIBS;ARGS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(test_${name} ${srcs})
    target_link_libraries(test_${name} PRIVATE tavtestsupport ${T_LIBS}
                          GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND test_${name} ${T_ARGS})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRIN_TEST=1"
        TIMEOUT 900)
endfunction()
