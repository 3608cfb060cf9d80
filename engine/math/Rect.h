// Axis-aligned 2D rectangle (UI and screen space): a corner (the minimum one when the size is
// positive) and a size.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 pos, Vector2 size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    /// The edges as stored: with a negative width xMax is left of xMin (likewise for height).
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    /// Inside including the minimum edges, excluding the maximum ones; always false for a
    /// rectangle of negative size (see the allowInverse form).
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    /// With allowInverse, a rectangle of negative width or height counts from its far side.
    bool Contains(Vector2 p, bool allowInverse) const {
        if (!allowInverse) return Contains(p);
        bool inX = width < 0.0f ? (p.x <= x && p.x > x + width) : (p.x >= x && p.x < x + width);
        bool inY = height < 0.0f ? (p.y <= y && p.y > y + height) : (p.y >= y && p.y < y + height);
        return inX && inY;
    }
    /// With allowInverse, both rectangles are first turned to positive sizes.
    bool Overlaps(const Rect& o, bool allowInverse) const {
        if (!allowInverse) return Overlaps(o);
        return Ordered().Overlaps(o.Ordered());
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }

private:
    Rect Ordered() const {
        Rect r = *this;
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

} // namespace engine
