#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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

std::string RootsText() {
    if (!Engine::Exists()) return "no engine";
    std::string out;
    for (auto& r : Engine::Get().config().assetRoots)
        out += (out.empty() ? "" : ", ") + r;
    return out.empty() ? "no asset roots" : out;
}

void RegisterLoaders() {
    Resources::RegisterLoader<Sprite>([](const std::string& path,
                                         std::string& error) -> std::shared_ptr<Sprite> {
        std::string file = Resources::FindFile("resources/" + path + ".png");
        if (file.empty()) {
            error =
                "no sprite \"" + path + "\" (resources/" + path + ".png is in none of: " + RootsText() + ")";
            return nullptr;
        }
        auto tex = Texture::Load(file, &error);
        if (!tex) return nullptr;
        auto sprite = Sprite::Create(std::move(tex));
        sprite->SetName(path);
        if (auto table = Resources::LoadRecord<SpriteBorders>("Sprites/SpriteBorders"))
            for (const SpriteBorder& b : table->borders)
                if (b.sprite == path) sprite->SetBorder(b.border);
        return sprite;
    });
    Resources::RegisterLoader<Texture>([](const std::string& path,
                                          std::string& error) -> std::shared_ptr<Texture> {
        if (path.find('#') != std::string::npos) return LoadModelTexture(path, error);
        std::string file = Resources::FindFile("resources/" + path + ".png");
        if (file.empty()) {
            error =
                "no texture \"" + path + "\" (resources/" + path + ".png is in none of: " + RootsText() + ")";
            return nullptr;
        }
        return Texture::Load(file, &error);
    });
    Resources::RegisterLoader<Mesh>([](const std::string& path, std::string& error) -> std::shared_ptr<Mesh> {
        if (path.find('#') != std::string::npos) return LoadModelMesh(path, error);
        auto mesh = Mesh::PrimitiveByName(path);
        if (!mesh)
            error = "no mesh \"" + path +
                    "\" (meshes are the primitives Cube, Sphere, Cylinder, Capsule, Plane, Quad, or a "
                    "model's \"Models/<Name>#<Node>\")";
        return mesh;
    });
    Resources::RegisterLoader<Font>([](const std::string& path, std::string& error) -> std::shared_ptr<Font> {
        if (path == "DejaVuSans") return Font::Default(FontStyle::Normal);
        if (path == "DejaVuSans-Bold") return Font::Default(FontStyle::Bold);
        std::string file = Resources::FindFile("resources/" + path + ".ttf");
        if (file.empty()) {
            error = "no font \"" + path + "\" (resources/" + path + ".ttf is in none of: " + RootsText() +
                    "; the system fonts are \"DejaVuSans\" and \"DejaVuSans-Bold\")";
            return nullptr;
        }
        return Font::Load(file, &error);
    });
    RegisterModelResources();
}

} // namespace

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<LightType>(
        "LightType",
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                  {"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    r.Enum<RenderMode>("RenderMode", {{"Opaque", RenderMode::Opaque},
                                      {"Transparent", RenderMode::Transparent},
                                      {"Additive", RenderMode::Additive}});
    r.Enum<PrimitiveType>("PrimitiveType", {{"Sphere", PrimitiveType::Sphere},
                                            {"Capsule", PrimitiveType::Capsule},
                                            {"Cylinder", PrimitiveType::Cylinder},
                                            {"Cube", PrimitiveType::Cube},
                                            {"Plane", PrimitiveType::Plane},
                                            {"Quad", PrimitiveType::Quad}});
    r.Enum<ParticleSystemSimulationSpace>(
        "ParticleSystemSimulationSpace",
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    r.Enum<ParticleSystemShapeType>("ParticleSystemShapeType", {{"Cone", ParticleSystemShapeType::Cone},
                                                                {"Sphere", ParticleSystemShapeType::Sphere},
                                                                {"Point", ParticleSystemShapeType::Point}});
    r.Enum<TextAlignment>(
        "TextAlignment",
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    r.Enum<OutlineMode>("OutlineMode", {{"OutlineAll", OutlineMode::OutlineAll},
                                        {"OutlineVisible", OutlineMode::OutlineVisible}});

    r.Record<SpriteBorder>("SpriteBorder")
        .Field("sprite", &SpriteBorder::sprite)
        .Field("border", &SpriteBorder::border);
    r.Record<SpriteBorders>("SpriteBorders").Field("borders", &SpriteBorders::borders);
    r.Record<Material>("Material")
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("emission", &Material::emission)
        .Field("renderMode", &Material::renderMode)
        .Field("smoothness", &Material::smoothness)
        .Field("unlit", &Material::unlit)
        .Field("doubleSided", &Material::doubleSided);
    r.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);

    r.Component<Camera, Behaviour>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect);
    r.Component<Light, Behaviour>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
    r.Component<MeshFilter, Component>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    r.Component<SceneFog, Behaviour>("SceneFog")
        .Field("fogStartDistance", &SceneFog::fogStartDistance)
        .Field("fogEndDistance", &SceneFog::fogEndDistance)
        .Field("matchHorizon", &SceneFog::matchHorizon)
        .Field("fogColor", &SceneFog::fogColor);
    r.Component<Renderer, Behaviour>("Renderer").Field("sortingOrder", &Renderer::sortingOrder);
    r.Component<MeshRenderer, Renderer>("MeshRenderer").Field("material", &MeshRenderer::material);
    r.Component<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("material", &SkinnedMeshRenderer::material);
    r.Component<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    r.Component<LineRenderer, Renderer>("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("texture", &LineRenderer::texture);
    r.Component<TrailRenderer, Renderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("autodestruct", &TrailRenderer::autodestruct)
        .Method("Clear", &TrailRenderer::Clear);
    r.Component<ParticleSystem, Renderer>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("startRandomness", &ParticleSystem::startRandomness)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeType", &ParticleSystem::shapeType)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("blendMode", &ParticleSystem::blendMode)
        .Field("texture", &ParticleSystem::texture)
        .Field("collision", &ParticleSystem::collision)
        .Field("collidesWith", &ParticleSystem::collidesWith)
        .Field("bounce", &ParticleSystem::bounce)
        .Field("dampen", &ParticleSystem::dampen)
        .Field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
        .Field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
    r.Component<TextMeshLabel, Renderer>("TextMeshLabel")
        .Field("text", &TextMeshLabel::text)
        .Field("fontSize", &TextMeshLabel::fontSize)
        .Field("color", &TextMeshLabel::color)
        .Field("alignment", &TextMeshLabel::alignment)
        .Field("bold", &TextMeshLabel::bold)
        .Field("billboard", &TextMeshLabel::billboard)
        .Field("maxWidth", &TextMeshLabel::maxWidth)
        .Field("backgroundColor", &TextMeshLabel::backgroundColor)
        .Field("padding", &TextMeshLabel::padding);
    r.Component<Outline, Behaviour>("Outline")
        .Field("mode", &Outline::mode)
        .Field("outlineColor", &Outline::outlineColor)
        .Field("outlineWidth", &Outline::outlineWidth);
    RegisterLoaders();
}

} // namespace engine
