// A button press calls the named operations bound to it in the scene, in
// order, with their arguments.
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/Material.h"

namespace bl {

namespace {

// The first component of `target` whose class has operation `op`.
Component* holderOf(Object& target, std::string_view op, const OpInfo** info) {
  // `info` is written only on a match, and it belongs with the component returned: invoke() must
  // be given that same component.
  for (auto& c : target.components()) {
    if (const OpInfo* o = c->classInfo().findOp(op)) {
      *info = o;
      return c.get();
    }
  }
  return nullptr;
}

// Turns a scene value into the argument an operation receives. Null means no argument; any type
// other than string or number is refused.
std::string decodeArg(const Value& v, OpArg& out) {
  if (v.isNull()) {
    out = std::monostate{};
  } else if (v.isString()) {
    out = v.asString();
  } else if (v.isNumber()) {
    double d = v.asNumber();
    // Must come before the casts, since converting infinity or NaN to int is undefined.
    if (!std::isfinite(d)) return "arg: a number out of range";
    // The bound keeps the cast within int. So 3.0 becomes the int 3, 2.5 stays a float, and
    // 3000000000 becomes a float although it is whole.
    if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) out = static_cast<int>(d);
    else out = static_cast<float>(d);
  } else {
    return std::string("arg: expected a string or a number, got ") + v.typeName();
  }
  return {};
}

// Resolves the target and operation while the scene loads, so a wrong path or name is reported
// then and not at the first press. On an error `out` may already hold the argument, so the caller
// must discard it.
std::string decodeBinding(const Value& v, LoadContext& ctx, ButtonBinding& out) {
  if (!v.isMap()) return codec::expected("{\"target\": path, \"op\": name, \"arg\": value}", v);
  // Refusing unknown keys turns a misspelt "arg" into an error instead of a binding that silently
  // runs without its argument.
  for (auto& [key, value] : v.asMap()) {
    (void)value;
    if (key != "target" && key != "op" && key != "arg") return "unknown key \"" + key + "\"";
  }
  const Value* target = v.find("target");
  const Value* op = v.find("op");
  if (!target || !target->isString()) return "target: expected an object path";
  if (!op || !op->isString() || op->asString().empty()) return "op: expected an operation name";
  std::string err;
  Object* o = ctx.findObject(target->asString(), err);
  if (!o) return "target: " + err;
  const OpInfo* info = nullptr;
  if (!holderOf(*o, op->asString(), &info))
    return "no component of \"" + target->asString() + "\" has an operation \"" + op->asString() + "\"";
  if (const Value* arg = v.find("arg")) {
    err = decodeArg(*arg, out.arg);
    if (!err.empty()) return err;
  }
  // A word where the operation wants a number is a scene mistake, not a 0.
  bool numeric = info->arg == ArgKind::Int || info->arg == ArgKind::Float;
  if (numeric && std::holds_alternative<std::string>(out.arg))
    return "operation \"" + op->asString() + "\" takes a number, got the string \"" + std::get<std::string>(out.arg) +
           "\"";
  // Catches 2.5, and also whole numbers too large for int, which decodeArg() made floats. An int
  // given to a Float operation passes, as does a null argument.
  if (info->arg == ArgKind::Int && std::holds_alternative<float>(out.arg))
    return "operation \"" + op->asString() + "\" takes an integer";
  out.target = Ref<Object>(o);
  out.op = op->asString();
  return {};
}

// The counterpart of decodeBinding(). The "arg" key is written only for an int, float or string,
// so a binding without an argument has no such key.
Value encodeBinding(const ButtonBinding& b) {
  Value::Map m;
  m["target"] = b.target ? Value(codec::objectPathOf(b.target.get())) : Value();
  m["op"] = Value(b.op);
  if (auto* i = std::get_if<int>(&b.arg)) m["arg"] = Value(*i);
  if (auto* f = std::get_if<float>(&b.arg)) m["arg"] = Value(static_cast<double>(*f));
  if (auto* s = std::get_if<std::string>(&b.arg)) m["arg"] = Value(*s);
  return Value(std::move(m));
}

}  // namespace

// Disabled wins over pressed: a button switched off while held down shows disabledColor.
Vec4 Button::tint() const {
  if (!interactable_) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

Sprite* Button::lookSprite(Sprite* normal) const {
  // Both special sprites are optional; where the one for the current state is missing, the normal
  // sprite stays and only the tint tells the states apart.
  if (!interactable_ && disabledSprite) return disabledSprite;
  if (interactable_ && pressed_ && pressedSprite) return pressedSprite;
  return normal;
}

// Runs the scene's bindings first, then the listeners added in code. Both sizes are read again on
// each pass, so an entry appended by a handler still runs within the same click.
void Button::click() {
  // Index loop: a handler may add listeners or bindings to this button.
  for (size_t i = 0; i < onClick.size(); ++i) {
    // This reference is valid only until invoke(), as a handler that grows onClick may move its
    // elements. Nothing below the call may use `b`.
    const ButtonBinding& b = onClick[i];
    Object* target = b.target.get();
    if (!target) {
      engine().log("button " + object().path() + ": the target of \"" + b.op + "\" is gone; skipped");
      continue;
    }
    const OpInfo* info = nullptr;
    // Looked up at each press rather than kept from loading, so a component that has gone since is
    // noticed here and logged, and the remaining bindings still run.
    Component* holder = holderOf(*target, b.op, &info);
    if (!holder) {
      engine().log("button " + object().path() + ": " + target->path() + " has no operation \"" + b.op + "\"");
      continue;
    }
    OpArg arg = b.arg;  // the handler may change onClick under us
    info->invoke(*holder, arg);
  }
  for (size_t i = 0; i < listeners_.size(); ++i) {
    // Called through a copy, because a listener that adds another may reallocate listeners_ and
    // destroy the function while it is running.
    auto listener = listeners_[i];
    listener();
  }
}

BL_REGISTER_CLASS(Button, [](auto& c) {
  c.custom(
      "interactable", "bool",
      [](Component& comp, const Value& v, LoadContext&) -> std::string {
        if (!v.isBool()) return codec::expected("a bool", v);
        static_cast<Button&>(comp).setInteractable(v.asBool());
        return {};
      },
      [](const Component& comp) { return Value(static_cast<const Button&>(comp).interactable()); });
  c.custom(
      "onClick", "array<binding>",
      [](Component& comp, const Value& v, LoadContext& ctx) -> std::string {
        if (!v.isArray()) return codec::expected("an array of bindings", v);
        // Decoded into a local list and moved in only when every binding is good, so an error
        // leaves the previous onClick whole. The index in the message counts from 0: the second
        // entry is "binding 1".
        std::vector<ButtonBinding> bindings(v.asArray().size());
        for (size_t i = 0; i < bindings.size(); ++i) {
          std::string err = decodeBinding(v.asArray()[i], ctx, bindings[i]);
          if (!err.empty()) return "binding " + std::to_string(i) + ": " + err;
        }
        static_cast<Button&>(comp).onClick = std::move(bindings);
        return {};
      },
      [](const Component& comp) {
        Value::Array a;
        for (auto& b : static_cast<const Button&>(comp).onClick) a.push_back(encodeBinding(b));
        return Value(std::move(a));
      });
  c.field("normalColor", &Button::normalColor);
  c.field("pressedColor", &Button::pressedColor);
  c.field("disabledColor", &Button::disabledColor);
  c.field("pressedSprite", &Button::pressedSprite);
  c.field("disabledSprite", &Button::disabledSprite);
});

}  // namespace bl
