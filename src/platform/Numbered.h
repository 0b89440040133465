#pragma once

#include <array>
#include <cstddef>

namespace platform {

// A screen's controls of one kind by their given numbers 1..Last (Label1, Label2, ...);
// numbers that name no control, or lie outside, give nullptr.
template <typename Control, int Last>
class Numbered
{
public:
    Control *operator[](int n) const { return n >= 1 && n <= Last ? m_controls[std::size_t(n)] : nullptr; }
    void put(int n, Control *control) { m_controls.at(std::size_t(n)) = control; }

private:
    std::array<Control *, Last + 1> m_controls{};
};

} // namespace platform
