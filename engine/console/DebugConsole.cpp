/*
 * Runs the console from the engine's frame loop: InstallConsole registers an SDL listener and
 * three hooks, after which a key press toggles a flag, and the Render hook counts frames and,
 * while the console is open, goes through EnsureImGui to DrawConsole. The state sits in one
 * ConsoleState that S() fetches from the engine. Dear ImGui starts at the first draw, not at
 * install, and ShutdownImGui ends it when the window or back end changes or the engine shuts down.
 * DrawConsole needs a true result from EnsureImGui in the same frame.
 */
#include "engine/console/DebugConsole.h"

#include "engine/console/ConsoleLog.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct Page {
    int id;
    std::string title;
    std::function<void()> draw;
};

struct ConsoleState {
    bool installed = false;
    bool open = false;
    bool imguiReady = false;
    /// The back end and window Dear ImGui was started on (a new window starts it afresh).
    RenderBackend* imguiBackend = nullptr;
    Window* imguiWindow = nullptr;
    int sdlListener = 0;
    std::vector<int> hooks;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ConsoleFilter filter;
    bool autoScroll = true;
    std::vector<Page> pages;
    int nextPage = 1;
    /// ShowPage's page: put in front at the next draw.
    int selectPage = 0, requestedPage = 0;
    // Frame rate over half-second windows of real time.
    float fpsElapsed = 0.0f, fps = 0.0f;
    int fpsFrames = 0;
    ConsoleLog log;
};

ConsoleState& S() {
    return Engine::Get().Module<ConsoleState>();
}

ConsoleLog& TheLog() {
    return S().log;
}

ImVec4 ToIm(Color c) {
    return {c.r, c.g, c.b, c.a};
}

Color LevelColour(LogType t) {
    switch (t) {
    case LogType::Error:
        return {1.0f, 0.42f, 0.42f, 1.0f};
    case LogType::Warning:
        return {1.0f, 0.85f, 0.35f, 1.0f};
    default:
        return {0.86f, 0.88f, 0.9f, 1.0f};
    }
}

// The back end and platform parts stop before the context is destroyed, since they work on it. It
// returns at once when nothing was started, so EnsureImGui and the Shutdown hook can both call it.
void ShutdownImGui() {
    ConsoleState& s = S();
    if (!s.imguiReady) return;
    // Only the back end it started on holds its drawing objects; one replaced since has
    // freed them already.
    if (RenderBackend* b = CurrentRenderBackend(); b && b == s.imguiBackend) b->StopImGui();
    StopImGuiPlatform();
    ImGui::DestroyContext();
    s.imguiReady = false;
    s.imguiBackend = nullptr;
    s.imguiWindow = nullptr;
    s.regular = s.bold = nullptr;
}

// Returns true only with a context that belongs to the current window and back end, creating one
// when there is none. Without a window, a back end or pixels to draw to, it returns false and
// leaves the open flag alone, so a later frame tries again.
bool EnsureImGui() {
    ConsoleState& s = S();
    Window* w = RenderWindow();
    RenderBackend* backend = CurrentRenderBackend();
    if (!w || !backend || !backend->hasPixels()) return false;
    if (s.imguiReady && (s.imguiBackend != backend || s.imguiWindow != w)) ShutdownImGui(); // a new window
    if (s.imguiReady) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4.0f;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.88f;
    // Scales from 16 px at a window height of 960: a height of 1200 gives 20, while 540 would give
    // 9 and is raised to 13.
    float size = std::clamp(float(w->height()) / 960.0f * 16.0f, 13.0f, 28.0f);
    std::error_code ec;
    if (std::filesystem::exists(Font::DefaultPath(FontStyle::Normal), ec))
        s.regular = io.Fonts->AddFontFromFileTTF(Font::DefaultPath(FontStyle::Normal), size);
    if (std::filesystem::exists(Font::DefaultPath(FontStyle::Bold), ec))
        s.bold = io.Fonts->AddFontFromFileTTF(Font::DefaultPath(FontStyle::Bold), size);
    if (!s.regular) s.regular = io.Fonts->AddFontDefault();
    if (!StartImGuiPlatform(*w) || !backend->StartImGui()) {
        Debug::LogError("Debug console: Dear ImGui could not start on this window; the console stays closed");
        ImGui::DestroyContext();
        // The Render hook tests this flag first, so clearing it stops the start and its error
        // message from repeating every frame.
        s.open = false;
        return false;
    }
    s.imguiReady = true;
    s.imguiBackend = backend;
    s.imguiWindow = w;
    return true;
}

