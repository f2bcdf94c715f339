/*
 * Turns member pointers into tables of type-erased functions, so that code holding only a void*
 * can read, write, copy and call members of a type. typeOf builds the TypeInfo of a class once by
 * running its reflect function with a TypeBuilder, and each field added there takes its TypeDesc
 * from typeDescOf, which is also built once per type. Copying runs through the same descriptions,
 * with a CopyContext that redirects references into the copied objects. The tables point at each
 * other and stay in place for the whole run, so those pointers can be kept.
 */
#pragma once
// Writing a type's description once. In a header, inside the public part of a class:
//   GW_REFLECT(Gun_Controller);
// and in its source file:
//   GW_DEFINE_TYPE(Gun_Controller) {
//     t.base<Component>();                       // optional: a reflected base
//     t.field("damage", &Gun_Controller::damage);
//     t.method("AddSingleFireEffects", &Gun_Controller::AddSingleFireEffects);
//   }
// Then engine::registerType<Gun_Controller>() makes it known to scene files by name.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace engine {

// Names of an enum's values for scene files; specialise with GW_ENUM_NAMES. Without names an enum is
// read as its number.
template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, int>> values() { return {}; }
};
// The list is variadic because the preprocessor splits {{"A", 0}, {"B", 1}} at its commas and
// __VA_ARGS__ joins it again. Use it before anything asks for the description of E, since a
// template cannot be specialised after it has been instantiated.
#define GW_ENUM_NAMES(E, ...)                                                        \
  template <>                                                                        \
  struct engine::EnumNames<E> {                                                      \
    static std::vector<std::pair<std::string, int>> values() { return __VA_ARGS__; } \
  }

// Declared ahead because makeDesc calls both for list elements and records, while they in turn
// depend on makeDesc.
template <class T>
const TypeInfo& typeOf();
template <class T>
const TypeDesc& typeDescOf();

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsEventList : std::false_type {};
template <class... A>
struct IsEventList<EventList<A...>> : std::true_type {};

// The default copy, right for values that hold no references. Kinds that can contain references
// replace it in makeDesc.
template <class T>
void plainCopy(void* dst, const void* src, const CopyContext&) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// Finds what a copied reference should point at. If A and its child B are copied together, a
// reference to B becomes one to the new B, while a reference to some C outside the copy has no
// entry in ctx and still points at C. The cast back relies on ctx pairing objects of the same
// type.
template <class U>
U* remapped(U* source, const CopyContext& ctx) {
  if (!source) return nullptr;
  Tracked* mapped = ctx.find(source);
  return mapped ? static_cast<U*>(mapped) : source;
}

