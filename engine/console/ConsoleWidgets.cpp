/*
 * Forwards each page element to Dear ImGui, so callers need neither its header nor its types.
 * Nothing is kept between calls: coloured text pushes its style, draws and pops again within one
 * function. Text is passed as begin and end pointers, since a string_view need not end in a null
 * character.
 */
#include "engine/console/ConsoleWidgets.h"

#include <imgui.h>

#include <string>

namespace engine::console {

namespace {

ImVec4 ToneColour(Tone tone) {
    switch (tone) {
    case Tone::Good:
        return {0.45f, 0.9f, 0.5f, 1.0f};
    case Tone::Warning:
        return {1.0f, 0.85f, 0.35f, 1.0f};
    case Tone::Error:
        return {1.0f, 0.42f, 0.42f, 1.0f};
    default:
        return ImGui::GetStyleColorVec4(ImGuiCol_Text);
    }
}

} // namespace

void Heading(std::string_view text) {
    ImGui::Spacing();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::Separator();
}

void Row(std::string_view label, std::string_view value, Tone tone) {
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    // The value starts 11 font sizes from the left whatever the label's width, e.g. at 176 px with
    // a 16 px font.
    ImGui::SameLine(ImGui::GetFontSize() * 11.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ToneColour(tone));
    ImGui::TextUnformatted(value.data(), value.data() + value.size());
    ImGui::PopStyleColor();
}

void Line(std::string_view text, Tone tone) {
    ImGui::PushStyleColor(ImGuiCol_Text, ToneColour(tone));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

bool Button(std::string_view label) {
    return ImGui::Button(std::string(label).c_str());
}

bool Checkbox(std::string_view label, bool& value) {
    return ImGui::Checkbox(std::string(label).c_str(), &value);
}

void SameLine() {
    ImGui::SameLine();
}

void Separator() {
    ImGui::Separator();
}

} // namespace engine::console
