// Agents walk the shortest way over the navigation graph and arrive; an
// unreachable destination leaves them standing with an infinite remaining
// distance, never a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGraph.h"

namespace bl {
namespace {

// Walks a NavAgent over a small NavGraph with real engine frames and checks where it stands and
// how much distance is left. The scene builder fills in the graph and keeps raw pointers to both
// components, which stay good because no test here loads another scene. Tests call setDestination,
// whose result tells whether a path was found, and then frames() to let time pass. The agent
// starts at the origin, which is node 0.
class NavTest : public ::testing::Test {
 protected:
  // An L-shaped road 0-1-2 with a long detour 0-3-2, and an island 4-5
  // that no edge joins to it:
  //
  //   3 ------------------ 2 (10,0,10)        4 (50,0,50) -- 5 (60,0,50)
  //   |                    |
  //   |                    |
  //  (-20,0,0)   0 (0,0,0) -- 1 (10,0,0)       with 3 at (-20,0,30)
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Level", [this](Scene& s) {
      Object& net = s.addRoot("Network");
      graph = net.addComponent<NavGraph>();
      graph->nodes = {Vec3(0.f),
                      Vec3(10.f, 0.f, 0.f),
                      Vec3(10.f, 0.f, 10.f),
                      Vec3(-20.f, 0.f, 30.f),
                      Vec3(50.f, 0.f, 50.f),
                      Vec3(60.f, 0.f, 50.f)};
      // Each pair holds two indexes into nodes. From 0 to 2 the way over 1 is 10 + 10 = 20 units,
      // the way over 3 about 72.
      graph->edges = {{0, 1}, {1, 2}, {0, 3}, {3, 2}, {4, 5}};
      Object& man = s.addRoot("ParkingMan");
      agent = man.addComponent<NavAgent>();
      agent->speed = 2.f;
    });
    ASSERT_TRUE(engine.loadSceneNow("Level"));
  }
  // At the default dt ten frames are one second, in which the agent covers 2 units.
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
  Vec3 at() const { return agent->object().position(); }
  Engine engine;
  CodeSceneSource scenes;
  NavGraph* graph = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(NavTest, WalksTheShortWayAndArrives) {
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));  // no destination yet
  ASSERT_TRUE(agent->setDestination(Vec3(10.f, 0.f, 10.f)));
  EXPECT_NEAR(agent->remainingDistance(), 20.f, 1e-4f);  // at once, not after a frame
  frames(50);                                            // 5 s at 2 units/s: at the corner
  EXPECT_NEAR(glm::distance(at(), Vec3(10.f, 0.f, 0.f)), 0.f, 1e-3f);
  EXPECT_NEAR(agent->remainingDistance(), 10.f, 1e-3f);
  EXPECT_NEAR(agent->object().eulerAngles().y, 90.f, 1.f);  // facing +X on the first leg
  // Enough time for 12 units with only 10 left, so the agent must stop at the destination and not
  // walk past it.
  frames(60);
  EXPECT_NEAR(glm::distance(at(), Vec3(10.f, 0.f, 10.f)), 0.f, 1e-4f);
  EXPECT_EQ(agent->remainingDistance(), 0.f);
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavTest, ADestinationBesideTheRoadEndsAtTheRoadsNearestPoint) {
  // Lies 1.5 units beside the edge 0-1. The nearest point on that edge is (5, 0, 0), where the
  // walk ends.
  ASSERT_TRUE(agent->setDestination(Vec3(5.f, 0.f, 1.5f)));
  frames(50);
  EXPECT_NEAR(glm::distance(at(), Vec3(5.f, 0.f, 0.f)), 0.f, 1e-4f);
}

struct Unreachable {
  const char* what;
  Vec3 destination;
};

class UnreachableTable : public NavTest, public ::testing::WithParamInterface<Unreachable> {};

TEST_P(UnreachableTable, LeavesTheAgentStanding) {
  // Sets the agent walking first, so that the refused request also has to drop the path already
  // under way.
  ASSERT_TRUE(agent->setDestination(Vec3(10.f, 0.f, 0.f)));
  frames(10);
  Vec3 before = at();
  EXPECT_FALSE(agent->setDestination(GetParam().destination)) << GetParam().what;
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  EXPECT_FALSE(agent->hasPath());
  frames(20);
  EXPECT_EQ(at(), before);
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
}

// (55, 0, 50) lies right on the edge 4-5, so it fails only for want of a connection. (0, 0, -40)
// is 40 units from the nearest road. Values that are not finite must be refused in the same way.
INSTANTIATE_TEST_SUITE_P(Table, UnreachableTable,
                         ::testing::Values(Unreachable{"an island no edge joins", Vec3(55.f, 0.f, 50.f)},
                                           Unreachable{"far off every road", Vec3(0.f, 0.f, -40.f)},
                                           Unreachable{"not a number", Vec3(std::numeric_limits<float>::quiet_NaN())},
                                           Unreachable{"infinitely far",
                                                       Vec3(std::numeric_limits<float>::infinity(), 0.f, 0.f)}));

TEST_F(NavTest, AnAgentOffTheNetworkCannotStart) {
  // The destination is a node of the graph, so only the start is out of reach.
  agent->object().setPosition(Vec3(0.f, 0.f, -40.f));
  EXPECT_FALSE(agent->setDestination(Vec3(10.f, 0.f, 0.f)));
}

TEST_F(NavTest, NoGraphMeansNoPath) {
  // The nodes and edges stay in place: disabling the component is enough to take the graph out of
  // use.
  graph->setEnabled(false);
  EXPECT_FALSE(agent->setDestination(Vec3(10.f, 0.f, 0.f)));
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
}

TEST_F(NavTest, AFrozenGameHoldsItsWalkers) {
  ASSERT_TRUE(agent->setDestination(Vec3(10.f, 0.f, 10.f)));
  engine.time().setTimeScale(0.f);
  // One second of real time passes, but at time scale zero none of it reaches the agent.
  frames(10);
  EXPECT_EQ(at(), Vec3(0.f));
}

TEST_F(NavTest, TheGraphFollowsItsObject) {
  graph->object().setPosition(Vec3(0.f, 0.f, 100.f));
  agent->object().setPosition(Vec3(0.f, 0.f, 100.f));
  // Nodes are relative to the graph's object, so the shift of 100 puts node 2 at (10, 0, 110) and
  // the route is still 20 units long.
  ASSERT_TRUE(agent->setDestination(Vec3(10.f, 0.f, 110.f)));
  EXPECT_NEAR(agent->remainingDistance(), 20.f, 1e-3f);
}

TEST(NavGraphTest, EdgesToMissingNodesAreRefused) {
  NavGraph g;
  g.nodes = {Vec3(0.f), Vec3(1.f)};
  g.edges = {{0, 1}};
  // An empty string means the graph is valid. With two nodes the indexes are 0 and 1, so an edge
  // to 2 is refused, as is one that joins node 1 to itself.
  EXPECT_EQ(g.validate(), "");
  g.edges = {{0, 2}};
  EXPECT_NE(g.validate().find("does not exist"), std::string::npos);
  g.edges = {{1, 1}};
  EXPECT_NE(g.validate().find("itself"), std::string::npos);
}

}  // namespace
}  // namespace bl
