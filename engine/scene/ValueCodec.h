// Field values between JSON, the typed template form and live memory, all through the type
// registry: read (JSON → Value, checking kinds), apply (Value → a live field), capture (a
// live field → Value) and write (Value → JSON text). References and event targets need a
// scene context, given by the template reader, instantiator or capturer. Internal.
#pragma once

#include "engine/scene/JsonSupport.h"
#include "engine/scene/JsonWriter.h"
#include "engine/scene/TemplateData.h"

#include <typeindex>

namespace engine::detail {

/// Resolves references while reading (the template parser implements it).
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// A reference object ({"ref": id, "path": ..., "component": ..., "index": ...}) to
    /// something that must be of type `want`.
    virtual bool ResolveRef(const Json& j, const JsonPlace& ptr, std::type_index want, RefValue& out,
                            Diagnostics& d) = 0;
    /// An event call's target: the reference `target`, narrowed to the component named
    /// `component` (empty: the game object itself). Sets the target's registered type.
    virtual bool ResolveTarget(const Json& target, const JsonPlace& ptr, const Json* component,
                               const JsonPlace& componentPtr, RefValue& out, const TypeInfo*& type,
                               Diagnostics& d) = 0;
};

struct ReadOptions {
    /// Keys that name no field: an error (designer data) or ignored (save files).
    bool unknownFieldsAreErrors = true;
    /// Without a resolver only null references and empty event lists are accepted.
    RefResolver* refs = nullptr;
};

bool ReadValue(const Json& j, const FieldType& type, const JsonPlace& ptr, const ReadOptions& options,
               Value& out, Diagnostics& d);
/// Reads the members of a JSON object as fields of `type` (and its bases).
bool ReadFields(const Json& object, const TypeInfo& type, const JsonPlace& ptr, const ReadOptions& options,
                std::vector<FieldValue>& out, Diagnostics& d);
/// Puts `from` over `into`: same fields are replaced, records merged field by field.
void MergeFields(std::vector<FieldValue>& into, const std::vector<FieldValue>& from);

/// Maps template references to live objects while applying values.
class RefTargets {
public:
    virtual ~RefTargets() = default;
    virtual Object* Resolve(const RefValue& ref) const = 0;
};

/// Writes the values into a live component (fields of its type and bases).
void ApplyComponentFields(const std::vector<FieldValue>& fields, Component* component,
                          const RefTargets* targets);
/// Writes the values into a plain record in memory.
void ApplyRecordFields(const std::vector<FieldValue>& fields, void* record, const RefTargets* targets);

/// Maps live objects to template references while capturing.
class RefNamer {
public:
    virtual ~RefNamer() = default;
    virtual RefValue RefOf(Object* object) const = 0;
};

/// Every field of a live component (bases first), in declaration order.
void CaptureComponentFields(const TypeInfo& type, Component* component, const RefNamer* namer,
                            std::vector<FieldValue>& out);
void CaptureRecordFields(const TypeInfo& type, const void* record, const RefNamer* namer,
                         std::vector<FieldValue>& out);

/// Writes references and event calls (the template writer implements it).
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual void WriteRef(JsonWriter& w, const RefValue& ref) const = 0;
    virtual void WriteCall(JsonWriter& w, const CallValue& call) const = 0;
};

void WriteValue(JsonWriter& w, const Value& value, const FieldType& type, const RefWriter* refs);
/// The fields as members of the current object, in the order given.
void WriteFields(JsonWriter& w, const std::vector<FieldValue>& fields, const RefWriter* refs);

/// The registered type name of a FieldType's C++ type, demangled when unregistered.
std::string TypeNameOf(std::type_index t);

} // namespace engine::detail
