// Bad template files: each is refused at load with an error naming the file and the JSON
// location, and nothing is created.
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/Resources.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <sys/resource.h>

namespace scenetest {
namespace {

// One row of the table below. The expected strings are looked for one by one, so they may be found
// in different log entries, as when a nested template logs its own error and the file that uses it
// logs another.
struct BadCase {
    const char* what;
    std::map<std::string, std::string> files; ///< resource path → text; "Bad" is loaded
    std::vector<std::string> expected;        ///< each must appear in one logged error
};

// Hostile files made in the test's asset folder: deep or multiplying structures must end in
// an error naming the file, the place and the limit, without a crash and in bounded memory.
std::string Chain(int depth, const std::string& bottom = "{}") {
    // Built with loops, so the depth costs the test no stack. The result holds depth objects plus
    // the bottom one: Chain(2) is an L holding an L holding {}. Each L adds two JSON levels, its
    // object and its children array. Chain(300) therefore has 601 levels, passes the parser's
    // limit of 1000 and meets the limit of 256 objects, while Chain(50000) has 100,001 and is
    // stopped by the parser.
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "L", "children": [)";
    s += bottom;
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s;
}

// Fan/L0 is one object; Fan/Lk holds ten instances of Fan/L(k-1). "Bad" is Fan/L7: 10^7 objects.
std::map<std::string, std::string> FanOut(int width, int levels) {
    // Each file stays small because it only names the level below, yet what it stands for grows
    // tenfold a level when the width is 10. Counting each level's own object, the totals run 1,
    // 11, 111, 1,111, 11,111 and then 111,111 at L5, which is already past the limit of 100,000
    // that the expected error names.
    std::map<std::string, std::string> files{{"Fan/L0", R"({"name": "Leaf"})"}};
    for (int k = 1; k <= levels; ++k) {
        std::string s = R"({"name": "Level", "children": [)";
        for (int i = 0; i < width; ++i)
            s += (i ? ", " : "") + std::string(R"({"template": "Fan/L)") + std::to_string(k - 1) + "\"}";
        // The topmost level is stored as "Bad", the one name the test loads; the levels under it
        // keep their Fan/L names, which the template references rely on.
        files[k == levels ? "Bad" : "Fan/L" + std::to_string(k)] = s + "]}";
    }
    return files;
}

// Peak resident memory of this process so far, in MB.
long PeakMegabytes() {
    // Linux gives ru_maxrss in kilobytes, hence the division. The figure is a high-water mark that
    // does not drop when memory is freed, so the difference of two calls shows how far the peak
    // rose between them.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each row needs a file called "Bad", since that is what the test loads; other entries are
// templates it refers to. Places in the messages are slash-separated paths from the top of the
// named file, with array positions counted from 0, so /children/1/id is the id of the second
// child. In the row with Deep/A and Deep/B neither file is too deep alone, at 201 and 101 objects,
// but together they pass 256, which shows that depth is counted across template borders.
const std::vector<BadCase> kCases = {
    {"malformed JSON", {{"Bad", R"({"name": "A",)"}}, {"Bad.json: malformed JSON", "line 1"}},
    {"top level is not an object", {{"Bad", R"([1, 2])"}}, {"Bad.json: a template file holds one object"}},
    {"unknown component type",
     {{"Bad", R"({"components": [{"type": "Probe"}, {"type": "Rocket"}]})"}},
     {"Bad.json: /components/1/type: unknown component type \"Rocket\""}},
    {"unknown field",
     {{"Bad", R"({"children": [{}, {"components": [{"type": "Probe", "fields": {"mas": 1}}]}]})"}},
     {"/children/1/components/0/fields/mas: Probe has no field \"mas\""}},
    {"wrong type for a float",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"speed": "fast"}}]})"}},
     {"/components/0/fields/speed: expected a number, got string \"fast\""}},
    {"fraction for an int",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"count": 1.5}}]})"}},
     {"/components/0/fields/count: expected an integer"}},
    {"int out of range",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"count": 3000000000}}]})"}},
     {"/components/0/fields/count: integer 3000000000 is out of range"}},
    {"unknown enum name",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"mode": "Wheel"}}]})"}},
     {"/components/0/fields/mode: Mode has no value \"Wheel\" (values: Steering, Joystick)"}},
    {"wrong element in a list",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"weights": [1, true]}}]})"}},
     {"/components/0/fields/weights/1: expected a number"}},
    {"unknown field of a nested record",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"wheels": [{"nam": "x"}]}}]})"}},
     {"/components/0/fields/wheels/0/nam: Wheel has no field \"nam\""}},
    {"dangling reference",
     {{"Bad", R"({"id": 1, "components": [{"type": "Probe", "fields": {"target": {"ref": 99}}}]})"}},
     {"/components/0/fields/target/ref: dangling reference: no object in this file has id 99"}},
    {"reference to a missing component",
     {{"Bad",
       R"({"id": 1, "components": [{"type": "Probe", "fields": {"peer": {"ref": 2}}}], "children": [{"id": 2}]})"}},
     {"/components/0/fields/peer: dangling reference: object \"GameObject/GameObject\" has no Probe "
      "component"}},
    {"reference along a missing path",
     {{"Bad",
       R"({"id": 1, "name": "R", "components": [{"type": "Probe", "fields": {"target": {"ref": 1, "path": "Arm"}}}]})"}},
     {"/components/0/fields/target/path: object \"R\" has no child \"Arm\""}},
    {"duplicate id",
     {{"Bad", R"({"id": 1, "children": [{"id": 2}, {"id": 1}]})"}},
     {"/children/1/id: id 1 is used twice in this file (first at the top)"}},
    {"duplicate id below the top",
     {{"Bad", R"({"children": [{"name": "A", "children": [{"id": 7}]}, {"id": 7}]})"}},
     {"/children/1/id: id 7 is used twice in this file (first at /children/0/children/0)"}},
    {"long text cut inside a character in the message",
     {{"Bad", R"({"name": ["ééééééééééééééééééééééééééééééééééééééééééé"]})"}},
     {"/name: expected a name string, got array [\"ééééééééééééééééé..."}},
    {"misspelt key", {{"Bad", R"({"name": "A", "chidren": []})"}}, {"/chidren: unknown key in an object"}},
    {"Transform listed as a component",
     {{"Bad", R"({"components": [{"type": "Transform"}]})"}},
     {"/components/0/type: the Transform is given by \"transform\""}},
    {"bad layer", {{"Bad", R"({"layer": 40})"}}, {"/layer: expected a layer 0..31 or a layer name"}},
    {"asset that does not load",
     {{"Bad", R"({"components": [{"type": "Probe", "fields": {"icon": "Sprites/Star"}}]})"}},
     {"/components/0/fields/icon: cannot load", "no such icon"}},
    {"event method that does not exist",
     {{"Bad", R"({"id": 1, "components": [{"type": "Probe", "fields": {"onFire": [
        {"target": {"ref": 1}, "component": "Probe", "method": "Explode"}]}}]})"}},
     {"/components/0/fields/onFire/0/method: Probe has no method \"Explode\""}},
    {"event argument of the wrong kind",
     {{"Bad", R"({"id": 1, "components": [{"type": "Probe", "fields": {"onFire": [
        {"target": {"ref": 1}, "component": "Probe", "method": "SetCount", "arg": "seven"}]}}]})"}},
     {"/components/0/fields/onFire/0/arg: SetCount takes an integer as \"arg\", got string \"seven\""}},
    {"event target missing",
     {{"Bad", R"({"id": 1, "components": [{"type": "Probe", "fields": {"onFire": [
        {"target": {"ref": 5}, "method": "SetActive", "arg": true}]}}]})"}},
     {"/components/0/fields/onFire/0/target/ref: dangling reference"}},
    {"missing nested template",
     {{"Bad", R"({"children": [{"name": "x"}, {"template": "Props/Nothing"}]})"}},
     {"/children/1/template: cannot use the template: no template \"Props/Nothing\""}},
    {"error inside a nested template",
     {{"Bad", R"({"children": [{"template": "Props/Broken"}]})"},
      {"Props/Broken", R"({"components": [{"type": "Probe", "fields": {"flag": 1}}]})"}},
     {"Props/Broken.json: /components/0/fields/flag: expected a boolean",
      "Bad.json: /children/0/template: template \"Props/Broken\" has errors"}},
    {"template that contains itself",
     {{"Bad", R"({"children": [{"template": "Bad"}]})"}},
     {"/children/0/template: template \"Bad\" contains itself (Bad -> Bad)"}},
    {"template that contains itself through another",
     {{"Bad", R"({"children": [{"template": "Loop/B"}]})"},
      {"Loop/B", R"({"children": [{"template": "Bad"}]})"}},
     {"template \"Bad\" contains itself (Bad -> Loop/B -> Bad)"}},
    {"override of a missing child",
     {{"Bad",
       R"({"children": [{"template": "Props/Cone", "overrides": [{"path": "Tip", "active": false}]}]})"},
      {"Props/Cone", R"({"name": "Cone"})"}},
     {"/children/0/overrides/0/path: object \"GameObject/Cone\" has no child \"Tip\""}},
    {"override of a missing component",
     {{"Bad",
       R"({"children": [{"template": "Props/Cone", "overrides": [{"component": "Marker", "fields": {"value": 1}}]}]})"},
      {"Props/Cone", R"({"name": "Cone"})"}},
     {"/children/0/overrides/0/component: object \"GameObject/Cone\" has no Marker component to override"}},
    {"reference to a component of another type",
     {{"Bad",
       R"({"id": 1, "components": [{"type": "Probe", "fields": {"peer": {"ref": 2, "component": "Marker"}}}],
        "children": [{"id": 2, "components": [{"type": "Marker"}]}]})"}},
     {"Bad.json: /components/0/fields/peer/component: this field takes a Probe, not a Marker"}},
    {"override index beyond 32 bits",
     {{"Bad",
       R"({"children": [{"template": "Props/Cone", "overrides": [{"component": "Marker", "index": 4294967296, "fields": {"value": 1}}]}]})"},
      {"Props/Cone", R"({"name": "Cone", "components": [{"type": "Marker"}]})"}},
     {"/children/0/overrides/0/index: index out of range: 4294967296"}},
    {"reference index beyond 32 bits",
     {{"Bad",
       R"({"id": 1, "components": [{"type": "Probe", "fields": {"peer": {"ref": 1, "index": 4294967296}}}]})"}},
     {"/components/0/fields/peer/index: index out of range: 4294967296"}},
    {"mass NaN",
     {{"Bad", R"({"components": [{"type": "Rigidbody", "fields": {"mass": "NaN"}}]})"}},
     {"/components/0/fields/mass: Rigidbody.mass must be a finite number above 0, got NaN"}},
    {"mass Infinity",
     {{"Bad", R"({"components": [{"type": "Rigidbody", "fields": {"mass": "Infinity"}}]})"}},
     {"/components/0/fields/mass: Rigidbody.mass must be a finite number above 0, got Infinity"}},
    {"negative mass",
     {{"Bad", R"({"components": [{"type": "Rigidbody", "fields": {"mass": -2}}]})"}},
     {"/components/0/fields/mass: Rigidbody.mass must be a finite number above 0, got -2"}},
    {"negative box size",
     {{"Bad", R"({"components": [{"type": "BoxCollider", "fields": {"size": [1, -1, 1]}}]})"}},
     {"/components/0/fields/size: BoxCollider.size must be a finite number of 0 or more, got -1"}},
    {"position beyond the float range",
     {{"Bad", R"({"transform": {"position": [0, 1e300, 0]}})"}},
     {"/transform/position/1: number 1e+300 is out of range for a 32-bit float"}},
    {"a chain 50,000 objects deep",
     {{"Bad", Chain(50000)}},
     {"Bad.json: malformed JSON: nested deeper than 1000 levels"}},
    {"a chain 300 objects deep",
     {{"Bad", Chain(300)}},
     {"Bad.json: /children/0/children/0/", "objects nest deeper than 256 levels"}},
    {"a chain of nested templates deeper than the limit",
     {{"Bad", R"({"children": [{"template": "Deep/A"}]})"},
      {"Deep/A", Chain(200, R"({"template": "Deep/B"})")},
      {"Deep/B", Chain(100)}},
     {"Deep/A.json: ", "objects nest deeper than 256 levels",
      "Bad.json: /children/0/template: template \"Deep/A\" has errors"}},
    {"ten instances a level, seven levels", FanOut(10, 7), {"objects, more than the limit of 100000"}},
    {"reference to a GameObject given a component",
     {{"Bad",
       R"({"id": 1, "components": [{"type": "Probe", "fields": {"target": {"ref": 1, "component": "Probe"}}}]})"}},
     {"/components/0/fields/target/component: this field takes a GameObject"}},
};

