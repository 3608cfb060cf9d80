/*
 * Turns template data into live, awake objects. A live original is first captured as a template,
 * so clones and template instances share one path: the overloads choose the name and pose options,
 * Make rejects missing data, and BuildObjects runs a Built over the rest. Objects are created
 * asleep, then get their field values, then wake together, so a reference may point to a node
 * created later and Awake finds the fields set. Cloning by component uses Built directly, because
 * it must look up one built component afterwards.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/ValueCodec.h"

namespace engine {

namespace detail {

namespace {

// Holds what was made from one TemplateData, indexed by node, and answers reference look-ups while
// fields are applied. It keeps only a reference to the data, which must outlive it.
class Built : public RefTargets {
public:
    // The components of all nodes share one flat array, and _componentStart gives each node's
    // first slot. For nodes with 2, 0 and 3 components the starts are 0, 2 and 2, and the extra
    // last entry is 5, the array's length.
    explicit Built(const TemplateData& data) : _data(data) {
        _objects.resize(data.nodes.size());
        _componentStart.resize(data.nodes.size() + 1);
        size_t n = 0;
        for (size_t i = 0; i < data.nodes.size(); ++i) {
            _componentStart[i] = n;
            n += data.nodes[i].components.size();
        }
        _componentStart[data.nodes.size()] = n;
        _components.resize(n, nullptr);
    }

    // Gives useful answers only after the first step of Build, when the arrays are filled. The
    // transform is asked from the object rather than stored, so a replaced one is found correctly.
    Object* Resolve(const RefValue& r) const override {
        switch (r.kind) {
        case RefValue::Kind::None:
            return nullptr;
        case RefValue::Kind::GameObject:
            return _objects[size_t(r.node)];
        case RefValue::Kind::Transform:
            return _objects[size_t(r.node)]->transform();
        case RefValue::Kind::Component:
            return _components[_componentStart[size_t(r.node)] + size_t(r.component)];
        case RefValue::Kind::External:
            return r.external.get();
        }
        return nullptr;
    }

    std::vector<GameObject*> Build(Transform* parent, const BuildOptions& options) {
        const auto& transformInfo = TypeRegistry::Instance().Find(typeid(Transform));
        std::vector<GameObject*> roots;
        // 1. Objects and components, all asleep: a root is suspended, so nothing under it wakes.
        for (size_t i = 0; i < _data.nodes.size(); ++i) {
            const TemplateNode& n = _data.nodes[i];
            GameObject* go;
            if (n.parent < 0) {
                std::string name = options.cloneName ? n.name + "(Clone)" : n.name;
                go = GameObject::CreateSuspended(std::move(name), parent);
                roots.push_back(go);
            } else {
                // Needs parents to come before their children in the node list, since the parent's
                // slot must already be filled.
                go = GameObject::Create(n.name, _objects[size_t(n.parent)]->transform());
            }
            _objects[i] = go;
            if (!n.active) go->SetActive(false);
            go->SetTag(n.tag);
            go->SetLayer(n.layer);
            // A transform type (RectTransform) replaces the plain Transform before anything else.
            size_t base = _componentStart[i];
            for (size_t k = 0; k < n.components.size(); ++k)
                if (transformInfo && n.components[k].type->IsA(*transformInfo))
                    _components[base + k] = n.components[k].type->addComponent(go);
            // Fetched only now, because the loop above may have swapped the transform and the pose
            // must land on the final one.
            Transform* t = go->transform();
            t->SetLocalPosition(n.position);
            t->SetLocalRotation(n.rotation);
            t->SetLocalScale(n.scale);
            for (size_t k = 0; k < n.components.size(); ++k) {
                // A filled slot is a transform type added by the first loop; adding it again would
                // make a second one.
                if (_components[base + k]) continue;
                Component* c = n.components[k].type->addComponent(go);
                _components[base + k] = c;
                // Switched off while the object still sleeps, so the component is already disabled
                // when the wake-up comes. The flag has no effect on components that are not
                // Behaviours.
                if (!n.components[k].enabled)
                    if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(false);
            }
        }
        // Moves the first root only, after its local pose was set, so this position and rotation
        // win while the template's scale stays.
        if (options.pose && !roots.empty()) {
            roots[0]->transform()->SetPosition(options.position);
            roots[0]->transform()->SetRotation(options.rotation);
        }
        // 2. Field values, now that every reference has its object.
        for (size_t i = 0; i < _data.nodes.size(); ++i) {
            const TemplateNode& n = _data.nodes[i];
            for (size_t k = 0; k < n.components.size(); ++k)
                if (Component* c = _components[_componentStart[i] + k])
                    ApplyComponentFields(n.components[k].fields, c, this);
        }
        // 3. Wake up as one activation: every object is active in the hierarchy before the
        //    first Awake, which then run root by root in hierarchy order.
        GameObject::ResumeAll(roots);
        return roots;
    }

    Component* ComponentAt(int node, int k) const {
        return _components[_componentStart[size_t(node)] + size_t(k)];
    }

private:
    const TemplateData& _data;
    std::vector<GameObject*> _objects;
    std::vector<size_t> _componentStart;
    std::vector<Component*> _components;
};

} // namespace

std::vector<GameObject*> BuildObjects(const TemplateData& data, Transform* parent,
                                      const BuildOptions& options) {
    Built built(data);
    return built.Build(parent, options);
}

// Clones the whole object with its children, then finds the counterpart of original by its type
// and its rank among components of that type.
Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original component is null");
        return nullptr;
    }
    GameObject* go = original->gameObject();
    // Find the component's place in the captured tree: node 0, the k-th captured component.
    auto tmpl = Template::Capture(*go);
    const TemplateData& data = *tmpl->data();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*original));
    int k = -1, seen = 0, wanted = 0;
    // Counts the components of the same exact type that stand before original. Rank is used
    // instead of position because unregistered components are not captured, which shifts the
    // positions.
    for (auto& c : go->components()) {
        if (c.get() == original) break;
        if (typeid(*c) == typeid(*original)) ++wanted;
    }
    // For components A, B, B with the second B as original, wanted is 1: the first B compares 0
    // and the second compares 1, so k is 2. If A is not registered, the captured list is B, B and
    // k is 1. seen advances only on a type match.
    for (size_t i = 0; i < data.nodes[0].components.size(); ++i)
        if (data.nodes[0].components[i].type == info && seen++ == wanted) {
            k = int(i);
            break;
        }
    BuildOptions options;
    options.cloneName = true;
    // Without a parent the clone takes the world pose of the original; under a parent it keeps the
    // captured local pose.
    if (!parent) {
        options.pose = true;
        options.position = go->transform()->position();
        options.rotation = go->transform()->rotation();
    }
    Built built(data);
    auto roots = built.Build(parent, options);
    if (roots.empty()) return nullptr;
    // The transform comes straight from the clone's root, so this case needs no k and stands
    // before the test for it.
    if (original == go->transform()) return roots[0]->transform();
    if (k < 0) {
        Debug::LogError("Instantiate: " + TypeNameOf(typeid(*original)) +
                        " is not registered, so it was not copied");
        return nullptr;
    }
    return built.ComponentAt(0, k);
}

} // namespace detail

namespace {

// Shared end of the overloads. A null template and one without data both log an error and give
// nullptr; of several roots only the first is returned.
GameObject* Make(const Template* tmpl, Transform* parent, const detail::BuildOptions& options) {
    if (!tmpl || !tmpl->data()) {
        Debug::LogError(tmpl ? "Instantiate: template \"" + tmpl->path() + "\" did not load"
                             : std::string("Instantiate: the template is null"));
        return nullptr;
    }
    auto roots = detail::BuildObjects(*tmpl->data(), parent, options);
    return roots.empty() ? nullptr : roots[0];
}

detail::BuildOptions CloneOptions() {
    detail::BuildOptions o;
    o.cloneName = true;
    return o;
}

detail::BuildOptions PoseOptions(Vector3 position, Quaternion rotation) {
    detail::BuildOptions o = CloneOptions();
    o.pose = true;
    o.position = position;
    o.rotation = rotation;
    return o;
}

} // namespace

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    return Make(&tmpl, parent, CloneOptions());
}
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent) {
    return Make(tmpl.get(), parent, CloneOptions());
}
GameObject* Instantiate(const std::shared_ptr<Template>& tmpl, Transform* parent) {
    return Make(tmpl.get(), parent, CloneOptions());
}
GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    return Make(&tmpl, parent, PoseOptions(position, rotation));
}
GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Make(tmpl.get(), parent, PoseOptions(position, rotation));
}
GameObject* Instantiate(const std::shared_ptr<Template>& tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Make(tmpl.get(), parent, PoseOptions(position, rotation));
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is null");
        return nullptr;
    }
    // The captured template is a temporary that lives until Make returns, long enough for the
    // build that reads its data.
    if (parent) return Make(Template::Capture(*original).get(), parent, CloneOptions());
    Transform* t = original->transform();
    return Make(Template::Capture(*original).get(), nullptr, PoseOptions(t->position(), t->rotation()));
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is null");
        return nullptr;
    }
    return Make(Template::Capture(*original).get(), parent, PoseOptions(position, rotation));
}

} // namespace engine
