// The type registry: every component type and plain record registers its serialised fields
// (by the game's data-model names) and its invokable methods, once, from its folder's
// registration function. The scene loader reads and writes fields through it; invoke-by-name
// and event lists call methods through it.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class EventList;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Rect;
struct LayerMask;

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    LayerMask,
    ObjectRef, ///< Ref<T> to a scene object, transform or component
    Asset,     ///< std::shared_ptr<T> to a loaded resource (sprite, clip, template, ...)
    List,      ///< std::vector<E>
    Record,    ///< a registered plain struct, stored by value
    EventList, ///< engine::EventList
};

/// Type-erased description of one C++ field type; one static instance per type.
struct FieldType {
    FieldKind kind;
    std::type_index cppType = typeid(void);
    // Enum: the value as its underlying int.
    int (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int value) = nullptr;
    // ObjectRef: the referenced type (Object, GameObject, Transform or a component type).
    std::type_index refTarget = typeid(void);
    /// Stores value in the Ref; false (and nothing stored) when value is not of the target type.
    bool (*setRef)(void* field, Object* value) = nullptr;
    Object* (*getRef)(const void* field) = nullptr;
    // Asset: the resource type.
    std::type_index assetType = typeid(void);
    void (*setAsset)(void* field, std::shared_ptr<void> value) = nullptr;
    std::shared_ptr<void> (*getAsset)(const void* field) = nullptr;
    // List.
    const FieldType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t n) = nullptr;
    void* (*listAt)(void* list, size_t i) = nullptr;
};

template <class M> const FieldType& FieldTypeOf();

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// Address of the field inside an object of the declaring type.
    std::function<void*(void* self)> address;
};

/// The argument kinds of methods that event lists and invoke-by-name can call.
enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodArg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    Ref<Object> object;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// For ArgKind::Object: the type the argument must be (Object, GameObject, a component...).
    std::type_index objectArgType = typeid(void);
    /// Calls the method on self (an object of the declaring type).
    std::function<void(Object* self, const MethodArg& arg)> call;
};

struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, int>> values;
    const int* ValueOf(std::string_view n) const;
    const std::string* NameOf(int v) const;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    /// Components: adds a new instance to the object (nullptr for abstract types).
    std::function<Component*(GameObject*)> addComponent;
    /// Components: casts an object to this type; nullptr when it is not one.
    std::function<void*(Object*)> fromObject;
    /// Records: default-constructs into storage of the right type (used by lists and tests).
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    /// This type's own field, then its bases'.
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

template <class T> class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    /// Registers a component type (T derives from Base, itself registered first or void).
    template <class T, class Base = void> TypeBuilder<T> Component(std::string name);
    /// Registers a plain record (a struct stored by value).
    template <class T> TypeBuilder<T> Record(std::string name);
    template <class E> void Enum(std::string name, std::vector<std::pair<std::string, E>> values);
    /// Registers an enum declared with CC_ENUM (engine/core/EnumNames.h): its stored names are
    /// its enumerators' names, from the table declared beside it.
    template <NamedEnum E> void Enum(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    /// The most derived registered type of obj (walks up to the closest registered base).
    const TypeInfo* Of(const Object& obj) const;
    const EnumInfo* FindEnum(std::type_index t) const;
    const EnumInfo* FindEnum(std::string_view name) const;
    /// Every registered enumeration, by name.
    std::vector<const EnumInfo*> Enums() const;

    /// Internal: adds or returns the entry for t.
    TypeInfo& Add(std::string name, std::type_index t, const TypeInfo* base);
    void AddEnum(EnumInfo info);

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> _byType;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> _enums;
    std::unordered_map<std::string, EnumInfo*> _enumsByName;
};

} // namespace engine

#include "engine/core/TypeRegistry.inl"

// Names written once. A field registered under its member's own name:
//
//   r.Component<CorvaneCarController, MonoBehaviour>("CorvaneCarController")
//       .CC_FIELD(CorvaneCarController, maxSpeed);  // stored as "maxSpeed"
//   r.Component<RectTransform, Transform>("RectTransform")
//       .Field("anchorMin", &RectTransform::_anchorMin); // a stored name of its own
//
// and an enumeration's names taken from its enumerators. An enum declared from one list
// (CC_ENUM, engine/core/EnumNames.h) carries its own table:
//
//   CC_ENUM(Controller, Steering, Joystick);           // beside the enum's users, in its header
//   r.Enum<Controller>("Controller");                  // stored as "Steering", "Joystick"
//
// CC_ENUM_NAMES builds the table from a list at the call, for an enum declared elsewhere
// (one this game does not own):
//
//   r.Enum<Mode>("Mode", CC_ENUM_NAMES(Mode, Steering, Joystick));
#define CC_FIELD(Type, member) Field(#member, &Type::member)

#define CC_ENUM_NAMES(Enum, ...)                                                                             \
    std::vector<std::pair<std::string, Enum>> {                                                              \
        CC_DETAIL_FOR_EACH(CC_DETAIL_ENUM_NAME, Enum, __VA_ARGS__)                                           \
    }
#define CC_DETAIL_ENUM_NAME(Enum, value) {#value, Enum::value},
