// The tree's layering, read from the #include lines of every source file: engine/ never
// includes the game, each engine module includes only the modules below it, and engine/math
// includes nothing of ours. A new dependency that breaks the order fails here with the file
// and the line, before it grows into a cycle.
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::SourceDir;

namespace {

/// The folders of ours an include line may name ("engine/render/Mesh.h" → engine/render).
std::string FolderOf(const std::string& include) {
    auto first = include.find('/');
    if (first == std::string::npos) return "";
    std::string top = include.substr(0, first);
    if (top != "engine") return top;
    auto second = include.find('/', first + 1);
    return second == std::string::npos ? "" : include.substr(0, second);
}

struct Include {
    std::string file;
    int line;
    std::string folder;
};

/// Calls fn(file, line number, header) for every #include line (quoted when quoted is true,
/// else angle-bracketed) of the C++ files under root/dir.
template <class F> void ForEachInclude(const fs::path& root, const std::string& dir, bool quoted, F&& fn) {
    static const std::regex quotedLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex systemLine(R"re(^\s*#\s*include\s*<([^>]+)>)re");
    if (!fs::exists(root / dir)) return;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".inl") continue;
        std::ifstream in(entry.path());
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (std::regex_search(text, m, quoted ? quotedLine : systemLine))
                fn(fs::relative(entry.path(), root).string(), lineNo, std::string(m[1]));
        }
    }
}

/// Every quoted include of our own folders in the source files under root/dir.
std::vector<Include> IncludesUnder(const fs::path& root, const std::string& dir) {
    static const std::set<std::string> ours = {"engine", "core",     "game", "vehicles", "world",
                                               "sdk",    "services", "app",  "tools",    "tests"};
    std::vector<Include> result;
    ForEachInclude(root, dir, true, [&](const std::string& file, int line, const std::string& header) {
        std::string folder = FolderOf(header);
        if (!folder.empty() && ours.count(folder.substr(0, folder.find('/'))))
            result.push_back({file, line, folder});
    });
    return result;
}

/// What each engine module may include besides itself. core, math and scene stand below the
/// back ends; ui sits on render and input; the motion toolkit and the console sit on ui.
const std::map<std::string, std::set<std::string>>& EngineLayers() {
    static const std::map<std::string, std::set<std::string>> layers = {
        {"math", {}},
        {"core", {"math"}},
        {"platform", {"core", "math"}},
        {"scene", {"core", "math"}},
        {"physics", {"core", "math", "scene"}},
        {"input", {"core", "math", "scene", "platform"}},
        {"audio", {"core", "math", "scene", "platform"}},
        {"render", {"core", "math", "scene", "physics", "input", "platform"}},
        {"ui", {"core", "math", "scene", "render", "input"}},
        {"spline", {"core", "math", "scene", "render"}},
        {"anim", {"core", "math", "scene", "render"}},
        {"vcam", {"core", "math", "scene", "render"}},
        {"tween", {"core", "math", "scene", "render", "ui"}},
        {"console", {"core", "math", "scene", "render", "input", "ui"}},
    };
    return layers;
}

} // namespace

TEST(LayeringTest, EngineModulesIncludeOnlyTheModulesBelowThem) {
    fs::path root = SourceDir();
    for (const auto& [module, below] : EngineLayers()) {
        for (const Include& inc : IncludesUnder(root, "engine/" + module)) {
            std::string top = inc.folder.substr(0, inc.folder.find('/'));
            EXPECT_EQ(top, "engine") << inc.file << ":" << inc.line << " includes the game folder "
                                     << inc.folder << "/ (the engine never includes game code)";
            if (top != "engine") continue;
            std::string other = inc.folder.substr(7);
            EXPECT_TRUE(other == module || below.count(other))
                << inc.file << ":" << inc.line << " includes engine/" << other << ", which engine/" << module
                << " may not include";
        }
    }
}

TEST(LayeringTest, EveryEngineModuleHasALayer) {
    fs::path root = SourceDir();
    for (const auto& entry : fs::directory_iterator(root / "engine")) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(EngineLayers().count(entry.path().filename().string()))
            << "engine/" << entry.path().filename().string() << " has no row in the layer table";
    }
}

