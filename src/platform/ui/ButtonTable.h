#pragma once
// A screen's buttons as a table from the button name that its handler is
// passed to what that button does. Names are compared exactly, in table
// order, and the first row that matches acts.
#include <cstddef>
#include <string_view>

namespace bl {

// One button of `Screen`: its name and the screen's handler for it.
template <class Screen>
struct ButtonRow {
  std::string_view name;
  void (Screen::*handler)();
};

// The first row of `table` (rows with a `name`) named `name`, or null.
template <class Row, size_t N>
const Row* findButton(const Row (&table)[N], std::string_view name) {
  for (const Row& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

// Runs the handler of the row named `name` on `screen`; false when no row
// has that name.
template <class Screen, size_t N>
bool dispatchButton(Screen& screen, const ButtonRow<Screen> (&table)[N], std::string_view name) {
  const ButtonRow<Screen>* row = findButton(table, name);
  if (!row) return false;
  (screen.*row->handler)();
  return true;
}

}  // namespace bl
