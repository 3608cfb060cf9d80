/*
 * Splits tagged text into styled runs in one pass from left to right. Counters track the open
 * bold, italic and size tags, and a stack holds the open colours, so closing a colour brings back
 * the outer one. Each kind closes on its own: ending bold inside a colour leaves the colour in
 * force.
 */
#include "engine/console/RichText.h"

namespace engine {

std::vector<RichSpan> ParseRichText(std::string_view text) {
    std::vector<RichSpan> spans;
    std::vector<Color> colors;
    int bold = 0, italic = 0, size = 0;
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        bool hasColor = !colors.empty();
        Color c = hasColor ? colors.back() : Color::white();
        if (!spans.empty()) {
            RichSpan& last = spans.back();
            // Text of the same style joins the last run. Italic is not part of the style, so a
            // plain a, an italic b and a plain c end up as one span "abc".
            if (last.bold == (bold > 0) && last.hasColor == hasColor && (!hasColor || last.color == c)) {
                last.text.append(s);
                return;
            }
        }
        spans.push_back({std::string(s), hasColor, c, bold > 0});
    };
    size_t i = 0, plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t end = text.find('>', i);
        // With no '>' ahead there can be no further tag; the rest goes out through the last emit.
        if (end == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, end - i - 1);
        // Decide first whether it is a tag at all; the text before it keeps the old style.
        enum class Op {
            None,
            Bold,
            EndBold,
            Italic,
            EndItalic,
            Color,
            EndColor,
            Size,
            EndSize
        } op = Op::None;
        Color c;
        if (tag == "b")
            op = Op::Bold;
        else if (tag == "/b" && bold > 0)
            op = Op::EndBold;
        else if (tag == "i")
            op = Op::Italic;
        else if (tag == "/i" && italic > 0)
            op = Op::EndItalic;
        else if (tag == "/color" && !colors.empty())
            op = Op::EndColor;
        else if (tag.substr(0, 5) == "size=" && tag.size() > 5)
            op = Op::Size;
        else if (tag == "/size" && size > 0)
            op = Op::EndSize;
        else if (tag.substr(0, 6) == "color=") {
            std::string v(tag.substr(6));
            // Strips one pair of matching quotes, so a quoted colour name parses like a bare one.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            if (Color::TryParseHtml(v.c_str(), c)) op = Op::Color;
        }
        if (op == Op::None) {
            // Only the '<' is stepped over, so a real tag that starts inside the rejected part is
            // still found.
            ++i; // not a tag: the '<' stays in the text
            continue;
        }
        emit(text.substr(plainStart, i - plainStart));
        switch (op) {
        case Op::Bold:
            ++bold;
            break;
        case Op::EndBold:
            --bold;
            break;
        case Op::Italic:
            ++italic;
            break;
        case Op::EndItalic:
            --italic;
            break;
        case Op::Color:
            colors.push_back(c);
            break;
        case Op::EndColor:
            colors.pop_back();
            break;
        case Op::Size:
            ++size;
            break;
        case Op::EndSize:
            --size;
            break;
        case Op::None:
            break;
        }
        i = end + 1;
        plainStart = i;
    }
    emit(text.substr(plainStart));
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichSpan& s : ParseRichText(text))
        out += s.text;
    return out;
}

} // namespace engine
