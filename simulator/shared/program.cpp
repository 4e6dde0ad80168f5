/*
 * Holds the one shared state object, built when program() is first called.
 */
#include "simulator/shared/program.h"

namespace kesto {

Program& program() {
  static Program instance;
  return instance;
}

}  // namespace kesto
