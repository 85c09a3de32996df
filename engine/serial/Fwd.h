#pragma once
// Names of the serial layer for headers that only mention them: a type's
//   static void DeclareFields(Engine::Serial::TableBuilder<T>& t);
// and JSON values taken or returned by reference or by value in declarations. The definitions
// are in engine/serial/FieldTable.h and engine/serial/Json.h, which the .cpp files include.
#include <nlohmann/json_fwd.hpp>

namespace Engine::Serial {

using Json = nlohmann::ordered_json;  // keeps member order

enum class Profile;
class ReadContext;
class WriteContext;
class FieldTable;
class TextReader;
template <class T>
class TableBuilder;

}  // namespace Engine::Serial
