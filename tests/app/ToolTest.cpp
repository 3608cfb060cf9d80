// `cockpit-city --tool NAME TEMPLATE`: the level-building tools run on a template file and
// write back only what they changed; a change to an object of a nested template becomes an
// override on the instance.
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// Runs the built program as a separate process on a temporary resources directory and judges it by
// exit status, printed output and the JSON left on disk. A test writes its templates, runs a tool
// on one of them, then reads the files back, so state passes from one run to the next through
// those files alone. The fixture supplies a part whose child is mirrored on x, which several
// templates nest as an instance. Most expectations check both sides: what changed, and what had to
// stay as it was.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::make_unique<testsupport::TempDir>();
        // The directory has to exist before the first write, because an output file stream doesn't
        // create missing directories and the failed write would go unnoticed here.
        std::filesystem::create_directories(dir->path() + "/resources/Tools");
        // Inner is the mirrored object that the nesting tests reach by path. Folding its scale of
        // -1 on x should turn the centre's 0.5 into -0.5 and leave the size of 3 alone.
        Write("Tools/Part",
              R"({"name": "Part", "children": [{"name": "Inner", "transform": {"scale": [-1, 1, 1]},
            "components": [{"type": "BoxCollider", "fields": {"size": [3, 3, 3], "center": [0.5, 0, 0]}}]}]})");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a tool process can open it.
        std::ofstream(dir->path() + "/resources/" + name + ".json") << text;
    }
    // Returns the raw text, which lets a test compare a whole file byte for byte. A file that
    // can't be opened gives an empty string, which then fails in the comparison or in the JSON
    // parse.
    std::string Read(const std::string& name) {
        std::ifstream in(dir->path() + "/resources/" + name + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The arguments are pasted into the command line as they are, so the tool name and the
    // template are separated by a plain space, and leaving one out tests the usage error.
    testsupport::ProgramRun Tool(const std::string& args) {
        return testsupport::RunProgram(COCKPIT_CITY_BIN " --assets " + dir->path() + " --tool " + args);
    }
    std::unique_ptr<testsupport::TempDir> dir;
};

// The setter lists the colliders of children 2 and 3: one with a negative scale to fold, one with
// a positive scale that must stay. Copy is in no list, so its template should come through as it
// was.
const char* kMirror = R"({"id": 1, "name": "Level",
  "components": [{"type": "ColliderSetter", "fields": {"boxColliders": [
      {"ref": 2, "component": "BoxCollider"}, {"ref": 3, "component": "BoxCollider"}]}}],
  "children": [
    {"id": 2, "name": "Mirrored", "transform": {"position": [4, 0, 0], "scale": [-1, 1, 1]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4], "center": [0.5, 0, 0]}}]},
    {"id": 3, "name": "Plain", "transform": {"scale": [2, 1, 1]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4], "center": [0.5, 0, 0]}}]},
    {"name": "Copy", "template": "Tools/Part"}]})";

// Folding keeps the box where it was. Mirrored sits at x = 4, so its centre is at 4 + (-1 * 0.5) =
// 3.5 before, and at 4 + (1 * -0.5) = 3.5 after.
TEST_F(ToolTest, ColliderSetterFoldsTheMirrorAndWritesOnlyThatBack) {
    Write("Tools/Mirror", kMirror);
    auto run = Tool("ColliderSetter Tools/Mirror");
    ASSERT_EQ(run.status, 0) << run.output;
    Json doc = Json::parse(Read("Tools/Mirror"));
    const Json& mirrored = doc["children"][0];
    // The JSON library compares integers and floats by value, so this checks the numbers and not
    // whether the file spells them 1 or 1.0.
    EXPECT_EQ(mirrored["transform"]["scale"], Json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(mirrored["transform"]["position"], Json::parse("[4.0, 0.0, 0.0]"));
    const Json& fields = mirrored["components"][0]["fields"];
    EXPECT_EQ(fields["size"], Json::parse("[2.0, 1.0, 4.0]"));
    EXPECT_EQ(fields["center"], Json::parse("[-0.5, 0.0, 0.0]"));
    const Json& plain = doc["children"][1];
    // A scale of 2 is no mirror. If the tool folded every scale, this would read 1 and the size
    // below it 4.
    EXPECT_EQ(plain["transform"]["scale"][0], 2.0);
    EXPECT_EQ(plain["components"][0]["fields"]["size"][0], 2.0);
    // The nested template is still an instance, not a copy of its objects.
    EXPECT_EQ(doc["children"][2]["template"], "Tools/Part");
    // Saving the loaded tree instead of the edited file would show up here as the part's objects
    // spelled out under Copy.
    EXPECT_FALSE(doc["children"][2].contains("children"));
    EXPECT_EQ(Read("Tools/Part").find("[-1, 1, 1]") != std::string::npos, true) << "the part is untouched";
}

// A yard holding a part directly and one inside another template; both parts are mirrored.
const char* kYard = R"({"id": 1, "name": "Yard",
  "components": [{"type": "ColliderSetter", "fields": {"boxColliders": [
      {"ref": 2, "path": "Inner", "component": "BoxCollider"},
      {"ref": 3, "path": "Part/Inner", "component": "BoxCollider"}]}}],
  "children": [
    {"id": 2, "name": "Near", "template": "Tools/Part", "overrides": [
        {"path": "Inner", "transform": {"position": [0, 2, 0]}}]},
    {"id": 3, "name": "Far", "template": "Tools/Shed", "transform": {"position": [9, 0, 0]}}]})";

