#pragma once
// Scene-file form of enum fields: the value's name as a string
// ("Horizontal", "Center"). Unknown names refuse the file, listing the
// names that are allowed.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/Reflect.h"

namespace bl {

template <class E>
using EnumNames = std::vector<std::pair<const char*, E>>;

template <class C, class E>
void enumField(ClassBuilder<C>& c, std::string name, E C::*member, EnumNames<E> names) {
  c.custom(
      std::move(name), "enum",
      [member, names](Component& comp, const Value& v, LoadContext&) -> std::string {
        std::string allowed;
        for (auto& [n, e] : names) {
          if (v.isString() && v.asString() == n) {
            static_cast<C&>(comp).*member = e;
            return {};
          }
          allowed += allowed.empty() ? "" : ", ";
          allowed += std::string("\"") + n + "\"";
        }
        return "expected one of " + allowed;
      },
      [member, names](const Component& comp) -> Value {
        for (auto& [n, e] : names)
          if (static_cast<const C&>(comp).*member == e) return Value(n);
        return Value();
      });
}

}  // namespace bl
