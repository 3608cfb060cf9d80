// The content reader's JSON parser, checked against nlohmann-json (the library the rest of
// the game reads JSON with): both accept and refuse the same texts, and read the same values
// with the same number types.
#include "engine/scene/JsonSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace scenetest {
namespace {

using engine::detail::Json;
using engine::detail::JsonDocument;
using engine::detail::ParseJsonText;
using Reference = nlohmann::ordered_json;

// Rebuilds a parsed value as an nlohmann one, recursing into arrays and objects, so that Typed can
// print both sides the same way. Each number is read through the 64-bit type of its own kind,
// because nlohmann takes its number kind from the C++ type it is given: int64_t gives an integer,
// uint64_t an unsigned, double a float. One shared type here would hide a wrong kind.
Reference ToReference(const Json& j) {
    switch (j.type()) {
    case Json::Type::Null:
        return nullptr;
    case Json::Type::Boolean:
        return j.get<bool>();
    case Json::Type::Integer:
        return j.get<int64_t>();
    case Json::Type::Unsigned:
        return j.get<uint64_t>();
    case Json::Type::Float:
        return j.get<double>();
    case Json::Type::String:
        return j.get<std::string>();
    case Json::Type::Array: {
        Reference out = Reference::array();
        for (const Json& item : j)
            out.push_back(ToReference(item));
        return out;
    }
    case Json::Type::Object: {
        Reference out = Reference::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            out[std::string(it.key())] = ToReference(it.value());
        return out;
    }
    }
    // All the cases above return, so this serves only a type value outside the enum's listed ones.
    return nullptr;
}

// The value's text with each number's kind spelled out, so that 1, 1u and 1.0 differ.
std::string Typed(const Reference& j) {
    // Containers are written by hand rather than with dump(), so that the kind marks reach nested
    // numbers. Each element is followed by a comma, the last one too: [1, -2] becomes "[1u,-2i,]".
    // The key is asked for only on objects, since nlohmann throws when key() is called on an
    // array's iterator.
    if (j.is_array() || j.is_object()) {
        std::string s = j.is_array() ? "[" : "{";
        for (auto it = j.begin(); it != j.end(); ++it)
            s += (j.is_object() ? Reference(it.key()).dump() + ":" : "") + Typed(*it) + ",";
        return s + (j.is_array() ? "]" : "}");
    }
    // Unsigned has to be tested first, because nlohmann's is_number_integer() is also true for
    // unsigned values. So "0" gives "0u" while "-0", read as a signed integer, gives "0i".
    const char* kind = j.is_number_unsigned()  ? "u"
                       : j.is_number_integer() ? "i"
                       : j.is_number_float()   ? "f"
                                               : "";
    return j.dump() + kind;
}

TEST(JsonDocumentTest, ReadsAndRefusesWhatNlohmannDoes) {
    std::vector<std::string> texts = {
        // Accepted.
        "{}", "[]", " \r\n\t[ ] ", "true", "false", "null", "0", "-0", "17", "-17",
        "[1.5, 1e3, 1E-2, -2.5e+2, 0.1, 123456789.125]",
        "[18446744073709551615, 18446744073709551616, 9223372036854775807, -9223372036854775808, "
        "-9223372036854775809]",
        "1e-400", R"("\u00e9\ud83d\ude00\n\t\"\\\/\b\f\r")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
        R"("\u0000 inside")", R"({"a": 1, "b": {"c": [null, {"d": "e"}]}, "a": 2})",
        "\xEF\xBB\xBF{\"bom\": 1}", "[[[[[[[[[[[]]]]]]]]]]]",
        // Refused.
        "", " ", "{", "[", "[1,]", "[1 2]", "{\"a\":1,}", "{\"a\" 1}", "{1: 2}", "{\"a\": }", "01", "1.",
        ".5", "-", "1e", "1e+", "+1", "tru", "nul", "NaN", "\"abc", "\"a\x01\"", "\"a\nb\"", R"("\x")",
        R"("\u12G4")", R"("\udc00")", R"("\ud800")", R"("\ud800\u0041")", "\"\xC0\x80\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"\xE2\x82\"", "1e400", "-1e400", "[1] x", "{} {}",
        "// note\n{}", "\xEF\xBB{}", "'single'"};
    // Objects past the size where repeated keys are looked for on closing: keys given two and
    // three times, early and late.
    std::string large = "{";
    // With 60 members over 23 names, k0 to k13 come three times (k5 at 5, 28 and 51) and k14 to
    // k22 twice. The text ends in a comma, so whatever is appended must start with another member.
    for (int i = 0; i < 60; ++i)
        large += "\"k" + std::to_string(i % 23) + "\": " + std::to_string(i) + ", ";
    // Gives k0 a fourth time with a string, so the value that wins also differs in type from the
    // earlier ones.
    texts.push_back(large + "\"k0\": \"last\"}");
    // Puts one large object inside another, so that the inner one closes while the outer is still
    // being read.
    texts.push_back(large + "\"x\": [" + large + "\"y\": 1}]}");
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        Reference expected;
        bool refAccepts = true;
        // The base exception is caught, not just parse_error, because nlohmann reports a number
        // too large for a double, such as 1e400, as out_of_range.
        try {
            expected = Reference::parse(text);
        } catch (const Reference::exception&) {
            refAccepts = false;
        }
        JsonDocument doc;
        std::string error;
        const bool accepts = ParseJsonText(text, doc, error);
        // Ends the test on a disagreement, since the value comparison below means something only
        // when both sides accepted the text.
        ASSERT_EQ(accepts, refAccepts) << error;
        if (accepts)
            EXPECT_EQ(Typed(ToReference(doc.root())), Typed(expected));
        else
            EXPECT_TRUE(error.starts_with("malformed JSON: ")) << error;
    }
}

TEST(JsonDocumentTest, ErrorsNameLineAndColumnOfTheFault) {
    // Lines and columns count from 1. In the first row the stray bracket follows two spaces, the
    // quoted b, a colon and a space, which makes column 8. The third row is 13 characters long and
    // breaks off, so the fault lies one past its end, at column 14.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", "line 3, column 8"},
        // Escaped newlines inside strings are not line breaks of the file.
        {"[\"a\\nb\\nc\",\n x]", "line 2, column 2"},
        {"{\"name\": \"A\",", "line 1, column 14"},
        {"[\"\xFF\"]", "line 1, column 3"},
    };
    for (auto& [text, place] : rows) {
        JsonDocument doc;
        std::string error;
        EXPECT_FALSE(ParseJsonText(text, doc, error)) << text;
        EXPECT_NE(error.find(place), std::string::npos) << text << "\n" << error;
    }
}

TEST(JsonDocumentTest, ValuesStayValidWhenTheDocumentMovesAndAFailedParseKeepsTheOldOne) {
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(ParseJsonText(R"({"k": "v\u00e9", "n": [1, 2]})", doc, error)) << error;
    // From here on only the new owner is read; strings, nested arrays and lookups must all work
    // through it.
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(moved.root()["k"].str(), "v\xC3\xA9");
    EXPECT_EQ(moved.root()["n"][1].get<int>(), 2);
    // Looking up a key the object lacks gives a null value, not an error.
    EXPECT_TRUE(moved.root()["missing"].is_null());

    // Parses into the document that already holds values, so a parser that cleared its target
    // first would fail the next check.
    EXPECT_FALSE(ParseJsonText(R"({"k": )", moved, error));
    EXPECT_EQ(moved.root()["k"].str(), "v\xC3\xA9");
}

} // namespace
} // namespace scenetest
