// What the parents and the dog do in the house: the bark that sends both parents running to the front
// door, the laced bowl the mother carries to the dog, the chili that keeps her at the washing machine,
// the father who stays on his sofa in the Normal mode, and walks that cover the same ground each
// second whatever the frame rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/npc/npc_fixture.h"
#include "items/carried/dog_food_object.h"
#include "items/furniture/washing_machine_object.h"

using namespace npc_testing;

namespace {

class ParentsAndDogTest : public NpcTest {
 protected:
  // Tom out of everyone's way: his own room, where no one notices him.
  void TomInHisRoom() { PutTom(8, 28, 0); }
  // Every frame until `done` or `seconds` have passed, at `dt` a frame.
  template <class Done>
  bool RunUntil(Done done, double seconds, float dt = game_testing::kFrame) {
    const double end = engine().time().time + seconds;
    while (engine().time().time < end) {
      if (done()) return true;
      engine().Frame(dt);
    }
    return done();
  }
  // The animator triggers asked of `npc` since the last call.
  std::vector<std::string> NewTriggers(NPCHandle& npc, int& serial) {
    std::vector<std::string> out;
    const auto& state = npc.GetComponent<platform::Animator>()->CurrentState();
    if (state.serial != serial && state.request == platform::AnimatorRequest::Trigger)
      out.push_back(state.name);
    serial = state.serial;
    return out;
  }
  // The voice playing `npc`'s footstep loop; 0 when none does.
  int StepsVoice(NPCHandle& npc) {
    for (const auto& voice : engine().System<platform::AudioSystem>().Voices())
      if (voice.source == npc._audioSource.Get() && voice.loop) return voice.id;
    return 0;
  }
  platform::LineRenderer& Line(const std::string& route) {
    return *engine().FindByPath("House/" + route)->GetComponent<platform::LineRenderer>();
  }
  // Sends `npc` from where it stands along `route` from point `from`, walking.
  void SetOnRoute(NPCHandle& npc, const std::string& way, const std::string& route, int from) {
    platform::LineRenderer& line = Line(way + "/" + route);
    npc._lineObject = line.transform();
    npc._lineRenderer = &line;
    npc._wayIndex = route;
    npc.currentPointIndex = from;
    npc.transform()->SetPosition(line.WorldPosition(from));
    npc._state = State::Move;
    npc.onAniamtion("Walk");
  }
};

bool AtRouteEnd(const NPCHandle& npc, const std::string& route) {
  return npc._wayIndex == route && npc._state == State::Wait &&
         npc.currentPointIndex == npc._lineRenderer->positionCount() - 1;
}

}  // namespace

TEST_F(ParentsAndDogTest, TheDogBarksOnceAndBothParentsRunThePizzaRoutesToTheirEnd) {
  Start();
  PutTom(28, 6, 180);  // in the hall, in the dog's sight
  ASSERT_TRUE(RunUntil([&] { return Dog()._seedPlayer; }, 1.5)) << "the dog never saw him";
  EXPECT_EQ(Dog().GetComponent<platform::Animator>()->CurrentState().name, "Attack");
  EXPECT_EQ(Mother()._event, "npc|dog_seeded");
  EXPECT_EQ(Father()._event, "npc|dog_seeded");
  Wait(1);  // still in its sight: it does not bark again
  TomInHisRoom();

  int mother_serial = -1, father_serial = -1;
  std::vector<std::string> mother_asked, father_asked;
  bool walked_slower = false;
  const bool ended = RunUntil(
      [&] {
        for (auto& t : NewTriggers(Mother(), mother_serial)) mother_asked.push_back(t);
        for (auto& t : NewTriggers(Father(), father_serial)) father_asked.push_back(t);
        for (NPCHandle* npc : {static_cast<NPCHandle*>(&Mother()), static_cast<NPCHandle*>(&Father())})
          if (npc->_state == State::Move && npc->_speed != 10) walked_slower = true;
        return AtRouteEnd(Mother(), "8-Pizza") && AtRouteEnd(Father(), "5-Pizza");
      },
      30);
  ASSERT_TRUE(ended) << "mother on " << Mother()._wayIndex << " point " << Mother().currentPointIndex
                     << ", father on " << Father()._wayIndex << " point " << Father().currentPointIndex;
  EXPECT_EQ(Count(npc_events_, "npc|dog_seeded"), 1);
  EXPECT_FALSE(walked_slower) << "a parent walked part of the pizza route";
  // Up to the route's end every request is a run; there it becomes the "Idle" of an ended route.
  ASSERT_FALSE(mother_asked.empty());
  ASSERT_FALSE(father_asked.empty());
  EXPECT_EQ(mother_asked.back(), "Idle");
  EXPECT_EQ(father_asked.back(), "Idle");
  mother_asked.pop_back();
  father_asked.pop_back();
  for (const auto& t : mother_asked) EXPECT_EQ(t, "Run") << "mother";
  for (const auto& t : father_asked) EXPECT_EQ(t, "Run") << "father";
  EXPECT_EQ(Mother()._animStr, "Idle");
  EXPECT_TRUE(Mother()._event.empty());
  EXPECT_TRUE(Father()._event.empty());
}

