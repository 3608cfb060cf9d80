/*
 * Carries field values between three forms: JSON text, the neutral Value tree, and the memory of
 * live objects. ReadFields and ReadValue turn JSON into Values and report each problem with its
 * place; the Apply functions store Values into objects, the Capture functions fill Values from
 * objects, and WriteFields and WriteValue print them. All four directions switch on FieldKind and
 * must agree on which Value member holds a kind, so a changed representation has to be altered in
 * each of them. Lists and records recurse. References stay symbolic inside a Value, and interfaces
 * supplied by the caller (resolver, targets, namer, writer) translate them at the edges.
 */
#include "engine/scene/ValueCodec.h"

#include "engine/core/EventList.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ResourcesInternal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cxxabi.h>
#include <limits>
#include <tuple>

namespace engine::detail {

// A name for messages: the registered type name wins, then the registered enum name, then the
// demangled C++ name. When demangling fails the raw mangled name is used, so there is some text in
// each case.
std::string TypeNameOf(std::type_index t) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(t)) return info->name;
    if (const EnumInfo* e = TypeRegistry::Instance().FindEnum(t)) return e->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : t.name();
    // __cxa_demangle allocates with malloc, so the buffer is released with free, and only after
    // its text has been copied into out. Freeing null after a failure is allowed.
    std::free(demangled);
    return out;
}

namespace {

// The phrases complete "expected ..." in Expected, so they describe the JSON shape a content
// author must type, not the C++ type. A quaternion therefore reads as Euler angles.
const char* KindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool:
        return "a boolean";
    case FieldKind::Int:
        return "an integer";
    case FieldKind::Float:
    case FieldKind::Double:
        return "a number";
    case FieldKind::String:
        return "a string";
    case FieldKind::Enum:
        return "an enum name";
    case FieldKind::Vector2:
        return "[x, y]";
    case FieldKind::Vector3:
        return "[x, y, z]";
    case FieldKind::Vector4:
        return "[x, y, z, w]";
    case FieldKind::Quaternion:
        return "Euler angles [x, y, z] in degrees";
    case FieldKind::Color:
        return "[r, g, b, a] or \"#RRGGBB[AA]\"";
    case FieldKind::Rect:
        return "[x, y, width, height]";
    case FieldKind::LayerMask:
        return "a layer mask (an integer or a list of layer names)";
    case FieldKind::ObjectRef:
        return "a reference {\"ref\": id} or null";
    case FieldKind::Asset:
        return "a resource path or null";
    case FieldKind::List:
        return "a list";
    case FieldKind::Record:
        return "an object of fields";
    case FieldKind::EventList:
        return "a list of event calls";
    }
    return "a value";
}

// Returns false so that a reader can report and fail in one statement: return Expected(...).
bool Expected(const Json& j, const FieldType& type, const JsonPlace& ptr, Diagnostics& d) {
    d.Error(ptr, std::string("expected ") + KindName(type.kind) + ", got " + Describe(j));
    return false;
}

// A JSON number (integers too) or one of the strings the writer uses for non-finite values.
bool ReadNumber(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    // The spelling must match exactly, so "nan" or "1.5" is refused. No error is reported here
    // because each caller words its own, and out stays untouched on failure.
    if (j.is_string()) {
        const auto& s = j.str();
        if (s == "NaN")
            out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<double>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

// Reads a double that will later be narrowed to float. On a range error out has already been
// written, so callers must go by the result and not by the value.
bool ReadFloat(const Json& j, const JsonPlace& ptr, double& out, Diagnostics& d) {
    if (!ReadNumber(j, out)) {
        d.Error(ptr, "expected a number, got " + Describe(j));
        return false;
    }
    // Only finite numbers are range checked: 1e39 is above FLT_MAX (about 3.4e38) and is refused,
    // because narrowing it would be undefined, while an explicit "Infinity" passes and stays
    // infinite.
    if (std::isfinite(out) && std::fabs(out) > FLT_MAX) {
        d.Error(ptr, "number " + j.dump() + " is out of range for a 32-bit float");
        return false;
    }
    return true;
}

// Accepts JSON integers that fit a 32-bit int, although out is 64 bits wide. Later casts of the
// result to int, as in ReadEnum and ApplyValue, rely on this range.
bool ReadInt(const Json& j, const JsonPlace& ptr, int64_t& out, Diagnostics& d) {
    if (!j.is_number_integer()) {
        d.Error(ptr, "expected an integer, got " + Describe(j));
        return false;
    }
    // Unsigned values are compared before any conversion to signed. Otherwise 18446744073709551615
    // would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) {
            d.Error(ptr, "integer " + j.dump() + " is out of range for a 32-bit integer");
            return false;
        }
        out = int64_t(u);
        return true;
    }
    out = j.get<int64_t>();
    if (out < std::numeric_limits<int>::min() || out > std::numeric_limits<int>::max()) {
        d.Error(ptr, "integer " + j.dump() + " is out of range for a 32-bit integer");
        return false;
    }
    return true;
}

