// The hook by which a SAT solver asks whether to give up.
#pragma once

#include <functional>

#include <cadical.hpp>

// Makes a SAT solver give up when `give_up` says so.
struct GiveUp : CaDiCaL::Terminator {
  explicit GiveUp(std::function<bool()> test) : give_up(std::move(test)) {}
  bool terminate() override { return give_up(); }
  std::function<bool()> give_up;  // true when the solver's answer is no longer wanted
};
