#pragma once
// Vector maths of the engine: glm types under short names, and the axis
// conventions every object uses (+Y up, +Z forward, angles in degrees).
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace bl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Rotation from Euler angles in degrees, applied Z, then X, then Y
// (yaw last), so a pure yaw turns the forward axis about +Y.
Quat quatFromEulerDegrees(const Vec3& degrees);
// The inverse of quatFromEulerDegrees, each angle in [0, 360).
Vec3 eulerDegreesFromQuat(const Quat& q);
// Heading of a direction about +Y in degrees: 0 along +Z, 90 along +X.
float yawDegrees(const Vec3& direction);
// Orientation whose forward axis points along `direction` with `up` as up;
// identity for a zero direction.
Quat lookRotation(const Vec3& direction, const Vec3& up = kUp);

}  // namespace bl
