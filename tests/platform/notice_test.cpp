/*
 * Checks that posted notices wait in the current engine's queue until a take empties it, and that
 * each non-empty one is also logged with a "[Notice] " prefix. Calls without an engine argument
 * use the current engine; with none, a post is only logged and a take returns an empty list.
 */
#include "platform/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

using Texts = std::vector<std::string>;

TEST(Notice, NoticesAreTakenOnceInTheOrderPostedAndLogged) {
  Engine engine;
  log::Capture log;
  EXPECT_EQ(TakeNotices(), Texts{});
  PostNotice("first");
  PostNotice("");  // nothing to say
  PostNotice(engine, "second");
  EXPECT_EQ(log.Count("[Notice] first"), 1u);
  EXPECT_EQ(log.Count("[Notice] second"), 1u);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(TakeNotices(engine), (Texts{"first", "second"}));
  EXPECT_EQ(TakeNotices(), Texts{});
}

TEST(Notice, AQueueNobodyTakesKeepsTheNewestOnly) {
  Engine engine;
  // Three more than fit are posted, so numbers 0, 1 and 2 fall out and the queue starts at "notice
  // 3".
  for (size_t i = 0; i < kMaxPendingNotices + 3; ++i) PostNotice("notice " + std::to_string(i));
  const Texts taken = TakeNotices();
  ASSERT_EQ(taken.size(), kMaxPendingNotices);
  EXPECT_EQ(taken.front(), "notice 3");
  EXPECT_EQ(taken.back(), "notice " + std::to_string(kMaxPendingNotices + 2));
}

TEST(Notice, EachEngineHasItsOwnQueueAndNoEngineOnlyLogs) {
  {
    // This engine dies with its notice untaken at the end of the block, and the later engine must
    // not inherit it.
    Engine old_engine;
    PostNotice("from the old run");
  }
  ASSERT_FALSE(HasCurrent());
  log::Capture log;
  PostNotice("no engine");
  EXPECT_TRUE(log.Contains("[Notice] no engine"));
  EXPECT_EQ(TakeNotices(), Texts{});

  Engine engine;
  EXPECT_EQ(TakeNotices(), Texts{});  // a new engine, like a new process, starts with none
  engine.Frame(1.0f / 60.0f);         // frames do not consume them: only a host's take does
  PostNotice("kept over frames");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(TakeNotices(), Texts{"kept over frames"});
}

}  // namespace
}  // namespace platform