// Reads an array of exactly n numbers into out, which must have room for n floats. A bad element
// does not end the loop, so every bad one gets its own error; its slot in out is left as it was.
bool ReadFloats(const Json& j, const FieldType& type, const JsonPlace& ptr, size_t n, float* out,
                Diagnostics& d) {
    if (!j.is_array() || j.size() != n) return Expected(j, type, ptr, d);
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        double v;
        if (ReadFloat(j[i], JsonPlace(ptr, i), v, d))
            out[i] = float(v);
        else
            ok = false;
    }
    return ok;
}

// Takes either a value's name or its integer, and stores the integer in out.i. An integer must
// equal one of the registered values, so with values 1 and 2 registered, a combined 3 is refused.
bool ReadEnum(const Json& j, const FieldType& type, const JsonPlace& ptr, Value& out, Diagnostics& d) {
    const EnumInfo* e = TypeRegistry::Instance().FindEnum(type.cppType);
    if (!e) {
        d.Error(ptr, "enum type " + TypeNameOf(type.cppType) + " is not registered");
        return false;
    }
    // Built only when an error needs it, so a successful read does not pay for joining the names.
    auto names = [e] {
        std::string s;
        for (auto& [n, v] : e->values)
            s += (s.empty() ? "" : ", ") + n;
        return s;
    };
    if (j.is_string()) {
        const int* v = e->ValueOf(j.str());
        if (!v) {
            d.Error(ptr, e->name + " has no value " + j.dump() + " (values: " + names() + ")");
            return false;
        }
        out.i = *v;
        return true;
    }
    if (j.is_number_integer()) {
        int64_t v;
        if (!ReadInt(j, ptr, v, d)) return false;
        // The cast loses nothing, since ReadInt has already limited v to the int range.
        if (!e->NameOf(int(v))) {
            d.Error(ptr, e->name + " has no value " + j.dump() + " (values: " + names() + ")");
            return false;
        }
        out.i = v;
        return true;
    }
    d.Error(ptr, "expected a " + e->name + " name (" + names() + "), got " + Describe(j));
    return false;
}

// Both forms end as a sign-extended 32-bit pattern in out.i: an integer is taken as the mask
// itself, a list of names sets one bit per layer. An empty list gives 0.
bool ReadLayerMask(const Json& j, const FieldType& type, const JsonPlace& ptr, Value& out, Diagnostics& d) {
    if (j.is_number_integer()) {
        // 4294967295 becomes 0xFFFFFFFF and then -1, the same value as the signed spelling.
        // Negative numbers and those wider than 32 bits go on to ReadInt, which accepts the former
        // within int range and refuses the latter.
        if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFFFFull) {
            // Masks with the top bit set (Everything = -1) may be written unsigned.
            out.i = int64_t(int32_t(uint32_t(j.get<uint64_t>())));
            return true;
        }
        return ReadInt(j, ptr, out.i, d);
    }
    if (!j.is_array()) return Expected(j, type, ptr, d);
    uint32_t mask = 0;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& n = j[i];
        // An entry that is not a string gets -1 like an unknown name, so one check covers both.
        // The loop then continues, to report all bad entries in one go.
        int layer = n.is_string() ? LayerMask::NameToLayer(n.str()) : -1;
        if (layer < 0) {
            d.Error(JsonPlace(ptr, i), "unknown layer " + n.dump());
            ok = false;
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9; naming a layer twice changes nothing. The shift needs a
        // layer index below 32.
        mask |= 1u << layer;
    }
    // Goes through int32_t so that a list containing layer 31 yields the same negative number as
    // the integer form, not a large positive one.
    out.i = int32_t(mask);
    return ok;
}

