// The record serializer: exact text (the save file's hash depends on it), float forms that
// read back exactly, and the overlay rules.
#include "engine/scene/RecordJson.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonSupport.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>

#include <cstring>
#include <random>

namespace scenetest {
namespace {

// The nested record of Small. Its defaults appear in the exact text below, so a change here has to
// be made there too.
struct Inner {
    int steps = 3;
    Vector3 offset{1, 2, 3};
};

// The defaults are the test data: WritesTheExactText serializes an untouched Small, so each value
// stands for one form the writer must get right. Changing a default, a name or the order means
// changing the expected text as well.
struct Small {
    bool Music = true;
    int Level = 0;
    float Zero = 0.0f;
    float One = 1.0f;
    // As a double, the nearest float to 0.1 is about 0.100000001490116. The writer must give the
    // short text 0.1, which still reads back to the same float.
    float Tenth = 0.1f;
    float Twelve = 12.5f;
    // Small and large magnitudes switch to exponent form, with a sign and at least two exponent
    // digits: 1e-07 here and 3.4e+38 for the next field.
    float Tiny = 1e-7f;
    float Huge = 3.4e38f;
    float Negative = -2.0f;
    double Precise = 0.1;
    // Holds a quote, a line break, a tab and a backslash, the characters that need a short escape
    // in the text.
    std::string Name = "say \"hi\"\n\tto\\all";
    std::string HashOfSaveData;
    Mode mode = Mode::Joystick;
    std::vector<int> list{1, 2};
    std::vector<float> none;
    Inner inner;
};

struct Floats {
    float value = 0.0f;
};

// SetUp calls this before each test of the fixture, so the registry has to accept the same types
// again in one process. The enum entry supplies the names that stand in the text, as "Joystick"
// for the default mode.
void RegisterRecords() {
    auto& r = TypeRegistry::Instance();
    r.Enum<Mode>("Mode", {{"Steering", Mode::Steering}, {"Joystick", Mode::Joystick}});
    r.Record<Inner>("Inner").Field("steps", &Inner::steps).Field("offset", &Inner::offset);
    r.Record<Small>("Small")
        .Field("Music", &Small::Music)
        .Field("Level", &Small::Level)
        .Field("Zero", &Small::Zero)
        .Field("One", &Small::One)
        .Field("Tenth", &Small::Tenth)
        .Field("Twelve", &Small::Twelve)
        .Field("Tiny", &Small::Tiny)
        .Field("Huge", &Small::Huge)
        .Field("Negative", &Small::Negative)
        .Field("Precise", &Small::Precise)
        .Field("Name", &Small::Name)
        .Field("HashOfSaveData", &Small::HashOfSaveData)
        .Field("mode", &Small::mode)
        .Field("list", &Small::list)
        .Field("none", &Small::none)
        .Field("inner", &Small::inner);
    r.Record<Floats>("Floats").Field("value", &Floats::value);
}

class RecordJsonTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRecords(); }
};

TEST_F(RecordJsonTest, WritesTheExactText) {
    // The layout counts as much as the values: four spaces a level, list elements on lines of
    // their own, an empty list as [], a Vector3 on a single line, and no line break at the end.
    // Whole floats keep ".0", which tells Zero from the integer Level.
    const char* expected = R"({
    "Music": true,
    "Level": 0,
    "Zero": 0.0,
    "One": 1.0,
    "Tenth": 0.1,
    "Twelve": 12.5,
    "Tiny": 1e-07,
    "Huge": 3.4e+38,
    "Negative": -2.0,
    "Precise": 0.1,
    "Name": "say \"hi\"\n\tto\\all",
    "HashOfSaveData": "",
    "mode": "Joystick",
    "list": [
        1,
        2
    ],
    "none": [],
    "inner": {
        "steps": 3,
        "offset": [1.0, 2.0, 3.0]
    }
})";
    EXPECT_EQ(ToJson(Small{}), expected);
}

TEST_F(RecordJsonTest, TextReadsBackToTheSameValues) {
    // The changed fields differ from the defaults that b starts with, so a field that was not read
    // back shows up in the comparison.
    Small a;
    a.Music = false;
    a.Level = -42;
    // A raw control character is not allowed inside a JSON string, so the writer has to escape the
    // first byte, while the two-byte é must come back unchanged.
    a.Name = "\x01 control and caf\xC3\xA9";
    a.list = {7};
    a.inner.offset = {0.3f, -1e-30f, 7e20f};
    Small b;
    b.Name.clear();
    std::string error;
    ASSERT_TRUE(OverlayJson(ToJson(a), b, error)) << error;
    EXPECT_EQ(ToJson(b), ToJson(a));
    EXPECT_EQ(b.Name, a.Name);

    // Random floats of every magnitude come back bit for bit.
    std::mt19937 rng(7);
    // Draws whole bit patterns rather than values. That makes every exponent equally likely and
    // brings in subnormals and negative zero, where a uniform range of values would give almost
    // only large numbers.
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        uint32_t u = bits(rng);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // Patterns with all exponent bits set are NaN or infinity, about 1 in 256, and JSON has no
        // number for them.
        if (!std::isfinite(f)) continue;
        Floats in{f}, out;
        ASSERT_TRUE(OverlayJson(ToJson(in), out, error)) << ToJson(in) << error;
        // Compares bytes because == would call -0.0 and 0.0 equal and miss a lost sign.
        ASSERT_EQ(std::memcmp(&in.value, &out.value, sizeof f), 0) << ToJson(in);
    }
}

