// Registered classes are found by name and by type; scene values fill their
// fields with clear reasons on a mismatch; named operations take their
// argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// Part is the type that Sample's part field asks for, and SpecialPart derives from it, so an
// object holding only a SpecialPart can still fill that field.
class Part : public Component {};
class SpecialPart : public Part {};
BL_REGISTER_CLASS(Part, [](auto&) {});
BL_REGISTER_CLASS(SpecialPart, [](auto&) {});

class Sample : public Behaviour {
 public:
  // These defaults are what each test starts from, because the fixture loads a fresh scene with a
  // new Sample every time.
  int32_t count = 0;
  float speed = 0.f;
  bool on = false;
  std::string label;
  Vec3 offset{0.f};
  // The identity rotation, w first. Scene values give a rotation as three angles, not as these
  // four numbers.
  Quat turn{1.f, 0.f, 0.f, 0.f};
  Ref<Object> target;
  Ref<Part> part;
  std::vector<Ref<Object>> stops;
  std::vector<float> limits;
  // The operations append here in call order, so one comparison checks which ran, in what order
  // and with what argument. It is not registered as a field.
  std::vector<std::string> heard;
  void Hit() { heard.push_back("Hit"); }
  void Level(int n) { heard.push_back("Level " + std::to_string(n)); }
  // std::to_string prints a float with six decimals, so 0.5 is logged as "Scale 0.500000".
  void Scale(float f) { heard.push_back("Scale " + std::to_string(f)); }
  void Button(std::string name) { heard.push_back("Button " + name); }
};
// The strings are the keys that findField, findOp and call look up, so renaming one here breaks
// the lookups in the tests even though the member still compiles.
BL_REGISTER_CLASS(Sample, [](auto& c) {
  c.field("count", &Sample::count);
  c.field("speed", &Sample::speed);
  c.field("on", &Sample::on);
  c.field("label", &Sample::label);
  c.field("offset", &Sample::offset);
  c.field("turn", &Sample::turn);
  c.field("target", &Sample::target);
  c.field("part", &Sample::part);
  c.field("stops", &Sample::stops);
  c.field("limits", &Sample::limits);
  c.op("Hit", &Sample::Hit);
  c.op("Level", &Sample::Level);
  c.op("Scale", &Sample::Scale);
  c.op("Button", &Sample::Button);
});

// Resolves paths in a scene the way the loader does.
class SceneContext : public LoadContext {
 public:
  // Keeps a reference only, so the scene must outlive the context; set() builds one for each call.
  explicit SceneContext(Scene& s) : scene(s) {}
  // Writes error only when the path finds nothing, and returns null then. That text is what the
  // ObjectMissing case looks for in the result of set().
  Object* findObject(std::string_view path, std::string& error) override {
    Object* o = scene.find(path);
    if (!o) error = "no object at \"" + std::string(path) + "\"";
    return o;
  }
  Asset* findAsset(std::string_view, std::string_view, std::string& error) override {
    error = "no assets here";
    return nullptr;
  }
  // Needs a scene with at least one root, since front() on an empty list is undefined.
  Object& currentObject() override { return *scene.roots().front(); }
  Scene& scene;
};

