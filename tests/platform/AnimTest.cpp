// Animators: boolean parameters switch states, clips pose objects by path
// with linear or step keys, normalized time counts plays, events call
// named operations, and a disabled animator holds still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/anim/Animator.h"

namespace bl {
namespace {

// Times and values are matched by index, so both lists need the same length. Values are Vec3 for
// every property, also for the on/off flag, where 0 is off and 1 is on.
AnimationCurve curve(std::string path, AnimationCurve::Property p, std::vector<float> times, std::vector<Vec3> values,
                     AnimationCurve::Interpolation i = AnimationCurve::Interpolation::Linear) {
  AnimationCurve c;
  c.path = std::move(path);
  c.property = p;
  c.interpolation = i;
  c.times = std::move(times);
  c.values = std::move(values);
  return c;
}

// Curves and events start empty and are pushed by the caller.
AnimationClip clip(std::string name, float length, bool loop) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  return c;
}

// Collects the animation events that reach it.
class Attendant : public Behaviour {
 public:
  // Keeps the order of the calls, so tests can check which events arrived, how often and in what
  // sequence.
  std::vector<std::string> heard;
  void GiveTicket() { heard.push_back("ticket"); }
  void Step(int foot) { heard.push_back("step " + std::to_string(foot)); }
  // Switches off its own object in the middle of an event, to test what becomes of the events
  // still due in that frame.
  void Hide() {
    heard.push_back("hide");
    object().setActive(false);
  }
};
// Events name their operation by a string, so a method can be reached only if it is registered
// here under that name.
BL_REGISTER_CLASS(Attendant, [](auto& c) {
  c.op("GiveTicket", &Attendant::GiveTicket);
  c.op("Step", &Attendant::Step);
  c.op("Hide", &Attendant::Hide);
});

// The raw pointers are set while the scene is built and belong to it, so they are valid only while
// that scene is loaded.
class AnimTest : public ::testing::Test {
 protected:
  // The attendant: idle (a loop of 1 s with a footstep at 0.5 s) until
  // "Ticket" is set, then "Ticket" (2 s, once) moving the arm linearly,
  // switching the ticket on by a step key, and calling GiveTicket at 1.5 s;
  // from its end back to idle once "Ticket" is cleared.
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Level", [this](Scene& s) {
      Object& man = s.addRoot("ParkingMan");
      arm = &man.addChild("Body").addChild("Arm");
      ticket = &man.addChild("Ticket");
      // Hidden at the start, so that seeing it later can only be the work of the step key.
      ticket->setActive(false);
      attendant = man.addComponent<Attendant>();
      animator = man.addComponent<Animator>();
      animator->parameters = {{"Ticket", false}};
      AnimationClip idle = clip("Idle", 1.f, true);
      // The last value is the argument handed to the operation, heard as "step 1".
      idle.events.push_back(AnimationEvent{0.5f, "Step", 1});
      AnimationClip give = clip("Give", 2.f, false);
      give.curves.push_back(
          curve("Body/Arm", AnimationCurve::Property::LocalPosition, {0.f, 2.f}, {Vec3(0.f), Vec3(0.f, 2.f, 4.f)}));
      give.curves.push_back(curve("Body/Arm", AnimationCurve::Property::LocalRotation, {0.f, 1.f, 2.f},
                                  {Vec3(0.f), Vec3(0.f, 90.f, 0.f), Vec3(0.f, 180.f, 0.f)},
                                  AnimationCurve::Interpolation::Step));
      // The last key is at 1 s in a clip of 2 s; its value holds for the rest.
      give.curves.push_back(curve("Ticket", AnimationCurve::Property::Active, {0.f, 1.f}, {Vec3(0.f), Vec3(1.f)}));
      give.events.push_back(AnimationEvent{1.5f, "GiveTicket", {}});
      // The clips are copied here, so curves and events have to be added to the local ones before
      // this line.
      animator->clips = {idle, give};
      // A state and its clip have separate names: the state "Ticket" plays the clip "Give", and
      // currentState reports the state.
      animator->states = {{"Idle", "Idle", 1.f}, {"Ticket", "Give", 1.f}};
      // The last number is the normalized time to wait for: 1 keeps "Ticket" until its clip has
      // ended, while -1 lets "Idle" be left at any moment.
      animator->transitions = {{"Idle", "Ticket", {{"Ticket", true}}, -1.f},
                               {"Ticket", "Idle", {{"Ticket", false}}, 1.f}};
    });
    ASSERT_TRUE(engine.loadSceneNow("Level"));
  }
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
  Engine engine;
  CodeSceneSource scenes;
  Object* arm = nullptr;
  Object* ticket = nullptr;
  Attendant* attendant = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimTest, ABooleanParameterStartsTheTicketState) {
  EXPECT_EQ(animator->currentState(), "Idle");
  frames(3);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->setBool("Ticket", true);
  EXPECT_TRUE(animator->getBool("Ticket"));
  frames(1);
  EXPECT_EQ(animator->currentState(), "Ticket");
  // The frame that switches also moves the new state on: 0.1 s of 2 s is 0.05.
  EXPECT_NEAR(animator->normalizedTime(), 0.05f, 1e-5f);
}