TEST_F(RecordJsonTest, InvalidUtf8IsReplacedSoTheTextStaysReadable) {
    Small a;
    // 0xFF cannot occur in UTF-8. It is written as U+FFFD, the bytes EF BF BD, so the original
    // byte is lost, but the rest of the record can still be read.
    a.Name = "bad \xFF byte";
    std::string text = ToJson(a);
    EXPECT_THAT(text, ::testing::HasSubstr("\"Name\": \"bad \xEF\xBF\xBD byte\""));
    Small b;
    std::string error;
    EXPECT_TRUE(OverlayJson(text, b, error)) << error;
}

TEST_F(RecordJsonTest, OverlayRules) {
    Small r;
    r.Level = 5;
    std::string error;
    // Present keys overwrite, missing keys keep, unknown keys are ignored, integers fill floats,
    // a nested record is overlaid field by field.
    ASSERT_TRUE(OverlayJson(R"({"Level": 9, "Twelve": 3, "Unknown": {"x": 1}, "HashOfSaveData": null,
                                "inner": {"steps": 8}, "list": []})",
                            r, error))
        << error;
    EXPECT_EQ(r.Level, 9);
    EXPECT_EQ(r.Twelve, 3.0f);
    EXPECT_TRUE(r.Music);
    // A null is accepted for a string field and leaves it empty.
    EXPECT_EQ(r.HashOfSaveData, "");
    EXPECT_EQ(r.inner.steps, 8);
    EXPECT_EQ(r.inner.offset, Vector3(1, 2, 3));
    // A list that is present replaces the old one, here [1, 2], instead of adding to it.
    EXPECT_TRUE(r.list.empty());

    // A bad value anywhere leaves the whole record as it was.
    struct Row {
        const char* json;
        const char* error;
    };
    // The first row has a good Level before the bad Music. If fields were written to the record as
    // they were read, Level would end at 1 rather than 9. The row cut off after Level checks the
    // same for text that does not parse.
    const Row rows[] = {
        {R"({"Level": 1, "Music": "yes"})", "/Music: expected a boolean, got string \"yes\""},
        {R"({"Level": 2.5})", "/Level: expected an integer"},
        {R"({"One": 1e39})", "/One: number 1e+39 is out of range for a 32-bit float"},
        {R"({"list": [1, "2"]})", "/list/1: expected an integer"},
        {R"({"inner": {"steps": true}})", "/inner/steps: expected an integer"},
        {R"({"mode": "Sideways"})", "/mode: Mode has no value \"Sideways\""},
        {R"({"Level": 3,)", "malformed JSON"},
        {R"([1])", "expected a JSON object of Small fields"},
    };
    // The text covers all registered fields, so comparing it after each row shows a change in any
    // of them.
    std::string before = ToJson(r);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_FALSE(OverlayJson(row.json, r, error));
        EXPECT_THAT(error, ::testing::HasSubstr(row.error));
        EXPECT_EQ(ToJson(r), before);
    }
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

TEST(JsonTextTest, RepeatedKeysKeepTheirFirstPlaceAndTheLastValue) {
    // Small objects and large ones (read with a key index) behave alike, as before.
    for (int keys : {3, 100}) {
        SCOPED_TRACE(keys);
        // For 3 keys the text is a, k0, k1, k2, then a and k1 again, the latter now a string.
        std::string text = R"({"a": 1)";
        for (int i = 0; i < keys; ++i)
            text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
        text += R"(, "a": 2, "k1": "again"})";
        engine::detail::JsonDocument parsed;
        std::string error;
        ASSERT_TRUE(engine::detail::ParseJsonText(text, parsed, error)) << error;
        const engine::detail::Json& doc = parsed.root();
        // The distinct names are "a" and the k names, so the repeats add nothing to the size.
        EXPECT_EQ(doc.size(), size_t(keys) + 1);
        EXPECT_EQ(doc.begin().key(), "a");
        EXPECT_EQ(doc["a"].get<int>(), 2);
        EXPECT_EQ(doc["k1"].str(), "again");
        // The order is a, k0, k1, so k1 keeps position 2 although its value came last. The next
        // check confirms that no repeated key was moved to the end.
        EXPECT_EQ(std::next(doc.begin(), 2).key(), "k1");
        EXPECT_EQ(std::prev(doc.end()).key(), "k" + std::to_string(keys - 1));
    }
}

} // namespace
} // namespace scenetest
