#pragma once
// The light half of reflection, for headers: declares a type's description (see builder.h).
namespace engine {
struct TypeInfo;
template <class T>
class TypeBuilder;
}  // namespace engine

#define GW_REFLECT_AS(Type, Name)                \
  static constexpr const char* kTypeName = Name; \
  static const ::engine::TypeInfo& typeInfo();   \
  static void reflect(::engine::TypeBuilder<Type>& t)

#define GW_REFLECT(Type) GW_REFLECT_AS(Type, #Type)