TEST_F(AnimTest, LinearAndStepKeysAndActiveFlags) {
  animator->setBool("Ticket", true);
  // A quarter of the clip: y is 2 x 0.25 = 0.5 and z is 4 x 0.25 = 1.
  frames(5);  // 0.5 s into Give
  EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(arm->localPosition().z, 1.f, 1e-4f);
  EXPECT_NEAR(arm->localEulerAngles().y, 0.f, 1e-3f);  // step: still the first key
  EXPECT_FALSE(ticket->activeSelf());
  // 1.1 s is clear of the keys at 1 s, which a sum of rounded 0.1 steps could fall just short of.
  frames(6);  // 1.1 s
  // Angles a full turn apart are the same rotation, so whole turns are taken off first.
  EXPECT_NEAR(std::fmod(arm->localEulerAngles().y, 360.f), 90.f, 1e-3f);
  EXPECT_TRUE(ticket->activeSelf());
}

TEST_F(AnimTest, NormalizedTimeStopsAtOneForAClipPlayedOnce) {
  animator->setBool("Ticket", true);
  frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
  EXPECT_TRUE(animator->isPlaying());
  // 2.5 s in all, half a second past the end of the clip; the time stays at 1 and does not reach
  // 1.25.
  frames(15);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_NEAR(arm->localPosition().z, 4.f, 1e-4f);  // held at the last key
  EXPECT_EQ(animator->currentState(), "Ticket");    // "Ticket" still set
  // The clip ended long ago, so the cleared parameter was the one condition still open and a
  // single frame is enough.
  animator->setBool("Ticket", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimTest, ALoopCountsItsPlays) {
  frames(25);
  // For a loop the whole part counts the finished plays and the fraction is the place in the
  // current one: two plays and a half.
  EXPECT_NEAR(animator->normalizedTime(), 2.5f, 1e-4f);
  EXPECT_TRUE(animator->isPlaying());
}

TEST_F(AnimTest, EventsCallTheirOperationOncePerPass) {
  frames(25);  // idle for 2.5 s: footsteps at 0.5, 1.5, 2.5
  EXPECT_EQ(attendant->heard, (std::vector<std::string>{"step 1", "step 1", "step 1"}));
  attendant->heard.clear();
  animator->setBool("Ticket", true);
  // 3 s run past the end of the 2 s clip. The ticket is still given once, and no footsteps are
  // heard because "Idle" has been left.
  frames(30);
  EXPECT_EQ(attendant->heard, std::vector<std::string>{"ticket"});
}

TEST_F(AnimTest, AHugeFrameFiresEachEventOnce) {
  // 50 s would span fifty passes of the idle clip, yet a single footstep is expected, so a long
  // stall does not release a burst of events.
  frames(1, 50.f);
  EXPECT_EQ(attendant->heard, std::vector<std::string>{"step 1"});
}

TEST_F(AnimTest, ADisabledAnimatorHoldsStillAndCarriesOnWhenEnabled) {
  animator->setBool("Ticket", true);
  frames(5);
  animator->setEnabled(false);
  EXPECT_FALSE(animator->isPlaying());
  // This second is not counted: time stays at 0.25 and goes on from there, without catching up.
  frames(10);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
  animator->setEnabled(true);
  frames(5);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimTest, AFrozenGameFreezesAnimation) {
  engine.time().setTimeScale(0.f);
  frames(10);
  EXPECT_EQ(animator->normalizedTime(), 0.f);
}

TEST_F(AnimTest, AnEventThatHidesItsObjectStopsTheRest) {
  // Changes the animator's own copy of the clip, which is the one being played.
  AnimationClip& idle = animator->clips[0];
  // Both events are due at the same time, so they fall in one frame; the second is dropped because
  // the first has hidden the object.
  idle.events = {AnimationEvent{0.2f, "Hide", {}}, AnimationEvent{0.2f, "GiveTicket", {}}};
  frames(3);
  EXPECT_EQ(attendant->heard, std::vector<std::string>{"hide"});
}

TEST_F(AnimTest, UnknownNamesAreLoggedNotFatal) {
  animator->setBool("Wave", true);
  EXPECT_FALSE(animator->getBool("Wave"));
  EXPECT_FALSE(animator->play("Dance"));
  // This replaces the footstep, and within two frames the event is passed once.
  animator->clips[0].events = {AnimationEvent{0.1f, "NoSuchOp", {}}};
  frames(2);
  int lines = 0;
  for (auto& l : engine.system().lines())
    lines += l.find("\"Wave\"") != std::string::npos || l.find("NoSuchOp") != std::string::npos;
  // One line for the unknown parameter, although it is both set and read, and one for the unknown
  // operation.
  EXPECT_EQ(lines, 2);
}

// What the loader offers; animator fields need no references.
class NoRefs : public LoadContext {
 public:
  Object* findObject(std::string_view, std::string& e) override {
    e = "none";
    return nullptr;
  }
  Asset* findAsset(std::string_view, std::string_view, std::string& e) override {
    e = "none";
    return nullptr;
  }
  Object& currentObject() override { return *current; }
  // Has to be set before the context is used, since currentObject dereferences it.
  Object* current = nullptr;
};

// Wraps a value in a map with one entry, the form the clips field takes: clip name to clip body.
Value parse(const std::string& key, Value v) { return Value(Value::Map{{key, std::move(v)}}); }

TEST(AnimatorSceneForm, ClipsStatesAndTransitionsFromTheSceneFile) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  Animator* gate = nullptr;
  scenes.add("Level", [&](Scene& s) {
    Object& barrier = s.addRoot("barrier");
    barrier.addChild("Pole");
    gate = barrier.addComponent<Animator>();
    // Disabled so that the first frame below can show that nothing moves until it is enabled.
    gate->setEnabled(false);
    NoRefs ctx;
    ctx.current = &barrier;
    const ClassInfo& info = *Registry::global().find("Animator");
    // Writes a field through the class registry and returns the error text, which is empty on
    // success.
    auto set = [&](const char* field, Value v) { return info.findField(field)->set(*gate, v, ctx); };
    // Each key is a pair of time and value. No length is given, so it has to come from the last
    // key.
    Value open(Value::Map{
        {"loop", Value(false)},
        {"curves", Value(Value::Array{Value(Value::Map{
                       {"path", Value("Pole")},
                       {"property", Value("localRotation")},
                       {"keys", Value(Value::Array{Value(Value::Array{Value(0), FieldCodec<Vec3>::encode(Vec3(0.f))}),
                                                   Value(Value::Array{Value(1.5), FieldCodec<Vec3>::encode(
                                                                                      Vec3(0.f, 0.f, 90.f))})})}})})}});
    EXPECT_EQ(set("clips", parse("Open", open)), "");
    EXPECT_EQ(set("states", Value(Value::Array{Value(Value::Map{{"name", Value("Open")}, {"clip", Value("Open")}})})),
              "");
    EXPECT_EQ(gate->validate(), "");
    EXPECT_FLOAT_EQ(gate->clips[0].length, 1.5f);  // from the last key
    // Refused: a state playing a clip that is not there, a curve on a
    // missing object, keys out of order.
    gate->states[0].clip = "Shut";
    EXPECT_NE(gate->validate().find("unknown clip \"Shut\""), std::string::npos);
    // Every broken name is put right before the next check, so each message has one cause and the
    // gate is playable at the end.
    gate->states[0].clip = "Open";
    gate->clips[0].curves[0].path = "Arm";
    EXPECT_NE(gate->validate().find("\"Arm\""), std::string::npos);
    gate->clips[0].curves[0].path = "Pole";
    // A copy, so swapping the keys leaves the good clip alone. Swapped, the times run 1.5, 0.
    Value bad = open;
    auto& keys = bad.asMap()["curves"].asArray()[0].asMap()["keys"].asArray();
    std::swap(keys[0], keys[1]);
    EXPECT_NE(set("clips", parse("Open", bad)).find("times must increase"), std::string::npos);
    // The condition is the number 1 and not a boolean, and is refused.
    EXPECT_NE(
        set("transitions",
            Value(Value::Array{Value(Value::Map{
                {"from", Value("Open")}, {"to", Value("Open")}, {"when", Value(Value::Map{{"Go", Value(1)}})}})})),
        "");
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  Object* pole = engine.activeScene()->find("barrier/Pole");
  // Half the clip's length: had the animator been running, the pole would stand at 45 degrees now.
  engine.runFrame(0.75f);
  EXPECT_NEAR(pole->localEulerAngles().z, 0.f, 1e-3f);  // disabled in the scene: holds
  gate->setEnabled(true);
  engine.runFrame(0.75f);
  // 0.75 s of 1.5 s is half of 90 degrees, so the time spent disabled was not counted. It also
  // shows that the refused clips did not replace the good one.
  EXPECT_NEAR(pole->localEulerAngles().z, 45.f, 1e-3f);
  // Far past the end: a clip that does not loop stays on its last key.
  engine.runFrame(5.f);
  EXPECT_NEAR(pole->localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_FLOAT_EQ(gate->normalizedTime(), 1.f);
}

}  // namespace
}  // namespace bl