TEST_F(ParentsAndDogTest, LacedFoodCarriedAlongRouteSevenPutsTheDogToSleep) {
  Start();
  TomInHisRoom();
  Hold(Father());
  auto* food =
      engine().FindByPath("House/Props/DryingRoom/Dog Bowl")->GetComponent<sneakout::DogFoodObject>();
  food->_isMedicine = true;
  // After the attic stair is down, her first route is the one to the dog.
  Game()._gamePhase = 4;
  Mother()._time = 100;
  ASSERT_TRUE(RunUntil([&] { return Mother()._state == State::Move; }, 1));
  ASSERT_EQ(Mother()._wayIndex, "7");
  ASSERT_GT(Mother()._lineRenderer->positionCount(), 30) << "route 7 goes on past the bowl at point 29";
  // Most of the way there is walked already.
  SetOnRoute(Mother(), "MotherWay", "7", 26);
  ASSERT_TRUE(RunUntil([&] { return Mother().currentPointIndex == 30; }, 20));
  EXPECT_TRUE(Mother()._isDogFood);
  EXPECT_FALSE(food->gameObject()->activeSelf()) << "she has picked the bowl up";
  EXPECT_FALSE(Dog()._isSleep) << "the dog has not eaten yet";
  ASSERT_TRUE(RunUntil([&] { return AtRouteEnd(Mother(), "7"); }, 40));
  EXPECT_FALSE(Mother()._isDogFood);
  EXPECT_EQ(Count(npc_events_, "npc_dog|sleep"), 1);
  EXPECT_TRUE(Dog()._isSleep);
  EXPECT_EQ(Dog().GetComponent<platform::Animator>()->CurrentState().name, "Sleep");

  // Asleep, it no longer sees him in the hall.
  PutTom(28, 6, 180);
  Wait(1.5);
  EXPECT_FALSE(Dog()._seedPlayer);
}

TEST_F(ParentsAndDogTest, ChiliInTheWashingMachineKeepsTheMotherThereThirtySeconds) {
  Start();
  TomInHisRoom();
  Hold(Father());
  Dog()._isSleep = true;
  auto* machine = engine()
                      .FindByPath("House/Props/DryingRoom/WashingMachine")
                      ->GetComponent<sneakout::WashingMachineObject>();
  machine->_isChili = true;
  // In the locked-room phase she goes to hang the laundry, past the machine.
  Game()._gamePhase = 2;
  Mother()._time = 100;
  ASSERT_TRUE(RunUntil([&] { return Mother()._state == State::Move; }, 1));
  ASSERT_EQ(Mother()._wayIndex, "4");
  ASSERT_TRUE(RunUntil([&] { return Mother()._state == State::Fork; }, 40)) << "she never met the machine";
  EXPECT_EQ(machine->_State, sneakout::ItemCore::State::Using) << "she opens it";
  EXPECT_FALSE(machine->_isChili);
  const double stopped = engine().time().time;
  // The long waits are run at 30 frames a second: only timers run meanwhile.
  ASSERT_TRUE(RunUntil([&] { return Mother()._state != State::Fork; }, 40, 1.0f / 30));
  EXPECT_NEAR(engine().time().time - stopped, 30, 0.1);
  EXPECT_EQ(Mother()._state, State::Move);
  EXPECT_FLOAT_EQ(Mother()._waitTime, 30) << "the end of this route keeps her as long";
  ASSERT_TRUE(RunUntil([&] { return Mother()._state == State::Wait; }, 20));
  const double waiting = engine().time().time;
  ASSERT_TRUE(RunUntil([&] { return Mother()._state != State::Wait; }, 40, 1.0f / 30));
  EXPECT_NEAR(engine().time().time - waiting, 30, 0.1);
  ASSERT_TRUE(RunUntil([&] { return Mother()._state == State::Init; }, 40, 1.0f / 30))
      << "she never got home";
  EXPECT_FLOAT_EQ(Mother()._waitTime, 15);
}

