// Keyframed clips: sampling curves onto objects, and the scene form of
// curves and events.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"

namespace bl {

// upper_bound finds the first key later than t, so a t exactly on a key belongs to the stretch
// that starts there. Outside the keys the first or last value holds. With keys at 0, 1 and 3 and t
// = 2, i is 2, span 2 and f 0.5: halfway between the values at 1 and 3.
Vec3 AnimationCurve::valueAt(float t) const {
  if (times.empty()) return Vec3(0.f);
  auto after = std::upper_bound(times.begin(), times.end(), t);
  if (after == times.begin()) return values.front();
  if (after == times.end()) return values.back();
  size_t i = static_cast<size_t>(after - times.begin());
  // On and off have nothing in between, so Active holds the earlier key whatever interpolation the
  // curve names.
  if (interpolation == Interpolation::Step || property == Property::Active) return values[i - 1];
  float span = times[i] - times[i - 1];
  float f = span > 0.f ? (t - times[i - 1]) / span : 1.f;
  return glm::mix(values[i - 1], values[i], f);
}

// Takes t as it is, without looking at length or loop, so wrapping or stopping is up to the
// caller. Curves run in list order: of two on the same property of one object, the later wins.
// fromValue fills in a curve's path, not its target, and a curve without a target is passed over.
void AnimationClip::sample(float t) const {
  for (const AnimationCurve& c : curves) {
    Object* o = c.target.get();
    if (!o || c.times.empty()) continue;
    Vec3 v = c.valueAt(t);
    switch (c.property) {
      case AnimationCurve::Property::LocalPosition: o->setLocalPosition(v); break;
      // The curve is blended as Euler degrees, axis by axis, before it becomes a quaternion: from
      // 350 to 10 the midpoint is 180, so a short turn across 360 needs keys such as 350 and 370.
      case AnimationCurve::Property::LocalRotation: o->setLocalRotation(quatFromEulerDegrees(v)); break;
      case AnimationCurve::Property::LocalScale: o->setLocalScale(v); break;
      case AnimationCurve::Property::Active: {
        bool on = v.x > 0.5f;
        // Only on a change: activation runs the object's enable callbacks.
        if (o->activeSelf() != on) o->setActive(on);
        break;
      }
    }
  }
}

namespace {

struct PropertyName {
  const char* name;
  AnimationCurve::Property property;
};
// Read in both directions, by readCurve and toValue. A property missing here would be saved
// without its "property" entry, which readCurve refuses.
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimationCurve::Property::LocalPosition},
    {"localRotation", AnimationCurve::Property::LocalRotation},
    {"localScale", AnimationCurve::Property::LocalScale},
    {"active", AnimationCurve::Property::Active},
};

