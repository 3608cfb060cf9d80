/*
 * Makes the render module's types and assets reachable by name. One call fills the type registry,
 * with enumerations and records ahead of the components that use them, and then hands Resources a
 * loader for each kind of asset. The loaders do no work at that point: each runs when a path is
 * asked for, turns it into a file or a built-in asset, and answers a failure with a null pointer,
 * with error there to take the reason. Sprite and PNG texture loads also look at whether the run
 * is headless at that moment to choose when pixels are decoded.
 */
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelResources.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneFog.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteBorders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

/// With a window every texture is drawn soon, so it is decoded while loading; without one
/// most never are, and only those something reads pay for decoding.
TextureDecode WhenToDecode() {
    // Asked anew at each load, not at registration, so the loaders can be registered before the
    // window is opened. A texture loaded earlier than that follows what RenderIsHeadless says at
    // the time.
    return RenderIsHeadless() ? TextureDecode::OnFirstUse : TextureDecode::Now;
}

// The lambdas capture nothing, so they can outlive this call. What they need arrives as path, and
// the search for the file happens at each load.
void RegisterLoaders() {
    Resources::RegisterLoader<Sprite>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<Sprite> {
            // The path carries neither the resources/ prefix nor the extension, as both are added
            // here: asking for "Sprites/Coin.png" would search for resources/Sprites/Coin.png.png.
            std::string file = Resources::FindFile("resources/" + path + ".png");
            if (file.empty()) {
                error = "no sprite \"" + path + "\" (resources/" + path +
                        ".png is in none of: " + Resources::RootsText() + ")";
                return nullptr;
            }
            auto tex = Texture::Load(file, &error, WhenToDecode());
            // Load was given the error string, so its text is passed on as it stands, not replaced
            // by the "no sprite" one, which is for a file that was not found.
            if (!tex) return nullptr;
            // tex is empty after the move; the code below must go through sprite.
            auto sprite = Sprite::Create(std::move(tex));
            sprite->SetName(path);
            // The border table is optional: without it, or without a row for this path, the sprite
            // is returned with no border set here. Rows must hold the full resource path
            // ("Sprites/Coin", not "Coin"). The loop does not stop at a match, so of two rows for
            // one sprite the later is applied last.
            if (auto table = Resources::LoadRecord<SpriteBorders>("Sprites/SpriteBorders"))
                for (const SpriteBorder& b : table->borders)
                    if (b.sprite == path) sprite->SetBorder(b.border);
            return sprite;
        });
    Resources::RegisterLoader<Texture>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<Texture> {
            // A '#' marks a texture inside a model. It is tested before the file search, so a PNG
            // with '#' in its name cannot be reached through this loader.
            if (path.find('#') != std::string::npos) return LoadModelTexture(path, error);
            std::string file = Resources::FindFile("resources/" + path + ".png");
            if (file.empty()) {
                error = "no texture \"" + path + "\" (resources/" + path +
                        ".png is in none of: " + Resources::RootsText() + ")";
                return nullptr;
            }
            return Texture::Load(file, &error, WhenToDecode());
        });
    Resources::RegisterLoader<Mesh>([](const std::string& path, std::string& error) -> std::shared_ptr<Mesh> {
        if (path.find('#') != std::string::npos) return LoadModelMesh(path, error);
        // Without a '#' the path is a primitive's name and no file is looked for; an unknown name
        // gives null, which is returned below along with the error.
        auto mesh = Mesh::PrimitiveByName(path);
        if (!mesh)
            error = "no mesh \"" + path +
                    "\" (meshes are the primitives Cube, Sphere, Cylinder, Capsule, Plane, Quad, or a "
                    "model's \"Models/<Name>#<Node>\")";
        return mesh;
    });
    Resources::RegisterLoader<Font>([](const std::string& path, std::string& error) -> std::shared_ptr<Font> {
        // The two system font names are matched before the file search, so a
        // resources/DejaVuSans.ttf would not be picked up under that name.
        if (path == "DejaVuSans") return Font::Default(FontStyle::Normal);
        if (path == "DejaVuSans-Bold") return Font::Default(FontStyle::Bold);
        std::string file = Resources::FindFile("resources/" + path + ".ttf");
        if (file.empty()) {
            error = "no font \"" + path + "\" (resources/" + path +
                    ".ttf is in none of: " + Resources::RootsText() +
                    "; the system fonts are \"DejaVuSans\" and \"DejaVuSans-Bold\")";
            return nullptr;
        }
        return Font::Load(file, &error);
    });
    RegisterModelResources();
}

} // namespace