// Picks the description of T at compile time. A branch sets only the hooks of its kind and the
// others stay unset, so callers must look at the kind or test the hook before using it.
template <class T>
TypeDesc makeDesc() {
  TypeDesc d;
  d.copy = &plainCopy<T>;
  if constexpr (std::is_same_v<T, int>) {
    d.kind = Kind::Int, d.name = "int";
  } else if constexpr (std::is_same_v<T, float>) {
    d.kind = Kind::Float, d.name = "float";
  } else if constexpr (std::is_same_v<T, bool>) {
    d.kind = Kind::Bool, d.name = "bool";
  } else if constexpr (std::is_same_v<T, std::string>) {
    d.kind = Kind::String, d.name = "string";
  } else if constexpr (std::is_same_v<T, Color>) {
    d.kind = Kind::Color, d.name = "colour";
  } else if constexpr (std::is_same_v<T, Vec2>) {
    d.kind = Kind::Vec2, d.name = "2-vector";
  } else if constexpr (std::is_same_v<T, Vec3>) {
    d.kind = Kind::Vec3, d.name = "3-vector";
  } else if constexpr (std::is_same_v<T, Vec4>) {
    d.kind = Kind::Vec4, d.name = "4-vector";
  } else if constexpr (std::is_same_v<T, Quat>) {
    d.kind = Kind::Quat, d.name = "rotation";
  } else if constexpr (std::is_same_v<T, LayerMask>) {
    d.kind = Kind::LayerMask, d.name = "layer mask";
  } else if constexpr (std::is_same_v<T, Curve>) {
    d.kind = Kind::Curve, d.name = "curve";
  } else if constexpr (std::is_enum_v<T>) {
    d.kind = Kind::Enum, d.name = "enum";
    d.enumValues = EnumNames<T>::values();
    // Enum values travel as int whatever the underlying type, so generic code can handle them
    // without knowing T.
    d.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
    d.setEnum = [](void* v, int x) { *static_cast<T*>(v) = static_cast<T>(x); };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    d.kind = Kind::List;
    d.element = &typeDescOf<E>();
    d.name = "list of " + d.element->name;
    d.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
    d.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
    // The address points into the vector's storage, so it is good only until the next resize.
    d.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    // Elements are copied one by one through their own description; assigning the whole vector
    // would leave references inside them pointing at the source objects.
    d.copy = [](void* dst, const void* src, const CopyContext& ctx) {
      auto& out = *static_cast<T*>(dst);
      const auto& in = *static_cast<const T*>(src);
      out.resize(in.size());
      const TypeDesc& e = typeDescOf<E>();
      for (size_t i = 0; i < in.size(); ++i) e.copy(&out[i], &in[i], ctx);
    };
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    d.copy = [](void* dst, const void* src, const CopyContext& ctx) {
      *static_cast<T*>(dst) = remapped<U>(static_cast<const T*>(src)->get(), ctx);
    };
    if constexpr (std::is_same_v<U, SceneObject>) {
      d.kind = Kind::ObjectRef, d.name = "reference to an object";
      d.assignObject = [](void* f, SceneObject* o) { *static_cast<T*>(f) = o; };
      d.getObject = [](const void* f) { return static_cast<const T*>(f)->get(); };
    } else if constexpr (std::is_same_v<U, Transform>) {
      d.kind = Kind::TransformRef, d.name = "reference to a transform";
      // Files name the object, the field keeps its transform: the two hooks convert in both
      // directions, so readers can treat this kind like an object reference.
      d.assignObject = [](void* f, SceneObject* o) { *static_cast<T*>(f) = o ? &o->transform() : nullptr; };
      d.getObject = [](const void* f) -> SceneObject* {
        Transform* t = static_cast<const T*>(f)->get();
        return t ? &t->object() : nullptr;
      };
    } else {
      static_assert(std::is_base_of_v<Component, U>, "Ref fields point at objects, transforms or components");
      d.kind = Kind::ComponentRef;
      if constexpr (requires { U::kTypeName; }) {
        d.targetName = U::kTypeName;
      } else {
        d.targetName = "Component";
      }
      d.name = std::string("reference to ") + d.targetName;
      d.assignComponent = [](void* f, Component* c) {
        // The cast doubles as the type test. Null is accepted and clears the field; a component of
        // another class returns false and leaves the field untouched, which lets a caller try one
        // component after another.
        U* u = dynamic_cast<U*>(c);
        if (c && !u) return false;
        *static_cast<T*>(f) = u;
        return true;
      };
      d.getComponent = [](const void* f) -> Component* { return static_cast<const T*>(f)->get(); };
    }
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    using A = std::remove_cv_t<std::remove_pointer_t<T>>;
    d.kind = Kind::AssetRef;
    if constexpr (requires { A::kTypeName; }) {
      d.targetName = A::kTypeName;
    } else {
      d.targetName = "asset";
    }
    d.name = std::string("reference to ") + d.targetName;
    d.assignAsset = [](void* f, Asset* a) {
      A* typed = dynamic_cast<A*>(a);
      if (a && !typed) return false;
      *static_cast<T*>(f) = typed;
      return true;
    };
    // A drops any const of the pointed-to type, so fields such as const Asset* work as well; the
    // const_cast is needed to hand them out through the common Asset* signature.
    d.getAsset = [](const void* f) -> Asset* { return const_cast<A*>(*static_cast<const T*>(f)); };
  } else if constexpr (IsEventList<T>::value) {
    d.kind = Kind::Event, d.name = "event list";
    d.events = [](void* f) -> EventListBase* { return static_cast<T*>(f); };
    d.copy = [](void* dst, const void* src, const CopyContext& ctx) {
      auto& out = *static_cast<T*>(dst);
      // The assignment brings over methods, constants and flags, with targets still those of the
      // source; the loop then redirects each target that was copied too. A button calling a
      // component of its own copied tree thus calls the new one.
      out = *static_cast<const T*>(src);
      for (auto& call : out.calls) {
        call.component = remapped<Component>(call.component.get(), ctx);
        call.object = remapped<SceneObject>(call.object.get(), ctx);
      }
    };
  } else {
    static_assert(
        requires { T::kTypeName; }, "field type is not reflected (add GW_REFLECT to it)");
    d.kind = Kind::Record, d.name = T::kTypeName;
    // A function rather than a pointer, so that typeOf<T> is not called while T is still being
    // described. Otherwise a record holding a list of its own type would enter typeOf<T> again
    // during its first run.
    d.record = [] { return &typeOf<T>(); };
    d.copy = [](void* dst, const void* src, const CopyContext& ctx) {
      *static_cast<T*>(dst) = *static_cast<const T*>(src);
      // Must follow the assignment above: that one also carries members that are not reflected,
      // and this one then redoes the reflected fields with references remapped. In the other order
      // the remapped references would be overwritten.
      copyFields(typeOf<T>(), dst, src, ctx);
    };
  }
  return d;
}
}  // namespace detail