// Adds nothing to SceneTest but a suite name of its own.
class MalformedTest : public SceneTest {};

// Runs each row through the same steps: empty the cache, write the files, load "Bad", compare the
// log and the object count, delete the files. The rows share one engine, so each has to leave
// nothing behind for the next.
TEST_F(MalformedTest, BadFilesAreRefusedWithTheFileAndPlace) {
    // Taken before the first row, so that the check at the end covers the growth over the whole
    // table.
    long peakBefore = PeakMegabytes();
    for (const BadCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The rows reuse the same paths with different text: "Bad" in each of them, and Props/Cone
        // with a Marker in one row and without in others. A template kept from an earlier row
        // would be judged in place of the new file.
        Resources::ClearCache();
        for (auto& [path, text] : c.files)
            WriteResource(path, text);
        // Compared with later instead of zero, so the check does not depend on what the engine
        // holds before the load.
        size_t objectsBefore = engine->objectCount();
        // A new capture for each row keeps an error logged by one row from satisfying the
        // expectations of another.
        LogCapture log;
        EXPECT_EQ(Resources::Load("Bad"), nullptr);
        // Gathered only for the failure text; the search below goes through the log itself.
        // Messages are cut because a place deep in a chain is long: "/children/0" is 11
        // characters, so 256 levels of it take about 2,800.
        std::string all;
        for (auto& e : log.Entries())
            all += e.message.substr(0, 300) + "\n";
        for (const std::string& expected : c.expected)
            EXPECT_TRUE(log.Contains(expected, LogType::Error)) << "want: " << expected << "\nlogged:\n"
                                                                << all;
        // Catches a load that fails but leaves behind objects it had begun to build.
        EXPECT_EQ(engine->objectCount(), objectsBefore);
        // Deletes what this row wrote, so that a later row finds only its own files and a template
        // it expects to be absent really is.
        for (auto& [path, text] : c.files)
            std::filesystem::remove(assets->path() + "/resources/" + path + ".json");
    }
    // The last row's files are gone by now, so nothing read from them should stay cached for the
    // tests that follow.
    Resources::ClearCache();
    // Without the limits the fan-out alone takes gigabytes.
    EXPECT_LT(PeakMegabytes() - peakBefore, 400);
}