TEST(LayeringTest, ServicesNeverIncludeTheGame) {
    fs::path root = SourceDir();
    static const std::set<std::string> game = {"core", "game", "vehicles", "world", "sdk", "app"};
    for (const Include& inc : IncludesUnder(root, "services"))
        EXPECT_FALSE(game.count(inc.folder))
            << inc.file << ":" << inc.line << " includes " << inc.folder << "/";
}

TEST(LayeringTest, NoSourceIncludesTestsOrTheApp) {
    fs::path root = SourceDir();
    for (const char* dir : {"engine", "core", "game", "vehicles", "world", "sdk", "services"})
        for (const Include& inc : IncludesUnder(root, dir))
            EXPECT_TRUE(inc.folder != "tests" && inc.folder != "app")
                << inc.file << ":" << inc.line << " includes " << inc.folder << "/";
}

namespace {

/// Every system include (<...>) of the source files under root/dir whose header starts with
/// one of the prefixes.
std::vector<Include> SystemIncludesUnder(const fs::path& root, const std::string& dir,
                                         const std::vector<std::string>& prefixes) {
    std::vector<Include> result;
    ForEachInclude(root, dir, false, [&](const std::string& file, int line, const std::string& header) {
        for (const std::string& p : prefixes)
            if (header.rfind(p, 0) == 0) result.push_back({file, line, header});
    });
    return result;
}

} // namespace

TEST(LayeringTest, GlCallsLiveOnlyInTheGlBackEndAndTheWindow) {
    fs::path root = SourceDir();
    static const std::set<std::string> allowed = {"engine/render/GLBackend.cpp", "engine/render/GLBackend.h",
                                                  "engine/render/GLShaders.h",   "engine/render/GLState.h",
                                                  "engine/render/Window.cpp",    "engine/render/Window.h"};
    for (const char* dir : {"engine", "core", "game", "vehicles", "world", "sdk", "services", "app"})
        for (const Include& inc :
             SystemIncludesUnder(root, dir, {"epoxy/", "GL/", "GLES", "SDL_opengl", "imgui_impl_opengl"}))
            EXPECT_TRUE(allowed.count(inc.file)) << inc.file << ":" << inc.line << " includes <" << inc.folder
                                                 << ">: GL belongs to the render back end";
}

TEST(LayeringTest, TheGameReachesSdlBulletAndOpenAlOnlyThroughTheEngine) {
    fs::path root = SourceDir();
    for (const char* dir : {"core", "game", "vehicles", "world", "sdk"})
        for (const Include& inc : SystemIncludesUnder(
                 root, dir,
                 {"SDL", "btBullet", "bullet/", "BulletCollision", "BulletDynamics", "LinearMath", "AL/"}))
            ADD_FAILURE() << inc.file << ":" << inc.line << " includes <" << inc.folder
                          << ">: the game reaches it through engine/";
}

TEST(LayeringTest, WindowAndSoundLibrariesAreReachedOnlyFromThePlatformModules) {
    // What includes SDL, OpenAL, libsndfile, libepoxy or ImGui's platform back ends must be
    // built into a platform module (engine/platform/CMakeLists.txt lists their sources), so
    // that a headless run never loads those libraries.
    fs::path root = SourceDir();
    std::ifstream in(root / "engine/platform/CMakeLists.txt");
    const std::string modules((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(modules.empty());
    for (const char* dir : {"engine", "core", "game", "vehicles", "world", "sdk", "services", "app"})
        for (const Include& inc :
             SystemIncludesUnder(root, dir, {"SDL", "AL/", "sndfile", "epoxy/", "backends/imgui_impl"})) {
            // engine/render/Window.cpp is listed as ../render/Window.cpp.
            std::string listed = "../" + inc.file.substr(inc.file.find('/') + 1);
            EXPECT_TRUE(inc.file.rfind("engine/", 0) == 0 && modules.find(listed) != std::string::npos)
                << inc.file << ":" << inc.line << " includes <" << inc.folder
                << "> but is not built into a platform module";
        }
}