class ReflectTest : public ::testing::Test {
 protected:
  // The scene source must be in place before the load by name. The scene owns the Sample, so the
  // pointer taken here is good only while that scene stays loaded.
  void SetUp() override {
    scenes.add("S", [](Scene& s) {
      s.addRoot("Holder").addComponent<Sample>();
      s.addRoot("Plain");
      s.addRoot("Special").addComponent<SpecialPart>();
      s.addRoot("Parted").addComponent<Part>();
    });
    engine.setSceneSource(&scenes);
    ASSERT_TRUE(engine.loadSceneNow("S"));
    sample = engine.activeScene()->find("Holder")->getComponent<Sample>();
  }
  // Returns the reason for a refusal, or an empty string when the value was taken. An unknown
  // field name fails the test but does not end it, hence the null check before the call.
  std::string set(const char* field, const Value& v) {
    SceneContext ctx(*engine.activeScene());
    const FieldInfo* f = sample->classInfo().findField(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->set(*sample, v, ctx) : "no field";
  }
  Engine engine;
  CodeSceneSource scenes;
  Sample* sample = nullptr;
};

TEST_F(ReflectTest, ClassesAreFoundByNameAndByType) {
  const ClassInfo* byName = Registry::global().find("Sample");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(Registry::global().findByType(typeid(Sample)), byName);
  // Compares addresses: the instance, the name lookup and the type lookup must all lead to one and
  // the same ClassInfo.
  EXPECT_EQ(&sample->classInfo(), byName);
  EXPECT_EQ(sample->typeName(), "Sample");
  EXPECT_EQ(Registry::global().find("NoSuchClass"), nullptr);
  auto made = byName->create();
  EXPECT_NE(dynamic_cast<Sample*>(made.get()), nullptr);
  EXPECT_EQ(byName->findField("speed")->typeName, "float");
  EXPECT_EQ(byName->findField("stops")->typeName, "array<object>");
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct FieldCase {
  const char* name;
  const char* field;
  Value value;
  std::string error;  // "" when accepted; else a part of the reason
};

// Joins the loaded scene with the table parameter, so each row runs on its own newly loaded Sample
// and no row sees another's values.
class Fields : public ReflectTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Fields, ValuesAreCheckedBeforeTheyFillAField) {
  const FieldCase& c = GetParam();
  std::string err = set(c.field, c.value);
  if (c.error.empty()) {
    EXPECT_EQ(err, "") << c.name;
  } else {
    // Looks for a part of the reason, so the rest of the wording may change without breaking the
    // row.
    EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
  }
}

// Bad values sit just past a rule: 3e9 is above the int32 limit of 2147483647, and 1e300 is above
// the float limit of about 3.4e38. Elements count from zero, so "b" in {1, "b", 3} is reported as
// element 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Fields,
    ::testing::Values(FieldCase{"Int", "count", Value(12), ""},
                      FieldCase{"IntFromFraction", "count", Value(1.5), "expected an integer"},
                      FieldCase{"IntTooBig", "count", Value(3e9), "out of the 32-bit range"},
                      FieldCase{"IntFromString", "count", Value("3"), "expected an integer, got string"},
                      FieldCase{"Float", "speed", Value(2.5), ""},
                      FieldCase{"FloatTooBig", "speed", Value(1e300), "out of the float range"},
                      FieldCase{"Bool", "on", Value(true), ""},
                      FieldCase{"BoolFromNumber", "on", Value(1), "expected a bool"},
                      FieldCase{"String", "label", Value("Go"), ""},
                      FieldCase{"Vec3", "offset", Value(Value::Array{1, 2, 3}), ""},
                      FieldCase{"Vec3TooShort", "offset", Value(Value::Array{1, 2}), "[x, y, z]"},
                      FieldCase{"Vec3WithText", "offset", Value(Value::Array{1, "b", 3}), "element 1"},
                      FieldCase{"Rotation", "turn", Value(Value::Array{0, 90, 0}), ""},
                      FieldCase{"Object", "target", Value("Plain"), ""}, FieldCase{"ObjectNull", "target", Value(), ""},
                      FieldCase{"ObjectMissing", "target", Value("Nowhere"), "no object at \"Nowhere\""},
                      FieldCase{"ComponentSubclass", "part", Value("Special"), ""},
                      FieldCase{"ComponentAbsent", "part", Value("Plain"), "has no component"},
                      FieldCase{"ObjectArray", "stops", Value(Value::Array{"Plain", "Special"}), ""},
                      FieldCase{"ObjectArrayBadElement", "stops", Value(Value::Array{"Plain", "X"}), "element 1"},
                      FieldCase{"ArrayFromNumber", "limits", Value(4), "expected an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReflectTest, FieldsRenderBackToTheirSceneValues) {
  ASSERT_EQ(set("count", Value(-4)), "");
  ASSERT_EQ(set("target", Value("Plain")), "");
  ASSERT_EQ(set("part", Value("Special")), "");
  ASSERT_EQ(set("stops", Value(Value::Array{"Special", "Plain"})), "");
  ASSERT_EQ(set("turn", Value(Value::Array{10, 20, 30})), "");
  const ClassInfo& info = sample->classInfo();
  EXPECT_EQ(info.findField("count")->get(*sample).asNumber(), -4);
  EXPECT_EQ(info.findField("target")->get(*sample).asString(), "Plain");
  EXPECT_EQ(info.findField("part")->get(*sample).asString(), "Special");
  EXPECT_EQ(info.findField("stops")->get(*sample).asArray()[0].asString(), "Special");
  // Kept in a named local because the array reference on the next line points into it.
  const Value turnValue = info.findField("turn")->get(*sample);
  const Value::Array& turn = turnValue.asArray();
  // The angles pass through a quaternion and back, which rounds them, so they are compared with a
  // tolerance.
  EXPECT_NEAR(turn[0].asNumber(), 10, 1e-3);
  EXPECT_NEAR(turn[1].asNumber(), 20, 1e-3);
  EXPECT_NEAR(turn[2].asNumber(), 30, 1e-3);
  // A failed set leaves the field as it was.
  EXPECT_NE(set("stops", Value(Value::Array{"Plain", "X"})), "");
  // "Plain" resolves before "X" fails, so a list filled in place would be left with a different
  // size; the two stops set earlier must remain.
  EXPECT_EQ(sample->stops.size(), 2u);
}

TEST_F(ReflectTest, OperationsTakeTheirArgument) {
  EXPECT_TRUE(sample->call("Hit"));
  EXPECT_TRUE(sample->call("Level", 3));
  EXPECT_TRUE(sample->call("Scale", 0.5f));
  EXPECT_TRUE(sample->call("Button", std::string("Pause")));
  // A float given to an operation that takes an int loses its fraction: 2.9 arrives as 2, not 3,
  // and is logged as "Level 2".
  EXPECT_TRUE(sample->call("Level", 2.9f));
  EXPECT_EQ(sample->heard, (std::vector<std::string>{"Hit", "Level 3", "Scale 0.500000", "Button Pause", "Level 2"}));
  EXPECT_EQ(sample->classInfo().findOp("Button")->arg, ArgKind::String);
  EXPECT_EQ(sample->classInfo().findOp("Missing"), nullptr);
}

}  // namespace
}  // namespace bl
