// The prepared Chinese and Japanese glyphs the window reads at start: the shipped files agree with each
// other, and broken copies are refused with the file named, never read past their picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/support/game_fixture.h"
#include "host/desktop/ui_glyphs.h"

namespace fs = std::filesystem;
using sneakout::desktop::LoadExtraGlyphs;

TEST(UiGlyphs, TheShippedGlyphsHoldBothSizesOfTheSameCharacters) {
  std::string why;
  const auto glyphs = LoadExtraGlyphs(SNEAKOUT_ASSET_DIR, &why);
  ASSERT_TRUE(glyphs) << why;
  ASSERT_EQ(glyphs->sizes.size(), 2u);
  EXPECT_EQ(glyphs->ForSize(24)->pixelHeight, 24);
  // 30 lies between the two shipped heights, 24 and 56, and the larger one is chosen, so a request
  // is met by the smallest size that is not below it.
  EXPECT_EQ(glyphs->ForSize(30)->pixelHeight, 56);
  EXPECT_EQ(glyphs->ForSize(80)->pixelHeight, 56) << "the largest when none is large enough";
  const auto& small = glyphs->sizes[0].glyphs;
  const auto& large = glyphs->sizes[1].glyphs;
  // This has to stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(small.size(), large.size());
  bool has_kana = false;
  for (size_t i = 0; i < small.size(); ++i) {
    EXPECT_EQ(small[i].code, large[i].code);
    has_kana |= small[i].code == 0x3046;  // う
  }
  EXPECT_TRUE(has_kana);
}

TEST(UiGlyphs, BrokenCopiesAreRefusedWithTheirFile) {
  const fs::path dir = game_testing::MakeTempFolder("glyphs");
  fs::create_directories(dir / "fonts");
  // Only the picture is copied. Each case writes its own list beside it, so the list is the one
  // broken part.
  fs::copy_file(fs::path(SNEAKOUT_ASSET_DIR) / "fonts" / "cjk_glyphs.png", dir / "fonts" / "cjk_glyphs.png");
  struct Case {
    const char* json;
    const char* says;
  };
  // The third entry has its full eight numbers, so it gets past the count check that stops the
  // second and fails on its place in the picture.
  const Case cases[] = {
      {"{\"sizes\": [", "not the glyph list"},
      {"{\"sizes\": [{\"pixelHeight\": 24, \"glyphs\": [[12354, 0, 0, 10]]}]}", "not 8 numbers"},
      {"{\"sizes\": [{\"pixelHeight\": 24, \"glyphs\": [[12354, 1000, 0, 100, 10, 0, -10, 20]]}]}", "outside the picture"},
      {"{\"sizes\": [{\"glyphs\": []}]}", "without its height"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file. Opening it also empties the previous case's list.
    std::ofstream(dir / "fonts" / "cjk_glyphs.json") << c.json;
    std::string why;
    EXPECT_FALSE(LoadExtraGlyphs(dir, &why)) << c.json;
    EXPECT_NE(why.find("cjk_glyphs.json"), std::string::npos) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  // The list left on disk is still the last broken case, yet the missing picture must be named.
  fs::remove(dir / "fonts" / "cjk_glyphs.png");
  std::string why;
  EXPECT_FALSE(LoadExtraGlyphs(dir, &why));
  EXPECT_NE(why.find("cjk_glyphs.png"), std::string::npos) << why;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
