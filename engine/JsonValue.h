// JsonValue — checked reads of JSON members into the record types we store, shared by every reader of stored or
// fetched JSON. A read changes its target only when the member has the right type and fits it.
#pragma once
#include <cstdint>
#include <string_view>
#include <nlohmann/json.hpp>

namespace JsonValue {

using Json = nlohmann::ordered_json;

bool Read(const Json& j, float& out);      // any number within float range
bool Read(const Json& j, int32_t& out);    // a whole number within 32 bits (3.0 counts, 3.5 does not)
bool Read(const Json& j, bool& out);

// False when the text nests arrays and objects deeper than maxDepth: the parser and the writer recurse, so a text
// nested without end would take the stack with it. Counts brackets outside strings only; it does not validate.
bool IsShallow(std::string_view text, int maxDepth);

} // namespace JsonValue