// One capture collects the errors of all four loads, and each message is then matched to its
// cause: a '..' step, a leading slash, a .json ending, and a well-formed path with no file behind
// it.
TEST_F(MalformedTest, BadResourcePathsAreRefused) {
    LogCapture log;
    EXPECT_EQ(Resources::Load("../secrets"), nullptr);
    EXPECT_EQ(Resources::Load("/etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load("Levels/Level_1.json"), nullptr);
    // The path itself is fine here, so the error has to speak of the absent template and not of
    // the path's form.
    EXPECT_EQ(Resources::Load("Levels/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("may not contain empty, '.' or '..' steps", LogType::Error));
    EXPECT_TRUE(log.Contains("a resource path is relative", LogType::Error));
    EXPECT_TRUE(log.Contains("without the .json extension", LogType::Error));
    EXPECT_TRUE(log.Contains("no template \"Levels/Missing\"", LogType::Error));
    // A real file is written so that the two lookups after it differ only in the spelling of the
    // path. Without it, the empty answer for the '..' form could just mean that nothing was there.
    WriteResource("Inside", "{}");
    // FindFile takes the folder and the extension as part of the path, while Load refuses the
    // extension. An empty string is its answer for no file.
    EXPECT_NE(Resources::FindFile("resources/Inside.json"), "");
    EXPECT_EQ(Resources::FindFile("resources/../resources/Inside.json"), "")
        << "loaders cannot leave the asset roots";
    // This file exists on a Linux system, so the empty answer shows that absolute paths are turned
    // down even when they would lead somewhere.
    EXPECT_EQ(Resources::FindFile("/etc/passwd"), "");
}

} // namespace
} // namespace scenetest
