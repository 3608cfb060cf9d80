// UiParticles: a burst of flat pieces drawn on a canvas (confetti, sparks) over the other
// elements of the canvas. Play() throws count pieces from random points of the emitter line
// (a fraction of the element's rectangle) in a fan around direction; each flies under gravity
// with air drag, spins, tumbles (its width swings as if it turned in depth) and fades out at
// the end of its life. The motion is a closed form of the time since Play (scaled time), so a
// time scale of 0 holds the burst where it is and nothing has to be stepped each frame.
//
// Pieces never catch the pointer: the buttons under a burst keep working.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace engine {

class UiParticles : public Graphic {
public:
    /// Pieces thrown by one Play.
    int count = 120;
    /// Seconds a piece lives, and the share of it that varies at random (0..1).
    float lifetime = 2.5f;
    float lifetimeRandomness = 0.3f;
    /// Start speed in canvas units per second, and its random share (0..1).
    float speed = 1500.0f;
    float speedRandomness = 0.5f;
    /// Direction of the throw in degrees (90 = up) and the fan's half-angle around it.
    float direction = 90.0f;
    float spread = 35.0f;
    /// Downward pull in canvas units per second squared.
    float gravity = 1800.0f;
    /// Air drag per second: the speed falls by e^(-drag * t), so pieces float down at last.
    float drag = 1.5f;
    /// Size of a piece in canvas units, and the random share of it (0..1).
    Vector2 size = {26.0f, 14.0f};
    float sizeRandomness = 0.35f;
    /// Largest spin in degrees per second (each piece turns at a random rate up to it).
    float spin = 540.0f;
    /// Tumbles per second (0 = flat pieces).
    float tumble = 2.0f;
    /// The last share of its life over which a piece fades out (0..1).
    float fadeOut = 0.3f;
    /// Where pieces start, as fractions of the rectangle (0,0 = lower left): a random point
    /// on the line from emitFrom to emitTo.
    Vector2 emitFrom = {0.0f, 0.0f};
    Vector2 emitTo = {1.0f, 0.0f};
    /// Each piece takes one of these at random (white when the list is empty); multiplied
    /// with the element's colour.
    std::vector<Color> colors;
    /// Seed of the burst's random numbers (0 = a new seed from the engine's Random each Play).
    int randomSeed = 0;
    /// Play whenever the element is enabled.
    bool playOnEnable = false;

    /// Throws a new burst (a running one is replaced).
    void Play();
    /// Removes every piece.
    void Clear();
    /// Pieces alive now.
    int aliveCount() const;
    bool isPlaying() const { return aliveCount() > 0; }

    /// A piece at age seconds after Play, in the element's local space (relative to the pivot).
    struct PieceState {
        bool alive = false;
        Vector2 position;
        float angle = 0.0f; ///< degrees
        float width = 0.0f, height = 0.0f;
        Color color;
    };
    PieceState StateOf(int piece, float age) const;
    /// Seconds since the last Play (scaled time).
    float age() const;

    bool Raycast(Vector2 screenPoint) const override;
    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) const override;

protected:
    void OnEnable() override;

private:
    struct Piece {
        Vector2 start, velocity;
        float life = 1.0f, spinRate = 0.0f, angle0 = 0.0f, tumblePhase = 0.0f;
        float width = 1.0f, height = 1.0f;
        Color color;
    };
    std::vector<Piece> _pieces;
    double _startTime = 0.0;
};

} // namespace engine
