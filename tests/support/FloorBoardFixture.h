#pragma once

#include <memory>

class TestEnvironment;

namespace floor_board {
class Form1;
}

// A floor board after start-up, shown, with its timers stopped: every tick is the test's to
// give by calling the tick handler.
std::unique_ptr<floor_board::Form1> startFloorBoard(TestEnvironment &env);