// Reads one event call. The keys are collected first and interpreted afterwards, because each step
// needs the one before it, whatever order the JSON has: the target gives the type, the type gives
// the method, and the method decides what "arg" must be. o.refs must not be null; ReadValue checks
// that before it reads any call.
bool ReadCall(const Json& j, const JsonPlace& ptr, const ReadOptions& o, CallValue& call, Diagnostics& d) {
    if (!j.is_object()) {
        d.Error(ptr, "expected an event call {\"target\": ..., \"method\": ...}, got " + Describe(j));
        return false;
    }
    bool ok = true;
    const Json* target = nullptr;
    const Json* component = nullptr;
    const Json* method = nullptr;
    const Json* arg = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string_view k = it.key();
        if (k == "target")
            target = &it.value();
        else if (k == "component")
            component = &it.value();
        else if (k == "method")
            method = &it.value();
        else if (k == "arg")
            arg = &it.value();
        else {
            // An unknown key makes the call fail in the end but does not stop it here, so that
            // errors in the target, method or argument are reported in the same run.
            d.Error(JsonPlace(ptr, k), "unknown key in an event call (keys: target, component, method, arg)");
            ok = false;
        }
    }
    if (!target) {
        d.Error(ptr, "event call without a \"target\"");
        return false;
    }
    if (!method || !method->is_string()) {
        if (method)
            d.Error(JsonPlace(ptr, "method"), "event call needs a \"method\" name");
        else
            d.Error(ptr, "event call needs a \"method\" name");
        return false;
    }
    const TypeInfo* type = nullptr;
    // The resolver also hands back the type of what it found, which the method lookup below
    // depends on.
    if (!o.refs->ResolveTarget(*target, JsonPlace(ptr, "target"), component, JsonPlace(ptr, "component"),
                               call.target, type, d))
        return false;
    const std::string name(method->str());
    call.method = type ? type->FindMethod(name) : nullptr;
    if (!call.method) {
        // Lists the methods a caller could have meant, those of the type itself first and then
        // those of its bases. With no type the list stays empty and is left out of the message.
        std::string known;
        for (const TypeInfo* t = type; t; t = t->base)
            for (auto& m : t->methods)
                known += (known.empty() ? "" : ", ") + m.name;
        d.Error(JsonPlace(ptr, "method"), (type ? type->name : std::string("the target")) +
                                              " has no method \"" + name + "\"" +
                                              (known.empty() ? "" : " (methods: " + known + ")"));
        return false;
    }
    const JsonPlace argPtr(ptr, "arg");
    // The kind is recorded even for object arguments, whose reference goes to call.object instead:
    // ApplyValue looks at arg.kind to decide whether to resolve it.
    call.arg.kind = call.method->arg;
    // Leaving the switch with break means the argument is absent or of the wrong JSON kind, and
    // leads to the shared error below. The cases return ok rather than true to keep an earlier
    // unknown-key failure.
    switch (call.method->arg) {
    case ArgKind::None:
        if (arg && !arg->is_null()) {
            d.Error(argPtr, name + " takes no argument");
            return false;
        }
        return ok;
    case ArgKind::Bool:
        if (!arg || !arg->is_boolean()) break;
        call.arg.b = arg->get<bool>();
        return ok;
    case ArgKind::Int: {
        if (!arg || !arg->is_number_integer()) break;
        int64_t v;
        // ReadInt has already reported the range error, so this returns at once; a break would add
        // a second, misleading message.
        if (!ReadInt(*arg, argPtr, v, d)) return false;
        call.arg.i = int(v);
        return ok;
    }
    case ArgKind::Float: {
        double v;
        if (!arg || !ReadNumber(*arg, v)) break;
        call.arg.f = float(v);
        return ok;
    }
    case ArgKind::String:
        if (!arg || !arg->is_string()) break;
        call.arg.s = arg->get<std::string>();
        return ok;
    case ArgKind::Object:
        // An object argument may be left out or null, unlike the boolean, number and string kinds.
        // call.object then keeps its empty default.
        if (!arg || arg->is_null()) return ok;
        if (!arg->is_object()) break;
        // ResolveRef stands before ok so that it runs, and reports its errors, even when the call
        // has already failed.
        return o.refs->ResolveRef(*arg, argPtr, call.method->objectArgType, call.object, d) && ok;
    }
    // Indexed by the numeric value of ArgKind, so the order here must follow the enum's; a new
    // kind needs an entry in the same position.
    static const char* kArgNames[] = {"nothing",  "a boolean", "an integer",
                                      "a number", "a string",  "an object reference"};
    // A missing argument has no place of its own in the document, so the error then points at the
    // whole call.
    d.Error((arg ? argPtr : ptr).Text(), name + " takes " + kArgNames[int(call.method->arg)] +
                                             " as \"arg\", got " +
                                             (arg ? Describe(*arg) : std::string("no argument")));
    return false;
}

} // namespace

