/*
 * Converts registered records to and from JSON through a list of field values, using the type's
 * registry entry in both directions. Writing captures the fields and prints them as one object.
 * Reading parses, checks and collects the fields first, then applies them to the record in a last
 * step, so each earlier return leaves the record as it was.
 */
#include "engine/scene/RecordJson.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/ValueCodec.h"

namespace engine {

using namespace detail;

namespace {
const TypeInfo& RecordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    ENGINE_ASSERT(info,
                  "the record type must be registered with TypeRegistry::Record before it is serialised");
    return *info;
}
} // namespace

std::string RecordToJson(const void* record, std::type_index type) {
    const TypeInfo& info = RecordType(type);
    std::vector<FieldValue> fields;
    CaptureRecordFields(info, record, nullptr, fields);
    JsonWriter w;
    w.BeginObject();
    WriteFields(w, fields, nullptr);
    w.EndObject();
    return w.Take();
}

bool OverlayRecordJson(std::string_view json, void* record, std::type_index type, std::string& error) {
    const TypeInfo& info = RecordType(type);
    Diagnostics d("JSON text");
    JsonDocument parsed;
    std::string parseError;
    if (!ParseJsonText(json, parsed, parseError)) {
        error = parseError;
        return false;
    }
    const Json& doc = parsed.root();
    if (!doc.is_object()) {
        error = "expected a JSON object of " + info.name + " fields, got " + Describe(doc);
        return false;
    }
    // Everything is read and checked first; the record changes only when all of it fits.
    ReadOptions options;
    // Text with extra keys still loads; Resources::LoadRecordRaw sets this to true and refuses
    // them.
    options.unknownFieldsAreErrors = false;
    std::vector<FieldValue> fields;
    if (!ReadFields(doc, info, JsonPlace(), options, fields, d)) {
        // The caller's string may hold an older message, and the loop below uses emptiness to
        // decide on line breaks.
        error.clear();
        for (auto& line : d.errors()) {
            // Drop the "JSON text: " prefix: the caller names the file.
            std::string_view l = line;
            // "JSON text: /speed: message" becomes "/speed: message"; the prefix is the file label
            // plus two characters for the colon and space.
            if (l.starts_with(d.file() + ": ")) l.remove_prefix(d.file().size() + 2);
            if (!error.empty()) error += '\n';
            error += l;
        }
        return false;
    }
    ApplyRecordFields(fields, record, nullptr);
    return true;
}

} // namespace engine
