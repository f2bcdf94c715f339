// Data-asset files against an independent MS-NRBF reader and writer (tests/tools/nrbf.py): what the
// game writes reads back the same there, and what that writer produces loads in the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/persist/files.h"
#include "engine/persist/pso.h"
#include "persist_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Looks under the working directory first, then beside the content folder:
// GW_CONTENT_DIR=/src/content gives /src/tests/tools/nrbf.py. The second path is not checked here,
// and an empty path means there was nowhere to look.
fs::path toolPath() {
  if (fs::exists("tests/tools/nrbf.py")) return fs::absolute("tests/tools/nrbf.py");
  if (const char* content = std::getenv("GW_CONTENT_DIR"))
    return fs::path(content).parent_path() / "tests/tools/nrbf.py";
  return {};
}

class Interop : public persisttest::ScratchFolder {
 protected:
  void SetUp() override {
    tool = toolPath();
    // Running an empty program shows whether python3 starts at all. Without the interpreter or the
    // script the tests are skipped, not failed.
    if (tool.empty() || !fs::exists(tool) || std::system("python3 -c '' 2>/dev/null") != 0)
      GTEST_SKIP() << "python3 or tests/tools/nrbf.py is not available";
  }
  // The quotes keep a script path with spaces in one piece for the shell. A result of 0 means the
  // tool succeeded.
  int run(const std::string& args) { return std::system(("python3 '" + tool.string() + "' " + args).c_str()); }
  fs::path tool;
};

// The last text is 302 bytes long in UTF-8, so its length takes two bytes, AE 02.
const std::string kTexts[] = {
    "{\"name\":\"AK\",\"Damage\":10,\"Buy\":true,\"Reload\":0.3}",
    "Grüße, 世界, 🧟 \"quoted\"\nnew line",
    std::string(300, 'x') + "é",
};

TEST_F(Interop, GameFilesReadTheSameInTheIndependentReader) {
  for (const std::string& text : kTexts) {
    const fs::path file = dir / "Game_0.pso", out = dir / "out.txt";
    ASSERT_TRUE(engine::writePsoFile(file, text).ok());
    // The output goes through a file so that newlines and non-ASCII bytes can be compared exactly.
    ASSERT_EQ(run("read '" + file.string() + "' > '" + out.string() + "'"), 0);
    auto read = engine::readFile(out);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), text);
  }
}

TEST_F(Interop, IndependentWriterFilesLoadInTheGame) {
  for (const std::string& text : kTexts) {
    const fs::path in = dir / "in.txt", file = dir / "Tool_0.pso";
    ASSERT_TRUE(engine::writeFileAtomically(in, text).ok());
    ASSERT_EQ(run("write '" + file.string() + "' < '" + in.string() + "'"), 0);
    auto read = engine::readPsoFile(file);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), text);
  }
}

}  // namespace