namespace {

// Physical quantities that the engine divides by, sizes shapes with or counts with: a
// negative or non-finite value there makes the simulation misbehave (a negative mass turns a
// body inside out, an infinite radius poisons every contact), so content is refused with the
// field's place instead. Keyed by the declaring type and the field.
enum class Quantity { Positive, NonNegative };

// Finds the rule for a field, or null when it has none. owner must be the type that declares the
// field, not the component's own type, otherwise an inherited field would miss its rule. The match
// is by name, so renaming a type or field means changing its entry here too. The returned pointer
// stays valid because the table is static.
const Quantity* QuantityOf(const TypeInfo& owner, const FieldInfo& field) {
    static const std::vector<std::tuple<std::string_view, std::string_view, Quantity>> kRules = {
        {"Rigidbody", "mass", Quantity::Positive},
        {"Rigidbody", "drag", Quantity::NonNegative},
        {"Rigidbody", "angularDrag", Quantity::NonNegative},
        {"BoxCollider", "size", Quantity::NonNegative},
        {"SphereCollider", "radius", Quantity::NonNegative},
        {"CapsuleCollider", "radius", Quantity::NonNegative},
        {"CapsuleCollider", "height", Quantity::NonNegative},
        {"WheelCollider", "radius", Quantity::Positive},
        {"WheelCollider", "mass", Quantity::Positive},
        {"WheelCollider", "suspensionDistance", Quantity::NonNegative},
        {"JointSpring", "spring", Quantity::NonNegative},
        {"JointSpring", "damper", Quantity::NonNegative},
        {"ParticleSystem", "maxParticles", Quantity::NonNegative},
        {"ParticleBurst", "count", Quantity::NonNegative},
    };
    for (auto& [type, name, rule] : kRules)
        if (owner.name == type && field.name == name) return &rule;
    return nullptr;
}

// Applies the rule, if any, to a value that ReadValue has already accepted; v.kind must be set, as
// it selects the numbers to test.
bool CheckQuantity(const TypeInfo& owner, const FieldInfo& field, const Value& v, const JsonPlace& ptr,
                   Diagnostics& d) {
    const Quantity* rule = QuantityOf(owner, field);
    if (!rule) return true;
    // NaN and both infinities fail first. At exactly 0 the rules differ: a Rigidbody mass of 0 is
    // refused, a drag of 0 is accepted.
    auto fits = [&](double x) { return std::isfinite(x) && (*rule == Quantity::Positive ? x > 0 : x >= 0); };
    auto text = [](double x) {
        if (std::isnan(x)) return std::string("NaN");
        if (std::isinf(x)) return std::string(x > 0 ? "Infinity" : "-Infinity");
        return NumberText(x);
    };
    // A vector is tested axis by axis: a BoxCollider size of [1, -2, 1] is refused with "got -2".
    // Only the first bad number is reported. A kind not handled here leaves the list empty and
    // passes, so a rule on such a field needs a branch of its own.
    std::vector<double> values;
    if (v.kind == FieldKind::Float || v.kind == FieldKind::Double)
        values = {v.d};
    else if (v.kind == FieldKind::Int)
        values = {double(v.i)};
    else if (v.kind == FieldKind::Vector3)
        values = {v.v[0], v.v[1], v.v[2]};
    for (double x : values)
        if (!fits(x)) {
            d.Error(ptr, owner.name + "." + field.name + " must be a finite number " +
                             (*rule == Quantity::Positive ? "above 0" : "of 0 or more") + ", got " + text(x));
            return false;
        }
    return true;
}

} // namespace

// Reads one JSON value as the given type. out should be a fresh Value: a null that the kind
// permits returns true and leaves everything but the kind at its default, which means an empty
// string, reference, asset or list. On false an error has been reported and out may be partly
// filled.
bool ReadValue(const Json& j, const FieldType& type, const JsonPlace& ptr, const ReadOptions& o, Value& out,
               Diagnostics& d) {
    out.kind = type.kind;
    switch (type.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return Expected(j, type, ptr, d);
        out.b = j.get<bool>();
        return true;
    case FieldKind::Int:
        return ReadInt(j, ptr, out.i, d);
    case FieldKind::Float:
        return ReadFloat(j, ptr, out.d, d);
    case FieldKind::Double:
        if (!ReadNumber(j, out.d)) return Expected(j, type, ptr, d);
        return true;
    case FieldKind::String:
        if (j.is_null()) return true;
        if (!j.is_string()) return Expected(j, type, ptr, d);
        out.s = j.get<std::string>();
        return true;
    case FieldKind::Enum:
        return ReadEnum(j, type, ptr, out, d);
    case FieldKind::Vector2:
        return ReadFloats(j, type, ptr, 2, out.v, d);
    case FieldKind::Vector3:
        return ReadFloats(j, type, ptr, 3, out.v, d);
    case FieldKind::Vector4:
        return ReadFloats(j, type, ptr, 4, out.v, d);
    case FieldKind::Rect:
        return ReadFloats(j, type, ptr, 4, out.v, d);
    case FieldKind::Quaternion: {
        float e[3];
        if (!ReadFloats(j, type, ptr, 3, e, d)) return false;
        // The file holds degrees but the Value holds the quaternion as x, y, z, w, so Apply and
        // Capture copy it unconverted, and WriteValue turns it back into angles.
        Quaternion q = Quaternion::Euler(e[0], e[1], e[2]);
        out.v[0] = q.x, out.v[1] = q.y, out.v[2] = q.z, out.v[3] = q.w;
        return true;
    }
    case FieldKind::Color:
        if (j.is_string()) {
            Color c;
            const std::string s(j.str());
            // "#RRGGBB" or "#RRGGBBAA" only: the parser also takes the bare digits.
            if (s.empty() || s[0] != '#' || !Color::TryParseHtml(s.c_str(), c))
                return Expected(j, type, ptr, d);
            out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
            return true;
        }
        // Three numbers mean an opaque colour. Alpha is set beforehand because ReadFloats fills
        // only the first three slots. Any other shape goes to the four-number read, which reports
        // the mismatch.
        if (j.is_array() && j.size() == 3) {
            out.v[3] = 1.0f;
            return ReadFloats(j, type, ptr, 3, out.v, d);
        }
        return ReadFloats(j, type, ptr, 4, out.v, d);
    case FieldKind::LayerMask:
        return ReadLayerMask(j, type, ptr, out, d);
    case FieldKind::ObjectRef:
        if (j.is_null()) return true;
        if (!j.is_object()) return Expected(j, type, ptr, d);
        // Null was accepted above, so a document read without a resolver can still clear a
        // reference; only naming an object needs one.
        if (!o.refs) {
            d.Error(ptr, "object references are only possible in scenes and templates");
            return false;
        }
        return o.refs->ResolveRef(j, ptr, type.refTarget, out.ref, d);
    case FieldKind::Asset: {
        if (j.is_null()) return true;
        if (!j.is_string()) return Expected(j, type, ptr, d);
        // The path is kept beside the loaded asset: WriteValue prints the path, and ApplyValue can
        // load by it when no pointer is at hand.
        out.s = j.get<std::string>();
        if (out.s.empty()) return true;
        std::string error;
        out.asset = Resources::LoadAssetRaw(type.assetType, out.s, false, &error);
        if (!out.asset) {
            d.Error(ptr, "cannot load " + TypeNameOf(type.assetType) + " \"" + out.s + "\": " + error);
            return false;
        }
        // A template still being read may be reached from its own fields. Holding it strongly
        // there would make it own itself through a shared_ptr cycle and never be freed, so the
        // strong pointer is swapped for pendingAsset, which ApplyValue locks when the value is
        // used.
        if (IsTemplateBeingRead(out.asset.get())) {
            out.pendingAsset = out.asset;
            out.asset.reset();
        }
        return true;
    }
    case FieldKind::List: {
        if (j.is_null()) return true;
        if (!j.is_array()) return Expected(j, type, ptr, d);
        bool ok = true;
        // Sized up front so that items[i] matches element i of the JSON. ReadValue stands before
        // ok in the loop, so later elements are still read, and their errors reported, after one
        // has failed.
        out.items.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            ok = ReadValue(j[i], *type.element, JsonPlace(ptr, i), o, out.items[i], d) && ok;
        return ok;
    }
    case FieldKind::Record: {
        const TypeInfo* info = TypeRegistry::Instance().Find(type.cppType);
        if (!info) {
            d.Error(ptr, "record type " + TypeNameOf(type.cppType) + " is not registered");
            return false;
        }
        if (!j.is_object()) return Expected(j, type, ptr, d);
        return ReadFields(j, *info, ptr, o, out.fields, d);
    }
    case FieldKind::EventList: {
        if (j.is_null()) return true;
        if (!j.is_array()) return Expected(j, type, ptr, d);
        // An empty list names no object and is therefore accepted without a resolver. This check
        // is also what lets ReadCall use o.refs directly.
        if (!j.empty() && !o.refs) {
            d.Error(ptr, "event calls are only possible in scenes and templates");
            return false;
        }
        bool ok = true;
        out.calls.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            ok = ReadCall(j[i], JsonPlace(ptr, i), o, out.calls[i], d) && ok;
        return ok;
    }
    }
    return false;
}

