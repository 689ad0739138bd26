include(GoogleTest)

# Support code shared by every test executable (temporary game folders, fixtures).
file(GLOB KALVYN_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(kalvyn_test_support STATIC ${KALVYN_TEST_SUPPORT})
target_link_libraries(kalvyn_test_support PUBLIC kalvyn GTest::gtest GTest::gmock)
target_compile_definitions(kalvyn_test_support PUBLIC
  KALVYN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  KALVYN_BUILD_DIR="${CMAKE_BINARY_DIR}"
  KALVYN_GAME_DIR="${KALVYN_GAME_DIR}")

# kalvyn_add_test(name sources...): one GoogleTest executable, each test run in its own process.
#
# Every test runs headless. The discovery splits each property value at its semicolons, so the two
# variables go in two single-valued properties. The time-out only catches a hang: no test may
# depend on the machine's speed, and a loaded CI machine runs the sanitizer build several times
# slower than an idle one.
function(kalvyn_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kalvyn_test_support GTest::gtest_main)
  add_dependencies(${name} game_content)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=offscreen ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy
               TIMEOUT 1500)
endfunction()
