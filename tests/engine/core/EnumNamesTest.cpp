// Enums declared from one list (engine/core/EnumNames.h): each form declares the enum as
// written and a table of every enumerator's name and value, in order, that the type
// registry stores them by.
#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace enumtest {

CC_ENUM(Plain, First, Second, Third);
CC_ENUM_TYPED(Small, std::uint8_t, Low, High);
CC_ENUM_VALUES(Flags, int, (None, 0), (Left, 2), (Right, 4), (Both, 6));
CC_ENUM(Commented,
        One, ///< a comment after an enumerator stays out of the names
        /// and a comment line between them too
        Two);

class Holder {
public:
    CC_NESTED_ENUM(Mode, Off, On);
    CC_NESTED_ENUM_VALUES(Code, short, (Ok, 200), (Missing, 404));
};

} // namespace enumtest

namespace {

using namespace enumtest;
using Values = std::vector<std::pair<std::string, int>>;

template <class E> Values TableOf() {
    Values out;
    for (const auto& e : EnumNames(E{}))
        out.emplace_back(std::string(e.name), static_cast<int>(e.value));
    return out;
}

// The tables are usable at compile time.
static_assert(engine::EnumCount<Plain>() == 3);
static_assert(EnumNames(Plain{})[2].name == "Third" && EnumNames(Plain{})[2].value == Plain::Third);
static_assert(engine::EnumCount<Holder::Code>() == 2);
static_assert(engine::NamedEnum<Holder::Mode>);
enum class NotListed { A };
static_assert(!engine::NamedEnum<NotListed>);

TEST(EnumNames, EachFormDeclaresTheEnumAndListsEveryEnumeratorInOrder) {
    EXPECT_EQ(TableOf<Plain>(), (Values{{"First", 0}, {"Second", 1}, {"Third", 2}}));
    EXPECT_EQ(TableOf<Small>(), (Values{{"Low", 0}, {"High", 1}}));
    EXPECT_TRUE((std::is_same_v<std::underlying_type_t<Small>, std::uint8_t>));
    EXPECT_EQ(TableOf<Flags>(), (Values{{"None", 0}, {"Left", 2}, {"Right", 4}, {"Both", 6}}));
    EXPECT_EQ(static_cast<int>(Flags::Both), 6);
    EXPECT_EQ(TableOf<Commented>(), (Values{{"One", 0}, {"Two", 1}}));
    EXPECT_EQ(TableOf<Holder::Mode>(), (Values{{"Off", 0}, {"On", 1}}));
    EXPECT_EQ(TableOf<Holder::Code>(), (Values{{"Ok", 200}, {"Missing", 404}}));
    EXPECT_TRUE((std::is_same_v<std::underlying_type_t<Holder::Code>, short>));
}

TEST(EnumNames, TheRegistryStoresAListedEnumByItsEnumeratorNames) {
    auto& r = engine::TypeRegistry::Instance();
    r.Enum<Flags>("EnumNamesTest.Flags");
    r.Enum<Holder::Mode>("EnumNamesTest.Holder.Mode");
    const engine::EnumInfo* flags = r.FindEnum(typeid(Flags));
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->name, "EnumNamesTest.Flags");
    EXPECT_EQ(flags->values, TableOf<Flags>());
    ASSERT_NE(flags->ValueOf("Right"), nullptr);
    EXPECT_EQ(*flags->ValueOf("Right"), 4);
    ASSERT_NE(flags->NameOf(6), nullptr);
    EXPECT_EQ(*flags->NameOf(6), "Both");
    EXPECT_EQ(flags->NameOf(3), nullptr);
    const engine::EnumInfo* mode = r.FindEnum("EnumNamesTest.Holder.Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->values, TableOf<Holder::Mode>());
}

} // namespace