// Appends to out one entry per accepted key, in document order. Fields the JSON does not mention
// get no entry, so applying the result leaves them at what the object already holds. Accepted
// fields stay in out even when others fail and the result is false.
bool ReadFields(const Json& object, const TypeInfo& type, const JsonPlace& ptr, const ReadOptions& o,
                std::vector<FieldValue>& out, Diagnostics& d) {
    if (!object.is_object()) {
        d.Error(ptr, "expected an object of " + type.name + " fields, got " + Describe(object));
        return false;
    }
    bool ok = true;
    out.reserve(out.size() + object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::string_view key = it.key();
        const FieldInfo* field = nullptr;
        const TypeInfo* owner = nullptr;
        // Searches from the type itself up to its bases and stops at the first match, so a derived
        // field hides a base field of the same name. The declaring type is kept as owner, because
        // the field's address is computed from a pointer to that type and the quantity rules are
        // keyed by it.
        for (const TypeInfo* t = &type; t && !field; t = t->base)
            for (auto& f : t->fields)
                if (f.name == key) {
                    field = &f;
                    owner = t;
                    break;
                }
        const JsonPlace fieldPtr(ptr, key);
        if (!field) {
            // In the lenient mode an unknown key is skipped without a message and does not affect
            // the result.
            if (!o.unknownFieldsAreErrors) continue;
            std::string known;
            for (const TypeInfo* t = &type; t; t = t->base)
                for (auto& f : t->fields)
                    known += (known.empty() ? "" : ", ") + f.name;
            d.Error(fieldPtr,
                    type.name + " has no field \"" + std::string(key) + "\"" +
                        (known.empty() ? " (it has no serialised fields)" : " (fields: " + known + ")"));
            ok = false;
            continue;
        }
        // The entry points at the registry's FieldInfo and TypeInfo rather than copying them, so
        // these must outlive every FieldValue.
        FieldValue fv{field, owner, {}};
        if (ReadValue(it.value(), *field->type, fieldPtr, o, fv.value, d) &&
            CheckQuantity(*owner, *field, fv.value, fieldPtr, d)) {
            // A key given twice: nlohmann keeps the last one, so there is only one per field.
            out.push_back(std::move(fv));
        } else {
            ok = false;
        }
    }
    return ok;
}

