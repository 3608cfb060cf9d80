// `cockpit-city --tool NAME TEMPLATE`: the level-building tools run on a template file and
// write back only what they changed, leaving nested templates as written.
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::make_unique<testsupport::TempDir>();
        std::filesystem::create_directories(dir->path() + "/resources/Tools");
        Write("Tools/Part",
              R"({"name": "Part", "children": [{"name": "Inner", "transform": {"scale": [-1, 1, 1]},
            "components": [{"type": "BoxCollider", "fields": {"size": [3, 3, 3]}}]}]})");
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir->path() + "/resources/" + name + ".json") << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir->path() + "/resources/" + name + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::ProgramRun Tool(const std::string& args) {
        return testsupport::RunProgram(COCKPIT_CITY_BIN " --assets " + dir->path() + " --tool " + args);
    }
    std::unique_ptr<testsupport::TempDir> dir;
};

const char* kMirror = R"({"id": 1, "name": "Level",
  "components": [{"type": "ColliderSetter", "fields": {"boxColliders": [
      {"ref": 2, "component": "BoxCollider"}, {"ref": 3, "component": "BoxCollider"}]}}],
  "children": [
    {"id": 2, "name": "Mirrored", "transform": {"position": [4, 0, 0], "scale": [-1, 1, 1]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4], "center": [0.5, 0, 0]}}]},
    {"id": 3, "name": "Plain", "transform": {"scale": [2, 1, 1]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4], "center": [0.5, 0, 0]}}]},
    {"name": "Copy", "template": "Tools/Part"}]})";

TEST_F(ToolTest, ColliderSetterFoldsTheMirrorAndWritesOnlyThatBack) {
    Write("Tools/Mirror", kMirror);
    auto run = Tool("ColliderSetter Tools/Mirror");
    ASSERT_EQ(run.status, 0) << run.output;
    Json doc = Json::parse(Read("Tools/Mirror"));
    const Json& mirrored = doc["children"][0];
    EXPECT_EQ(mirrored["transform"]["scale"], Json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(mirrored["transform"]["position"], Json::parse("[4.0, 0.0, 0.0]"));
    const Json& fields = mirrored["components"][0]["fields"];
    EXPECT_EQ(fields["size"], Json::parse("[-2.0, 1.0, 4.0]"));
    EXPECT_EQ(fields["center"], Json::parse("[-0.5, 0.0, 0.0]"));
    const Json& plain = doc["children"][1];
    EXPECT_EQ(plain["transform"]["scale"][0], 2.0);
    EXPECT_EQ(plain["components"][0]["fields"]["size"][0], 2.0);
    // The nested template is still an instance, not a copy of its objects.
    EXPECT_EQ(doc["children"][2]["template"], "Tools/Part");
    EXPECT_FALSE(doc["children"][2].contains("children"));
    EXPECT_EQ(Read("Tools/Part").find("[-1, 1, 1]") != std::string::npos, true) << "the part is untouched";
}

TEST_F(ToolTest, GetDataRecordsTheChildrenOfEnvIntoTheFile) {
    Write("Tools/Place", R"({"id": 1, "name": "Level",
      "components": [{"type": "GetNamesOfObjects", "fields": {"env": {"ref": 2}, "data": []}}],
      "children": [{"id": 2, "name": "Env", "transform": {"position": [0, 0, 10]}, "children": [
          {"name": "House", "transform": {"position": [1, 0, 0]}},
          {"name": "Tree", "transform": {"position": [2, 0, 0], "rotation": [0, 90, 0]}}]}]})");
    auto run = Tool("GetNamesOfObjects.GetData Tools/Place");
    ASSERT_EQ(run.status, 0) << run.output;
    Json data = Json::parse(Read("Tools/Place"))["components"][0]["fields"]["data"];
    ASSERT_EQ(data.size(), 2u) << data.dump();
    EXPECT_EQ(data[1]["name"], "Tree");
    EXPECT_EQ(data[1]["position"], Json::parse("[2.0, 0.0, 10.0]")) << "world positions";
}

TEST_F(ToolTest, BadToolsAndTemplatesFailWithoutTouchingTheFile) {
    Write("Tools/Mirror", kMirror);
    struct Row {
        const char* args;
        const char* says;
    } rows[] = {
        {"Teleporter Tools/Mirror", "no tool \"Teleporter\""},
        {"ColliderSetter Tools/Missing", "no template Tools/Missing"},
        {"ColliderSetter", "--tool"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        auto run = Tool(r.args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
    }
    EXPECT_EQ(Read("Tools/Mirror"), kMirror);
    // A template without the tool's component is left as it is.
    Write("Tools/Plain", R"({"name": "Plain",   "children": []})");
    auto none = Tool("ColliderSetter Tools/Plain");
    EXPECT_EQ(none.status, 0) << none.output;
    EXPECT_NE(none.output.find("nothing to write"), std::string::npos) << none.output;
    EXPECT_EQ(Read("Tools/Plain"), R"({"name": "Plain",   "children": []})");
    Write("Tools/Broken", "{\"name\": ");
    auto run = Tool("ColliderSetter Tools/Broken");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(Read("Tools/Broken"), "{\"name\": ");
}

} // namespace
