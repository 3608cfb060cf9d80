/*
 * Serves models, and the meshes and textures inside them, by resource path, and expands a model
 * into JSON describing objects and components. Mesh and texture requests split the path, get the
 * whole model through Find, and pick one item from it. Expand walks the nodes with FillNode and
 * NodeJson, which call each other down the tree. The paths it writes into the JSON have the form
 * that LoadModelMesh and LoadModelTexture take apart, so the two sides must change together.
 */
#include "engine/render/ModelResources.h"

#include "engine/core/Engine.h"
#include "engine/scene/ModelSource.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
// FileOf cuts this many characters off without looking at them, so the prefix has to be checked
// before a file is opened.
constexpr std::string_view kPrefix = "Models/";

std::string FileOf(const std::string& path) {
    return "models/" + path.substr(kPrefix.size()) + ".glb";
}

// "Models/Car#Body#1" → model "Models/Car", node "Body", primitive 1 (0 when left out).
bool SplitAssetPath(const std::string& path, std::string& model, std::string& node, int& index) {
    // The first '#' ends the model path, while only a last '#' followed by nothing but digits
    // starts a primitive index. "Models/Car#Door#Left" therefore gives node "Door#Left" and index
    // 0. Without any '#' the outputs are left untouched.
    size_t hash = path.find('#');
    if (hash == std::string::npos) return false;
    model = path.substr(0, hash);
    node = path.substr(hash + 1);
    index = 0;
    size_t last = node.rfind('#');
    if (last != std::string::npos && last + 1 < node.size() &&
        std::all_of(node.begin() + long(last) + 1, node.end(), [](char c) { return std::isdigit(c); })) {
        index = std::stoi(node.substr(last + 1));
        node.resize(last);
    }
    return true;
}

std::shared_ptr<Model> Find(const std::string& path, std::string& error) {
    auto p = Resources::LoadAssetRaw(typeid(Model), path, false, &error);
    // The result comes back without its type; the cast relies on typeid(Model) having been
    // requested.
    return std::static_pointer_cast<Model>(p);
}

std::string NodeList(const Model& model) {
    std::string out;
    for (const ModelNode& n : model.nodes)
        out += (out.empty() ? "" : ", ") + n.name;
    return out;
}

Json ColorJson(Color c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

Json MaterialJson(const std::string& modelPath, const Model& model, const Material& m) {
    Json j = Json::object();
    j["color"] = ColorJson(m.color);
    // Emission, render mode and the two flags are written only when they differ from the plain
    // case, which keeps the JSON short.
    if (m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0) j["emission"] = ColorJson(m.emission);
    j["smoothness"] = m.smoothness;
    if (m.renderMode == RenderMode::Transparent) j["renderMode"] = "Transparent";
    if (m.doubleSided) j["doubleSided"] = true;
    if (m.unlit) j["unlit"] = true;
    // The material holds a pointer, so its index is found by comparing identities. A match at
    // index 2 is written as the model path plus "#texture2"; a texture outside the model's list is
    // left out.
    if (m.mainTexture)
        for (size_t t = 0; t < model.textures.size(); ++t)
            if (model.textures[t] == m.mainTexture)
                j["mainTexture"] = modelPath + "#texture" + std::to_string(t);
    return j;
}

Json MeshComponents(const std::string& modelPath, const Model& model, const ModelNode& node, int primitive) {
    // The node must have a mesh and the primitive must be in range; FillNode takes both from the
    // same mesh list.
    const ModelPrimitive& p = model.meshes[size_t(node.mesh)][size_t(primitive)];
    // A skinned node's mesh follows the joints the model's other nodes were copied into.
    if (node.skin >= 0)
        return Json::array({{{"type", "SkinnedMeshRenderer"},
                             {"fields",
                              {{"sharedMesh", modelPath + "#" + node.name + "#" + std::to_string(primitive)},
                               {"material", MaterialJson(modelPath, model, p.material)},
                               {"model", modelPath},
                               {"skin", node.skin}}}}});
    // A rigid piece needs two components, the filter naming the mesh and the renderer holding the
    // material. The shadow mode is written only to turn casting off.
    return Json::array({
        {{"type", "MeshFilter"},
         {"fields", {{"mesh", modelPath + "#" + node.name + "#" + std::to_string(primitive)}}}},
        node.castsShadows ? Json{{"type", "MeshRenderer"},
                                 {"fields", {{"material", MaterialJson(modelPath, model, p.material)}}}}
                          : Json{{"type", "MeshRenderer"},
                                 {"fields",
                                  {{"material", MaterialJson(modelPath, model, p.material)},
                                   {"shadowCastingMode", "Off"}}}},
    });
}

// Declared ahead because FillNode and NodeJson call each other.
Json NodeJson(const std::string& modelPath, const Model& model, int index, bool withPose);

// The node's own components and children: a single primitive sits on the node; several get
// one child each, named after their material ("Body/Paint", "Body/Glass").
void FillNode(Json& j, const std::string& modelPath, const Model& model, int index) {
    const ModelNode& node = model.nodes[size_t(index)];
    Json children = Json::array();
    if (node.mesh >= 0) {
        const auto& prims = model.meshes[size_t(node.mesh)];
        if (prims.size() == 1) {
            j["components"] = MeshComponents(modelPath, model, node, 0);
        } else {
            // Siblings get distinct names: three primitives with material "Paint" become "Paint",
            // "Paint2" and "Paint3". Those without a material name start from "Primitive". The
            // mesh path still uses the index k, so renaming doesn't affect which mesh is found.
            std::vector<std::string> used;
            for (size_t k = 0; k < prims.size(); ++k) {
                std::string name = prims[k].materialName.empty() ? "Primitive" : prims[k].materialName;
                std::string unique = name;
                for (int n = 2; std::find(used.begin(), used.end(), unique) != used.end(); ++n)
                    unique = name + std::to_string(n);
                used.push_back(unique);
                children.push_back(
                    {{"name", unique}, {"components", MeshComponents(modelPath, model, node, int(k))}});
            }
        }
    }
    // Child nodes follow the primitive children in the same array, each with its own pose and
    // subtree.
    for (int c : node.children)
        children.push_back(NodeJson(modelPath, model, c, true));
    if (!children.empty()) j["children"] = std::move(children);
}

Json NodeJson(const std::string& modelPath, const Model& model, int index, bool withPose) {
    const ModelNode& node = model.nodes[size_t(index)];
    Json j = {{"name", node.name}};
    if (withPose) {
        // The quaternion is written as three Euler angles, in x, y, z order.
        Vector3 e = node.rotation.eulerAngles();
        j["transform"] = {{"position", {node.position.x, node.position.y, node.position.z}},
                          {"rotation", {e.x, e.y, e.z}},
                          {"scale", {node.scale.x, node.scale.y, node.scale.z}}};
    }
    FillNode(j, modelPath, model, index);
    return j;
}

ModelSourceResult Expand(const std::string& path, const std::string& nodeName) {
    ModelSourceResult r;
    auto model = Find(path, r.error);
    if (!model) return r;
    Json top = Json::object();
    // With no node name, the scene's roots become children of the top object, each keeping its
    // name and pose.
    if (nodeName.empty()) {
        Json children = Json::array();
        for (int root : model->roots)
            children.push_back(NodeJson(path, *model, root, true));
        top["children"] = std::move(children);
    } else {
        int index = model->FindNode(nodeName);
        if (index < 0) {
            // Tells an unknown node apart from a model that could not be loaded, where only the
            // error is set.
            r.badNode = true;
            r.error = "model \"" + path + "\" (" + FileOf(path) + ") has no node \"" + nodeName +
                      "\" (its nodes: " + NodeList(*model) + ")";
            return r;
        }
        // Calls FillNode directly, so the result has the node's components and children but not
        // its name or transform.
        FillNode(top, path, *model, index);
    }
    r.ok = true;
    r.objectJson = top.dump();
    return r;
}

} // namespace

