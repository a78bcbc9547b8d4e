#pragma once
// The house's test player at the controls in the real house: what the bot tests share. A test takes
// the run up at a mission group, puts the carried items it needs into Tom's hands, and reads what the
// bot said.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "core/listen_message.h"
#include "game/support/touch_player.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "world/mission_system.h"

namespace game_testing {

class BotPlayTest : public TouchPlayerTest {
 protected:
  // Frames with the bot at the controls until `done` or `seconds`.
  template <class Done>
  void Play(sneakout::Autoplay& bot, double seconds, Done done) {
    const double end = engine().time().time + seconds;
    while (engine().time().time < end && !done()) {
      bot.BeforeFrame(engine());
      engine().Frame(kFrame);
    }
  }
  // The run goes on from the mission group named `group`, its first `done` missions done.
  void FromGroup(const std::string& group, int done = 0) {
    sneakout::MissionSystem* missions = sneakout::MissionSystem::Existing();
    ASSERT_NE(missions, nullptr);
    for (size_t g = 0; g < missions->missionDatas.size(); ++g) {
      if (missions->missionDatas[g].MissionID != group) continue;
      sneakout::GameRuntimeData::Instance()->SetMissionNumber(static_cast<int>(g));
      for (int m = 0; m < done; ++m)
        missions->missionDatas[g].Missions[static_cast<size_t>(m)]._IsComplete = true;
      return;
    }
    FAIL() << "no mission group " << group;
  }
  // A carried item taken as a tap on it takes it, wherever it lies.
  void Take(const std::string& path) {
    platform::GameObject* item = engine().FindByPath(path);
    ASSERT_NE(item, nullptr) << path;
    item->GetComponent<sneakout::ListenMessage>()->SendMessage({"Click", item->name(), item->tag(), "Claim"});
    Wait(0.1);
  }
  bool Carries(sneakout::PoolName kind) { return sneakout::RuntimeData::Instance()->IsImplements(kind); }
  bool Said(const std::string& text) const {
    for (const std::string& line : said_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Everything the bot said, and where Tom is: a failed expectation's account.
  std::string AllSaid() const {
    std::string all;
    for (const std::string& line : said_) all += line + "\n";
    const platform::Vec3 at = player_->transform()->position();
    return all + "he is at " + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
           std::to_string(at.z) + (player_->_isStair ? " on the ladder" : "");
  }

  std::vector<std::string> said_;
};

}  // namespace game_testing
