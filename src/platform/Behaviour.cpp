/*
 * Hands routines and delayed calls to the engine, with this behaviour as their owner, while call()
 * looks an operation up by name in the class info and runs it at once.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"

namespace bl {

RoutineId Behaviour::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { engine().stopRoutine(id); }
void Behaviour::stopAllRoutines() { engine().stopRoutinesOf(*this); }

void Behaviour::invoke(std::string_view op, float seconds) { engine().invoke(*this, op, seconds); }
void Behaviour::cancelInvoke(std::string_view op) { engine().cancelInvoke(*this, op); }
bool Behaviour::isInvoking(std::string_view op) const { return engine().isInvoking(*this, op); }

bool Behaviour::call(std::string_view op, const OpArg& arg) {
  const OpInfo* info = classInfo().findOp(op);
  if (!info) {
    engine().log("error: " + std::string(typeName()) + " on " + object().path() + " has no operation \"" +
                 std::string(op) + "\"");
    return false;
  }
  // True means only that the operation was found and run; whatever it did with the argument is not
  // reported.
  info->invoke(*this, arg);
  return true;
}

}  // namespace bl