// Near reaches Inner through one template and Far through two, Shed and then Part. In both cases
// the change has to land in Yard, on the instance that Yard itself holds, so the templates in
// between keep their text.
TEST_F(ToolTest, ChangesInsideNestedTemplatesBecomeOverridesOnTheInstance) {
    Write("Tools/Shed", R"({"name": "Shed", "children": [{"name": "Part", "template": "Tools/Part"}]})");
    Write("Tools/Yard", kYard);
    // Taken after the last write to either file, so the comparisons below cover every byte,
    // spacing included.
    const std::string part = Read("Tools/Part"), shed = Read("Tools/Shed");
    auto run = Tool("ColliderSetter Tools/Yard");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read("Tools/Part"), part);
    EXPECT_EQ(Read("Tools/Shed"), shed);
    Json doc = Json::parse(Read("Tools/Yard"));
    // The override already there stays first; the new ones follow it and set only what changed.
    Json near = doc["children"][0]["overrides"];
    // One override was there already, and the fold adds two: one for the transform and one for the
    // collider.
    ASSERT_EQ(near.size(), 3u) << near.dump();
    EXPECT_EQ(near[0]["transform"], Json::parse(R"({"position": [0, 2, 0]})"));
    // The whole object is compared, so an unchanged position or rotation written along with the
    // scale would fail the test.
    EXPECT_EQ(near[1], Json::parse(R"({"path": "Inner", "transform": {"scale": [1.0, 1.0, 1.0]}})"));
    // The size is missing because folding a mirror doesn't alter it; the centre is the one field
    // that differs from the part.
    EXPECT_EQ(near[2], Json::parse(R"({"path": "Inner", "component": "BoxCollider",
                                       "fields": {"center": [-0.5, 0.0, 0.0]}})"));
    Json far = doc["children"][1]["overrides"];
    // Far starts without an overrides list, so the tool has to create one, and there is no earlier
    // entry to count.
    ASSERT_EQ(far.size(), 2u) << far.dump();
    EXPECT_EQ(far[0]["path"], "Part/Inner");
    EXPECT_EQ(far[1]["fields"], Json::parse(R"({"center": [-0.5, 0.0, 0.0]})"));
    EXPECT_FALSE(doc["children"][1].contains("children")) << "still an instance, not a copy";
    // Loaded again, the template carries the fold: a second run finds nothing to change.
    auto again = Tool("ColliderSetter Tools/Yard");
    EXPECT_EQ(again.status, 0) << again.output;
    // This depends on the overrides being applied at load: Inner now arrives with scale 1, so
    // there is no mirror left to fold.
    EXPECT_NE(again.output.find("nothing to write"), std::string::npos) << again.output;
}