// Lays the values of from over into. Fields are matched by FieldInfo pointer, not by name, so a
// base and a derived field with equal names stay apart. Fields that only into has are kept, and
// new ones are appended.
void MergeFields(std::vector<FieldValue>& into, const std::vector<FieldValue>& from) {
    for (const FieldValue& f : from) {
        auto it =
            std::find_if(into.begin(), into.end(), [&](const FieldValue& x) { return x.field == f.field; });
        // Records merge field by field: {spring: 10, damper: 1} overlaid with {damper: 2} gives
        // {spring: 10, damper: 2}. Everything else is replaced whole, so an overriding list
        // supplants the old one and is not joined to it.
        if (it == into.end())
            into.push_back(f);
        else if (f.value.kind == FieldKind::Record && it->value.kind == FieldKind::Record)
            MergeFields(it->value.fields, f.value.fields);
        else
            it->value = f.value;
    }
}

// ---- apply ----

namespace {

// Stores v into the field at f. The casts are unchecked: f must point at a live object of exactly
// the C++ type that type describes, and v must have been read or captured for that same type.
void ApplyValue(const Value& v, const FieldType& type, void* f, const RefTargets* targets) {
    switch (type.kind) {
    case FieldKind::Bool:
        *static_cast<bool*>(f) = v.b;
        break;
    case FieldKind::Int:
        *static_cast<int*>(f) = int(v.i);
        break;
    case FieldKind::Float:
        *static_cast<float*>(f) = float(v.d);
        break;
    case FieldKind::Double:
        *static_cast<double*>(f) = v.d;
        break;
    case FieldKind::String:
        *static_cast<std::string*>(f) = v.s;
        break;
    case FieldKind::Enum:
        // Goes through the type's own setter, since the C++ enum is not known here and its
        // underlying size may differ from int.
        type.setEnum(f, int(v.i));
        break;
    case FieldKind::Vector2:
        *static_cast<Vector2*>(f) = {v.v[0], v.v[1]};
        break;
    case FieldKind::Vector3:
        *static_cast<Vector3*>(f) = {v.v[0], v.v[1], v.v[2]};
        break;
    case FieldKind::Vector4:
        *static_cast<Vector4*>(f) = {v.v[0], v.v[1], v.v[2], v.v[3]};
        break;
    case FieldKind::Quaternion:
        *static_cast<Quaternion*>(f) = {v.v[0], v.v[1], v.v[2], v.v[3]};
        break;
    case FieldKind::Color:
        *static_cast<Color*>(f) = {v.v[0], v.v[1], v.v[2], v.v[3]};
        break;
    case FieldKind::Rect:
        *static_cast<Rect*>(f) = Rect(v.v[0], v.v[1], v.v[2], v.v[3]);
        break;
    case FieldKind::LayerMask:
        *static_cast<LayerMask*>(f) = LayerMask(int(v.i));
        break;
    case FieldKind::ObjectRef: {
        // Without targets, or when the reference resolves to nothing, the field is set to null
        // instead of keeping its old value.
        Object* target = targets ? targets->Resolve(v.ref) : nullptr;
        // setRef has to accept null: the failure branch reads the target's name and then clears
        // the field with a second call.
        if (!type.setRef(f, target)) {
            // The reader checks types; only a component replaced at run time can get here.
            Debug::LogError("Reference to " + target->name() + " does not fit a field of type " +
                            TypeNameOf(type.refTarget) + "; left empty");
            type.setRef(f, nullptr);
        }
        break;
    }
    case FieldKind::Asset: {
        // Three sources in order: the asset held by the value, the template that was still being
        // read at the time if it is alive, and last a load by path. If all come up empty the field
        // is cleared.
        std::shared_ptr<void> asset = v.asset;
        if (!asset) asset = v.pendingAsset.lock();
        if (!asset && !v.s.empty()) asset = Resources::LoadAssetRaw(type.assetType, v.s, true);
        type.setAsset(f, asset);
        break;
    }
    case FieldKind::List: {
        // The list takes the value's length before any element is addressed, because resizing may
        // move its storage. Each element pointer is fetched just before use.
        type.listResize(f, v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
            ApplyValue(v.items[i], *type.element, type.listAt(f, i), targets);
        break;
    }
    case FieldKind::Record:
        // Only fields present in the value are written; the record's other members keep what they
        // hold.
        ApplyRecordFields(v.fields, f, targets);
        break;
    case FieldKind::EventList: {
        auto* list = static_cast<EventList*>(f);
        // The value replaces the whole list. A call whose target does not resolve is still added,
        // with an empty target, so the number and order of calls match the value.
        list->calls.clear();
        for (const CallValue& c : v.calls) {
            EventCall call;
            if (Object* target = targets ? targets->Resolve(c.target) : nullptr)
                call.target = Ref<Object>(target);
            call.method = c.method;
            call.arg = c.arg;
            if (c.arg.kind == ArgKind::Object && targets)
                if (Object* arg = targets->Resolve(c.object)) call.arg.object = Ref<Object>(arg);
            list->calls.push_back(std::move(call));
        }
        break;
    }
    }
}

} // namespace

// Writes the given fields into a live component. targets may be null, in which case references end
// up empty.
void ApplyComponentFields(const std::vector<FieldValue>& fields, Component* component,
                          const RefTargets* targets) {
    // Neighbouring fields mostly share the type that declares them: cast once per run.
    const TypeInfo* owner = nullptr;
    // Owners A, A, B need two casts rather than three. The result is cached for as long as the
    // owner stays the same, including a failed cast.
    void* self = nullptr;
    for (const FieldValue& fv : fields) {
        if (fv.owner != owner) {
            owner = fv.owner;
            // A field's address is taken from a pointer to its declaring type, which can differ
            // from the Component pointer when several bases are involved. Types without a
            // conversion use the component pointer as it is.
            self = owner->fromObject ? owner->fromObject(component) : component;
        }
        // A null here means the component is not of the declaring type, so that owner's fields are
        // skipped without a message.
        if (!self) continue;
        ApplyValue(fv.value, *fv.field->type, fv.field->address(self), targets);
    }
}

// Field addresses are taken straight from record, with no cast per owner as components have, so
// record must point at the very type the fields were read for.
void ApplyRecordFields(const std::vector<FieldValue>& fields, void* record, const RefTargets* targets) {
    for (const FieldValue& fv : fields)
        ApplyValue(fv.value, *fv.field->type, fv.field->address(record), targets);
}

// ---- capture ----

namespace {

// The inverse of ApplyValue, with the same requirement on f. out should be a fresh Value, because
// record fields and event calls are appended to it.
void CaptureValue(const void* f, const FieldType& type, const RefNamer* namer, Value& out) {
    out.kind = type.kind;
    switch (type.kind) {
    case FieldKind::Bool:
        out.b = *static_cast<const bool*>(f);
        break;
    case FieldKind::Int:
        out.i = *static_cast<const int*>(f);
        break;
    case FieldKind::Float:
        out.d = *static_cast<const float*>(f);
        break;
    case FieldKind::Double:
        out.d = *static_cast<const double*>(f);
        break;
    case FieldKind::String:
        out.s = *static_cast<const std::string*>(f);
        break;
    case FieldKind::Enum:
        out.i = type.getEnum(f);
        break;
    case FieldKind::Vector2: {
        auto p = *static_cast<const Vector2*>(f);
        out.v[0] = p.x, out.v[1] = p.y;
        break;
    }
    case FieldKind::Vector3: {
        auto p = *static_cast<const Vector3*>(f);
        out.v[0] = p.x, out.v[1] = p.y, out.v[2] = p.z;
        break;
    }
    case FieldKind::Vector4: {
        auto p = *static_cast<const Vector4*>(f);
        out.v[0] = p.x, out.v[1] = p.y, out.v[2] = p.z, out.v[3] = p.w;
        break;
    }
    case FieldKind::Quaternion: {
        auto q = *static_cast<const Quaternion*>(f);
        out.v[0] = q.x, out.v[1] = q.y, out.v[2] = q.z, out.v[3] = q.w;
        break;
    }
    case FieldKind::Color: {
        auto c = *static_cast<const Color*>(f);
        out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
        break;
    }
    case FieldKind::Rect: {
        auto r = *static_cast<const Rect*>(f);
        out.v[0] = r.x, out.v[1] = r.y, out.v[2] = r.width, out.v[3] = r.height;
        break;
    }
    case FieldKind::LayerMask:
        out.i = static_cast<const LayerMask*>(f)->value;
        break;
    case FieldKind::ObjectRef:
        // With an empty reference or no namer, out.ref stays at its default, which WriteValue
        // prints as null.
        if (Object* o = type.getRef(f); o && namer) out.ref = namer->RefOf(o);
        break;
    case FieldKind::Asset:
        out.asset = type.getAsset(f);
        // The path is recorded as well because WriteValue prints only the path; an asset whose
        // path is empty is written as null.
        if (out.asset) out.s = Resources::PathOf(out.asset.get());
        break;
    case FieldKind::List: {
        // listAt takes a mutable pointer, hence the cast; the elements are only read.
        void* list = const_cast<void*>(f);
        size_t n = type.listSize(f);
        out.items.resize(n);
        for (size_t i = 0; i < n; ++i)
            CaptureValue(type.listAt(list, i), *type.element, namer, out.items[i]);
        break;
    }
    case FieldKind::Record:
        // An unregistered record type yields no fields and is later written as an empty object.
        if (const TypeInfo* info = TypeRegistry::Instance().Find(type.cppType))
            CaptureRecordFields(*info, f, namer, out.fields);
        break;
    case FieldKind::EventList:
        for (const EventCall& c : static_cast<const EventList*>(f)->calls) {
            Object* target = c.target.get();
            // Calls that could not be named in a file are left out: those without a method, with
            // an empty target, or captured without a namer. A captured list can therefore be
            // shorter than the live one.
            if (!c.method || !target || !namer) continue;
            CallValue call;
            call.target = namer->RefOf(target);
            call.method = c.method;
            call.arg = c.arg;
            // An object argument is carried by name in call.object. The live reference copied
            // along with arg is dropped, so that the captured data does not point into the running
            // scene.
            call.arg.object.Reset();
            if (Object* arg = c.arg.object.get()) call.object = namer->RefOf(arg);
            out.calls.push_back(std::move(call));
        }
        break;
    }
}

} // namespace

// Captures every registered field of the component, including those still at their defaults. type
// should be the component's own type, since only it and its bases are walked.
void CaptureComponentFields(const TypeInfo& type, Component* component, const RefNamer* namer,
                            std::vector<FieldValue>& out) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base)
        chain.push_back(t);
    // The chain was collected from derived to base and is walked backwards: for C derived from B
    // derived from A the output order is A, B, C. WriteFields keeps that order in the file.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TypeInfo* t = *it;
        void* self = t->fromObject ? t->fromObject(component) : component;
        if (!self) continue;
        for (auto& f : t->fields) {
            FieldValue fv{&f, t, {}};
            CaptureValue(f.address(self), *f.type, namer, fv.value);
            out.push_back(std::move(fv));
        }
    }
}

