// The platform modules open on the first request for one of their entry points, once, and a
// missing entry point is an error that names the module and the symbol.
#include "engine/platform/PlatformModule.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;

TEST(PlatformModuleTest, OpensOnFirstUseAndNamesWhatIsMissing) {
    // This program uses no sound file before the test: the module is not mapped yet.
    EXPECT_FALSE(PlatformModuleLoaded(PlatformModule::SoundFile));
    std::string error;
    void* read = PlatformSymbol(PlatformModule::SoundFile, "cc_sound_file_read", &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_TRUE(PlatformModuleLoaded(PlatformModule::SoundFile));
    EXPECT_EQ(PlatformSymbol(PlatformModule::SoundFile, "cc_sound_file_read"), read);

    EXPECT_EQ(PlatformSymbol(PlatformModule::SoundFile, "cc_no_such_entry", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("libcc_soundfile.so"));
    EXPECT_THAT(error, HasSubstr("cc_no_such_entry"));
}
