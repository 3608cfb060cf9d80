// JSON text for registered plain records (save files, settings): the record's fields in
// declaration order, pretty-printed with four-space indentation. Floats are written in the
// shortest text that reads back as the same 32-bit float, with ".0" added where the text
// would read as an integer; a null string is written as "". The same text always comes out
// for the same values, so it can be hashed.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

/// The record's JSON text. T must be registered with TypeRegistry::Record.
template <class T> std::string ToJson(const T& record);

/// Overlays JSON text onto a record: keys present overwrite their fields, missing keys keep
/// the field's value, keys that name no field are ignored. The whole text is checked before
/// anything is written: on malformed JSON or a value of the wrong type, returns false with
/// error set (naming the JSON location) and leaves the record untouched.
template <class T> bool OverlayJson(std::string_view json, T& record, std::string& error);

// Type-erased entry points.
std::string RecordToJson(const void* record, std::type_index type);
bool OverlayRecordJson(std::string_view json, void* record, std::type_index type, std::string& error);

template <class T> std::string ToJson(const T& record) {
    return RecordToJson(&record, typeid(T));
}

template <class T> bool OverlayJson(std::string_view json, T& record, std::string& error) {
    return OverlayRecordJson(json, &record, typeid(T), error);
}

} // namespace engine