void DrawLogLine(const ConsoleEntry& e) {
    ConsoleState& s = S();
    Color base = LevelColour(e.type);
    bool first = true;
    for (const RichSpan& span : e.spans) {
        if (!first) ImGui::SameLine(0.0f, 0.0f);
        first = false;
        Color c = span.hasColor ? span.color : base;
        bool pushed = false;
        if (span.bold) {
            if (s.bold) {
                ImGui::PushFont(s.bold);
                pushed = true;
            } else {
                // No bold face: bold runs show brighter.
                c = Color::Lerp(c, Color::white(), 0.35f);
            }
        }
        ImGui::PushStyleColor(ImGuiCol_Text, ToIm(c));
        ImGui::TextUnformatted(span.text.data(), span.text.data() + span.text.size());
        ImGui::PopStyleColor();
        if (pushed) ImGui::PopFont();
    }
    // first is still true when the entry has no spans; the empty text keeps a row for it.
    if (first) ImGui::TextUnformatted("");
}

void DrawLogPage() {
    ConsoleState& s = S();
    ConsoleLog& log = TheLog();
    if (ImGui::Button("Clear")) log.Clear();
    ImGui::SameLine();
    char label[64];
    std::snprintf(label, sizeof label, "Info (%zu)", log.Count(LogType::Info));
    ImGui::Checkbox(label, &s.filter.info);
    ImGui::SameLine();
    std::snprintf(label, sizeof label, "Warnings (%zu)", log.Count(LogType::Warning));
    ImGui::Checkbox(label, &s.filter.warning);
    ImGui::SameLine();
    std::snprintf(label, sizeof label, "Errors (%zu)", log.Count(LogType::Error));
    ImGui::Checkbox(label, &s.filter.error);
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##search", "Search", &s.filter.search);
    ImGui::Separator();
    ImGui::BeginChild("log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    log.ForEachVisible(s.filter, DrawLogLine);
    // Follow new lines while scrolled to the bottom.
    if (s.autoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

// The last frames' present intervals and work times as two small graphs, with the newest
// figures and draw counts written over them. A stutter shows as a spike in the first.
void DrawFrameGraph() {
    const std::vector<FrameSample> frames = FrameStats::Recent();
    if (frames.empty()) return;
    std::vector<float> interval, work;
    interval.reserve(frames.size());
    work.reserve(frames.size());
    float top = 1000.0f / 30.0f; // the scale holds 30 fps frames, or the longest shown
    for (const FrameSample& f : frames) {
        interval.push_back(f.intervalMs < 0.0 ? 0.0f : float(f.intervalMs));
        work.push_back(float(f.workMs));
        top = std::max({top, interval.back(), work.back()});
    }
    const FrameSample& last = frames.back();
    // Sized from the space left: this Dear ImGui takes no negative widths for plots.
    const ImVec2 size(ImGui::GetContentRegionAvail().x, std::max(24.0f, ImGui::GetTextLineHeight() * 2.0f));
    char overlay[128];
    std::snprintf(overlay, sizeof overlay, "interval %.1f ms", std::max(0.0, last.intervalMs));
    ImGui::PlotLines("##frame-interval", interval.data(), int(interval.size()), 0, overlay, 0.0f, top, size);
    std::snprintf(overlay, sizeof overlay, "work %.1f ms   %d draws   %d triangles", last.workMs, last.draws,
                  last.triangles);
    ImGui::PlotLines("##frame-work", work.data(), int(work.size()), 0, overlay, 0.0f, top, size);
}

// Both pointers are used unchecked, so call it only right after EnsureImGui returned true. The
// back end and platform begin their frame before ImGui::NewFrame, which reads what they set, and
// ImGui::Render must come before the draw data is taken.
void DrawConsole() {
    ConsoleState& s = S();
    Window* w = RenderWindow();
    RenderBackend* backend = CurrentRenderBackend();
    backend->NewImGuiFrame();
    NewImGuiPlatformFrame();
    ImGui::NewFrame();
    if (s.regular) ImGui::PushFont(s.regular);
    float width = float(w->width()), height = float(w->height());
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(width, height * 0.45f), ImGuiCond_Appearing);
    char title[64];
    // Until the first half second has passed, the estimate so far.
    float fps = s.fps > 0.0f ? s.fps : (s.fpsElapsed > 0.0f ? float(s.fpsFrames) / s.fpsElapsed : 0.0f);
    // Dear ImGui takes the window's id from ### onwards, so the changing rate in the title does
    // not make it a new window.
    std::snprintf(title, sizeof title, "Console  -  %.0f FPS###console", double(fps));
    bool open = true;
    if (ImGui::Begin(title, &open, ImGuiWindowFlags_NoCollapse)) {
        DrawFrameGraph();
        if (s.pages.empty()) {
            DrawLogPage();
        } else if (ImGui::BeginTabBar("pages")) {
            if (ImGui::BeginTabItem("Log")) {
                DrawLogPage();
                ImGui::EndTabItem();
            }
            auto pages = s.pages; // a page may add or remove pages
            for (const Page& p : pages) {
                // The page id after ### keeps tabs with equal titles apart.
                std::string tab = p.title + "###page" + std::to_string(p.id);
                ImGuiTabItemFlags flags = p.id == s.selectPage ? ImGuiTabItemFlags_SetSelected : 0;
                if (ImGui::BeginTabItem(tab.c_str(), nullptr, flags)) {
                    Engine::SafeCall("console page", p.draw);
                    ImGui::EndTabItem();
                }
            }
            ImGui::EndTabBar();
            // The tab is forced for one draw, after which the user can switch freely. While no tab
            // bar is drawn, the request stays pending.
            s.selectPage = 0;
        }
    }
    ImGui::End();
    if (s.regular) ImGui::PopFont();
    // Only a click on the close box is copied back; assigning open as it stands would reopen a
    // console that a page closed while drawing.
    if (!open) s.open = false;
    ImGui::Render();
    backend->DrawImGui(ImGui::GetDrawData());
}

} // namespace

bool DebugConsole::isInstalled() {
    return S().installed;
}
bool DebugConsole::isOpen() {
    return S().installed && S().open;
}
void DebugConsole::Open() {
    if (S().installed) S().open = true;
}
void DebugConsole::Close() {
    S().open = false;
}
void DebugConsole::Toggle() {
    if (isOpen())
        Close();
    else
        Open();
}

// Ids count up from 1 and are not handed out twice, which leaves 0 free to mean "no page". Pages
// can be added before the console is installed.
int DebugConsole::AddPage(std::string title, std::function<void()> draw) {
    int id = S().nextPage++;
    S().pages.push_back({id, std::move(title), std::move(draw)});
    return id;
}

// An unknown id removes nothing. DrawConsole walks a copy of the list, so a page can remove itself
// from its own draw function.
void DebugConsole::RemovePage(int id) {
    std::erase_if(S().pages, [id](const Page& p) { return p.id == id; });
}

int DebugConsole::FindPage(std::string_view title) {
    for (const Page& p : S().pages)
        if (p.title == title) return p.id;
    return 0;
}

// The ids are stored before Open, which does nothing when the console is not installed, so the
// request is remembered either way. An id that no page has selects no tab.
void DebugConsole::ShowPage(int id) {
    S().requestedPage = id;
    S().selectPage = id;
    Open();
}

int DebugConsole::requestedPage() {
    return S().requestedPage;
}

ConsoleLog& DebugConsole::log() {
    return TheLog();
}
// Stays 0 until the first half-second window ends; the console's title shows a running estimate
// meanwhile.
float DebugConsole::frameRate() {
    return S().fps;
}

// A repeated call first removes the hooks of the last one; otherwise one key press would toggle
// twice and frames would be counted twice.
void InstallConsole(Engine& engine, bool openAtStart) {
    if (engine.config().headless) return;
    ConsoleState& s = S();
    for (int id : s.hooks)
        engine.RemoveHook(id);
    s.hooks.clear();
    s.installed = true;
    s.open = openAtStart;
    TheLog().Attach();
    if (!s.sdlListener)
        s.sdlListener = Input::AddSdlEventListener([](const void* e) {
            // Events reach Dear ImGui only while it is running and the console is open.
            if (S().imguiReady && S().open) ImGuiPlatformEvent(e);
        });
    s.hooks.push_back(engine.AddHook(EnginePhase::PlatformEvents, 30, [] {
        if (Input::GetKeyDown(KeyCode::BackQuote)) DebugConsole::Toggle();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Render, RenderOrder::DebugConsole, [] {
        ConsoleState& st = S();
        // Frames are counted while the console is closed too, so frameRate() stays current.
        // Dividing by the time that really passed allows for overshoot: 31 frames in 0.52 s give
        // about 59.6, not 62.
        st.fpsElapsed += Time::unscaledDeltaTime();
        ++st.fpsFrames;
        if (st.fpsElapsed >= 0.5f) {
            st.fps = float(st.fpsFrames) / st.fpsElapsed;
            st.fpsElapsed = 0.0f;
            st.fpsFrames = 0;
        }
        // The open flag is tested first, so Dear ImGui is not started before the console is first
        // shown.
        if (st.open && EnsureImGui()) DrawConsole();
    }));
    s.hooks.push_back(engine.AddHook(EnginePhase::Shutdown, 200, [] {
        ConsoleState& st = S();
        ShutdownImGui();
        if (st.sdlListener) Input::RemoveSdlEventListener(st.sdlListener);
        st.sdlListener = 0;
        TheLog().Detach();
        st.hooks.clear();
        st.installed = false;
        st.open = false;
    }));
}

} // namespace engine