void CaptureRecordFields(const TypeInfo& type, const void* record, const RefNamer* namer,
                         std::vector<FieldValue>& out) {
    for (auto& f : type.fields) {
        FieldValue fv{&f, &type, {}};
        // The cast away from const is only there because address() takes a mutable pointer;
        // CaptureValue reads through it and changes nothing.
        CaptureValue(f.address(const_cast<void*>(record)), *f.type, namer, fv.value);
        out.push_back(std::move(fv));
    }
}

// ---- write ----

void WriteValue(JsonWriter& w, const Value& v, const FieldType& type, const RefWriter* refs) {
    // Writes the first n slots of v.v on one line. n must match the count that ReadValue expects
    // for the kind, or the file cannot be read back.
    auto floats = [&](int n) {
        w.BeginInlineArray();
        for (int i = 0; i < n; ++i)
            w.Float(v.v[i]);
        w.EndArray();
    };
    switch (type.kind) {
    case FieldKind::Bool:
        w.Bool(v.b);
        break;
    case FieldKind::Int:
        w.Int(v.i);
        break;
    case FieldKind::Float:
        w.Float(float(v.d));
        break;
    case FieldKind::Double:
        w.Double(v.d);
        break;
    case FieldKind::String:
        w.String(v.s);
        break;
    case FieldKind::Enum: {
        const EnumInfo* e = TypeRegistry::Instance().FindEnum(type.cppType);
        // A value without a registered name is written as its number, so the output still carries
        // it.
        const std::string* name = e ? e->NameOf(int(v.i)) : nullptr;
        if (name)
            w.String(*name);
        else
            w.Int(v.i);
        break;
    }
    case FieldKind::Vector2:
        floats(2);
        break;
    case FieldKind::Vector3:
        floats(3);
        break;
    case FieldKind::Vector4:
    case FieldKind::Color:
    case FieldKind::Rect:
        floats(4);
        break;
    case FieldKind::Quaternion: {
        // Converted back to the angles the reader takes. Several angle triples describe one
        // rotation, so the numbers can differ from those first typed while the orientation stays
        // the same up to rounding.
        Vector3 e = Quaternion(v.v[0], v.v[1], v.v[2], v.v[3]).eulerAngles();
        w.BeginInlineArray();
        w.Float(e.x);
        w.Float(e.y);
        w.Float(e.z);
        w.EndArray();
        break;
    }
    case FieldKind::LayerMask:
        // Written as the signed number, so a mask with the top bit set comes out negative;
        // ReadLayerMask accepts that form through ReadInt.
        w.Int(v.i);
        break;
    case FieldKind::ObjectRef:
        if (refs && v.ref.kind != RefValue::Kind::None)
            refs->WriteRef(w, v.ref);
        else
            w.Null();
        break;
    case FieldKind::Asset:
        // Only the path counts here. A value that holds an asset but no path is written as null.
        if (v.s.empty())
            w.Null();
        else
            w.String(v.s);
        break;
    case FieldKind::List:
        w.BeginArray();
        for (const Value& item : v.items)
            WriteValue(w, item, *type.element, refs);
        w.EndArray();
        break;
    case FieldKind::Record:
        w.BeginObject();
        WriteFields(w, v.fields, refs);
        w.EndObject();
        break;
    case FieldKind::EventList:
        w.BeginArray();
        // Without a RefWriter the targets cannot be expressed, so the list is written empty rather
        // than with incomplete calls.
        if (refs)
            for (const CallValue& c : v.calls)
                refs->WriteCall(w, c);
        w.EndArray();
        break;
    }
}

// Writes key and value pairs only. The caller must have opened the object and must close it, as
// the Record case of WriteValue does, which lets a caller put keys of its own beside the fields.
void WriteFields(JsonWriter& w, const std::vector<FieldValue>& fields, const RefWriter* refs) {
    for (const FieldValue& f : fields) {
        w.Key(f.field->name);
        WriteValue(w, f.value, *f.field->type, refs);
    }
}

} // namespace engine::detail
