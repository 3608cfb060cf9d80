// Template part of the type registry: field-type classification and the builder.
#pragma once

#include "engine/core/GameObject.h"

#include <type_traits>

namespace engine {

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = std::remove_const_t<T>;
};

template <class M> FieldType MakeFieldType() {
    FieldType t{};
    t.cppType = typeid(M);
    if constexpr (std::is_same_v<M, bool>)
        t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>)
        t.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>)
        t.kind = FieldKind::String;
    else if constexpr (std::is_enum_v<M>) {
        t.kind = FieldKind::Enum;
        t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const M*>(f)); };
        t.setEnum = [](void* f, int v) { *static_cast<M*>(f) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, Vector2>)
        t.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>)
        t.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Vector4>)
        t.kind = FieldKind::Vector4;
    else if constexpr (std::is_same_v<M, Quaternion>)
        t.kind = FieldKind::Quaternion;
    else if constexpr (std::is_same_v<M, Color>)
        t.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Rect>)
        t.kind = FieldKind::Rect;
    else if constexpr (std::is_same_v<M, LayerMask>)
        t.kind = FieldKind::LayerMask;
    else if constexpr (std::is_same_v<M, EventList>)
        t.kind = FieldKind::EventList;
    else if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        t.kind = FieldKind::ObjectRef;
        t.refTarget = typeid(Target);
        t.setRef = [](void* f, Object* v) {
            if (!v) {
                static_cast<M*>(f)->Reset();
                return true;
            }
            Target* p = dynamic_cast<Target*>(v);
            if (!p) return false;
            *static_cast<M*>(f) = M(p);
            return true;
        };
        t.getRef = [](const void* f) -> Object* { return static_cast<const M*>(f)->get(); };
    } else if constexpr (IsSharedPtr<M>::value) {
        using Target = typename IsSharedPtr<M>::Target;
        t.kind = FieldKind::Asset;
        t.assetType = typeid(Target);
        t.setAsset = [](void* f, std::shared_ptr<void> v) {
            *static_cast<M*>(f) = std::static_pointer_cast<Target>(v);
        };
        t.getAsset = [](const void* f) -> std::shared_ptr<void> {
            return std::const_pointer_cast<Target>(*static_cast<const M*>(f));
        };
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.listSize = [](const void* l) { return static_cast<const M*>(l)->size(); };
        t.listResize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
        t.listAt = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else {
        static_assert(std::is_class_v<M>, "unsupported serialised field type");
        t.kind = FieldKind::Record;
    }
    return t;
}
} // namespace detail

template <class M> const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<M>();
    return type;
}

/// Fluent registration of one type's fields and methods.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// A serialised field, by its data-model name.
    template <class M> TypeBuilder& Field(std::string name, M T::*member) {
        _info.fields.push_back({std::move(name), &FieldTypeOf<M>(),
                                [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
        return *this;
    }

    /// A method without arguments (invoke-by-name and event lists).
    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        MethodInfo m{std::move(name), ArgKind::None, typeid(void), nullptr};
        m.call = [fn](Object* self, const MethodArg&) { (Cast(self)->*fn)(); };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    /// A method with one argument of a kind event lists can pass.
    template <class A> TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        MethodInfo m{std::move(name), ArgKind::None, typeid(void), nullptr};
        if constexpr (std::is_same_v<P, bool>) {
            m.arg = ArgKind::Bool;
            m.call = [fn](Object* self, const MethodArg& a) { (Cast(self)->*fn)(a.b); };
        } else if constexpr (std::is_same_v<P, int>) {
            m.arg = ArgKind::Int;
            m.call = [fn](Object* self, const MethodArg& a) { (Cast(self)->*fn)(a.i); };
        } else if constexpr (std::is_same_v<P, float>) {
            m.arg = ArgKind::Float;
            m.call = [fn](Object* self, const MethodArg& a) { (Cast(self)->*fn)(a.f); };
        } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
            m.arg = ArgKind::String;
            m.call = [fn](Object* self, const MethodArg& a) { (Cast(self)->*fn)(a.s); };
        } else if constexpr (std::is_pointer_v<P>) {
            using O = std::remove_pointer_t<P>;
            m.arg = ArgKind::Object;
            m.objectArgType = typeid(O);
            m.call = [fn](Object* self, const MethodArg& a) {
                (Cast(self)->*fn)(dynamic_cast<O*>(a.object.get()));
            };
        } else {
            static_assert(sizeof(P) == 0, "unsupported method argument type");
        }
        _info.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info() { return _info; }

private:
    static T* Cast(Object* self) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(self);
        else
            return reinterpret_cast<T*>(self);
    }
    TypeInfo& _info;
};

template <class T, class Base> TypeBuilder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component<T>: T must derive from Component");
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "Component<T, Base>: Base must be a base of T");
        base = Find(typeid(Base));
        ENGINE_ASSERT(base, "register the base type before the derived one");
    }
    TypeInfo& info = Add(std::move(name), typeid(T), base);
    info.isComponent = true;
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.addComponent = [](GameObject* go) -> engine::Component* { return go->AddComponent<T>(); };
    return TypeBuilder<T>(info);
}

template <class T> TypeBuilder<T> TypeRegistry::Record(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T), nullptr);
    return TypeBuilder<T>(info);
}

template <class E> void TypeRegistry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info;
    info.name = std::move(name);
    info.type = typeid(E);
    for (auto& [n, v] : values)
        info.values.emplace_back(n, static_cast<int>(v));
    AddEnum(std::move(info));
}

template <NamedEnum E> void TypeRegistry::Enum(std::string name) {
    EnumInfo info;
    info.name = std::move(name);
    info.type = typeid(E);
    for (const EnumEntry<E>& e : EnumNames(E{}))
        info.values.emplace_back(std::string(e.name), static_cast<int>(e.value));
    AddEnum(std::move(info));
}

} // namespace engine
