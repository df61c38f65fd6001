// Every test program sets up its own surroundings before main, so that
// running a test binary by hand gives what ctest gives: the data folder of
// this build unless VORLANE_DATA names another, and a settings folder of the
// process's own, so no test reads or writes the user's settings or another
// test's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestEnvironment {
 public:
  TestEnvironment() {
    if (const char* data = std::getenv("VORLANE_DATA"); !data || !*data)
      ::setenv("VORLANE_DATA", VORLANE_TEST_DATA, 1);
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vorlane-test-XXXXXX").string();
    if (ec) pattern = "/tmp/vorlane-test-XXXXXX";
    if (const char* made = ::mkdtemp(pattern.data())) {
      config_ = made;
      ::setenv("XDG_CONFIG_HOME", made, 1);
    }
  }
  ~TestEnvironment() {
    if (config_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(config_, ec);
  }

 private:
  std::string config_;
};

const TestEnvironment g_environment;

}  // namespace
