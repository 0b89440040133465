/*
 * Builds the floor board on the test environment's services, shows it, and sets both its timers'
 * intervals to zero.
 */
#include "support/FloorBoardFixture.h"

#include "floor/Form1.h"
#include "platform/controls/Timer.h"
#include "support/TestEnvironment.h"

std::unique_ptr<floor_board::Form1> startFloorBoard(TestEnvironment &env)
{
    auto board = std::make_unique<floor_board::Form1>(env.services());
    board->showForm();
    board->timer1()->setInterval(0);
    board->timer2()->setInterval(0);
    return board;
}
