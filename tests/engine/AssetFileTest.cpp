/*
 * Writes files of chosen sizes into a temporary folder, reads them back through eng::ReadWholeFile
 * and compares, then checks that a failed read leaves the output string empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AssetFile.h"
#include "tests/support/TestWorld.h"

namespace {

// Whole files come in blocks of 64 KiB: sizes at and around a block's edge
// must come back byte for byte, bytes of every value included.
TEST(ReadWholeFileTest, GivesBackEveryByteWhateverTheSize) {
  const std::string dir = test::MakeTempDir("read-whole-file");
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 17}) {
    std::string bytes(size, '\0');
    // Since 7 is odd, i * 7 passes through all 256 byte values, and i / 251 shifts the pattern
    // along the file: byte 0 is 0 but byte 65536 is 5, so a repeated or swapped block shows up.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    const std::string path = dir + "/f" + std::to_string(size);
    std::ofstream(path, std::ios::binary) << bytes;
    // Old content must be replaced, even by a file of 0 bytes.
    std::string out = "left over";
    ASSERT_TRUE(eng::ReadWholeFile(path, out)) << size;
    EXPECT_EQ(out.size(), size);
    EXPECT_TRUE(out == bytes) << "the bytes of a " << size << "-byte file differ";
  }
  std::filesystem::remove_all(dir);
}

TEST(ReadWholeFileTest, FailsWithNothingForAMissingFileOrAFolder) {
  const std::string dir = test::MakeTempDir("read-whole-file");
  std::string out = "left over";
  EXPECT_FALSE(eng::ReadWholeFile(dir + "/missing.json", out));
  EXPECT_TRUE(out.empty());
  out = "left over";
  EXPECT_FALSE(eng::ReadWholeFile(dir, out));
  EXPECT_TRUE(out.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
