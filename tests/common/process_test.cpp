// Processes the add-in hand-offs need: the names of running programs, a
// program started on its own, and the KVView hand-off file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/process/detached_start.h"
#include "common/process/race_viewer.h"
#include "common/process/running_processes.h"
#include "common/settings/app_paths.h"
#include "common/text/cp932.h"
#include "common/text/private_profile.h"
#include "tests/support/temp_dir.h"

namespace kv {
namespace {

// The base name drops the folder with either kind of slash, an .exe ending in either case, and the
// " (deleted)" mark Linux adds when a running program's file has been removed.
TEST(RunningProcesses, BaseNames) {
  EXPECT_EQ(processBaseName("/opt/kv/KVView"), "KVView");
  EXPECT_EQ(processBaseName("C:\\KV\\KVVIEW.EXE"), "KVVIEW");
  EXPECT_EQ(processBaseName("KVView.exe"), "KVView");
  EXPECT_EQ(processBaseName("/usr/bin/KVView (deleted)"), "KVView");
  EXPECT_EQ(processBaseName(".hidden"), ".hidden");

  const auto names = runningProcessNames();
  // The test program itself is the one process sure to be running, so its own name has to be in
  // the list.
  EXPECT_NE(std::find(names.begin(), names.end(), executableName()), names.end());
  EXPECT_TRUE(isRaceViewerRunning({"bash", "KVVIEW"}));
  EXPECT_TRUE(isRaceViewerRunning({"KVView"}));
  // Names match whole and with their case: "KVView" and "KVVIEW" count, "kvview" and the longer
  // "KVView2" do not.
  EXPECT_FALSE(isRaceViewerRunning({"kvview", "KVView2"}));
}

TEST(DetachedStart, RunsInItsFolderAndReportsAMissingProgram) {
  kv::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(startDetached("/bin/sh", {"-c", "pwd > started.txt"}, dir.path(), error)) << error;
  const std::string written = dir.file("started.txt");
  // The program runs on its own, so the test polls for up to 200 x 10 ms = 2 s. The shell creates
  // the file before pwd fills it, hence the size check.
  for (int i = 0; i < 200 && (!std::filesystem::exists(written) || std::filesystem::file_size(written) == 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The expected path is canonical because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(readFileBytes(written), std::filesystem::canonical(dir.path()).string() + "\n");

  EXPECT_FALSE(startDetached(dir.file("KVView"), {}, dir.path(), error));
  EXPECT_NE(error.find(dir.file("KVView")), std::string::npos) << error;
}

TEST(RaceViewerHandOff, WritesTheKeyAndFindsTheProgram) {
  kv::test::TempDir dir;
  ASSERT_TRUE(writeRaceViewerKey(dir.path(), "05244811"));
  EXPECT_EQ(getPrivateProfileString("KVView", "RACE_KEY", "", dir.file("KVView.ini")), "05244811");
  EXPECT_EQ(readFileBytes(dir.file("KVView.ini")), "[KVView]\r\nRACE_KEY=05244811\r\n");
  EXPECT_FALSE(writeRaceViewerKey(dir.file("missing/folder"), "05244811"));

  // The hand-off file alone does not count as a program: without KVView in the folder the result
  // is empty.
  EXPECT_EQ(raceViewerProgram(dir.path()), "");
  writeFileBytes(dir.file("KVView"), "#!/bin/sh\n");
  std::filesystem::permissions(dir.file("KVView"), std::filesystem::perms::owner_all);
  EXPECT_EQ(raceViewerProgram(dir.path()), dir.file("KVView"));
}

}  // namespace
}  // namespace kv