// The boxes are mirrored on different axes so that their results can't be confused: the first
// centre goes from [1, 1, 0] to [1, -1, 0], the second to [-1, 1, 0].
TEST_F(ToolTest, AnObjectNoPathCanNameIsWrittenIntoItsOwnTemplate) {
    // Two children of one name: a path finds the first, so the second's change goes into the
    // template that holds it, and the run says which file it changed.
    Write("Tools/Twins", R"({"id": 1, "name": "Twins",
      "components": [{"type": "ColliderSetter", "fields": {"boxColliders": [
          {"ref": 2, "component": "BoxCollider"}, {"ref": 3, "component": "BoxCollider"}]}}],
      "children": [
        {"id": 2, "name": "Box", "transform": {"scale": [1, -1, 1]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [1, 1, 0]}}]},
        {"id": 3, "name": "Box", "transform": {"scale": [-1, 1, 1]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [1, 1, 0]}}]}]})");
    // Street has no setter of its own; the one that runs sits inside the nested Twins.
    const std::string outer =
        R"({"name": "Street", "children": [{"name": "Pair", "template": "Tools/Twins"}]})";
    Write("Tools/Street", outer);
    auto run = Tool("ColliderSetter Tools/Street");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Tools/Twins.json"), std::string::npos) << run.output;
    Json street = Json::parse(Read("Tools/Street"));
    Json overrides = street["children"][0]["overrides"];
    // Both entries belong to the first Box, its scale and its centre. A third would mean the
    // second Box had been written under a path that finds its twin.
    ASSERT_EQ(overrides.size(), 2u) << street.dump();
    EXPECT_EQ(overrides[0]["transform"]["scale"], Json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(overrides[1]["fields"], Json::parse(R"({"center": [1.0, -1.0, 0.0]})"));
    Json twins = Json::parse(Read("Tools/Twins"));
    EXPECT_EQ(twins["children"][0]["transform"]["scale"], Json::parse("[1, -1, 1]")) << "the first stays";
    // The second Box is changed in the shared template, so other instances of Twins would get this
    // change too, unlike one kept in an override.
    EXPECT_EQ(twins["children"][1]["transform"]["scale"], Json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(twins["children"][1]["components"][0]["fields"]["center"], Json::parse("[-1.0, 1.0, 0.0]"));
}

// Names are handed out in child order, so A becomes Shop and B becomes Bank, and the second tool
// starts from the file the first one wrote.
TEST_F(ToolTest, OverridesAfterARenameNameTheObjectByItsNewName) {
    // SetName renames the copy's children through overrides; SetData, run next, moves them:
    // its overrides come after the renames, so their paths use the new names.
    Write("Tools/Row", R"({"name": "Row", "children": [{"name": "Env", "children": [
        {"name": "A"}, {"name": "B"}]}]})");
    Write("Tools/Plan", R"({"id": 1, "name": "Plan",
      "components": [{"type": "GetNamesOfObjects", "fields": {"env": {"ref": 2, "path": "Env"}, "data": [
          {"name": "Shop", "position": [1, 0, 0], "rotaion": [0, 0, 0]},
          {"name": "Bank", "position": [2, 0, 0], "rotaion": [0, 0, 0]}]}}],
      "children": [{"id": 2, "name": "Copy", "template": "Tools/Row"}]})");
    ASSERT_EQ(Tool("GetNamesOfObjects.SetName Tools/Plan").status, 0);
    auto run = Tool("GetNamesOfObjects.SetData Tools/Plan");
    ASSERT_EQ(run.status, 0) << run.output;
    Json overrides = Json::parse(Read("Tools/Plan"))["children"][0]["overrides"];
    // Two renames come first, at 0 and 1, then two moves, at 2 and 3.
    ASSERT_EQ(overrides.size(), 4u) << overrides.dump();
    EXPECT_EQ(overrides[0], Json::parse(R"({"path": "Env/A", "name": "Shop"})"));
    // Overrides apply in list order, so by this entry Env/A no longer exists and a path with the
    // old name would find nothing.
    EXPECT_EQ(overrides[2]["path"], "Env/Shop");
    EXPECT_EQ(overrides[2]["transform"]["position"], Json::parse("[1.0, 0.0, 0.0]"));
    EXPECT_EQ(overrides[3]["path"], "Env/Bank");
}

// The data list starts empty and is filled in child order, so Tree is entry 1.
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
    // Env stands at z = 10 and Tree at x = 2 below it, giving [2, 0, 10]; a local position would
    // have z = 0.
    EXPECT_EQ(data[1]["position"], Json::parse("[2.0, 0.0, 10.0]")) << "world positions";
}

TEST_F(ToolTest, BadToolsAndTemplatesFailWithoutTouchingTheFile) {
    Write("Tools/Mirror", kMirror);
    // Each row pairs a command line with text its output must contain. The last row leaves the
    // template out.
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
        // Status 2 stands for bad input, while a run that merely has nothing to change ends with
        // 0, as the Plain case below shows.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
    }
    EXPECT_EQ(Read("Tools/Mirror"), kMirror);
    // A template without the tool's component is left as it is.
    Write("Tools/Plain", R"({"name": "Plain",   "children": []})");
    auto none = Tool("ColliderSetter Tools/Plain");
    EXPECT_EQ(none.status, 0) << none.output;
    EXPECT_NE(none.output.find("nothing to write"), std::string::npos) << none.output;
    // The three spaces in the text are deliberate: parsing and saving the file again would lose
    // them even if no value changed.
    EXPECT_EQ(Read("Tools/Plain"), R"({"name": "Plain",   "children": []})");
    // A nested template that does not load is bad input too: nothing is written.
    const std::string lost = R"({"name": "Lost", "children": [{"template": "Tools/Gone"}]})";
    Write("Tools/Lost", lost);
    auto missing = Tool("ColliderSetter Tools/Lost");
    EXPECT_EQ(missing.status, 2) << missing.output;
    // The message has to name the nested template that failed, not just the one given on the
    // command line.
    EXPECT_NE(missing.output.find("Tools/Gone"), std::string::npos) << missing.output;
    EXPECT_EQ(Read("Tools/Lost"), lost);
    // The JSON breaks off after a key, so parsing fails before any tool can run.
    Write("Tools/Broken", "{\"name\": ");
    auto run = Tool("ColliderSetter Tools/Broken");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(Read("Tools/Broken"), "{\"name\": ");
}

} // namespace
