// First-run values, composed keys and the coin holder.
#include <gtest/gtest.h>

#include <climits>

#include "progress/AllPrefrences.h"
#include "progress/CoinsManager.h"
#include "progress/Harness.h"
#include "progress/ProgressStore.h"

namespace bl::test {
namespace {

// Checks the integers kept in the settings store: how keys are composed, what a first run writes,
// and how coins are added and deducted. Apart from the plain store tests, each test builds a
// Harness, opens a code-built scene so that its behaviours start, and then compares the stored
// values. CoinsManager::Instance is static and so shared by the tests, but its registration ends
// with the Harness that made it. Values meant to exist beforehand must be stored before the scene
// is opened.
TEST(ProgressStore, ComposedKeys) {
  EXPECT_EQ(ProgressStore::carPurchasedKey(0), "IsCar0Purchased");
  EXPECT_EQ(ProgressStore::carPurchasedKey(12), "IsCar12Purchased");
  EXPECT_EQ(ProgressStore::tractorUnlockKey("Tractor_Red"), "Tractor_RedIsUnlock");
}

TEST(ProgressStore, ReadsDefaultWithoutCreatingTheKey) {
  SettingsStore s;
  ProgressStore p(s);
  EXPECT_EQ(p.read("IsSoundOn", 1), 1);
  EXPECT_FALSE(p.has("IsSoundOn"));
  // The result tells whether a value was written. The second call finds 0 stored and leaves it, so
  // the read below gives 0 and not its default of 1.
  EXPECT_TRUE(p.writeIfMissing("IsSoundOn", 0));
  EXPECT_FALSE(p.writeIfMissing("IsSoundOn", 1));
  EXPECT_EQ(p.read("IsSoundOn", 1), 0);
}

// Opening the scene is what triggers the first-run writes, so a test presets its values before
// calling this.
void openWithFirstRun(Harness& h) {
  h.add("Splash", [](Scene& s) { s.addRoot("Prefs").addComponent<AllPrefrences>(); });
  h.open("Splash");
}

TEST(AllPrefrences, FreshInstallGetsExactlyTheElevenKeys) {
  Harness h;
  openWithFirstRun(h);
  const std::map<std::string, int32_t, std::less<>> expected = {
      {"CarIndex", 0},    {"ControlIndex", 0}, {"AdsOn", 0},      {"IsSoundOn", 1},
      {"TotalCoins", 0},  {"MaxPlayed", 0},    {"LevelIndex", 0}, {"LevelIndex2", 0},
      {"LevelIndex3", 0}, {"MaxPlayed2", 0},   {"MaxPlayed3", 0},
  };
  // Comparing the whole map catches an extra key as well as a missing or wrong one.
  EXPECT_EQ(h.store.values(), expected);
}

TEST(AllPrefrences, StoredValuesAreKept) {
  // Second run: whatever a player has stored survives, even values outside
  // what the screens can show (they deal with those themselves).
  const std::pair<const char*, int32_t> stored[] = {
      {"TotalCoins", 500}, {"IsSoundOn", 0}, {"TotalCoins", -40}, {"LevelIndex", 99}, {"MaxPlayed3", 7}};
  for (const auto& [key, value] : stored) {
    // A new store for each entry, since TotalCoins is listed twice. Each preset key is one of the
    // eleven, so the size is 11 and not 12.
    Harness h;
    h.store.setInt(key, value);
    openWithFirstRun(h);
    EXPECT_EQ(h.key(key), value) << key;
    EXPECT_EQ(h.store.values().size(), 11u) << key;
  }
}

// A scene with `holders` coin holders.
void addCoinScene(Harness& h, const std::string& name, int holders) {
  // The count is captured by value because the builder runs when the scene is opened, after this
  // function has returned.
  h.add(name, [holders](Scene& s) {
    for (int i = 0; i < holders; ++i) s.addRoot("Coins" + std::to_string(i)).addComponent<CoinsManager>();
  });
}

// The balance stops at the ends of the 32-bit range, with a log line,
// rather than wrapping round to the other end.
TEST(CoinsManager, AddAndDeductOnTheStoredBalance) {
  struct Case {
    int32_t start;
    bool add;
    int32_t amount;
    int32_t expected;
    const char* logged;  // the line when the sum stopped at an end
  };
  // A balance may go below zero: 100 - 150 gives -50. 2147483600 + 100 would be 2147483700, 53
  // above INT_MAX, so it stops there. Adding 0 at the end logs nothing, as nothing was cut off.
  // Deducting INT_MIN adds 2147483648, which has no 32-bit int form, so the amount can't simply be
  // negated as an int32_t.
  const Case cases[] = {
      {100, true, 0, 100, nullptr},
      {100, true, 60, 160, nullptr},
      {100, false, 150, -50, nullptr},
      {0, false, 0, 0, nullptr},
      {2147483600, true, 100, INT_MAX,
       "CoinsManager: \"TotalCoins\" 2147483600 + 100 passes the largest value; kept at 2147483647"},
      {INT_MAX, true, 0, INT_MAX, nullptr},
      {INT_MAX, true, 1, INT_MAX,
       "CoinsManager: \"TotalCoins\" 2147483647 + 1 passes the largest value; kept at 2147483647"},
      {INT_MIN, false, 1, INT_MIN,
       "CoinsManager: \"TotalCoins\" -2147483648 - 1 passes the smallest value; kept at -2147483648"},
      {5, false, INT_MIN, INT_MAX,
       "CoinsManager: \"TotalCoins\" 5 + 2147483648 passes the largest value; kept at 2147483647"},
  };
  for (const Case& c : cases) {
    Harness h;
    // Stored before the scene opens, because the holder's TotalCoins is expected to match it right
    // after.
    h.store.setInt("TotalCoins", c.start);
    addCoinScene(h, "Shop", 1);
    h.open("Shop");
    ASSERT_TRUE(CoinsManager::Instance.live());
    EXPECT_EQ(CoinsManager::Instance.TotalCoins, c.start);
    if (c.add) CoinsManager::Instance.AddCoins(c.amount);
    else CoinsManager::Instance.DeductCoins(c.amount);
    EXPECT_EQ(h.key("TotalCoins"), c.expected) << c.start << (c.add ? " + " : " - ") << c.amount;
    EXPECT_EQ(CoinsManager::Instance.TotalCoins, c.expected);
    EXPECT_EQ(CoinsManager::Instance.component()->TotalCoins, c.expected);
    // "passes the" occurs in both messages, so one search rules out either.
    if (c.logged) EXPECT_TRUE(h.logged(c.logged)) << h.engine->system().lines().back();
    else EXPECT_FALSE(h.logged("passes the"));
  }
}

TEST(CoinsManager, ReadsTheStoreNotTheCache) {
  Harness h;
  addCoinScene(h, "Shop", 1);
  h.open("Shop");
  h.store.setInt("TotalCoins", 300);  // written behind the holder's back (mode 3 does this)
  // A sum based on the value cached at opening would miss the 300.
  CoinsManager::Instance.AddCoins(10);
  EXPECT_EQ(h.key("TotalCoins"), 310);
}

TEST(CoinsManager, SecondHolderOfTheSameSceneDoesNotReplaceTheFirst) {
  Harness h;
  addCoinScene(h, "Shop", 2);
  h.open("Shop");
  Scene& s = *h.engine->activeScene();
  // Coins0 is added to the scene first and keeps the registration.
  EXPECT_EQ(CoinsManager::Instance.component(), s.find("Coins0")->getComponent<CoinsManager>());
}

TEST(CoinsManager, KeepsWorkingAfterItsSceneIsUnloadedAndIsReplacedThen) {
  Harness h;
  addCoinScene(h, "GamePlay", 1);
  addCoinScene(h, "Shop", 1);
  h.addEmpty("Menu");
  h.store.setInt("TotalCoins", 100);
  h.open("GamePlay");
  h.open("Menu");
  // Once the scene is gone the holder is no longer live but still registered, and adding coins
  // still changes both the store and the reported total: 100 + 40 = 140.
  ASSERT_FALSE(CoinsManager::Instance.live());
  ASSERT_TRUE(CoinsManager::Instance.registered());
  CoinsManager::Instance.AddCoins(40);
  EXPECT_EQ(h.key("TotalCoins"), 140);
  EXPECT_EQ(CoinsManager::Instance.TotalCoins, 140);

  h.open("Shop");
  // A new scene's holder does take over from one whose scene was unloaded, unlike a second holder
  // in the same scene.
  EXPECT_EQ(CoinsManager::Instance.component(), h.engine->activeScene()->find("Coins0")->getComponent<CoinsManager>());
  CoinsManager::Instance.DeductCoins(40);
  EXPECT_EQ(h.key("TotalCoins"), 100);
}

TEST(CoinsManager, RegistrationEndsWithItsEngine) {
  {
    // The inner block destroys the engine before the checks that follow it.
    Harness h;
    addCoinScene(h, "Shop", 1);
    h.open("Shop");
    ASSERT_TRUE(CoinsManager::Instance.registered());
  }
  EXPECT_FALSE(CoinsManager::Instance.registered());
  CoinsManager::Instance.AddCoins(5);  // nothing left to act on, and no crash
}

TEST(CoinsManager, OperationWithoutAnyHolderIsLoggedAndChangesNothing) {
  Harness h;
  h.add("Odd", [](Scene& s) {
    auto& o = s.addRoot("Coins");
    o.addComponent<CoinsManager>()->setEnabled(false);  // never starts, so never registers
  });
  h.open("Odd");
  ASSERT_FALSE(CoinsManager::Instance.registered());
  // Called on the component itself, as no holder is registered to forward to. The missing key
  // below shows that not even a zero was written.
  h.engine->activeScene()->find("Coins")->getComponent<CoinsManager>()->AddCoins(10);
  EXPECT_FALSE(h.store.hasKey("TotalCoins"));
  bool logged = false;
  for (const auto& line : h.engine->system().lines()) logged |= line.find("no coin holder") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace bl::test
