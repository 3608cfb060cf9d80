// Model resources: "Models/<Name>" is the model file models/<Name>.glb in the first asset
// root that has it; "Models/<Name>#<Node>#<k>" is the mesh of the node's k-th primitive
// (k = 0 when left out) and "Models/<Name>#texture<N>" one of its textures. Registering also
// lets template files copy models in with the "model" key (see engine/scene/ModelSource.h).
#pragma once

#include "engine/render/Model.h"

#include <memory>
#include <string>

namespace engine {

std::shared_ptr<Model> LoadModelResource(const std::string& path, std::string& error);
std::shared_ptr<Mesh> LoadModelMesh(const std::string& path, std::string& error);
std::shared_ptr<Texture> LoadModelTexture(const std::string& path, std::string& error);

/// Registers the Model asset loader and the template files' model source.
void RegisterModelResources();

} // namespace engine