bool finiteNumber(const Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

// Like the other readers here, returns an empty string on success and the problem otherwise. A
// switch is kept as 1 or 0 in x, which sample() and keyValue() test against 0.5.
std::string readKeyValue(const Value& v, AnimationCurve::Property p, Vec3& out) {
  if (p == AnimationCurve::Property::Active) {
    if (!v.isBool()) return codec::expected("true or false", v);
    out = Vec3(v.asBool() ? 1.f : 0.f, 0.f, 0.f);
    return {};
  }
  float f[3];
  std::string err = codec::decodeFloats(v, f, 3, "[x, y, z]");
  if (!err.empty()) return err;
  out = Vec3(f[0], f[1], f[2]);
  return {};
}

std::string readCurve(const Value& v, AnimationCurve& c) {
  if (!v.isMap()) return codec::expected("a curve object", v);
  for (auto& [key, value] : v.asMap()) {
    (void)value;
    if (key != "path" && key != "property" && key != "interpolation" && key != "keys")
      return "unknown key \"" + key + "\"";
  }
  if (const Value* path = v.find("path")) {
    if (!path->isString()) return "path: " + codec::expected("a string", *path);
    c.path = path->asString();
  }
  // The property is settled before the keys, because it decides whether a key's value is a bool or
  // three numbers.
  const Value* prop = v.find("property");
  if (!prop || !prop->isString()) return "property: expected localPosition, localRotation, localScale or active";
  bool known = false;
  for (auto& p : kProperties)
    if (prop->asString() == p.name) c.property = p.property, known = true;
  if (!known)
    return "property: expected localPosition, localRotation, localScale or active, got \"" + prop->asString() + "\"";
  if (const Value* interp = v.find("interpolation")) {
    if (interp->isString() && interp->asString() == "linear") c.interpolation = AnimationCurve::Interpolation::Linear;
    else if (interp->isString() && interp->asString() == "step") c.interpolation = AnimationCurve::Interpolation::Step;
    else return "interpolation: expected \"linear\" or \"step\"";
  }
  const Value* keys = v.find("keys");
  if (!keys || !keys->isArray() || keys->asArray().empty()) return "keys: expected a list of [time, value]";
  for (size_t i = 0; i < keys->asArray().size(); ++i) {
    const Value& k = keys->asArray()[i];
    std::string at = "keys[" + std::to_string(i) + "]: ";
    if (!k.isArray() || k.asArray().size() != 2 || !finiteNumber(k.asArray()[0])) return at + "expected [time, value]";
    float t = static_cast<float>(k.asArray()[0].asNumber());
    if (t < 0.f) return at + "time must not be negative";
    // valueAt's binary search needs the times in order. They are compared as floats: 1.0 and
    // 1.00000001 become the same float, so the second is refused.
    if (!c.times.empty() && t <= c.times.back()) return at + "times must increase";
    Vec3 value;
    std::string err = readKeyValue(k.asArray()[1], c.property, value);
    if (!err.empty()) return at + err;
    c.times.push_back(t);
    c.values.push_back(value);
  }
  return {};
}

std::string readEvent(const Value& v, AnimationEvent& e) {
  if (!v.isMap()) return codec::expected("{\"time\": seconds, \"op\": name}", v);
  for (auto& [key, value] : v.asMap()) {
    (void)value;
    if (key != "time" && key != "op" && key != "arg") return "unknown key \"" + key + "\"";
  }
  const Value* time = v.find("time");
  const Value* op = v.find("op");
  if (!time || !finiteNumber(*time) || time->asNumber() < 0.0) return "time: expected seconds, 0 or more";
  if (!op || !op->isString() || op->asString().empty()) return "op: expected an operation name";
  e.time = static_cast<float>(time->asNumber());
  e.op = op->asString();
  // A whole number below 2e9 in size fits an int and becomes one; other finite numbers become a
  // float. So 3.0 gives int 3, while 2.5 and 3e9 give floats.
  if (const Value* arg = v.find("arg")) {
    if (arg->isString()) e.arg = arg->asString();
    else if (finiteNumber(*arg) && std::floor(arg->asNumber()) == arg->asNumber() && std::fabs(arg->asNumber()) < 2e9)
      e.arg = static_cast<int>(arg->asNumber());
    else if (finiteNumber(*arg)) e.arg = static_cast<float>(arg->asNumber());
    else return "arg: expected a string or a number";
  }
  return {};
}

Value keyValue(const AnimationCurve& c, size_t i) {
  if (c.property == AnimationCurve::Property::Active) return Value(c.values[i].x > 0.5f);
  return FieldCodec<Vec3>::encode(c.values[i]);
}

}  // namespace

