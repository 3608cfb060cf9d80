// Resources: settings records and assets by path (cached, errors named), and the content
// check over a whole asset root.
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/ContentCheck.h"
#include "engine/scene/Resources.h"

#include <gmock/gmock.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ResourcesTest : public SceneTest {};

// A type for which no loader is registered, used to reach that error.
struct Unloadable {};

TEST_F(ResourcesTest, RecordsLoadByNameWithDefaultsForMissingFields) {
    WriteResource("Settings/Tuning", R"({"gain": 4, "table": [5, 6]})");
    auto t = Resources::LoadRecord<Tuning>("Settings/Tuning");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gain, 4.0f);
    EXPECT_EQ(t->steps, 2);
    EXPECT_THAT(t->table, ElementsAre(5, 6));
    // Writes through the returned pointer: callers of the same path share one record, so a change
    // by one is seen by the others.
    t->steps = 11;
    EXPECT_EQ(Resources::LoadRecord<Tuning>("Settings/Tuning")->steps, 11) << "the same record comes back";

    LogCapture log;
    EXPECT_EQ(Resources::LoadRecord<Tuning>("Settings/Absent"), nullptr);
    // Has to come before the two faulty files are loaded, because their errors go into the same
    // capture.
    EXPECT_EQ(log.Count(LogType::Error), 0) << "an absent record is not an error";

    WriteResource("Settings/Typo", R"({"gian": 4})");
    WriteResource("Settings/Wrong", R"({"steps": "two"})");
    EXPECT_EQ(Resources::LoadRecord<Tuning>("Settings/Typo"), nullptr);
    EXPECT_EQ(Resources::LoadRecord<Tuning>("Settings/Wrong"), nullptr);
    // An unknown field refuses a settings record, whereas OverlayJson ignores unknown keys. A
    // misspelt setting would otherwise silently keep its default.
    EXPECT_TRUE(log.Contains("Settings/Typo.json: /gian: Tuning has no field \"gian\"", LogType::Error));
    EXPECT_TRUE(log.Contains("Settings/Wrong.json: /steps: expected an integer", LogType::Error));
}

TEST_F(ResourcesTest, AssetsComeFromTheirLoaderOnceAndKnowTheirPath) {
    auto a = Resources::LoadAsset<Icon>("Icons/Coin");
    ASSERT_TRUE(a);
    // Asking again gives the same object, which is also what lets PathOf find the path from a bare
    // pointer.
    EXPECT_EQ(a, Resources::LoadAsset<Icon>("Icons/Coin"));
    EXPECT_EQ(Resources::PathOf(a.get()), "Icons/Coin");
    LogCapture log;
    EXPECT_EQ(Resources::LoadAsset<Icon>("Other/Coin"), nullptr);
    EXPECT_TRUE(log.Contains("Resources.LoadAsset \"Other/Coin\": no such icon", LogType::Error));
    EXPECT_FALSE(Resources::HasLoader<Unloadable>());
    // Without a loader the result is null and an error is logged; HasLoader lets a caller ask
    // first, without an error.
    EXPECT_EQ(Resources::LoadAsset<Unloadable>("X"), nullptr);
    EXPECT_TRUE(log.Contains("no loader is registered for asset type", LogType::Error));
}

TEST_F(ResourcesTest, CachesEndWithTheEngine) {
    WriteResource("Props/Cone", R"({"name": "Cone"})");
    auto first = Resources::Load("Props/Cone");
    Restart();
    // The same path gets a different name after the restart, so a template kept from before would
    // show as "Cone".
    WriteResource("Props/Cone", R"({"name": "Cone2"})");
    auto second = Resources::Load("Props/Cone");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->rootName(), "Cone2");
}

// Sets one faulty file beside sound ones: a scene, a template and a record each carry a single
// mistake, and one check must report all three instead of stopping at the first.
TEST_F(ResourcesTest, ContentCheckCoversScenesTemplatesAndRecords) {
    // Lists the two scenes the check is to visit; this list is not counted as a scene itself.
    WriteScene("build.json", R"({"scenes": [{"buildIndex": 0, "file": "One.json"}, {"file": "Two.json"}]})");
    WriteScene("One.json", R"({"objects": [{"name": "A", "components": [{"type": "Marker"}]}]})");
    WriteScene(
        "Two.json",
        R"({"objects": [{"name": "B", "components": [{"type": "Marker", "fields": {"value": "x"}}]}]})");
    WriteResource("Props/Good", R"({"name": "Good"})");
    WriteResource("Props/Bad", R"({"name": "Bad", "children": [{"template": "Props/Gone"}]})");
    WriteResource("Tuning", R"({"gain": "loud"})"); // named after a record type: checked as one
    ContentReport report = CheckContent();
    // The counts take in the faulty files too: two scenes, the two templates under Props, and
    // Tuning as the one record.
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.templates, 2);
    EXPECT_EQ(report.records, 1);
    std::string all;
    for (auto& e : report.errors)
        all += e + "\n";
    EXPECT_THAT(all, HasSubstr("Two.json: /objects/0/components/0/fields/value: expected an integer"));
    EXPECT_THAT(
        all,
        HasSubstr(
            "Props/Bad.json: /children/0/template: cannot use the template: no template \"Props/Gone\""));
    EXPECT_THAT(all, HasSubstr("Tuning.json: /gain: expected a number"));
    // Exactly one error for each faulty file, so the sound files add none and no fault is reported
    // twice.
    EXPECT_EQ(report.errors.size(), 3u) << all;
}

} // namespace
} // namespace scenetest
