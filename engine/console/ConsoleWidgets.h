// ConsoleWidgets: what a debug-console page draws with, for modules that add pages
// (DebugConsole::AddPage) without reaching Dear ImGui themselves. Call them only from inside
// a page's draw function; each call lays out one element of the page, top to bottom.
#pragma once

#include <string_view>

namespace engine::console {

/// How a value reads: plain, good (green), a warning (amber) or an error (red).
enum class Tone { Normal, Good, Warning, Error };

/// A section title in bold with a rule under it.
void Heading(std::string_view text);
/// "label   value", the labels of a section lined up in one column.
void Row(std::string_view label, std::string_view value, Tone tone = Tone::Normal);
/// A line of text, wrapped to the page.
void Line(std::string_view text, Tone tone = Tone::Normal);
/// A push button; true in the frame it was clicked.
bool Button(std::string_view label);
/// A check box bound to value; true in the frame it was changed.
bool Checkbox(std::string_view label, bool& value);
/// The next element goes on the same line as the last one.
void SameLine();
void Separator();

} // namespace engine::console