// The order matters to a reader adding types: an enumeration or record stands before the first
// type with a field of it, and Renderer before the components derived from it. The second type
// argument of Component names the base.
void RegisterRenderTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<LightType>("LightType");
    r.Enum<CameraClearFlags>("CameraClearFlags");
    r.Enum<RenderMode>("RenderMode");
    r.Enum<PrimitiveType>("PrimitiveType");
    r.Enum<ParticleSystemSimulationSpace>("ParticleSystemSimulationSpace");
    r.Enum<ParticleSystemShapeType>("ParticleSystemShapeType");
    r.Enum<TextAlignment>("TextAlignment");
    r.Enum<OutlineMode>("OutlineMode");

    // The row type comes before SpriteBorders, whose borders field is a list of these rows; the
    // sprite loader reads that table.
    r.Record<SpriteBorder>("SpriteBorder").CC_FIELD(SpriteBorder, sprite).CC_FIELD(SpriteBorder, border);
    r.Record<SpriteBorders>("SpriteBorders").CC_FIELD(SpriteBorders, borders);
    // A record, not a component: a material belongs to no object of its own and is held in the
    // material field of the renderers below.
    r.Record<Material>("Material")
        .CC_FIELD(Material, color)
        .CC_FIELD(Material, mainTexture)
        .CC_FIELD(Material, mainTextureScale)
        .CC_FIELD(Material, mainTextureOffset)
        .CC_FIELD(Material, emission)
        .CC_FIELD(Material, renderMode)
        .CC_FIELD(Material, smoothness)
        .CC_FIELD(Material, unlit)
        .CC_FIELD(Material, doubleSided);
    r.Record<ParticleBurst>("ParticleBurst").CC_FIELD(ParticleBurst, time).CC_FIELD(ParticleBurst, count);

    r.Component<Camera, Behaviour>("Camera")
        .CC_FIELD(Camera, fieldOfView)
        .CC_FIELD(Camera, nearClipPlane)
        .CC_FIELD(Camera, farClipPlane)
        .CC_FIELD(Camera, clearFlags)
        .CC_FIELD(Camera, backgroundColor)
        .CC_FIELD(Camera, depth)
        .CC_FIELD(Camera, cullingMask)
        .CC_FIELD(Camera, orthographic)
        .CC_FIELD(Camera, orthographicSize)
        .CC_FIELD(Camera, rect);
    r.Component<Light, Behaviour>("Light")
        .CC_FIELD(Light, type)
        .CC_FIELD(Light, color)
        .CC_FIELD(Light, intensity)
        .CC_FIELD(Light, range)
        .CC_FIELD(Light, spotAngle)
        .CC_FIELD(Light, shadowStrength);
    // Registered directly on Component, unlike the other components here, which have Behaviour or
    // Renderer as their base.
    r.Component<MeshFilter, Component>("MeshFilter").CC_FIELD(MeshFilter, mesh);
    // Only the settings are listed. The values SceneFog saves in OnEnable to put back later are
    // run-time state and stay out of the registry.
    r.Component<SceneFog, Behaviour>("SceneFog")
        .CC_FIELD(SceneFog, fogStartDistance)
        .CC_FIELD(SceneFog, fogEndDistance)
        .CC_FIELD(SceneFog, matchHorizon)
        .CC_FIELD(SceneFog, fogColor);
    // Renderer is abstract (Collect is pure virtual), so this entry serves as a base and cannot
    // stand for an object to create. sortingOrder is registered here once, and the derived entries
    // do not repeat it.
    r.Component<Renderer, Behaviour>("Renderer").CC_FIELD(Renderer, sortingOrder);
    r.Enum<ShadowCastingMode>("ShadowCastingMode");
    r.Component<MeshRenderer, Renderer>("MeshRenderer")
        .CC_FIELD(MeshRenderer, material)
        .CC_FIELD(MeshRenderer, shadowCastingMode)
        .CC_FIELD(MeshRenderer, receiveShadows);
    // Its base here is Renderer, not MeshRenderer, so the material and shadow fields are listed
    // again; a field added to one of the two entries does not appear in the other.
    r.Component<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .CC_FIELD(SkinnedMeshRenderer, sharedMesh)
        .CC_FIELD(SkinnedMeshRenderer, material)
        .CC_FIELD(SkinnedMeshRenderer, shadowCastingMode)
        .CC_FIELD(SkinnedMeshRenderer, receiveShadows)
        .CC_FIELD(SkinnedMeshRenderer, model)
        .CC_FIELD(SkinnedMeshRenderer, skin);
    r.Component<SpriteRenderer, Renderer>("SpriteRenderer")
        .CC_FIELD(SpriteRenderer, sprite)
        .CC_FIELD(SpriteRenderer, color)
        .CC_FIELD(SpriteRenderer, flipX)
        .CC_FIELD(SpriteRenderer, flipY);
    r.Component<LineRenderer, Renderer>("LineRenderer")
        .CC_FIELD(LineRenderer, positions)
        .CC_FIELD(LineRenderer, useWorldSpace)
        .CC_FIELD(LineRenderer, loop)
        .CC_FIELD(LineRenderer, startWidth)
        .CC_FIELD(LineRenderer, endWidth)
        .CC_FIELD(LineRenderer, widthMultiplier)
        .CC_FIELD(LineRenderer, startColor)
        .CC_FIELD(LineRenderer, endColor)
        .CC_FIELD(LineRenderer, texture);
    r.Component<TrailRenderer, Renderer>("TrailRenderer")
        .CC_FIELD(TrailRenderer, time)
        .CC_FIELD(TrailRenderer, startWidth)
        .CC_FIELD(TrailRenderer, endWidth)
        .CC_FIELD(TrailRenderer, widthMultiplier)
        .CC_FIELD(TrailRenderer, startColor)
        .CC_FIELD(TrailRenderer, endColor)
        .CC_FIELD(TrailRenderer, minVertexDistance)
        .CC_FIELD(TrailRenderer, emitting)
        .CC_FIELD(TrailRenderer, autodestruct)
        .Method("Clear", &TrailRenderer::Clear);
    // The cast on Stop picks the version without arguments, since the address of an overloaded
    // member function is ambiguous until its type is spelled out.
    r.Component<ParticleSystem, Renderer>("ParticleSystem")
        .CC_FIELD(ParticleSystem, duration)
        .CC_FIELD(ParticleSystem, looping)
        .CC_FIELD(ParticleSystem, playOnAwake)
        .CC_FIELD(ParticleSystem, startLifetime)
        .CC_FIELD(ParticleSystem, startSpeed)
        .CC_FIELD(ParticleSystem, startSize)
        .CC_FIELD(ParticleSystem, startColor)
        .CC_FIELD(ParticleSystem, gravityModifier)
        .CC_FIELD(ParticleSystem, maxParticles)
        .CC_FIELD(ParticleSystem, simulationSpace)
        .CC_FIELD(ParticleSystem, startRandomness)
        .CC_FIELD(ParticleSystem, randomSeed)
        .CC_FIELD(ParticleSystem, emissionRate)
        .CC_FIELD(ParticleSystem, bursts)
        .CC_FIELD(ParticleSystem, shapeType)
        .CC_FIELD(ParticleSystem, shapeAngle)
        .CC_FIELD(ParticleSystem, shapeRadius)
        .CC_FIELD(ParticleSystem, endColor)
        .CC_FIELD(ParticleSystem, endSize)
        .CC_FIELD(ParticleSystem, blendMode)
        .CC_FIELD(ParticleSystem, texture)
        .CC_FIELD(ParticleSystem, collision)
        .CC_FIELD(ParticleSystem, collidesWith)
        .CC_FIELD(ParticleSystem, bounce)
        .CC_FIELD(ParticleSystem, dampen)
        .CC_FIELD(ParticleSystem, lifetimeLoss)
        .CC_FIELD(ParticleSystem, sendCollisionMessages)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
    r.Component<TextMeshLabel, Renderer>("TextMeshLabel")
        .CC_FIELD(TextMeshLabel, text)
        .CC_FIELD(TextMeshLabel, fontSize)
        .CC_FIELD(TextMeshLabel, color)
        .CC_FIELD(TextMeshLabel, alignment)
        .CC_FIELD(TextMeshLabel, bold)
        .CC_FIELD(TextMeshLabel, billboard)
        .CC_FIELD(TextMeshLabel, maxWidth)
        .CC_FIELD(TextMeshLabel, backgroundColor)
        .CC_FIELD(TextMeshLabel, padding);
    // Not a Renderer: it collects no draws itself. The scene pass draws the meshes below it a
    // second time as rims, so it has no sortingOrder either.
    r.Component<Outline, Behaviour>("Outline")
        .CC_FIELD(Outline, mode)
        .CC_FIELD(Outline, outlineColor)
        .CC_FIELD(Outline, outlineWidth);
    RegisterLoaders();
}

} // namespace engine