std::shared_ptr<Model> LoadModelResource(const std::string& path, std::string& error) {
    // Accepts only "Models/" at the very start with something after it. A '#' is refused because
    // it marks a part of a model, not a model.
    if (path.rfind(kPrefix, 0) != 0 || path.size() == kPrefix.size() || path.find('#') != std::string::npos) {
        error = "no model \"" + path + "\" (models are \"Models/<Name>\", the file models/<Name>.glb)";
        return nullptr;
    }
    std::string file = Resources::FindFile(FileOf(path));
    if (file.empty()) {
        error =
            "no model \"" + path + "\" (" + FileOf(path) + " is in none of: " + Resources::RootsText() + ")";
        return nullptr;
    }
    auto model = Model::Load(file, &error);
    // The resource path replaces whatever name loading gave the model.
    if (model) model->name = path;
    return model;
}

std::shared_ptr<Mesh> LoadModelMesh(const std::string& path, std::string& error) {
    std::string modelPath, nodeName;
    int index = 0;
    if (!SplitAssetPath(path, modelPath, nodeName, index)) {
        error = "\"" + path + "\" is not a model mesh (\"Models/<Name>#<Node>\")";
        return nullptr;
    }
    auto model = Find(modelPath, error);
    if (!model) return nullptr;
    // When several nodes share a name, the first one is used, even if only a later one has a mesh.
    int n = model->FindNode(nodeName);
    if (n < 0 || model->nodes[size_t(n)].mesh < 0) {
        error = "model \"" + modelPath + "\" (" + FileOf(modelPath) + ") has no node \"" + nodeName +
                "\" with a mesh (its nodes: " + NodeList(*model) + ")";
        return nullptr;
    }
    const auto& prims = model->meshes[size_t(model->nodes[size_t(n)].mesh)];
    // The index counts from 0 but the message counts from 1: index 2 on a node with two primitives
    // reports "has 2 primitives, not 3".
    if (size_t(index) >= prims.size()) {
        error = "node \"" + nodeName + "\" of model \"" + modelPath + "\" has " +
                std::to_string(prims.size()) + " primitives, not " + std::to_string(index + 1);
        return nullptr;
    }
    return prims[size_t(index)].mesh;
}

std::shared_ptr<Texture> LoadModelTexture(const std::string& path, std::string& error) {
    size_t hash = path.find("#texture");
    // "#texture" is 8 characters long, so "Models/Car#texture2" leaves "2". A path without the
    // marker gives empty digits and is turned away below, before hash is used to cut the path.
    std::string digits = hash == std::string::npos ? "" : path.substr(hash + 8);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); })) {
        error = "\"" + path + "\" is not a model texture (\"Models/<Name>#texture<N>\")";
        return nullptr;
    }
    auto model = Find(path.substr(0, hash), error);
    if (!model) return nullptr;
    size_t index = std::stoul(digits);
    if (index >= model->textures.size()) {
        error = "model \"" + path.substr(0, hash) + "\" has " + std::to_string(model->textures.size()) +
                " textures, not " + std::to_string(index + 1);
        return nullptr;
    }
    return model->textures[index];
}

void RegisterModelResources() {
    // Find requests this same type, so mesh and texture lookups depend on this registration.
    // Expand is handed over separately as the source of model objects.
    Resources::RegisterLoader<Model>(LoadModelResource);
    SetModelSource(Expand);
}

} // namespace engine
