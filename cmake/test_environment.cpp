// Compiled into every test program: the environment the tests run in, set before main() so that
// it holds whether the program runs under ctest or by hand. A value already set wins.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUARVEL_TEST_DATA", QUARVEL_TEST_DATA_DIR, 0);
    setenv("QUARVEL_HOME", QUARVEL_TEST_HOME_DIR, 0);
  }
};

const TestEnvironment environment;

}  // namespace