// Resets `out` first, then fills it piece by piece, so after an error it holds a partial clip that
// must not be used. Each level puts its place before the message, as in "curves[0]: keys[2]: times
// must increase".
std::string AnimationClip::fromValue(const std::string& name, const Value& v, AnimationClip& out) {
  out = AnimationClip{};
  out.name = name;
  if (!v.isMap()) return codec::expected("a clip object", v);
  for (auto& [key, value] : v.asMap()) {
    (void)value;
    if (key != "length" && key != "loop" && key != "curves" && key != "events") return "unknown key \"" + key + "\"";
  }
  if (const Value* loop = v.find("loop")) {
    if (!loop->isBool()) return "loop: " + codec::expected("a bool", *loop);
    out.loop = loop->asBool();
  }
  if (const Value* curves = v.find("curves")) {
    if (!curves->isArray()) return "curves: " + codec::expected("an array", *curves);
    out.curves.resize(curves->asArray().size());
    for (size_t i = 0; i < out.curves.size(); ++i) {
      std::string err = readCurve(curves->asArray()[i], out.curves[i]);
      if (!err.empty()) return "curves[" + std::to_string(i) + "]: " + err;
    }
  }
  if (const Value* events = v.find("events")) {
    if (!events->isArray()) return "events: " + codec::expected("an array", *events);
    out.events.resize(events->asArray().size());
    for (size_t i = 0; i < out.events.size(); ++i) {
      std::string err = readEvent(events->asArray()[i], out.events[i]);
      if (!err.empty()) return "events[" + std::to_string(i) + "]: " + err;
    }
    // Stable, so events at the same time keep the order they were written in.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // Without a length the clip lasts until its last key or event.
  float last = 0.f;
  // back() is valid here because readCurve refuses a curve without keys.
  for (auto& c : out.curves) last = std::max(last, c.times.back());
  for (auto& e : out.events) last = std::max(last, e.time);
  // A given length may cut off keys but not events: with length 1.5 a key at 2 s is accepted,
  // while an event at 2 s is an error below. An event exactly at 1.5 passes.
  if (const Value* length = v.find("length")) {
    if (!finiteNumber(*length) || length->asNumber() <= 0.0) return "length: expected seconds, more than 0";
    out.length = static_cast<float>(length->asNumber());
  } else {
    out.length = last;
  }
  // Catches a clip with no curves or events, or with all of them at 0, and also a given length so
  // small that it rounds to 0 as a float.
  if (!(out.length > 0.f)) return "length: the clip has no length (give \"length\" or a key after 0)";
  for (auto& e : out.events)
    if (e.time > out.length) return "events: an event at " + std::to_string(e.time) + " s lies after the clip's end";
  return {};
}

// Writes the form fromValue reads, except for the name, which fromValue takes separately. The
// length is written even when it was worked out from the last key or event, so it is fixed once
// the clip is read back.
Value AnimationClip::toValue() const {
  Value::Map m;
  m["length"] = Value(static_cast<double>(length));
  m["loop"] = Value(loop);
  Value::Array cs;
  for (auto& c : curves) {
    Value::Map cm;
    cm["path"] = Value(c.path);
    for (auto& p : kProperties)
      if (p.property == c.property) cm["property"] = Value(p.name);
    cm["interpolation"] = Value(c.interpolation == AnimationCurve::Interpolation::Step ? "step" : "linear");
    Value::Array keys;
    for (size_t i = 0; i < c.times.size(); ++i)
      keys.push_back(Value(Value::Array{Value(static_cast<double>(c.times[i])), keyValue(c, i)}));
    cm["keys"] = Value(std::move(keys));
    cs.push_back(Value(std::move(cm)));
  }
  m["curves"] = Value(std::move(cs));
  Value::Array es;
  for (auto& e : events) {
    Value::Map em;
    em["time"] = Value(static_cast<double>(e.time));
    em["op"] = Value(e.op);
    // get_if gives null for a type the argument does not hold, so at most one of these three lines
    // writes.
    if (auto* i = std::get_if<int>(&e.arg)) em["arg"] = Value(*i);
    if (auto* f = std::get_if<float>(&e.arg)) em["arg"] = Value(static_cast<double>(*f));
    if (auto* s = std::get_if<std::string>(&e.arg)) em["arg"] = Value(*s);
    es.push_back(Value(std::move(em)));
  }
  m["events"] = Value(std::move(es));
  return Value(std::move(m));
}

}  // namespace bl