TEST_F(ParentsAndDogTest, InNormalTheFatherSitsUntilThePizzaOrTheBark) {
  struct Case {
    const char* mode;
    const char* event;  // raised after he has had his chance to leave; empty: none
    const char* route;  // the route he is on after it; empty: none
    float speed;
  };
  const Case cases[] = {{"Normal", "", "", 0},
                        {"Normal", "npc_father|pizza", "5-Pizza", 5},
                        {"Normal", "npc|dog_seeded", "5-Pizza", 10},
                        {"Hard", "", "2", 5}};
  for (const Case& c : cases) {
    NewEngine();
    journal_ = platform::ScriptedInput();  // the last engine's touches are not this one's
    Start(c.mode);
    TomInHisRoom();
    Hold(Mother());
    Dog()._isSleep = true;
    Game()._gamePhase = 3;  // the garage phase, where the Hard father starts walking
    const Vec3 home = Father().transform()->position();
    Father()._time = Father()._initTime - 0.05f;
    Wait(1);
    if (*c.event) {
      EXPECT_EQ(Father()._state, State::Init) << c.mode;
      Game().OnNPCEventMethod(c.event);
      Wait(1);
    }
    EXPECT_EQ(Father()._wayIndex, c.route) << c.mode << " " << c.event;
    if (*c.route) {
      EXPECT_EQ(Father()._state, State::Move) << c.mode << " " << c.event;
      EXPECT_FLOAT_EQ(Father()._speed, c.speed) << c.mode << " " << c.event;
    } else {
      EXPECT_EQ(Father()._state, State::Init) << c.mode;
      EXPECT_LT(glm::distance(Father().transform()->position(), home), 1e-4f) << "he stays on his sofa";
    }
  }
}

TEST_F(ParentsAndDogTest, WalkingAndChasingCoverTheSameGroundEachSecondAtAnyFrameRate) {
  Start();
  TomInHisRoom();
  Hold(Father());
  Dog()._isSleep = true;
  const float rates[] = {30, 60, 144};
  for (bool chase : {false, true}) {
    for (float rate : rates) {
      SetOnRoute(Mother(), "MotherWay", "4", 0);
      if (chase) {
        // After a trail point far across the house, running.
        Mother()._state = State::Follow;
        Mother().onAniamtion("Run");
        Mother().positionsQueue.assign({Vec3(60, 0, 40)});
        Mother()._lastPositon = player_->GetCenter();
      }
      float covered = 0;
      Vec3 last = Mother().transform()->position();
      const int frames = static_cast<int>(rate);  // one second
      for (int i = 0; i < frames; ++i) {
        engine().Frame(1.0f / rate);
        covered += glm::distance(Mother().transform()->position(), last);
        last = Mother().transform()->position();
      }
      // 5 (walking) or 10 (running) a step of 0.02 s, as tuned at 60 frames a second.
      EXPECT_NEAR(covered, chase ? 12.0f : 6.0f, 0.02f) << (chase ? "chasing" : "walking") << " at " << rate;
    }
  }
}

TEST_F(ParentsAndDogTest, AskedToWalkAgainWhileWalkingHerFootstepsGoOn) {
  Start();
  TomInHisRoom();
  Hold(Father());
  Dog()._isSleep = true;
  // The door bell while she walks out: back along her route, out again on the pizza route.
  SetOnRoute(Mother(), "MotherWay", "4", 0);
  Wait(0.5);
  const int steps = StepsVoice(Mother());
  ASSERT_NE(steps, 0);
  Game().OnNPCEventMethod("npc_mother|pizza");
  Wait(1);
  EXPECT_EQ(Mother()._wayIndex, "8-Pizza");
  EXPECT_EQ(Mother()._state, State::Move);
  EXPECT_EQ(StepsVoice(Mother()), steps);
}

TEST_F(ParentsAndDogTest, InEasyNobodyIsHome) {
  Start("Easy");
  for (const char* who : {"NPC_Mother", "NPC_Father", "NPC_Dog"})
    EXPECT_FALSE(engine().FindByPath(std::string("House/NPCs/") + who)->activeSelf()) << who;
  PutTom(28, 6, 180);  // where the dog would see him, and the mother's way
  Wait(2);
  EXPECT_TRUE(npc_events_.empty());
  EXPECT_TRUE(Game().DeadBy.empty());
}

TEST_F(ParentsAndDogTest, EachParentHasTenVoiceLines) {
  Start();
  for (const auto* clips : {&Mother()._clips, &Father()._clips}) {
    ASSERT_EQ(clips->size(), 10u);
    for (const auto& clip : *clips) {
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(clip->length(), 0.3f) << clip->name();
    }
  }
}