template <class T>
const TypeDesc& typeDescOf() {
  static const TypeDesc desc = detail::makeDesc<T>();
  return desc;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes over the fields and methods of a reflected base type.
  template <class B>
  requires std::is_base_of_v<B, T> TypeBuilder& base() {
    // typeOf<B> finishes the base first, so its list already includes what B took from its own
    // bases. Call base() before adding methods: add() replaces an inherited entry of the same
    // name, but entries appended here are not checked against existing ones.
    const TypeInfo& b = typeOf<B>();
    info_.base = &b;
    for (const FieldInfo& f : b.fields) {
      // The base's function expects a pointer to B, while callers pass a pointer to T, so each
      // inherited function is wrapped in a conversion.
      info_.fields.push_back({f.name, f.type, [a = f.address](void* o) { return a(toBase<B>(o)); }, f.range});
    }
    for (const MethodInfo& m : b.methods) {
      info_.methods.push_back({m.name, m.arg, [fn = m.invoke](void* o, const Arg& arg) { fn(toBase<B>(o), arg); }});
    }
    return *this;
  }

  template <class F, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, F C::*member) {
    // The member may belong to a base C of T. The void* is cast to T first, as that is what
    // callers hand in, and the member pointer then finds the right offset.
    info_.fields.push_back(
        {std::move(name), &typeDescOf<F>(), [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
    return *this;
  }
  // A number field that files may only set within `range` (a count that sizes memory, a rate...).
  template <class F, class C>
  requires std::is_base_of_v<C, T> &&
      (std::is_same_v<F, int> || std::is_same_v<F, float>)TypeBuilder& field(std::string name, F C::*member,
                                                                             FieldRange range) {
    field(std::move(name), member);
    // Relies on the plain field() having just appended its entry at the back.
    info_.fields.back().range = range;
    return *this;
  }

  template <class C, class R>
  requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, R (C::*fn)()) {
    // The method's return value is dropped, so a method with any return type can be called by
    // name.
    return add(std::move(name), ArgKind::None, [fn](void* o, const Arg&) { (static_cast<T*>(o)->*fn)(); });
  }
  template <class C, class R>
  requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, R (C::*fn)() const) {
    return add(std::move(name), ArgKind::None, [fn](void* o, const Arg&) { (static_cast<T*>(o)->*fn)(); });
  }
  template <class C, class R, class P>
  requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, R (C::*fn)(P)) {
    using Plain = std::remove_cvref_t<P>;
    // Plain has const and & removed, so a const std::string& parameter counts as a string. The Arg
    // getter converts at the call: an int parameter given the string "7" receives 7.
    if constexpr (std::is_same_v<Plain, int>) {
      return add(std::move(name), ArgKind::Int, [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(a.asInt()); });
    } else if constexpr (std::is_same_v<Plain, float>) {
      return add(std::move(name), ArgKind::Float,
                 [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(a.asFloat()); });
    } else if constexpr (std::is_same_v<Plain, bool>) {
      return add(std::move(name), ArgKind::Bool,
                 [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(a.asBool()); });
    } else if constexpr (std::is_same_v<Plain, std::string>) {
      return add(std::move(name), ArgKind::String,
                 [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(a.asString()); });
    } else {
      static_assert(std::is_same_v<Plain, SceneObject*>, "methods by name take int, float, bool, string or an object");
      return add(std::move(name), ArgKind::Object,
                 [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(a.asObject()); });
    }
  }

 private:
  template <class B>
  static void* toBase(void* o) {
    // Two steps on purpose: with several bases, B may sit at another address than T, and a direct
    // cast from void* to B* would miss that offset.
    return static_cast<B*>(static_cast<T*>(o));
  }
  TypeBuilder& add(std::string name, ArgKind kind, std::function<void(void*, const Arg&)> fn) {
    // Names are unique after add(): a second method of the same name takes over the entry and its
    // place in the list, so C++ overloads cannot both be called by name.
    for (auto& m : info_.methods) {
      if (m.name == name) {  // an override replaces the base's entry
        m.arg = kind;
        m.invoke = std::move(fn);
        return *this;
      }
    }
    info_.methods.push_back({std::move(name), kind, std::move(fn)});
    return *this;
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo& typeOf() {
  // Built on the first call and shared afterwards. T::reflect runs inside this initialiser, so it
  // must not ask for typeOf<T> itself.
  static const TypeInfo* info = [] {
    auto* i = new TypeInfo;  // lives for the whole run, like the type itself
    i->name = T::kTypeName;
    // Components get addTo and no create, because they come into being only on a scene object. An
    // abstract type, or one without a default constructor, gets neither but can still serve as a
    // reflected base.
    if constexpr (std::is_base_of_v<Component, T>) {
      i->isComponent = true;
      i->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        i->addTo = [](SceneObject& o) -> Component* { return &o.addComponent<T>(); };
      }
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      i->isAsset = std::is_base_of_v<Asset, T>;
      i->create = []() -> void* { return new T(); };
      i->destroy = [](void* p) { delete static_cast<T*>(p); };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
      // A void* from create holds the address of T, which need not be that of its Asset part.
      // These two convert between them; fromAsset does not check the class, so the asset must
      // really be a T.
      i->toAsset = [](void* p) -> Asset* { return static_cast<T*>(p); };
      i->fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
    }
    TypeBuilder<T> builder(*i);
    T::reflect(builder);
    return i;
  }();
  return *info;
}

template <class T>
void registerType() {
  types::add(typeOf<T>());
}

}  // namespace engine

// Ends in the head of T::reflect, so the braces written after the macro become its body. The
// parameter may go unused for a type that has nothing to list.
#define GW_DEFINE_TYPE(Type)                                                      \
  const ::engine::TypeInfo& Type::typeInfo() { return ::engine::typeOf<Type>(); } \
  void Type::reflect([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
