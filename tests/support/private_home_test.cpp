// Every test starts with a home of its own: an empty folder holding its config and data
// folders, so nothing one test saves there (Qt's file dialog keeps its last folder) is
// read by another, nor written into the user's own home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

TEST(PrivateHome, IsAnEmptyFolderMadeForThisTest) {
  const fs::path home = variable("HOME");
  ASSERT_FALSE(home.empty());
  ASSERT_TRUE(fs::is_directory(home)) << home;
  EXPECT_TRUE(fs::is_empty(home)) << home << " holds what someone else left";
}

TEST(PrivateHome, HoldsTheConfigAndDataFolders) {
  const fs::path home = variable("HOME");
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    SCOPED_TRACE(name);
    const fs::path folder = variable(name);
    ASSERT_FALSE(folder.empty());
    const fs::path relative = folder.lexically_relative(home);
    EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << folder << " not in " << home;
  }
}

}  // namespace
